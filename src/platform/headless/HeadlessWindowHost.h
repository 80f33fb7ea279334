#pragma once
// The headless window for tests: the client size is set by the test, every service call is
// recorded, timers fire when the test says so, and drawing lands in a CHeadlessDrawLog.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/InputDispatch.h"
#include "framework/Wnd.h"
#include "platform/CaretState.h"
#include "platform/ScrollBarState.h"
#include "platform/headless/HeadlessDC.h"

// The find bar's twin: what the bar shows, and the user's actions as calls.
class CHeadlessFindBar final : public IFindBarHost
{
public:
    void Show(const std::string& text, const FindBarOptions& options) override
    {
        m_strText = text;
        m_options = options;
        m_bShown = true;
        ++m_nShows;
    }
    void Hide() override { m_bShown = false; }
    bool IsShown() const override { return m_bShown; }
    void SetStatus(const std::string& text, bool bFailed) override
    {
        m_strStatus = text;
        m_bFailed = bFailed;
    }

    // The user: typing replaces the field's text; the keys of the bar.
    void Type(const std::string& text)
    {
        m_strText = text;
        if (m_pClient)
            m_pClient->OnFindBarEdited(text);
    }
    void SetOptions(const FindBarOptions& options)
    {
        m_options = options;
        if (m_pClient)
            m_pClient->OnFindBarOptions(options);
    }
    void Step(bool bBackward)
    {
        if (m_pClient)
            m_pClient->OnFindBarStep(bBackward);
    }
    void Escape()
    {
        m_bShown = false;
        if (m_pClient)
            m_pClient->OnFindBarClosed();
    }

    IFindBarClient* m_pClient = nullptr;
    std::string m_strText;
    std::string m_strStatus;
    FindBarOptions m_options;
    bool m_bShown = false;
    bool m_bFailed = false;
    int m_nShows = 0;
};

class CHeadlessWindowHost final : public IWindowHost
{
public:
    CHeadlessWindowHost(int width = 640, int height = 480);
    ~CHeadlessWindowHost() override;

    // Window life, as the window system would drive it.
    // Binds the window, sends WM_CREATE and a first WM_SIZE. False when creation fails.
    bool Create(CWnd& wnd);
    void Destroy();
    void Resize(int width, int height);
    // Paints the whole window into the log (WM_PAINT).
    void Paint();
    // Paints only `areas`, as the window system does after parts of the window were
    // invalidated: they are the context's clip rectangles.
    void Paint(const std::vector<CRect>& areas);
    // Gives or takes the keyboard focus, with WM_SETFOCUS / WM_KILLFOCUS.
    void Focus(bool focused);
    void FireTimer(UINT id);
    // Whether a timer is set, and its interval (-1: none).
    int TimerInterval(UINT id) const
    {
        auto it = m_timers.find(id);
        return it == m_timers.end() ? -1 : static_cast<int>(it->second);
    }
    CWnd* GetWindow() const { return m_pWnd; }

    // The user at the keyboard and the mouse, through the same dispatch as the real window.
    // keys: MK_SHIFT and MK_CONTROL. Without chars, the key types what it types on a US
    // keyboard (TypedChars). chars and typed text are in the window's encoding; a key held
    // down (bAutoRepeat) repeats its characters with it.
    KeyRoute PressKey(int vk, UINT keys = 0, bool alt = false);
    KeyRoute PressKey(int vk, UINT keys, bool alt, const std::string& chars,
                      bool bAutoRepeat = false);
    void ReleaseKey(int vk, UINT keys = 0, bool alt = false);
    void TypeChars(const std::string& bytes); // composed text, as an input method sends it
    // Buttons are tracked between calls: a press holds its button until its release. keys
    // adds MK_SHIFT and MK_CONTROL. A press or release away from the pointer moves it there
    // first, with a mouse move, as a real pointer gets there.
    void MouseDown(CPoint pt, MouseButton button = MouseButton::Left, UINT keys = 0);
    void MouseUp(CPoint pt, MouseButton button = MouseButton::Left, UINT keys = 0);
    void MouseMove(CPoint pt, UINT keys = 0);
    bool m_bMouseAlt = false; // mouse messages come with Alt held
    // Press, release, double-click, release: what the window system sends for two clicks.
    void DoubleClick(CPoint pt, MouseButton button = MouseButton::Left, UINT keys = 0);

