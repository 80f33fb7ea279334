/*
 * Drives a CWnd without a real window: test calls become window handlers or go through the shared
 * input dispatch, and what the window asks of its host ends up in public members. Create must come
 * first, as input, painting and timers do nothing while no window is bound. Painting and GetDC
 * draw into the same log. Mouse position and held buttons carry over from one call to the next,
 * while the keys set by SetHeadlessKeyDown are shared by the whole process and apart from the
 * Shift and Ctrl bits passed with each event.
 */
#include "platform/headless/HeadlessWindowHost.h"

#include <bitset>

#include "platform/headless/HeadlessGraphics.h"

namespace
{
std::bitset<256> s_keysDown;

short HeadlessKeyState(int virtualKey)
{
    // Keeps the index inside the bitset, whose test() throws beyond its 256 bits.
    if (virtualKey < 0 || virtualKey > 255)
        return 0;
    return s_keysDown.test(static_cast<std::size_t>(virtualKey)) ? static_cast<short>(0x8000) : 0;
}
} // namespace

void SetHeadlessKeyDown(int virtualKey, bool down)
{
    // Installed on each call, even for a key out of range. ReleaseHeadlessKeys lifts the keys but
    // leaves this source in place.
    SetKeyStateSource(&HeadlessKeyState);
    if (virtualKey >= 0 && virtualKey <= 255)
        s_keysDown.set(static_cast<std::size_t>(virtualKey), down);
}

void ReleaseHeadlessKeys()
{
    s_keysDown.reset();
}

std::string TypedChars(int vk, UINT keys)
{
    const bool shift = keys & MK_SHIFT;
    const bool ctrl = keys & MK_CONTROL;
    if (vk >= 'A' && vk <= 'Z')
    {
        // Ctrl+C gives 'C' - 'A' + 1 = 3, with or without Shift.
        if (ctrl)
            return std::string(1, static_cast<char>(vk - 'A' + 1));
        return std::string(1, static_cast<char>(shift ? vk : vk - 'A' + 'a'));
    }
    switch (vk)
    {
    case VK_SPACE:
        return " ";
    case VK_RETURN:
        return ctrl ? "\n" : "\r";
    case VK_TAB:
        return ctrl ? "" : "\t";
    case VK_BACK:
        return ctrl ? "\x7f" : "\b";
    case VK_ESCAPE:
        return "\x1b";
    default:
        break;
    }
    // Comes after the switch because Enter, Backspace and Escape still type something with Ctrl;
    // digits and punctuation don't.
    if (ctrl)
        return {};
    if (vk >= '0' && vk <= '9')
    {
        // Indexed by the digit: Shift+2 picks element 2, '@'.
        static const char kShiftedDigits[] = ")!@#$%^&*(";
        return std::string(1, shift ? kShiftedDigits[vk - '0'] : static_cast<char>(vk));
    }
    // The punctuation keys, plain and shifted.
    struct Symbol
    {
        int vk;
        char plain;
        char shifted;
    };
    static const Symbol kSymbols[] = {
        {0xBA, ';', ':'},  {0xBB, '=', '+'}, {0xBC, ',', '<'},  {0xBD, '-', '_'},
        {0xBE, '.', '>'},  {0xBF, '/', '?'}, {0xC0, '`', '~'},  {0xDB, '[', '{'},
        {0xDC, '\\', '|'}, {0xDD, ']', '}'}, {0xDE, '\'', '"'},
    };
    for (const Symbol& sym : kSymbols)
        if (sym.vk == vk)
            return std::string(1, shift ? sym.shifted : sym.plain);
    return {};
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
    // Only detaches, without OnDestroy. A window that is still bound must therefore outlive its
    // host.
    if (m_pWnd)
        m_pWnd->AttachHost(nullptr);
}

bool CHeadlessWindowHost::Create(CWnd& wnd)
{
    m_pWnd = &wnd;
    // Attached before OnCreate so that the handler can already use the host for timers, scroll
    // bars or a caret. A result of -1 undoes the binding, and no OnSize follows.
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
    // The window is still attached here, so OnDestroy can reach its host, to kill timers for
    // example. Clearing m_pWnd afterwards makes a second Destroy harmless.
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
    Paint({m_rcClient});
}

void CHeadlessWindowHost::Paint(const std::vector<CRect>& areas)
{
    if (!m_pWnd)
        return;
    CHeadlessDC dc(m_log, m_cell);
    dc.SetClipRects(areas);
    m_pWnd->OnPaint(&dc);
}

void CHeadlessWindowHost::Focus(bool focused)
{
    if (focused == m_bFocus)
        return;
    // Set before the dispatch, so HasFocus gives the new answer inside the focus handlers.
    m_bFocus = focused;
    if (m_pWnd)
        DispatchFocus(*m_pWnd, focused);
}

InputState CHeadlessWindowHost::State(UINT keys, bool alt) const
{
    // Button bits in keys are masked out; they come from m_nButtons alone. MK_SHIFT with the left
    // button held gives MK_SHIFT | MK_LBUTTON.
    return InputState{(keys & (MK_SHIFT | MK_CONTROL)) | m_nButtons, alt};
}

KeyRoute CHeadlessWindowHost::PressKey(int vk, UINT keys, bool alt)
{
    // With Alt the key carries no characters.
    return PressKey(vk, keys, alt, alt ? std::string() : TypedChars(vk, keys));
}

