// The find bar in the Perl program on the headless backend: the search as you type from the
// caret, the steps forward and back, Escape, the toggles and what they remember, the field
// turned red, the matches marked on a line, and the count in slices.

#include "textview/FindBar.h"
#include "../editview/MarkedEditHarness.h"
#include "resources/CommandIds.h"

namespace
{
class FindBarTest : public CMarkedEditFixture
{
protected:
    CHeadlessFindBar& Bar() { return ActiveViewHost()->m_findBar; }
    void Open(const std::string& marked)
    {
        ASSERT_TRUE(OpenMarked(marked));
        Apply(Keys("Ctrl+I"));
        ASSERT_TRUE(Bar().IsShown());
    }
    std::vector<std::pair<int, int>> Marks(int line)
    {
        std::vector<std::pair<int, int>> out;
        ActiveView()->GetFindBar()->LineMatches(line, out);
        return out;
    }
    // The status once the count is done: a small text is mostly counted with the keystroke,
    // but how far its first slice gets depends on the machine's speed.
    std::string CountedStatus()
    {
        CountToTheEnd();
        return Bar().m_strStatus;
    }
    // Fires the count's timer until it stops; how many slices it took.
    int CountToTheEnd()
    {
        int slices = 0;
        while (Bar().m_strStatus.find('+') != std::string::npos && slices < 100000)
        {
            ActiveViewHost()->FireTimer(IDT_FIND_BAR_COUNT);
            ++slices;
        }
        return slices;
    }
};

TEST_F(FindBarTest, TypingSearchesFromTheCaret)
{
    Open("foo |bar foo baz\nfoo");
    Bar().Type("f");
    EXPECT_EQ(Marked(), NormalizeMarkedText("foo bar [f|^]oo baz\nfoo"));
    Bar().Type("fo");
    EXPECT_EQ(Marked(), NormalizeMarkedText("foo bar [fo|^]o baz\nfoo"));
    EXPECT_EQ(CountedStatus(), "2 of 3");
    EXPECT_FALSE(Bar().m_bFailed);
    // Each letter searches from where the caret was when the bar opened.
    Bar().Type("fox");
    EXPECT_EQ(Marked(), NormalizeMarkedText("foo |bar foo baz\nfoo"));
    EXPECT_EQ(Bar().m_strStatus, "No match");
    EXPECT_TRUE(Bar().m_bFailed);
    Bar().Type("ba");
    EXPECT_EQ(Marked(), NormalizeMarkedText("foo [ba|^]r foo baz\nfoo"));
    Bar().Type("");
    EXPECT_EQ(Marked(), NormalizeMarkedText("foo |bar foo baz\nfoo"));
    EXPECT_EQ(Bar().m_strStatus, "");
    EXPECT_FALSE(Bar().m_bFailed);
}

TEST_F(FindBarTest, StepsAndEscape)
{
    Open("|foo bar foo baz\nfoo");
    Bar().Type("foo");
    EXPECT_EQ(Marked(), NormalizeMarkedText("[foo|^] bar foo baz\nfoo"));
    Bar().Step(false); // Enter
    EXPECT_EQ(Marked(), NormalizeMarkedText("foo bar [foo|^] baz\nfoo"));
    EXPECT_EQ(CountedStatus(), "2 of 3");
    Apply(Keys("F3")); // F3 goes on with the bar's search
    EXPECT_EQ(Marked(), NormalizeMarkedText("foo bar foo baz\n[foo|^]"));
    Bar().Step(false); // round the end
    EXPECT_EQ(Marked(), NormalizeMarkedText("[foo|^] bar foo baz\nfoo"));
    Bar().Step(true); // Shift+Enter, round the start
    EXPECT_EQ(Marked(), NormalizeMarkedText("foo bar foo baz\n[foo|^]"));
    EXPECT_EQ(CountedStatus(), "3 of 3");
    Apply(Keys("Shift+F3"));
    EXPECT_EQ(Marked(), NormalizeMarkedText("foo bar [foo|^] baz\nfoo"));
    // Every match of a line is marked while the bar is open, none once it is closed.
    EXPECT_EQ(Marks(0), (std::vector<std::pair<int, int>>{{0, 3}, {8, 11}}));
    Bar().Escape();
    EXPECT_FALSE(Bar().IsShown());
    EXPECT_EQ(Marked(), NormalizeMarkedText("foo bar [foo|^] baz\nfoo"));
    EXPECT_TRUE(Marks(0).empty());
    // F3 goes on with the bar's search once it is closed.
    ASSERT_TRUE(ActiveView()->HasSavedFind());
    Apply(Keys("F3"));
    EXPECT_EQ(Marked(), NormalizeMarkedText("foo bar foo baz\n[foo|^]"));

    // Opened again with a selection on one line, that is the text.
    Apply(Keys("Ctrl+I"));
    EXPECT_EQ(Bar().m_strText, "foo");
    EXPECT_EQ(Bar().m_nShows, 2);
}

TEST_F(FindBarTest, TogglesPatternsAndErrors)
{
    Open("|my $a = 1;\nmy $bb = 22;\nMY $c");
    Bar().SetOptions({true, false, true});
    Bar().Type(R"(my \$(\w+))");
    EXPECT_EQ(Marked(), NormalizeMarkedText("[my $a|^] = 1;\nmy $bb = 22;\nMY $c"));
    EXPECT_EQ(CountedStatus(), "1 of 2");
    EXPECT_EQ(m_profile.Values().at({"Editor/Find", "Regex"}), "1");
    EXPECT_EQ(m_profile.Values().at({"Editor/Find", "MatchCase"}), "1");
    // Without match case, as with /i.
    Bar().SetOptions({false, false, true});
    EXPECT_EQ(CountedStatus(), "1 of 3");
    // Whole word.
    Bar().SetOptions({true, true, false});
    Bar().Type("b");
    EXPECT_EQ(Bar().m_strStatus, "No match");
    // The same text as plain text: no pattern characters.
    Bar().SetOptions({true, false, false});
    Bar().Type("$b");
    EXPECT_EQ(Marked(), NormalizeMarkedText("my $a = 1;\nmy [$b|^]b = 22;\nMY $c"));
    // An invalid pattern: its error in the bar, the field red.
    Bar().SetOptions({true, false, true});
    Bar().Type("(b");
    EXPECT_EQ(Bar().m_strStatus, "missing closing parenthesis at character 2");
    EXPECT_TRUE(Bar().m_bFailed);
    // A pattern over lines.
    Bar().Type(R"(;\nmy)");
    EXPECT_EQ(Marked(), NormalizeMarkedText("my $a = 1[;\nmy|^] $bb = 22;\nMY $c"));
    EXPECT_EQ(Marks(1), (std::vector<std::pair<int, int>>{{0, 2}}));
}

// In a Windows-1252 document the bar's UTF-8 text is searched for in the document's bytes,
// and the remembered text comes back to the field as UTF-8.
TEST_F(FindBarTest, Windows1252Documents)
{
    Open("|caf\xE9 CAF\xC9 caf\xE9");
    Bar().Type("caf\xC3\xA9"); // "café"
    EXPECT_EQ(Marked(), NormalizeMarkedText("[caf\xE9|^] CAF\xC9 caf\xE9"));
    EXPECT_EQ(CountedStatus(), "1 of 3"); // É folds with é, as in the Find dialog
    Bar().Escape();
    Apply(Keys("Ctrl+I"));
    EXPECT_EQ(Bar().m_strText, "caf\xC3\xA9");
}

// A text found far away, or nowhere, is searched for a slice at a time: typing goes on.
TEST_F(FindBarTest, SearchesFarAwayInSlices)
{
    std::string text;
    for (int i = 0; i < 400000; ++i)
        text += i == 10 ? "|line\n" : i == 399990 ? "far away\n" : "line\n";
    Open(text);
    Bar().Type("far");
    EXPECT_EQ(Bar().m_strStatus, "Searching...");
    EXPECT_EQ(ActiveView()->GetCaretTextPos(), TextPos(0, 10));
    int turns = 0;
    while (Bar().m_strStatus == "Searching..." && turns < 100)
    {
        ActiveViewHost()->FireTimer(IDT_FIND_BAR_SEARCH);
        ++turns;
    }
    EXPECT_GT(turns, 1);
    CountToTheEnd();
    EXPECT_EQ(CountedStatus(), "1 of 1");
    EXPECT_EQ(ActiveView()->GetCaretTextPos(), TextPos(3, 399990));
    // Nowhere: round the end and back to the caret's line, then no match.
    Bar().Type("fan");
    for (turns = 0; Bar().m_strStatus == "Searching..." && turns < 100; ++turns)
        ActiveViewHost()->FireTimer(IDT_FIND_BAR_SEARCH);
    EXPECT_EQ(Bar().m_strStatus, "No match");
    EXPECT_TRUE(Bar().m_bFailed);
    EXPECT_EQ(ActiveView()->GetCaretTextPos(), TextPos(0, 10));
}

// A long text is counted a slice at a time: "+" until the end, the text at once.
TEST_F(FindBarTest, CountsInSlices)
{
    std::string text = "|";
    for (int i = 0; i < 300000; ++i)
        text += "x" + std::to_string(i) + ";\n";
    Open(text);
    Bar().Type("x1");
    EXPECT_EQ(ActiveView()->GetCaretTextPos(), TextPos(2, 1));
    ASSERT_NE(Bar().m_strStatus.find('+'), std::string::npos) << Bar().m_strStatus;
    EXPECT_EQ(Bar().m_strStatus.rfind("1 of ", 0), 0u);
    EXPECT_GT(CountToTheEnd(), 0);
    EXPECT_EQ(CountedStatus(), "1 of 111111");
    // An edit counts again.
    Apply(Keys("Ctrl+End"));
    Apply({Type("x1")});
    EXPECT_EQ(Bar().m_strStatus.back(), '+');
    CountToTheEnd();
    EXPECT_EQ(Bar().m_strStatus, "111112 matches"); // none selected now
}
} // namespace
