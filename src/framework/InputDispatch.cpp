/*
 * Turns a host's key, text, mouse and focus events into messages and handler calls on a window.
 * Each key or mouse event first puts its InputState in force through a CInputStateScope, so
 * GetKeyState answers from the event while handlers run. The message is then offered to
 * AfxPreTranslateMessage, and the window's handler is called only if nobody took it. Since
 * handlers may close the window, IsWindow is asked again between steps.
 */
#include "framework/InputDispatch.h"

#include "framework/WinApp.h"
#include "platform/CodePage.h"
#include "platform/Utf8.h"

namespace
{
short (*s_keyStateSource)(int) = nullptr;
const InputState* s_pInputState = nullptr; // the event being dispatched, if any

constexpr UINT kRepeatFlag = 0x4000;  // OnKeyDown / OnChar flags: the key was down before
constexpr long kRepeatBit = 1L << 30; // the same in a key message's lParam
constexpr short kDown = static_cast<short>(0x8000);

// Packs x into the low 16 bits and y into the next 16: (3, 5) becomes 0x00050003. The masks keep a
// negative x from spilling into y; -1 is stored as 0xFFFF.
std::intptr_t PointParam(CPoint pt)
{
    return static_cast<std::intptr_t>((static_cast<std::uint32_t>(pt.y & 0xFFFF) << 16) |
                                      static_cast<std::uint32_t>(pt.x & 0xFFFF));
}

// Down, and a double-click of a button other than the left, leave the switch for the button-down
// messages at the end. The back and forward buttons share one message pair, so DispatchMouse looks
// at the input again to tell them apart.
UINT MouseMessage(const MouseInput& input)
{
    if (input.button == MouseButton::Back || input.button == MouseButton::Forward)
        return input.action == MouseAction::Up ? WM_XBUTTONUP : WM_XBUTTONDOWN;
    switch (input.action)
    {
    case MouseAction::Move:
        return WM_MOUSEMOVE;
    case MouseAction::Down:
        break;
    case MouseAction::Up:
        return input.button == MouseButton::Left    ? WM_LBUTTONUP
               : input.button == MouseButton::Right ? WM_RBUTTONUP
                                                    : WM_MBUTTONUP;
    case MouseAction::DoubleClick:
        // Only the left button asks for double-clicks; a second right press stays a press.
        if (input.button == MouseButton::Left)
            return WM_LBUTTONDBLCLK;
        break;
    }
    return input.button == MouseButton::Left    ? WM_LBUTTONDOWN
           : input.button == MouseButton::Right ? WM_RBUTTONDOWN
                                                : WM_MBUTTONDOWN;
}
} // namespace

short GetKeyState(int virtualKey)
{
    // During an event the modifiers and the two listed buttons come from its snapshot, even if the
    // key has been let go since. Other keys, and calls outside an event, go to the installed
    // source, or read as up without one.
    if (s_pInputState)
    {
        const InputState& s = *s_pInputState;
        switch (virtualKey)
        {
        case VK_SHIFT:
            return (s.nKeys & MK_SHIFT) ? kDown : 0;
        case VK_CONTROL:
            return (s.nKeys & MK_CONTROL) ? kDown : 0;
        case VK_MENU:
            return s.bAlt ? kDown : 0;
        case VK_LBUTTON:
            return (s.nKeys & MK_LBUTTON) ? kDown : 0;
        case VK_RBUTTON:
            return (s.nKeys & MK_RBUTTON) ? kDown : 0;
        default:
            break;
        }
    }
    return s_keyStateSource ? s_keyStateSource(virtualKey) : 0;
}

void SetKeyStateSource(short (*source)(int virtualKey))
{
    s_keyStateSource = source;
}

// The state is copied, so the caller's need not outlive the scope. The saved pointer lets an event
// dispatched from inside a handler give the outer event its state back, which needs scopes to end
// in reverse order.
CInputStateScope::CInputStateScope(const InputState& state)
    : m_pPrevious(s_pInputState), m_state(state)
{
    s_pInputState = &m_state;
}

CInputStateScope::~CInputStateScope()
{
    s_pInputState = m_pPrevious;
}

KeyRoute DispatchKeyPress(CWnd& wnd, const KeyPress& key)
{
    CInputStateScope scope(key.state);
    // Key code 0 stands for text without a key of its own: no key message is sent, and the
    // characters go out directly unless Alt is held.
    if (key.vk != 0)
    {
        MSG msg;
        msg.message = key.state.bAlt ? WM_SYSKEYDOWN : WM_KEYDOWN;
        msg.wParam = static_cast<std::uintptr_t>(key.vk);
        // The low bits hold a repeat count of 1; bit 30 says the key was already down, which marks
        // an auto-repeat.
        msg.lParam = 1 | (key.bAutoRepeat ? kRepeatBit : 0);
        if (AfxPreTranslateMessage(&wnd, msg))
            return KeyRoute::Translated;
        // An Alt combination nobody took ends here: the window gets neither OnKeyDown nor the
        // characters.
        if (key.state.bAlt)
            return KeyRoute::Unhandled;
        // A key table's command may have closed the window. The key still counts as used, so the
        // answer is not Unhandled.
        if (!wnd.IsWindow())
            return KeyRoute::Dispatched;
        wnd.OnKeyDown(static_cast<UINT>(key.vk), 1, key.bAutoRepeat ? kRepeatFlag : 0);
    }
    else if (key.state.bAlt)
        return KeyRoute::Unhandled;
    DispatchChars(wnd, key.chars, key.bAutoRepeat);
    return KeyRoute::Dispatched;
}

