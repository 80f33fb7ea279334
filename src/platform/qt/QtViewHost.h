#pragma once
// The Qt side of a view window: a scroll area whose viewport shows one CWnd (typically a
// CTextView). Qt events become the window's messages; the window's service calls act on the
// viewport, its scroll bars, the caret, timers and the cursor. The program decides every
// scroll: the area never moves the viewport's contents by itself.

#include <map>
#include <memory>

#include <QAbstractScrollArea>
#include <QPointer>
#include <QRegion>
#include <QTimer>

#include "framework/InputDispatch.h"
#include "framework/Wnd.h"
#include "platform/CaretState.h"
#include "platform/DragDrop.h"
#include "platform/ScrollBarState.h"

class CQtFindBar;
class QMimeData;
class QScrollBar;

class CQtViewHost final : public QAbstractScrollArea, public IWindowHost
{
    Q_OBJECT

public:
    // Binds `wnd` to this host and sends it OnCreate. The window stays the caller's and must
    // outlive the host, which sends OnDestroy and unbinds it when it goes.
    explicit CQtViewHost(CWnd* wnd, QWidget* parent = nullptr);
    ~CQtViewHost() override;

    bool IsCreated() const { return m_bCreated; } // false when OnCreate failed
    CWnd* GetWnd() const { return m_pWnd; }

    // Window services.
    CRect GetClientRect() const override;
    void InvalidateRect(const CRect* rect, bool erase) override;
    void ScrollWindow(int dx, int dy, const CRect* scrollRect, const CRect* clipRect) override;
    void UpdateWindow() override;
    void SetScrollInfo(int bar, const SCROLLINFO& info, bool redraw) override;
    bool GetScrollInfo(int bar, SCROLLINFO& info) const override;
    void CreateCaret(int width, int height) override;
    void CreateGrayCaret(int width, int height) override;
    void SetCaretPos(CPoint pt) override;
    void ShowCaret() override;
    void HideCaret() override;
    void SetFocus() override;
    bool HasFocus() const override;
    void SetCapture() override;
    void ReleaseCapture() override;
    bool HasCapture() const override;
    void SetTimer(UINT id, UINT elapseMs) override;
    void KillTimer(UINT id) override;
    void SetCursor(CursorShape shape, int resourceId) override;
    void SetToolTip(const std::string& text) override;
    CPoint GetCursorPos() const override;
    CPoint ClientOrigin() const override;
    std::unique_ptr<CDC> GetDC() override;
    CFont* GetFont() const override;
    IFindBarHost* GetFindBar(IFindBarClient* client) override;

    // Paints at once what every view asked to have painted since its last paint, with the
    // rest of their windows: the event loop calls it before its idle work.
    static void PaintWaiting();

    // The caret as it is drawn now (blink phase included); empty when it is not drawn.
    QRect VisibleCaretRect() const;
    const CCaretState& Caret() const { return m_caret; }
    // A key press the main window takes away from the MDI area's own handling.
    void PressKey(QKeyEvent* event) { keyPressEvent(event); }
    bool IsCaretGray() const { return m_bCaretGray; }

    // Drag and drop: the window's drop target (null: it takes no drops), and a drag out of
    // it. RunDrag waits until the pointer has moved far enough with the button held and
    // then runs Qt's drag loop; it takes the data and answers what the target did.
    void SetDropTarget(COleDropTarget* target);
    DROPEFFECT RunDrag(QMimeData* data, DROPEFFECT allowed);
    bool IsBarShown(int bar) const { return m_aBars[bar == SB_VERT ? SB_VERT : SB_HORZ].IsShown(); }

protected:
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QScrollBar* Bar(int bar) const;
    void ApplyScrollInfo(int bar);
    void OnBarAction(int bar, int action);
    void OnBarReleased(int bar);
    void SendScroll(int bar, UINT code, UINT pos);
    void SendMouse(QMouseEvent* event, MouseAction action);
    void UpdateCaret(bool restartBlink);
    QRect CaretRect() const;
    // Asks Qt for a paint of the area and notes it for PaintWaiting.
    void Update(const QRegion& area);
    void NoteWaiting(const QRegion& area);

    CWnd* m_pWnd = nullptr;
    bool m_bCreated = false;
    QPointer<CQtFindBar> m_pFindBar; // beside this window in the frame's layout
    bool m_bPainting = false;
    QRegion m_rgnDirty;   // invalidated and not yet painted, for UpdateWindow
    QRegion m_rgnWaiting; // asked of Qt and not yet painted, for PaintWaiting
    bool m_bListedWaiting = false;
    CScrollBarState m_aBars[2];
    bool m_bCapture = false;

    CCaretState m_caret;
    bool m_bCaretGray = false;
    bool m_bCaretBlinkOn = true;
    QRect m_rcCaretDrawn; // where the last paint drew it
    QTimer m_caretTimer;

    std::map<UINT, std::unique_ptr<QTimer>> m_timers;
    CursorShape m_cursorShape = CursorShape::Arrow;
    int m_nCursorResource = -1;

    // The drag over this window: its data (alive while the drag runs), where the pointer
    // rests and with which keys, and a timer that asks the target to scroll meanwhile.
    COleDropTarget* m_pDropTarget = nullptr;
    const QMimeData* m_pDragData = nullptr;
    CPoint m_ptDrag;
    DWORD m_dwDragKeys = 0;
    DROPEFFECT m_dragAllowed = DROPEFFECT_NONE;
    DROPEFFECT m_dragEffect = DROPEFFECT_NONE;
    QTimer m_dragScrollTimer;
    void EndDragOver();
    bool TrackDrag(QDragMoveEvent* event);
};
