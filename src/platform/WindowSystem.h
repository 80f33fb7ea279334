#pragma once
// The window system under the document/view framework: what a backend provides for frame
// windows (the main MDI frame and its child frames), their menus, bars and placement. The
// program's frame classes (Frame.h) decide everything; a host only shows it and reports the
// user's actions back through the frame's public On… calls.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Types.h"
#include "platform/WindowHost.h"

class CCmdUI;
class CFrameWnd;
class CMDIChildWnd;
class CMenu;
class CView;
class CWinApp;
class CWnd;

// Show commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;
constexpr int SW_SHOWDEFAULT = 10;

// Edit messages a focused control answers.
constexpr UINT WM_CUT = 0x0300;
constexpr UINT WM_COPY = 0x0301;
constexpr UINT WM_PASTE = 0x0302;
constexpr UINT WM_UNDO = 0x0304;

// Window placement: the frame's normal rectangle (screen coordinates of its client-side
// geometry) and whether it is shown maximised or minimised.
constexpr UINT WPF_SETMINPOSITION = 0x0001;
constexpr UINT WPF_RESTORETOMAXIMIZED = 0x0002;

struct WINDOWPLACEMENT
{
    UINT length = sizeof(WINDOWPLACEMENT);
    UINT flags = 0;
    UINT showCmd = SW_SHOWNORMAL;
    CPoint ptMinPosition{-1, -1};
    CPoint ptMaxPosition{-1, -1};
    CRect rcNormalPosition;
};

// Window styles.
constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_OVERLAPPEDWINDOW = 0x00CF0000;
constexpr DWORD FWS_ADDTOTITLE = 0x00008000; // the frame's title shows the active document
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);

struct CREATESTRUCT
{
    std::string lpszClass; // window class name: the backend uses it as the widget's name
    std::string lpszName;  // title
    DWORD style = 0;
    int x = CW_USEDEFAULT;
    int y = CW_USEDEFAULT;
    int cx = CW_USEDEFAULT;
    int cy = CW_USEDEFAULT;
};

// Control bar styles.
constexpr DWORD CBRS_SIZE_DYNAMIC = 0x0004;
constexpr DWORD CBRS_TOOLTIPS = 0x0010;
constexpr DWORD CBRS_FLYBY = 0x0020;
constexpr DWORD CBRS_BORDER_LEFT = 0x0100;
constexpr DWORD CBRS_BORDER_TOP = 0x0200;
constexpr DWORD CBRS_BORDER_RIGHT = 0x0400;
constexpr DWORD CBRS_BORDER_BOTTOM = 0x0800;
constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;
constexpr DWORD CBRS_GRIPPER = 0x00400000;

// Bar ids and dock sides.
// The toolbar's and status bar's ids are the View menu's commands that toggle them.
constexpr UINT AFX_IDW_TOOLBAR = 59392;
constexpr UINT AFX_IDW_STATUS_BAR = 59393;
constexpr UINT AFX_IDW_DOCKBAR_TOP = 0xE81B;
constexpr UINT AFX_IDW_DOCKBAR_LEFT = 0xE81C;
constexpr UINT AFX_IDW_DOCKBAR_RIGHT = 0xE81D;
constexpr UINT AFX_IDW_DOCKBAR_BOTTOM = 0xE81E;

// One toolbar button as the backend shows it. id 0 (ID_SEPARATOR) is a gap.
struct ToolButtonInfo
{
    UINT id = 0;
    int image = -1;      // index in the image strip, -1 for a gap
    std::string tooltip; // the second field of the command's prompt
};

// One status-bar pane: its id, the text that sizes it and whether it takes the free width.
struct StatusPaneInfo
{
    UINT id = 0;
    std::string widthText;
    bool bStretch = false;
};

