// The Perl tools on real files with the real perl, perlcritic and perltidy: what the Output
// pane lists, the jump to a message's line, the time limit and Stop, unsaved changes, and
// Tidy's one undo group and its refusal to touch the text on an error.

#include <cstdlib>

#include "EditorAppHarness.h"
#include "app/OutputPane.h"
#include "framework/Frame.h"
#include "framework/FrameworkIds.h"
#include "perl/PerlDoc.h"
#include "perl/PerlView.h"
#include "resources/CommandIds.h"

namespace
{
class PerlToolsTest : public CEditorAppFixture
{
protected:
    // perltidy reads this instead of the user's own .perltidyrc: its defaults, here.
    void SetUp() override
    {
        CEditorAppFixture::SetUp();
        setenv("PERLTIDY", "/dev/null", 1);
        // These tests run the tools on request: the one-time notice of a folder not trusted
        // was seen (its own test answers it).
        WriteProfileString("Settings", "TrustNoticeShown", fs::canonical(m_dir).string());
    }
    void TearDown() override
    {
        unsetenv("PERLTIDY");
        CEditorAppFixture::TearDown();
    }

    CPerlView* View() const
    {
        return Frame() ? dynamic_cast<CPerlView*>(Frame()->GetActiveView()) : nullptr;
    }
    CPerlDoc* Doc() const { return View() ? View()->GetDocument() : nullptr; }
    std::vector<std::string> Messages() const { return Frame()->GetOutputPane().GetRows(); }
    std::string AllMessages() const
    {
        std::string all;
        for (const std::string& m : Messages())
            all += m + "\n";
        return all;
    }
    // Runs a tool command and waits for its end, the loop turning meanwhile.
    void RunToEnd(UINT id, int limitMs = 20000)
    {
        ASSERT_TRUE(Host()->Click(id));
        EXPECT_TRUE(m_services.Children().WaitAll(limitMs));
        RunIdle();
    }
    int RowNaming(const std::string& part) const
    {
        const std::vector<std::string> rows = Messages();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].find(part) != std::string::npos)
                return static_cast<int>(i);
        return -1;
    }
    std::string Text() const
    {
        std::string text;
        CTextBuffer* b = Doc()->GetBuffer();
        b->GetText(0, 0, b->GetLineCount() - 1, b->GetLineLength(b->GetLineCount() - 1), text,
                   "\n");
        return text;
    }
    std::string ReadFile(const std::string& path) const
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // No private copy is left beside the document, and the document is still there.
    void ExpectNoCopiesLeft(const std::string& name) const
    {
        EXPECT_TRUE(fs::exists(m_dir / name));
        for (const auto& entry : fs::directory_iterator(m_dir))
            EXPECT_EQ(entry.path().filename().string().rfind(".tarnel-check", 0), std::string::npos)
                << entry.path();
    }
};
} // namespace

TEST_F(PerlToolsTest, CleanFileIsSyntaxOk)
{
    ASSERT_TRUE(Start({"--nologo", WriteFile("clean.pl", "use strict;\nprint 1;\n")}));
    EXPECT_FALSE(Host()->DockPane(ID_VIEW_OUTPUT)->bVisible);
    RunToEnd(ID_CHECK_SYNTAX);
    EXPECT_TRUE(Host()->DockPane(ID_VIEW_OUTPUT)->bVisible);
    EXPECT_NE(RowNaming("clean.pl syntax OK"), -1) << AllMessages();
    ASSERT_EQ(m_services.Children().m_requests.size(), 1u);
    const ChildProcessRequest& run = m_services.Children().m_requests[0];
    EXPECT_EQ(run.workingDir, m_dir.string());
    ASSERT_EQ(run.args.size(), 2u);
    EXPECT_EQ(run.args[0], "-c");
    EXPECT_NE(run.args[1], (m_dir / "clean.pl").string()); // a private copy, never the file
    ExpectNoCopiesLeft("clean.pl");
}

