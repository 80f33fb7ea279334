/*
 * Turns positions in a line's bytes into screen columns and back, expands tabs for drawing, and
 * works out pixel offsets, margin images and scroll targets. The functions keep no state but a
 * table of character widths built on first use. A tab's width depends on the column it starts at,
 * so the measuring functions take a start column, and a line can be measured in pieces by passing
 * on the column reached. Those given a CCharStep hand Windows-1252 text to the byte versions,
 * where a byte other than a tab is one column; AppendCells serves both encodings itself.
 */
#include "textview/TextLayout.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/Wnd.h"
#include "platform/Utf8.h"
#include "textbuffer/TextBuffer.h"

// The result runs from 1 to tabWidth for a column of 0 or more: with width 4, column 5 gives 3 (on
// to 8), and column 8 gives a full 4.
int TabAdvance(int column, int tabWidth)
{
    if (tabWidth < 1)
        tabWidth = 1;
    return tabWidth - column % tabWidth;
}

// Measures the column after the text, reading no further than needed to reach stopColumn. From
// column 0 with tab width 4, "ab\tc" gives 2 at the tab, 4 after it and 5 at the end.
int ColumnAfter(const char* chars, int count, int startColumn, int tabWidth, int stopColumn)
{
    // Tabs can take a line of up to 2^31 bytes well past 2^31 columns: count in 64 bits and
    // stop at the largest int, so a huge line reads as very wide rather than negative.
    if (tabWidth < 1)
        tabWidth = 1;
    std::int64_t column = startColumn;
    const char* p = chars;
    const char* end = chars + (count > 0 ? count : 0);
    // Most lines hold few tabs: jump from tab to tab.
    while (p < end && column < stopColumn)
    {
        // Never look further than the stop column can be reached without a tab.
        const std::size_t span = static_cast<std::size_t>(
            std::min<std::int64_t>(end - p, std::int64_t(stopColumn) - column));
        const void* tab = std::memchr(p, '\t', span);
        if (!tab)
        {
            // Without a tab the span is one column a byte, and it ends either at the end of the
            // text or exactly at stopColumn, so the loop is over as well.
            column += static_cast<std::int64_t>(span);
            p += span;
            continue;
        }
        const char* t = static_cast<const char*>(tab);
        column += t - p;
        // This can carry the column past stopColumn, so a caller may get more than it asked to
        // stop at.
        column += tabWidth - column % tabWidth;
        p = t + 1;
    }
    return static_cast<int>(std::min<std::int64_t>(column, INT_MAX));
}

// Finds the first character that ends beyond `column` and gives in `reached` the column where it
// starts, which is less than `column` when a tab straddles it. With tab width 4 and "a\tbc",
// column 2 gives index 1 with reached 1, and column 5 gives index 3 with reached 5.
int FirstCharReaching(const char* chars, int count, int startColumn, int tabWidth, int column,
                      int& reached)
{
    if (tabWidth < 1)
        tabWidth = 1;
    std::int64_t at = startColumn;
    int i = 0;
    while (i < count)
    {
        const void* tab = std::memchr(chars + i, '\t', static_cast<std::size_t>(count - i));
        const int tabIndex = tab ? static_cast<int>(static_cast<const char*>(tab) - chars) : count;
        const std::int64_t plain = tabIndex - i;
        if (at + plain > column)
        {
            // The target lies in this run of plain bytes, so the index is plain arithmetic. The
            // lower bound of 0 covers a column left of startColumn, which gives the first
            // character.
            const int skip = static_cast<int>(std::max<std::int64_t>(0, column - at));
            i += skip;
            at += skip;
            break;
        }
        at += plain;
        i = tabIndex;
        if (i == count)
            break;
        // A tab that covers the target column is itself the answer: the loop stops before it, with
        // `at` still at its left edge.
        const std::int64_t afterTab = at + (tabWidth - at % tabWidth);
        if (afterTab > column)
            break;
        at = afterTab;
        ++i;
    }
    reached = static_cast<int>(std::min<std::int64_t>(at, INT_MAX));
    return i;
}

