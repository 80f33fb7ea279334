// What a view draws on request besides the text: whitespace marks, the caret's line and the
// right margin, in the view's scheme.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ViewHarness.h"

namespace
{
const std::string kDot = "\xC2\xB7";       // U+00B7
const std::string kArrow = "\xE2\x86\x92"; // U+2192
const std::string kPilcrow = "\xC2\xB6";   // U+00B6

// The calls of one whole paint, row by row (each row ends with its copy to the window).
std::vector<std::vector<CHeadlessDrawCall>> PaintRows(CViewHarness<CPerlProbeView>& h)
{
    h.host.m_log->Clear();
    h.host.Paint();
    std::vector<std::vector<CHeadlessDrawCall>> rows(1);
    for (const auto& c : h.host.m_log->calls)
        if (c.kind == CHeadlessDrawCall::Blit)
            rows.emplace_back();
        else
            rows.back().push_back(c);
    rows.pop_back();
    return rows;
}

// The whitespace marks of a row: mark and column.
std::vector<std::pair<std::string, int>> Marks(const std::vector<CHeadlessDrawCall>& row,
                                               int left = 20)
{
    std::vector<std::pair<std::string, int>> marks;
    for (const auto& c : row)
        if (c.kind == CHeadlessDrawCall::Text &&
            (c.text == kDot || c.text == kArrow || c.text == kPilcrow))
            marks.emplace_back(c.text, (c.pt.x - left) / 8);
    return marks;
}

TEST(TextViewDecorations, WhitespaceShowsAsDotsArrowsAndPilcrows)
{
    CViewHarness<CPerlProbeView> h(JoinLines({"a b\tc", "\t x", "  "}), 200, 64);
    h.view.SetTabWidth(4);
    // Off by default.
    EXPECT_FALSE(h.view.GetShowWhitespace());
    for (const auto& row : PaintRows(h))
        EXPECT_TRUE(Marks(row).empty());

    h.host.Clear();
    h.view.SetShowWhitespace(true);
    EXPECT_FALSE(h.host.m_invalidations.empty());
    const auto rows = PaintRows(h);
    ASSERT_GE(rows.size(), 4u);
    using M = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(Marks(rows[0]), (M{{kDot, 1}, {kArrow, 3}, {kPilcrow, 5}}));
    EXPECT_EQ(Marks(rows[1]), (M{{kArrow, 0}, {kDot, 4}, {kPilcrow, 6}}));
    // The last line has no line end; rows below the text show nothing.
    EXPECT_EQ(Marks(rows[2]), (M{{kDot, 0}, {kDot, 1}}));
    EXPECT_TRUE(Marks(rows[3]).empty());
    // Marks are drawn in their own colour on the line's background.
    for (const auto& c : rows[0])
        if (c.text == kDot)
        {
            EXPECT_EQ(c.color, h.view.GetDecorationColor(ViewDecoration::WhitespaceMark));
            EXPECT_EQ(c.back, 0xFFFFFFu);
        }

    // Scrolled right by 2 columns the first line's marks move left with the text; the
    // selected space shows in the selection's colours.
    h.view.m_bHasFocus = true;
    h.view.SetSelectionRange(TextPos(1, 1), TextPos(3, 1));
    h.view.ScrollHorzTo(2, true);
    const auto scrolled = PaintRows(h);
    EXPECT_EQ(Marks(scrolled[0]), (M{{kArrow, 1}, {kPilcrow, 3}}));
    EXPECT_EQ(Marks(scrolled[1]), (M{{kDot, 2}, {kPilcrow, 4}}));
    for (const auto& c : scrolled[1])
        if (c.text == kDot)
        {
            EXPECT_EQ(c.color, 0xFFFFFFu);
            EXPECT_EQ(c.back, 0x000000u);
        }
}

TEST(TextViewDecorations, TheCaretsLineIsHighlightedAndFollowsTheCaret)
{
    CViewHarness<CPerlProbeView> h(JoinLines({"one", "", "three"}), 200, 64);
    const COLORREF caretLine = h.view.GetDecorationColor(ViewDecoration::CaretLine);
    ASSERT_NE(caretLine, 0xFFFFFFu);
    auto backOf = [&](const std::vector<CHeadlessDrawCall>& calls)
    { return calls.back().color; }; // the fill right of the text
    EXPECT_EQ(backOf(h.DrawLine(0)), 0xFFFFFFu);

    h.view.SetHighlightCaretLine(true);
    auto line0 = h.DrawLine(0);
    EXPECT_EQ(line0.front().back, caretLine);
    EXPECT_EQ(backOf(line0), caretLine);
    EXPECT_EQ(backOf(h.DrawLine(2)), 0xFFFFFFu);

    // Moving the caret redraws the line it left and the line it reached; an empty caret line
    // is filled to the edge.
    PaintRows(h);
    h.host.Clear();
    h.view.MoveCaretTo(TextPos(0, 1));
    std::vector<CRect> redrawn;
    for (const auto& inv : h.host.m_invalidations)
        if (!inv.whole)
            redrawn.push_back(inv.rect);
    EXPECT_NE(std::find_if(redrawn.begin(), redrawn.end(),
                           [](const CRect& r) { return r.top <= 0 && r.bottom >= 16; }),
              redrawn.end());
    EXPECT_NE(std::find_if(redrawn.begin(), redrawn.end(),
                           [](const CRect& r) { return r.top <= 16 && r.bottom >= 32; }),
              redrawn.end());
    EXPECT_EQ(backOf(h.DrawLine(0)), 0xFFFFFFu);
    const auto empty = h.DrawLine(1);
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0].rect, h.TextCell());
    EXPECT_EQ(empty[0].color, caretLine);

    h.view.SetHighlightCaretLine(false);
    EXPECT_EQ(h.DrawLine(1)[0].color, 0xFFFFFFu);
}

TEST(TextViewDecorations, TheRightMarginIsALineAtItsColumn)
{
    CViewHarness<CPerlProbeView> h(JoinLines({"0123456789abcdef", "x"}), 200, 48);
    auto marginLines = [&]
    {
        std::vector<int> xs;
        for (const auto& row : PaintRows(h))
            for (const auto& c : row)
                if (c.kind == CHeadlessDrawCall::Fill && c.rect.Width() == 1 &&
                    c.color == h.view.GetDecorationColor(ViewDecoration::RightMargin))
                {
                    EXPECT_EQ(c.rect.Height(), 16);
                    xs.push_back(c.rect.left);
                }
        return xs;
    };
    EXPECT_EQ(h.view.GetRightMargin(), 0);
    EXPECT_TRUE(marginLines().empty());
    h.view.SetRightMargin(10);
    // Every row, lines and the rows below them, left of column 10.
    EXPECT_EQ(marginLines(), std::vector<int>(3, 20 + 10 * 8));
    h.view.ScrollHorzTo(4, true);
    EXPECT_EQ(marginLines(), std::vector<int>(3, 20 + 6 * 8));
    h.view.ScrollHorzTo(12, true);
    EXPECT_TRUE(marginLines().empty());
    // Past the window's right edge nothing is drawn either.
    h.view.ScrollHorzTo(0, true);
    h.view.SetRightMargin(80);
    EXPECT_TRUE(marginLines().empty());
}
} // namespace
