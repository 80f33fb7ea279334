/*
 * Exchanges the chosen style as a zero-based index into the radio group.
 */
#include "perl/LineEndingsDialog.h"

CLineEndingsDialog::CLineEndingsDialog() : CDialog(IDD_LINE_ENDINGS) {}

void CLineEndingsDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_CRLF_DOS, m_nCrlfStyle);
}
