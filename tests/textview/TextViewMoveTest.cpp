// Caret movement and selection by the keyboard, as data: a marked text, the keys of the
// editor key table, the marked text afterwards. Page moves and line scrolling depend on the
// window's height and are tested on a view of known size.

#include "../editview/MarkedEditHarness.h"
#include "ViewHarness.h"
#include "resources/CommandIds.h"

namespace
{
class MoveRows : public CMarkedEditFixture
{
};

const MarkedEditRow kCharacterRows[] = {
    // Left and Right step over line ends and stop at the ends of the text, still collapsing.
    {"|ab", Keys("Left"), "|ab"},
    {"ab|", Keys("Right"), "ab|"},
    {"ab\n|cd", Keys("Left"), "ab|\ncd"},
    {"ab|\ncd", Keys("Right"), "ab\n|cd"},
    {"[|ab]", Keys("Left"), "|ab"},
    {"[ab|]", Keys("Shift+Right"), "[ab|]"},
    // With a selection they go to its ends and no further.
    {"a[bc|]d", Keys("Left"), "a|bcd"},
    {"a[|bc]d", Keys("Right"), "abc|d"},
    {"a[|b\nc]d", Keys("Right"), "ab\nc|d"},
    // Shift grows or shrinks the selection from the anchor.
    {"|abc", Keys("Shift+Right Shift+Right"), "[ab|]c"},
    {"a[bc|]d", Keys("Shift+Left"), "a[b|]cd"},
    {"a|b\ncd", Keys("Shift+Down"), "a[b\nc|]d"},
    {"ab\nc|d", Keys("Shift+Up Shift+Right"), "ab[|\nc]d"},
};

const MarkedEditRow kWordRows[] = {
    {"foo.bar|", Keys("Ctrl+Left"), "foo.|bar"},
    {"foo.bar|", Keys("Ctrl+Left Ctrl+Left"), "foo|.bar"},
    {"foo.bar|", Keys("Ctrl+Left Ctrl+Left Ctrl+Left"), "|foo.bar"},
    {"|foo  bar", Keys("Ctrl+Right"), "foo  |bar"},
    {"a|   b", Keys("Ctrl+Right"), "a   |b"},
    // Bytes from 0x80 up are punctuation, like "+".
    {"|a+\xe9"
     "b",
     Keys("Ctrl+Right Ctrl+Right"), "a+\xe9|b"},
    {"x foo\n|b", Keys("Ctrl+Left"), "x |foo\nb"},
    {"ab|\n\ncd", Keys("Ctrl+Right"), "ab\n\n|cd"},
    {"ab|\n", Keys("Ctrl+Right"), "ab\n|"},
    // At the ends of the text nothing changes at all, not even with Shift and a selection.
    {"|ab", Keys("Ctrl+Left"), "|ab"},
    {"[|ab]", Keys("Ctrl+Shift+Left"), "[|ab]"},
    {"[ab|]", Keys("Ctrl+Shift+Right"), "[ab|]"},
    // Without Shift a selection only collapses, as Left and Right do.
    {"a[bc|]d e", Keys("Ctrl+Right"), "abc|d e"},
    {"a b[cd|]", Keys("Ctrl+Left"), "a b|cd"},
    {"|ab cd", Keys("Ctrl+Shift+Right Ctrl+Shift+Right"), "[ab cd|]"},
};

const MarkedEditRow kLineRows[] = {
    // The preferred column survives a short line; tabs count by their width (4).
    {"abc|def\nab\nabcdef", Keys("Down Down"), "abcdef\nab\nabc|def"},
    {"ab|\n\tx", Keys("Down"), "ab\n|\tx"},
    {"abc|\n\tx", Keys("Down"), "abc\n\t|x"},
    {"abcdef\nab[cd\nef|]", Keys("Up"), "ab|cdef\nabcd\nef"},
    {"ab|c", Keys("Up"), "ab|c"},
    {"ab|c", Keys("Down"), "ab|c"},
    // Home alternates between the first non-blank and column 0; End goes to the end.
    {"    x = |1", Keys("Home"), "    |x = 1"},
    {"    x = |1", Keys("Home Home"), "|    x = 1"},
    {"    x = |1", Keys("Home Home Home"), "    |x = 1"},
    {"  |  ", Keys("Home"), "|    "},
    {"ab|c", Keys("End"), "abc|"},
    {"a|bc", Keys("Shift+End"), "a[bc|]"},
    {"ab[c|]", Keys("Shift+Home"), "[|ab]c"},
    // Home and End do not collapse: they move from the caret.
    {"ab[cd|]", Keys("Home"), "|abcd"},
    {"[|ab]cd", Keys("End"), "abcd|"},
    {"ab\nc|d\nef", Keys("Ctrl+End"), "ab\ncd\nef|"},
    {"ab\nc|d\nef", Keys("Ctrl+Home"), "|ab\ncd\nef"},
    {"ab\nc|d\nef", Keys("Ctrl+Shift+End"), "ab\nc[d\nef|]"},
    {"ab\nc|d\nef", Keys("Ctrl+Shift+Home"), "[|ab\nc]d\nef"},
    // Pages in a text shorter than the window stop at its ends, keeping the character index.
    {"a|b\ncd\nef", Keys("PageDown"), "ab\ncd\ne|f"},
    {"ab\ncd\ne|f", Keys("Shift+PageUp"), "a[|b\ncd\ne]f"},
    {"ab\nc|d\nef", Keys("Shift+PageDown"), "ab\nc[d\ne|]f"},
    // Line scrolling leaves the caret and the selection alone.
    {"a[b|]\ncd", Keys("Ctrl+Down Ctrl+Up"), "a[b|]\ncd"},
    // Select All leaves the anchor, which a following Shift move then uses.
    {"ab\nc|d", Keys("Ctrl+A"), "[ab\nc^d|]"},
    {"a|b\ncd", Keys("Ctrl+A Shift+Left"), "a[b\nc|]d"},
};

TEST_F(MoveRows, Characters)
{
    ExpectRows({std::begin(kCharacterRows), std::end(kCharacterRows)});
}

TEST_F(MoveRows, Words)
{
    ExpectRows({std::begin(kWordRows), std::end(kWordRows)});
}

TEST_F(MoveRows, LinesAndText)
{
    ExpectRows({std::begin(kLineRows), std::end(kLineRows)});
}

void RunCommand(CTextView& view, UINT id)
{
    view.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
}
} // namespace

