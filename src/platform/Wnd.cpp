/*
 * Forwards CWnd's window services to the host in m_pHost and tests that pointer on each call,
 * since a window can be used before it is bound and after it is unbound. The free functions beside
 * them need no window: key state is read through one function pointer shared by the whole program,
 * and CopyScrollInfo answers a scroll bar query from a stored state.
 */
#include "platform/Wnd.h"

namespace
{
short (*s_keyStateSource)(int) = nullptr;
}

short GetKeyState(int virtualKey)
{
    return s_keyStateSource ? s_keyStateSource(virtualKey) : 0;
}

void SetKeyStateSource(short (*source)(int virtualKey))
{
    // Passing null removes the source, and GetKeyState answers 0 again.
    s_keyStateSource = source;
}

// info.fMask is the request: fields whose bit is clear keep the caller's values. With fMask 0x0006
// (SIF_PAGE and SIF_POS) only nPage and nPos are written.
void CopyScrollInfo(const SCROLLINFO& state, int trackPos, SCROLLINFO& info)
{
    if (info.fMask & SIF_RANGE)
    {
        info.nMin = state.nMin;
        info.nMax = state.nMax;
    }
    if (info.fMask & SIF_PAGE)
        info.nPage = state.nPage;
    if (info.fMask & SIF_POS)
        info.nPos = state.nPos;
    // The track position comes from the parameter; state.nTrackPos is not read.
    if (info.fMask & SIF_TRACKPOS)
        info.nTrackPos = trackPos;
}

CRect CWnd::GetClientRect() const
{
    return m_pHost ? m_pHost->GetClientRect() : CRect();
}

void CWnd::Invalidate(bool erase)
{
    InvalidateRect(nullptr, erase);
}

void CWnd::InvalidateRect(const CRect* rect, bool erase)
{
    if (m_pHost)
        m_pHost->InvalidateRect(rect, erase);
}

void CWnd::ScrollWindow(int dx, int dy, const CRect* scrollRect, const CRect* clipRect)
{
    if (m_pHost)
        m_pHost->ScrollWindow(dx, dy, scrollRect, clipRect);
}

void CWnd::UpdateWindow()
{
    if (m_pHost)
        m_pHost->UpdateWindow();
}

void CWnd::SetScrollInfo(int bar, const SCROLLINFO& info, bool redraw)
{
    if (m_pHost)
        m_pHost->SetScrollInfo(bar, info, redraw);
}

bool CWnd::GetScrollInfo(int bar, SCROLLINFO& info, UINT mask) const
{
    // The host's GetScrollInfo has no mask parameter, so the request travels inside info. It is
    // written even when there is no host.
    info.fMask = mask;
    return m_pHost && m_pHost->GetScrollInfo(bar, info);
}

void CWnd::CreateCaret(int width, int height)
{
    if (m_pHost)
        m_pHost->CreateCaret(width, height);
}

void CWnd::CreateGrayCaret(int width, int height)
{
    if (m_pHost)
        m_pHost->CreateGrayCaret(width, height);
}

void CWnd::SetCaretPos(CPoint pt)
{
    if (m_pHost)
        m_pHost->SetCaretPos(pt);
}

void CWnd::ShowCaret()
{
    if (m_pHost)
        m_pHost->ShowCaret();
}

void CWnd::HideCaret()
{
    if (m_pHost)
        m_pHost->HideCaret();
}

void CWnd::SetFocus()
{
    if (m_pHost)
        m_pHost->SetFocus();
}

bool CWnd::HasFocus() const
{
    return m_pHost && m_pHost->HasFocus();
}

void CWnd::SetCapture()
{
    if (m_pHost)
        m_pHost->SetCapture();
}

void CWnd::ReleaseCapture()
{
    if (m_pHost)
        m_pHost->ReleaseCapture();
}

bool CWnd::HasCapture() const
{
    return m_pHost && m_pHost->HasCapture();
}

UINT CWnd::SetTimer(UINT id, UINT elapseMs)
{
    if (!m_pHost)
        return 0;
    // The host reports no result, so the caller gets its own id back; 0 means that no timer was
    // requested.
    m_pHost->SetTimer(id, elapseMs);
    return id;
}

void CWnd::KillTimer(UINT id)
{
    if (m_pHost)
        m_pHost->KillTimer(id);
}

void CWnd::SetCursor(CursorShape shape, int resourceId)
{
    if (m_pHost)
        m_pHost->SetCursor(shape, resourceId);
}

CPoint CWnd::GetCursorPos() const
{
    return m_pHost ? m_pHost->GetCursorPos() : CPoint();
}

std::unique_ptr<CDC> CWnd::GetDC()
{
    return m_pHost ? m_pHost->GetDC() : nullptr;
}

CFont* CWnd::GetFont() const
{
    return m_pHost ? m_pHost->GetFont() : nullptr;
}
