#pragma once
// CWnd is the program's side of a window: it asks its host (the backend's side) for window
// services and receives the window's messages as virtual calls. A CWnd without a host is
// not (yet) a window: services then do nothing and answer empty values.

#include <cstdint>
#include <memory>

#include "platform/CmdTarget.h"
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

class CWnd;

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
    virtual CPoint ClientOrigin() const = 0; // the client area's top left on the screen
    virtual std::unique_ptr<CDC> GetDC() = 0;
    virtual CFont* GetFont() const = 0; // the window's current font (WM_GETFONT)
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

// Key state as GetKeyState answers it: the high bit set while the key is down. The backend
// installs the source; without one every key is up.
short GetKeyState(int virtualKey);
void SetKeyStateSource(short (*source)(int virtualKey));

class CWnd : public CCmdTarget
{
public:
    CWnd() = default;
    ~CWnd() override;

    // The backend binds the window to its host when it creates it, and unbinds it when the
    // window goes away (which also ends its mouse capture).
    void AttachHost(IWindowHost* host);
    IWindowHost* GetHost() const { return m_pHost; }
    bool IsWindow() const { return m_pHost != nullptr; }

    // Services.
    CRect GetClientRect() const;
    void Invalidate(bool erase = true);
    void InvalidateRect(const CRect* rect, bool erase = true);
    void ScrollWindow(int dx, int dy, const CRect* scrollRect = nullptr,
                      const CRect* clipRect = nullptr);
    void UpdateWindow();
    void SetScrollInfo(int bar, const SCROLLINFO& info, bool redraw = true);
    bool GetScrollInfo(int bar, SCROLLINFO& info, UINT mask = SIF_ALL) const;
    void CreateCaret(int width, int height);
    void CreateGrayCaret(int width, int height);
    void SetCaretPos(CPoint pt);
    void ShowCaret();
    void HideCaret();
    void SetFocus();
    bool HasFocus() const;
    // One window at a time holds the mouse: mouse messages then go to it wherever the
    // pointer is (see DispatchMouse).
    void SetCapture();
    void ReleaseCapture();
    bool HasCapture() const;
    static CWnd* GetCapture();
    UINT SetTimer(UINT id, UINT elapseMs);
    void KillTimer(UINT id);
    void SetCursor(CursorShape shape, int resourceId = 0);
    CPoint GetCursorPos() const;
    std::unique_ptr<CDC> GetDC();
    CFont* GetFont() const;

    // Messages, called by the host. The defaults do what the window system would do alone.
    virtual int OnCreate() { return 0; } // -1 fails the creation
    virtual void OnDestroy() {}
    virtual void OnSize(UINT type, int cx, int cy)
    {
        (void)type;
        (void)cx;
        (void)cy;
    }
    virtual void OnPaint(CDC* dc) { (void)dc; }
    virtual bool OnEraseBkgnd(CDC* dc)
    {
        (void)dc;
        return false;
    }
    virtual void OnVScroll(UINT code, UINT pos) { (void)code, (void)pos; }
    virtual void OnHScroll(UINT code, UINT pos) { (void)code, (void)pos; }
    // Wheel delta in 1/120 notches, positive away from the user.
    virtual void OnMouseWheel(UINT flags, int delta, CPoint pt)
    {
        (void)flags, (void)delta, (void)pt;
    }
    virtual bool OnSetCursor(UINT hitTest)
    {
        (void)hitTest;
        return false;
    }
    virtual void OnSetFocus() {}
    virtual void OnKillFocus() {}
    virtual void OnSysColorChange() {}
    virtual void OnLButtonDown(UINT flags, CPoint pt) { (void)flags, (void)pt; }
    virtual void OnLButtonUp(UINT flags, CPoint pt) { (void)flags, (void)pt; }
    virtual void OnLButtonDblClk(UINT flags, CPoint pt) { (void)flags, (void)pt; }
    virtual void OnRButtonDown(UINT flags, CPoint pt) { (void)flags, (void)pt; }
    virtual void OnRButtonUp(UINT flags, CPoint pt) { (void)flags, (void)pt; }
    virtual void OnMButtonDown(UINT flags, CPoint pt) { (void)flags, (void)pt; }
    virtual void OnMouseMove(UINT flags, CPoint pt) { (void)flags, (void)pt; }
    // WM_CONTEXTMENU: the user asked for the window's context menu (right button released,
    // the menu key). point is in client coordinates of this window.
    virtual void OnContextMenu(CWnd* pWnd, CPoint point) { (void)pWnd, (void)point; }
    virtual void OnTimer(UINT id) { (void)id; }
    virtual void OnKeyDown(UINT vk, UINT repeat, UINT flags)
    {
        (void)vk, (void)repeat, (void)flags;
    }
    virtual void OnChar(UINT ch, UINT repeat, UINT flags) { (void)ch, (void)repeat, (void)flags; }
    // Whether text typed into this window goes to it as UTF-8 bytes rather than through the
    // code page.
    virtual bool IsTextUtf8() const { return false; }
    // A command by id (menu, accelerator, toolbar). True when handled. The default runs the
    // handler in this window's message map.
    virtual bool OnCommand(UINT id) { return OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }
    // Offered every keyboard message before it is dispatched; true consumes it.
    virtual bool PreTranslateMessage(MSG& msg)
    {
        (void)msg;
        return false;
    }

protected:
    IWindowHost* m_pHost = nullptr;
};
