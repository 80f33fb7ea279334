// The help commands: help files next to the program or in the installed share folder, the locate dialog when one is missing,
// and the message with the desktop's code when it still cannot be opened.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "app/HelpCommands.h"
#include "platform/headless/HeadlessServices.h"

namespace
{
class HelpTest : public ::testing::Test
{
protected:
    HelpTest()
    {
        m_dir =
            std::filesystem::temp_directory_path() /
            ("tarnel-help-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir / "help");
        Process().m_strModuleFileName = (m_dir / "tarnel").string();
    }
    ~HelpTest() override
    {
        std::error_code error;
        std::filesystem::remove_all(m_dir, error);
    }

    CHeadlessProcessServices& Process() { return m_services.Process(); }
    std::string Write(const std::string& relative)
    {
        const std::filesystem::path path = m_dir / relative;
        std::ofstream(path) << "<html></html>";
        return path.string();
    }

    CHeadlessServicesScope m_services;
    CScriptedMessageBoxes& m_boxes = m_services.Boxes();
    CScriptedCommonDialogs& m_dialogs = m_services.CommonDialogs();
    std::filesystem::path m_dir;
};
} // namespace

TEST(ProgramDirectory, FolderOfTheProgramFileEndingInASlash)
{
    struct Case
    {
        const char* module;
        const char* expected;
    };
    // The result is cut after the last slash, so spaces and dots in folder names do not matter. A
    // name with no slash at all gives the root folder, so the result ends in a slash in these
    // cases too.
    const Case cases[] = {
        {"/usr/bin/tarnel", "/usr/bin/"},
        {"/tarnel", "/"}, // a root folder: one slash before "help"
        {"/opt/my tarnel/bin.d/tarnel", "/opt/my tarnel/bin.d/"},
        {"tarnel", "/"},
        {"", "/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgramDirectoryOf(c.module), c.expected) << c.module;
}

TEST_F(HelpTest, ExistingHelpFileGoesStraightToTheDesktop)
{
    const std::string general = Write("help/help.html");
    const std::string perl = Write("help/perlhelp.html");
    EXPECT_EQ(GetProgramDirectory(), m_dir.string() + "/");
    OpenGeneralHelp();
    OpenPerlLanguageHelp();
    EXPECT_EQ(Process().m_opened, (std::vector<std::string>{general, perl}));
    EXPECT_TRUE(m_dialogs.FileDialogs().empty());
    EXPECT_TRUE(m_boxes.Shown().empty());
}

TEST_F(HelpTest, InstalledProgramFindsItsHelpInTheShareFolderBesideFirst)
{
    // /PREFIX/bin/tarnel with /PREFIX/share/tarnel/help, as a package or a prefix installs it.
    std::filesystem::create_directories(m_dir / "bin");
    std::filesystem::create_directories(m_dir / "share" / "tarnel" / "help");
    Process().m_strModuleFileName = (m_dir / "bin" / "tarnel").string();
    const std::string installed = Write("share/tarnel/help/help.html");
    EXPECT_EQ(HelpFilePath("help.html"), installed); // no ".." left in the path
    OpenGeneralHelp();
    EXPECT_EQ(Process().m_opened, std::vector<std::string>{installed});

    // A help folder beside the program (a build folder) wins, file by file.
    std::filesystem::create_directories(m_dir / "bin" / "help");
    const std::string beside = Write("bin/help/help.html");
    EXPECT_EQ(HelpFilePath("help.html"), beside);
    const std::string perl = Write("share/tarnel/help/perlhelp.html");
    EXPECT_EQ(HelpFilePath("perlhelp.html"), perl);
    // Found in neither: the path beside the program, for the locate dialog and the message.
    EXPECT_EQ(HelpFilePath("missing.html"), m_dir.string() + "/bin/help/missing.html");
    EXPECT_TRUE(m_dialogs.FileDialogs().empty());
    EXPECT_TRUE(m_boxes.Shown().empty());
}

TEST_F(HelpTest, CancelledLocateDialogEndsWithCodeTwoAndTheShortName)
{
    // No help page was written, so the command has to reach the locate dialog, and this answer is
    // waiting for it.
    m_dialogs.QueueFileCancel();
    OpenGeneralHelp();

    ASSERT_EQ(m_dialogs.FileDialogs().size(), 1u);
    const FileDialogRequest& request = m_dialogs.FileDialogs()[0];
    EXPECT_TRUE(request.bOpen);
    EXPECT_EQ(request.initialName, "help.html");
    EXPECT_EQ(request.defaultExt, "html");
    // The overwrite prompt has a meaning only for save dialogs; the test pins the flags exactly as
    // they are passed, although this is an open dialog.
    EXPECT_EQ(request.flags, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
    EXPECT_TRUE(request.filters.empty());
    // The first path is passed on all the same.
    EXPECT_EQ(Process().m_opened, std::vector<std::string>{m_dir.string() + "/help/help.html"});
    // The assertion ends the test on a wrong count, so the element reads below cannot go past the
    // end of the list.
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(m_boxes.Shown()[0].text, "Error 2 Opening Openings File: help.html");
    EXPECT_EQ(m_boxes.Shown()[0].type, MB_OK);
}

TEST_F(HelpTest, LocatedFileIsOpenedInstead)
{
    // The copy lies directly in the program folder under another name, so the lookup of
    // help/perlhelp.html still fails and the dialog is asked. Only the chosen path may reach the
    // desktop afterwards.
    const std::string elsewhere = Write("perlhelp-copy.html");
    m_dialogs.QueueFile(elsewhere);
    OpenPerlLanguageHelp();
    ASSERT_EQ(m_dialogs.FileDialogs().size(), 1u);
    EXPECT_EQ(m_dialogs.FileDialogs()[0].initialName, "perlhelp.html");
    EXPECT_EQ(Process().m_opened, std::vector<std::string>{elsewhere});
    EXPECT_TRUE(m_boxes.Shown().empty());
}

TEST_F(HelpTest, DesktopFailureIsReportedWithItsCode)
{
    const std::string perl = Write("help/perlhelp.html");
    Process().m_openResults[perl] = SE_ERR_ACCESSDENIED;
    OpenPerlLanguageHelp();
    EXPECT_TRUE(m_dialogs.FileDialogs().empty());
    EXPECT_TRUE(m_services.Help().m_shown.empty());
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(m_boxes.Shown()[0].text, "Error 5 Opening Openings File: perlhelp.html");
}

TEST_F(HelpTest, WithoutADesktopProgramTheHelpOpensInTheProgramsOwnWindow)
{
    const std::string general = Write("help/help.html");
    const std::string perl = Write("help/perlhelp.html");
    struct Case
    {
        bool bDesktopHasProgram;
        int desktopResult; // what handing it on answers
        int windowResult;  // what the help window answers
        bool bDesktopAsked;
        bool bWindowShown;
        const char* message; // empty: none
    };
    const Case cases[] = {
        {false, kShellExecuteSuccess, kShellExecuteSuccess, false, true, ""},
        // A desktop that says it has no program for the file is the same.
        {true, SE_ERR_NOASSOC, kShellExecuteSuccess, true, true, ""},
        // The window cannot show it either: the message has the window's reason.
        {false, kShellExecuteSuccess, SE_ERR_ACCESSDENIED, false, true,
         "Error 5 Opening Openings File: help.html"},
        {true, kShellExecuteSuccess, kShellExecuteSuccess, true, false, ""},
    };
    for (const Case& c : cases)
    {
        Process().m_bDesktopHasProgram = c.bDesktopHasProgram;
        Process().m_openResults[general] = c.desktopResult;
        Process().m_opened.clear();
        m_services.Help().m_results[general] = c.windowResult;
        m_services.Help().m_shown.clear();
        m_boxes.Clear();
        OpenGeneralHelp();
        EXPECT_EQ(Process().m_opened.size(), c.bDesktopAsked ? 1u : 0u) << c.message;
        EXPECT_EQ(m_services.Help().m_shown,
                  c.bWindowShown ? std::vector<std::string>{general} : std::vector<std::string>{});
        if (*c.message)
        {
            ASSERT_EQ(m_boxes.Shown().size(), 1u);
            EXPECT_EQ(m_boxes.Shown()[0].text, c.message);
        }
        else
            EXPECT_TRUE(m_boxes.Shown().empty());
    }
    // A missing file still ends with code 2, from the window as from the desktop.
    Process().m_bDesktopHasProgram = false;
    m_boxes.Clear();
    m_dialogs.QueueFileCancel();
    std::filesystem::remove(perl);
    OpenPerlLanguageHelp();
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(m_boxes.Shown()[0].text, "Error 2 Opening Openings File: perlhelp.html");
}

TEST_F(HelpTest, AFolderInPlaceOfTheFileIsNotAHelpFile)
{
    // A check for mere existence would accept this folder and skip the dialog, so the dialog count
    // shows that the lookup wants a file.
    std::filesystem::create_directories(m_dir / "help" / "help.html");
    m_dialogs.QueueFileCancel();
    OpenGeneralHelp();
    EXPECT_EQ(m_dialogs.FileDialogs().size(), 1u);
}

TEST_F(HelpTest, ProgramInTheRootFolder)
{
    Process().m_strModuleFileName = "/tarnel";
    // The test creates no page at this path, so the desktop's answer is set by hand and no message
    // is expected. The folder of "/tarnel" is "/", which makes the path "/help/help.html" with a
    // single leading slash.
    Process().m_openResults["/help/help.html"] = kShellExecuteSuccess;
    m_dialogs.QueueFileCancel();
    OpenGeneralHelp();
    EXPECT_EQ(Process().m_opened, std::vector<std::string>{"/help/help.html"});
    EXPECT_TRUE(m_boxes.Shown().empty());
}
