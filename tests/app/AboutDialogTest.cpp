// The About box: the program's name, its version from the program's version block, its
// copyright, and a link to its help that opens it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/AboutDialog.h"
#include "app/HelpCommands.h"
#include "framework/Resources.h"
#include "platform/headless/HeadlessServices.h"

namespace
{
// Runs the About box against scripted dialogs and checks what it shows and opens. The fixture
// builds a temporary program folder with a help page and points the process twin's module file
// name into it, so the help link has a real file to resolve to. Each test then calls ShowAboutBox
// and reads the recorded run, the links and the list of opened files from the shared services.
class AboutTest : public ::testing::Test
{
protected:
    AboutTest()
    {
        // The test's name keeps the tests' folders apart even when the seed is the same.
        m_dir =
            std::filesystem::temp_directory_path() /
            ("tarnel-about-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir / "help");
        m_services.Process().m_strModuleFileName = (m_dir / "tarnel").string();
        m_strHelp = (m_dir / "help" / "help.html").string();
        std::ofstream(m_strHelp) << "<html></html>";
    }
    ~AboutTest() override
    {
        // The overload taking an error code doesn't throw, so a failed removal can't escape the
        // destructor.
        std::error_code error;
        std::filesystem::remove_all(m_dir, error);
    }

    // Declared ahead of m_dialogs, whose initializer already calls into it.
    CHeadlessServicesScope m_services;
    CScriptedDialogs& m_dialogs = m_services.Dialogs();
    std::filesystem::path m_dir;
    std::string m_strHelp;
};
} // namespace

TEST_F(AboutTest, ShowsNameVersionCopyrightAndALinkToTheHelp)
{
    // The script must be queued before ShowAboutBox, which plays it.
    m_dialogs.Queue(CDialogScript(IDD_ABOUTBOX).Click(kDialogOkId));
    ShowAboutBox();
    ASSERT_EQ(m_dialogs.Runs().size(), 1u);
    const ScriptedDialogRun& run = m_dialogs.Runs()[0];
    EXPECT_TRUE(run.bExpected);
    EXPECT_EQ(run.result, IDOK);
    // The comparison is exact: the two trailing spaces belong to the expected text.
    EXPECT_EQ(run.initial.at(IDC_ABOUT_VERSION).text, "1.2.2.25  ");
    EXPECT_EQ(run.initial.at(IDC_ABOUT_HELP).text, "Tarnel Help");
    EXPECT_EQ(m_services.Links().UrlOf(IDC_ABOUT_HELP), m_strHelp);
    EXPECT_TRUE(m_services.Process().m_opened.empty()) << "OK opens nothing";

    // The template's texts: name and copyright, and no placeholder address left.
    const DialogTemplate* about = FindDialogTemplate(IDD_ABOUTBOX);
    ASSERT_NE(about, nullptr);
    std::string texts;
    // The "|" after each text keeps a search from matching across two controls.
    for (int i = 0; i < about->count; ++i)
        if (about->controls[i].text)
            texts += std::string(about->controls[i].text) + "|";
    EXPECT_NE(texts.find(kAboutProgramText), std::string::npos) << texts;
    EXPECT_NE(texts.find("Copyright \xA9 2027 Kestrin"), std::string::npos) << texts;
    for (const char* placeholder : {"email", "http", "example", "mailto"})
        EXPECT_EQ(texts.find(placeholder), std::string::npos) << texts;
}

TEST_F(AboutTest, FollowingTheHelpLinkClosesTheBoxAndOpensTheHelp)
{
    // The script clicks no button, so the IDOK below comes from following the link.
    m_dialogs.Queue(CDialogScript(IDD_ABOUTBOX)
                        .Inspect([&](const CScriptedDialogHost&)
                                 { EXPECT_TRUE(m_services.Links().Follow(IDC_ABOUT_HELP)); }));
    ShowAboutBox();
    ASSERT_EQ(m_dialogs.Runs().size(), 1u);
    EXPECT_EQ(m_dialogs.Runs()[0].result, IDOK);
    // Comparing the whole list also proves that the help was opened just once.
    EXPECT_EQ(m_services.Process().m_opened, std::vector<std::string>{m_strHelp});
}

TEST_F(AboutTest, ProgramWithoutVersionBlockShowsAnEmptyVersion)
{
    m_services.Process().m_bHasVersionBlock = false;
    ShowAboutBox();
    ASSERT_EQ(m_dialogs.Runs().size(), 1u);
    EXPECT_EQ(m_dialogs.Runs()[0].initial.at(IDC_ABOUT_VERSION).text, "");
}