// Hears what the user does in a dock pane's list.
class IDockPaneClient
{
public:
    virtual ~IDockPaneClient() = default;
    // A row was clicked (bActivate false), or double-clicked or given Enter (true).
    virtual void OnPaneRowActivated(int row, bool bActivate) = 0;
    // Escape was pressed in the pane's list.
    virtual void OnPaneEscape() {}
    // A key (VK_…, no Ctrl or Alt) pressed in the pane's list with `row` current (-1: none).
    // True when the pane used it; otherwise the list moves as lists do.
    virtual bool OnPaneKey(int row, int vk)
    {
        (void)row, (void)vk;
        return false;
    }
    // The context menu asked for over `row` (-1: below the rows), by the mouse or the keyboard.
    virtual void OnPaneContextMenu(int row) { (void)row; }
    // A key with Ctrl (and no Alt) pressed in the pane's list: true when the pane used it.
    virtual bool OnPaneCtrlKey(int vk)
    {
        (void)vk;
        return false;
    }
    // The check box of a row with one was clicked: it is now bChecked.
    virtual void OnPaneRowChecked(int row, bool bChecked) { (void)row, (void)bChecked; }
    // The button of the pane's header was pressed.
    virtual void OnPaneButton() {}
    // The pane's line field (when shown): Enter sent `line`; Ctrl+D ended the input; its Stop
    // button was pressed.
    virtual void OnPaneInputLine(const std::string& line) { (void)line; }
    virtual void OnPaneEndOfInput() {}
    virtual void OnPaneStop() {}
};

// A part of a dock pane's row shown marked (a match, say): bytes [start, end) of its UTF-8
// text; start -1 for none. `check` gives the row a check box: -1 none, 0 clear, 1 checked.
struct PaneRowMark
{
    int start = -1;
    int end = -1;
    int check = -1;
};

// What the backend provides for one frame window. It is also the frame's IWindowHost: the
// client-area services (size, invalidation, drawing context) act on the area behind the
// frame's client (the view, or the MDI area).
class IFrameHost : public IWindowHost
{
public:
    // Window.
    virtual void SetWindowText(const std::string& text) = 0;
    virtual std::string GetWindowText() const = 0;
    virtual void ShowWindow(int nCmdShow) = 0;
    virtual bool IsWindowVisible() const = 0;
    virtual bool IsZoomed() const = 0;
    virtual bool IsIconic() const = 0;
    virtual bool GetWindowPlacement(WINDOWPLACEMENT& wp) const = 0;
    virtual bool SetWindowPlacement(const WINDOWPLACEMENT& wp) = 0;
    virtual void SetIcon(int iconId) = 0;
    virtual void BringToFront() = 0; // raise and activate, restoring a minimised window
    virtual void RedrawAll() = 0;    // invalidate the frame and all its children and repaint
    virtual void DragAcceptFiles(bool bAccept) = 0;

    // Client: a view fills the client area of a child (or single) frame. False when the
    // view's creation failed. The view's host lives until this frame host goes.
    // A second view splits the client into two panes above each other, the first on top,
    // with a divider the user may drag.
    virtual bool CreateViewClient(CView* view) = 0;
    // The view's host goes (the view is told OnDestroy); the views left fill the client.
    virtual void DestroyViewClient(CView* view) = 0;
    virtual void SetActiveView(CView* view) = 0; // gives it the keyboard focus

    // MDI (main frame only). The MDI client is the area behind the child frames; a CWnd
    // bound to its host paints that area (OnEraseBkgnd, then OnPaint).
    virtual bool CreateMDIClient() = 0;
    virtual IWindowHost* GetMDIClientHost() = 0;
    // Binds wnd to the MDI client's host (null unbinds): it then gets OnSize, OnEraseBkgnd
    // and OnPaint of that area.
    virtual void SetMDIClientWindow(CWnd* wnd) = 0;
    virtual std::unique_ptr<IFrameHost> CreateMDIChild(CMDIChildWnd* child,
                                                       const CREATESTRUCT& cs) = 0;
    virtual void MDIActivate(IFrameHost* child) = 0; // the frame is then told by OnMDIActivated
    virtual void MDICascade() = 0;
    virtual void MDITile() = 0;
    virtual void MDIIconArrange() = 0;
    virtual void MDIMaximize(IFrameHost* child) = 0;
    // Child frames as tabs of one area (each filling it) or as free windows. The host tells
    // the frame when a child is minimised, maximised or restored
    // (CMDIFrameWnd::OnMDIChildShowStateChanged).
    virtual void MDISetTabbedView(bool bTabs) = 0;
    // The child frames in the order the user sees them: the tabs from left to right (the user
    // may have moved them), the windows in the order they were made.
    virtual std::vector<CMDIChildWnd*> MDIChildOrder() const = 0;

