#pragma once
// CAboutDialog: dialog 100, with the program's name, its version read from its own version
// block, its copyright, and a link to its help. Following the link closes the box and opens
// the help as Help > Help does.

#include <string>

#include "framework/Dialog.h"
#include "framework/HyperLink.h"

constexpr int IDD_ABOUTBOX = 100;
constexpr int IDC_ABOUT_HELP = 1000;
constexpr int IDC_ABOUT_VERSION = 1007;

class CAboutDialog : public CDialog
{
public:
    CAboutDialog() : CDialog(IDD_ABOUTBOX), m_linkHelp(*this) {}

    // A link whose following ends the box and asks for the help.
    class CHelpLink : public CHyperLink
    {
    public:
        explicit CHelpLink(CAboutDialog& owner) : m_owner(owner) {}
        int FollowLink() override;

    private:
        CAboutDialog& m_owner;
    };

    CStatic m_wndVersion;
    CHelpLink m_linkHelp;
    // The link was followed: the help is to be opened once the box has closed.
    bool m_bHelpAsked = false;
    // The file the link names (its tooltip): the general help next to the program.
    std::string m_strHelpPath;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
};
