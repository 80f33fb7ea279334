#pragma once
// Frame windows: CFrameWnd (a window with a title, a menu, a key table, bars and a client),
// CMDIFrameWnd (the main frame holding child frames in its MDI area, with the Window menu)
// and CMDIChildWnd (the frame of one document window, holding one view).
//
// A frame's window comes from the window system (WindowSystem.h); the frame decides its
// title, menus, command states and status texts, and the host shows them. Commands run from
// the active view outward: active view, its document, its child frame, the main frame, the
// application.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/Accel.h"
#include "framework/CmdUI.h"
#include "framework/DocTemplate.h"
#include "framework/FrameworkIds.h"
#include "framework/Menu.h"
#include "framework/Wnd.h"
#include "platform/WindowSystem.h"

class CControlBar;
class CDocument;
class CMDIChildWnd;
class CMDIFrameWnd;
class CStatusBar;
class CView;

// What a frame's creation is given: the document to show and how to make its view.
struct CCreateContext
{
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    ViewFactory m_pNewViewClass;
    CView* m_pLastView = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};

// Data sent to the main frame as WM_COPYDATA: cbData bytes at lpData.
struct COPYDATASTRUCT
{
    std::uintptr_t dwData = 0;
    DWORD cbData = 0;
    const void* lpData = nullptr;
};

// The first command of the Window menu's list of open windows ("&1 title" …).
constexpr UINT AFX_IDM_FIRST_MDICHILD = 0xFF00;
constexpr int kMaxWindowListItems = 9;

constexpr UINT AFX_IDS_IDLEMESSAGE = 57345;
// The frame's timer that ends a passing notice in the message pane, and how long it shows.
constexpr UINT AFX_IDT_PASSING_MESSAGE = 0xE001;
constexpr UINT kPassingMessageMs = 5000;

// Toggle key codes the key indicators read (GetKeyState's low bit: toggled on).
constexpr int VK_CAPITAL = 0x14;
constexpr int VK_NUMLOCK = 0x90;
constexpr int VK_SCROLL = 0x91;

