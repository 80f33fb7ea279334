// Copy, Cut, Paste and the primary selection of the Perl program, through the headless
// clipboard: what a Tarnel window and another program read, and what comes back in.

#include <string>

#include "MarkedEditHarness.h"
#include "perl/PerlView.h"
#include "platform/Clipboard.h"

namespace
{
TEST(ClipboardText, PlainTextHasLfAndEveryForeignBreakComesBackAsCrLf)
{
    struct Row
    {
        std::string exact;
        std::string plain;
    };
    const Row out[] = {
        {"a\r\nb\r\n", "a\nb\n"},
        {"a\rb\nc", "a\rb\nc"}, // only CR LF is a line break of ours
        {std::string("x\0y\r\n", 5), std::string("x\0y\n", 4)},
        {"", ""},
    };
    for (const Row& r : out)
        EXPECT_EQ(ExactTextToPlain(r.exact), r.plain);
    const Row in[] = {
        {"a\r\nb\r\nc\r\nd", "a\nb\r\nc\rd"},
        {"\r\n\r\n\r\n", "\r\r\n\n"},
        {"x", "x"},
    };
    for (const Row& r : in)
        EXPECT_EQ(PlainTextToExact(r.plain), r.exact) << r.plain;
}

class EditViewClipboardTest : public CMarkedEditFixture
{
protected:
    std::string Exact() { return m_clipboard.ExactText(ClipboardTarget::Clipboard); }
    std::string Plain() { return m_clipboard.PlainText(ClipboardTarget::Clipboard); }
    CPoint PointAt(TextPos p)
    {
        const CPoint pt = ActiveView()->TextPosToPoint(p);
        return CPoint(pt.x + 1, pt.y + 1);
    }
};

TEST_F(EditViewClipboardTest, CopyPutsTheSelectionWithCrLf)
{
    // A file with UNIX line endings: lines still leave with CR LF, and as LF to other programs.
    ASSERT_NE(OpenDoc(WriteFile("unix.pl", "l1\nl2\nl3\n")), nullptr);
    ActiveView()->SetSelectionRange(TextPos(0, 0), TextPos(0, 2));
    Apply(Keys("Ctrl+C"));
    EXPECT_EQ(Exact(), "l1\r\nl2\r\n");
    EXPECT_EQ(Plain(), "l1\nl2\n");
    CloseAll();

    const MarkedEditRow rows[] = {
        {"a[bc|]d", Keys("Ctrl+Insert"), "a[bc|]d"},
        {"x\n[line\n|]y", Keys("Ctrl+C"), "x\n[line\n|]y"},
    };
    const char* copied[] = {"bc", "line\r\n"};
    for (std::size_t i = 0; i < std::size(rows); ++i)
    {
        ExpectRows({rows[i]});
        EXPECT_EQ(Exact(), copied[i]);
    }

    // Nothing selected: Copy is disabled and the clipboard keeps what it had.
    ASSERT_NE(OpenMarked("ab|c"), nullptr);
    EXPECT_FALSE(CommandUI(ID_EDIT_COPY).m_bEnabled);
    ActiveView()->CopySelection();
    EXPECT_EQ(Exact(), "line\r\n");
    EXPECT_FALSE(ActiveView()->PutTextToClipboard(""));
    EXPECT_EQ(m_clipboard.m_nSets, 3);
    CloseAll();
}

TEST_F(EditViewClipboardTest, CutAndPaste)
{
    const MarkedEditRow rows[] = {
        {"a[bc|]d", Keys("Ctrl+X"), "a|d", {{"Cut", "abc|d"}}},
        {"a[b\nc|]d", Keys("Shift+Delete"), "a|d", {{"Cut", "ab\nc|d"}}},
        // Cut with nothing selected does nothing.
        {"ab|c", Keys("Ctrl+X"), "ab|c", {}},
    };
    ExpectRows(rows);
    EXPECT_EQ(Exact(), "b\r\nc");
    // What was cut comes back where the caret is, as one group "Paste".
    ASSERT_NE(OpenMarked("a[b\nc|]d"), nullptr);
    Apply(Keys("Ctrl+X"));
    Apply(Keys("Right"));
    Apply({Type(" ")});
    Apply(Keys("Ctrl+V"));
    EXPECT_EQ(Marked(), "ad b\nc|");
    EXPECT_EQ(UndoDescription(), "Paste");
    CloseAll();
}

TEST_F(EditViewClipboardTest, ForeignLineBreaksAllBreakLinesAndNulBytesSurviveExactly)
{
    m_clipboard.SetForeignText(ClipboardTarget::Clipboard, "one\ntwo\r\nthree\rfour");
    EXPECT_EQ(Run("[x|]", Keys("Ctrl+V")), "one\ntwo\nthree\nfour|");

    // Between Tarnel windows every byte arrives, NUL included, and goes out again the same.
    const std::string bytes("a\0b\r\nc", 6);
    ASSERT_TRUE(m_clipboard.SetText(ClipboardTarget::Clipboard, bytes));
    CPerlView* view = OpenMarked("|");
    ASSERT_NE(view, nullptr);
    Apply(Keys("Ctrl+V"));
    ASSERT_EQ(view->GetLineCount(), 2);
    EXPECT_EQ(std::string(view->GetLineChars(0), 3), std::string("a\0b", 3));
    m_clipboard.Clear(ClipboardTarget::Clipboard);
    Apply(Keys("Ctrl+A Ctrl+C"));
    EXPECT_EQ(Exact(), bytes);
    CloseAll();
}

TEST_F(EditViewClipboardTest, PasteWithoutTextAndCutIntoABusyClipboard)
{
    // Nothing on the clipboard: Paste is disabled; run anyway it only deletes the selection.
    m_clipboard.Clear(ClipboardTarget::Clipboard);
    ASSERT_NE(OpenMarked("a[bc|]d"), nullptr);
    EXPECT_FALSE(CommandUI(ID_EDIT_PASTE).m_bEnabled);
    ActiveView()->OnEditPaste();
    EXPECT_EQ(Marked(), "a|d");
    EXPECT_EQ(UndoDescription(), "Delete Selection");
    CloseAll();

    // A busy clipboard does not stop the deletion; Undo brings the text back.
    m_clipboard.m_bBusy = true;
    ExpectRows({{"a[bc|]d", Keys("Ctrl+X"), "a|d", {{"Cut", "abc|d"}}}});
    m_clipboard.m_bBusy = false;
    EXPECT_EQ(m_clipboard.m_nSets, 0);
}

TEST_F(EditViewClipboardTest, TheSelectionIsThePrimarySelectionAndAMiddleClickPastesIt)
{
    CPerlView* view = OpenMarked("|alpha beta\ngamma");
    ASSERT_NE(view, nullptr);
    Apply(Keys("Shift+End Shift+Left Shift+Left Shift+Left Shift+Left Shift+Left"));
    // Offered, not copied: another program reads it when it asks.
    EXPECT_EQ(m_clipboard.PrimaryOwner(), static_cast<IPrimarySelectionSource*>(view));
    EXPECT_EQ(m_clipboard.PlainText(ClipboardTarget::Primary), "alpha");
    EXPECT_EQ(m_clipboard.m_nSets, 0);

    CHeadlessWindowHost* host = ActiveViewHost();
    ASSERT_NE(host, nullptr);
    host->MouseDown(PointAt(TextPos(5, 1)), MouseButton::Middle);
    host->MouseUp(PointAt(TextPos(5, 1)), MouseButton::Middle);
    RunIdle();
    EXPECT_EQ(Marked(), "alpha beta\ngammaalpha|");
    EXPECT_EQ(UndoDescription(), "Paste");
    ExpectUndoSteps({{"Paste", "alpha beta\ngamma|"}}, "middle click");
    CloseAll();

    // Another program's selection, at the clicked point; a read-only text takes none.
    m_clipboard.SetForeignText(ClipboardTarget::Primary, "x\ny");
    view = OpenMarked("ab|cd");
    ASSERT_NE(view, nullptr);
    ActiveViewHost()->MouseDown(PointAt(TextPos(1, 0)), MouseButton::Middle);
    EXPECT_EQ(Marked(), "ax\ny|bcd");
    CloseAll();
    m_clipboard.SetForeignText(ClipboardTarget::Primary, "x\ny");
    view = OpenMarked("ab|cd");
    ActiveDoc()->GetBuffer()->SetReadOnly(true);
    ActiveViewHost()->MouseDown(PointAt(TextPos(1, 0)), MouseButton::Middle);
    EXPECT_EQ(Marked(), "ab|cd");
    CloseAll();
    // A view that goes gives up the primary selection.
    EXPECT_EQ(m_clipboard.PrimaryOwner(), nullptr);
}
} // namespace
