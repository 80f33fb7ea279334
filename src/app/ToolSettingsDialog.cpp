/*
 * Exchanges the time limit and severity with their controls, each range check directly following
 * the transfer of its field.
 */
#include "app/ToolSettingsDialog.h"

CToolSettingsDialog::CToolSettingsDialog() : CDialog(IDD_TOOL_SETTINGS) {}

void CToolSettingsDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_TOOL_TIME_LIMIT, m_nTimeLimit);
    DDV_MinMaxUInt(pDX, m_nTimeLimit, 1, 3600);
    DDX_Text(pDX, IDC_CRITIC_SEVERITY, m_nSeverity);
    DDV_MinMaxUInt(pDX, m_nSeverity, 1, 5);
}
