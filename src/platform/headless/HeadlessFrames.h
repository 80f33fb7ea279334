#pragma once
// Frames for tests: every frame, MDI child, menu bar, command state, bar and pane is kept as
// data a test can read, and the test plays the user (opens a menu, clicks a command, closes
// a window, drops files, presses a key). Views get CHeadlessWindowHosts.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/Menu.h"
#include "platform/WindowSystem.h"
#include "platform/headless/HeadlessDC.h"
#include "platform/headless/HeadlessProfile.h"
#include "platform/headless/HeadlessWindowHost.h"

class CHeadlessWindowSystem;

class CHeadlessFrameHost final : public IFrameHost
{
public:
    CHeadlessFrameHost(CHeadlessWindowSystem* system, CFrameWnd* frame,
                       CHeadlessFrameHost* mdiParent, const CREATESTRUCT& cs);
    ~CHeadlessFrameHost() override;

    // ---- What the user does ----------------------------------------------------------
    // Opens the menu bar's popup with this text ("File" or "&File"): its commands' states
    // are decided. False when there is no such popup.
    bool OpenMenu(const std::string& popup);
    // Opens the popup and chooses the command, as a click would: only an enabled item runs.
    bool ChooseMenuCommand(const std::string& popup, UINT id);
    // A toolbar button or menu item pressed: the frame's command routing.
    bool Click(UINT id);
    void Hover(UINT id); // highlights a menu item or button (0: none)
    void CloseByUser();  // the close box
    void DropFiles(const std::vector<std::string>& paths);
    // A key press on the active view (or this frame), dispatched as the real window does it
    // (DispatchKeyPress), typing what the key types. True when a key table took it.
    bool PressKey(int vk, bool ctrl = false, bool shift = false, bool alt = false);
    // Text typed on the active view without keys of its own (an input method), in its
    // document's encoding: each character as the character message the real window sends.
    void TypeText(const std::string& bytes);
    // The user clicks a child window of this MDI frame.
    void ActivateChildByUser(CHeadlessFrameHost* child);
    // The user comes back to this window from another program's (or leaves it).
    void ActivateByUser(bool bActive = true);
    // A timer of the frame set by the program runs out (nothing when none is set).
    void FireTimer(UINT id);
    void PaintMDIClient();

    // ---- What the program did --------------------------------------------------------
    struct CommandState
    {
        bool bKnown = false; // set at least once
        bool bEnabled = true;
        int nCheck = 0;
        std::string text;
    };
    struct ToolBarRecord
    {
        DWORD style = 0;
        std::vector<ToolButtonInfo> buttons;
        std::string imagePath;
        CSize imageSize;
        bool bVisible = true;
        UINT dockBarId = 0;
    };
    struct DockPaneRecord
    {
        std::string title;
        UINT dockBarId = 0;
        bool bVisible = false;
        bool bFloating = false;
        std::vector<std::string> rows;
        std::vector<bool> dimmed;
        std::vector<PaneRowMark> marks; // one per row
        std::vector<COLORREF> colors; // one per row, as appended (0xFFFFFFFF: plain)
        bool bInput = false;          // the line field shows
        int selected = -1;
        bool bMultiSelect = false;
        std::vector<int> selection; // with bMultiSelect
        std::string header;
        std::string button;
        bool bButtonEnabled = false;
        IDockPaneClient* client = nullptr;
    };
    struct StatusBarRecord
    {
        DWORD style = 0;
        std::vector<StatusPaneInfo> panes;
        std::vector<std::string> texts;
        std::vector<bool> enabled;
        bool bVisible = true;
    };

    CFrameWnd* GetFrame() const { return m_pFrame; }
    bool HasMenuBar() const { return m_bHasMenu; }
    const CMenu& MenuBar() const { return m_menu; }
    const CMenuItem* FindPopup(const std::string& popup) const;
    // The popup's item texts without mnemonics and key hints; separators as "-".
    std::vector<std::string> PopupTexts(const std::string& popup) const;
    const CommandState& Command(UINT id) const;
    bool IsCommandEnabled(UINT id) const { return Command(id).bEnabled; }
    std::string PaneText(int index, UINT barId = AFX_IDW_STATUS_BAR) const;
    const ToolBarRecord* ToolBar(UINT barId = AFX_IDW_TOOLBAR) const;
    const StatusBarRecord* StatusBar(UINT barId = AFX_IDW_STATUS_BAR) const;
    DockPaneRecord* DockPane(UINT paneId);
    // The user clicks (bActivate false) or double-clicks a pane's row; false without it.
    bool ActivatePaneRow(UINT paneId, int row, bool bActivate);
    // The user presses Escape in the pane that has the focus; false when none has.
    bool PressPaneEscape();
    // The user presses a key in a pane's list on its selected row; answers whether the pane
    // took it.
    bool PressPaneKey(UINT paneId, int vk);
    // Ctrl with a key in the pane's list, as the user presses it; false when the pane did
    // not use it.
    bool PressPaneCtrlKey(UINT paneId, int vk);
    // Clicks a row's check box; false when it has none.
    bool ClickPaneRowCheck(UINT paneId, int row);
    bool PressPaneButton(UINT paneId);
    // The user asks for a pane's context menu over row.
    bool OpenPaneContextMenu(UINT paneId, int row);
    // The user drags a pane to another side (AFX_IDW_DOCKBAR_…) or floats it.
    void MoveDockPane(UINT paneId, UINT dockBarId, bool bFloating = false);
    // The user moves or sizes the window, or maximises (SW_SHOWMAXIMIZED) or restores it.
    void PlaceByUser(const CRect& rcNormal, int nShowState = SW_SHOWNORMAL);
    const std::vector<CHeadlessFrameHost*>& MDIChildren() const { return m_children; }
    CHeadlessFrameHost* ActiveChild() const { return m_pActiveChild; }
    CHeadlessWindowHost* ViewHost(int index = 0) const;
    CHeadlessWindowHost* MDIClientHost() const { return m_pClient.get(); }