void DispatchKeyRelease(CWnd& wnd, int vk, const InputState& state)
{
    if (vk == 0)
        return;
    CInputStateScope scope(state);
    MSG msg;
    msg.message = state.bAlt ? WM_SYSKEYUP : WM_KEYUP;
    msg.wParam = static_cast<std::uintptr_t>(vk);
    // A release carries a count of 1, with bit 30 (was down) and bit 31 (is going up) set.
    msg.lParam = 1 | kRepeatBit | (1L << 31);
    AfxPreTranslateMessage(&wnd, msg);
}

void DispatchChars(CWnd& wnd, const std::string& bytes, bool bAutoRepeat)
{
    const bool utf8 = wnd.IsTextUtf8();
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t i = 0;
    while (i < bytes.size())
    {
        if (!wnd.IsWindow())
            return;
        // One character: a UTF-8 sequence carries its code point, as a key table reads a
        // character, and goes to a code-page window as its byte when the code page has one (the
        // window decides about one it has not); a byte of no valid sequence goes alone.
        std::size_t length = 1;
        char32_t code = s[i];
        std::string ch;
        if (s[i] >= 0x80)
        {
            // The bytes C3 A9 give length 2 and code U+00E9. A UTF-8 window gets both bytes in
            // OnChar; a code-page window gets the single byte E9, with the same value in wParam.
            const int n = DecodeUtf8Sequence(s + i, bytes.size() - i, code);
            unsigned char byte = 0;
            if (n > 0)
                length = static_cast<std::size_t>(n);
            else if (utf8)
                code = InvalidByteStandIn;
            if (!utf8 && n > 0 && CodePointToWindows1252(code, byte))
            {
                ch.assign(1, static_cast<char>(byte));
                code = byte;
            }
        }
        if (ch.empty())
            ch = bytes.substr(i, length);
        i += length;
        MSG msg;
        msg.message = WM_CHAR;
        msg.wParam = code;
        msg.lParam = 1 | (bAutoRepeat ? kRepeatBit : 0);
        if (!AfxPreTranslateMessage(&wnd, msg) && wnd.IsWindow())
            wnd.OnChar(ch, 1, bAutoRepeat ? kRepeatFlag : 0);
    }
}

void DispatchMouse(CWnd& wnd, const MouseInput& input)
{
    CWnd* target = &wnd;
    CPoint pt = input.pt;
    CWnd* capture = CWnd::GetCapture();
    if (capture && capture != &wnd && capture->IsWindow() && wnd.IsWindow())
    {
        // The capturing window hears of it, in its own client coordinates.
        const CPoint from = wnd.GetHost()->ClientOrigin();
        // Goes through screen coordinates: with origins (100, 50) and (300, 80), the point (210,
        // 40) becomes (10, 10) in the capturing window.
        const CPoint to = capture->GetHost()->ClientOrigin();
        pt = CPoint(pt.x + from.x - to.x, pt.y + from.y - to.y);
        target = capture;
    }
    if (!target->IsWindow())
        return;
    // Outside the client area a move or a release reaches only the window holding the mouse.
    if (!capture && input.action != MouseAction::Down && input.action != MouseAction::DoubleClick &&
        !target->GetClientRect().PtInRect(pt))
        return;

    CInputStateScope scope(input.state);
    // While a window holds the mouse, the cursor stays as that window set it. Otherwise a window
    // that does not choose one in OnSetCursor gets the arrow, unless the call closed it.
    if (!capture && (input.action == MouseAction::Move || input.action == MouseAction::Down ||
                     input.action == MouseAction::DoubleClick))
    {
        if (!target->OnSetCursor(HTCLIENT) && target->IsWindow())
            target->SetCursor(CursorShape::Arrow);
    }
    MSG msg;
    msg.message = MouseMessage(input);
    msg.wParam = input.state.nKeys;
    msg.lParam = PointParam(pt);
    if (AfxPreTranslateMessage(target, msg) || !target->IsWindow())
        return;
    const UINT flags = input.state.nKeys;
    switch (msg.message)
    {
    case WM_MOUSEMOVE:
        target->OnMouseMove(flags, pt);
        break;
    case WM_LBUTTONDOWN:
        target->OnLButtonDown(flags, pt);
        break;
    case WM_LBUTTONUP:
        target->OnLButtonUp(flags, pt);
        break;
    case WM_LBUTTONDBLCLK:
        target->OnLButtonDblClk(flags, pt);
        break;
    case WM_RBUTTONDOWN:
        target->OnRButtonDown(flags, pt);
        break;
    case WM_RBUTTONUP:
        target->OnRButtonUp(flags, pt);
        break;
    case WM_MBUTTONDOWN:
        target->OnMButtonDown(flags, pt);
        break;
    case WM_XBUTTONDOWN:
        // WM_XBUTTONDOWN does not say which of the two buttons it was, so that is read from the
        // input.
        target->OnXButtonDown(flags, input.button == MouseButton::Back ? XBUTTON1 : XBUTTON2, pt);
        break;
    default:
        break; // a middle release has no handler
    }
}

void DispatchFocus(CWnd& wnd, bool bGained)
{
    if (!wnd.IsWindow())
        return;
    if (bGained)
        wnd.OnSetFocus();
    else
        wnd.OnKillFocus();
}
