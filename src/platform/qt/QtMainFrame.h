/*
 * Connects a framework frame to a Qt main window in both directions. The framework drives the
 * window through the IFrameHost overrides, while Qt's signals and events go back to the CFrameWnd
 * as commands, menu prompts, timer ticks, layout changes and dropped files. The MDI client has to
 * be created before any child frame, and the arranging calls do nothing without it. Closing and
 * file drops are passed on from a zero-delay timer, after Qt's own handler has returned.
 */
#pragma once
// A top-level frame on Qt: a QMainWindow with the menu bar built from the frame's CMenu, one
// QAction per command id (shared by menu items and toolbar buttons, which gives menu items
// their button's image), dockable toolbars, a status bar of labels and, for the main frame,
// a CQtMdiArea holding the child frames.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include "framework/Menu.h"
#include "platform/WindowSystem.h"

class QAction;
class QLabel;
class QMenu;
class QToolBar;
class CQtMdiArea;
class CQtChildFrameHost;

// Closing does not delete the object, because the constructor turns WA_DeleteOnClose off; its
// lifetime is its owner's business.
class CQtMainWindow final : public QMainWindow, public IFrameHost
{
public:
    // Size and position are settled separately, and each pair counts only if both values are
    // given: cx = 800 with cy = CW_USEDEFAULT ignores the 800. Otherwise the first-start rectangle
    // is used if it is at least 320 by 200; failing that the size is 900 by 650 and the position
    // is left to Qt.
    CQtMainWindow(CFrameWnd* frame, const CREATESTRUCT& cs);
    // Child hosts may outlive this window, so each is told to forget it.
    ~CQtMainWindow() override;

    CFrameWnd* GetFrame() const { return m_pFrame; }
    CQtMdiArea* GetMdiArea() const { return m_pMdiArea; }
    // The action of a command id, made on first use.
    QAction* ActionFor(UINT id);
    // Returns nullptr for an id that has no action yet, where ActionFor would make one.
    QAction* FindAction(UINT id) const;
    QToolBar* FindToolBar(UINT barId) const;
    QLabel* FindPane(UINT barId, int index) const;
    // Must run before a child host is destroyed, since activation, child order and the destructor
    // all follow the raw pointers in m_children.
    void ForgetChild(CQtChildFrameHost* child);

    // Window.
    void SetWindowText(const std::string& text) override;
    std::string GetWindowText() const override;
    void ShowWindow(int nCmdShow) override;
    bool IsWindowVisible() const override { return isVisible(); }
    bool IsZoomed() const override { return isMaximized(); }
    bool IsIconic() const override { return isMinimized(); }
    // Minimised is tested before maximised, so a window that is both is reported as
    // SW_SHOWMINIMIZED.
    bool GetWindowPlacement(WINDOWPLACEMENT& wp) const override;
    // Leaves the maximised or minimised state before setting the geometry, so that the rectangle
    // becomes the normal one, and applies showCmd last.
    bool SetWindowPlacement(const WINDOWPLACEMENT& wp) override;
    void SetIcon(int iconId) override;
    void BringToFront() override;
    void RedrawAll() override;
    void DragAcceptFiles(bool bAccept) override { setAcceptDrops(bAccept); }

    // This window takes no view of its own: creation reports failure and the other two calls do
    // nothing.
    bool CreateViewClient(CView*) override { return false; }
    void DestroyViewClient(CView*) override {}
    void SetActiveView(CView*) override {}

    // Also installs the application-wide event filter that Ctrl+Tab, pane changes and toolbar
    // prompts depend on. A second call keeps the existing area and returns true.
    bool CreateMDIClient() override;
    IWindowHost* GetMDIClientHost() override;
    void SetMDIClientWindow(CWnd* wnd) override;
    // The caller owns the host returned; m_children only notes it. Without an MDI area or a child
    // the result is nullptr.
    std::unique_ptr<IFrameHost> CreateMDIChild(CMDIChildWnd* child,
                                               const CREATESTRUCT& cs) override;
    void MDIActivate(IFrameHost* child) override;
    // In an area of 1000 by 800 each window gets 750 by 600. With a 24 pixel title bar the ninth
    // sits at 192; the tenth would end at 216 + 600 = 816, past the bottom, so it starts again at
    // 0.
    void MDICascade() override;
    void MDITile() override;
    void MDIIconArrange() override;
    void MDIMaximize(IFrameHost* child) override;
    void MDISetTabbedView(bool bTabs) override;
    // Hidden children are included, and dragging a tab changes the order.
    std::vector<CMDIChildWnd*> MDIChildOrder() const override;

    void SetMenuBar(const CMenu* menu) override;
    void SetCommandState(UINT id, const CCmdUI& ui) override;