// Gives the character boundary nearest to a column, unlike CharUnderColumn, which gives the
// character covering it. A tab of width 8 starting at column 0 yields its own index for columns 1
// to 4 and the next index for 5 to 8. Past the end of the line the result is length.
int CharAtColumnIn(const char* chars, int length, int column, int tabWidth, int startColumn)
{
    if (column <= startColumn)
        return 0;
    if (tabWidth < 1)
        tabWidth = 1;
    std::int64_t reached = startColumn; // as wide as ColumnAfter counts
    for (int i = 0; i < length; ++i)
    {
        reached += chars[i] == '\t' ? tabWidth - reached % tabWidth : 1;
        if (reached >= column)
            return column <= reached - tabWidth / 2 ? i : i + 1;
    }
    return length;
}

// No rounding here: any column within a tab gives the tab's index. A column at or beyond the end
// of the text gives length, which is not the index of a character.
int CharUnderColumn(const char* chars, int length, int column, int tabWidth, int startColumn)
{
    if (tabWidth < 1)
        tabWidth = 1;
    std::int64_t reached = startColumn;
    for (int i = 0; i < length; ++i)
    {
        reached += chars[i] == '\t' ? tabWidth - reached % tabWidth : 1;
        if (reached > column)
            return i;
    }
    return length;
}

void AppendExpanded(const char* chars, int count, int startColumn, int tabWidth, std::string& out,
                    int maxChars)
{
    int column = startColumn;
    int emitted = 0;
    for (int i = 0; i < count && emitted < maxChars; ++i)
    {
        if (chars[i] == '\t')
        {
            // The last tab is cut short when fewer than its full number of spaces fit in maxChars.
            const int spaces = std::min(TabAdvance(column, tabWidth), maxChars - emitted);
            out.append(static_cast<std::size_t>(spaces), ' ');
            column += spaces;
            emitted += spaces;
        }
        else
        {
            out.push_back(chars[i]);
            ++column;
            ++emitted;
        }
    }
}

// UTF-8 ----------------------------------------------------------------------------------------

namespace
{
// Columns of the character [i, next) that starts at `column`.
std::int64_t CharColumns(const CCharStep& step, const char* chars, int i, int next,
                         std::int64_t column, int tabWidth)
{
    if (chars[i] == '\t')
        return tabWidth - column % tabWidth;
    if (next == i + 1 && static_cast<unsigned char>(chars[i]) < 0x80)
        return 1;
    std::int64_t width = 0;
    // The range can hold several code points, whose widths are added up. `next` is passed as the
    // length so that decoding stays within this character.
    for (int at = i; at < next;)
    {
        int after = at;
        width += CCharStep::Columns(step.CodePointAt(chars, next, at, after));
        at = after;
    }
    return width;
}

// Needs eight readable bytes at p. The XOR turns tabs into zero bytes, and the subtraction sets
// the top bit of a zero byte: 0x09 becomes 0x00 and then 0xFF, while 'A' (0x41) becomes 0x48 and
// then 0x47, whose top bit is clear. memcpy is used since p may be unaligned.
bool AsciiWithoutTab(const char* p)
{
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    const std::uint64_t tabs = word ^ 0x0909090909090909ull;
    const bool hasTab = ((tabs - 0x0101010101010101ull) & ~tabs & 0x8080808080808080ull) != 0;
    return (word & 0x8080808080808080ull) == 0 && !hasTab;
}

// The columns of every code point of the first two planes (0, 1 or 2), made once from
// CCharStep::Columns: the characters of a line are looked up, not searched for in the width
// ranges. The second plane holds the emoji.
constexpr char32_t kTabledCodePoints = 0x20000;
const std::uint8_t* TabledColumns()
{
    // A byte per code point makes this 128 KB, filled on the first call; initialization of a local
    // static runs once even when several threads call at the same time.
    static const std::vector<std::uint8_t> table = []
    {
        std::vector<std::uint8_t> columns(kTabledCodePoints);
        for (char32_t cp = 0; cp < kTabledCodePoints; ++cp)
            columns[cp] = static_cast<std::uint8_t>(CCharStep::Columns(cp));
        return columns;
    }();
    return table.data();
}

bool IsContinuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

// How many of the n bytes at p come before the first one at or above 0x80.
int AsciiPrefix(const char* p, int n)
{
    int i = 0;
    for (; n - i >= 8; i += 8)
    {
        std::uint64_t word;
        std::memcpy(&word, p + i, 8);
        // On a little-endian machine the lowest set bit belongs to the earliest byte in memory. If
        // the third byte is the first high one, bit 23 is the lowest set, and 23 / 8 gives index
        // 2.
        if (const std::uint64_t high = word & 0x8080808080808080ull)
            return i + std::countr_zero(high) / 8;
    }
    while (i < n && static_cast<unsigned char>(p[i]) < 0x80)
        ++i;
    return i;
}
} // namespace