TEST_F(PerlToolsTest, AnErrorNamesItsLineAndOpeningItJumpsThere)
{
    ASSERT_TRUE(
        Start({"--nologo", WriteFile("broken.pl", "use strict;\n\nmy $x = ;\nprint 1;\n")}));
    RunToEnd(ID_CHECK_SYNTAX);
    const int row = RowNaming("at broken.pl line 3");
    ASSERT_NE(row, -1) << AllMessages();
    EXPECT_EQ(RowNaming(".tarnel-check"), -1) << "the copy's name is shown as the document's";
    // A click only selects; a double-click (or Enter) jumps.
    ASSERT_TRUE(Host()->ActivatePaneRow(ID_VIEW_OUTPUT, row, false));
    EXPECT_EQ(View()->GetCaretTextPos(), TextPos(0, 0));
    ASSERT_TRUE(Host()->ActivatePaneRow(ID_VIEW_OUTPUT, row, true));
    EXPECT_EQ(View()->GetCaretTextPos(), TextPos(0, 2));
}

TEST_F(PerlToolsTest, UnsavedChangesAreCheckedAndTheFileStaysUntouched)
{
    const std::string path = WriteFile("edited.pl", "print 1;\n");
    ASSERT_TRUE(Start({"--nologo", path}));
    int endLine = 0, endChar = 0;
    ASSERT_TRUE(Doc()->GetBuffer()->InsertText(nullptr, 0, 0, "print 0;\nmy $y = ;\r\n", endLine,
                                               endChar, EditTyping));
    RunToEnd(ID_CHECK_SYNTAX);
    EXPECT_NE(RowNaming("line 2"), -1) << AllMessages();
    EXPECT_EQ(ReadFile(path), "print 1;\n");
    EXPECT_TRUE(Doc()->IsModified());
    ExpectNoCopiesLeft("edited.pl");
}

TEST_F(PerlToolsTest, ARunPastTheTimeLimitIsStoppedAndTheEditorAnswersMeanwhile)
{
    WriteProfileInt("Settings", "ToolTimeLimit", 1);
    ASSERT_TRUE(Start({"--nologo", WriteFile("sleepy.pl", "BEGIN { sleep 1000 }\nprint 1;\n")}));
    ASSERT_TRUE(Host()->Click(ID_CHECK_SYNTAX));
    ASSERT_TRUE(Frame()->GetPerlTools().IsRunning());
    // The editor is not waiting for it: keys move the caret, the menu shows Stop enabled and
    // a second run is refused.
    Host()->PressKey(VK_RIGHT);
    EXPECT_EQ(View()->GetCaretTextPos(), TextPos(1, 0));
    Host()->OpenMenu("&Tools");
    EXPECT_TRUE(Host()->IsCommandEnabled(ID_STOP_TOOL));
    EXPECT_FALSE(Host()->IsCommandEnabled(ID_CHECK_SYNTAX));
    EXPECT_TRUE(m_services.Children().WaitAll(10000));
    RunIdle();
    EXPECT_FALSE(Frame()->GetPerlTools().IsRunning());
    EXPECT_NE(RowNaming("Stopped: perl did not finish within 1 seconds."), -1) << AllMessages();
    ExpectNoCopiesLeft("sleepy.pl");
}

TEST_F(PerlToolsTest, StopEndsARun)
{
    ASSERT_TRUE(Start({"--nologo", WriteFile("stop.pl", "BEGIN { sleep 1000 }\n")}));
    ASSERT_TRUE(Host()->Click(ID_CHECK_SYNTAX));
    m_services.Children().Pump(50);
    ASSERT_TRUE(Host()->Click(ID_STOP_TOOL));
    EXPECT_TRUE(m_services.Children().WaitAll(5000));
    EXPECT_EQ(Messages().back(), "Stopped.");
}

