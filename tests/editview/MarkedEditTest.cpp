// The marked-text helper for editing tests: reading and writing the marks, setting them on a
// real view of the Perl program and reading them back, and playing keys and commands.

#include <gtest/gtest-spi.h>

#include "MarkedEditHarness.h"
#include "perl/PerlView.h"

namespace
{
struct ParseRow
{
    const char* marked;
    std::vector<std::string> lines;
    TextPos caret;
    TextPos anchor;
    TextPos selStart;
    TextPos selEnd;
};

// Positions are (character, line).
const ParseRow kParseRows[] = {
    {"ab|cd", {"abcd"}, {2, 0}, {2, 0}, {2, 0}, {2, 0}},
    {"|", {""}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
    {"ab[c|]d", {"abcd"}, {3, 0}, {2, 0}, {2, 0}, {3, 0}},
    {"ab[|c]d", {"abcd"}, {2, 0}, {3, 0}, {3, 0}, {2, 0}},
    {"a[b\ncd|]\n", {"ab", "cd", ""}, {2, 1}, {1, 0}, {1, 0}, {2, 1}},
    {"[|a\n\nb]", {"a", "", "b"}, {0, 0}, {1, 2}, {1, 2}, {0, 0}},
    // A Select All: the anchor stayed where the caret was.
    {"[a^b\ncd|]", {"ab", "cd"}, {2, 1}, {1, 0}, {0, 0}, {2, 1}},
    // The caret moved without the selection following it.
    {"[ab]c|d", {"abcd"}, {3, 0}, {0, 0}, {0, 0}, {2, 0}},
    {"a[]bc|", {"abc"}, {3, 0}, {1, 0}, {1, 0}, {1, 0}},
    {"ab|c^d", {"abcd"}, {2, 0}, {3, 0}, {2, 0}, {2, 0}},
    // Literal marks and backslashes.
    {R"($a\[0\] \|\| \^x \\|)", {R"($a[0] || ^x \)"}, {13, 0}, {13, 0}, {13, 0}, {13, 0}},
    {R"(s/\n\\\[/x/|)", {R"(s/\n\[/x/)"}, {9, 0}, {9, 0}, {9, 0}, {9, 0}},
};

TEST(MarkedText, ReadsTheMarksAndWritesThemBackTheSame)
{
    for (const ParseRow& row : kParseRows)
    {
        SCOPED_TRACE(row.marked);
        MarkedText m;
        std::string error;
        ASSERT_TRUE(ParseMarkedText(row.marked, m, &error)) << error;
        EXPECT_EQ(m.lines, row.lines);
        EXPECT_EQ(m.caret, row.caret);
        EXPECT_EQ(m.anchor, row.anchor);
        EXPECT_EQ(m.selStart, row.selStart);
        EXPECT_EQ(m.selEnd, row.selEnd);
        EXPECT_EQ(FormatMarkedText(m), row.marked);
    }
}

TEST(MarkedText, EquivalentSpellingsNormalizeAlike)
{
    // Marks at one place may come in any order; a backslash before anything else is itself.
    EXPECT_EQ(NormalizeMarkedText("ab|[c]"), "ab[|c]");
    EXPECT_EQ(NormalizeMarkedText("ab[c]|"), "ab[c|]");
    EXPECT_EQ(NormalizeMarkedText("[^ab|]"), "[ab|]");
    EXPECT_EQ(NormalizeMarkedText(R"(print "\n"|)"), R"(print "\n"|)");
    EXPECT_EQ(NormalizeMarkedText("a|^b"), "a|b");
}

TEST(MarkedText, RefusesTextsThatBreakTheRules)
{
    for (const char* bad : {"abc", "a|b|", "a]b[|", "[a|", "a|]", "[a][b|]", "^a^|", "a\\|"})
    {
        MarkedText m;
        std::string error;
        EXPECT_FALSE(ParseMarkedText(bad, m, &error)) << bad;
        EXPECT_NE(error.find(bad), std::string::npos) << error;
        EXPECT_EQ(NormalizeMarkedText(bad).rfind("(malformed: ", 0), 0u) << bad;
    }
}

TEST(MarkedText, SaysWhatTheMarksCannot)
{
    MarkedText m;
    m.lines = {"abcd"};
    // Selection start after its end, caret at neither end.
    m.caret = m.anchor = TextPos(0, 0);
    m.selStart = TextPos(3, 0);
    m.selEnd = TextPos(1, 0);
    EXPECT_EQ(FormatMarkedText(m), "^|a[bc]d  {start 3,0 end 1,0}");
    // A caret past the end of its line.
    m.caret = m.anchor = m.selStart = m.selEnd = TextPos(7, 0);
    EXPECT_EQ(FormatMarkedText(m), "abcd  {caret 7,0 anchor 7,0 start 7,0 end 7,0}");
}

TEST(MarkedText, KeysAreNamedWithTheirModifiers)
{
    const EditStep home = Key("Ctrl+Shift+Home");
    EXPECT_EQ(home.vk, VK_HOME);
    EXPECT_TRUE(home.ctrl);
    EXPECT_TRUE(home.shift);
    EXPECT_FALSE(home.alt);
    EXPECT_EQ(Key("Alt+Backspace").vk, VK_BACK);
    EXPECT_TRUE(Key("Alt+Backspace").alt);
    EXPECT_EQ(Key("F12").vk, VK_F12);
    EXPECT_EQ(Key("a").vk, 'A');
    EXPECT_EQ(Key("Ctrl+0").vk, '0');
    const std::vector<EditStep> steps = Keys(" PageDown  Shift+End ");
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].vk, VK_NEXT);
    EXPECT_TRUE(steps[1].shift);
    EXPECT_NONFATAL_FAILURE(Key("Hyper+Q"), "unknown key");
    EXPECT_NONFATAL_FAILURE(Key("F13"), "unknown key");
}

