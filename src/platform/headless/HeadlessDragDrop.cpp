/*
 * Plays the far side of a drag for both directions. For a drag started by a window, a script set
 * by the test decides the effect. For a drag coming in, the test calls Enter, then Over, then Drop
 * or Leave, and each is passed to the target registered for the window. The data, key state, point
 * and effect are remembered between these calls, as the later ones do not take them all again.
 */
#include "platform/headless/HeadlessDragDrop.h"

DROPEFFECT CHeadlessDragDrop::DoDragDrop(CWnd* source, const CMemoryDataObject& data,
                                         DROPEFFECT allowed)
{
    StartedDrag drag{source, data.Text(), allowed, DROPEFFECT_NONE};
    // The answer is masked with allowed, so a script cannot report an effect the source did not
    // offer. Without a script the result stays DROPEFFECT_NONE.
    if (m_script)
        drag.result = m_script(data, allowed) & allowed;
    m_started.push_back(drag);
    return drag.result;
}

bool CHeadlessDragDrop::RegisterDropTarget(CWnd* wnd, COleDropTarget* target)
{
    m_targets[wnd] = target;
    return true;
}

void CHeadlessDragDrop::RevokeDropTarget(CWnd* wnd)
{
    m_targets.erase(wnd);
}

COleDropTarget* CHeadlessDragDrop::TargetOf(CWnd* wnd) const
{
    auto found = m_targets.find(wnd);
    return found == m_targets.end() ? nullptr : found->second;
}

DROPEFFECT CHeadlessDragDrop::Enter(CWnd* wnd, COleDataObject& data, DWORD keyState, CPoint pt,
                                    DROPEFFECT allowed)
{
    // Only the address is kept, so the data object must stay alive until Drop or Leave.
    m_pData = &data;
    m_dwKeyState = keyState;
    m_ptLast = pt;
    m_allowed = allowed;
    COleDropTarget* target = TargetOf(wnd);
    m_lastEffect =
        target ? DispatchDragEnter(*target, data, keyState, pt, allowed) : DROPEFFECT_NONE;
    return m_lastEffect;
}

DROPEFFECT CHeadlessDragDrop::Over(CWnd* wnd, DWORD keyState, CPoint pt)
{
    m_dwKeyState = keyState;
    m_ptLast = pt;
    COleDropTarget* target = TargetOf(wnd);
    // Without a preceding Enter there is no data to show the target, and the effect is none.
    m_lastEffect = target && m_pData ? DispatchDragOver(*target, *m_pData, keyState, pt, m_allowed)
                                     : DROPEFFECT_NONE;
    return m_lastEffect;
}

DROPEFFECT CHeadlessDragDrop::ScrollTick(CWnd* wnd)
{
    // Repeats the last move with the same keys and point, as when the mouse rests while the window
    // scrolls.
    return Over(wnd, m_dwKeyState, m_ptLast);
}

bool CHeadlessDragDrop::Drop(CWnd* wnd)
{
    COleDropTarget* target = TargetOf(wnd);
    // The target receives the effect of the latest Enter or Over, so a last move that gave another
    // effect decides the drop.
    const bool dropped =
        target && m_pData && DispatchDrop(*target, *m_pData, m_lastEffect, m_ptLast);
    // The drag is over even if the target refused it; another Drop returns false until a new
    // Enter.
    m_pData = nullptr;
    return dropped;
}

void CHeadlessDragDrop::Leave(CWnd* wnd)
{
    if (COleDropTarget* target = TargetOf(wnd))
        DispatchDragLeave(*target);
    m_pData = nullptr;
}

DROPEFFECT CHeadlessDragDrop::DropOn(CWnd* wnd, COleDataObject& data, DWORD keyState, CPoint pt,
                                     DROPEFFECT allowed)
{
    Enter(wnd, data, keyState, pt, allowed);
    // The effect is taken before the drop and reported only if the drop succeeds.
    const DROPEFFECT effect = Over(wnd, keyState, pt);
    return Drop(wnd) ? effect : DROPEFFECT_NONE;
}