class CFrameWnd : public CWnd
{
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Makes the window: title (string nIDResource), menu, key table and icon of that id.
    // False when the window system is missing or OnCreate fails.
    virtual bool LoadFrame(UINT nIDResource, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    virtual bool PreCreateWindow(CREATESTRUCT& cs);
    // The default makes the client (OnCreateClient); -1 fails the creation.
    int OnCreate() override;
    virtual bool OnCreateClient(CREATESTRUCT* cs, CCreateContext* pContext);
    // Close box, Exit: asks about unsaved documents, then destroys the window.
    virtual void OnClose();
    void OnDestroy() override;
    // Destroys the window now; the object and its widgets go once no handler runs.
    virtual void DestroyWindow();
    bool IsDestroying() const { return m_bDestroying; }

    IFrameHost* GetFrameHost() const { return m_pFrameHost.get(); }
    CMenu& GetDefaultMenu() { return m_menuDefault; }
    HACCEL GetAccelTable() const { return m_hAccelTable; }
    UINT GetResourceId() const { return m_nIDHelp; }

    // Window services.
    void ShowWindow(int nCmdShow);
    bool IsWindowVisible() const;
    bool IsZoomed() const;
    bool IsIconic() const;
    bool GetWindowPlacement(WINDOWPLACEMENT* wp) const;
    bool SetWindowPlacement(const WINDOWPLACEMENT* wp);
    void SetWindowText(const std::string& text);
    std::string GetWindowText() const;
    void DragAcceptFiles(bool bAccept = true);
    void BringToFront();
    void RedrawWindow(const CRect* rect = nullptr, void* region = nullptr, UINT flags = 0);
    virtual void ActivateFrame(int nCmdShow = -1);
    // The window system says this top-level window became active (or stopped being so),
    // for example when the user comes back from another program. The default does nothing.
    virtual void OnActivateApp(bool bActive) { (void)bActive; }
    // The window system says this window was moved, sized, maximised or restored, or one of
    // its panes was moved, sized, shown or hidden. The default does nothing.
    virtual void OnLayoutChanged() {}

    // Views and documents.
    virtual CView* GetActiveView() const { return m_pViewActive; }
    virtual void SetActiveView(CView* view, bool bNotify = true);
    virtual CDocument* GetActiveDocument();
    virtual CFrameWnd* GetActiveFrame() { return this; }
    // The top-level frame this one lives in (itself for a top-level frame).
    virtual CFrameWnd* GetTopLevelFrame() { return this; }
    CView* CreateView(CCreateContext* pContext);
    // Takes one of this frame's views away: its window goes, it leaves its document (which
    // closes when that was its last view) and the object is deleted. Another view of the
    // frame becomes the active one.
    void DestroyView(CView* view);
    // The frame's views in the order they were made (the panes from the top).
    std::vector<CView*> GetViews() const;
    virtual void InitialUpdateFrame(CDocument* doc, bool bMakeVisible);

    // Title: the frame's title string, with the active document's title when the style
    // says FWS_ADDTOTITLE; a modified document is marked with " *".
    virtual void OnUpdateFrameTitle(bool bAddToTitle);
    const std::string& GetTitle() const { return m_strTitle; }
    void SetTitle(const std::string& title) { m_strTitle = title; }
    // Which of its document's windows this is (1, 2, …), shown after the document's title
    // as ":1", ":2"; 0 while it is the only one. The document numbers them.
    int GetWindowNumber() const { return m_nWindow; }
    void SetWindowNumber(int n) { m_nWindow = n; }
    // The document's title with this window's number, when it has one.
    std::string GetNumberedDocumentTitle(CDocument* doc) const;

    // Commands: the ordered targets for this frame's commands (BuildRoute from the active
    // view and frame), routing with the update check (a disabled command does not run), and
    // the updates of menus, toolbar and panes.
    void GetRoutingTargets(std::vector<CCmdTarget*>& targets);
    bool OnCommand(UINT id) override;
    void UpdateCmdUI(CCmdUI& ui);
    // A menu popup opens: the states of its commands are decided now.
    void UpdateMenuCommands(const std::vector<UINT>& ids);
    // Idle work: toolbar buttons, status panes, title.
    virtual void OnIdleUpdateCmdUI();
    // Key table of this frame after the views' own (view → child frame → main frame).
    bool PreTranslateMessage(MSG& msg) override;

    // The menu bar as shown now; RecalcMenu rebuilds it through BuildMenu (the frame's menu
    // with the recent files and, in the main frame, the window list) and shows it when it
    // changed.
    void RecalcMenu();
    virtual void BuildMenu(CMenu& menu);
    const CMenu& GetShownMenu() const { return m_menuShown; }

    // Status bar prompts: a highlighted menu item or button (0: none, the idle text).
    virtual void OnMenuSelect(UINT id);
    virtual void GetMessageString(UINT id, std::string& message) const;
    void SetMessageText(const std::string& text);
    void SetMessageText(UINT id);
    // A notice that goes by itself: the idle text comes back at the next key press or after
    // kPassingMessageMs, unless another text has replaced it by then.
    void SetPassingMessageText(const std::string& text);
    void EndPassingMessage();
    void OnTimer(UINT id) override;
    CStatusBar* GetMessageBar() const;

    // Bars.
    void AddControlBar(CControlBar* bar);
    void RemoveControlBar(CControlBar* bar);
    CControlBar* GetControlBar(UINT id) const;
    void ShowControlBar(CControlBar* bar, bool bShow, bool bDelay = false);
    void EnableDocking(DWORD dockStyle);
    void DockControlBar(CControlBar* bar, UINT dockBarId = 0, const CRect* rect = nullptr);
    void SaveBarState(const char* profileName) const;
    void LoadBarState(const char* profileName);
    bool OnBarCheck(UINT id);
    void OnUpdateControlBarMenu(CCmdUI* pCmdUI);
    void OnUpdateKeyIndicator(CCmdUI* pCmdUI);

    // Files dropped on the window open as documents; WM_COPYDATA.
    virtual void OnDropFiles(const std::vector<std::string>& paths);
    virtual bool OnCopyData(CWnd* pWnd, const COPYDATASTRUCT* pCopyDataStruct);

    bool m_bAutoDelete = true; // the object deletes itself once its window is destroyed
    DWORD m_dwStyle = 0;

protected:
    // Binds a created host: takes it, then sends OnCreate; false undoes it.
    bool CreateWithHost(std::unique_ptr<IFrameHost> host, CCreateContext* pContext);

    std::unique_ptr<IFrameHost> m_pFrameHost;
    std::string m_strTitle;
    UINT m_nIDHelp = 0;
    CMenu m_menuDefault;
    CMenu m_menuShown;
    HACCEL m_hAccelTable = nullptr;
    CView* m_pViewActive = nullptr;
    CCreateContext* m_pCreateContext = nullptr; // during creation
    std::vector<CControlBar*> m_listControlBars;
    std::vector<std::unique_ptr<CView>> m_views; // views made by CreateView
    UINT m_nIDTracking = 0;
    bool m_bPassingMessage = false; // the message pane shows a notice that goes by itself
    std::string m_strShownTitle;
    bool m_bDestroying = false;
    bool m_bMenuShown = false;
    int m_nWindow = 0;
    std::shared_ptr<bool> m_pAlive = std::make_shared<bool>(true); // false once deleted

    DECLARE_MESSAGE_MAP()
};

class CMDIFrameWnd : public CFrameWnd
{
public:
    CMDIFrameWnd();
    ~CMDIFrameWnd() override;