    // Menus and commands: one state per command id, shared by menu items and buttons.
    virtual void SetMenuBar(const CMenu* menu) = 0; // null: no menu bar
    virtual void SetCommandState(UINT id, const CCmdUI& ui) = 0;

    // Bars, by bar id.
    virtual bool CreateToolBar(UINT barId, DWORD style, const std::vector<ToolButtonInfo>& buttons,
                               const std::string& imagePath, CSize imageSize) = 0;
    virtual bool CreateStatusBar(UINT barId, DWORD style) = 0;
    virtual void SetStatusPanes(UINT barId, const std::vector<StatusPaneInfo>& panes) = 0;
    virtual void SetPaneText(UINT barId, int index, const std::string& text, bool bEnabled) = 0;
    virtual void SetBarStyle(UINT barId, DWORD style) = 0;
    virtual void ShowControlBar(UINT barId, bool bShow) = 0;
    virtual bool IsControlBarVisible(UINT barId) const = 0;
    virtual void EnableDocking(DWORD dockStyle) = 0;             // frame sides bars may dock on
    virtual void DockControlBar(UINT barId, UINT dockBarId) = 0; // 0: the bar's default side
    virtual std::string SaveBarState() const = 0;                // a printable string
    virtual bool LoadBarState(const std::string& state) = 0;

    // Dock panes (main frame only): a titled list of text rows the user may dock on a side,
    // float or close. ShowControlBar and IsControlBarVisible take the pane's id. The place is
    // a printable string of the backend's (side, floating, size, visibility).
    virtual bool CreateDockPane(UINT paneId, const std::string& title, UINT dockBarId,
                                bool bVisible, IDockPaneClient* client)
    {
        (void)paneId, (void)title, (void)dockBarId, (void)bVisible, (void)client;
        return false;
    }
    virtual void SetDockPaneRows(UINT paneId, const std::vector<std::string>& rows)
    {
        (void)paneId, (void)rows;
    }
    // Rows added after the ones shown, each with its mark (marks may be shorter than rows):
    // a long list grows without its rows being sent again.
    virtual void AppendDockPaneRows(UINT paneId, const std::vector<std::string>& rows,
                                    const std::vector<PaneRowMark>& marks)
    {
        (void)paneId, (void)rows, (void)marks;
    }
    // Several rows may be selected at once (with Shift, Ctrl and Ctrl+A's select all).
    virtual void SetDockPaneMultiSelect(UINT paneId, bool bMulti) { (void)paneId, (void)bMulti; }
    virtual void SelectAllDockPaneRows(UINT paneId) { (void)paneId; }
    // The selected rows, in order; the current row when none is selected.
    virtual std::vector<int> GetDockPaneSelectedRows(UINT paneId) const
    {
        (void)paneId;
        return {};
    }
    // A line above the list with a button at its end (empty buttonText: none); both empty:
    // no header.
    virtual void SetDockPaneHeader(UINT paneId, const std::string& text,
                                   const std::string& buttonText, bool bButtonEnabled)
    {
        (void)paneId, (void)text, (void)buttonText, (void)bButtonEnabled;
    }
    virtual void SelectDockPaneRow(UINT paneId, int row) { (void)paneId, (void)row; }
    // Rows added at the end, each in its colour (0xFFFFFFFF: the list's own), and the list
    // scrolled to them when it showed its end; the first `count` rows removed. Faster than
    // setting every row when a program's output grows by the thousand.
    virtual void AppendDockPaneRows(UINT paneId, const std::vector<std::string>& rows,
                                    const std::vector<COLORREF>& colors)
    {
        (void)paneId, (void)rows, (void)colors;
    }
    virtual void RemoveDockPaneRows(UINT paneId, int count) { (void)paneId, (void)count; }
    // A line field with a Stop button under the rows, for a running program's input; `hint`
    // is shown in the empty field (empty: the program's input's own).
    virtual void ShowDockPaneInput(UINT paneId, bool bShow, const std::string& hint)
    {
        (void)paneId, (void)bShow, (void)hint;
    }
    // Rows shown dimmed (true) or plain, one flag per row as last set; missing flags are plain.
    virtual void SetDockPaneDimmedRows(UINT paneId, const std::vector<bool>& dimmed)
    {
        (void)paneId, (void)dimmed;
    }
    // Gives a shown pane's list the keyboard focus, with its current row (the first when
    // none is) marked. False when there is no such pane or it is hidden.
    virtual bool FocusDockPane(UINT paneId)
    {
        (void)paneId;
        return false;
    }
    // The pane whose list has the keyboard focus; 0 when none has.
    virtual UINT FocusedDockPane() const { return 0; }
    virtual std::string SaveDockPanePlace(UINT paneId) const
    {
        (void)paneId;
        return {};
    }
    virtual bool RestoreDockPanePlace(UINT paneId, const std::string& place)
    {
        (void)paneId, (void)place;
        return false;
    }