int ColumnAfter(const CCharStep& step, const char* chars, int count, int startColumn, int tabWidth,
                int stopColumn)
{
    if (!step.IsUtf8())
        return ColumnAfter(chars, count, startColumn, tabWidth, stopColumn);
    if (tabWidth < 1)
        tabWidth = 1;
    const std::uint8_t* columns = TabledColumns();
    // The ASCII start of the line (all of most lines) is counted as Windows-1252 is.
    int i = AsciiPrefix(chars, count);
    // The byte version may stop inside the prefix while i already stands at its end. That does no
    // harm: the column has then reached stopColumn, so the loop below does not run.
    std::int64_t column =
        i > 0 ? ColumnAfter(chars, i, startColumn, tabWidth, stopColumn) : startColumn;
    while (i < count && column < stopColumn)
    {
        // Plain ASCII eight bytes at a time.
        if (count - i >= 8 && AsciiWithoutTab(chars + i))
        {
            // The stop column is checked only between steps, so a block of eight or a longer ASCII
            // run can end beyond it. Callers can rely on the result having reached stopColumn, not
            // on it being equal.
            column += 8;
            i += 8;
            continue;
        }
        const auto* u = reinterpret_cast<const unsigned char*>(chars) + i;
        const unsigned char b = u[0];
        if (b == '\t')
        {
            column += tabWidth - column % tabWidth;
            ++i;
            continue;
        }
        if (b < 0x80)
        {
            // The rest of a run of ASCII between other characters, a byte a column.
            int j = i + 1;
            while (j < count && static_cast<unsigned char>(chars[j]) < 0x80 && chars[j] != '\t')
                ++j;
            column += j - i;
            i = j;
            continue;
        }
        // Well-formed two- and three-byte characters straight from the table; everything
        // else (four bytes, stray or cut-off bytes, surrogates, overlong forms) decoded.
        if (b >= 0xC2 && b <= 0xDF && count - i >= 2 && IsContinuation(u[1]))
        {
            // The payload bits form the code point, which is the index: C3 A9 gives 0x03 << 6 |
            // 0x29 = 0xE9.
            column += columns[((b & 0x1Fu) << 6) | (u[1] & 0x3Fu)];
            i += 2;
            continue;
        }
        // The limits on the second byte keep out overlong forms after E0 and the surrogates D800
        // to DFFF after ED. E2 82 AC passes and gives 0x20AC.
        if (b >= 0xE0 && b <= 0xEF && count - i >= 3 && IsContinuation(u[1]) &&
            IsContinuation(u[2]) && (b != 0xE0 || u[1] >= 0xA0) && (b != 0xED || u[1] < 0xA0))
        {
            column += columns[((b & 0x0Fu) << 12) | ((u[1] & 0x3Fu) << 6) | (u[2] & 0x3Fu)];
            i += 3;
            continue;
        }
        // After F0 the second byte must be at least 0x90, which makes the value 0x10000 or more;
        // after F4 it must be below 0x90, which keeps it within 0x10FFFF. F0 9F 98 80 gives
        // 0x1F600, still inside the table.
        if (b >= 0xF0 && b <= 0xF4 && count - i >= 4 && IsContinuation(u[1]) &&
            IsContinuation(u[2]) && IsContinuation(u[3]) && (b != 0xF0 || u[1] >= 0x90) &&
            (b != 0xF4 || u[1] < 0x90))
        {
            const char32_t cp = ((b & 0x07u) << 18) | ((u[1] & 0x3Fu) << 12) |
                                ((u[2] & 0x3Fu) << 6) | (u[3] & 0x3Fu);
            column += cp < kTabledCodePoints ? columns[cp] : CCharStep::Columns(cp);
            i += 4;
            continue;
        }
        int next = i;
        column += CCharStep::Columns(step.CodePointAt(chars, count, i, next));
        i = next;
    }
    return static_cast<int>(std::min<std::int64_t>(column, INT_MAX));
}

