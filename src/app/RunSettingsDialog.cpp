/*
 * Moves the text of two dialogs between their controls and their string members with DDX_Text
 * calls in DoDataExchange, once each constructor has set the dialog's text to UTF-8.
 */
#include "app/RunSettingsDialog.h"

CRunSettingsDialog::CRunSettingsDialog() : CDialog(IDD_RUN_SETTINGS)
{
    SetTextUtf8(true); // paths and arguments are UTF-8
}

bool CRunSettingsDialog::OnInitDialog()
{
    const bool result = CDialog::OnInitDialog();
    // Set by hand and left out of DoDataExchange, so nothing is read back into m_strFolder.
    SetDlgItemText(IDC_RUN_FOLDER, m_strFolder);
    return result;
}

void CRunSettingsDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_RUN_ARGUMENTS, m_strArguments);
    DDX_Text(pDX, IDC_RUN_INCLUDE, m_strIncludePaths);
    DDX_Text(pDX, IDC_RUN_ENVIRONMENT, m_strEnvironment);
}

CBreakpointConditionDialog::CBreakpointConditionDialog() : CDialog(IDD_BREAKPOINT_CONDITION)
{
    SetTextUtf8(true);
}

void CBreakpointConditionDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_BREAKPOINT_CONDITION, m_strCondition);
}