TEST_F(PerlToolsTest, AMissingToolNamesItsPackage)
{
    const char* old = std::getenv("PATH");
    const std::string saved = old ? old : "";
    ASSERT_TRUE(Start({"--nologo", WriteFile("nopath.pl", "print 1;\n")}));
    const fs::path empty = m_dir / "empty";
    fs::create_directories(empty);
    setenv("PATH", empty.c_str(), 1);
    Host()->Click(ID_CHECK_SYNTAX);
    Host()->Click(ID_PERL_CRITIC);
    const std::string critic = AllMessages();
    Host()->Click(ID_TIDY);
    setenv("PATH", saved.c_str(), 1);
    const std::string label = "Results for " + (m_dir / "nopath.pl").string() + ":\n";
    EXPECT_EQ(critic, label + "perlcritic is not installed. Install the Debian package "
                              "libperl-critic-perl.\n");
    EXPECT_EQ(AllMessages(),
              label + "perltidy is not installed. Install the Debian package perltidy.\n");
    EXPECT_TRUE(m_services.Children().m_requests.empty());
}

TEST_F(PerlToolsTest, CriticReportsAtTheChosenSeverityWithJumps)
{
    WriteProfileInt("Settings", "CriticSeverity", 5);
    ASSERT_TRUE(Start({"--nologo", WriteFile("lax.pl", "\n\nprint 1;\n")}));
    RunToEnd(ID_PERL_CRITIC);
    const int row = RowNaming("strictures");
    ASSERT_NE(row, -1) << AllMessages();
    EXPECT_NE(Messages()[static_cast<std::size_t>(row)].find("line 3"), std::string::npos);
    ASSERT_TRUE(Host()->ActivatePaneRow(ID_VIEW_OUTPUT, row, true));
    EXPECT_EQ(View()->GetCaretTextPos(), TextPos(0, 2));
    const std::vector<std::string>& args = m_services.Children().m_requests[0].args;
    ASSERT_GE(args.size(), 2u);
    EXPECT_EQ(args[0], "--severity");
    EXPECT_EQ(args[1], "5");
}

TEST_F(PerlToolsTest, TidyReformatsAsOneUndoGroup)
{
    ASSERT_TRUE(Start({"--nologo", WriteFile("messy.pl", "if(1){print 1;}\n")}));
    RunToEnd(ID_TIDY);
    EXPECT_EQ(Text(), "if (1) { print 1; }\n") << AllMessages();
    EXPECT_TRUE(Doc()->IsModified());
    TextPos caret;
    // One Undo has to bring back the whole old text. The document then matches its file again and
    // no longer counts as modified.
    ASSERT_TRUE(Doc()->GetBuffer()->Undo(caret));
    EXPECT_EQ(Text(), "if(1){print 1;}\n");
    EXPECT_FALSE(Doc()->IsModified());
}

TEST_F(PerlToolsTest, TidyTakesOnlyTheSelectedWholeLines)
{
    ASSERT_TRUE(Start({"--nologo", WriteFile("part.pl", "my $a=1;\nmy $b=2;\nmy $c=3;\n")}));
    // From inside line 2 to the start of line 3: line 2 alone.
    View()->SetSelectionRange(TextPos(3, 1), TextPos(0, 2));
    RunToEnd(ID_TIDY);
    EXPECT_EQ(Text(), "my $a=1;\nmy $b = 2;\nmy $c=3;\n") << AllMessages();
}

TEST_F(PerlToolsTest, TidyLeavesTheTextAloneOnAnError)
{
    const std::string text = "sub f {\n  if(1){\n";
    ASSERT_TRUE(Start({"--nologo", WriteFile("unbalanced.pl", text)}));
    RunToEnd(ID_TIDY);
    EXPECT_EQ(Text(), text);
    EXPECT_FALSE(Doc()->IsModified());
    // Even an undo step without changes would be wrong here: the refusal comes before the buffer
    // is touched.
    EXPECT_FALSE(Doc()->GetBuffer()->CanUndo());
    EXPECT_NE(RowNaming("perltidy reported an error; the text is unchanged."), -1) << AllMessages();
}

