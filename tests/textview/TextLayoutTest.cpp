/*
 * Pins down the arithmetic that ties a character's index in a line to its screen column, and the
 * choice of margin images and scroll targets. The column tests build on each other: ColumnAfter
 * gives the width of a piece of text from a starting column, CharAtColumnIn and CharUnderColumn go
 * back from a column to an index, and AppendExpanded writes the same columns out as spaces. Most
 * checks are tables of inputs and results run through one loop. No window is created: the
 * functions take plain values and report through their results and reference arguments.
 */
#include "textview/TextLayout.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "framework/Wnd.h"
#include "textbuffer/TextBuffer.h"

namespace
{
// Measures from column 0 and takes the length from strlen, so it stops at the first NUL: the row
// "x\0y" has width 1 here, while the direct call with length 3 counts all three.
int Width(const char* s, int tab)
{
    return ColumnAfter(s, static_cast<int>(std::strlen(s)), 0, tab);
}
} // namespace

TEST(TextLayout, TabsAdvanceToTheNextStop)
{
    // A tab moves to the next multiple of the tab width and takes at least one column: "abc\t"
    // ends at 4, but "abcd\t" starts its tab on a stop and ends at 8. Width 0 gives the same
    // result as width 1.
    struct Case
    {
        const char* text;
        int tab;
        int width;
    } cases[] = {
        {"", 4, 0},      {"a\tb", 4, 5},     {"\t", 4, 4},   {"abcd\t", 4, 8},
        {"abc\t", 4, 4}, {"\t\t", 4, 8},     {"a\tb", 1, 3}, {"a\t", 8, 8},
        {"a\tb", 0, 3},  {"ab\tc\td", 3, 7}, {"x\0y", 4, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Width(c.text, c.tab), c.width) << '"' << c.text << "\" tab " << c.tab;
    // A NUL byte is a character like any other.
    EXPECT_EQ(ColumnAfter("x\0y", 3, 0, 4), 3);
    // Columns continue from where a stretch starts.
    EXPECT_EQ(ColumnAfter("\tx", 2, 2, 4), 5);
}

TEST(TextLayout, ColumnsOfAHugeLineStopAtTheLargestInt)
{
    // 2^27 tabs of width 16 reach 2^31 columns: one past what an int holds.
    const std::string tabs((std::size_t{1} << 27) + 16, '\t');
    EXPECT_EQ(ColumnAfter(tabs.data(), static_cast<int>(tabs.size()), 0, 16), INT_MAX);
    // INT_MAX - 5 is 2 past a multiple of 4, so the first tab still fits, the second would pass
    // INT_MAX, and the x after it must not move the column again.
    EXPECT_EQ(ColumnAfter("\t\tx", 3, INT_MAX - 5, 4), INT_MAX);
    EXPECT_EQ(ColumnAfter("xy", 2, INT_MAX - 1, 4), INT_MAX);
    // Column 2^31 - 2 lies in tab 2^27 - 1, whose stop is 2^31.
    const int n = static_cast<int>(tabs.size());
    EXPECT_EQ(CharUnderColumn(tabs.data(), n, INT_MAX - 1, 16), (1 << 27) - 1);
    EXPECT_EQ(CharAtColumnIn(tabs.data(), n, INT_MAX - 1, 16), 1 << 27);
}

TEST(TextLayout, CharAtColumnSplitsTabsInTheMiddle)
{
    // "a\tb" at tab width 4: the tab covers columns 1..3.
    const char* s = "a\tb";
    struct Case
    {
        int tab;
        int column;
        int index;
    } cases[] = {
        {4, 0, 0}, {4, 1, 1}, {4, 2, 1}, {4, 3, 2}, {4, 4, 2}, {4, 5, 3},
        {4, 9, 3}, {1, 1, 0}, {1, 2, 1}, {1, 3, 2}, {2, 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CharAtColumnIn(s, 3, c.column, c.tab), c.index)
            << "tab " << c.tab << " column " << c.column;
}

TEST(TextLayout, CharUnderColumnGivesTheCellsCharacter)
{
    // Unlike CharAtColumnIn, the tab owns all its columns 1 to 3, with no split in the middle.
    // Columns 5 and 6 lie past the text and give its length, 3.
    const char* s = "a\tb";
    const int expected[] = {0, 1, 1, 1, 2, 3, 3};
    for (int column = 0; column < 7; ++column)
        EXPECT_EQ(CharUnderColumn(s, 3, column, 4), expected[column]) << column;
}

TEST(TextLayout, ExpansionOfAStretchMatchesTheWholeLine)
{
    const std::string line = "a\tbc\t\td";
    std::string whole;
    AppendExpanded(line.data(), static_cast<int>(line.size()), 0, 4, whole);
    EXPECT_EQ(whole, "a   bc      d");
    // The last offset equals the line's length: nothing is left to expand, and substr at the very
    // end gives an empty string.
    for (int offset = 0; offset <= static_cast<int>(line.size()); ++offset)
    {
        std::string tail;
        const int start = ColumnAfter(line.data(), offset, 0, 4);
        // The start column has to go along, since a tab's width depends on it: from offset 1 the
        // tab fills columns 1 to 3, but counted from 0 it would be four wide.
        AppendExpanded(line.data() + offset, static_cast<int>(line.size()) - offset, start, 4,
                       tail);
        EXPECT_EQ(tail, whole.substr(static_cast<std::size_t>(start))) << offset;
    }
    std::string cut;
    // The limit of 3 columns falls inside the first tab, so only two of its three spaces are
    // written.
    AppendExpanded(line.data(), static_cast<int>(line.size()), 0, 4, cut, 3);
    EXPECT_EQ(cut, "a  ");
}

TEST(TextLayout, MarginImageTakesTheFirstFlagInOrder)
{
    struct Case
    {
        std::uint32_t flags;
        int image;
    } cases[] = {
        {0, -1},
        {LineDigitBookmark1, 3},
        {LineDigitBookmark9, 11},
        {LineDigitBookmark0, 12},
        {LinePlainBookmark, 13},
        {LineDigitBookmark3 | LinePlainBookmark, 5},
        {LineDigitBookmark0 | LineDigitBookmark7, 9},
        {LineDigitBookmark0 | LinePlainBookmark, 12},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MarginImageOfFlags(c.flags), c.image) << std::hex << c.flags;
}

TEST(TextLayout, ScrollTargetsClampToTheText)
{
    // 100 lines, 30 visible rows, page 30.
    struct Case
    {
        unsigned code;
        int top;
        int track;
        int expected;
        bool valid;
    } cases[] = {
        {SB_LINEUP, 5, 0, 4, true},       {SB_LINEUP, 0, 0, 0, true},
        {SB_LINEDOWN, 5, 0, 6, true},     {SB_LINEDOWN, 99, 0, 99, true},
        {SB_PAGEUP, 40, 0, 11, true},     {SB_PAGEUP, 10, 0, 0, true},
        {SB_PAGEDOWN, 40, 0, 69, true},   {SB_PAGEDOWN, 90, 0, 99, true},
        {SB_THUMBTRACK, 0, 42, 42, true}, {SB_THUMBPOSITION, 0, 500, 99, true},
        {SB_TOP, 50, 0, 0, true},         {SB_BOTTOM, 0, 0, 71, true},
        {SB_ENDSCROLL, 7, 0, 7, false},
    };
    for (const Case& c : cases)
    {
        bool valid = false;
        EXPECT_EQ(VertScrollTarget(c.code, c.top, 30, c.track, 100, 30, valid), c.expected)
            << c.code << " from " << c.top;
        EXPECT_EQ(valid, c.valid) << c.code;
    }
    bool valid = false;
    // Horizontally the upper clamp comes first: with no width the column stays 0.
    EXPECT_EQ(HorzScrollTarget(SB_LINERIGHT, 0, 10, 0, 0, 10, valid), 0);
    // The end position leaves one empty column in view: 50 - 10 + 1 = 41, just as SB_BOTTOM gives
    // 100 - 30 + 1 = 71.
    EXPECT_EQ(HorzScrollTarget(SB_RIGHT, 0, 10, 0, 50, 10, valid), 41);
    EXPECT_EQ(HorzScrollTarget(SB_PAGELEFT, 5, 10, 0, 50, 10, valid), 0);
    EXPECT_EQ(HorzScrollTarget(SB_THUMBTRACK, 0, 10, 70, 50, 10, valid), 49);
}
