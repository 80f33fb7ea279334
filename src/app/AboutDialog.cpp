#include "app/AboutDialog.h"

#include <string>

#include "app/VersionBlockReader.h"
#include "framework/Resources.h"

void CAboutDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ABOUT_VERSION, m_wndVersion);
    DDX_Control(pDX, IDC_ABOUT_MAIL, m_linkMail);
    DDX_Control(pDX, IDC_ABOUT_WEB, m_linkWeb);
}

bool CAboutDialog::OnInitDialog()
{
    const VersionBlockReader reader;
    CDialog::OnInitDialog();
    m_linkMail.SetURL(std::string("mailto:") + kSupportMailAddress);
    m_linkWeb.SetURL(kProductWebPage);
    SetDlgItemText(IDC_ABOUT_VERSION, reader.GetProductVersion());
    return true;
}
