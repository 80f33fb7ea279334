/*
 * Passes window services on to the attached host and, without one, does nothing or answers an
 * empty value, so callers need not test IsWindow first. The mouse capture is the one thing kept
 * here rather than in the host: a single pointer shared by all CWnd objects, which SetCapture,
 * ReleaseCapture, AttachHost and the destructor must keep in step with the hosts.
 */
#include "framework/Wnd.h"

namespace
{
// The window holding the mouse, or null. Not owned, so it has to be cleared before that window
// dies.
CWnd* s_pCapture = nullptr;
} // namespace

// Without this, GetCapture would go on answering a destroyed window. The host is neither told nor
// deleted.
CWnd::~CWnd()
{
    if (s_pCapture == this)
        s_pCapture = nullptr;
}

void CWnd::AttachHost(IWindowHost* host)
{
    // Only unbinding ends the capture; going from one host to another keeps it.
    if (!host && s_pCapture == this)
        s_pCapture = nullptr;
    m_pHost = host;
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
    // The mask is written even when there is no host, so info is changed although the answer is
    // false.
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
    if (!m_pHost)
        return;
    // The former holder's host lets go before the new one grabs. A holder that asks again skips
    // this and just repeats the grab.
    if (s_pCapture && s_pCapture != this && s_pCapture->m_pHost)
        s_pCapture->m_pHost->ReleaseCapture();
    s_pCapture = this;
    m_pHost->SetCapture();
}

void CWnd::ReleaseCapture()
{
    // As on the desktop, whichever window holds the mouse lets it go.
    CWnd* holder = s_pCapture;
    // Cleared before the hosts are called, so code they run meanwhile already finds no holder.
    s_pCapture = nullptr;
    if (holder && holder != this && holder->m_pHost)
        holder->m_pHost->ReleaseCapture();
    if (m_pHost)
        m_pHost->ReleaseCapture();
}

bool CWnd::HasCapture() const
{
    return s_pCapture == this;
}

CWnd* CWnd::GetCapture()
{
    return s_pCapture;
}

UINT CWnd::SetTimer(UINT id, UINT elapseMs)
{
    // 0 tells the caller that no timer was started.
    if (!m_pHost)
        return 0;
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
    // The caller owns the DC and has to test for null.
    return m_pHost ? m_pHost->GetDC() : nullptr;
}

CFont* CWnd::GetFont() const
{
    return m_pHost ? m_pHost->GetFont() : nullptr;
}