    std::string m_strTitle;
    std::string m_strClass;
    bool m_bVisible = false;
    int m_nShowState = SW_SHOWNORMAL; // SW_SHOWNORMAL, SW_SHOWMAXIMIZED or SW_SHOWMINIMIZED
    CRect m_rcNormal{0, 0, 800, 600};
    CRect m_rcClient{0, 0, 640, 480};
    int m_nIcon = 0;
    std::map<UINT, UINT> m_timers; // the frame's timers: id -> interval in ms
    bool m_bAcceptFiles = false;
    bool m_bFocus = false;
    int m_nRedraws = 0;
    int m_nInvalidations = 0;
    int m_nUpdateWindowCalls = 0;
    int m_nFronts = 0;
    int m_nCascades = 0;
    int m_nTiles = 0;
    int m_nArranges = 0;
    bool m_bTabbedView = false;
    DWORD m_dwDocking = 0;
    std::string m_strBarState = "bars:1";
    std::string m_strLoadedBarState;
    std::map<UINT, ToolBarRecord> m_toolBars;
    std::map<UINT, StatusBarRecord> m_statusBars;
    std::map<UINT, DockPaneRecord> m_dockPanes;
    UINT m_nFocusedPane = 0; // while no view of a child has the focus

    // ---- IFrameHost ------------------------------------------------------------------
    void SetWindowText(const std::string& text) override { m_strTitle = text; }
    std::string GetWindowText() const override { return m_strTitle; }
    void ShowWindow(int nCmdShow) override;
    bool IsWindowVisible() const override { return m_bVisible; }
    bool IsZoomed() const override { return m_nShowState == SW_SHOWMAXIMIZED; }
    bool IsIconic() const override { return m_nShowState == SW_SHOWMINIMIZED; }
    bool GetWindowPlacement(WINDOWPLACEMENT& wp) const override;
    bool SetWindowPlacement(const WINDOWPLACEMENT& wp) override;
    void SetIcon(int iconId) override { m_nIcon = iconId; }
    void SetTimer(UINT id, UINT elapseMs) override { m_timers[id] = elapseMs; }
    void KillTimer(UINT id) override { m_timers.erase(id); }
    void BringToFront() override;
    void RedrawAll() override { ++m_nRedraws; }
    void DragAcceptFiles(bool bAccept) override { m_bAcceptFiles = bAccept; }
    bool CreateViewClient(CView* view) override;
    void DestroyViewClient(CView* view) override;
    void SetActiveView(CView* view) override;
    bool CreateMDIClient() override;
    IWindowHost* GetMDIClientHost() override { return m_pClient.get(); }
    void SetMDIClientWindow(CWnd* wnd) override;
    std::unique_ptr<IFrameHost> CreateMDIChild(CMDIChildWnd* child,
                                               const CREATESTRUCT& cs) override;
    void MDIActivate(IFrameHost* child) override;
    void MDICascade() override { ++m_nCascades; }
    void MDITile() override { ++m_nTiles; }
    void MDIIconArrange() override { ++m_nArranges; }
    void MDIMaximize(IFrameHost* child) override;
    void MDISetTabbedView(bool bTabs) override { m_bTabbedView = bTabs; }
    std::vector<CMDIChildWnd*> MDIChildOrder() const override;
    // The user drags the tab at `from` to `to`.
    void MoveTab(std::size_t from, std::size_t to);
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
    void EnableDocking(DWORD dockStyle) override { m_dwDocking |= dockStyle; }
    void DockControlBar(UINT barId, UINT dockBarId) override;
    std::string SaveBarState() const override { return m_strBarState; }
    bool LoadBarState(const std::string& state) override;
    bool CreateDockPane(UINT paneId, const std::string& title, UINT dockBarId, bool bVisible,
                        IDockPaneClient* client) override;
    void SetDockPaneRows(UINT paneId, const std::vector<std::string>& rows) override;
    void AppendDockPaneRows(UINT paneId, const std::vector<std::string>& rows,
                            const std::vector<PaneRowMark>& marks) override;
    void SetDockPaneMultiSelect(UINT paneId, bool bMulti) override;
    void SelectAllDockPaneRows(UINT paneId) override;
    std::vector<int> GetDockPaneSelectedRows(UINT paneId) const override;
    void SetDockPaneHeader(UINT paneId, const std::string& text, const std::string& buttonText,
                           bool bButtonEnabled) override;
    void SelectDockPaneRow(UINT paneId, int row) override;
    void AppendDockPaneRows(UINT paneId, const std::vector<std::string>& rows,
                            const std::vector<COLORREF>& colors) override;
    void RemoveDockPaneRows(UINT paneId, int count) override;
    void ShowDockPaneInput(UINT paneId, bool bShow, const std::string& hint) override;
    void SetDockPaneDimmedRows(UINT paneId, const std::vector<bool>& dimmed) override;
    bool FocusDockPane(UINT paneId) override;
    UINT FocusedDockPane() const override;
    std::string SaveDockPanePlace(UINT paneId) const override;
    bool RestoreDockPanePlace(UINT paneId, const std::string& place) override;

