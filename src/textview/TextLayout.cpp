#include "textview/TextLayout.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/Wnd.h"
#include "textbuffer/TextBuffer.h"

int TabAdvance(int column, int tabWidth)
{
    if (tabWidth < 1)
        tabWidth = 1;
    return tabWidth - column % tabWidth;
}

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
            column += static_cast<std::int64_t>(span);
            p += span;
            continue;
        }
        const char* t = static_cast<const char*>(tab);
        column += t - p;
        column += tabWidth - column % tabWidth;
        p = t + 1;
    }
    return static_cast<int>(std::min<std::int64_t>(column, INT_MAX));
}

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
            const int skip = static_cast<int>(std::max<std::int64_t>(0, column - at));
            i += skip;
            at += skip;
            break;
        }
        at += plain;
        i = tabIndex;
        if (i == count)
            break;
        const std::int64_t afterTab = at + (tabWidth - at % tabWidth);
        if (afterTab > column)
            break;
        at = afterTab;
        ++i;
    }
    reached = static_cast<int>(std::min<std::int64_t>(at, INT_MAX));
    return i;
}

int CharAtColumnIn(const char* chars, int length, int column, int tabWidth)
{
    if (column == 0)
        return 0;
    if (tabWidth < 1)
        tabWidth = 1;
    std::int64_t reached = 0; // as wide as ColumnAfter counts
    for (int i = 0; i < length; ++i)
    {
        reached += chars[i] == '\t' ? tabWidth - reached % tabWidth : 1;
        if (reached >= column)
            return column <= reached - tabWidth / 2 ? i : i + 1;
    }
    return length;
}

int CharUnderColumn(const char* chars, int length, int column, int tabWidth)
{
    if (tabWidth < 1)
        tabWidth = 1;
    std::int64_t reached = 0;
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
    target = std::min(target, longestColumns - 1);
    return std::max(target, 0);
}
