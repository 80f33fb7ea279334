// Edit > Lines and Edit > Text as tables of marked texts: the text before, the keys, the text
// after and what one Undo brings back. The documents are CR LF files; positions are bytes.

#include <gtest/gtest.h>

#include "MarkedEditHarness.h"
#include "perl/PerlView.h"
#include "resources/CommandIds.h"

namespace
{
class LineCommandsTest : public CMarkedEditFixture
{
};

#define E2 "\xC3\xA9"                 // é
#define EURO "\xE2\x82\xAC"           // €
#define A_STROKE_SMALL "\xE2\xB1\xA5" // U+2C65, whose capital U+023A is shorter
#define A_STROKE_CAPITAL "\xC8\xBA"

TEST_F(LineCommandsTest, ToggleCommentCommentsAtTheLeastIndentationOrUncomments)
{
    ExpectRows({
        // The caret's line, first and last; the caret stays with its text.
        {"my $x|;\nb", Keys("Ctrl+/"), "# my $x|;\nb", {{"Comment", "|my $x;\nb"}}},
        {"a\nb|", Keys("Ctrl+/"), "a\n# b|"},
        {"  a|", Keys("Ctrl+/"), "  # a|"},
        // A block: a last line selected at its column 0 is not part of it; blank lines stay.
        {"[a\n  b\n|]c", Keys("Ctrl+/"), "[# a\n#   b\n|]c"},
        {"[  a\n\n    b|]", Keys("Ctrl+/"), "[  # a\n\n  #   b|]"},
        {"  [a\n \t\n  b|]", Keys("Ctrl+/"), "[  # a\n \t\n  # b|]"},
        // Mixed indentation: tabs expanded (width 4); a tab that would pass the column stays
        // after the comment.
        {"[    a\n\tb|]", Keys("Ctrl+/"), "[    # a\n\t# b|]"},
        {"[  a\n\tb|]", Keys("Ctrl+/"), "[  # a\n# \tb|]"},
        // Every non-blank line commented: uncommented, one space after "#" going with it.
        {"[  # a\n\n  #b|]", Keys("Ctrl+/"), "[  a\n\n  b|]", {{"Uncomment", "  # |a\n\n  #b"}}},
        {"# a|", Keys("Ctrl+/"), "a|"},
        {"[# a\nb|]", Keys("Ctrl+/"), "[# # a\n# b|]"},
        // Only blank lines: nothing to do.
        {"[\n  \n|]x", Keys("Ctrl+/"), "[\n  \n|]x"},
        // UTF-8 text.
        {"[" E2 "\n" EURO "|]", Keys("Ctrl+/"), "[# " E2 "\n# " EURO "|]"},
        // The menu item does the same.
        {"a|", {Command(ID_EDIT_TOGGLE_COMMENT)}, "# a|"},
    });
}

TEST_F(LineCommandsTest, ToggleCommentLeavesPodAndHereDocumentsAndSaysSo)
{
    const struct
    {
        const char* text;
        const char* line;
    } rows[] = {
        {"=pod\n\nt|ext\n\n=cut\nprint 1;", "3"},
        {"[print 1;\n=head1 N|]AME\n\n=cut\n", "2"},
        {"print <<EOT;\nb|ody\nEOT\nprint 2;", "2"},
        {"[print <<EOT;\nbody\nEOT\n|]print 2;", "2"},
        {"my $s = \"a\nb|\";", "2"},
    };
    for (const auto& row : rows)
    {
        ASSERT_NE(OpenMarked(row.text), nullptr) << row.text;
        m_pFrame->SetMessageText("Ready");
        const std::string before = Marked();
        Apply(Keys("Ctrl+/"));
        EXPECT_EQ(Marked(), before);
        EXPECT_FALSE(ActiveDoc()->GetBuffer()->CanUndo()) << row.text;
        EXPECT_EQ(m_pHost->PaneText(0), std::string("Line ") + row.line +
                                            " is inside POD, a here-document or a string: "
                                            "nothing was commented.")
            << row.text;
        CloseAll();
    }
    // The code around them is commented as usual.
    ExpectRows({
        {"=pod\n\n=cut\npr|int 1;", Keys("Ctrl+/"), "=pod\n\n=cut\n# pr|int 1;"},
        {"print <<E|OT;\nbody\nEOT", Keys("Ctrl+/"), "# print <<E|OT;\nbody\nEOT"},
    });
}

TEST_F(LineCommandsTest, DuplicateLinesCopiesBelowAndTheSelectionFollows)
{
    ExpectRows({
        {"a|b\nc", Keys("Ctrl+Shift+D"), "ab\na|b\nc", {{"Duplicate Lines", "ab\n|c"}}},
        {"a\nb|", Keys("Ctrl+Shift+D"), "a\nb\nb|", {{"Duplicate Lines", "a\nb|"}}},
        {"|", Keys("Ctrl+Shift+D"), "\n|"},
        {"[a\nb\n|]c", Keys("Ctrl+Shift+D"), "a\nb\n[a\nb\n|]c"},
        {"x[a|]y\nz", Keys("Ctrl+Shift+D"), "xay\nx[a|]y\nz"},
        {"[|a\n\tb]", Keys("Ctrl+Shift+D"), "a\n\tb\n[|a\n\tb]"},
        {E2 "|" EURO, Keys("Ctrl+Shift+D"), E2 EURO "\n" E2 "|" EURO},
    });
}

TEST_F(LineCommandsTest, MoveLinesPassTheNeighbourAndKeepTheSelection)
{
    ExpectRows({
        {"a\nb|\nc", Keys("Alt+Up"), "b|\na\nc", {{"Move Lines", "a\n|b\nc"}}},
        {"a\nb|\nc", Keys("Alt+Down"), "a\nc\nb|", {{"Move Lines", "a\nb\nc|"}}},
        // At the first or the last line nothing happens.
        {"a|\nb", Keys("Alt+Up"), "a|\nb"},
        {"a\nb|", Keys("Alt+Down"), "a\nb|"},
        {"[a\nb|]", Keys("Alt+Up"), "[a\nb|]"},
        // The block's last line is the text's last line, or the line passed is.
        {"a\n[b\nc|]", Keys("Alt+Up"), "[b\nc|]\na"},
        {"[a\n|]b", Keys("Alt+Down"), "b\n[a|]"},
        {"a\n|b", Keys("Alt+Up"), "|b\na"},
        // A selection ending at column 0 leaves its last line where it is.
        {"x\n[a\n|]b\nc", Keys("Alt+Down"), "x\nb\n[a\n|]c"},
        {"x\n[a\nb\n|]c", Keys("Alt+Up"), "[a\nb\n|]x\nc"},
        {"[|a\n\n]b", Keys("Alt+Down"), "b\n[|a\n]"},
        {E2 "\n" EURO "|", Keys("Alt+Up"), EURO "|\n" E2},
    });
    // Back and forth is the same text; every step is one undo.
    ExpectRows({{"a\nb|\nc",
                 Keys("Alt+Down Alt+Up"),
                 "a\nb|\nc",
                 {{"Move Lines", "a\nc\n|b"}, {"Move Lines", "a\nb\nc|"}}}});
}

TEST_F(LineCommandsTest, DeleteLinesTakesThemWhole)
{
    ExpectRows({
        {"a\nb|b\nc", Keys("Ctrl+Shift+K"), "a\nc|", {{"Delete Lines", "a\nbb\n|c"}}},
        {"a\nb|", Keys("Ctrl+Shift+K"), "a|", {{"Delete Lines", "a\nb|"}}},
        {"a|b", Keys("Ctrl+Shift+K"), "|"},
        {"|", Keys("Ctrl+Shift+K"), "|"},
        {"[a\nb\n|]c", Keys("Ctrl+Shift+K"), "|c"},
        {"x\n[a\nb|]", Keys("Ctrl+Shift+K"), "x|"},
        {"[a\n|b]", Keys("Ctrl+Shift+K"), "|"},
        {"\tab|c\n\tx", Keys("Ctrl+Shift+K"), "\tx|"},
    });
}

TEST_F(LineCommandsTest, JoinLinesWithOneSpaceWithoutTheIndentation)
{
    ExpectRows({
        {"a|\n   b\nc", Keys("Ctrl+J"), "a |b\nc", {{"Join Lines", "a\n   b|\nc"}}},
        {"[a\n  b\n  c|]", Keys("Ctrl+J"), "a b |c"},
        {"[a\n  b\n|]  c", Keys("Ctrl+J"), "a |b\n  c"},
        {"a\nb|", Keys("Ctrl+J"), "a\nb|"},
        // No space where a side is empty or one is there already.
        {"a|\n\nb", Keys("Ctrl+J"), "a|\nb"},
        {"|\n  b", Keys("Ctrl+J"), "|b"},
        {"a |\n\tb", Keys("Ctrl+J"), "a |b"},
        {E2 "|\n\t" EURO, Keys("Ctrl+J"), E2 " |" EURO},
    });
}

TEST_F(LineCommandsTest, DeleteWordLeftAndRightFollowTheWordKeys)
{
    ExpectRows({
        {"foo bar|", Keys("Ctrl+Backspace"), "foo |", {{"Delete Word", "foo bar|"}}},
        {"foo |bar", Keys("Ctrl+Backspace"), "|bar"},
        {"$x->{a|}", Keys("Ctrl+Backspace"), "$x->{|}"},
        {"a\n|b", Keys("Ctrl+Backspace"), "a|b"},
        {"|ab", Keys("Ctrl+Backspace"), "|ab"},
        {"f[oo|] bar", Keys("Ctrl+Backspace"), "f| bar"},
        {"|foo bar", Keys("Ctrl+Delete"), "|bar", {{"Delete Word", "foo |bar"}}},
        {"foo| bar", Keys("Ctrl+Delete"), "foo|bar"},
        {"ab|\ncd", Keys("Ctrl+Delete"), "ab|cd"},
        {"ab|", Keys("Ctrl+Delete"), "ab|"},
        {"[f|]oo", Keys("Ctrl+Delete"), "|oo"},
        // By characters of UTF-8: "é" is a word character, "€" punctuation.
        {"a" E2 "|", Keys("Ctrl+Backspace"), "|"},
        {"|" EURO "x y", Keys("Ctrl+Delete"), "|x y"},
        {"x" E2 "| y", Keys("Ctrl+Backspace"), "| y"},
    });
}

TEST_F(LineCommandsTest, UpperAndLowerCaseTheSelectionOrTheWord)
{
    ExpectRows({
        {"foo|bar baz", Keys("Ctrl+U"), "FOO|BAR baz", {{"Upper Case", "foobar| baz"}}},
        {"$x = foo|;", Keys("Ctrl+U"), "$x = FOO|;"},
        {"[Foo Bar|]", Keys("Ctrl+Shift+U"), "[foo bar|]", {{"Lower Case", "Foo B|ar"}}},
        {"a[b\ncd|]", Keys("Ctrl+U"), "a[B\nCD|]"},
        {"[|ab\ncD]e", Keys("Ctrl+U"), "[|AB\nCD]e"},
        // Nothing to change, or no word at the caret: no undo step.
        {"[ABC|]", Keys("Ctrl+U"), "[ABC|]"},
        {"a |  b", Keys("Ctrl+U"), "a |  b"},
        // UTF-8 by characters; a character may change its number of bytes.
        {"[" E2 EURO "\xC3\x9F|]", Keys("Ctrl+U"), "[\xC3\x89" EURO "\xC3\x9F|]"},
        {"[" A_STROKE_SMALL "x|]", Keys("Ctrl+U"), "[" A_STROKE_CAPITAL "X|]"},
        {"[" A_STROKE_CAPITAL "X|]", Keys("Ctrl+Shift+U"), "[" A_STROKE_SMALL "x|]"},
        {"a" A_STROKE_SMALL "|b", Keys("Ctrl+U"), "A" A_STROKE_CAPITAL "|B"},
        // An invalid byte stays: the text is Windows-1252, where 0xE9 is é and 0xFF ÿ.
        {"[\xE9t\xFF|]", Keys("Ctrl+U"), "[\xC9T\x9F|]"},
        {"[\xC9T\x9F\xD7|]", Keys("Ctrl+Shift+U"), "[\xE9t\xFF\xD7|]"},
    });
    // In UTF-8 the Turkish dotless i and the Kelvin sign do not turn ASCII letters into
    // others: "i" upper-cased is "I".
    ExpectRows({{"[i" E2 "|]", Keys("Ctrl+U"), "[I\xC3\x89|]"}});
}

TEST_F(LineCommandsTest, TrimAndIndentationConversionsChangeOnlyWhatTheySay)
{
    ExpectRows({
        {"a  \nb\t|\t\nc ",
         {Command(ID_EDIT_TRIM_TRAILING)},
         "a\nb|\nc",
         {{"Trim Trailing Spaces", "a  |\nb\t\t\nc "}}},
        {"[a \nb \n|]c ", {Command(ID_EDIT_TRIM_TRAILING)}, "[a\nb\n|]c "},
        {"ab|", {Command(ID_EDIT_TRIM_TRAILING)}, "ab|"},
        {"\ta\n  \tb|\n x",
         {Command(ID_EDIT_TABS_TO_SPACES)},
         "    a\n    b|\n x",
         {{"Tabs to Spaces", "\t|a\n  \tb\n x"}}},
        {"      a|\n   b\n\t c", {Command(ID_EDIT_SPACES_TO_TABS)}, "\t  a|\n   b\n\t c"},
        {"  \t|a", {Command(ID_EDIT_SPACES_TO_TABS)}, "\t|a"},
        {"[\ta\n\tb\n|]\tc", {Command(ID_EDIT_TABS_TO_SPACES)}, "[    a\n    b\n|]\tc"},
    });
}

TEST_F(LineCommandsTest, ReadOnlyTextRefusesEveryCommand)
{
    const std::vector<std::vector<EditStep>> attempts = {
        Keys("Ctrl+/"),
        Keys("Ctrl+Shift+D"),
        Keys("Alt+Up"),
        Keys("Alt+Down"),
        Keys("Ctrl+Shift+K"),
        Keys("Ctrl+J"),
        Keys("Ctrl+Backspace"),
        Keys("Ctrl+Delete"),
        Keys("Ctrl+U"),
        Keys("Ctrl+Shift+U"),
        {Command(ID_EDIT_TRIM_TRAILING)},
        {Command(ID_EDIT_TABS_TO_SPACES)},
        {Command(ID_EDIT_SPACES_TO_TABS)},
    };
    for (const auto& steps : attempts)
    {
        ASSERT_NE(OpenMarked("a\n\t[b \nc|]d \ne"), nullptr);
        ActiveDoc()->GetBuffer()->SetReadOnly(true);
        const std::string before = Marked();
        Apply(steps);
        EXPECT_EQ(Marked(), before) << steps.front().name;
        EXPECT_FALSE(ActiveDoc()->GetBuffer()->CanUndo()) << steps.front().name;
        EXPECT_FALSE(ActiveDoc()->IsModified()) << steps.front().name;
        // The items show disabled.
        if (steps.front().command)
        {
            EXPECT_FALSE(CommandUI(steps.front().command).m_bEnabled) << steps.front().name;
        }
        CloseAll();
    }
}
} // namespace

