/*
 * Holds the parts of the drawing context that need no backend: text layout, unit conversion and
 * the clip region. DrawText first splits the text into rows, wrapping through WrapParagraph if
 * asked, then measures or places them using the backend's GetTextExtent and ExtTextOut. The clip
 * rectangles are kept with their bounding box, and RectVisible tests against the rectangles
 * themselves.
 */
#include "platform/Gdi.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace
{
// An inch is 25.4 mm, or 2540 hundredths of a millimetre.
constexpr int kHimetricPerInch = 2540;

// A byte range of the text given to DrawText, without its line break or the blanks dropped at a
// wrap.
struct TextRow
{
    int start;
    int count;
};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Splits text[begin, end) into rows no wider than width: at the last blank that follows
// some text, else between characters. A row always takes at least one character.
void WrapParagraph(CDC& dc, const char* text, int begin, int end, int width,
                   std::vector<TextRow>& rows)
{
    int pos = begin;
    while (true)
    {
        const int rest = end - pos;
        // An empty paragraph also ends here with an empty row, so a blank line keeps its height.
        if (rest <= 0 || dc.GetTextExtent(text + pos, rest).cx <= width)
        {
            rows.push_back({pos, std::max(0, rest)});
            return;
        }
        // Longest prefix that fits, at least one character.
        int lo = 1;
        // The whole rest is known not to fit, so the search stops one byte short of it. It relies
        // on a longer prefix never being narrower.
        int hi = rest - 1;
        while (lo < hi)
        {
            // Rounds up: with lo 3 and hi 4, rounding down would give 3 again and the loop would
            // not end.
            const int mid = lo + (hi - lo + 1) / 2;
            if (dc.GetTextExtent(text + pos, mid).cx <= width)
                lo = mid;
            else
                hi = mid - 1;
        }
        int fit = lo;
        // Never between the bytes of one UTF-8 character.
        if (dc.IsTextUtf8())
            while (fit > 1 && (static_cast<unsigned char>(text[pos + fit]) & 0xC0) == 0x80)
                --fit;
        // Blanks that open the row are no place to break, as that would leave a row without text.
        int firstText = pos;
        while (firstText < end && IsBlank(text[firstText]))
            ++firstText;
        int breakAt = -1;
        // Starts at the byte just after the fitting part, so a word that fills the row exactly
        // stays whole. In "hello world" with 7 bytes fitting, k goes from 7 down to the blank at
        // 5; the row is "hello" and the next starts at 6.
        for (int k = pos + fit; k > firstText; --k)
            if (IsBlank(text[k]))
            {
                breakAt = k;
                break;
            }
        int next;
        if (breakAt < 0)
            next = pos + fit;
        else
        {
            next = breakAt;
            // Drops the whole run of blanks before the break, so they don't shift centred or
            // right-aligned rows.
            while (breakAt > pos && IsBlank(text[breakAt - 1]))
                --breakAt;
        }
        rows.push_back({pos, (breakAt < 0 ? next : breakAt) - pos});
        pos = next;
        while (pos < end && IsBlank(text[pos]))
            ++pos;
        // Only blanks were left; they make no row of their own.
        if (pos >= end)
            return;
    }
}
} // namespace

int DeviceCapsOf(int index, CSize pixelsPerInch, CSize size)
{
    switch (index)
    {
    case LOGPIXELSX:
        return pixelsPerInch.cx;
    case LOGPIXELSY:
        return pixelsPerInch.cy;
    case HORZRES:
        return size.cx;
    case VERTRES:
        return size.cy;
    default:
        return 0;
    }
}

int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    // Two ints multiplied always fit in 64 bits, so only the final result needs a range check.
    std::int64_t product = static_cast<std::int64_t>(number) * numerator;
    std::int64_t divisor = denominator;
    const bool negative = (product < 0) != (divisor < 0);
    product = product < 0 ? -product : product;
    divisor = divisor < 0 ? -divisor : divisor;
    // Adding half the divisor rounds to nearest: 5 * 1 / 2 gives (5 + 1) / 2 = 3. The sign is put
    // back afterwards, so -5 gives -3. A result of -1 can also be genuine, so it doesn't prove
    // failure.
    const std::int64_t magnitude = (product + divisor / 2) / divisor;
    const std::int64_t result = negative ? -magnitude : magnitude;
    if (result > std::numeric_limits<int>::max() || result < std::numeric_limits<int>::min())
        return -1;
    return static_cast<int>(result);
}

