// The view's problems on the headless framework: found at idle time and not on the edit,
// drawn as an underline and a margin mark, told in the status bar at the caret, and reached
// with F8 and Shift+F8 in order, wrapping.

#include <memory>
#include <string>

#include "PerlDocViewHarness.h"
#include "platform/headless/HeadlessDC.h"
#include "resources/CommandIds.h"

namespace
{
class PerlViewProblemsTest : public CPerlFixture
{
protected:
    CPerlView* ViewWith(const std::string& text)
    {
        CPerlDoc* doc = NewDoc();
        if (!doc)
            return nullptr;
        int endLine = 0;
        int endChar = 0;
        std::string crlf;
        for (char c : text)
            crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        doc->m_buffer.InsertText(nullptr, 0, 0, crlf.c_str(), endLine, endChar);
        return ActiveView();
    }
    // The rectangles a drawing step filled in `color`.
    static int FilledIn(const CHeadlessDrawLog& log, COLORREF color)
    {
        int n = 0;
        for (const CHeadlessDrawCall& c : log.calls)
            n += c.kind == CHeadlessDrawCall::Fill && c.color == color ? 1 : 0;
        return n;
    }
};

constexpr COLORREF kRed = RGB(228, 0, 0);

TEST_F(PerlViewProblemsTest, AHeredocNeverEndedIsShownAtIdleTime)
{
    CPerlView* view = ViewWith("my $x = 1;\nprint <<EOT;\nbody\n");
    ASSERT_NE(view, nullptr);
    const TextPos caret = view->GetCaretTextPos();
    RunIdle();
    ASSERT_EQ(view->GetProblems().size(), 1u);
    const Problem& p = view->GetProblems()[0];
    EXPECT_EQ(p.line, 1);
    EXPECT_EQ(p.column, 6);
    EXPECT_NE(p.message.find("\"EOT\""), std::string::npos);
    EXPECT_EQ(view->GetCaretTextPos(), caret); // problems never move the caret

    // The wave under "<<EOT" and the mark in the margin, on its line only.
    auto log = std::make_shared<CHeadlessDrawLog>();
    CHeadlessDC dc(log, CSize(8, 16));
    view->DrawLineDecorations(&dc, CRect(20, 0, 640, 16), 1);
    int xMin = 1 << 30;
    int xMax = -1;
    for (const CHeadlessDrawCall& c : log->calls)
        if (c.kind == CHeadlessDrawCall::Fill && c.color == kRed)
        {
            xMin = std::min(xMin, c.rect.left);
            xMax = std::max(xMax, c.rect.right);
        }
    EXPECT_EQ(xMin, 20 + 6 * 8);
    EXPECT_EQ(xMax, 20 + 11 * 8);
    log->Clear();
    view->DrawMarginCell(&dc, CRect(0, 0, 20, 16), 1);
    EXPECT_GT(FilledIn(*log, kRed), 3);
    log->Clear();
    view->DrawLineDecorations(&dc, CRect(20, 0, 640, 16), 0);
    view->DrawMarginCell(&dc, CRect(0, 0, 20, 16), 0);
    EXPECT_EQ(FilledIn(*log, kRed), 0);

    // The edit that ends it takes the problem away, at the next idle time, not before.
    int endLine = 0;
    int endChar = 0;
    view->GetBuffer()->InsertText(nullptr, 3, 0, "EOT\r\n", endLine, endChar);
    EXPECT_EQ(view->GetProblems().size(), 1u);
    RunIdle();
    EXPECT_TRUE(view->GetProblems().empty());
}

TEST_F(PerlViewProblemsTest, TheCaretsProblemIsInTheStatusBarAndTheTooltip)
{
    CPerlView* view = ViewWith("foo();\n}\nbar();\n");
    ASSERT_NE(view, nullptr);
    RunIdle();
    ASSERT_EQ(view->GetProblems().size(), 1u);
    view->MoveCaretTo(TextPos(0, 1));
    EXPECT_NE(Pane(0).find("Closing '}'"), std::string::npos);
    EXPECT_NE(view->ProblemTipAt(view->TextPosToPoint(TextPos(0, 1))).find("Closing '}'"),
              std::string::npos);
    EXPECT_EQ(view->ProblemTipAt(view->TextPosToPoint(TextPos(2, 2))), "");
    view->MoveCaretTo(TextPos(2, 2));
    EXPECT_EQ(Pane(0).find("Closing"), std::string::npos);
}

TEST_F(PerlViewProblemsTest, F8GoesThroughTheProblemsInOrderAndWraps)
{
    CPerlView* view = ViewWith("a();\n)\nb();\n]\nc();\n}\n");
    ASSERT_NE(view, nullptr);
    RunIdle();
    ASSERT_EQ(view->GetProblems().size(), 3u);
    view->MoveCaretTo(TextPos(0, 2));
    const int forward[] = {3, 5, 1, 3};
    for (int line : forward)
    {
        EXPECT_TRUE(Click(ID_NEXT_PROBLEM));
        EXPECT_EQ(view->GetCaretTextPos(), TextPos(0, line));
    }
    const int back[] = {1, 5, 3};
    for (int line : back)
    {
        EXPECT_TRUE(Click(ID_PREV_PROBLEM));
        EXPECT_EQ(view->GetCaretTextPos(), TextPos(0, line));
    }
}

} // namespace