namespace
{
// A UNIX file with a CR byte inside a line, tabs, trailing blanks, UTF-8 and a last line
// without a break: each command, saved, gives the bytes a user expects, and undoing them all
// gives the file back byte for byte.
TEST_F(LineCommandsTest, SavedBytesAreWhatTheCommandsSayAndUndoGivesTheFileBack)
{
    const std::string original = "sub f {\n\tmy $x = \"a\rb\";  \n    return " E2 ";\n}\nf();";
    const std::string path = WriteFile("bytes.pl", original);
    ASSERT_NE(OpenDoc(path), nullptr);
    CPerlView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    CTextBuffer* buffer = ActiveDoc()->GetBuffer();
    ASSERT_EQ(view->GetLineCount(), 5);
    auto select = [&](TextPos start, TextPos end)
    {
        view->SetAnchorPos(start);
        view->SetSelectionRange(start, end);
        view->MoveCaretTo(end);
    };
    auto saved = [&]()
    {
        EXPECT_TRUE(buffer->SaveFile(path.c_str(), CrlfDetect, false));
        return ReadFile(path);
    };
    const struct
    {
        TextPos start;
        TextPos end;
        std::vector<EditStep> steps;
        std::string bytes;
    } rows[] = {
        {{1, 1},
         {1, 1},
         Keys("Ctrl+Shift+D"),
         "sub f {\n\tmy $x = \"a\rb\";  \n\tmy $x = \"a\rb\";  \n    return " E2 ";\n}\nf();"},
        {{0, 2},
         {0, 2},
         Keys("Alt+Down Alt+Down"),
         "sub f {\n\tmy $x = \"a\rb\";  \n    return " E2 ";\n}\n\tmy $x = \"a\rb\";  \nf();"},
        {{0, 4},
         {0, 4},
         Keys("Alt+Down"),
         "sub f {\n\tmy $x = \"a\rb\";  \n    return " E2 ";\n}\nf();\n\tmy $x = \"a\rb\";  "},
        {{0, 5},
         {0, 5},
         Keys("Ctrl+Shift+K"),
         "sub f {\n\tmy $x = \"a\rb\";  \n    return " E2 ";\n}\nf();"},
        {{0, 1},
         {0, 3},
         Keys("Ctrl+/"),
         "sub f {\n\t# my $x = \"a\rb\";  \n    # return " E2 ";\n}\nf();"},
        {{0, 1},
         {0, 3},
         Keys("Ctrl+/"),
         "sub f {\n\tmy $x = \"a\rb\";  \n    return " E2 ";\n}\nf();"},
        {{0, 0},
         {0, 0},
         {Command(ID_EDIT_TRIM_TRAILING)},
         "sub f {\n\tmy $x = \"a\rb\";\n    return " E2 ";\n}\nf();"},
        {{0, 0},
         {0, 0},
         {Command(ID_EDIT_SPACES_TO_TABS)},
         "sub f {\n\tmy $x = \"a\rb\";\n\treturn " E2 ";\n}\nf();"},
        {{0, 2},
         {0, 4},
         Keys("Ctrl+U"),
         "sub f {\n\tmy $x = \"a\rb\";\n\tRETURN \xC3\x89;\n}\nf();"},
        {{1, 3},
         {1, 3},
         Keys("Ctrl+J"),
         "sub f {\n\tmy $x = \"a\rb\";\n\tRETURN \xC3\x89;\n} f();"},
        // The CR byte between two letters that change stays inside its line.
        {{0, 1},
         {0, 2},
         Keys("Ctrl+U"),
         "sub f {\n\tMY $X = \"A\rB\";\n\tRETURN \xC3\x89;\n} f();"},
    };
    for (const auto& row : rows)
    {
        select(row.start, row.end);
        Apply(row.steps);
        EXPECT_EQ(saved(), row.bytes) << row.steps.front().name;
    }
    EXPECT_TRUE(buffer->CheckInvariants());
    while (buffer->CanUndo())
        Apply({Command(ID_EDIT_UNDO)});
    EXPECT_EQ(saved(), original);
    // And Redo brings the last state back.
    while (buffer->CanRedo())
        Apply({Command(ID_EDIT_REDO)});
    EXPECT_EQ(saved(), rows[std::size(rows) - 1].bytes);
    while (buffer->CanUndo())
        Apply({Command(ID_EDIT_UNDO)});
    EXPECT_EQ(saved(), original);
    CloseAll();
}
} // namespace