    bool OnCreateClient(CREATESTRUCT* cs, CCreateContext* pContext) override;
    void OnClose() override;
    void OnDestroy() override;

    // The MDI area behind the child frames: bind a CWnd to it to paint the background (null
    // unbinds it; the frame unbinds it when its window goes). False without an MDI area.
    IWindowHost* GetMDIClientHost() const;
    bool SubclassMDIClient(CWnd* wnd);

    CMDIChildWnd* MDIGetActive() const { return m_pActiveChild; }
    // Activates child, restoring it when it is minimised: the active document is one the
    // user can see.
    void MDIActivate(CMDIChildWnd* child);
    void MDINext();
    void MDIPrev();
    void MDICascade();
    void MDITile();
    void MDIIconArrange();
    const std::vector<CMDIChildWnd*>& GetChildren() const { return m_children; }
    // The children in the order the user sees them (tabs as moved), as the host reports it.
    std::vector<CMDIChildWnd*> GetChildrenInViewOrder() const;

    CView* GetActiveView() const override;
    CFrameWnd* GetActiveFrame() override;
    void BuildMenu(CMenu& menu) override;
    void OnUpdateFrameTitle(bool bAddToTitle) override;
    // Every child's caption too: a document's state that no call reports (Read Only) shows
    // in its windows, tabs and the window list as it does in this frame's title.
    void OnIdleUpdateCmdUI() override;
    void DestroyWindow() override;

    // Called by the child frames and the host.
    void AddChild(CMDIChildWnd* child);
    void RemoveChild(CMDIChildWnd* child);
    // The host reports the child frame now active (null: none).
    void OnMDIActivated(CMDIChildWnd* child);
    // The host reports that child was minimised, maximised or restored. A minimised active
    // child hands the activation to the window the user used before it that is not
    // minimised, as a minimised window no longer shows what the keys would change.
    void OnMDIChildShowStateChanged(CMDIChildWnd* child);

    // Document windows as tabs (true) or as free windows.
    void SetTabbedView(bool bTabs);
    bool IsTabbedView() const { return m_bTabbedView; }
    // Ctrl+F6, Ctrl+Tab and their Shift forms after the frame's own key table.
    bool PreTranslateMessage(MSG& msg) override;

    bool OnMDIWindowCmd(UINT id);
    void OnUpdateMDIWindowCmd(CCmdUI* pCmdUI);
    void OnWindowListCommand(UINT id);
    void OnUpdateWindowList(CCmdUI* pCmdUI);
    void OnWindowNext();
    void OnWindowPrev();
    void OnUpdateWindowNextPrev(CCmdUI* pCmdUI);
    // "More Windows...": every document window in a list to choose from.
    void OnWindowMore();
    // New Window: another window on the active document, with its own caret, selection and
    // scroll position over the same text.
    void OnWindowNew();
    void OnUpdateWindowNew(CCmdUI* pCmdUI);

protected:
    std::vector<CMDIChildWnd*> m_children;   // in creation order: the window list's order
    std::vector<CMDIChildWnd*> m_activation; // most recently active first
    CMDIChildWnd* m_pActiveChild = nullptr;
    bool m_bTabbedView = false;
    CWnd* m_pMDIClientWnd = nullptr;

    DECLARE_MESSAGE_MAP()
};

class CMDIChildWnd : public CFrameWnd
{
public:
    CMDIChildWnd();
    ~CMDIChildWnd() override;

    bool LoadFrame(UINT nIDResource,
                   DWORD style = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
    bool PreCreateWindow(CREATESTRUCT& cs) override;
    bool OnCreateClient(CREATESTRUCT* cs, CCreateContext* pContext) override;
    void OnDestroy() override;
    void OnClose() override;
    void ActivateFrame(int nCmdShow = -1) override;
    void MDIActivate();

    CMDIFrameWnd* GetMDIFrame() const { return m_pMDIFrame; }
    CFrameWnd* GetTopLevelFrame() override;
    bool PreTranslateMessage(MSG& msg) override;
    void OnUpdateFrameTitle(bool bAddToTitle) override;
    // The menu the main frame shows while this child is active (its template's), or null.
    const CMenu* GetSharedMenu() const;

    // The document title shown by this frame, with " *" when modified.
    std::string GetDocumentCaption();

protected:
    friend class CMDIFrameWnd;
    CMDIFrameWnd* m_pMDIFrame = nullptr;
    CDocTemplate* m_pTemplate = nullptr;
};

// The main frame base with docking helpers; nothing beyond CMDIFrameWnd here.
class CMDIFrameWndEx : public CMDIFrameWnd
{
};

// The text appended to a modified document's title: " *".
std::string AfxModifiedMarker(bool bModified);
// Puts the recent files in place of the "Recent File" placeholder, which stays (greyed)
// while the list is empty.
void AfxInsertRecentFiles(CMenu& menu);
