#pragma once
// Drawing: fonts, bitmaps, image lists and the drawing context. Each is a small abstract class;
// the backend makes the objects (see Graphics.h) and draws them.

#include <memory>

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

// A drawing context: a window, a memory bitmap or a printer page. Texts are bytes, shown
// through the backend's single-byte code page; counts rule, NUL bytes are characters.
class CDC
{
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
    virtual COLORREF SetBkColor(COLORREF color) = 0;   // returns the previous colour
    virtual COLORREF SetTextColor(COLORREF color) = 0; // returns the previous colour
    virtual COLORREF GetBkColor() const = 0;
    virtual COLORREF GetTextColor() const = 0;
    // Selects a font (null restores the context's default); returns the previous one.
    virtual CFont* SelectFont(CFont* font) = 0;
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
};
