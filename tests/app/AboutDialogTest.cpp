// The About box: the version from the program's version block, the two links.

#include <gtest/gtest.h>

#include "app/AboutDialog.h"
#include "app/HelpCommands.h"
#include "platform/headless/HeadlessServices.h"

namespace
{
class AboutTest : public ::testing::Test
{
protected:
    CHeadlessServicesScope m_services;
    CScriptedDialogs& m_dialogs = m_services.Dialogs();
};
} // namespace

TEST_F(AboutTest, ShowsTheVersionAndOffersBothLinks)
{
    m_dialogs.Queue(CDialogScript(IDD_ABOUTBOX).Click(kDialogOkId));
    ShowAboutBox();
    ASSERT_EQ(m_dialogs.Runs().size(), 1u);
    const ScriptedDialogRun& run = m_dialogs.Runs()[0];
    EXPECT_TRUE(run.bExpected);
    EXPECT_EQ(run.result, IDOK);
    EXPECT_EQ(run.initial.at(IDC_ABOUT_VERSION).text, "1.2.2.25  ");
    EXPECT_EQ(run.initial.at(IDC_ABOUT_MAIL).text, "email");
    EXPECT_EQ(m_services.Links().UrlOf(IDC_ABOUT_MAIL), "mailto:tarnel-support@kestrin.example");
    EXPECT_EQ(m_services.Links().UrlOf(IDC_ABOUT_WEB), kProductWebPage);
}

TEST_F(AboutTest, FollowingALinkHandsItsAddressToTheDesktop)
{
    CAboutDialog dlg;
    m_dialogs.Queue(CDialogScript(IDD_ABOUTBOX)
                        .Inspect(
                            [&](const CScriptedDialogHost&)
                            {
                                EXPECT_TRUE(m_services.Links().Follow(IDC_ABOUT_WEB));
                                EXPECT_TRUE(m_services.Links().Follow(IDC_ABOUT_MAIL));
                            }));
    dlg.DoModal();
    EXPECT_EQ(m_services.Process().m_opened,
              (std::vector<std::string>{kProductWebPage, "mailto:tarnel-support@kestrin.example"}));
    EXPECT_EQ(dlg.m_linkWeb.GetDlgCtrlID(), IDC_ABOUT_WEB);
    EXPECT_EQ(dlg.m_wndVersion.GetDlgCtrlID(), IDC_ABOUT_VERSION);
}

TEST_F(AboutTest, ProgramWithoutVersionBlockShowsAnEmptyVersion)
{
    m_services.Process().m_bHasVersionBlock = false;
    ShowAboutBox();
    ASSERT_EQ(m_dialogs.Runs().size(), 1u);
    EXPECT_EQ(m_dialogs.Runs()[0].initial.at(IDC_ABOUT_VERSION).text, "");
}
