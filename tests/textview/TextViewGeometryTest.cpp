/*
 * Checks how a view converts between characters, tab-expanded columns and window pixels, and how
 * it builds fonts and cell sizes from its base font. Each test makes its own view through
 * CViewHarness, changes the base font, tab width, scroll fields or buffer, then reads the results
 * from the view and the headless host. Text starts at x 20 with cells of 8 by 16 px unless the
 * graphics service is given another cell size. The host logs invalidations and scrolls, so a test
 * clears that log before the step whose effects it counts.
 */
#include "textview/TextView.h"

#include <climits>

#include <gtest/gtest.h>

#include "ViewHarness.h"

TEST(TextViewGeometry, MeasuresTheRegularVariantOfTheBaseFont)
{
    CViewHarness<> h("x");
    EXPECT_EQ(h.view.GetRowHeight(), 16);
    EXPECT_EQ(h.view.GetColumnWidth(), 8);
    EXPECT_EQ(h.view.GetVisibleRows(), 30);
    // The left margin is taken off first and a partly visible column does not count: (640 - 20) /
    // 8 = 77.5 gives 77.
    EXPECT_EQ(h.view.GetVisibleColumns(), 77);
    EXPECT_STREQ(h.view.GetBaseFont().lfFaceName, "FixedSys");
    EXPECT_EQ(h.view.GetBaseFont().lfCharSet, DEFAULT_CHARSET);
    EXPECT_EQ(h.view.MarginWidth(), 20);
}

TEST(TextViewGeometry, FontVariantsAreCachedPerStyle)
{
    CViewHarness<> h("x");
    CFont* regular = h.view.GetFontVariant(false, false);
    CFont* boldItalic = h.view.GetFontVariant(true, true);
    ASSERT_NE(regular, nullptr);
    ASSERT_NE(boldItalic, nullptr);
    EXPECT_NE(regular, boldItalic);
    EXPECT_EQ(h.view.GetFontVariant(false, false), regular);
    EXPECT_EQ(regular->GetLogFont().lfWeight, FW_NORMAL);
    EXPECT_EQ(regular->GetLogFont().lfItalic, 0);
    EXPECT_EQ(boldItalic->GetLogFont().lfWeight, FW_BOLD);
    EXPECT_EQ(boldItalic->GetLogFont().lfItalic, 1);
    // The first argument asks for italic and the second for bold, so these two mixed variants
    // catch the flags being swapped.
    EXPECT_EQ(h.view.GetFontVariant(false, true)->GetLogFont().lfWeight, FW_BOLD);
    EXPECT_EQ(h.view.GetFontVariant(true, false)->GetLogFont().lfItalic, 1);
}

TEST(TextViewGeometry, TheBaseFontsOwnStyleIsTheRegularVariant)
{
    CViewHarness<> h("x");
    LOGFONT lf = h.view.GetBaseFont();
    lf.lfItalic = 1;
    lf.lfWeight = 300; // light
    h.view.SetBaseFont(lf);
    // Without the bold flag the base weight passes through unchanged; with it, FW_BOLD replaces
    // the 300. Italic from the base survives in both cases. This reference points into a cached
    // font, so it is read before the next SetBaseFont.
    const LOGFONT& regular = h.view.GetFontVariant(false, false)->GetLogFont();
    EXPECT_EQ(regular.lfItalic, 1);
    EXPECT_EQ(regular.lfWeight, 300);
    EXPECT_EQ(h.view.GetFontVariant(false, true)->GetLogFont().lfWeight, FW_BOLD);
    EXPECT_EQ(h.view.GetFontVariant(false, true)->GetLogFont().lfItalic, 1);
    // Choosing the plain style again shows plain text.
    lf.lfItalic = 0;
    lf.lfWeight = FW_NORMAL;
    h.view.SetBaseFont(lf);
    EXPECT_EQ(h.view.GetFontVariant(false, false)->GetLogFont().lfItalic, 0);
    EXPECT_EQ(h.view.GetBaseFont().lfWeight, FW_NORMAL);
}

TEST(TextViewGeometry, AFontThatCannotBeMadeFallsBackToTheWindowsFontEachTime)
{
    CViewHarness<> h("x");
    h.services.Graphics().m_bFailFonts = true;
    // Setting the same font again empties the variant cache, so the next request really tries to
    // create a font and fails.
    h.view.SetBaseFont(h.view.GetBaseFont());
    EXPECT_EQ(h.view.GetFontVariant(false, false), h.host.GetFont());
    h.services.Graphics().m_bFailFonts = false;
    // Succeeds with no further SetBaseFont, which shows that the fallback was not stored as the
    // regular variant.
    CFont* made = h.view.GetFontVariant(false, false);
    EXPECT_NE(made, h.host.GetFont());
    EXPECT_EQ(made->GetLogFont().lfWeight, FW_NORMAL);
}

