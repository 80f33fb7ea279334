/*
 * Connects drop targets to the installed drag backend and fixes how a backend's events reach them.
 * A target registers for one window at a time and withdraws when destroyed. During a drag the
 * Dispatch functions call its handlers and cut each answer down to the effects the source allows;
 * the last answer then decides whether a release becomes a drop or a leave.
 */
#include "platform/DragDrop.h"

#include "platform/PlatformServices.h"

namespace
{
// Effects are bits. A move (2) where only copy (1) is allowed shares no bit and becomes a copy; a
// copy where only a move is allowed becomes none, so a source never sees a move the target did not
// choose.
DROPEFFECT Limit(DROPEFFECT answer, DROPEFFECT allowed)
{
    if ((answer & allowed) != 0)
        return answer & allowed;
    if (answer != DROPEFFECT_NONE && (allowed & DROPEFFECT_COPY))
        return DROPEFFECT_COPY;
    return DROPEFFECT_NONE;
}
} // namespace

IDragDrop* DragDrop()
{
    return Services().pDragDrop;
}

bool CMemoryDataObject::GetText(std::string& out, bool* pFromOtherProgram) const
{
    // The flag, not the length, tells whether there is text: an empty string that was set still
    // counts.
    if (!m_bHasText)
        return false;
    out = m_strText;
    if (pFromOtherProgram)
        *pFromOtherProgram = m_bFromOtherProgram;
    return true;
}

bool CMemoryDataObject::GetFiles(std::vector<std::string>& out) const
{
    if (m_files.empty())
        return false;
    out = m_files;
    return true;
}

// Withdraws first, so that the backend is not left with a pointer to a destroyed target.
COleDropTarget::~COleDropTarget()
{
    Revoke();
}

// The base handlers refuse everything; a derived target overrides those it needs.
DROPEFFECT COleDropTarget::OnDragEnter(COleDataObject* data, DWORD keyState, CPoint point)
{
    (void)data, (void)keyState, (void)point;
    return DROPEFFECT_NONE;
}

DROPEFFECT COleDropTarget::OnDragOver(COleDataObject* data, DWORD keyState, CPoint point)
{
    (void)data, (void)keyState, (void)point;
    return DROPEFFECT_NONE;
}

bool COleDropTarget::OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point)
{
    (void)data, (void)effect, (void)point;
    return false;
}

void COleDropTarget::OnDragLeave() {}

DROPEFFECT COleDropTarget::OnDragScroll(DWORD keyState, CPoint point)
{
    (void)keyState, (void)point;
    return DROPEFFECT_NONE;
}

bool COleDropTarget::Register(CWnd* wnd)
{
    // The old window is given up before the new one is tried, so a failed call leaves the target
    // with no window.
    Revoke();
    if (!wnd || !DragDrop() || !DragDrop()->RegisterDropTarget(wnd, this))
        return false;
    m_pWnd = wnd;
    return true;
}

void COleDropTarget::Revoke()
{
    if (!m_pWnd)
        return;
    // The backend may already be gone when a target is destroyed; the window is forgotten either
    // way, which makes a second Revoke do nothing.
    if (DragDrop())
        DragDrop()->RevokeDropTarget(m_pWnd);
    m_pWnd = nullptr;
}

DROPEFFECT DispatchDragEnter(COleDropTarget& target, COleDataObject& data, DWORD keyState,
                             CPoint point, DROPEFFECT allowed)
{
    return Limit(target.OnDragEnter(&data, keyState, point), allowed);
}

DROPEFFECT DispatchDragOver(COleDropTarget& target, COleDataObject& data, DWORD keyState,
                            CPoint point, DROPEFFECT allowed)
{
    // The scroll's own answer is dropped. Scrolling first lets OnDragOver judge the point against
    // the content now under it.
    target.OnDragScroll(keyState, point);
    return Limit(target.OnDragOver(&data, keyState, point), allowed);
}

bool DispatchDrop(COleDropTarget& target, COleDataObject& data, DROPEFFECT effect, CPoint point)
{
    // A target that refused the last move is not asked to take the drop: the drag just left.
    if (effect == DROPEFFECT_NONE)
    {
        target.OnDragLeave();
        return false;
    }
    return target.OnDrop(&data, effect, point);
}

void DispatchDragLeave(COleDropTarget& target)
{
    target.OnDragLeave();
}