    // IWindowHost services a frame does not have.
    void ScrollWindow(int, int, const CRect*, const CRect*) override {}
    void SetScrollInfo(int, const SCROLLINFO&, bool) override {}
    bool GetScrollInfo(int, SCROLLINFO&) const override { return false; }
    void CreateCaret(int, int) override {}
    void SetCaretPos(CPoint) override {}
    void ShowCaret() override {}
    void HideCaret() override {}
    void SetCapture() override {}
    void ReleaseCapture() override {}
    bool HasCapture() const override { return false; }
    void SetTimer(UINT, UINT) override {}
    void KillTimer(UINT) override {}
    void SetCursor(CursorShape, int) override {}
    CPoint GetCursorPos() const override { return CPoint(); }
    CPoint ClientOrigin() const override { return CPoint(); }
};

// The backend as a whole: top-level frames, the message loop, the profile store and the
// wait cursor. Installed in the services set (PlatformServices.h).
class IWindowSystem
{
public:
    IWindowSystem() = default;
    IWindowSystem(const IWindowSystem&) = delete;
    IWindowSystem& operator=(const IWindowSystem&) = delete;
    virtual ~IWindowSystem() = default;

    virtual std::unique_ptr<IFrameHost> CreateFrameHost(CFrameWnd* frame,
                                                        const CREATESTRUCT& cs) = 0;
    // Runs the event loop until Quit; answers the exit code.
    virtual int RunMessageLoop() = 0;
    virtual void Quit(int exitCode) = 0;
    // Makes sure a profile store for company and application is installed in the services set.
    virtual void OpenProfile(const std::string& company, const std::string& appName) = 0;
    virtual void SetWaitCursor(bool bWait) = 0;
    // While long work runs in the foreground: handles what is pending for the screen and
    // answers whether Escape was pressed since the last call. Other input meanwhile is
    // dropped, so that nothing acts on the work half done.
    virtual bool PollEscape() { return false; }
    // Asks for RunDeferred to be called soon from the top of the event loop.
    virtual void ScheduleDeferred() = 0;
    // Whether a nested event loop runs (a modal dialog): deferred work waits for its end,
    // as the handler that opened it may belong to an object queued for deletion.
    virtual bool IsInNestedLoop() const { return false; }
    // Hands an edit message (WM_CUT, WM_COPY, WM_PASTE, WM_UNDO) to the control that has the
    // keyboard focus, to act once the current handler is done. False when no control has the
    // focus or the focused one takes no such message.
    virtual bool PostToFocusWindow(UINT message)
    {
        (void)message;
        return false;
    }
};

IWindowSystem* WindowSystem();

// Work that must wait until no handler of the object is on the stack: deleting a closed
// frame (with its view and widgets) or a closed document. Runs in the order queued, from the
// idle work, from the backend's scheduled call, or when RunDeferred is called (not inside a
// nested event loop).
void DeferAction(std::function<void()> action);
void RunDeferred();
bool HasDeferred();

// Shows the wait cursor while it lives (nested ones count).
class CWaitCursor
{
public:
    CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    ~CWaitCursor();
    void Restore(); // shows it again after something changed the cursor
};