// 30 rows of 16 px: a page moves by 29 lines, keeping one row of overlap.
TEST(TextViewMove, PagesMoveByOneRowLessThanTheWindowAndStopAtTheEnds)
{
    CViewHarness<> h(NumberedLines(100));
    h.view.MoveCaretTo(TextPos(6, 10));
    RunCommand(h.view, ID_CARET_PAGE_DOWN);
    EXPECT_EQ(h.view.m_nFirstVisibleLine, 29);
    EXPECT_EQ(h.view.m_posCaret, TextPos(6, 39));
    RunCommand(h.view, ID_CARET_PAGE_DOWN_EXTEND);
    RunCommand(h.view, ID_CARET_PAGE_DOWN_EXTEND);
    EXPECT_EQ(h.view.m_nFirstVisibleLine, 87);
    EXPECT_EQ(h.view.m_posCaret, TextPos(6, 97));
    EXPECT_EQ(h.view.m_posAnchor, TextPos(6, 39));
    // Near the end the last line may end up alone at the top; the caret stops on it.
    RunCommand(h.view, ID_CARET_PAGE_DOWN);
    EXPECT_EQ(h.view.m_nFirstVisibleLine, 99);
    EXPECT_EQ(h.view.m_posCaret, TextPos(6, 99));
    EXPECT_EQ(h.view.m_posSelStart, h.view.m_posSelEnd);

    // The character index is kept, cut to a shorter line, and becomes the preferred column.
    h.view.MoveCaretTo(TextPos(7, 99)); // "line 99|"
    RunCommand(h.view, ID_CARET_PAGE_UP);
    EXPECT_EQ(h.view.m_nFirstVisibleLine, 70);
    EXPECT_EQ(h.view.m_posCaret, TextPos(7, 70));
    // The caret stops on line 0 and the window follows it there.
    h.view.MoveCaretTo(TextPos(7, 12));
    RunCommand(h.view, ID_CARET_PAGE_UP);
    EXPECT_EQ(h.view.m_nFirstVisibleLine, 0);
    EXPECT_EQ(h.view.m_posCaret, TextPos(6, 0)); // "line 0" is shorter
    EXPECT_EQ(h.view.m_nPreferredColumn, 6);
    RunCommand(h.view, ID_CARET_PAGE_UP);
    EXPECT_EQ(h.view.m_nFirstVisibleLine, 0);
    EXPECT_EQ(h.view.m_posCaret, TextPos(6, 0));
}

// With fewer than two whole rows there is no overlap to keep: a page is one line (rows - 1
// would stand still with one row and go backwards with none).
TEST(TextViewMove, PagesInAWindowOfUnderTwoRowsMoveByOneLine)
{
    for (int height : {24, 10})
    {
        SCOPED_TRACE(height);
        CViewHarness<> h(NumberedLines(10), 640, height);
        h.view.MoveCaretTo(TextPos(0, 4));
        h.view.ScrollVertTo(4, true);
        RunCommand(h.view, ID_CARET_PAGE_DOWN);
        EXPECT_EQ(h.view.m_posCaret.y, 5);
        if (height == 24)
        {
            EXPECT_EQ(h.view.m_nFirstVisibleLine, 5);
        }
        RunCommand(h.view, ID_CARET_PAGE_UP);
        RunCommand(h.view, ID_CARET_PAGE_UP);
        EXPECT_EQ(h.view.m_posCaret.y, 3);
        if (height == 24)
        {
            EXPECT_EQ(h.view.m_nFirstVisibleLine, 3);
        }
    }
}