int FirstCharReaching(const CCharStep& step, const char* chars, int count, int startColumn,
                      int tabWidth, int column, int& reached)
{
    if (!step.IsUtf8())
        return FirstCharReaching(chars, count, startColumn, tabWidth, column, reached);
    if (tabWidth < 1)
        tabWidth = 1;
    std::int64_t at = startColumn;
    int i = 0;
    while (i < count)
    {
        const int next = step.Next(chars, count, i);
        const std::int64_t width = CharColumns(step, chars, i, next, at, tabWidth);
        // A character without width counts as one column for this test only, so one standing right
        // at the target column is returned, not skipped. With `at` and `column` both 5, width 0
        // would otherwise let the loop run on.
        if (at + std::max<std::int64_t>(width, 1) > column)
            break;
        at += width;
        i = next;
    }
    reached = static_cast<int>(std::min<std::int64_t>(at, INT_MAX));
    return i;
}

int CharAtColumnIn(const CCharStep& step, const char* chars, int length, int column, int tabWidth,
                   int startColumn)
{
    if (!step.IsUtf8())
        return CharAtColumnIn(chars, length, column, tabWidth, startColumn);
    if (column <= startColumn)
        return 0;
    if (tabWidth < 1)
        tabWidth = 1;
    std::int64_t reached = startColumn;
    for (int i = 0; i < length;)
    {
        const int next = step.Next(chars, length, i);
        const std::int64_t width = CharColumns(step, chars, i, next, reached, tabWidth);
        reached += width;
        // An exact hit is settled before any halving, since a one-column character has a half
        // width of 0 and would otherwise yield its left edge.
        if (reached == column)
            return next;
        if (reached > column)
        {
            // Inside a tab or a wide character: the nearer edge.
            const int half = chars[i] == '\t' ? tabWidth / 2 : static_cast<int>(width / 2);
            // A tie goes to the left edge: for a two-column character from column 4 to 6, column 5
            // gives i.
            return column <= reached - half ? i : next;
        }
        i = next;
    }
    return length;
}

int CharUnderColumn(const CCharStep& step, const char* chars, int length, int column, int tabWidth,
                    int startColumn)
{
    if (!step.IsUtf8())
        return CharUnderColumn(chars, length, column, tabWidth, startColumn);
    if (tabWidth < 1)
        tabWidth = 1;
    std::int64_t reached = startColumn;
    for (int i = 0; i < length;)
    {
        const int next = step.Next(chars, length, i);
        reached += CharColumns(step, chars, i, next, reached, tabWidth);
        if (reached > column)
            return i;
        i = next;
    }
    return length;
}

// In UTF-8 the text goes through AppendCells, so maxChars limits columns, not code points or
// bytes. The cell positions are not needed here and are dropped.
void AppendExpanded(const CCharStep& step, const char* chars, int count, int startColumn,
                    int tabWidth, std::string& out, int maxChars)
{
    if (!step.IsUtf8())
    {
        AppendExpanded(chars, count, startColumn, tabWidth, out, maxChars);
        return;
    }
    std::u32string text;
    std::vector<int> cells;
    AppendCells(step, chars, count, startColumn, tabWidth, text, cells, maxChars);
    for (char32_t cp : text)
        AppendUtf8(cp, out);
}

