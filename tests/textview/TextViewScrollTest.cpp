/*
 * Checks how the text view turns scroll bar messages, wheel turns, caret positions and resizes
 * into a top line and a left column. A test drives a view inside a harness, then reads the view's
 * fields and what the window host recorded. Recordings pile up until Clear, so a test that counts
 * them clears its setup away first. Expected pixels follow from 16 pixel rows, 8 pixel columns and
 * a 20 pixel margin.
 */
#include "textview/TextView.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ViewHarness.h"

namespace
{
// 100 lines on 30 rows, the longest line 120 columns on 77 visible ones.
std::string HundredLines()
{
    std::vector<std::string> lines;
    for (int i = 0; i < 100; ++i)
        lines.push_back(i == 50 ? std::string(120, 'w') : "line " + std::to_string(i));
    return JoinLines(lines);
}
} // namespace

TEST(TextViewScroll, AttachingSetsBothScrollBars)
{
    CViewHarness<> h(HundredLines());
    h.view.AttachBuffer(&h.buffer);
    const SCROLLINFO& v = h.host.m_bars[SB_VERT].Info();
    EXPECT_EQ(h.host.m_bars[SB_VERT].LastMask(),
              SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL);
    EXPECT_EQ(v.nMin, 0);
    // The range is inclusive, so 100 lines end at 99 and 120 columns at 119. The horizontal page
    // counts whole columns right of the margin: (640 - 20) / 8 = 77.5, hence 77.
    EXPECT_EQ(v.nMax, 99);
    EXPECT_EQ(v.nPage, 30u);
    EXPECT_EQ(v.nPos, 0);
    const SCROLLINFO& hz = h.host.m_bars[SB_HORZ].Info();
    EXPECT_EQ(hz.nMax, 119);
    EXPECT_EQ(hz.nPage, 77u);
}

TEST(TextViewScroll, VerticalRequestsMoveTheTopLineInOneScroll)
{
    // A page step is 29 lines, one less than the 30 rows, so a line of context stays: 50 - 29 =
    // 21. SB_BOTTOM stops at 71, while a thumb position of 400 is cut to the last line, 99.
    struct Case
    {
        UINT code;
        int from;
        // Set as the bar's track position. OnVScroll gets 0 as its second argument, so the thumb
        // case reaches 63 only by reading the bar.
        int track;
        int to;
    } cases[] = {
        {SB_LINEDOWN, 0, 0, 1},    {SB_LINEUP, 0, 0, 0},       {SB_PAGEDOWN, 0, 0, 29},
        {SB_PAGEUP, 50, 0, 21},    {SB_THUMBTRACK, 0, 63, 63}, {SB_THUMBPOSITION, 0, 400, 99},
        {SB_BOTTOM, 0, 0, 71},     {SB_TOP, 71, 0, 0},         {SB_LINEDOWN, 99, 0, 99},
        {SB_ENDSCROLL, 10, 0, 10},
    };
    for (const Case& c : cases)
    {
        CViewHarness<> h(HundredLines());
        h.view.ScrollVertTo(c.from, true);
        h.host.Clear();
        h.host.m_bars[SB_VERT].SetTrackPos(c.track);
        h.view.OnVScroll(c.code, 0);
        EXPECT_EQ(h.view.m_nFirstVisibleLine, c.to) << c.code << " from " << c.from;
        if (c.to == c.from)
        {
            EXPECT_TRUE(h.host.m_scrolls.empty()) << c.code;
            continue;
        }
        ASSERT_EQ(h.host.m_scrolls.size(), 1u) << c.code;
        EXPECT_EQ(h.host.m_scrolls[0].dx, 0);
        // Going down moves the pixels up: 0 to 29 gives -29 * 16 = -464.
        EXPECT_EQ(h.host.m_scrolls[0].dy, (c.from - c.to) * 16);
        EXPECT_FALSE(h.host.m_scrolls[0].hasScrollRect); // the margin moves too
        EXPECT_EQ(h.host.m_nUpdateWindowCalls, 0);       // painted with the rest, not at once
        EXPECT_EQ(h.host.m_bars[SB_VERT].LastMask(), SIF_POS);
        // The thumb stops where the last page of 30 lines starts.
        EXPECT_EQ(h.host.m_bars[SB_VERT].Info().nPos, std::min(c.to, 70));
    }
}