TEST(TextViewMove, LineScrollsMoveTheTextNotTheCaretAndStopAtTheEnds)
{
    CViewHarness<> h(NumberedLines(3));
    h.view.MoveCaretTo(TextPos(2, 1));
    RunCommand(h.view, ID_SCROLL_UP_ONE_LINE);
    EXPECT_TRUE(h.host.m_scrolls.empty());
    for (int i = 0; i < 4; ++i)
        RunCommand(h.view, ID_SCROLL_DOWN_ONE_LINE);
    EXPECT_EQ(h.view.m_nFirstVisibleLine, 2); // the last line alone at the top
    EXPECT_EQ(h.host.m_scrolls.size(), 2u);
    EXPECT_EQ(h.host.m_scrolls[0].dy, -16);
    EXPECT_EQ(h.view.m_posCaret, TextPos(2, 1));
    RunCommand(h.view, ID_SCROLL_UP_ONE_LINE);
    EXPECT_EQ(h.view.m_nFirstVisibleLine, 1);
}

TEST(TextViewMove, ColumnScrollsStopAtTheLongestLine)
{
    CViewHarness<> h("abc");
    h.view.ScrollLeftOneColumn();
    EXPECT_EQ(h.view.m_nLeftColumn, 0);
    for (int i = 0; i < 5; ++i)
        h.view.ScrollRightOneColumn();
    EXPECT_EQ(h.view.m_nLeftColumn, 2);
    EXPECT_EQ(h.host.m_scrolls.back().dx, -8);
    h.view.ScrollLeftOneColumn();
    EXPECT_EQ(h.view.m_nLeftColumn, 1);
}

// A move far down scrolls the caret into view; Select All scrolls nothing and leaves the
// preferred column.
TEST(TextViewMove, MovesScrollTheCaretIntoViewButSelectAllDoesNot)
{
    CViewHarness<> h(NumberedLines(200));
    h.view.MoveCaretTo(TextPos(3, 0));
    RunCommand(h.view, ID_CARET_TEXT_END);
    EXPECT_EQ(h.view.m_nFirstVisibleLine, 170);
    EXPECT_EQ(h.view.m_posCaret, TextPos(8, 199));
    RunCommand(h.view, ID_CARET_TEXT_START);
    EXPECT_EQ(h.view.m_nFirstVisibleLine, 0);
    h.view.MoveCaretTo(TextPos(3, 5));
    h.host.Clear();
    RunCommand(h.view, ID_EDIT_SELECT_ALL);
    EXPECT_EQ(h.view.m_nFirstVisibleLine, 0);
    EXPECT_TRUE(h.host.m_scrolls.empty());
    EXPECT_EQ(h.view.m_nPreferredColumn, 3);
    EXPECT_EQ(h.view.m_posCaret, TextPos(8, 199));
    EXPECT_TRUE(h.view.HasSelection());
    CCmdUI ui(ID_EDIT_SELECT_ALL);
    ui.m_bEnabled = false;
    EXPECT_TRUE(h.view.OnCmdMsg(ID_EDIT_SELECT_ALL, CN_UPDATE_COMMAND_UI, &ui, nullptr));
    EXPECT_TRUE(ui.m_bEnabled);
}

TEST(TextViewMove, WithoutABufferEveryMoveEndsAtTheStart)
{
    CHeadlessServicesScope services;
    CProbeView view;
    CHeadlessWindowHost host;
    host.Create(view);
    for (UINT id = ID_CARET_FIRST; id <= ID_CARET_LAST; ++id)
    {
        RunCommand(view, id);
        EXPECT_EQ(view.m_posCaret, TextPos(0, 0)) << id;
    }
    RunCommand(view, ID_EDIT_SELECT_ALL);
    EXPECT_FALSE(view.HasSelection());
    host.Destroy();
}

TEST(TextViewMove, SuppressedCaretStaysHiddenUntilRestored)
{
    CViewHarness<> h("abc");
    h.host.Focus(true);
    EXPECT_TRUE(h.host.m_caret.IsVisible());
    h.view.SuppressCaret();
    EXPECT_FALSE(h.host.m_caret.IsVisible());
    RunCommand(h.view, ID_CARET_RIGHT);
    EXPECT_FALSE(h.host.m_caret.IsVisible());
    h.view.RestoreCaret();
    EXPECT_TRUE(h.host.m_caret.IsVisible());
}
