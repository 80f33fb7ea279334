#pragma once
// The headless window for tests: the client size is set by the test, every service call is
// recorded, timers fire when the test says so, and drawing lands in a CHeadlessDrawLog.

#include <map>
#include <memory>
#include <vector>

#include "platform/Wnd.h"
#include "platform/headless/HeadlessDC.h"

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
    // Gives or takes the keyboard focus, with WM_SETFOCUS / WM_KILLFOCUS.
    void Focus(bool focused);
    void FireTimer(UINT id);
    CWnd* GetWindow() const { return m_pWnd; }

    // IWindowHost.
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
    void SetCaretPos(CPoint pt) override { m_caretPos = pt; }
    void ShowCaret() override { m_bCaretVisible = m_bCaretCreated; }
    void HideCaret() override { m_bCaretVisible = false; }
    void SetFocus() override;
    bool HasFocus() const override { return m_bFocus; }
    void SetCapture() override { m_bCapture = true; }
    void ReleaseCapture() override { m_bCapture = false; }
    bool HasCapture() const override { return m_bCapture; }
    void SetTimer(UINT id, UINT elapseMs) override { m_timers[id] = elapseMs; }
    void KillTimer(UINT id) override { m_timers.erase(id); }
    void SetCursor(CursorShape shape, int resourceId) override;
    CPoint GetCursorPos() const override { return m_cursorPos; }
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
    SCROLLINFO m_scrollInfo[2]; // by SB_HORZ / SB_VERT, as last set (masks merged)
    int m_nSetScrollInfoCalls[2] = {0, 0};
    int m_nTrackPos[2] = {0, 0}; // answered as the thumb's track position
    bool m_bCaretCreated = false;
    bool m_bCaretGray = false;
    bool m_bCaretVisible = false;
    CSize m_caretSize;
    CPoint m_caretPos;
    int m_nCaretsCreated = 0;
    bool m_bFocus = false;
    bool m_bCapture = false;
    std::map<UINT, UINT> m_timers;
    CursorShape m_cursor = CursorShape::Arrow;
    int m_nCursorResource = 0;
    int m_nCursorSets = 0;
    CPoint m_cursorPos;
    std::shared_ptr<CHeadlessDrawLog> m_log;
    CSize m_cell{8, 16};            // cell of the default font of the window's contexts
    std::unique_ptr<CFont> m_pFont; // the window's own font (WM_GETFONT); may be reset

private:
    CWnd* m_pWnd = nullptr;
};

// Key state for tests: keys held down answer with the high bit set through GetKeyState.
void SetHeadlessKeyDown(int virtualKey, bool down);
void ReleaseHeadlessKeys();