TEST(TextViewScroll, HorizontalScrollingKeepsTheMarginInPlace)
{
    CViewHarness<> h(HundredLines());
    // An unfocused view hides its caret anyway; focus makes the caret check below depend on the
    // scroll.
    h.host.Focus(true);
    h.host.Clear();
    h.host.m_bars[SB_HORZ].SetTrackPos(30);
    h.view.OnHScroll(SB_THUMBTRACK, 0);
    EXPECT_EQ(h.view.m_nLeftColumn, 30);
    ASSERT_EQ(h.host.m_scrolls.size(), 1u);
    const CHeadlessWindowHost::Scroll& s = h.host.m_scrolls[0];
    // Thirty columns of 8 pixels. Scroll and clip rectangles both start at x = 20, so the margin's
    // pixels stay put.
    EXPECT_EQ(s.dx, -240);
    EXPECT_EQ(s.dy, 0);
    ASSERT_TRUE(s.hasScrollRect && s.hasClipRect);
    EXPECT_EQ(s.scrollRect, CRect(20, 0, 640, 480));
    EXPECT_EQ(s.clipRect, CRect(20, 0, 640, 480));
    EXPECT_EQ(h.host.m_bars[SB_HORZ].Info().nPos, 30);
    // The caret at column 0 is now left of the text area.
    EXPECT_FALSE(h.host.m_caret.IsVisible());

    // Each case restarts at column 30. A page is 76 columns, one less than the 77 visible, so
    // paging right gives 106 and paging left is cut to 0. SB_RIGHT stops at 120 - 77 + 1 = 44.
    struct Case
    {
        UINT code;
        int to;
    } cases[] = {{SB_LINELEFT, 29}, {SB_LINERIGHT, 31}, {SB_PAGERIGHT, 106},
                 {SB_PAGELEFT, 0},  {SB_RIGHT, 44},     {SB_LEFT, 0}};
    for (const Case& c : cases)
    {
        h.view.ScrollHorzTo(30, true);
        h.view.OnHScroll(c.code, 0);
        EXPECT_EQ(h.view.m_nLeftColumn, c.to) << c.code;
    }
}

TEST(TextViewScroll, ScrollIntoViewMovesOnlyWhenThePositionLeavesTheView)
{
    CViewHarness<> h(HundredLines());
    // Row 29 is the last whole row; line 30 lies just below it and scrolls.
    h.view.ScrollIntoView(TextPos(0, 29));
    EXPECT_EQ(h.view.m_nFirstVisibleLine, 0);
    h.view.ScrollIntoView(TextPos(0, 30));
    EXPECT_EQ(h.view.m_nFirstVisibleLine, 1);
    h.view.ScrollIntoView(TextPos(0, 0));
    EXPECT_EQ(h.view.m_nFirstVisibleLine, 0);
    h.view.ScrollIntoView(TextPos(0, 99));
    EXPECT_EQ(h.view.m_nFirstVisibleLine, 70);
    EXPECT_EQ(h.host.m_bars[SB_VERT].Info().nPos, 70);

    // Column 77 is one right of the last whole visible column: no scroll (strict test).
    h.view.ScrollVertTo(40, true);
    h.host.Clear();
    h.view.ScrollIntoView(TextPos(77, 50));
    EXPECT_EQ(h.view.m_nLeftColumn, 0);
    EXPECT_TRUE(h.host.m_scrolls.empty());
    // Scrolling right goes just far enough: 78 - 77 = 1, and 120 - 77 = 43 for the line's end.
    // Scrolling left makes the wanted column the leftmost one.
    h.view.ScrollIntoView(TextPos(78, 50));
    EXPECT_EQ(h.view.m_nLeftColumn, 1);
    ASSERT_EQ(h.host.m_scrolls.size(), 1u);
    EXPECT_EQ(h.host.m_scrolls[0].scrollRect.left, 20);
    h.view.ScrollIntoView(TextPos(120, 50));
    EXPECT_EQ(h.view.m_nLeftColumn, 43);
    h.view.ScrollIntoView(TextPos(5, 50));
    EXPECT_EQ(h.view.m_nLeftColumn, 5);
}

TEST(TextViewScroll, ResizingSoThatAllLinesFitGoesBackToTheTop)
{
    CViewHarness<> h(NumberedLines(40));
    h.view.ScrollVertTo(10, true);
    h.host.Clear();
    h.host.Resize(640, 40 * 16);
    EXPECT_EQ(h.view.m_nFirstVisibleLine, 0);
    ASSERT_FALSE(h.host.m_invalidations.empty());
    EXPECT_TRUE(h.host.m_invalidations[0].whole);
    EXPECT_TRUE(h.host.m_invalidations[0].erase);
    EXPECT_EQ(h.host.m_bars[SB_VERT].Info().nPage, 40u);
    EXPECT_EQ(h.host.m_bars[SB_VERT].Info().nPos, 0);
    EXPECT_EQ(h.view.m_pRowBitmap, nullptr);
}