TEST_F(PerlToolsTest, TidyFinishingAfterItsDocumentClosedLeavesTheReopenedOneAlone)
{
    // The file is opened again while perltidy runs: the same text, the same path, and a
    // document and view that may lie where the closed ones were. Only the document the tool
    // started on is its target.
    const std::string path = WriteFile("again.pl", "if(1){print 1;}\n");
    ASSERT_TRUE(Start({"--nologo", path}));
    ASSERT_TRUE(Host()->Click(ID_TIDY));
    ASSERT_TRUE(Frame()->GetPerlTools().IsRunning());
    ASSERT_TRUE(Host()->Click(ID_FILE_CLOSE));
    ASSERT_EQ(Doc(), nullptr);
    ASSERT_NE(m_pApp->OpenDocumentFile(path.c_str()), nullptr);
    EXPECT_TRUE(m_services.Children().WaitAll(20000));
    RunIdle();
    EXPECT_EQ(Text(), "if(1){print 1;}\n") << AllMessages();
    EXPECT_FALSE(Doc()->IsModified());
}

TEST_F(PerlToolsTest, TidyFinishingAfterItsWindowClosedFormatsTheDocumentInItsOtherWindow)
{
    m_profile.WriteValue("Settings", "DocumentTabs", "0");
    ASSERT_TRUE(Start({"--nologo", WriteFile("both.pl", "if(1){print 1;}\n")}));
    ASSERT_TRUE(Host()->Click(ID_WINDOW_NEW));
    ASSERT_EQ(Frame()->GetChildren().size(), 2u);
    ASSERT_TRUE(Host()->Click(ID_TIDY));
    ASSERT_TRUE(Frame()->GetPerlTools().IsRunning());
    // The window it ran from goes; the document stays in the first one.
    dynamic_cast<CHeadlessFrameHost*>(Frame()->MDIGetActive()->GetFrameHost())->CloseByUser();
    RunIdle();
    ASSERT_EQ(Frame()->GetChildren().size(), 1u);
    EXPECT_TRUE(m_services.Children().WaitAll(20000));
    RunIdle();
    EXPECT_EQ(Text(), "if (1) { print 1; }\n") << AllMessages();
    // Check Syntax runs from the window left as well.
    RunToEnd(ID_CHECK_SYNTAX);
    EXPECT_NE(RowNaming("syntax OK"), -1) << AllMessages();
}

// A message about another file opens that file at its line: a name relative to the folder the
// tool ran in, or one already open, which is shown again; the document's own messages still
// go into the document.
TEST_F(PerlToolsTest, AMessageAboutAnotherFileOpensThatFileAtItsLine)
{
    fs::create_directories(m_dir / "lib");
    const std::string bad = WriteFile("lib/Bad.pm", "package Bad;\nmy $x = 1;\nmy $y = ;\n1;\n");
    const std::string main = WriteFile("main.pl", "use lib \"lib\";\nuse Bad;\nprint 1;\n");
    ASSERT_TRUE(Start({"--nologo", main}));
    CPerlDoc* mainDoc = Doc();
    RunToEnd(ID_CHECK_SYNTAX);
    const int inBad = RowNaming("at lib/Bad.pm line 3");
    const int inMain = RowNaming("at main.pl line 2");
    ASSERT_NE(inBad, -1) << AllMessages();
    ASSERT_NE(inMain, -1) << AllMessages();
    for (int pass = 0; pass < 2; ++pass)
    {
        ASSERT_TRUE(Host()->ActivatePaneRow(ID_VIEW_OUTPUT, inBad, true));
        ASSERT_NE(Doc(), nullptr);
        EXPECT_EQ(Doc()->GetPathName(), bad) << pass;
        EXPECT_EQ(View()->GetCaretTextPos(), TextPos(0, 2)) << pass;
        ASSERT_TRUE(Host()->ActivatePaneRow(ID_VIEW_OUTPUT, inMain, true));
        EXPECT_EQ(Doc(), mainDoc) << pass;
        EXPECT_EQ(View()->GetCaretTextPos(), TextPos(0, 1)) << pass;
    }
    int documents = 0;
    ForEachPerlDoc([&](CPerlDoc&) { ++documents; });
    EXPECT_EQ(documents, 2); // Bad.pm opened once
}

