// Run and Run Tests in the editor with the real perl and prove: what the Output pane shows and
// in which colour, the jumps from "at FILE line N." and prove's failures, standard input from
// the pane, unsaved changes, the project folder's Run Settings; and the pane's colour escapes
// and its bound, without a program.

#include <chrono>
#include <fstream>
#include <thread>

#include "EditorAppHarness.h"
#include "app/OutputPane.h"
#include "app/PerlRunner.h"
#include "framework/Frame.h"
#include "perl/PerlDoc.h"
#include "perl/PerlView.h"
#include "platform/MsgBox.h"
#include "platform/Profile.h"
#include "resources/CommandIds.h"

namespace
{
// No event loop runs here: the tests play the runner's timer by calling OnTick themselves, then
// read the results from the pane, from the headless host's copy of it, or from files the Perl
// program wrote.
class PerlRunnerTest : public CEditorAppFixture
{
protected:
    // Looked up anew on each call, because opening a row can make another document's view the
    // active one. Null before the frame exists or when the active view is of another kind.
    CPerlView* View() const
    {
        return Frame() ? dynamic_cast<CPerlView*>(Frame()->GetActiveView()) : nullptr;
    }
    CPerlDoc* Doc() const { return View() ? View()->GetDocument() : nullptr; }
    // Uses the frame unchecked, so Start must have succeeded first.
    COutputPane& Pane() const { return Frame()->GetOutputPane(); }
    std::string AllRows() const
    {
        std::string all;
        for (const std::string& m : Pane().GetRows())
            all += m + "\n";
        return all;
    }
    // Finds the first row containing the text, or -1. The command's own row is searched too, so a
    // text that also occurs there is found there first.
    int RowNaming(const std::string& part) const
    {
        const std::vector<std::string>& rows = Pane().GetRows();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].find(part) != std::string::npos)
                return static_cast<int>(i);
        return -1;
    }
    // The timer's ticks until the run ended.
    void TickToEnd(int limitMs = 30000)
    {
        // The steady clock keeps the limit right even if the system time is changed during a test.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        // OnTick returns false once the run is over. A program that hangs leaves the loop at the
        // time limit and is caught by the check below, which does not stop it.
        while (Frame()->GetRunner().OnTick() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_FALSE(Frame()->GetRunner().IsRunning());
    }
    // Ticks until a row holding `part` shows.
    bool TickUntil(const std::string& part, int limitMs = 10000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        // The rows are looked at before the first tick, so text already shown succeeds at once.
        // The result of OnTick is not used here: a program that ends without printing the text
        // costs the full limit.
        while (RowNaming(part) < 0 && std::chrono::steady_clock::now() < end)
        {
            Frame()->GetRunner().OnTick();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return RowNaming(part) >= 0;
    }
    // A file that is not there reads as an empty string, so a program that never wrote it fails
    // the comparison rather than the reading.
    std::string ReadFile(const std::string& name) const
    {
        std::ifstream in(m_dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    COLORREF ColorOf(int row) const
    {
        // A row of -1 turns into a huge index, and at() throws instead of reading outside the
        // colours.
        return Host()->DockPane(ID_VIEW_OUTPUT)->colors.at(static_cast<std::size_t>(row));
    }
};

TEST_F(PerlRunnerTest, RunShowsBothStreamsInOrderWithTheSettingsArgumentsAndTheExitStatus)
{
    // Unbuffered output and the pauses keep the three writes apart in time, so their order can be
    // checked across two separate streams. The program dies at "use Helper" unless the include
    // path from the settings reaches perl.
    const std::string path = WriteFile("args.pl", "$| = 1;\n"
                                                  "use Helper;\n"
                                                  "open my $f, '>', 'ran.txt' or die;\n"
                                                  "print $f join('|', @ARGV, $ENV{TARNEL_X});\n"
                                                  "print \"one\\n\"; sleep 1;\n"
                                                  "print STDERR \"two\\n\"; sleep 1;\n"
                                                  "print \"three\\n\";\n"
                                                  "exit 4;\n");
    fs::create_directories(m_dir / "lib");
    WriteFile("lib/Helper.pm", "package Helper; 1;\n");
    RunSettings settings;
    // The quotes are honoured as in a shell: this makes two arguments, "a b" and "c".
    settings.arguments = "'a b' c";
    settings.includePaths = (m_dir / "lib").string();
    settings.environment = "TARNEL_X=yes";
    // The settings belong to the script's folder and must be on disk before the run starts.
    settings.Write(m_dir.string());
    ASSERT_TRUE(Start({"--nologo", path}));
    ASSERT_TRUE(Host()->Click(ID_RUN_PROGRAM));
    EXPECT_TRUE(Frame()->GetRunner().IsRunning());
    EXPECT_TRUE(Host()->DockPane(ID_VIEW_OUTPUT)->bInput) << "the input field shows";
    TickToEnd();
    // The script opens ran.txt by its bare name, so finding it here also shows that the program
    // ran in the script's folder.
    EXPECT_EQ(ReadFile("ran.txt"), "a b|c|yes");
    const int one = RowNaming("one"), two = RowNaming("two"), three = RowNaming("three");
    // With this one known to be found, the two comparisons below prove the others were found too:
    // a missing row is -1 and could not be greater.
    ASSERT_GE(one, 0) << AllRows();
    EXPECT_LT(one, two);
    EXPECT_LT(two, three);
    EXPECT_EQ(ColorOf(two), kErrorRowColor);
    EXPECT_EQ(ColorOf(one), kDefaultRowColor);
    EXPECT_NE(RowNaming("exit status 4"), -1) << AllRows();
    EXPECT_NE(RowNaming("perl -I"), -1) << AllRows();
    EXPECT_FALSE(Host()->DockPane(ID_VIEW_OUTPUT)->bInput);
}

TEST_F(PerlRunnerTest, ADieNamesItsLineAndOpeningTheRowJumpsThere)
{
    const std::string path =
        WriteFile("dies.pl", "use strict;\n\nmy $x = 1;\ndie \"bad\\n\" if 0;\n"
                             "die 'broken';\n");
    ASSERT_TRUE(Start({"--nologo", path}));
    ASSERT_TRUE(Host()->Click(ID_RUN_PROGRAM));
    TickToEnd();
    const int row = RowNaming("broken at dies.pl line 5.");
    ASSERT_NE(row, -1) << AllRows();
    EXPECT_EQ(ColorOf(row), kErrorRowColor);
    EXPECT_NE(RowNaming("exit status 255"), -1) << AllRows();
    ASSERT_TRUE(Host()->ActivatePaneRow(ID_VIEW_OUTPUT, row, true));
    EXPECT_EQ(View()->GetCaretTextPos(), TextPos(0, 4));
}

TEST_F(PerlRunnerTest, StandardInputFromThePaneAndItsEnd)
{
    const std::string path =
        WriteFile("reads.pl", "$| = 1;\nprint 'Name: ';\nmy $n = <STDIN>; chomp $n;\n"
                              "print \"hello $n\\n\";\nmy @rest = <STDIN>;\n"
                              "open my $f, '>', 'input.txt'; print $f $n, '+', scalar(@rest);\n");
    ASSERT_TRUE(Start({"--nologo", path}));
    ASSERT_TRUE(Host()->Click(ID_RUN_PROGRAM));
    ASSERT_TRUE(TickUntil("Name:")) << "a prompt without its line end shows: " << AllRows();
    // The text is passed without a line end, yet the program's <STDIN> returns only after one: the
    // line end is added on the way to the program.
    Host()->DockPane(ID_VIEW_OUTPUT)->client->OnPaneInputLine("Ann");
    ASSERT_TRUE(TickUntil("hello Ann")) << AllRows();
    Host()->DockPane(ID_VIEW_OUTPUT)->client->OnPaneInputLine("more");
    // Reading into @rest goes on until the input ends. Without this call the program would wait on
    // and TickToEnd would run into its limit.
    Host()->DockPane(ID_VIEW_OUTPUT)->client->OnPaneEndOfInput();
    TickToEnd();
    // "Ann" went to the first read, leaving the single line "more" for @rest, hence the count of
    // 1.
    EXPECT_EQ(ReadFile("input.txt"), "Ann+1");
    EXPECT_NE(RowNaming("exit status 0"), -1) << AllRows();
}

TEST_F(PerlRunnerTest, StopEndsARunawayProgramAndTheWindowKeepsUp)
{
    const std::string path = WriteFile("loop.pl", "$| = 1; my $i = 0; while (1) { print ++$i, "
                                                  "\"\\n\" }\n");
    ASSERT_TRUE(Start({"--nologo", path}));
    // Set to 1 MiB before the run, so that the endless output passes it within the ticks below.
    Pane().SetOutputLimit(1 << 20);
    ASSERT_TRUE(Host()->Click(ID_RUN_PROGRAM));
    // Every tick takes one slice at most, so the window answers between them.
    for (int i = 0; i < 40; ++i)
    {
        EXPECT_TRUE(Frame()->GetRunner().OnTick());
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The pane may exceed its limit by a tenth, here 104857 bytes, and by one slice that has just
    // arrived.
    EXPECT_LE(Pane().OutputBytes(), (1u << 20) + (1u << 20) / 10 + kRunSliceBytes);
    EXPECT_GT(Pane().DroppedRows(), 0u) << "the oldest rows went";
    // Rows dropped from the pane must go from the window's list as well; otherwise a row number
    // from the window would open the wrong message.
    EXPECT_EQ(Pane().GetRows().size(), Host()->DockPane(ID_VIEW_OUTPUT)->rows.size());
    // Taken while the program still runs, for the check after the stop.
    const int group = Frame()->GetRunner().GetRun()->ProcessGroup();
    ASSERT_TRUE(Host()->Click(ID_RUN_STOP));
    TickToEnd();
    EXPECT_NE(RowNaming("Stopped after"), -1);
    // Whether the program outran the window depends on the machine's load; when it did, it
    // is told once, at the end.
    const int leftOut = RowNaming("bytes of output left out");
    if (leftOut != -1)
    {
        // RowNaming gives the first match, so being next to last also means that no earlier row
        // says it.
        EXPECT_EQ(leftOut, static_cast<int>(Pane().GetRows().size()) - 2);
    }
    // Signal 0 sends nothing and only tests for existence; the negative number addresses the whole
    // group, so children of the program must be gone too.
    EXPECT_NE(::kill(-group, 0), 0);
}

TEST_F(PerlRunnerTest, UnsavedChangesAreAskedAboutOrSavedByTheSetting)
{
    const std::string path = WriteFile("edited.pl", "print \"disk\\n\";\n");
    ASSERT_TRUE(Start({"--nologo", path}));
    int endLine = 0, endChar = 0;
    // Changes the buffer alone. The file still prints "disk", so the output tells which of the two
    // texts was run.
    ASSERT_TRUE(Doc()->GetBuffer()->InsertText(nullptr, 0, 0, "print \"typed\\n\";\n", endLine,
                                               endChar, EditTyping));
    // Cancel: nothing runs.
    m_boxes.QueueAnswer(IDCANCEL);
    // The answer has to be queued before the click, because the question is asked while the
    // command is being handled.
    ASSERT_TRUE(Host()->Click(ID_RUN_PROGRAM));
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(m_boxes.Shown()[0].text, "Save changes before running?");
    EXPECT_FALSE(Frame()->GetRunner().IsRunning());
    // No: the text on disk runs, the document stays modified.
    m_boxes.QueueAnswer(IDNO);
    ASSERT_TRUE(Host()->Click(ID_RUN_PROGRAM));
    TickToEnd();
    EXPECT_NE(RowNaming("disk"), -1) << AllRows();
    EXPECT_EQ(RowNaming("typed"), -1);
    EXPECT_TRUE(Doc()->IsModified());
    // With the setting on it is saved without a question.
    WriteProfileInt("Settings", kSaveBeforeRunEntry, 1);
    ASSERT_TRUE(Host()->Click(ID_RUN_PROGRAM));
    TickToEnd();
    // Still the two questions from the runs above: the third run asked nothing.
    EXPECT_EQ(m_boxes.Shown().size(), 2u);
    EXPECT_NE(RowNaming("typed"), -1) << AllRows();
    EXPECT_FALSE(Doc()->IsModified());
}

TEST_F(PerlRunnerTest, ASecondRunAsksToStopTheFirst)
{
    const std::string path = WriteFile("slow.pl", "$| = 1; print \"started\\n\"; sleep 30;\n");
    ASSERT_TRUE(Start({"--nologo", path}));
    ASSERT_TRUE(Host()->Click(ID_RUN_PROGRAM));
    ASSERT_TRUE(TickUntil("started"));
    // The process group serves as the run's identity: the same number means the first program is
    // still the current one.
    const int first = Frame()->GetRunner().GetRun()->ProcessGroup();
    m_boxes.QueueAnswer(IDNO);
    ASSERT_TRUE(Host()->Click(ID_RUN_PROGRAM));
    EXPECT_EQ(Frame()->GetRunner().GetRun()->ProcessGroup(), first) << "No keeps the first";
    m_boxes.QueueAnswer(IDYES);
    ASSERT_TRUE(Host()->Click(ID_RUN_PROGRAM));
    ASSERT_TRUE(Frame()->GetRunner().IsRunning());
    EXPECT_NE(Frame()->GetRunner().GetRun()->ProcessGroup(), first);
    // Checked without a tick in between, so the first program must have ended by the time the
    // command returns.
    EXPECT_NE(::kill(-first, 0), 0) << "the first is gone";
    // Ends the second program, which would otherwise sleep for its 30 seconds.
    ASSERT_TRUE(Host()->Click(ID_RUN_STOP));
    TickToEnd();
}

TEST_F(PerlRunnerTest, RunTestsRunsProveInTheProjectFolderAndAFailureJumps)
{
    // Marks the project folder. The open script lies in bin, so the folder for prove has to be
    // found above the script's own.
    WriteFile("Makefile.PL", "# a distribution\n");
    fs::create_directories(m_dir / "t");
    fs::create_directories(m_dir / "lib");
    // Found by the tests only through prove's -l, which adds the project's lib to the module path.
    WriteFile("lib/Thing.pm", "package Thing; sub two { 2 } 1;\n");
    WriteFile("t/good.t", "use Test::More;\nuse Thing;\nis(Thing::two(), 2);\ndone_testing;\n");
    const std::string bad =
        WriteFile("t/bad.t", "use Test::More;\nuse Thing;\n\nis(Thing::two(), 3, 'two is three');\n"
                             "done_testing;\n");
    fs::create_directories(m_dir / "bin");
    const std::string script = WriteFile("bin/tool.pl", "print 1;\n");
    ASSERT_TRUE(Start({"--nologo", script}));
    ASSERT_TRUE(Host()->Click(ID_RUN_TESTS));
    TickToEnd();
    EXPECT_NE(RowNaming("prove -l"), -1) << AllRows();
    EXPECT_NE(RowNaming("t/good.t .."), -1) << AllRows();
    const int failure = RowNaming("at t/bad.t line 4.");
    ASSERT_NE(failure, -1) << AllRows();
    // The failing test is not open yet, and its name in the row is relative to the project folder;
    // opening the row must resolve the name and load the file.
    ASSERT_TRUE(Host()->ActivatePaneRow(ID_VIEW_OUTPUT, failure, true));
    ASSERT_NE(Doc(), nullptr);
    EXPECT_EQ(Doc()->GetPathName(), bad);
    EXPECT_EQ(View()->GetCaretTextPos(), TextPos(0, 3));
    // The test file alone, from its own window.
    ASSERT_TRUE(Host()->Click(ID_RUN_TESTS_FILE));
    TickToEnd();
    EXPECT_NE(RowNaming("prove -l t/bad.t"), -1) << AllRows();
    // The first run did list good.t, so its absence also shows that a new run starts with an
    // emptied pane.
    EXPECT_EQ(RowNaming("t/good.t"), -1) << AllRows();
}

TEST(OutputPaneColors, EscapesBecomeTheRowsColour)
{
    // A row has one colour: the reset before " done" does not take the green back. In the
    // 256-colour form, 196 is 16 + 5*36, full red with no green or blue. Sequences that set no
    // colour vanish, as does one cut off at the end of the line.
    const struct
    {
        const char* line;
        const char* text;
        COLORREF color;
    } cases[] = {
        {"plain", "plain", kDefaultRowColor},
        {"\x1b[31mred\x1b[0m", "red", RGB(0xC0, 0, 0)},
        {"\x1b[1;32mok\x1b[m done", "ok done", RGB(0, 0x80, 0)},
        {"  \x1b[94mbright", "  bright", RGB(0x33, 0x55, 0xFF)},
        {"\x1b[38;5;196mx", "x", RGB(255, 0, 0)},
        {"\x1b[38;2;1;2;3mx", "x", RGB(1, 2, 3)},
        {"\x1b[2K\x1b[1Gclear", "clear", kDefaultRowColor},
        {"\x1b]0;title\a"
         "after",
         "after", kDefaultRowColor},
        {"cut \x1b[3", "cut ", kDefaultRowColor},
    };
    for (const auto& c : cases)
    {
        // A fresh state for each case, since "bright" leaves its colour on and would tint the next
        // one.
        COLORREF state = kDefaultRowColor, row = 0;
        EXPECT_EQ(StripAnsiEscapes(c.line, state, row), c.text) << c.line;
        EXPECT_EQ(row, c.color) << c.line;
    }
    // A colour left on carries into the next line.
    COLORREF state = kDefaultRowColor, row = 0;
    StripAnsiEscapes("\x1b[34mblue", state, row);
    StripAnsiEscapes("still", state, row);
    EXPECT_EQ(row, RGB(0, 0, 0xC0));
}

TEST(OutputPaneRuns, LinesArePutTogetherAndTheOldestGoPastTheLimit)
{
    COutputPane pane;
    pane.Clear(nullptr);
    pane.AddOutput("ab", false);
    pane.AddOutput("c\nd", false);
    pane.AddOutput("err\n", true);
    // "ab" waits for its line end and is joined by "c". The "d" is still waiting when "err"
    // arrives on the other stream; each stream keeps its own unfinished line, so the two do not
    // mix.
    EXPECT_EQ(pane.GetRows(), (std::vector<std::string>{"abc", "err"}));
    pane.FlushPartialLines();
    EXPECT_EQ(pane.GetRows().back(), "d");
    // Index 1 is "err": the "d" was added after it, by the flush.
    EXPECT_EQ(pane.GetMessages()[1].color, kErrorRowColor);

    pane.Clear(nullptr);
    pane.SetOutputLimit(1000);
    for (int i = 0; i < 500; ++i)
        pane.AddOutput("row " + std::to_string(i) + "\n", false);
    // The limit of 1000 plus a tenth. The 500 rows hold well over 3000 bytes, so rows must have
    // been dropped.
    EXPECT_LE(pane.OutputBytes(), 1100u);
    EXPECT_EQ(pane.GetRows().back(), "row 499");
    EXPECT_EQ(pane.GetRows().size() + pane.DroppedRows(), 500u);
    // Rows are numbered from 0, so after N dropped rows the first one left is "row N". This fails
    // if anything but the oldest goes.
    EXPECT_EQ(pane.GetRows().front(), "row " + std::to_string(pane.DroppedRows()));

    // Short lines: the row limit comes first.
    pane.Clear(nullptr);
    // The 500 rows come to less than 2500 bytes, far below 1 MiB, so only the limit of 100 rows
    // can act; it too allows a tenth more, up to 110.
    pane.SetOutputLimit(1 << 20, 100);
    for (int i = 0; i < 500; ++i)
        pane.AddOutput("r" + std::to_string(i) + "\n", false);
    EXPECT_LE(pane.GetRows().size(), 110u);
    EXPECT_EQ(pane.GetRows().back(), "r499");
}
} // namespace