KeyRoute CHeadlessWindowHost::PressKey(int vk, UINT keys, bool alt, const std::string& chars,
                                       bool bAutoRepeat)
{
    if (!m_pWnd)
        return KeyRoute::Unhandled;
    KeyPress key;
    key.vk = vk;
    key.state = State(keys, alt);
    key.bAutoRepeat = bAutoRepeat;
    key.chars = chars;
    return DispatchKeyPress(*m_pWnd, key);
}

void CHeadlessWindowHost::ReleaseKey(int vk, UINT keys, bool alt)
{
    if (m_pWnd)
        DispatchKeyRelease(*m_pWnd, vk, State(keys, alt));
}

void CHeadlessWindowHost::TypeChars(const std::string& bytes)
{
    if (m_pWnd)
        DispatchChars(*m_pWnd, bytes, false);
}

namespace
{
UINT ButtonBit(MouseButton button)
{
    switch (button)
    {
    case MouseButton::Left:
        return MK_LBUTTON;
    case MouseButton::Right:
        return MK_RBUTTON;
    case MouseButton::Middle:
        return MK_MBUTTON;
    default:
        return 0;
    }
}
} // namespace

void CHeadlessWindowHost::SendMouse(MouseAction action, MouseButton button, CPoint pt, UINT keys)
{
    // With the pointer at (0, 0), a press at (10, 5) sends a move to (10, 5) and then the press.
    // The inner call is itself a move, so it goes no deeper.
    if (action != MouseAction::Move && pt != m_cursorPos)
        SendMouse(MouseAction::Move, MouseButton::None, pt, keys);
    m_cursorPos = pt;
    // Updated before the dispatch: a press reports its own button as held, a release no longer
    // does. A move passes None, whose bit is 0, and changes nothing.
    if (action == MouseAction::Up)
        m_nButtons &= ~ButtonBit(button);
    else
        m_nButtons |= ButtonBit(button);
    if (m_pWnd)
        DispatchMouse(*m_pWnd, MouseInput{action, button, pt, State(keys, m_bMouseAlt)});
}

void CHeadlessWindowHost::MouseDown(CPoint pt, MouseButton button, UINT keys)
{
    SendMouse(MouseAction::Down, button, pt, keys);
}

void CHeadlessWindowHost::MouseUp(CPoint pt, MouseButton button, UINT keys)
{
    SendMouse(MouseAction::Up, button, pt, keys);
}

void CHeadlessWindowHost::MouseMove(CPoint pt, UINT keys)
{
    SendMouse(MouseAction::Move, MouseButton::None, pt, keys);
}

void CHeadlessWindowHost::DoubleClick(CPoint pt, MouseButton button, UINT keys)
{
    SendMouse(MouseAction::Down, button, pt, keys);
    SendMouse(MouseAction::Up, button, pt, keys);
    // Counts as a press and holds the button again, hence the second release.
    SendMouse(MouseAction::DoubleClick, button, pt, keys);
    SendMouse(MouseAction::Up, button, pt, keys);
}

void CHeadlessWindowHost::FireTimer(UINT id)
{
    // An id that was not set, or was killed, is ignored. Firing leaves the timer set, so it can
    // fire again until KillTimer.
    if (m_pWnd && m_timers.count(id))
        m_pWnd->OnTimer(id);
}

void CHeadlessWindowHost::InvalidateRect(const CRect* rect, bool erase)
{
    Invalidation inv;
    inv.whole = rect == nullptr;
    // A null rectangle means the whole client area, stored at its size at the time of the call.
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
    // The caret is told of the scroll too, with the area that the two optional rectangles leave.
    m_caret.Scroll(dx, dy, ScrolledArea(m_rcClient, scrollRect, clipRect));
}

void CHeadlessWindowHost::SetScrollInfo(int bar, const SCROLLINFO& info, bool redraw)
{
    (void)redraw;
    // bar indexes arrays of two, so other values, such as SB_BOTH, must stop here.
    if (bar != SB_HORZ && bar != SB_VERT)
        return;
    m_bars[bar].Set(info);
    ++m_nSetScrollInfoCalls[bar];
}

bool CHeadlessWindowHost::GetScrollInfo(int bar, SCROLLINFO& info) const
{
    return (bar == SB_HORZ || bar == SB_VERT) && m_bars[bar].Get(info);
}

void CHeadlessWindowHost::CreateCaret(int width, int height)
{
    m_caret.Create(width, height);
    // Reset for an ordinary caret; CreateGrayCaret sets it again after this call returns.
    m_bCaretGray = false;
    ++m_nCaretsCreated;
}

void CHeadlessWindowHost::SetFocus()
{
    Focus(true);
}

void CHeadlessWindowHost::SetCursor(CursorShape shape, int resourceId)
{
    m_cursor = shape;
    // The id counts only for the Resource shape; other shapes reset it to 0 so that no earlier id
    // lingers.
    m_nCursorResource = shape == CursorShape::Resource ? resourceId : 0;
    ++m_nCursorSets;
}

std::unique_ptr<CDC> CHeadlessWindowHost::GetDC()
{
    return std::make_unique<CHeadlessDC>(m_log, m_cell);
}

void CHeadlessWindowHost::Clear()
{
    // Only the recorded calls, counters and drawing go. Size, focus, timers, scroll bar values,
    // caret, cursor and held buttons are the window's state and stay.
    m_invalidations.clear();
    m_scrolls.clear();
    m_nUpdateWindowCalls = 0;
    m_nSetScrollInfoCalls[0] = m_nSetScrollInfoCalls[1] = 0;
    m_nCaretsCreated = 0;
    m_nCursorSets = 0;
    m_log->Clear();
}
