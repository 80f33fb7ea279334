// Trusted folders: compared as the system resolves them and at folder boundaries; in a folder
// not trusted nothing of the file runs until F7 (a BEGIN block that writes a file tells), the
// first F7 there shows the notice once; in a trusted one Check Syntax runs by itself after a
// pause, typing cancels it, and its messages become problems.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "EditorAppHarness.h"
#include "app/AutoChecks.h"
#include "app/MainFrame.h"
#include "os/TrustedFolders.h"
#include "perl/PerlDoc.h"
#include "perl/PerlView.h"
#include "platform/headless/HeadlessWindowHost.h"
#include "resources/CommandIds.h"

namespace
{
namespace fs = std::filesystem;

TEST(TrustedFolders, AreComparedResolvedAndAtFolderBoundaries)
{
    const fs::path root = fs::temp_directory_path() / ("tarnel-trust-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "a" / "b" / "sub");
    fs::create_directories(root / "a" / "bc");
    fs::create_symlink(root / "a" / "b", root / "link");
    const std::string b = (root / "a" / "b").string();
    const std::vector<std::string> trusted = {b};
    struct
    {
        fs::path file;
        bool in;
    } cases[] = {
        {root / "a" / "b" / "x.pl", true},
        {root / "a" / "b" / "sub" / "x.pl", true},
        {root / "a" / "bc" / "x.pl", false},             // not a subfolder of b
        {root / "a" / "x.pl", false},                    // above it
        {root / "link" / "x.pl", true},                  // the same folder through a link
        {root / "a" / "bc" / ".." / "b" / "x.pl", true}, // ".." taken out
        {root / "gone" / "x.pl", false},                 // a folder that does not exist
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsInTrustedFolder(c.file.string(), trusted), c.in) << c.file;
    // A trusted link trusts the folder it leads to, and "/" every folder.
    EXPECT_TRUE(IsInTrustedFolder(b + "/x.pl", {(root / "link").string()}));
    EXPECT_TRUE(IsInTrustedFolder(b + "/x.pl", {"/"}));
    EXPECT_FALSE(FolderIsWithin("/a/bc", "/a/b"));
    EXPECT_TRUE(FolderIsWithin("/a/b/c", "/a/b"));
    EXPECT_EQ(ParseFolderList(FormatFolderList({"/x", "/y z"})),
              (std::vector<std::string>{"/x", "/y z"}));
    // The Preferences' one-line field keeps every name, a ":" in one included.
    const std::vector<std::string> odd = {"/a:b", "/c\\d", "/e f"};
    EXPECT_EQ(JoinFolderField(odd), "/a\\:b:/c\\\\d:/e f");
    EXPECT_EQ(SplitFolderField(JoinFolderField(odd)), odd);
    EXPECT_EQ(SplitFolderField(" /x : :/y "), (std::vector<std::string>{"/x", "/y"}));
    fs::remove_all(root);
}

TEST(TrustedFolders, ReportsBecomeProblems)
{
    const std::string copy = "/p/.x.pl.tarnel123";
    const std::vector<Problem> perl =
        ProblemsOfReport(ProblemSource::SyntaxCheck,
                         "syntax error at " + copy +
                             " line 3, near \"= ;\"\nGlobal symbol at /usr/lib/Foo.pm line 9.\n" +
                             copy + " had compilation errors.\n",
                         copy, "x.pl");
    ASSERT_EQ(perl.size(), 1u);
    EXPECT_EQ(perl[0].line, 2);
    EXPECT_EQ(perl[0].column, -1); // perl names no column: the whole line
    EXPECT_EQ(perl[0].severity, ProblemSeverity::Error);
    EXPECT_EQ(perl[0].message, "syntax error at x.pl line 3, near \"= ;\"");
    const std::vector<Problem> critic = ProblemsOfReport(
        ProblemSource::Critic, "Bareword file handle opened at line 4, column 7.  See page 202.\n",
        copy, "x.pl");
    ASSERT_EQ(critic.size(), 1u);
    EXPECT_EQ(critic[0].line, 3);
    EXPECT_EQ(critic[0].column, 6);
    EXPECT_EQ(critic[0].severity, ProblemSeverity::Warning);
}

class TrustedFoldersAppTest : public CEditorAppFixture
{
protected:
    CPerlView* View() const
    {
        return Frame() ? dynamic_cast<CPerlView*>(Frame()->GetActiveView()) : nullptr;
    }
    CHeadlessWindowHost* ViewHost() const
    {
        return View() ? dynamic_cast<CHeadlessWindowHost*>(View()->GetHost()) : nullptr;
    }
    void Type(const std::string& text)
    {
        int endLine = 0;
        int endChar = 0;
        View()->GetBuffer()->InsertText(View(), 0, 0, text.c_str(), endLine, endChar);
        RunIdle();
    }
    std::string BeginWrites(const fs::path& marker)
    {
        return "BEGIN { open my $f, '>', '" + marker.string() + "' }\nmy $x = ;\n";
    }
};

TEST_F(TrustedFoldersAppTest, NothingRunsInAFolderNotTrustedUntilF7)
{
    const fs::path marker = m_dir / "ran";
    ASSERT_TRUE(Start({"--nologo", WriteFile("begin.pl", BeginWrites(marker))}));
    ASSERT_NE(ViewHost(), nullptr);
    Type("# typed\r\n");
    EXPECT_EQ(ViewHost()->TimerInterval(IDT_PROBLEMS_CHECK), -1);
    ViewHost()->FireTimer(IDT_PROBLEMS_CHECK); // even when it came, nothing is due
    EXPECT_TRUE(m_services.Children().WaitAll(5000));
    EXPECT_TRUE(m_services.Children().m_requests.empty());
    EXPECT_FALSE(fs::exists(marker));

    // F7: the notice first; Cancel runs nothing, No runs the check this time.
    m_boxes.QueueAnswer(IDCANCEL);
    ASSERT_TRUE(Host()->Click(ID_CHECK_SYNTAX));
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_NE(m_boxes.Shown()[0].text.find("BEGIN blocks and use statements"), std::string::npos);
    EXPECT_NE(m_boxes.Shown()[0].text.find("Trust this folder"), std::string::npos);
    EXPECT_TRUE(m_services.Children().m_requests.empty());
    m_boxes.QueueAnswer(IDNO);
    ASSERT_TRUE(Host()->Click(ID_CHECK_SYNTAX));
    EXPECT_EQ(m_boxes.Shown().size(), 2u);
    EXPECT_TRUE(m_services.Children().WaitAll(20000));
    RunIdle();
    EXPECT_TRUE(fs::exists(marker));
    // The error became a problem of its line; the folder is still not trusted.
    bool found = false;
    for (const Problem& p : View()->GetProblems())
        found = found || (p.source == ProblemSource::SyntaxCheck && p.line == 2);
    EXPECT_TRUE(found);
    EXPECT_FALSE(View()->IsAutoCheck());
    // The notice was once: the next F7 asks nothing.
    ASSERT_TRUE(Host()->Click(ID_CHECK_SYNTAX));
    EXPECT_EQ(m_boxes.Shown().size(), 2u);
    EXPECT_TRUE(m_services.Children().WaitAll(20000));
}

TEST_F(TrustedFoldersAppTest, ATrustedFolderChecksByItselfAndTypingCancels)
{
    const fs::path marker = m_dir / "ran";
    ASSERT_TRUE(Start({"--nologo", WriteFile("slow.pl", "BEGIN { sleep 30 }\nmy $x = ;\n")}));
    ASSERT_NE(ViewHost(), nullptr);
    ASSERT_TRUE(Host()->Click(ID_TRUST_FOLDER));
    RunIdle();
    ASSERT_EQ(Frame()->GetTrustedFolders().size(), 1u);
    EXPECT_EQ(Frame()->GetTrustedFolders()[0], fs::canonical(m_dir).string());
    EXPECT_TRUE(View()->IsAutoCheck());
    // Trusted, a check is due at once; then each edit puts it a second after the typing.
    EXPECT_EQ(ViewHost()->TimerInterval(IDT_PROBLEMS_CHECK), 0);
    ViewHost()->FireTimer(IDT_PROBLEMS_CHECK);
    ASSERT_EQ(m_services.Children().m_requests.size(), 1u);
    EXPECT_TRUE(Frame()->GetAutoChecks().IsRunning(View()));
    Type("# more\r\n");
    EXPECT_FALSE(Frame()->GetAutoChecks().IsRunning(View())); // cancelled by typing
    EXPECT_EQ(ViewHost()->TimerInterval(IDT_PROBLEMS_CHECK), 1000);
    Type("# and more\r\n");
    EXPECT_EQ(m_services.Children().m_requests.size(), 1u); // no second one while typing
    EXPECT_EQ(Frame()->GetAutoChecks().GetReportedCount(), 0);

    // A quick file: its error comes by itself as a problem of the line.
    int endLine = 0;
    int endChar = 0;
    CTextBuffer* buffer = View()->GetBuffer();
    buffer->DeleteText(View(), 2, 0, 2, buffer->GetLineLength(2), EditDelete);
    buffer->InsertText(View(), 2, 0, "BEGIN { 1 }", endLine, endChar);
    RunIdle();
    ViewHost()->FireTimer(IDT_PROBLEMS_CHECK);
    EXPECT_EQ(m_services.Children().m_requests.size(), 2u);
    EXPECT_TRUE(m_services.Children().WaitAll(20000));
    RunIdle();
    EXPECT_EQ(Frame()->GetAutoChecks().GetReportedCount(), 1);
    bool found = false;
    for (const Problem& p : View()->GetProblems())
        found = found || (p.source == ProblemSource::SyntaxCheck && p.line == 3);
    EXPECT_TRUE(found);

    // Distrusted, nothing runs by itself any more.
    ASSERT_TRUE(Host()->Click(ID_DISTRUST_FOLDER));
    RunIdle();
    EXPECT_FALSE(View()->IsAutoCheck());
    EXPECT_TRUE(Frame()->GetTrustedFolders().empty());
    Type("# again\r\n");
    EXPECT_EQ(ViewHost()->TimerInterval(IDT_PROBLEMS_CHECK), -1);
    EXPECT_FALSE(fs::exists(marker));
}

} // namespace
