#pragma once
// The caret of one window as the window system keeps it: a fresh caret starts hidden, every
// HideCaret must be undone by a ShowCaret before it shows, and a scroll carries it along
// with the pixels under it. Both window hosts keep their caret here.

#include "platform/Types.h"

class CCaretState
{
public:
    // Replaces any caret with a hidden one of this size (at least one pixel each way).
    void Create(int width, int height);
    void SetPos(CPoint pt) { m_ptPos = pt; }
    // One ShowCaret undoes one HideCaret; a Show without a Hide changes nothing.
    void Show();
    void Hide();
    // The window scrolled the pixels of area by (dx, dy): a caret inside moves with them.
    // True when it moved.
    bool Scroll(int dx, int dy, const CRect& area);

    bool Exists() const { return m_bExists; }
    bool IsVisible() const { return m_bExists && m_nHideCount == 0; }
    int HideCount() const { return m_nHideCount; }
    CPoint Pos() const { return m_ptPos; }
    CSize Size() const { return m_size; }
    CRect Rect() const
    {
        return CRect(m_ptPos.x, m_ptPos.y, m_ptPos.x + m_size.cx, m_ptPos.y + m_size.cy);
    }

private:
    bool m_bExists = false;
    int m_nHideCount = 0;
    CPoint m_ptPos;
    CSize m_size;
};

// The pixels ScrollWindow moves: scrollRect (or the whole client area) inside clipRect.
CRect ScrolledArea(const CRect& client, const CRect* scrollRect, const CRect* clipRect);