// perltidy names the document "FILE:LINE:".
TEST_F(PerlToolsTest, TidysMessagesJumpToTheirLines)
{
    ASSERT_TRUE(Start({"--nologo", WriteFile("open.pl", "print 1;\nsub f {\n  if (1) {\n")}));
    RunToEnd(ID_TIDY);
    const int row = RowNaming("open.pl:3:");
    ASSERT_NE(row, -1) << AllMessages();
    ASSERT_TRUE(Host()->ActivatePaneRow(ID_VIEW_OUTPUT, row, true));
    EXPECT_EQ(View()->GetCaretTextPos(), TextPos(0, 2));
}

TEST(MessagePlace, ReadsTheToolsWaysOfNamingAPlace)
{
    const struct
    {
        const char* message;
        const char* file;
        int line;
    } cases[] = {
        {"syntax error at lib/Bad.pm line 3, near \"= ;\"", "lib/Bad.pm", 3},
        {"Compilation failed in require at main.pl line 2.", "main.pl", 2},
        {"Global symbol \"$y\" requires explicit package name at /usr/x y/A.pm line 12.",
         "/usr/x y/A.pm", 12},
        {"Code before strictures are enabled at line 1, column 1.  See page 429 of PBP.", "", 1},
        {"t.pl:4: final indentation level: 1", "t.pl", 4},
        {"t.pl: The most recent un-matched '{' is on line 1", "", 1},
        {"t.pl: 1: sub f {", "", 0},
        {"Missing right curly at x.pl line 7, at end of line", "x.pl", 7},
        {"Bareword found at (eval 3) line 1.", "", 0},
        {"main.pl syntax OK", "", 0},
        {"outline 5 and line", "", 0},
    };
    for (const auto& c : cases)
    {
        const MessagePlace place = FindMessagePlace(c.message);
        EXPECT_EQ(place.file, c.file) << c.message;
        EXPECT_EQ(place.line, c.line) << c.message;
    }
}

TEST_F(PerlToolsTest, EachReportIsLabelledWithItsDocument)
{
    const std::string first = WriteFile("first.pl", "print 1;\n");
    const std::string second = WriteFile("second.pl", "print 2;\n");
    ASSERT_TRUE(Start({"--nologo", first, second}));
    RunIdle();
    ASSERT_EQ(Frame()->GetChildren().size(), 2u);
    Frame()->MDIActivate(Frame()->GetChildren()[0]);
    RunIdle();
    RunToEnd(ID_CHECK_SYNTAX);
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages()[0], "Results for " + first + ":") << AllMessages();
    EXPECT_NE(RowNaming("first.pl syntax OK"), -1) << AllMessages();

    // Seen from the other document, the report still says whose it is; that document's own
    // run starts a report of its own.
    Frame()->MDIActivate(Frame()->GetChildren()[1]);
    RunIdle();
    EXPECT_EQ(Messages()[0], "Results for " + first + ":");
    RunToEnd(ID_CHECK_SYNTAX);
    EXPECT_EQ(Messages()[0], "Results for " + second + ":") << AllMessages();
    EXPECT_EQ(RowNaming("first.pl"), -1) << AllMessages();

    // A document without a file is named by its title.
    ASSERT_TRUE(Host()->Click(ID_FILE_NEW));
    RunIdle();
    RunToEnd(ID_CHECK_SYNTAX);
    ASSERT_FALSE(Messages().empty());
    ASSERT_NE(Doc(), nullptr);
    EXPECT_EQ(Messages()[0], "Results for " + Doc()->GetTitle() + ":") << AllMessages();
}
