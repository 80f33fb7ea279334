// The debugger in the editor with the real perl -d: F9's red dot, F5 to the breakpoint, where
// the paused line is marked and the caret stands, F11 into the module's file (opened), the
// Debug pane's stack, watch and evaluation, and the end of the program clearing the marks.

#include <chrono>
#include <fstream>
#include <thread>

#include "EditorAppHarness.h"
#include "app/DebugController.h"
#include "app/OutputPane.h"
#include "framework/Frame.h"
#include "perl/PerlDoc.h"
#include "perl/PerlView.h"
#include "resources/CommandIds.h"
#include "textbuffer/TextBuffer.h"

namespace
{
// Drives the debugger through the editor's own commands while a real perl process runs the script.
// Commands are clicked on the host, then TickUntil polls the controller until the expected state
// or pane text appears, since perl answers in its own time. The tests compare three places that
// must agree: the controller's paused file and line, the buffer's line flags and the rows of the
// panes. Buffer and view lines count from 0, while the controller's lines count from 1.
class DebuggerAppTest : public CEditorAppFixture
{
protected:
    CPerlView* View() const
    {
        // Null without a frame, and also when the active view is not a Perl view.
        return Frame() ? dynamic_cast<CPerlView*>(Frame()->GetActiveView()) : nullptr;
    }
    CDebugController& Debugger() const { return Frame()->GetDebugger(); }
    // Calls OnTick by hand about every 10 ms until the condition holds or the limit passes. The
    // condition is asked once more at the end, so one met by the last tick still counts.
    bool TickUntil(const std::function<bool()>& done, int limitMs = 15000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        while (!done() && std::chrono::steady_clock::now() < end)
        {
            Debugger().OnTick();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return done();
    }
    bool PaneShows(const std::string& part) const
    {
        for (const CDebugPane::Row& r : Frame()->GetDebugPane().Content())
            if (r.text.find(part) != std::string::npos)
                return true;
        return false;
    }
    std::string PaneText() const
    {
        std::string all;
        for (const CDebugPane::Row& r : Frame()->GetDebugPane().Content())
            all += r.text + "\n";
        return all;
    }
    std::string Log() const
    {
        // A file that doesn't exist yet reads as an empty string, so "" means the module's sub has
        // not written its line.
        std::ifstream in(m_dir / "log.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(DebuggerAppTest, BreakStepIntoTheModuleEvaluateAndRunToTheEnd)
{
    fs::create_directories(m_dir / "lib");
    const std::string helper =
        WriteFile("lib/Helper.pm", "package Helper;\nsub twice {\n    my ($n) = @_;\n"
                                   "    open my $f, '>>', 'log.txt'; print $f \"twice $n\\n\";\n"
                                   "    return $n * 2;\n}\n1;\n");
    const std::string main =
        WriteFile("main.pl", "use strict;\nuse lib 'lib';\nuse Helper;\nmy %h = (k => 'v');\n"
                             "my $x = 4;\n$x = Helper::twice($x);\nprint \"x=$x\\n\";\n");
    ASSERT_TRUE(Start({"--nologo", main}));
    View()->JumpToLine(5); // line 6: the call
    ASSERT_TRUE(Host()->Click(ID_DEBUG_TOGGLE_BREAKPOINT));
    CTextBuffer* mainBuffer = View()->GetDocument()->GetBuffer();
    EXPECT_TRUE(mainBuffer->GetLineFlags(5) & LineBreakpoint);

    ASSERT_TRUE(Host()->Click(ID_DEBUG_START));
    ASSERT_TRUE(TickUntil([&] { return Debugger().IsPaused(); })) << PaneText();
    EXPECT_EQ(Debugger().PausedLine(), 6);
    EXPECT_TRUE(mainBuffer->GetLineFlags(5) & LineExecution);
    EXPECT_EQ(View()->GetCaretTextPos().y, 5);
    EXPECT_EQ(Log(), "");

    // The input is evaluated in the paused program; the reference makes the answer show the hash
    // with its key and value.
    Frame()->GetDebugPane().OnPaneInputLine("\\%h");
    ASSERT_TRUE(TickUntil([&] { return PaneShows("'k' => 'v'"); })) << PaneText();

    ASSERT_TRUE(Host()->Click(ID_DEBUG_STEP_INTO));
    ASSERT_TRUE(TickUntil([&] { return Debugger().PausedFile() == helper; })) << PaneText();
    // The first statement inside the sub, not the line of its declaration.
    EXPECT_EQ(Debugger().PausedLine(), 3);
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(View()->GetDocument()->GetPathName(), helper) << "the module's file opened";
    EXPECT_FALSE(mainBuffer->GetLineFlags(5) & LineExecution) << "one arrow at a time";
    // The stack may reach the pane later than the pause itself, hence another wait. The 4 is the
    // value of $x at the call.
    ASSERT_TRUE(TickUntil([&] { return PaneShows("Helper::twice(4)"); })) << PaneText();

    Debugger().AddWatch("$n");
    ASSERT_TRUE(Host()->Click(ID_DEBUG_STEP_OVER));
    ASSERT_TRUE(TickUntil([&] { return Debugger().PausedLine() == 4; })) << PaneText();
    ASSERT_TRUE(TickUntil([&] { return PaneShows("$n = 4"); })) << PaneText();
    EXPECT_TRUE(PaneShows("Variables")) << PaneText();

    ASSERT_TRUE(Host()->Click(ID_DEBUG_START)); // Continue
    ASSERT_TRUE(TickUntil([&] { return !Debugger().IsActive(); }));
    // One line in a file opened for appending shows that the sub ran exactly once; it returned 4 *
    // 2, the 8 printed below.
    EXPECT_EQ(Log(), "twice 4\n");
    std::string rows;
    for (const std::string& r : Frame()->GetOutputPane().GetRows())
        rows += r + "\n";
    EXPECT_NE(rows.find("x=8"), std::string::npos) << rows;
    EXPECT_NE(rows.find("Debugging ended with exit status 0."), std::string::npos) << rows;
    EXPECT_FALSE(mainBuffer->GetLineFlags(5) & LineExecution);
    EXPECT_TRUE(mainBuffer->GetLineFlags(5) & LineBreakpoint) << "the breakpoint stays";
}
TEST_F(DebuggerAppTest, AConditionStaysWithItsBreakpointAsLinesMove)
{
    const std::string main =
        WriteFile("main.pl", "my $a = 1;\nmy $b = 2;\nmy $c = 3;\nmy $d = 4;\nmy $e = 5;\n");
    ASSERT_TRUE(Start({"--nologo", main}));
    CPerlDoc* doc = View()->GetDocument();
    CTextBuffer* buffer = doc->GetBuffer();
    View()->JumpToLine(1);
    ASSERT_TRUE(Host()->Click(ID_DEBUG_TOGGLE_BREAKPOINT));
    Debugger().SetCondition(doc, 4, "$c > 2"); // a condition makes a breakpoint too
    EXPECT_TRUE(buffer->GetLineFlags(3) & LineBreakpoint);

    int endLine = 0, endChar = 0; // the buffer's own line breaks are CR LF
    ASSERT_TRUE(buffer->InsertText(nullptr, 0, 0, "# one\r\n# two\r\n", endLine, endChar));
    EXPECT_TRUE(buffer->GetLineFlags(5) & LineBreakpoint);
    EXPECT_EQ(Debugger().GetCondition(doc, 6), "$c > 2") << "moved with its line";
    EXPECT_EQ(Debugger().GetCondition(doc, 4), "") << "the other breakpoint has none";
    EXPECT_EQ(Debugger().GetCondition(doc, 3), "");

    // A breakpoint added and one removed after the edit leave the condition where it is.
    ASSERT_TRUE(buffer->InsertText(nullptr, 0, 0, "# three\r\n", endLine, endChar));
    View()->JumpToLine(0);
    ASSERT_TRUE(Host()->Click(ID_DEBUG_TOGGLE_BREAKPOINT));
    EXPECT_EQ(Debugger().GetCondition(doc, 7), "$c > 2");
    View()->JumpToLine(4);
    ASSERT_TRUE(Host()->Click(ID_DEBUG_TOGGLE_BREAKPOINT)); // $b's breakpoint goes
    EXPECT_FALSE(buffer->GetLineFlags(4) & LineBreakpoint);
    EXPECT_EQ(Debugger().GetCondition(doc, 7), "$c > 2");
    ASSERT_TRUE(buffer->DeleteText(nullptr, 0, 0, 2, 0));
    EXPECT_EQ(Debugger().GetCondition(doc, 5), "$c > 2");
}
} // namespace
