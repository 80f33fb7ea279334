/*
 * Splits measured lines into pages and places body and footer on the sheet. PaginateLines builds
 * the table of first lines, which PageLineRange then reads.
 */
#include "textview/PrintLayout.h"

#include <cstdio>

CRect PrintBodyRect(const CRect& page, CSize leftTop, CSize rightBottom)
{
    return CRect(page.left + leftTop.cx, page.top + leftTop.cy, page.right - rightBottom.cx,
                 page.bottom - rightBottom.cy);
}

std::vector<int> PaginateLines(int lineCount, int bodyTop, int bodyBottom,
                               const std::function<int(int line)>& heightOf)
{
    std::vector<int> starts{0};
    if (lineCount <= 0)
        return starts;
    // 64 bits: a run of huge wrapped lines must not overflow the running bottom.
    long long y = static_cast<long long>(bodyTop) + heightOf(0);
    for (int line = 1; line < lineCount; ++line)
    {
        const int h = heightOf(line);
        y += h;
        if (y > bodyBottom)
        {
            starts.push_back(line);
            y = static_cast<long long>(bodyTop) + h;
        }
    }
    return starts;
}

bool PageLineRange(const std::vector<int>& pageStarts, int page, int lineCount, int& first,
                   int& end)
{
    if (page < 1 || page > static_cast<int>(pageStarts.size()))
        return false;
    const auto index = static_cast<std::size_t>(page - 1);
    first = pageStarts[index];
    // The last page has no successor in the table, so the line count ends it.
    end = index + 1 < pageStarts.size() ? pageStarts[index + 1] : lineCount;
    return true;
}

CRect FooterBand(const CRect& body, int rowHeight)
{
    return CRect(body.left, body.bottom, body.right, body.bottom + rowHeight + rowHeight / 2);
}

std::string FormatPageNumber(const std::string& format, int page, int pageCount)
{
    // The format must take two ints, page first; the result is cut at 63 characters.
    char text[64];
    std::snprintf(text, sizeof text, format.c_str(), page, pageCount);
    return text;
}
