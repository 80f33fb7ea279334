/*
 * Paints the area behind the document windows. SetBitmap loads the picture and caches its size,
 * OnEraseBkgnd lays down the background colour and then the copies, and BackgroundTilePositions
 * works out the places without any drawing, so DrawBitmapCopies only has to blit. Loading a
 * picture or resizing the area invalidates it, which leads back to OnEraseBkgnd.
 */
#include "app/MdiClient.h"

#include <vector>

#include "platform/PopupWindow.h"

std::vector<CPoint> BackgroundTilePositions(CSize bitmap, CSize client, bool bTile)
{
    std::vector<CPoint> positions;
    // The tile loops step by these sizes, so a zero width or height would never let them end.
    if (bitmap.cx <= 0 || bitmap.cy <= 0)
        return positions;
    if (!bTile)
    {
        // A 72 wide bitmap starts at x = 14 in a client 100 wide, and at -11 in one 50 wide.
        positions.emplace_back((client.cx - bitmap.cx) / 2, (client.cy - bitmap.cy) / 2);
        return positions;
    }
    for (int x = 0; x < client.cx; x += bitmap.cx)
        for (int y = 0; y < client.cy; y += bitmap.cy)
            positions.emplace_back(x, y);
    return positions;
}

void DrawBitmapCopies(CDC* dc, CBitmap* bitmap, const std::vector<CPoint>& positions)
{
    if (!dc || !bitmap || positions.empty())
        return;
    std::unique_ptr<CDC> memory = dc->CreateCompatibleDC();
    if (!memory)
        return;
    CBitmap* old = memory->SelectBitmap(bitmap);
    const CSize size = bitmap->GetSize();
    for (const CPoint& p : positions)
        dc->BitBlt(p.x, p.y, size.cx, size.cy, memory.get(), 0, 0, SRCCOPY);
    // The caller still owns the bitmap, so it is taken out of the memory context before that
    // context is destroyed.
    memory->SelectBitmap(old);
}

bool CMdiClient::SetBitmap(UINT id)
{
    // Dropped before loading, so a failed load leaves neither the old picture nor its size.
    m_hBitmap.reset();
    m_sizeBitmap = CSize();
    IPopupWindows* pictures = PopupWindows();
    if (pictures)
        m_hBitmap = pictures->LoadBitmap(static_cast<int>(id));
    if (m_hBitmap)
        m_sizeBitmap = m_hBitmap->GetSize();
    Invalidate(true);
    return m_hBitmap != nullptr;
}

bool CMdiClient::OnEraseBkgnd(CDC* dc)
{
    const CRect client = GetClientRect();
    if (m_crBackground == kDefaultBackground)
        CWnd::OnEraseBkgnd(dc); // the area has already drawn its own background
    else if (dc)
        dc->FillSolidRect(client, m_crBackground);
    if (!m_hBitmap)
        return true;
    DrawBitmapCopies(
        dc, m_hBitmap.get(),
        BackgroundTilePositions(m_sizeBitmap, CSize(client.Width(), client.Height()), m_bTile));
    return true;
}

void CMdiClient::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    // A centred bitmap moves with the size; a tiled one gains or loses tiles.
    if (m_hBitmap)
        Invalidate(true);
}
