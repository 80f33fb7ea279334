#include "platform/headless/HeadlessWindowHost.h"

#include <bitset>

#include "platform/headless/HeadlessGraphics.h"

namespace
{
std::bitset<256> s_keysDown;

short HeadlessKeyState(int virtualKey)
{
    if (virtualKey < 0 || virtualKey > 255)
        return 0;
    return s_keysDown.test(static_cast<std::size_t>(virtualKey)) ? static_cast<short>(0x8000) : 0;
}
} // namespace

void SetHeadlessKeyDown(int virtualKey, bool down)
{
    SetKeyStateSource(&HeadlessKeyState);
    if (virtualKey >= 0 && virtualKey <= 255)
        s_keysDown.set(static_cast<std::size_t>(virtualKey), down);
}

void ReleaseHeadlessKeys()
{
    s_keysDown.reset();
}

CHeadlessWindowHost::CHeadlessWindowHost(int width, int height)
    : m_rcClient(0, 0, width, height), m_log(std::make_shared<CHeadlessDrawLog>())
{
    LOGFONT lf;
    lf.lfWeight = FW_NORMAL;
    lf.SetFaceName("System");
    m_pFont = std::make_unique<CHeadlessFont>(lf, m_cell);
}

CHeadlessWindowHost::~CHeadlessWindowHost()
{
    if (m_pWnd)
        m_pWnd->AttachHost(nullptr);
}

bool CHeadlessWindowHost::Create(CWnd& wnd)
{
    m_pWnd = &wnd;
    wnd.AttachHost(this);
    if (wnd.OnCreate() == -1)
    {
        wnd.AttachHost(nullptr);
        m_pWnd = nullptr;
        return false;
    }
    wnd.OnSize(0, m_rcClient.Width(), m_rcClient.Height());
    return true;
}

void CHeadlessWindowHost::Destroy()
{
    if (!m_pWnd)
        return;
    m_pWnd->OnDestroy();
    m_pWnd->AttachHost(nullptr);
    m_pWnd = nullptr;
}

void CHeadlessWindowHost::Resize(int width, int height)
{
    m_rcClient = CRect(0, 0, width, height);
    if (m_pWnd)
        m_pWnd->OnSize(0, width, height);
}

void CHeadlessWindowHost::Paint()
{
    if (!m_pWnd)
        return;
    CHeadlessDC dc(m_log, m_cell);
    m_pWnd->OnPaint(&dc);
}

void CHeadlessWindowHost::Focus(bool focused)
{
    if (focused == m_bFocus)
        return;
    m_bFocus = focused;
    if (!m_pWnd)
        return;
    if (focused)
        m_pWnd->OnSetFocus();
    else
        m_pWnd->OnKillFocus();
}

void CHeadlessWindowHost::FireTimer(UINT id)
{
    if (m_pWnd && m_timers.count(id))
        m_pWnd->OnTimer(id);
}

void CHeadlessWindowHost::InvalidateRect(const CRect* rect, bool erase)
{
    Invalidation inv;
    inv.whole = rect == nullptr;
    inv.rect = rect ? *rect : m_rcClient;
    inv.erase = erase;
    m_invalidations.push_back(inv);
}

void CHeadlessWindowHost::ScrollWindow(int dx, int dy, const CRect* scrollRect,
                                       const CRect* clipRect)
{
    Scroll s;
    s.dx = dx;
    s.dy = dy;
    s.hasScrollRect = scrollRect != nullptr;
    if (scrollRect)
        s.scrollRect = *scrollRect;
    s.hasClipRect = clipRect != nullptr;
    if (clipRect)
        s.clipRect = *clipRect;
    m_scrolls.push_back(s);
    // As on the desktop, a caret inside the scrolled area moves with it.
    const CRect area = scrollRect ? *scrollRect : m_rcClient;
    if (m_bCaretCreated && area.PtInRect(m_caretPos))
        m_caretPos = CPoint(m_caretPos.x + dx, m_caretPos.y + dy);
}

void CHeadlessWindowHost::SetScrollInfo(int bar, const SCROLLINFO& info, bool redraw)
{
    (void)redraw;
    if (bar != SB_HORZ && bar != SB_VERT)
        return;
    SCROLLINFO& si = m_scrollInfo[bar];
    if (info.fMask & SIF_RANGE)
    {
        si.nMin = info.nMin;
        si.nMax = info.nMax;
    }
    if (info.fMask & SIF_PAGE)
        si.nPage = info.nPage;
    if (info.fMask & SIF_POS)
    {
        si.nPos = info.nPos;
        m_nTrackPos[bar] = info.nPos;
    }
    si.fMask = info.fMask;
    ++m_nSetScrollInfoCalls[bar];
}

bool CHeadlessWindowHost::GetScrollInfo(int bar, SCROLLINFO& info) const
{
    if (bar != SB_HORZ && bar != SB_VERT)
        return false;
    CopyScrollInfo(m_scrollInfo[bar], m_nTrackPos[bar], info);
    return true;
}

void CHeadlessWindowHost::CreateCaret(int width, int height)
{
    // A fresh caret starts hidden, as on the desktop.
    m_bCaretCreated = true;
    m_bCaretGray = false;
    m_bCaretVisible = false;
    m_caretSize = CSize(width, height);
    ++m_nCaretsCreated;
}

void CHeadlessWindowHost::SetFocus()
{
    Focus(true);
}

void CHeadlessWindowHost::SetCursor(CursorShape shape, int resourceId)
{
    m_cursor = shape;
    m_nCursorResource = shape == CursorShape::Resource ? resourceId : 0;
    ++m_nCursorSets;
}

std::unique_ptr<CDC> CHeadlessWindowHost::GetDC()
{
    return std::make_unique<CHeadlessDC>(m_log, m_cell);
}

void CHeadlessWindowHost::Clear()
{
    m_invalidations.clear();
    m_scrolls.clear();
    m_nUpdateWindowCalls = 0;
    m_nSetScrollInfoCalls[0] = m_nSetScrollInfoCalls[1] = 0;
    m_nCaretsCreated = 0;
    m_nCursorSets = 0;
    m_log->Clear();
}
