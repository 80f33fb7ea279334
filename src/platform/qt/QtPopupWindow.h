#pragma once
// Pop-up windows on Qt: a frameless top-level widget that hosts one CWnd (paint, timers),
// belongs to its owner's top-level window and never takes the focus. Its key presses and
// clicks reach the program through the window system's application-wide filter, as those of
// every window do.

#include <map>
#include <memory>

#include <QTimer>
#include <QWidget>

#include "framework/Wnd.h"
#include "platform/PopupWindow.h"

class CQtPopupHost final : public QWidget, public IWindowHost
{
    Q_OBJECT

public:
    CQtPopupHost(CWnd* wnd, QWidget* owner, CSize size);
    ~CQtPopupHost() override;

    // Sends OnCreate; false (and unbound) when it answers -1.
    bool Create();
    // Sends OnDestroy and unbinds the window; the widget stays until deleted.
    void Detach();
    CWnd* GetWnd() const { return m_pWnd; }

    CRect GetClientRect() const override;
    void InvalidateRect(const CRect* rect, bool erase) override;
    void ScrollWindow(int dx, int dy, const CRect* scrollRect, const CRect* clipRect) override;
    void UpdateWindow() override;
    void SetScrollInfo(int, const SCROLLINFO&, bool) override {}
    bool GetScrollInfo(int, SCROLLINFO&) const override { return false; }
    void CreateCaret(int, int) override {}
    void SetCaretPos(CPoint) override {}
    void ShowCaret() override {}
    void HideCaret() override {}
    void SetFocus() override {}
    bool HasFocus() const override { return false; }
    void SetCapture() override {}
    void ReleaseCapture() override {}
    bool HasCapture() const override { return false; }
    void SetTimer(UINT id, UINT elapseMs) override;
    void KillTimer(UINT id) override;
    void SetCursor(CursorShape, int) override {}
    CPoint GetCursorPos() const override;
    CPoint ClientOrigin() const override;
    std::unique_ptr<CDC> GetDC() override;
    CFont* GetFont() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // A press of the left button goes to the window; the pop-up takes no focus for it.
    void mousePressEvent(QMouseEvent* event) override;

private:
    CWnd* m_pWnd;
    bool m_bCreated = false;
    std::map<UINT, std::unique_ptr<QTimer>> m_timers;
};

class CQtPopupWindows final : public IPopupWindows
{
public:
    ~CQtPopupWindows() override;

    bool CreatePopup(CWnd& wnd, CWnd* owner, CSize size) override;
    void CenterPopup(CWnd& wnd) override;
    void PlacePopup(CWnd& wnd, const CRect& screen, int flipBy) override;
    void DestroyPopup(CWnd& wnd) override;
    // Bitmap resource N is the picture ":/images/bitmap_N.png".
    std::unique_ptr<CBitmap> LoadBitmap(int id) override;

    // The live pop-up widget of wnd, or null.
    CQtPopupHost* Find(const CWnd* wnd) const;

private:
    std::map<const CWnd*, CQtPopupHost*> m_hosts;
};
