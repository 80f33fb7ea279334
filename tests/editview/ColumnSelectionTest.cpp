// Column selection: a rectangle made with Alt+Shift and the arrows (or an Alt+drag), and
// typing, Delete, Backspace, Cut, Copy and Paste on every line of it, on ragged lines, tabs and
// past line ends, each one undo step.

#include <algorithm>

#include <gtest/gtest.h>

#include "MarkedEditHarness.h"
#include "perl/PerlView.h"
#include "resources/CommandIds.h"

namespace
{
class ColumnSelectionTest : public CMarkedEditFixture
{
protected:
    struct Rectangle
    {
        int top = -1;
        int bottom = -1;
        int left = -1;
        int right = -1;
        bool operator==(const Rectangle&) const = default;
    };
    Rectangle Current()
    {
        Rectangle r;
        if (ActiveView()->IsColumnSelection())
            ActiveView()->GetColumnRectangle(r.top, r.bottom, r.left, r.right);
        return r;
    }
};

TEST_F(ColumnSelectionTest, TypingDeletingAndPastingActOnEveryLine)
{
    ExpectRows({
        // A column of carets: typing inserts on every line; a short line is padded.
        {"ab|cd\nx\nabcdef", Keys("Alt+Shift+Down Alt+Shift+Down"), "abcd\nx\nab|cdef"},
        {"ab|cd\nx\nabcdef",
         {Key("Alt+Shift+Down"), Key("Alt+Shift+Down"), Type("#!")},
         "ab#!cd\nx #!\nab#!|cdef",
         {{"Typing", "ab#|cd\nx #\nab#cdef"}, {"Typing", "ab|cd\nx\nabcdef"}}},
        // Delete and Backspace take the character after or before the column, where a line
        // has one.
        {"a|bc\nd\nefg",
         Keys("Alt+Shift+Down Alt+Shift+Down Delete"),
         "ac\nd\ne|g",
         {{"Delete", "ab|c\nd\nefg"}}},
        {"ab|c\nd\nefg", Keys("Alt+Shift+Down Alt+Shift+Down Backspace"), "ac\nd\ne|g"},
        // A rectangle with width: its columns go, and typing replaces them.
        {"a|bcd\nefgh", Keys("Alt+Shift+Down Alt+Shift+Right Alt+Shift+Right Delete"), "ad\ne|h"},
        {"a|bcd\nefgh", {Key("Alt+Shift+Down"), Key("Alt+Shift+Right"), Type("X")}, "aXcd\neX|gh"},
        // Tabs are expanded (width 4): the column lies after the tab on both lines.
        {"\ta|b\n\tcd", {Key("Alt+Shift+Down"), Type("X")}, "\taXb\n\tcX|d"},
        {"\t|x\n  y", {Key("Alt+Shift+Down"), Type("Z")}, "\tZx\n  y Z|"},
        // Past the ends of lines: nothing there to delete; text typed there is padded.
        {"ab|\nabcdef", Keys("Alt+Shift+Down Alt+Shift+Right Alt+Shift+Right Delete"), "ab\nab|ef"},
        {"ab|\nabcdef", {Key("Alt+Shift+Down"), Key("Alt+Shift+Right"), Type("Z")}, "abZ\nabZ|def"},
        {"abcd|\nab", {Key("Alt+Shift+Down"), Type("Z")}, "abcdZ\nab  Z|"},
        // Going up makes the rectangle as well.
        {"ab\ncd|", {Key("Alt+Shift+Up"), Type("-")}, "ab-|\ncd-"},
        // The line commands take the rectangle's lines.
        {"ab  |\ncd  \nef  ",
         {Key("Alt+Shift+Down"), Command(ID_EDIT_TRIM_TRAILING)},
         "ab\ncd|\nef  "},
        {"|a\nb\nc", Keys("Alt+Shift+Down Ctrl+/"), "# a\n|# b\nc"},
        {"a|bc\ndef\ng", Keys("Alt+Shift+Down Alt+Shift+Down Alt+Shift+Right Ctrl+U"),
         "aBc\ndEf\ng|"},
        // UTF-8: by characters and their columns.
        {"\xC3\xA9|a\nbc",
         {Key("Alt+Shift+Down"), Type("\xE2\x82\xAC")},
         "\xC3\xA9\xE2\x82\xAC"
         "a\nb\xE2\x82\xAC|c"},
    });
}

TEST_F(ColumnSelectionTest, CopyAndCutTakeTheRectanglePasteGivesItBack)
{
    ASSERT_NE(OpenMarked("|ab\ncd\nef"), nullptr);
    Apply(Keys("Alt+Shift+Right Alt+Shift+Down"));
    EXPECT_EQ(Current(), (Rectangle{0, 1, 0, 1}));
    EXPECT_TRUE(CommandUI(ID_EDIT_COPY).m_bEnabled);
    EXPECT_TRUE(CommandUI(ID_EDIT_CUT).m_bEnabled);
    Apply(Keys("Ctrl+C"));
    EXPECT_EQ(m_clipboard.ExactText(ClipboardTarget::Clipboard), "a\r\nc");
    EXPECT_TRUE(m_clipboard.HoldsColumnText(ClipboardTarget::Clipboard));
    // Escape ends the rectangle; the paste puts it back as one, at the caret's column, adding
    // the line it needs.
    Apply(Keys("Escape"));
    EXPECT_FALSE(ActiveView()->IsColumnSelection());
    Apply(Keys("Ctrl+End Ctrl+V"));
    EXPECT_EQ(Marked(), "ab\ncd\nefa|\n  c");
    EXPECT_EQ(UndoDescription(), "Paste");
    Apply(Keys("Ctrl+Z"));
    EXPECT_EQ(ActiveView()->GetLineCount(), 3);
    std::string text;
    ActiveView()->GetText(TextPos(0, 0), TextPos(2, 2), text);
    EXPECT_EQ(text, "ab\r\ncd\r\nef");
    CloseAll();

    ExpectRows({
        // Cut takes the rectangle away as one step.
        {"|ab\ncd", Keys("Alt+Shift+Right Alt+Shift+Down Ctrl+X"), "b\n|d", {{"Cut", "a|b\ncd"}}},
        // Pasting on a column selection: a line goes on every line of it.
        {"|ab\ncd",
         Keys("Alt+Shift+Right Alt+Shift+Right Ctrl+C Escape Home Alt+Shift+Down Ctrl+V"),
         "abab\nab|cd"},
    });
    // Another program's text of one line, pasted on a column of carets.
    m_clipboard.SetForeignText(ClipboardTarget::Clipboard, "my ");
    ExpectRows({{"|a\nb\nc", Keys("Alt+Shift+Down Alt+Shift+Down Ctrl+V"), "my a\nmy b\nmy |c"}});
}

TEST_F(ColumnSelectionTest, EscapeAndPlainMovesEndItAndTheMouseMakesIt)
{
    for (const char* keys : {"Escape", "Left", "Down", "End"})
    {
        ASSERT_NE(OpenMarked("ab|c\ndef"), nullptr);
        Apply(Keys("Alt+Shift+Down Alt+Shift+Left"));
        EXPECT_EQ(Current(), (Rectangle{0, 1, 1, 2})) << keys;
        Apply(Keys(keys));
        EXPECT_FALSE(ActiveView()->IsColumnSelection()) << keys;
        // Typing is ordinary typing again.
        Apply({Type("x")});
        std::string text;
        ActiveView()->GetText(TextPos(0, 0), TextPos(ActiveView()->GetLineLength(1), 1), text);
        EXPECT_EQ(std::count(text.begin(), text.end(), 'x'), 1) << keys;
        CloseAll();
    }

    // Alt+drag from column 1 of the first line to column 3 of the third.
    CPerlView* view = OpenMarked("|abcd\nab\nabcdef");
    ASSERT_NE(view, nullptr);
    CHeadlessWindowHost* host = ActiveViewHost();
    ASSERT_NE(host, nullptr);
    const int w = view->GetColumnWidth();
    const int h = view->GetRowHeight();
    const int x0 = view->TextAreaLeft();
    host->m_bMouseAlt = true;
    host->MouseDown(CPoint(x0 + w + 1, h / 2));
    host->MouseMove(CPoint(x0 + 3 * w + 1, 2 * h + h / 2));
    host->MouseUp(CPoint(x0 + 3 * w + 1, 2 * h + h / 2));
    host->m_bMouseAlt = false;
    RunIdle();
    EXPECT_EQ(Current(), (Rectangle{0, 2, 1, 3}));
    Apply({Type("_")});
    EXPECT_EQ(Marked(), "a_d\na_\na_|def");
    // A plain click ends it.
    host->MouseDown(CPoint(x0 + 1, h / 2));
    host->MouseUp(CPoint(x0 + 1, h / 2));
    EXPECT_FALSE(view->IsColumnSelection());
    CloseAll();
}

TEST_F(ColumnSelectionTest, ReadOnlyTextRefusesColumnEdits)
{
    m_clipboard.SetForeignText(ClipboardTarget::Clipboard, "z");
    for (const auto& steps : std::vector<std::vector<EditStep>>{
             {Type("x")}, Keys("Delete"), Keys("Backspace"), Keys("Ctrl+V"), Keys("Ctrl+X")})
    {
        ASSERT_NE(OpenMarked("a|bc\ndef"), nullptr);
        ActiveDoc()->GetBuffer()->SetReadOnly(true);
        Apply(Keys("Alt+Shift+Down Alt+Shift+Right"));
        Apply(steps);
        std::string text;
        ActiveView()->GetText(TextPos(0, 0), TextPos(3, 1), text);
        EXPECT_EQ(text, "abc\r\ndef") << steps.front().name;
        EXPECT_FALSE(ActiveDoc()->GetBuffer()->CanUndo()) << steps.front().name;
        CloseAll();
    }
}
} // namespace
