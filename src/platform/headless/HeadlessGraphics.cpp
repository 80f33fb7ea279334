/*
 * Answers requests for fonts, colours and image lists from tables that a test may edit between
 * calls; the counters rise only when an object is handed out.
 */
#include "platform/headless/HeadlessGraphics.h"

CHeadlessGraphics::CHeadlessGraphics()
{
    m_sysColors[COLOR_WINDOW] = RGB(255, 255, 255);
    m_sysColors[COLOR_WINDOWTEXT] = RGB(0, 0, 0);
    m_sysColors[COLOR_SCROLLBAR] = RGB(200, 200, 200);
    m_imageStrips[22902] = 14;
}

std::unique_ptr<CFont> CHeadlessGraphics::CreateFontIndirect(const LOGFONT& lf)
{
    if (m_bFailFonts)
        return nullptr;
    ++m_nFontsCreated;
    return std::make_unique<CHeadlessFont>(lf, m_cell);
}

COLORREF CHeadlessGraphics::GetSysColor(int index)
{
    // A lookup with find, so asking for an unset index yields black without adding an entry.
    auto it = m_sysColors.find(index);
    return it == m_sysColors.end() ? RGB(0, 0, 0) : it->second;
}

std::unique_ptr<CImageList> CHeadlessGraphics::LoadImageList(int bitmapId, int cx,
                                                             COLORREF maskColor)
{
    (void)maskColor;
    auto it = m_imageStrips.find(bitmapId);
    if (it == m_imageStrips.end() || cx <= 0)
        return nullptr;
    ++m_nImageListsLoaded;
    // cx is both width and height: bitmap 22902 with cx 16 gives 14 images of 16 x 16.
    return std::make_unique<CHeadlessImageList>(bitmapId, it->second, CSize(cx, cx));
}