int CDC::DrawText(const char* text, int count, CRect& rect, UINT format)
{
    if (!text || count < 0)
        count = 0;
    // Every row gets the height of a space, whatever its text.
    const int rowHeight = GetTextExtent(" ", 1).cy;

    std::vector<TextRow> rows;
    if (format & DT_SINGLELINE)
        rows.push_back({0, count});
    else
    {
        int begin = 0;
        // Runs one step past the text so that its end closes the last row. Text ending in a line
        // break therefore gets a further empty row: "a\n" makes two.
        for (int i = 0; i <= count; ++i)
        {
            if (i < count && text[i] != '\r' && text[i] != '\n')
                continue;
            if (format & DT_WORDBREAK)
                WrapParagraph(*this, text, begin, i, rect.Width(), rows);
            else
                rows.push_back({begin, i - begin});
            // Takes CR LF as one break: "a\r\nb" gives rows at 0 and 3, with no empty one between.
            if (i + 1 < count && text[i] == '\r' && text[i + 1] == '\n')
                ++i;
            begin = i + 1;
        }
    }

    const int height = static_cast<int>(rows.size()) * rowHeight;
    if (format & DT_CALCRECT)
    {
        // With DT_WORDBREAK the right edge stays, being the width the rows were wrapped to.
        if (rows.size() == 1 && !(format & DT_WORDBREAK))
            rect.right = rect.left + GetTextExtent(text, count).cx;
        rect.bottom = rect.top + height;
        return height;
    }

    int y = rect.top;
    // Vertical placing applies to single-line text only; other text starts at the top.
    if (format & DT_SINGLELINE)
    {
        if (format & DT_BOTTOM)
            y = rect.bottom - height;
        else if (format & DT_VCENTER)
            y = rect.top + (rect.Height() - height) / 2;
    }
    const UINT options = (format & DT_NOCLIP) ? 0 : ETO_CLIPPED;
    for (const TextRow& row : rows)
    {
        if (options && y >= rect.bottom)
            break; // the rest is clipped away
        if (row.count > 0)
        {
            int x = rect.left;
            if (format & (DT_CENTER | DT_RIGHT))
            {
                const int w = GetTextExtent(text + row.start, row.count).cx;
                x = (format & DT_CENTER) ? rect.left + (rect.Width() - w) / 2 : rect.right - w;
            }
            ExtTextOut(x, y, options, &rect, text + row.start, row.count);
        }
        y += rowHeight;
    }
    // y now lies below the drawn row: a 10-pixel row centred in a 30-pixel rect starts at 10 and
    // answers 20.
    return (format & (DT_BOTTOM | DT_VCENTER)) && (format & DT_SINGLELINE) ? y - rect.top : height;
}

void CDC::HIMETRICtoLP(CSize* size) const
{
    if (!size)
        return;
    // At 96 pixels per inch, 1270 becomes 48.
    size->cx = MulDiv(size->cx, GetDeviceCaps(LOGPIXELSX), kHimetricPerInch);
    size->cy = MulDiv(size->cy, GetDeviceCaps(LOGPIXELSY), kHimetricPerInch);
}

void CDC::SetClipRects(const std::vector<CRect>& rects)
{
    // Set even for an empty list, which means nothing is visible, unlike a context where no clip
    // was ever set.
    m_bClipped = true;
    m_vClipRects.clear();
    m_rcClipBox = CRect();
    for (const CRect& r : rects)
    {
        if (r.IsRectEmpty())
            continue;
        // The box starts from the first non-empty rectangle; otherwise the default one would be
        // drawn into the union.
        if (m_vClipRects.empty())
            m_rcClipBox = r;
        m_rcClipBox =
            CRect(std::min(m_rcClipBox.left, r.left), std::min(m_rcClipBox.top, r.top),
                  std::max(m_rcClipBox.right, r.right), std::max(m_rcClipBox.bottom, r.bottom));
        m_vClipRects.push_back(r);
    }
}

bool CDC::RectVisible(const CRect& rect) const
{
    if (!m_bClipped)
        return true;
    // Rectangles that merely share an edge don't overlap: a right edge of 10 misses a left edge of
    // 10. Areas between the clip rectangles count as hidden though the clip box covers them.
    for (const CRect& r : m_vClipRects)
        if (rect.left < r.right && r.left < rect.right && rect.top < r.bottom &&
            r.top < rect.bottom)
            return true;
    return false;
}
