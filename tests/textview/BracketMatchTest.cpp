// Matching brackets as data: the caret next to a bracket, Match Bracket (or its Shift form),
// and where the caret and selection end up; then the marks the view paints at idle time.

#include <string>

#include "../editview/MarkedEditHarness.h"
#include "perl/PerlView.h"
#include "resources/CommandIds.h"

namespace
{
class BracketMatchTest : public CMarkedEditFixture
{
};

std::string ManyLines(int n)
{
    std::string text;
    for (int i = 0; i < n; ++i)
        text += "  x;\n";
    return text;
}

const EditStep kMatch = Command(ID_MATCH_BRACKET);
const EditStep kSelect = Command(ID_MATCH_BRACKET_EXTEND);

// "[" and "]" of the text are written "\[" and "\]": the bare ones mark the selection.
const MarkedEditRow kRows[] = {
    // Nested: the caret keeps its side of the bracket, so a second press comes back.
    {"|(a (b) c)", {kMatch}, "(a (b) c|)"},
    {"|(a (b) c)", {kMatch, kMatch}, "|(a (b) c)"},
    {"(a (b)| c)", {kMatch}, "(a (|b) c)"},
    {"(a |(b) c)", {kMatch}, "(a (b|) c)"},
    // The bracket right of the caret wins over the one left of it.
    {"(|(b))", {kMatch}, "((b|))"},
    {"\\[1, \\[2\\]|\\]", {kMatch}, "|\\[1, \\[2\\]\\]"},
    {"if (1) |{\n  f(\\[1\\]);\n}", {kMatch}, "if (1) {\n  f(\\[1\\]);\n|}"},
    // Other kinds of bracket in between do not count.
    {"|( \\] } )", {kMatch}, "( \\] } |)"},
    // Brackets in strings and comments are not code.
    {"|(\")\" . ')')", {kMatch}, "(\")\" . ')'|)"},
    {"|{ # }\n}", {kMatch}, "{ # }\n|}"},
    {"print \"|(\"; (1)", {kMatch}, "print \"|(\"; (1)"},
    // Unbalanced text: nothing moves.
    {"|(a", {kMatch}, "|(a"},
    {"a)|", {kMatch}, "a)|"},
    {"a|b", {kMatch}, "a|b"},
    // At the very start and end of the text.
    {"|{x}", {kMatch}, "{x|}"},
    {"{x}|", {kMatch}, "{|x}"},
    // With Shift both brackets end up selected, whichever way.
    {"|(a)", {kSelect}, "[(a)|]"},
    {"x (a)| y", {kSelect}, "x [|(a)] y"},
};

TEST_F(BracketMatchTest, Rows)
{
    ExpectRows(kRows);
}

TEST_F(BracketMatchTest, FindsAPartnerHundredsOfLinesAwayByKey)
{
    const std::string body = ManyLines(600);
    ASSERT_NE(OpenMarked("sub f |{\n" + body + "}"), nullptr);
    // Ctrl+] and Ctrl+[ both match.
    m_pHost->PressKey(0xDD, true);
    RunIdle();
    EXPECT_EQ(ActiveView()->GetCaretTextPos(), TextPos(0, 601));
    m_pHost->PressKey(0xDB, true);
    RunIdle();
    EXPECT_EQ(ActiveView()->GetCaretTextPos(), TextPos(6, 0));
    m_pHost->PressKey(0xDD, true, true);
    RunIdle();
    EXPECT_EQ(ActiveView()->GetCaretTextPos(), TextPos(1, 601));
    EXPECT_EQ(ActiveView()->GetAnchorPos(), TextPos(6, 0));
}

TEST_F(BracketMatchTest, PodIsNotCodeForTheAccurateColouring)
{
    const bool accurate = CPerlView::IsAccurateColouring();
    CPerlView::SetAccurateColouring(true);
    EXPECT_EQ(Run("|(\n\n=pod\n\n)\n\n=cut\n\n)", {kMatch}), "(\n\n=pod\n\n)\n\n=cut\n\n|)");
    CPerlView::SetAccurateColouring(accurate);
}

TEST_F(BracketMatchTest, MarksFollowTheCaretAndTheText)
{
    CPerlView* view = OpenMarked("f|(1, g(2));\n");
    ASSERT_NE(view, nullptr);
    CTextView::BracketMarks marks = view->GetBracketMarks();
    EXPECT_TRUE(marks.bShown);
    EXPECT_TRUE(marks.bMatched);
    EXPECT_EQ(marks.bracket, TextPos(1, 0));
    EXPECT_EQ(marks.partner, TextPos(9, 0));

    // Painted: both brackets on the marks' background, nothing else.
    CHeadlessWindowHost* host = m_pHost->ActiveChild()->ViewHost();
    host->m_log->Clear();
    host->Paint();
    std::string marked;
    for (const CHeadlessDrawCall& call : host->m_log->calls)
        if (call.kind == CHeadlessDrawCall::Text && call.back == RGB(170, 220, 255))
            marked += call.text;
    EXPECT_EQ(marked, "()");

    // An edit that takes the partner away leaves the bracket without one.
    ASSERT_TRUE(view->GetBuffer()->DeleteText(nullptr, 0, 9, 0, 10));
    RunIdle();
    marks = view->GetBracketMarks();
    EXPECT_TRUE(marks.bShown);
    EXPECT_FALSE(marks.bMatched);

    // Away from any bracket nothing is marked.
    view->MoveCaretTo(TextPos(0, 0));
    RunIdle();
    EXPECT_FALSE(view->GetBracketMarks().bShown);
}
} // namespace
