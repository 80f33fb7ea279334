#pragma once
// CWnd is the program's side of a window: it asks its host (the backend's side) for window
// services and receives the window's messages as virtual calls. A CWnd without a host is
// not (yet) a window: services then do nothing and answer empty values.

#include <memory>
#include <string>

#include "framework/CmdTarget.h"
#include "platform/WindowHost.h"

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
    // The mouse's back (XBUTTON1) or forward (XBUTTON2) button pressed.
    virtual void OnXButtonDown(UINT flags, UINT button, CPoint pt)
    {
        (void)flags, (void)button, (void)pt;
    }
    virtual void OnMouseMove(UINT flags, CPoint pt) { (void)flags, (void)pt; }
    // WM_CONTEXTMENU: the user asked for the window's context menu (right button released,
    // the menu key). point is in client coordinates of this window.
    virtual void OnContextMenu(CWnd* pWnd, CPoint point) { (void)pWnd, (void)point; }
    virtual void OnTimer(UINT id) { (void)id; }
    virtual void OnKeyDown(UINT vk, UINT repeat, UINT flags)
    {
        (void)vk, (void)repeat, (void)flags;
    }
    // One typed character, as its bytes in this window's encoding: a whole UTF-8 sequence, or
    // one byte through the code page (a byte of no valid UTF-8 sequence comes alone too). A
    // character the code page has no byte for comes as its UTF-8 sequence.
    virtual void OnChar(const std::string& ch, UINT repeat, UINT flags)
    {
        (void)ch, (void)repeat, (void)flags;
    }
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
