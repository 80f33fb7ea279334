/*
 * Moves the tab width between member and edit box, then checks the range.
 */
#include "perl/SetTabStops.h"

CSetTabStops::CSetTabStops() : CDialog(IDD_SET_TAB_STOPS) {}

void CSetTabStops::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_TAB_STOPS, m_nTabStops);
    DDV_MinMaxUInt(pDX, m_nTabStops, 1, 16);
}
