/*
 * Binds objects to dialog text controls by dialog and id, and lets a link object hand its address
 * to the desktop. Text is read and written through the dialog.
 */
#include "framework/HyperLink.h"

#include "platform/PlatformServices.h"
#include "platform/Process.h"

IHyperLinks* HyperLinks()
{
    return Services().pHyperLinks;
}

void CStatic::Attach(CDialog* dlg, int id)
{
    m_pDialog = dlg;
    m_nID = id;
    OnAttached();
}

void CStatic::SetWindowText(const std::string& text)
{
    if (m_pDialog)
        m_pDialog->SetDlgItemText(m_nID, text);
}

std::string CStatic::GetWindowText() const
{
    return m_pDialog ? m_pDialog->GetDlgItemText(m_nID) : std::string();
}

void DDX_Control(CDataExchange* pDX, int nIDC, CStatic& control)
{
    if (!pDX || pDX->Failed())
        return;
    // Binding again on each exchange would run OnAttached again.
    if (control.GetDialog() != pDX->m_pDlgWnd || control.GetDlgCtrlID() != nIDC)
        control.Attach(pDX->m_pDlgWnd, nIDC);
}

void CHyperLink::SetURL(const std::string& url)
{
    m_strURL = url;
    ShowAsLink();
}

int CHyperLink::FollowLink()
{
    // SE_ERR_FNF is 2, so callers testing for above 32 see a failure.
    if (m_strURL.empty())
        return SE_ERR_FNF;
    return ShellExecute(GetDialog(), m_strURL);
}

void CHyperLink::OnAttached()
{
    ShowAsLink();
}

void CHyperLink::ShowAsLink()
{
    // SetURL and Attach may come in either order; whichever completes the pair dresses the
    // control.
    if (!HyperLinks() || !IsWindow() || m_strURL.empty())
        return;
    HyperLinks()->ShowAsLink(*GetDialog()->GetDialogHost(), GetDlgCtrlID(), m_strURL,
                             [this] { FollowLink(); });
}