    // IWindowHost.
    CRect GetClientRect() const override { return m_rcClient; }
    void InvalidateRect(const CRect*, bool) override { ++m_nInvalidations; }
    void UpdateWindow() override { ++m_nUpdateWindowCalls; }
    void SetFocus() override { m_bFocus = true; }
    bool HasFocus() const override { return m_bFocus; }
    std::unique_ptr<CDC> GetDC() override;
    CFont* GetFont() const override { return nullptr; }

    // Failure injection: the next bar or view creation of this host fails.
    bool m_bFailToolBar = false;
    bool m_bFailStatusBar = false;
    bool m_bFailView = false;

    std::shared_ptr<CHeadlessDrawLog> m_log = std::make_shared<CHeadlessDrawLog>();

private:
    friend class CHeadlessWindowSystem;
    CHeadlessWindowSystem* m_pSystem;
    CFrameWnd* m_pFrame;
    CHeadlessFrameHost* m_pMDIParent;
    bool m_bHasMenu = false;
    CMenu m_menu;
    std::map<UINT, CommandState> m_commands;
    std::vector<std::unique_ptr<CHeadlessWindowHost>> m_viewHosts;
    std::vector<CView*> m_views;
    std::unique_ptr<CHeadlessWindowHost> m_pClient;
    CWnd* m_pClientWnd = nullptr;
    std::vector<CHeadlessFrameHost*> m_children;
    CHeadlessFrameHost* m_pActiveChild = nullptr;
};

class CHeadlessWindowSystem final : public IWindowSystem
{
public:
    // Works once installed (CHeadlessServicesScope); OpenProfile installs a memory profile
    // when none is there. Going, it takes itself and that profile out of the set in use.
    CHeadlessWindowSystem();
    ~CHeadlessWindowSystem() override;

    std::unique_ptr<IFrameHost> CreateFrameHost(CFrameWnd* frame, const CREATESTRUCT& cs) override;
    // Runs the scripted steps, each followed by the idle work, until Quit or the script ends.
    int RunMessageLoop() override;
    void Quit(int exitCode) override;
    void OpenProfile(const std::string& company, const std::string& appName) override;
    void SetWaitCursor(bool bWait) override;
    void ScheduleDeferred() override { ++m_nDeferredScheduled; }
    // Escape counts as pressed from the m_nEscapeAtPoll-th poll on (never when negative).
    bool PollEscape() override { return m_nEscapeAtPoll >= 0 && ++m_nPolls >= m_nEscapeAtPoll; }

    // The top-level frame hosts alive, in creation order; the first is the main frame's.
    const std::vector<CHeadlessFrameHost*>& Frames() const { return m_frames; }
    CHeadlessFrameHost* MainFrame() const { return m_frames.empty() ? nullptr : m_frames.front(); }
    // What the loop does, one step per turn.
    std::vector<std::function<void()>> m_script;

    bool m_bQuit = false;
    int m_nExitCode = 0;
    bool m_bWaitCursor = false;
    int m_nWaitCursorShows = 0;
    int m_nDeferredScheduled = 0;
    int m_nEscapeAtPoll = -1;
    int m_nPolls = 0;
    std::string m_strCompany;
    std::string m_strAppName;
    bool m_bFailFrame = false; // the next top-level frame cannot be made

private:
    friend class CHeadlessFrameHost;
    std::vector<CHeadlessFrameHost*> m_frames;
    std::unique_ptr<CMemoryProfile> m_pProfile;
};
