#pragma once
// CAboutDialog: dialog 100, the program's version read from its own version block, and two
// links, to the product's web page and to the support address.

#include "framework/Dialog.h"
#include "framework/HyperLink.h"

constexpr int IDD_ABOUTBOX = 100;
constexpr int IDC_ABOUT_WEB = 1000;
constexpr int IDC_ABOUT_MAIL = 1002;
constexpr int IDC_ABOUT_VERSION = 1007;

class CAboutDialog : public CDialog
{
public:
    CAboutDialog() : CDialog(IDD_ABOUTBOX) {}

    CStatic m_wndVersion;
    CHyperLink m_linkMail;
    CHyperLink m_linkWeb;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
};