// A caret in sight stays in sight when the window gets lower (a pane shows under the
// documents after Ctrl+End); one the user scrolled away from is left where it is.
TEST(TextViewScroll, ShrinkingKeepsAShownCaretInSight)
{
    CViewHarness<> h(HundredLines());
    const int rows = h.view.GetVisibleRows();
    ASSERT_GT(rows, 10);
    h.view.MoveCaretTo(TextPos(0, 99)); // the last line, at the bottom row
    h.view.ScrollIntoView(h.view.GetCaretTextPos());
    ASSERT_EQ(h.view.m_nFirstVisibleLine, 100 - rows);
    h.host.Resize(640, (rows - 8) * 16);
    EXPECT_EQ(h.view.m_nFirstVisibleLine, 100 - (rows - 8));
    EXPECT_EQ(h.host.m_bars[SB_VERT].Info().nPos, 100 - (rows - 8));

    h.view.ScrollVertTo(0, true);
    h.host.Resize(640, (rows - 10) * 16);
    EXPECT_EQ(h.view.m_nFirstVisibleLine, 0);
}

TEST(TextViewScroll, TheWheelScrollsThreeLinesANotch)
{
    CViewHarness<> h(HundredLines());
    h.view.OnMouseWheel(0, -120, CPoint());
    EXPECT_EQ(h.view.m_nFirstVisibleLine, 3);
    h.view.OnMouseWheel(0, -240, CPoint());
    EXPECT_EQ(h.view.m_nFirstVisibleLine, 9);
    h.view.OnMouseWheel(0, 120, CPoint());
    EXPECT_EQ(h.view.m_nFirstVisibleLine, 6);
    // Small steps of a fine wheel add up to lines.
    h.view.OnMouseWheel(0, -30, CPoint());
    EXPECT_EQ(h.view.m_nFirstVisibleLine, 6);
    // A delta of 30 is worth 0.75 of a line and moves nothing alone; two add up to 1.5, which
    // scrolls one whole line.
    h.view.OnMouseWheel(0, -30, CPoint());
    EXPECT_EQ(h.view.m_nFirstVisibleLine, 7);
    h.view.OnMouseWheel(0, 120 * 10, CPoint());
    EXPECT_EQ(h.view.m_nFirstVisibleLine, 0);
    // 150 lines down is cut to the last line, so the wheel can go further than SB_BOTTOM does.
    h.view.OnMouseWheel(0, -120 * 50, CPoint());
    EXPECT_EQ(h.view.m_nFirstVisibleLine, 99);
    EXPECT_EQ(h.host.m_bars[SB_VERT].Info().nPos, 70); // the thumb at the last page
}

TEST(TextViewScroll, InvalidateLineRangeCoversWholeRowsWithoutErasing)
{
    CViewHarness<> h(HundredLines());
    h.view.ScrollVertTo(10, false);
    struct Case
    {
        int first;
        int last;
        bool any;
        CRect rect;
    } cases[] = {
        {12, -1, true, {0, 32, 640, 480}},
        {15, 13, true, {0, 48, 640, 96}},
        {10, 10, true, {0, 0, 640, 16}},
        {5, -1, true, {0, 0, 640, 480}},
        {2, 8, false, {}},
        {60, 70, false, {}},
        {8, 11, true, {0, 0, 640, 32}},
    };
    for (const Case& c : cases)
    {
        h.host.Clear();
        h.view.InvalidateLineRange(c.first, c.last);
        ASSERT_EQ(h.host.m_invalidations.size(), c.any ? 1u : 0u) << c.first << ".." << c.last;
        if (!c.any)
            continue;
        EXPECT_EQ(h.host.m_invalidations[0].rect, c.rect) << c.first << ".." << c.last;
        EXPECT_FALSE(h.host.m_invalidations[0].erase);
    }
}

TEST(TextViewScroll, NoWindowIsSplit)
{
    CViewHarness<> h(HundredLines());
    EXPECT_EQ(h.view.GetSiblingPane(0, 1), nullptr);
    h.view.SyncSiblingPanes(true);
    CViewHarness<> other(HundredLines());
    other.view.ScrollVertTo(20, true);
    other.view.ScrollHorzTo(7, true);
    h.host.Clear();
    // True takes over the other view's top line and leaves the left column alone; false takes the
    // left column.
    h.view.FollowSibling(&other.view, true);
    EXPECT_EQ(h.view.m_nFirstVisibleLine, 20);
    EXPECT_EQ(h.view.m_nLeftColumn, 0);
    h.view.FollowSibling(&other.view, false);
    EXPECT_EQ(h.view.m_nLeftColumn, 7);
    EXPECT_EQ(h.host.m_nSetScrollInfoCalls[SB_VERT] + h.host.m_nSetScrollInfoCalls[SB_HORZ], 0);
    h.view.FollowSibling(&h.view, true);
}