// Appends to `text` and `cells` in step, one cell number for each code point, so that cells[k]
// tells where text[k] is drawn. Cells count from 0 at the start of this text; startColumn only
// serves to place the tab stops. The returned width can exceed maxColumns by one when a two-column
// character starts in the last column.
int AppendCells(const CCharStep& step, const char* chars, int count, int startColumn, int tabWidth,
                std::u32string& text, std::vector<int>& cells, int maxColumns)
{
    if (tabWidth < 1)
        tabWidth = 1;
    int column = 0;
    for (int i = 0; i < count && column < maxColumns;)
    {
        const unsigned char b = static_cast<unsigned char>(chars[i]);
        if (b == '\t')
        {
            const int spaces =
                std::min(TabAdvance(startColumn + column, tabWidth), maxColumns - column);
            for (int k = 0; k < spaces; ++k)
            {
                text.push_back(U' ');
                cells.push_back(column++);
            }
            ++i;
            continue;
        }
        int next = i + 1;
        const char32_t cp = step.CodePointAt(chars, count, i, next);
        const int width = step.IsUtf8() ? CCharStep::Columns(cp) : 1;
        // "e", U+0301 and "x" get cells 0, 0 and 1. A mark with nothing before it takes the
        // current column, which the next character then shares.
        text.push_back(cp);
        // A mark sits in the cell of the character it follows.
        cells.push_back(width == 0 && !cells.empty() ? cells.back() : column);
        column += width;
        i = next;
    }
    return column;
}

// The product is formed in 64 bits because a very wide line overflows an int: 300,000,000 cells of
// 8 pixels are 2.4 billion. The clamp then brings it back into range.
int PixelOffset(std::int64_t cells, int cellSize)
{
    return static_cast<int>(std::clamp<std::int64_t>(cells * cellSize, -FarPixels, FarPixels));
}

// A line shows one image even with several flags set: the lowest digit from 1 to 9 wins, then
// digit 0, then the plain bookmark. Digits 1 to 9 map to images 3 to 11, and -1 means no image.
int MarginImageOfFlags(std::uint32_t flags)
{
    for (int digit = 1; digit <= 9; ++digit)
        if (flags & LineDigitBookmark(digit))
            return 2 + digit;
    if (flags & LineDigitBookmark0)
        return 12;
    if (flags & LinePlainBookmark)
        return 13;
    return -1;
}

// Computes the new top line without scrolling anything. Expects lineCount to be at least 1, since
// the upper limit is applied last and would give -1 for 0.
int VertScrollTarget(unsigned code, int top, int page, int trackPos, int lineCount, int visibleRows,
                     bool& valid)
{
    valid = true;
    int target = top;
    switch (code)
    {
    case SB_LINEUP:
        target = top - 1;
        break;
    case SB_LINEDOWN:
        target = top + 1;
        break;
    case SB_PAGEUP:
        // Paging moves one line less than a page, so one line stays in view as context: from top
        // 100 with a page of 40, down leads to 139 and up to 61.
        target = top - page + 1;
        break;
    case SB_PAGEDOWN:
        target = top + page - 1;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        target = trackPos;
        break;
    case SB_TOP:
        target = 0;
        break;
    case SB_BOTTOM:
        target = lineCount - visibleRows + 1;
        break;
    default:
        // Other codes, such as SB_ENDSCROLL, leave the position as it is and tell the caller so
        // through `valid`.
        valid = false;
        return top;
    }
    // The text scrolls until only its last line is at the top.
    target = std::max(target, 0);
    return std::min(target, lineCount - 1);
}

int HorzScrollTarget(unsigned code, int left, int page, int trackPos, int longestColumns,
                     int visibleColumns, bool& valid)
{
    valid = true;
    int target = left;
    switch (code)
    {
    case SB_LINELEFT:
        target = left - 1;
        break;
    case SB_LINERIGHT:
        target = left + 1;
        break;
    case SB_PAGELEFT:
        target = left - page + 1;
        break;
    case SB_PAGERIGHT:
        target = left + page - 1;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        target = trackPos;
        break;
    case SB_LEFT:
        target = 0;
        break;
    case SB_RIGHT:
        target = longestColumns - visibleColumns + 1;
        break;
    default:
        valid = false;
        return left;
    }
    // The lower limit comes last here, so a text with no columns gives 0 and not -1.
    target = std::min(target, longestColumns - 1);
    return std::max(target, 0);
}
