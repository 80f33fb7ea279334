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

namespace
{
std::string WholeText(CPerlView& view)
{
    std::string text;
    const int last = view.GetLineCount() - 1;
    view.GetText(TextPos(0, 0), TextPos(view.GetLineLength(last), last), text);
    return text;
}
} // namespace

// Megabytes cut, pasted, undone and redone: the clipboard, the text and the saved file hold
// every byte, in loaded lines, in lines that share the block of one paste, and after edits
// inside both.
TEST_F(EditViewClipboardTest, LargeCutPasteUndoAndRedoKeepEveryByte)
{
    std::string file;
    for (int i = 0; i < 120000; ++i)
    {
        file += "line " + std::to_string(i) + (i % 7 == 0 ? std::string("\0\t\xc3\xa9", 4) : "");
        if (i % 1000 == 0)
            file += std::string(5000, 'x'); // a long line now and then
        file += i % 13 == 0 ? "\n\n" : "\n";
    }
    const std::string path = WriteFile("large.pl", file);
    ASSERT_NE(OpenDoc(path), nullptr);
    CPerlView& view = *ActiveView();
    CTextBuffer& buffer = *ActiveDoc()->GetBuffer();
    ASSERT_GT(view.GetLineCount(), 100000);
    const std::string original = WholeText(view); // CR LF between the lines
    const TextPos from(2, 10), to(3, view.GetLineCount() - 10);
    std::string cut;
    view.GetText(from, to, cut);
    const std::size_t cutAt = original.find(cut);
    ASSERT_NE(cutAt, std::string::npos);
    const std::string remaining = original.substr(0, cutAt) + original.substr(cutAt + cut.size());

    view.SetSelectionRange(from, to);
    view.SetAnchorPos(from);
    view.MoveCaretTo(to);
    Apply(Keys("Ctrl+X"));
    ASSERT_EQ(Exact(), cut);
    ASSERT_EQ(WholeText(view), remaining);
    ASSERT_TRUE(buffer.CheckInvariants());

    // Pasted twice at the start: the second paste lands inside the lines of the first.
    Apply(Keys("Ctrl+Home Ctrl+V"));
    ASSERT_GT(view.GetLineLength(6), 0);
    view.MoveCaretTo(TextPos(1, 6));
    view.SetSelectionRange(TextPos(1, 6), TextPos(1, 6));
    Apply(Keys("Ctrl+V"));
    std::string expected = cut + remaining;
    std::size_t second = 0; // where (1, 6) is in the text after the first paste
    for (int line = 0; line < 6; ++line)
        second = expected.find("\r\n", second) + 2;
    ++second;
    expected.insert(second, cut);
    ASSERT_EQ(WholeText(view), expected);
    ASSERT_TRUE(buffer.CheckInvariants());

    // Typing inside pasted lines (a group of its own, as it starts with a space), then
    // everything undone and redone.
    Apply({Type(" typed")});
    expected.insert(second + cut.size(), " typed");
    ASSERT_EQ(WholeText(view), expected);
    Apply(Keys("Ctrl+Z Ctrl+Z Ctrl+Z"));
    ASSERT_EQ(WholeText(view), remaining);
    Apply(Keys("Ctrl+Z"));
    ASSERT_EQ(WholeText(view), original);
    const std::string saved = (m_dir / "saved.pl").string();
    ASSERT_TRUE(buffer.SaveFile(saved.c_str(), CrlfDetect, false));
    EXPECT_EQ(ReadFile(saved), file);
    Apply(Keys("Ctrl+Y Ctrl+Y Ctrl+Y Ctrl+Y"));
    EXPECT_EQ(WholeText(view), expected);
    EXPECT_TRUE(buffer.CheckInvariants());
    CloseAll();
}
