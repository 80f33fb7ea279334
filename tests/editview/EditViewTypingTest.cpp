// Typing and the editing keys as data: a marked text, what the user types or presses, the
// marked text afterwards, and what each Undo then shows and restores.

#include <string>
#include <vector>

#include "MarkedEditHarness.h"
#include "perl/PerlView.h"

namespace
{
class EditViewTypingTest : public CMarkedEditFixture
{
};

TEST_F(EditViewTypingTest, TypingGroupsUntilASpace)
{
    const MarkedEditRow rows[] = {
        // A space starts a group; the characters after it join it.
        {"|", {Type("ab cd")}, "ab cd|", {{"Typing", "ab|"}, {"Typing", "|"}}},
        // Over a selection a letter joins the group before; a space starts its own, which the
        // deletion of the selection opens.
        {"|abcd",
         {Type("z"), Key("Shift+Right"), Key("Shift+Right"), Type("x")},
         "zx|cd",
         {{"Typing", "|abcd"}}},
        {"|abcd",
         {Type("z"), Key("Shift+Right"), Key("Shift+Right"), Type(" ")},
         "z |cd",
         {{"Delete Selection", "zab|cd"}, {"Typing", "|abcd"}}},
        // Control characters other than Enter type nothing.
        {"a|b", {Type("\x01\x1b\x7f")}, "a\x7f|b", {{"Typing", "a|b"}}},
        // A Windows-1252 text (its stray byte is no UTF-8) takes a typed byte as it is.
        {"\xe9|b", {Type("\xe9")}, "\xe9\xe9|b"},
        {"\xe9|\xe9"
         "b",
         {Key("Insert"), Type("\x80\xe9")},
         "\xe9\x80\xe9|"},
    };
    ExpectRows(rows);
}

TEST_F(EditViewTypingTest, EnterIndentsLikeTheLineAbove)
{
    const MarkedEditRow rows[] = {
        {"  \tx|",
         {Type("\n")},
         "  \tx\n  \t|",
         {{"Auto Indent", "  \tx\n|"}, {"Typing", "  \tx|"}}},
        // What follows the indentation joins its group.
        {"  x|", {Type("\nab")}, "  x\n  ab|", {{"Auto Indent", "  x\n|"}, {"Typing", "  x|"}}},
        {"  ab|cd", {Type("\n")}, "  ab\n  |cd"},
        {"  a[bc|]d", {Type("\n")}, "  a\n  |d"},
        {"ab|", {Type("\n")}, "ab\n|", {{"Typing", "ab|"}}},
        // The keys themselves, as the window dispatches them, type the same.
        {"\tx|",
         Keys("Enter A Space B"),
         "\tx\n\ta b|",
         {{"Typing", "\tx\n\ta|"}, {"Auto Indent", "\tx\n|"}, {"Typing", "\tx|"}}},
        {"a\n|", {Type("\n")}, "a\n\n|"},
        // Bytes of 128 and above are no indentation; a CR byte inside the line ends it.
        {"\xa0x|", {Type("\n")}, "\xa0x\n|"},
    };
    ExpectRows(rows);
}

// Smart indentation (on by default): one level deeper after a bracket left open at a line's
// end, by a tab or by the tab width in spaces as the line above is indented; a closer typed
// first on its line goes back to its partner's indentation in the typing's own undo step.
// Brackets in strings, comments and POD count for nothing.
TEST_F(EditViewTypingTest, SmartIndentationFollowsTheBrackets)
{
    const MarkedEditRow rows[] = {
        {"sub f {|",
         {Type("\n")},
         "sub f {\n\t|",
         {{"Auto Indent", "sub f {\n|"}, {"Typing", "sub f {|"}}},
        {"    if (1) {|", {Type("\n")}, "    if (1) {\n        |"},
        // An unindented line takes the style of the nearest indented one above it.
        {"sub f {\n    1;\n}\n\nsub g {|", {Type("\n")}, "sub f {\n    1;\n}\n\nsub g {\n    |"},
        {"sub f {\n\t1;\n}\nsub g {|", {Type("\n")}, "sub f {\n\t1;\n}\nsub g {\n\t|"},
        {"\tfoo(|", {Type("\n")}, "\tfoo(\n\t\t|"},
        {"my @a = \\[  # the list|", {Type("\n")}, "my @a = \\[  # the list\n\t|"},
        {"\tfoo(1)|", {Type("\n")}, "\tfoo(1)\n\t|"},
        {"print \"{\";|", {Type("\n")}, "print \"{\";\n|"},
        {"# {|", {Type("\n")}, "# {\n|"},
        {"=pod\n\nfoo {|", {Type("\n")}, "=pod\n\nfoo {\n|"},
        // Enter between a pair: the carried closer stays with its partner's indentation.
        {"\tsub f {|}", {Type("\n")}, "\tsub f {\n\t|}"},
        // The whole block typed.
        {"sub f {|", {Type("\nx;\n}")}, "sub f {\n\tx;\n}|"},
        {"if (1) {\n\tfor (@a) {\n\t\tx;\n\t\t|",
         {Type("}")},
         "if (1) {\n\tfor (@a) {\n\t\tx;\n\t}|"},
        {"foo(\n\t1,\n\t|", {Type(")")}, "foo(\n\t1,\n)|"},
        {"  @a = (\n|", {Type("]")}, "  @a = (\n\\]|"}, // no partner of its kind
        // One undo step with the typing.
        {"sub f {\n\tx;\n\t|",
         {Type("}")},
         "sub f {\n\tx;\n}|",
         {{"Typing", "sub f {\n\tx;\n\t|"}}},
        // Not the first thing on its line, without a partner, or a partner on its own line.
        {"\tx; |", {Type("}")}, "\tx; }|"},
        {"x;\n\t|", {Type("}")}, "x;\n\t}|"},
        {"\t{ x;\n\t\t|", {Type("}")}, "\t{ x;\n\t}|"},
        {"\t\t$h{a|", {Type("}")}, "\t\t$h{a}|"},
    };
    ExpectRows(rows);
}

TEST_F(EditViewTypingTest, SmartIndentationOffCopiesTheLineAbove)
{
    m_profile.WriteValue("Settings", "SmartIndent", "0");
    const MarkedEditRow rows[] = {
        {"\tsub f {|", {Type("\n")}, "\tsub f {\n\t|"},
        {"sub f {\n\tx;\n\t|", {Type("}")}, "sub f {\n\tx;\n\t}|"},
    };
    ExpectRows(rows);
}

TEST_F(EditViewTypingTest, OverwriteModeReplacesOneCharacter)
{
    const MarkedEditRow rows[] = {
        {"ab|cd", {Key("Insert"), Type("X")}, "abX|d", {{"Typing", "abc|d"}}},
        {"ab|", {Key("Insert"), Type("XY")}, "abXY|"},
        {"a[bc|]d", {Key("Insert"), Type("X")}, "aX|d"},
        // Enter only moves to the next line's start, except on the last line.
        {"a|b\ncd", {Key("Insert"), Type("\n")}, "ab\n|cd"},
        {"  ab\n  c|d", {Key("Insert"), Type("\n")}, "  ab\n  c\n|d"},
        // Insert again: typing inserts.
        {"ab|cd", {Key("Insert"), Key("Insert"), Type("X")}, "abX|cd"},
        // Tab steps to the next tab stop over the text, stopping after a tab.
        {"a|bcdefg", {Key("Insert"), Key("Tab")}, "abcd|efg"},
        {"a|b\tcdef", {Key("Insert"), Key("Tab")}, "ab\t|cdef"},
        {"ab|", {Key("Insert"), Key("Tab")}, "ab\t|"},
    };
    ExpectRows(rows);
}

TEST_F(EditViewTypingTest, DeleteAndBackspace)
{
    const MarkedEditRow rows[] = {
        {"a|bc", Keys("Delete"), "a|c", {{"Delete", "ab|c"}}},
        {"ab|\ncd", Keys("Delete"), "ab|cd", {{"Delete", "ab\n|cd"}}},
        {"ab\ncd|", Keys("Delete"), "ab\ncd|"},
        {"a[bc|]d", Keys("Delete"), "a|d", {{"Delete", "abc|d"}}},
        {"ab|c", Keys("Backspace"), "a|c", {{"Backspace", "ab|c"}}},
        {"ab\n|cd", Keys("Backspace"), "ab|cd", {{"Backspace", "ab\n|cd"}}},
        {"|ab", Keys("Backspace"), "|ab"},
        // With a selection Backspace is Delete.
        {"a[bc|]d", Keys("Backspace"), "a|d", {{"Delete", "abc|d"}}},
        // Each one is a group of its own.
        {"abc|", Keys("Backspace Backspace"), "a|", {{"Backspace", "ab|"}, {"Backspace", "abc|"}}},
        // A selection across lines comes back whole, the caret at its end; Redo deletes it
        // again.
        {"a[b\ncd\ne|]f", {Key("Delete"), Key("Ctrl+Z"), Key("Ctrl+Y")}, "a|f"},
    };
    ExpectRows(rows);
}

TEST_F(EditViewTypingTest, TabAndShiftTabOnTheCaret)
{
    const MarkedEditRow rows[] = {
        {"ab|", Keys("Tab"), "ab\t|", {{"Typing", "ab|"}}},
        {"a[bc|]d", Keys("Tab"), "a\t|d", {{"Delete Selection", "abc|d"}}},
        // Shift+Tab moves back to the previous tab stop (width 4) and changes nothing.
        {"abcdef|gh", Keys("Shift+Tab"), "abcd|efgh"},
        {"abcd|ef", Keys("Shift+Tab"), "|abcdef"},
        {"|abc", Keys("Shift+Tab"), "|abc"},
        {"\tab|c", Keys("Shift+Tab"), "\t|abc"},
    };
    ExpectRows(rows);
}

TEST_F(EditViewTypingTest, TabAndShiftTabOnBlocks)
{
    const MarkedEditRow rows[] = {
        // A block ending at a line's start leaves that line alone.
        {"l0\nl1\nabc[d\nl3\nl4\n|]l5",
         Keys("Tab"),
         "l0\nl1\n[\tabcd\n\tl3\n\tl4\n|]l5",
         {{"Indent", "l0\nl1\n|abcd\nl3\nl4\nl5"}}},
        // Ending inside its line, on the last line: to that line's end.
        {"l0\nl1\nabc[d\nl3\nl4\nl5xx|]", Keys("Tab"), "l0\nl1\n[\tabcd\n\tl3\n\tl4\n\tl5xx|]"},
        // Inside a line that is not the last: to the next line's start.
        {"l0\nl1\nabc[d\nl3\nl4\nl5x|]x\nl6", Keys("Tab"),
         "l0\nl1\n[\tabcd\n\tl3\n\tl4\n\tl5xx\n|]l6"},
        // Empty lines are indented too, and the caret may be at the block's start.
        {"[|a\n\nb]", Keys("Tab"), "[\ta\n\t\n\tb|]"},
        // Shift+Tab: at most a tab width of spaces, or spaces and one tab, or a tab.
        {"[      a\n  \tx\n\ty\n\n|]",
         Keys("Shift+Tab"),
         "[  a\nx\ny\n\n|]",
         {{"Indent", "    |  a\n  \tx\n\ty\n\n"}}},
        {"[ab\n    cd|]", Keys("Shift+Tab"), "[ab\ncd|]"},
    };
    ExpectRows(rows);
}

// Insert spaces for Tab: Tab types spaces to the next stop and indents blocks by a tab width
// of them; Shift+Tab takes the spaces back, before the caret or at the lines' starts.
TEST_F(EditViewTypingTest, InsertSpacesForTabTypesSpacesAndShiftTabTakesThemBack)
{
    m_profile.WriteValue("Settings", "InsertSpaces", "1");
    const MarkedEditRow rows[] = {
        {"ab|", Keys("Tab"), "ab  |", {{"Typing", "ab|"}}},
        {"|x", Keys("Tab"), "    |x"},
        {"\t|x", Keys("Tab"), "\t    |x"},
        {"a[bc|]d", Keys("Tab"), "a   |d", {{"Delete Selection", "abc|d"}}},
        // Overwrite mode inside the line still only steps to the stop.
        {"a|bcdefg", {Key("Insert"), Key("Tab")}, "abcd|efg"},
        {"[a\n\nb|]", Keys("Tab"), "[    a\n    \n    b|]", {{"Indent", "|a\n\nb"}}},
        // Shift+Tab: the spaces back to the previous stop, and no further than they go.
        {"ab  |", Keys("Shift+Tab"), "ab|", {{"Indent", "ab  |"}}},
        {"      |x", Keys("Shift+Tab"), "    |x"},
        {"    |x", Keys("Shift+Tab"), "|x"},
        {"ab |cd", Keys("Shift+Tab"), "ab|cd"},
        {"x|", Keys("Tab Shift+Tab"), "x|"},
        // Without spaces before the caret it only moves, as before.
        {"abcdef|gh", Keys("Shift+Tab"), "abcd|efgh"},
        {"\tab|c", Keys("Shift+Tab"), "\t|abc"},
        {"[    a\n      b|]", Keys("Shift+Tab"), "[a\n  b|]"},
        // A new level after an open bracket is spaces too, with nothing indented nearby.
        {"sub f {|", {Type("\n")}, "sub f {\n    |"},
    };
    ExpectRows(rows);
}

TEST_F(EditViewTypingTest, OneUndoRestoresAWholeIndentedBlock)
{
    auto block = [](const std::string& indent)
    {
        std::string s;
        // More lines than the history keeps records: the group is kept whole.
        for (int i = 0; i < 1100; ++i)
            s += indent + "line" + std::to_string(i) + "\n";
        return s;
    };
    const std::string plain = "[" + block("") + "|]end";
    const std::string indented = "[" + block("\t") + "|]end";
    ExpectRows({{plain, Keys("Tab"), indented, {{"Indent", "|" + block("") + "end"}}},
                {indented,
                 Keys("Shift+Tab"),
                 plain,
                 {{"Indent", "\t|" + block("\t").substr(1) + "end"}}}});
}

TEST_F(EditViewTypingTest, UndoAndRedoMenuTextsNameTheGroup)
{
    ASSERT_NE(OpenMarked("ab|"), nullptr);
    EXPECT_EQ(CommandText(ID_EDIT_UNDO), "&Undo\tCtrl+Z");
    EXPECT_FALSE(CommandUI(ID_EDIT_UNDO).m_bEnabled);
    EXPECT_EQ(CommandText(ID_EDIT_REDO), "&Redo\tCtrl+Y");
    EXPECT_FALSE(CommandUI(ID_EDIT_REDO).m_bEnabled);

    m_clipboard.SetForeignText(ClipboardTarget::Clipboard, "x");
    Apply({Command(ID_EDIT_PASTE)});
    // The Edit menu shows it.
    ASSERT_TRUE(m_pHost->OpenMenu("Edit"));
    EXPECT_EQ(m_pHost->Command(ID_EDIT_UNDO).text, "&Undo Paste\tCtrl+Z");
    EXPECT_TRUE(m_pHost->Command(ID_EDIT_UNDO).bEnabled);
    Apply(Keys("Ctrl+Z"));
    EXPECT_EQ(CommandText(ID_EDIT_REDO), "&Redo Paste\tCtrl+Y");
    EXPECT_TRUE(CommandUI(ID_EDIT_REDO).m_bEnabled);
    EXPECT_EQ(Marked(), "ab|");
    Apply(Keys("Ctrl+Y"));
    EXPECT_EQ(Marked(), "abx|");
    CloseAll();
}

TEST_F(EditViewTypingTest, OverwriteToggleIsCheckedAndTheCaretABlock)
{
    CPerlView* view = OpenMarked("ab|cd");
    ASSERT_NE(view, nullptr);
    CHeadlessWindowHost* host = ActiveViewHost();
    ASSERT_NE(host, nullptr);
    host->Focus(true);
    RunIdle();
    EXPECT_EQ(CommandUI(ID_EDIT_OVERWRITE).m_nCheck, 0);
    EXPECT_EQ(host->m_caret.Size().cx, 2);
    Apply(Keys("Insert"));
    EXPECT_EQ(CommandUI(ID_EDIT_OVERWRITE).m_nCheck, 1);
    EXPECT_EQ(host->m_caret.Size().cx, view->GetColumnWidth());
    // A reload switches it off again.
    view->ResetViewState();
    EXPECT_FALSE(view->IsOverwriteMode());
    CloseAll();
}

TEST_F(EditViewTypingTest, AReadOnlyTextRefusesEveryChangeSilently)
{
    const std::vector<std::vector<EditStep>> attempts = {
        {Type("x")},       {Type("\n")},   Keys("Delete"), Keys("Backspace"),          Keys("Tab"),
        Keys("Shift+Tab"), Keys("Ctrl+X"), Keys("Ctrl+V"), {Key("Insert"), Type("x")},
    };
    m_clipboard.SetForeignText(ClipboardTarget::Clipboard, "pasted");
    for (const auto& steps : attempts)
    {
        CPerlView* view = OpenMarked("a[b\nc|]d\nef");
        ASSERT_NE(view, nullptr);
        ActiveDoc()->GetBuffer()->SetReadOnly(true);
        Apply(steps);
        std::string text;
        view->GetText(TextPos(0, 0), TextPos(2, 2), text);
        EXPECT_EQ(text, "ab\r\ncd\r\nef") << steps.front().name;
        EXPECT_FALSE(ActiveDoc()->GetBuffer()->CanUndo()) << steps.front().name;
        EXPECT_FALSE(ActiveDoc()->IsModified()) << steps.front().name;
        CloseAll();
    }
    EXPECT_EQ(m_boxes.Shown().size(), 0u);
    // Cut did not even copy.
    EXPECT_EQ(m_clipboard.ExactText(ClipboardTarget::Clipboard), "pasted");

    // Enter in overwrite mode still moves to the next line's start.
    ASSERT_NE(OpenMarked("a|b\ncd"), nullptr);
    ActiveDoc()->GetBuffer()->SetReadOnly(true);
    Apply({Key("Insert"), Type("\n")});
    EXPECT_EQ(Marked(), "ab\n|cd");
    CloseAll();
}
} // namespace