TEST(TextViewGeometry, SetBaseFontDropsMetricsFontsAndTheRowBitmap)
{
    CViewHarness<> h("x");
    // Painting creates the row bitmap, so there is something for SetBaseFont to drop.
    h.host.Paint();
    ASSERT_NE(h.view.m_pRowBitmap, nullptr);
    // The new cell size has to be in place before SetBaseFont, because the view measures again
    // during that call.
    h.services.Graphics().m_cell = CSize(10, 20);
    LOGFONT lf;
    lf.lfHeight = -20;
    lf.SetFaceName("Courier");
    h.host.Clear();
    h.view.SetBaseFont(lf);
    EXPECT_EQ(h.view.m_pRowBitmap, nullptr);
    EXPECT_EQ(h.view.m_nRowHeight, 20); // measured again by the scroll-bar update
    EXPECT_EQ(h.view.GetColumnWidth(), 10);
    EXPECT_EQ(h.view.GetVisibleRows(), 24);
    EXPECT_EQ(h.view.GetVisibleColumns(), 62);
    EXPECT_STREQ(h.view.GetFontVariant(false, false)->GetLogFont().lfFaceName, "Courier");
    EXPECT_EQ(h.host.m_bars[SB_VERT].Info().nPage,
              1u); // the bar's page never exceeds one line's range
    ASSERT_FALSE(h.host.m_invalidations.empty());
    EXPECT_TRUE(h.host.m_invalidations.back().whole);
    EXPECT_TRUE(h.host.m_invalidations.back().erase);
}

TEST(TextViewGeometry, ColumnsAndCharactersOfATabbedLine)
{
    // With tabs of 4, the tab in "a\tb" covers columns 1 to 3 and "b" sits at 4, giving length 5.
    // In "abcd\tx" the tab starts exactly on a stop and so takes a full 4 columns, putting "x" at
    // 8.
    CViewHarness<> h(JoinLines({"a\tb", "\t", "abcd\tx"}));
    EXPECT_EQ(h.view.GetExpandedLineLength(0), 5);
    EXPECT_EQ(h.view.ColumnOfChar(0, 2), 4);
    // Inside a tab the nearer edge wins: column 2 is closer to the tab's start at 1, column 3 to
    // its end at 4. The clicks below do not round this way.
    EXPECT_EQ(h.view.CharAtColumn(0, 2), 1);
    EXPECT_EQ(h.view.CharAtColumn(0, 3), 2);
    EXPECT_EQ(h.view.GetExpandedLineLength(1), 4);
    EXPECT_EQ(h.view.ColumnOfChar(2, 5), 8);
    EXPECT_EQ(h.view.GetLongestLineColumns(), 9);

    // A click anywhere over the tab's cells gives the tab.
    for (int column : {1, 2, 3})
        EXPECT_EQ(h.view.PointToTextPos(CPoint(20 + 8 * column + 3, 5)), TextPos(1, 0)) << column;
    EXPECT_EQ(h.view.PointToTextPos(CPoint(20 + 8 * 4, 5)), TextPos(2, 0));
}

