/*
 * Small structs and constexpr helpers for colours, points, sizes, rectangles and fonts, with zero
 * as the default of every member. Rectangles are half-open: right and bottom lie just outside,
 * which Width, IsRectEmpty and PtInRect all rely on. Nothing keeps a rectangle's edges in order
 * unless NormalizeRect is called.
 */
#pragma once
// Value types the program shares with the window-system layer.

#include <cstdint>
#include <cstring>

using BOOL = int;
using UINT = unsigned int;
using DWORD = std::uint32_t;
using COLORREF = std::uint32_t; // 0x00BBGGRR

// RGB(0x12, 0x34, 0x56) gives 0x00563412. The masks keep a channel above 255 from spilling into
// its neighbour: 0x1FF counts as 0xFF.
constexpr COLORREF RGB(unsigned r, unsigned g, unsigned b)
{
    return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
}
constexpr unsigned GetRValue(COLORREF c) { return c & 0xFF; }
constexpr unsigned GetGValue(COLORREF c) { return (c >> 8) & 0xFF; }
constexpr unsigned GetBValue(COLORREF c) { return (c >> 16) & 0xFF; }

struct CPoint
{
    int x = 0;
    int y = 0;
    constexpr CPoint() = default;
    constexpr CPoint(int px, int py) : x(px), y(py) {}
    friend constexpr bool operator==(const CPoint&, const CPoint&) = default;
};

struct CSize
{
    int cx = 0;
    int cy = 0;
    constexpr CSize() = default;
    constexpr CSize(int w, int h) : cx(w), cy(h) {}
    friend constexpr bool operator==(const CSize&, const CSize&) = default;
};

struct CRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    constexpr CRect() = default;
    constexpr CRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
    // Negative when the edges are reversed. The difference must fit an int, so code that handles
    // arbitrary stored coordinates has to widen them before subtracting.
    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
    constexpr bool PtInRect(CPoint p) const
    {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    constexpr void OffsetRect(int dx, int dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    // Swaps reversed edges, each axis on its own: (10, 0, 4, 5) becomes (4, 0, 10, 5).
    constexpr void NormalizeRect()
    {
        if (left > right)
        {
            int t = left;
            left = right;
            right = t;
        }
        if (top > bottom)
        {
            int t = top;
            top = bottom;
            bottom = t;
        }
    }
    friend constexpr bool operator==(const CRect&, const CRect&) = default;
};

// Logical font description. Only the members the program uses carry meaning for the
// backends: height (negative: character height in pixels), weight, italic and face name.
constexpr int LF_FACESIZE = 32;
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;
constexpr std::uint8_t DEFAULT_CHARSET = 1;

struct LOGFONT
{
    std::int32_t lfHeight = 0;
    std::int32_t lfWidth = 0;
    std::int32_t lfEscapement = 0;
    std::int32_t lfOrientation = 0;
    std::int32_t lfWeight = 0;
    std::uint8_t lfItalic = 0;
    std::uint8_t lfUnderline = 0;
    std::uint8_t lfStrikeOut = 0;
    std::uint8_t lfCharSet = 0;
    std::uint8_t lfOutPrecision = 0;
    std::uint8_t lfClipPrecision = 0;
    std::uint8_t lfQuality = 0;
    std::uint8_t lfPitchAndFamily = 0;
    char lfFaceName[LF_FACESIZE] = {};

    void SetFaceName(const char* name)
    {
        // Copies at most 31 bytes and fills the rest with zeros, so nothing of an earlier, longer
        // name remains. A longer name is cut and gets no terminator from strncpy, hence the next
        // line.
        std::strncpy(lfFaceName, name, LF_FACESIZE - 1);
        lfFaceName[LF_FACESIZE - 1] = '\0';
    }
};