    bool CreateToolBar(UINT barId, DWORD style, const std::vector<ToolButtonInfo>& buttons,
                       const std::string& imagePath, CSize imageSize) override;
    bool CreateStatusBar(UINT barId, DWORD style) override;
    void SetStatusPanes(UINT barId, const std::vector<StatusPaneInfo>& panes) override;
    void SetPaneText(UINT barId, int index, const std::string& text, bool bEnabled) override;
    void SetBarStyle(UINT barId, DWORD style) override;
    void ShowControlBar(UINT barId, bool bShow) override;
    bool IsControlBarVisible(UINT barId) const override;
    void EnableDocking(DWORD dockStyle) override;
    void DockControlBar(UINT barId, UINT dockBarId) override;
    std::string SaveBarState() const override;
    bool LoadBarState(const std::string& state) override;

    // Dock panes (QtDockPanes.cpp): a QDockWidget holding a QListWidget each.
    bool CreateDockPane(UINT paneId, const std::string& title, UINT dockBarId, bool bVisible,
                        IDockPaneClient* client) override;
    void SetDockPaneRows(UINT paneId, const std::vector<std::string>& rows) override;
    void SelectDockPaneRow(UINT paneId, int row) override;
    void AppendDockPaneRows(UINT paneId, const std::vector<std::string>& rows,
                            const std::vector<PaneRowMark>& marks) override;
    void SetDockPaneMultiSelect(UINT paneId, bool bMulti) override;
    void SelectAllDockPaneRows(UINT paneId) override;
    std::vector<int> GetDockPaneSelectedRows(UINT paneId) const override;
    void SetDockPaneHeader(UINT paneId, const std::string& text, const std::string& buttonText,
                           bool bButtonEnabled) override;
    void AppendDockPaneRows(UINT paneId, const std::vector<std::string>& rows,
                            const std::vector<COLORREF>& colors) override;
    void RemoveDockPaneRows(UINT paneId, int count) override;
    void ShowDockPaneInput(UINT paneId, bool bShow, const std::string& hint) override;
    void SetDockPaneDimmedRows(UINT paneId, const std::vector<bool>& dimmed) override;
    bool FocusDockPane(UINT paneId) override;
    UINT FocusedDockPane() const override;
    std::string SaveDockPanePlace(UINT paneId) const override;
    bool RestoreDockPanePlace(UINT paneId, const std::string& place) override;
    class QDockWidget* FindDockPane(UINT paneId) const;

    CRect GetClientRect() const override;
    void InvalidateRect(const CRect* rect, bool erase) override;
    // Paints at once, unlike InvalidateRect, which queues an update.
    void UpdateWindow() override { repaint(); }
    void SetFocus() override { setFocus(); }
    // Repeats until killed. Calling it again for the same id restarts that timer with the new
    // interval.
    void SetTimer(UINT id, UINT elapseMs) override;
    void KillTimer(UINT id) override;
    bool HasFocus() const override { return hasFocus(); }
    std::unique_ptr<CDC> GetDC() override;
    CFont* GetFont() const override;

protected:
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Always ignores the event, so Qt never closes the window by itself; the frame's OnClose
    // decides.
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildPopup(QMenu* menu, const CMenuItem& popup);
    void OnSubWindowActivated(class QMdiSubWindow* sub);
    std::vector<std::string> DroppedFiles(const class QMimeData* mime) const;
    // Silent while the window is not visible, so moving and sizing it before it shows does not
    // count as a layout change.
    void TellLayoutChanged();
    // A key press for the frame's key table, as one that no view takes; true when it ran.
    bool OfferFrameKey(QKeyEvent* event);
    // Escape and the pane keys in a pane's list; true when taken.
    bool PaneKey(QObject* watched, QKeyEvent* event);
    void PaneFocusChanged(QObject* watched, bool bFocus);

    CFrameWnd* m_pFrame;
    // Null until CreateMDIClient; as the central widget it is then deleted by Qt with the window.
    CQtMdiArea* m_pMdiArea = nullptr;
    std::map<UINT, QAction*> m_actions;
    // KillTimer only stops a timer and leaves its entry here for the next SetTimer to reuse.
    std::map<UINT, std::unique_ptr<QTimer>> m_timers;
    // QPointer turns null when Qt deletes the menu, so an entry cannot dangle.
    std::vector<QPointer<QMenu>> m_menus;
    std::map<UINT, QToolBar*> m_toolBars;
    std::map<UINT, std::vector<QLabel*>> m_panes;
    std::vector<CQtChildFrameHost*> m_children;
    std::map<UINT, class QDockWidget*> m_dockPanes;
    std::map<UINT, IDockPaneClient*> m_dockClients;
    DWORD m_dwDocking = 0;
};

// Qt text from the program's bytes (names and paths are the system's, texts plain ASCII).
QString QtFrameText(const std::string& text);
