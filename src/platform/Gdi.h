#pragma once
// Drawing: fonts, bitmaps, image lists and the drawing context. Each is a small abstract class;
// the backend makes the objects (see Graphics.h) and draws them.

#include <memory>
#include <vector>

#include "platform/Types.h"

// A font made by the backend from a LOGFONT.
class CFont
{
public:
    CFont() = default;
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;
    virtual ~CFont() = default;
    virtual const LOGFONT& GetLogFont() const = 0;
    // The size the face is shown at, in points; 0 when the backend cannot tell.
    virtual double GetPointSize() const { return 0; }
};

// An off-screen bitmap.
class CBitmap
{
public:
    CBitmap() = default;
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;
    virtual ~CBitmap() = default;
    virtual CSize GetSize() const = 0;
};

// A strip of equally sized images, drawn one at a time with a transparent mask colour.
class CImageList
{
public:
    CImageList() = default;
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;
    virtual ~CImageList() = default;
    virtual int GetImageCount() const = 0;
    virtual CSize GetImageSize() const = 0;
};

// ExtTextOut options.
constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;

// BitBlt raster operation: plain copy.
constexpr DWORD SRCCOPY = 0x00CC0020;

// DrawText formats.
constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;

// GetDeviceCaps indexes.
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;

// GetDeviceCaps' answer for a device of these pixels per inch and drawable size.
int DeviceCapsOf(int index, CSize pixelsPerInch, CSize size);

// number * numerator / denominator in 64 bits, rounded half away from zero; -1 when the
// denominator is 0 or the result does not fit.
int MulDiv(int number, int numerator, int denominator);

// A drawing context: a window, a memory bitmap or a printer page. Texts are bytes, shown
// through the backend's single-byte code page; counts rule, NUL bytes are characters.
// The context keeps its colours, font and clip box itself; a backend reads them when it draws.
class CDC
{
    bool m_bTextUtf8 = false;
    COLORREF m_crBk = RGB(255, 255, 255);
    COLORREF m_crText = RGB(0, 0, 0);
    CFont* m_pFont = nullptr;
    bool m_bClipped = false;
    CRect m_rcClipBox;
    std::vector<CRect> m_vClipRects;

public:
    CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    virtual ~CDC() = default;

    virtual void FillSolidRect(const CRect& rect, COLORREF color) = 0;
    // Draws count bytes of text with its top-left at (x, y). With ETO_CLIPPED the output is
    // clipped to clip. The background of each character cell is filled with the background
    // colour (the default opaque mode).
    virtual bool ExtTextOut(int x, int y, UINT options, const CRect* clip, const char* text,
                            int count) = 0;
    // Draws code points on the grid of character cells: chars[i] starts cells[i] cells right
    // of x, and characters sharing a cell are drawn together (a base with its marks). The
    // first `cellCount` cells are filled with the background colour; clipping as ExtTextOut.
    virtual bool ExtTextOutCells(int x, int y, UINT options, const CRect* clip,
                                 const char32_t* chars, const int* cells, int count,
                                 int cellCount) = 0;
    // Whether ExtTextOut, GetTextExtent and DrawText read their bytes as UTF-8 (each invalid
    // byte shown as InvalidByteStandIn) rather than through the code page.
    void SetTextUtf8(bool utf8) { m_bTextUtf8 = utf8; }
    bool IsTextUtf8() const { return m_bTextUtf8; }
    COLORREF SetBkColor(COLORREF color) // returns the previous colour
    {
        const COLORREF old = m_crBk;
        m_crBk = color;
        return old;
    }
    COLORREF SetTextColor(COLORREF color) // returns the previous colour
    {
        const COLORREF old = m_crText;
        m_crText = color;
        return old;
    }
    COLORREF GetBkColor() const { return m_crBk; }
    COLORREF GetTextColor() const { return m_crText; }
    // Selects a font (null restores the context's default); returns the previous one. A font
    // of another backend draws as the default.
    CFont* SelectFont(CFont* font)
    {
        CFont* old = m_pFont;
        m_pFont = font;
        return old;
    }
    CFont* GetSelectedFont() const { return m_pFont; }
    // The part of the device the window system asks to have painted, as rectangles, set by
    // the host before a paint: what lies outside them need not be drawn.
    void SetClipRects(const std::vector<CRect>& rects);
    void SetClipBox(const CRect& box) { SetClipRects({box}); }
    // The smallest rectangle around that part; false when none was set (the whole device),
    // and box is left as it is.
    bool GetClipBox(CRect& box) const
    {
        if (m_bClipped)
            box = m_rcClipBox;
        return m_bClipped;
    }
    // Whether any of rect lies in that part (always, when none was set).
    bool RectVisible(const CRect& rect) const;
    // Selects a bitmap into a memory context; returns the previous one.
    virtual CBitmap* SelectBitmap(CBitmap* bitmap) = 0;
    virtual CSize GetTextExtent(const char* text, int count) = 0;
    // Copies a w x h block from (xSrc, ySrc) of src to (x, y) of this context.
    virtual bool BitBlt(int x, int y, int w, int h, CDC* src, int xSrc, int ySrc, DWORD rop) = 0;
    // Draws image `index` of the list with its top-left at pt, mask colour transparent.
    virtual bool DrawImage(CImageList* images, int index, CPoint pt) = 0;

    // A memory context and a bitmap compatible with this one.
    virtual std::unique_ptr<CDC> CreateCompatibleDC() = 0;
    virtual std::unique_ptr<CBitmap> CreateCompatibleBitmap(int width, int height) = 0;
    // LOGPIXELSX/Y: the device's pixels per inch; HORZRES/VERTRES: its drawable size in
    // pixels (0 where the device has no fixed size). Other indexes answer 0.
    virtual int GetDeviceCaps(int index) const = 0;

    // Draws text inside rect, measured with GetTextExtent and output with ExtTextOut, clipped
    // to rect unless DT_NOCLIP. Without DT_SINGLELINE, CR, LF and CR LF start new rows and
    // DT_WORDBREAK wraps rows at spaces to rect's width; a word wider than rect is broken
    // between characters, so nothing is lost at the right edge. Spaces at a wrap are
    // dropped. "&" is always a plain character (DT_NOPREFIX is the only mode). DT_CALCRECT
    // draws nothing and sets rect's bottom (and for single rows its right) to the text's
    // extent. Answers the text's height; with DT_BOTTOM or DT_VCENTER the distance from
    // rect's top to the bottom of the text.
    int DrawText(const char* text, int count, CRect& rect, UINT format);
    // Hundredths of a millimetre to this device's pixels (its logical units).
    void HIMETRICtoLP(CSize* size) const;
};