    // IWindowHost.
    IFindBarHost* GetFindBar(IFindBarClient* client) override
    {
        m_findBar.m_pClient = client;
        return &m_findBar;
    }
    CHeadlessFindBar m_findBar;
    CRect GetClientRect() const override { return m_rcClient; }
    void InvalidateRect(const CRect* rect, bool erase) override;
    void ScrollWindow(int dx, int dy, const CRect* scrollRect, const CRect* clipRect) override;
    void UpdateWindow() override { ++m_nUpdateWindowCalls; }
    void SetScrollInfo(int bar, const SCROLLINFO& info, bool redraw) override;
    bool GetScrollInfo(int bar, SCROLLINFO& info) const override;
    void CreateCaret(int width, int height) override;
    void CreateGrayCaret(int width, int height) override
    {
        CreateCaret(width, height);
        m_bCaretGray = true;
    }
    void SetCaretPos(CPoint pt) override { m_caret.SetPos(pt); }
    void ShowCaret() override { m_caret.Show(); }
    void HideCaret() override { m_caret.Hide(); }
    void SetFocus() override;
    bool HasFocus() const override { return m_bFocus; }
    void SetCapture() override { m_bCapture = true; }
    void ReleaseCapture() override { m_bCapture = false; }
    bool HasCapture() const override { return m_bCapture; }
    void SetTimer(UINT id, UINT elapseMs) override { m_timers[id] = elapseMs; }
    void KillTimer(UINT id) override { m_timers.erase(id); }
    void SetCursor(CursorShape shape, int resourceId) override;
    CPoint GetCursorPos() const override { return m_cursorPos; }
    CPoint ClientOrigin() const override { return m_ptOrigin; }
    std::unique_ptr<CDC> GetDC() override;
    CFont* GetFont() const override { return m_pFont.get(); }

    // What happened, for the test to read. Clear() forgets it all.
    struct Invalidation
    {
        bool whole = false;
        CRect rect;
        bool erase = false;
    };
    struct Scroll
    {
        int dx = 0;
        int dy = 0;
        bool hasScrollRect = false;
        CRect scrollRect;
        bool hasClipRect = false;
        CRect clipRect;
    };
    void Clear();

    CRect m_rcClient;
    std::vector<Invalidation> m_invalidations;
    std::vector<Scroll> m_scrolls;
    int m_nUpdateWindowCalls = 0;
    CScrollBarState m_bars[2]; // by SB_HORZ / SB_VERT; a test may set a track position
    int m_nSetScrollInfoCalls[2] = {0, 0};
    CCaretState m_caret;
    bool m_bCaretGray = false; // the last caret made is the grey drop caret
    int m_nCaretsCreated = 0;
    bool m_bFocus = false;
    bool m_bCapture = false;
    std::map<UINT, UINT> m_timers;
    CursorShape m_cursor = CursorShape::Arrow;
    int m_nCursorResource = 0;
    int m_nCursorSets = 0;
    CPoint m_cursorPos;
    CPoint m_ptOrigin;   // where the client area sits on the screen
    UINT m_nButtons = 0; // MK_ button bits held by the test's mouse
    std::shared_ptr<CHeadlessDrawLog> m_log;
    CSize m_cell{8, 16};            // cell of the default font of the window's contexts
    std::unique_ptr<CFont> m_pFont; // the window's own font (WM_GETFONT); may be reset

private:
    InputState State(UINT keys, bool alt) const; // keys' Shift and Ctrl, the buttons held
    void SendMouse(MouseAction action, MouseButton button, CPoint pt, UINT keys);

    CWnd* m_pWnd = nullptr;
};

// What a key types on a US keyboard with these MK_SHIFT / MK_CONTROL keys held: letters,
// digits and their shifted symbols, space, Enter, Tab, Backspace, Escape; Ctrl with a letter
// types its control code.
std::string TypedChars(int vk, UINT keys);

// Key state for tests: keys held down answer with the high bit set through GetKeyState.
void SetHeadlessKeyDown(int virtualKey, bool down);
void ReleaseHeadlessKeys();
