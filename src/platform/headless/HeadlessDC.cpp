/*
 * Turns drawing into records in a log instead of pixels. A compatible DC shares its parent's log
 * and draws its id from the same counter, so calls on both stand in one sequence and a blit can
 * name its source. Text is measured in fixed character cells.
 */
#include "platform/headless/HeadlessDC.h"

#include "platform/Utf8.h"
#include "platform/headless/HeadlessGraphics.h"

// A null log is replaced by a new one, so m_log can be used without a test. The id is taken
// through m_log because log has been moved from by then.
CHeadlessDC::CHeadlessDC(std::shared_ptr<CHeadlessDrawLog> log, CSize cell)
    : m_log(log ? std::move(log) : std::make_shared<CHeadlessDrawLog>()), m_nId(m_log->nextDc++),
      m_cell(cell)
{
}

// With recording off, each call gets the same scratch record, still holding the fields of earlier
// calls. Fill in the returned record before calling Record again.
CHeadlessDrawCall& CHeadlessDC::Record(CHeadlessDrawCall::Kind kind)
{
    CHeadlessDrawCall& call = m_log->recording ? m_log->calls.emplace_back() : m_log->scratch;
    call.kind = kind;
    call.dc = m_nId;
    return call;
}

void CHeadlessDC::FillSolidRect(const CRect& rect, COLORREF color)
{
    CHeadlessDrawCall& call = Record(CHeadlessDrawCall::Fill);
    call.rect = rect;
    call.color = color;
}

bool CHeadlessDC::ExtTextOut(int x, int y, UINT options, const CRect* clip, const char* text,
                             int count)
{
    CHeadlessDrawCall& call = Record(CHeadlessDrawCall::Text);
    call.pt = CPoint(x, y);
    // A rectangle passed without ETO_CLIPPED is still stored in rect, but clipped stays false.
    call.clipped = (options & ETO_CLIPPED) && clip;
    if (clip)
        call.rect = *clip;
    if (text && count > 0)
        call.text.assign(text, static_cast<std::size_t>(count));
    call.color = GetTextColor();
    call.back = GetBkColor();
    if (CFont* font = GetSelectedFont())
    {
        call.hasFont = true;
        call.font = font->GetLogFont();
    }
    return true;
}

bool CHeadlessDC::ExtTextOutCells(int x, int y, UINT options, const CRect* clip,
                                  const char32_t* chars, const int* cells, int count, int cellCount)
{
    (void)cellCount;
    ExtTextOut(x, y, options, clip, nullptr, 0);
    // Fetches the record ExtTextOut has just filled with position, colours and font; nothing may
    // be recorded in between.
    CHeadlessDrawCall& call = m_log->recording ? m_log->calls.back() : m_log->scratch;
    // The scratch record may hold earlier text, which the loop would otherwise append to.
    call.text.clear();
    call.cells.clear();
    for (int i = 0; i < count; ++i)
    {
        AppendUtf8(chars[i], call.text);
        // One entry per character, while text grows by one to four bytes: "a" and U+00E9 give two
        // entries but three bytes.
        call.cells.push_back(cells[i]);
    }
    return true;
}

CBitmap* CHeadlessDC::SelectBitmap(CBitmap* bitmap)
{
    CBitmap* old = m_pBitmap;
    m_pBitmap = bitmap;
    return old;
}

CSize CHeadlessDC::GetTextExtent(const char* text, int count)
{
    CSize cell = m_cell;
    if (auto* font = dynamic_cast<CHeadlessFont*>(GetSelectedFont()))
        cell = font->GetCellSize();
    int chars = count > 0 ? count : 0;
    // In UTF-8 a character is a cell: continuation bytes take none.
    if (IsTextUtf8())
        for (int i = 0; i < count; ++i)
            if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
                --chars;
    return CSize(cell.cx * chars, cell.cy);
}

bool CHeadlessDC::BitBlt(int x, int y, int w, int h, CDC* src, int xSrc, int ySrc, DWORD rop)
{
    (void)rop;
    CHeadlessDrawCall& call = Record(CHeadlessDrawCall::Blit);
    call.rect = CRect(x, y, x + w, y + h);
    call.pt = CPoint(xSrc, ySrc);
    // Only a headless source has an id to record; for another kind the field is left alone.
    if (auto* from = dynamic_cast<CHeadlessDC*>(src))
        call.source = from->GetId();
    return true;
}

bool CHeadlessDC::DrawImage(CImageList* images, int index, CPoint pt)
{
    // A refused image leaves no record: with 4 images, index 4 already fails.
    if (!images || index < 0 || index >= images->GetImageCount())
        return false;
    CHeadlessDrawCall& call = Record(CHeadlessDrawCall::Image);
    call.pt = pt;
    call.image = index;
    call.imageCount = images->GetImageCount();
    return true;
}

std::unique_ptr<CDC> CHeadlessDC::CreateCompatibleDC()
{
    auto dc = std::make_unique<CHeadlessDC>(m_log, m_cell);
    // The constructor takes no resolution, so it is copied here to make GetDeviceCaps work from
    // the same dpi in both DCs.
    dc->m_dpi = m_dpi;
    return dc;
}

int CHeadlessDC::GetDeviceCaps(int index) const
{
    return DeviceCapsOf(index, m_dpi, m_size);
}

std::unique_ptr<CBitmap> CHeadlessDC::CreateCompatibleBitmap(int width, int height)
{
    return std::make_unique<CHeadlessBitmap>(CSize(width, height));
}
