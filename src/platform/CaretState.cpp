/*
 * Tracks a caret's position, size and hide count without drawing anything. Create sets the count
 * to 1, Hide raises it and Show lowers it; the caret is visible at 0.
 */
#include "platform/CaretState.h"

#include <algorithm>

void CCaretState::Create(int width, int height)
{
    m_bExists = true;
    m_nHideCount = 1;
    // A zero size asks for the thinnest line the desktop draws.
    m_size = CSize(std::max(1, width), std::max(1, height));
}

void CCaretState::Show()
{
    // Stopping at 0 keeps a surplus Show from cancelling a later Hide.
    if (m_bExists && m_nHideCount > 0)
        --m_nHideCount;
}

void CCaretState::Hide()
{
    if (m_bExists)
        ++m_nHideCount;
}

bool CCaretState::Scroll(int dx, int dy, const CRect& area)
{
    if (!m_bExists || !area.PtInRect(m_ptPos))
        return false;
    m_ptPos = CPoint(m_ptPos.x + dx, m_ptPos.y + dy);
    return true;
}

CRect ScrolledArea(const CRect& client, const CRect* scrollRect, const CRect* clipRect)
{
    CRect area = scrollRect ? *scrollRect : client;
    if (clipRect)
    {
        area.left = std::max(area.left, clipRect->left);
        area.top = std::max(area.top, clipRect->top);
        area.right = std::min(area.right, clipRect->right);
        area.bottom = std::min(area.bottom, clipRect->bottom);
    }
    // Rectangles that do not meet give crossed edges: 0..10 clipped to 20..30 has left 20 and
    // right 10.
    return area;
}
