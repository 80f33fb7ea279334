#pragma once
// The headless drawing backend for tests: fonts with fixed cell metrics that remember their
// LOGFONT, bitmaps and image lists that only know their sizes, and settable system colours.

#include <map>
#include <memory>

#include "platform/Gdi.h"
#include "platform/Graphics.h"

class CHeadlessFont final : public CFont
{
public:
    CHeadlessFont(const LOGFONT& lf, CSize cell) : m_lf(lf), m_cell(cell) {}
    const LOGFONT& GetLogFont() const override { return m_lf; }
    // A height in pixels is taken at 96 per inch; a cell height (or none) is not known.
    double GetPointSize() const override { return m_lf.lfHeight < 0 ? -m_lf.lfHeight * 0.75 : 0; }
    CSize GetCellSize() const { return m_cell; }

private:
    LOGFONT m_lf;
    CSize m_cell;
};

class CHeadlessBitmap final : public CBitmap
{
public:
    explicit CHeadlessBitmap(CSize size) : m_size(size) {}
    CSize GetSize() const override { return m_size; }

private:
    CSize m_size;
};

class CHeadlessImageList final : public CImageList
{
public:
    CHeadlessImageList(int bitmapId, int count, CSize size)
        : m_nBitmapId(bitmapId), m_nCount(count), m_size(size)
    {
    }
    int GetImageCount() const override { return m_nCount; }
    CSize GetImageSize() const override { return m_size; }
    int GetBitmapId() const { return m_nBitmapId; }

private:
    int m_nBitmapId;
    int m_nCount;
    CSize m_size;
};

class CHeadlessGraphics final : public IGraphics
{
public:
    CHeadlessGraphics();

    std::unique_ptr<CFont> CreateFontIndirect(const LOGFONT& lf) override;
    COLORREF GetSysColor(int index) override;
    std::unique_ptr<CImageList> LoadImageList(int bitmapId, int cx, COLORREF maskColor) override;

    // Test controls.
    CSize m_cell{8, 16};       // every font's character cell
    bool m_bFailFonts = false; // CreateFontIndirect answers null
    int m_nFontsCreated = 0;
    std::map<int, COLORREF> m_sysColors;
    std::map<int, int> m_imageStrips; // bitmap id -> number of images; 22902 holds 14
    int m_nImageListsLoaded = 0;
};