// What a key leaves for the paint: the rows it changed, in one rectangle, and nothing of the
// caret's or the scroll bars' own; the paint itself waits for the window system.
TEST_F(EditViewTypingTest, AKeyInvalidatesOnlyTheRowsItChanged)
{
    const struct
    {
        const char* what;
        std::vector<EditStep> steps;
        int lastRow; // -1: to the window's bottom
    } rows[] = {
        {"a letter in a statement", {Type("x")}, 2},
        {"a space", {Type(" ")}, 2},
        {"Backspace", {Key("Backspace")}, 2},
        {"Delete", {Key("Delete")}, 2},
        // A string that never closes colours every line below it.
        {"a quote", {Type("\"")}, -1},
        // The lines below move down.
        {"Enter", {Key("Enter")}, -1},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        ASSERT_NE(OpenMarked("my $a = 1;\nmy $b = 2;\nprint $a|, $b;\nprint 3;\nprint 4;\n"),
                  nullptr);
        CHeadlessWindowHost* host = ActiveViewHost();
        ASSERT_NE(host, nullptr);
        host->Paint();
        host->Clear();
        Apply(row.steps);
        const CRect client = host->GetClientRect();
        const int rowHeight = ActiveView()->GetRowHeight();
        const int bottom = row.lastRow < 0 ? client.bottom : rowHeight * (row.lastRow + 1);
        ASSERT_FALSE(host->m_invalidations.empty());
        const CRect changed(client.left, 2 * rowHeight, client.right, bottom);
        EXPECT_FALSE(host->m_invalidations[0].whole);
        EXPECT_EQ(host->m_invalidations[0].rect, changed);
        // The idle time after the key may mark a problem the key made (the string left open),
        // on a row the key's own rectangle already holds: the paint is still that rectangle.
        for (std::size_t i = 1; i < host->m_invalidations.size(); ++i)
        {
            const CRect& more = host->m_invalidations[i].rect;
            EXPECT_FALSE(host->m_invalidations[i].whole) << i;
            EXPECT_TRUE(more.left >= changed.left && more.right <= changed.right &&
                        more.top >= changed.top && more.bottom <= changed.bottom)
                << i;
        }
        EXPECT_TRUE(host->m_scrolls.empty());
        EXPECT_EQ(host->m_nUpdateWindowCalls, 0);
        CloseAll();
    }
}
