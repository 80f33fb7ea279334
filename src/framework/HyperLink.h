#pragma once
// Controls of an open dialog reached through an object: CStatic is a text control bound by
// DDX_Control; CHyperLink is a static text that shows itself as a link and opens its
// address (a web page, a "mailto:" address) with the desktop when the user follows it.
// The backend (IHyperLinks) only dresses the control and reports the click.

#include <functional>
#include <string>

#include "framework/Dialog.h"

class CStatic
{
public:
    CStatic() = default;
    CStatic(const CStatic&) = delete;
    CStatic& operator=(const CStatic&) = delete;
    virtual ~CStatic() = default;

    // Binds the object to control id of dlg (what DDX_Control does).
    void Attach(CDialog* dlg, int id);
    CDialog* GetDialog() const { return m_pDialog; }
    int GetDlgCtrlID() const { return m_nID; }
    // Bound to a dialog that is open now.
    bool IsWindow() const { return m_pDialog && m_pDialog->GetDialogHost(); }

    void SetWindowText(const std::string& text);
    std::string GetWindowText() const;

protected:
    virtual void OnAttached() {}

private:
    CDialog* m_pDialog = nullptr;
    int m_nID = 0;
};

// Binds control to the dialog's control nIDC; later exchanges of the same dialog keep it.
void DDX_Control(CDataExchange* pDX, int nIDC, CStatic& control);

class CHyperLink : public CStatic
{
public:
    // The address the link opens; dresses the control as a link once it is bound.
    void SetURL(const std::string& url);
    const std::string& GetURL() const { return m_strURL; }
    // Opens the address with the desktop; the desktop's answer (above 32: opened).
    virtual int FollowLink();

protected:
    void OnAttached() override;

private:
    void ShowAsLink();

    std::string m_strURL;
};

class IHyperLinks
{
public:
    IHyperLinks() = default;
    IHyperLinks(const IHyperLinks&) = delete;
    IHyperLinks& operator=(const IHyperLinks&) = delete;
    virtual ~IHyperLinks() = default;
    // Shows control id of the open dialog as a link (underlined, link colour, a pointing
    // hand) with the address as its tooltip; a click, or Enter or Space while it has the
    // focus, calls onFollow. Dressing the same control again only changes the address.
    virtual void ShowAsLink(IDialogHost& host, int id, const std::string& url,
                            std::function<void()> onFollow) = 0;
};

// The installed backend, or null (links then stay plain text).
IHyperLinks* HyperLinks();
