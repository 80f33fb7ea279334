/*
 * Declares the three objects behind one child window: the host that the frame talks to, the
 * sub-window it creates, and the client widget inside that. Calls from the frame go down through
 * the host to the widgets, while paint, size and close events come back up through the client and
 * sub-window. Both of these have a Detach that ends the upward path, which the host uses before
 * deleting them.
 */
#pragma once
// A child frame on Qt: a QMdiSubWindow in the main window's MDI area, whose widget is a
// client area that the frame may paint (its background) and that holds the frame's view in
// a CQtViewHost. A frame with two views shows them in a vertical QSplitter, one pane above
// the other. Closing the sub-window asks the frame (OnClose), which decides.

#include <functional>
#include <vector>

#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

#include "platform/WindowSystem.h"

class CQtMainWindow;
class CQtViewHost;
class QSplitter;

// Passes its paint and size events to the frame, and is the parent of the views' widgets.
class CQtFrameClient final : public QWidget
{
public:
    explicit CQtFrameClient(CFrameWnd* frame, QWidget* parent = nullptr);
    // From here on the client paints plain window colour and reports no sizes.
    void Detach() { m_pFrame = nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CFrameWnd* m_pFrame;
};

// Never closes by itself: it refuses the close event and calls onClose afterwards.
class CQtMdiSubWindow final : public QMdiSubWindow
{
public:
    explicit CQtMdiSubWindow(std::function<void()> onClose) : m_onClose(std::move(onClose)) {}
    void Detach() { m_onClose = nullptr; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::function<void()> m_onClose;
};

// Owns the sub-window and what is in it, but not the frame or the main window. The parts of
// IFrameHost that concern an MDI area, menus or bars do nothing here and answer false, null or
// empty.
class CQtChildFrameHost final : public IFrameHost
{
public:
    CQtChildFrameHost(CQtMainWindow* main, CMDIChildWnd* child, const CREATESTRUCT& cs);
    ~CQtChildFrameHost() override;

    // Null once Qt has deleted the sub-window.
    QMdiSubWindow* SubWindow() const { return m_pSub; }
    CMDIChildWnd* GetChild() const { return m_pChild; }
    CQtViewHost* ViewHost(int index = 0) const;
    // Cuts the link to the main window; after it, SetCommandState does nothing and the destructor
    // no longer calls ForgetChild.
    void ForgetMain() { m_pMain = nullptr; }

    void SetWindowText(const std::string& text) override;
    std::string GetWindowText() const override;
    void ShowWindow(int nCmdShow) override;
    bool IsWindowVisible() const override;
    bool IsZoomed() const override;
    bool IsIconic() const override;
    bool GetWindowPlacement(WINDOWPLACEMENT& wp) const override;
    bool SetWindowPlacement(const WINDOWPLACEMENT& wp) override;
    void SetIcon(int iconId) override;
    void BringToFront() override;
    void RedrawAll() override;
    void DragAcceptFiles(bool) override {}

    bool CreateViewClient(CView* view) override;
    void DestroyViewClient(CView* view) override;
    void SetActiveView(CView* view) override;

    bool CreateMDIClient() override { return false; }
    IWindowHost* GetMDIClientHost() override { return nullptr; }
    void SetMDIClientWindow(CWnd*) override {}
    std::unique_ptr<IFrameHost> CreateMDIChild(CMDIChildWnd*, const CREATESTRUCT&) override
    {
        return nullptr;
    }
    void MDIActivate(IFrameHost*) override {}
    void MDICascade() override {}
    void MDITile() override {}
    void MDIIconArrange() override {}
    void MDIMaximize(IFrameHost*) override {}
    void MDISetTabbedView(bool) override {}
    std::vector<CMDIChildWnd*> MDIChildOrder() const override { return {}; }

    // Commands belong to the main window's actions.
    void SetMenuBar(const CMenu*) override {}
    // Hands the state on to the main window, as a child frame has no actions of its own.
    void SetCommandState(UINT id, const CCmdUI& ui) override;

    bool CreateToolBar(UINT, DWORD, const std::vector<ToolButtonInfo>&, const std::string&,
                       CSize) override
    {
        return false;
    }
    bool CreateStatusBar(UINT, DWORD) override { return false; }
    void SetStatusPanes(UINT, const std::vector<StatusPaneInfo>&) override {}
    void SetPaneText(UINT, int, const std::string&, bool) override {}
    void SetBarStyle(UINT, DWORD) override {}
    void ShowControlBar(UINT, bool) override {}
    bool IsControlBarVisible(UINT) const override { return false; }
    void EnableDocking(DWORD) override {}
    void DockControlBar(UINT, UINT) override {}
    std::string SaveBarState() const override { return {}; }
    bool LoadBarState(const std::string&) override { return false; }

    CRect GetClientRect() const override;
    void InvalidateRect(const CRect* rect, bool erase) override;
    void UpdateWindow() override;
    void SetFocus() override;
    bool HasFocus() const override;
    std::unique_ptr<CDC> GetDC() override;
    CFont* GetFont() const override;

private:
    CQtMainWindow* m_pMain;
    CMDIChildWnd* m_pChild;
    // These widgets have Qt parents that may delete them first, so each pointer becomes null by
    // itself and is tested before use.
    QPointer<CQtMdiSubWindow> m_pSub;
    QPointer<CQtFrameClient> m_pClient;
    QPointer<QSplitter> m_pSplitter; // while there are two views or more
    // In the order the views were created, which is also top to bottom in the splitter and the
    // index for ViewHost. Entries may be null until the next view is added or removed.
    std::vector<QPointer<CQtViewHost>> m_viewHosts;
};
