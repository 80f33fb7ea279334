#pragma once
// What a backend provides for one window (IWindowHost), and the values window messages carry:
// scroll bars, mouse and key states, keyboard messages and virtual key codes.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/FindBar.h"
#include "platform/Gdi.h"
#include "platform/Types.h"

// Scroll bars.
constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;

constexpr UINT SB_LINEUP = 0;
constexpr UINT SB_LINELEFT = 0;
constexpr UINT SB_LINEDOWN = 1;
constexpr UINT SB_LINERIGHT = 1;
constexpr UINT SB_PAGEUP = 2;
constexpr UINT SB_PAGELEFT = 2;
constexpr UINT SB_PAGEDOWN = 3;
constexpr UINT SB_PAGERIGHT = 3;
constexpr UINT SB_THUMBPOSITION = 4;
constexpr UINT SB_THUMBTRACK = 5;
constexpr UINT SB_TOP = 6;
constexpr UINT SB_LEFT = 6;
constexpr UINT SB_BOTTOM = 7;
constexpr UINT SB_RIGHT = 7;
constexpr UINT SB_ENDSCROLL = 8;

constexpr UINT SIF_RANGE = 0x0001;
constexpr UINT SIF_PAGE = 0x0002;
constexpr UINT SIF_POS = 0x0004;
constexpr UINT SIF_DISABLENOSCROLL = 0x0008;
constexpr UINT SIF_TRACKPOS = 0x0010;
constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

struct SCROLLINFO
{
    UINT fMask = 0;
    int nMin = 0;
    int nMax = 0;
    UINT nPage = 0;
    int nPos = 0;
    int nTrackPos = 0;
};

// Hit-test code of the client area (WM_SETCURSOR).
constexpr UINT HTCLIENT = 1;

// Mouse-message key state bits.
constexpr UINT MK_LBUTTON = 0x0001;
constexpr UINT MK_RBUTTON = 0x0002;
constexpr UINT MK_SHIFT = 0x0004;
constexpr UINT MK_CONTROL = 0x0008;
constexpr UINT MK_MBUTTON = 0x0010;

// Cursor shapes a window can ask for. Resource cursors are named by their id.
enum class CursorShape
{
    Arrow,
    IBeam,
    Resource, // see SetCursor
};
constexpr int IDC_MARGIN_CURSOR = 22900;

// A keyboard or other window message, as offered to PreTranslateMessage.
constexpr UINT WM_KEYFIRST = 0x0100;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_KEYLAST = 0x0108;

struct MSG
{
    UINT message = 0;
    std::uintptr_t wParam = 0; // virtual key code or character byte
    std::intptr_t lParam = 0;
};

// What the backend provides for one window. The program never sees backend types.
class IWindowHost
{
public:
    virtual ~IWindowHost() = default;
    virtual CRect GetClientRect() const = 0;
    virtual void InvalidateRect(const CRect* rect, bool erase) = 0; // null: whole client area
    virtual void ScrollWindow(int dx, int dy, const CRect* scrollRect, const CRect* clipRect) = 0;
    virtual void UpdateWindow() = 0;
    virtual void SetScrollInfo(int bar, const SCROLLINFO& info, bool redraw) = 0;
    virtual bool GetScrollInfo(int bar, SCROLLINFO& info) const = 0;
    virtual void CreateCaret(int width, int height) = 0;
    // A grey caret (the drop caret); otherwise as CreateCaret.
    virtual void CreateGrayCaret(int width, int height) { CreateCaret(width, height); }
    virtual void SetCaretPos(CPoint pt) = 0;
    virtual void ShowCaret() = 0;
    virtual void HideCaret() = 0;
    virtual void SetFocus() = 0;
    virtual bool HasFocus() const = 0;
    virtual void SetCapture() = 0;
    virtual void ReleaseCapture() = 0;
    virtual bool HasCapture() const = 0;
    virtual void SetTimer(UINT id, UINT elapseMs) = 0;
    virtual void KillTimer(UINT id) = 0;
    virtual void SetCursor(CursorShape shape, int resourceId) = 0;
    virtual CPoint GetCursorPos() const = 0; // client coordinates
    // The text shown in a tooltip while the mouse rests on the window (empty: none).
    virtual void SetToolTip(const std::string& text) { (void)text; }
    virtual CPoint ClientOrigin() const = 0; // the client area's top left on the screen
    virtual std::unique_ptr<CDC> GetDC() = 0;
    virtual CFont* GetFont() const = 0; // the window's current font (WM_GETFONT)
    // The find bar below the window, made at the first call and told to `client`; null
    // where the backend has none.
    virtual IFindBarHost* GetFindBar(IFindBarClient* client)
    {
        (void)client;
        return nullptr;
    }
};

// Virtual key codes.
constexpr int VK_LBUTTON = 0x01;
constexpr int VK_RBUTTON = 0x02;
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
constexpr int VK_F1 = 0x70;
constexpr int VK_F2 = 0x71;
constexpr int VK_F3 = 0x72;
constexpr int VK_F4 = 0x73;
constexpr int VK_F5 = 0x74;
constexpr int VK_F6 = 0x75;
constexpr int VK_F7 = 0x76;
constexpr int VK_F8 = 0x77;
constexpr int VK_F9 = 0x78;
constexpr int VK_F10 = 0x79;
constexpr int VK_F11 = 0x7A;
constexpr int VK_F12 = 0x7B;