class MarkedEditTest : public CMarkedEditFixture
{
};

TEST_F(MarkedEditTest, TheMarksReachTheViewAndComeBack)
{
    for (const ParseRow& row : kParseRows)
    {
        SCOPED_TRACE(row.marked);
        CPerlView* view = OpenMarked(row.marked);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->GetLineCount(), static_cast<int>(row.lines.size()));
        EXPECT_EQ(view->GetCaretTextPos(), row.caret);
        EXPECT_EQ(view->GetAnchorPos(), row.anchor);
        TextPos start;
        TextPos end;
        view->GetSelectionRange(start, end);
        EXPECT_EQ(start, row.selStart);
        EXPECT_EQ(end, row.selEnd);
        EXPECT_FALSE(ActiveDoc()->IsModified());
        EXPECT_FALSE(ActiveDoc()->m_buffer.CanUndo());
        EXPECT_EQ(Marked(), row.marked);
        CloseAll();
    }
    EXPECT_TRUE(Template().GetDocuments().empty());
}

TEST_F(MarkedEditTest, CommandsAndKeysTakeTheProgramsRoads)
{
    // Go To, as the menu gives it: the caret and an empty selection at the line's start.
    m_dialogs.Queue(CDialogScript(130).Type(1000, "2").Click(kDialogOkId));
    EXPECT_EQ(Run("a[b|]c\ndef", {Command(ID_GOTO_LINE)}), "abc\n|def");

    // Ctrl+N reaches the frame's key table and opens a new document, now the active view.
    EXPECT_EQ(Run("ab|c", Keys("Ctrl+N")), "|");

    // Rows of a table, each on a fresh document; the expected text may be written in any
    // equivalent way.
    const MarkedEditRow rows[] = {
        {"l1\nl|2", {Command(ID_GOTO_LINE)}, "|l1\nl2"},
        {"x[y]|", {}, "x[y|]"},
    };
    m_dialogs.Queue(CDialogScript(130).Type(1000, "1").Click(kDialogOkId));
    ExpectRows(rows);
    EXPECT_TRUE(Template().GetDocuments().empty());

    // A failing row says which row and which steps.
    EXPECT_NONFATAL_FAILURE(ExpectRows({{"a|b", Keys("Ctrl+N"), "a|b"}}), "\"a|b\" after Ctrl+N");
}
} // namespace