TEST(TextViewGeometry, PointsOutsideTheTextLandOnItsEdges)
{
    CViewHarness<> h(JoinLines({"abc", "de"}));
    struct Case
    {
        CPoint pt;
        TextPos pos;
    } cases[] = {
        {{20, 0}, {0, 0}},   {{27, 15}, {0, 0}},   {{28, 16}, {1, 1}}, {{600, 0}, {3, 0}},
        {{20, 400}, {0, 1}}, {{600, 400}, {2, 1}}, {{0, 0}, {0, 0}},   {{-50, -50}, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(h.view.PointToTextPos(c.pt), c.pos) << c.pt.x << "," << c.pt.y;
    CPoint pt(27, 0);
    // Adds half a cell, 4 px, so that the truncating PointToTextPos then rounds to the nearest
    // character boundary: 27 lies in the right half of cell 0 and becomes 31, which is in cell 1.
    h.view.RoundToCellCentre(pt);
    EXPECT_EQ(pt.x, 31);
    EXPECT_EQ(h.view.PointToTextPos(pt), TextPos(1, 0));
}

TEST(TextViewGeometry, PixelPositionsFollowTheScrollPosition)
{
    CViewHarness<> h(NumberedLines(100));
    EXPECT_EQ(h.view.TextPosToPoint(TextPos(3, 2)), CPoint(20 + 24, 32));
    h.view.m_nFirstVisibleLine = 10;
    h.view.m_nLeftColumn = 2;
    EXPECT_EQ(h.view.TextPosToPoint(TextPos(3, 12)), CPoint(28, 32));
    EXPECT_EQ(h.view.TextPosToPoint(TextPos(0, 9)), CPoint(4, -16));
    EXPECT_EQ(h.view.PointToTextPos(CPoint(28, 32)), TextPos(3, 12));
}

TEST(TextViewGeometry, ExpandTabsCountsColumnsFromTheLineStart)
{
    CViewHarness<> h;
    std::string out = "old";
    const char* line = "ab\tc\td";
    h.view.ExpandTabs(line, 0, 6, out);
    EXPECT_EQ(out, "ab  c   d");
    // Starting at the tab still counts from column 2, so it yields two spaces, not four. The last
    // argument is a number of characters, and the output replaces what the string held.
    h.view.ExpandTabs(line, 2, 3, out);
    EXPECT_EQ(out, "  c   ");
    h.view.ExpandTabs(line, 3, 0, out);
    EXPECT_EQ(out, "");
    h.view.SetTabWidth(2);
    // The first tab starts on a stop at column 2 and fills two columns; the second starts at 5 and
    // fills one.
    h.view.ExpandTabs(line, 0, 6, out);
    EXPECT_EQ(out, "ab  c d");
}

TEST(TextViewGeometry, TabWidthChangeForgetsWidthsButNotTheParserStates)
{
    CViewHarness<> h(JoinLines({"\tx", "y"}));
    EXPECT_EQ(h.view.GetLongestLineColumns(), 5);
    h.view.GetLineEndCookie(1);
    h.host.Clear();

    h.view.SetTabWidth(4); // the current value: nothing happens
    EXPECT_TRUE(h.host.m_invalidations.empty());
    EXPECT_EQ(h.host.m_nSetScrollInfoCalls[SB_HORZ], 0);

    h.view.SetTabWidth(8);
    EXPECT_EQ(h.host.m_bars[SB_HORZ].Info().nMax, 8);
    EXPECT_EQ(h.view.GetExpandedLengthEntry(0), 9);
    ASSERT_EQ(h.host.m_invalidations.size(), 1u);
    EXPECT_TRUE(h.host.m_invalidations[0].erase);
    EXPECT_TRUE(h.view.HasCookieCache());
    EXPECT_EQ(h.view.GetCookieEntry(1), 0u);
}

TEST(TextViewGeometry, WithoutABufferTheViewShowsOneEmptyLine)
{
    CViewHarness<> h("abc");
    h.view.DetachBuffer();
    EXPECT_EQ(h.view.GetLineCount(), 1);
    EXPECT_EQ(h.view.GetLineLength(0), 0);
    EXPECT_EQ(h.view.GetLineChars(0), nullptr);
    EXPECT_EQ(h.view.GetLineFlags(0), 0u);
    std::string text = "x";
    // Even an empty range must overwrite the caller's string.
    h.view.GetText(TextPos(0, 0), TextPos(0, 0), text);
    EXPECT_EQ(text, "");
    EXPECT_EQ(h.view.GetExpandedLineLength(0), 0);
    EXPECT_EQ(h.view.GetLongestLineColumns(), 0);
    EXPECT_EQ(h.view.PointToTextPos(CPoint(300, 300)), TextPos(0, 0));
    EXPECT_EQ(h.view.GetLineEndCookie(0), 0u);
}

TEST(TextViewGeometry, PixelsOfColumnsPastTheIntRangeStayFarAway)
{
    // 20 tabs of 2^24 columns put "abc" at column 335,544,320: 8 px each is past 2^31 px.
    CViewHarness<> h(std::string(20, '\t') + "abc");
    h.view.SetTabWidth(1 << 24);
    const int a = 20 << 24;
    ASSERT_EQ(h.view.ColumnOfChar(0, 20), a);
    EXPECT_GT(h.view.TextPosToPoint(TextPos(20, 0)).x, 640);
    h.view.m_nLeftColumn = a;
    // Only the distance from the left column may be turned into pixels: character 21 is one column
    // right of it, hence 20 + 8 = 28, although its absolute pixel position would not fit an int.
    EXPECT_EQ(h.view.TextPosToPoint(TextPos(21, 0)).x, 28);
    EXPECT_LT(h.view.TextPosToPoint(TextPos(0, 0)).x, 0);
    EXPECT_EQ(h.view.PointToTextPos(CPoint(29, 0)), TextPos(21, 0));

    // Scrolling that far moves the pixels out of the window, in the right direction.
    h.view.m_nLeftColumn = 0;
    h.view.ScrollHorzTo(a, false);
    h.view.ScrollHorzTo(0, false);
    ASSERT_EQ(h.host.m_scrolls.size(), 2u);
    EXPECT_LT(h.host.m_scrolls[0].dx, -640);
    EXPECT_GT(h.host.m_scrolls[1].dx, 640);

    // A caret that far right of the view stays right of it.
    h.host.Focus(true);
    // Set directly, without MoveCaretTo, so the view stays at column 0 and the caret remains far
    // outside the window.
    h.view.m_posCaret = TextPos(20, 0);
    h.view.RefreshCaret();
    EXPECT_GT(h.host.m_caret.Pos().x, 640);
}

TEST(TextViewGeometry, AClickNearTheLargestColumnLandsInTheLastTab)
{
    // 128 tabs of 2^24 columns reach past the largest int, where counting stops: every
    // column from there on lies in the last tab, not at the line start.
    CViewHarness<> h(std::string(128, '\t'));
    h.view.SetTabWidth(1 << 24);
    // The click is 72 columns into the view, so adding that to the left column would pass INT_MAX
    // and must not wrap to a negative column. The last tab starts at 127 * 2^24, which still fits
    // an int.
    h.view.m_nLeftColumn = INT_MAX - 10;
    EXPECT_EQ(h.view.PointToTextPos(CPoint(600, 0)), TextPos(127, 0));
}
