#pragma once
// The main frame's MDI client: a QMdiArea whose background the program may paint. A CWnd
// bound to it (SetWnd) gets the area's size changes and, on each paint, OnEraseBkgnd (over
// the area's own background) and OnPaint.

#include <QMdiArea>

#include "framework/Wnd.h"

class CQtMdiArea final : public QMdiArea, public IWindowHost
{
public:
    explicit CQtMdiArea(QWidget* parent = nullptr);
    ~CQtMdiArea() override;

    void SetWnd(CWnd* wnd);
    CWnd* GetWnd() const { return m_pWnd; }

    CRect GetClientRect() const override;
    void InvalidateRect(const CRect* rect, bool erase) override;
    void ScrollWindow(int, int, const CRect*, const CRect*) override {}
    void UpdateWindow() override;
    void SetScrollInfo(int, const SCROLLINFO&, bool) override {}
    bool GetScrollInfo(int, SCROLLINFO&) const override { return false; }
    void CreateCaret(int, int) override {}
    void SetCaretPos(CPoint) override {}
    void ShowCaret() override {}
    void HideCaret() override {}
    void SetFocus() override { setFocus(); }
    bool HasFocus() const override { return hasFocus(); }
    void SetCapture() override {}
    void ReleaseCapture() override {}
    bool HasCapture() const override { return false; }
    void SetTimer(UINT, UINT) override {}
    void KillTimer(UINT) override {}
    void SetCursor(CursorShape, int) override {}
    CPoint GetCursorPos() const override;
    CPoint ClientOrigin() const override;
    std::unique_ptr<CDC> GetDC() override;
    CFont* GetFont() const override;

    int PaintCount() const { return m_nPaints; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    CWnd* m_pWnd = nullptr;
    int m_nPaints = 0;
};
