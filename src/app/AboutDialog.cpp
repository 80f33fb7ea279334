#include "app/AboutDialog.h"

#include "app/HelpCommands.h"
#include "app/VersionBlockReader.h"

void CAboutDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ABOUT_VERSION, m_wndVersion);
    DDX_Control(pDX, IDC_ABOUT_HELP, m_linkHelp);
}

bool CAboutDialog::OnInitDialog()
{
    const VersionBlockReader reader;
    CDialog::OnInitDialog();
    if (m_strHelpPath.empty())
        m_strHelpPath = GetProgramDirectory() + kHelpFolder + kGeneralHelpFile;
    m_linkHelp.SetURL(m_strHelpPath);
    SetDlgItemText(IDC_ABOUT_VERSION, reader.GetProductVersion());
    return true;
}

int CAboutDialog::CHelpLink::FollowLink()
{
    // The help opens after the box has gone: a window opened under a modal box could not
    // be used until the box closed.
    m_owner.m_bHelpAsked = true;
    m_owner.EndDialog(IDOK);
    return 33;
}
