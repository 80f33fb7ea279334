/*
 * Runs a frame window from creation to deletion: it owns the host window and the views, and turns
 * commands, idle updates and status texts into calls on the host. LoadFrame gathers title, menu
 * and key table, then CreateWithHost binds the host and OnCreate makes the first view through
 * OnCreateClient and CreateView. OnClose asks, DestroyWindow takes the views out of their
 * documents at once, and a queued action later frees host, views and usually the frame itself.
 * Menu bar and status texts belong to the top-level frame, so a frame inside another passes those
 * calls upward.
 */
#include "framework/Frame.h"

#include <algorithm>
#include <filesystem>

#include "framework/CmdRoute.h"
#include "framework/Document.h"
#include "framework/FrameworkStrings.h"
#include "framework/RecentFileList.h"
#include "framework/StatusBar.h"
#include "framework/View.h"
#include "framework/WinApp.h"
#include "platform/Profile.h"

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_COMMAND_EX(ID_VIEW_TOOLBAR, OnBarCheck)
ON_COMMAND_EX(ID_VIEW_STATUS_BAR, OnBarCheck)
ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateControlBarMenu)
ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_CAPS, OnUpdateKeyIndicator)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_NUM, OnUpdateKeyIndicator)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_SCRL, OnUpdateKeyIndicator)
END_MESSAGE_MAP()

std::string AfxModifiedMarker(bool bModified)
{
    return bModified ? " *" : "";
}

// Expects a freshly copied menu, as BuildMenu provides. The first entry takes over the
// placeholder's id, so a second run on the same menu would replace just that entry: with three
// recent files, five entries would remain.
void AfxInsertRecentFiles(CMenu& menu)
{
    CWinApp* app = AfxGetApp();
    CRecentFileList* list = app ? app->GetRecentFileList() : nullptr;
    CMenuItem* popup = menu.FindPopupOf(ID_FILE_MRU_FIRST);
    if (!popup || !list || list->GetCount() == 0)
        return;
    auto it = std::find_if(popup->items.begin(), popup->items.end(),
                           [](const CMenuItem& i) {
                               return i.kind == MenuItemKind::Command && i.id == ID_FILE_MRU_FIRST;
                           });
    // The error_code overload does not throw when the current directory cannot be read;
    // GetMenuText is then given an empty string instead.
    std::error_code ec;
    const std::string cwd = std::filesystem::current_path(ec).string();
    std::vector<CMenuItem> entries;
    for (int i = 0; i < list->GetCount(); ++i)
    {
        CMenuItem item;
        item.id = ID_FILE_MRU_FIRST + static_cast<UINT>(i);
        item.text = list->GetMenuText(i, ec ? std::string() : cwd);
        entries.push_back(item);
    }
    // erase returns the position after the placeholder, so the entries land exactly where it stood
    // and the items around them keep their order.
    it = popup->items.erase(it);
    popup->items.insert(it, entries.begin(), entries.end());
}

CFrameWnd::CFrameWnd() = default;

// Clearing the flag first tells an action still queued by DestroyWindow that the object is gone.
// The bars are not owned here, so they are detached rather than deleted.
CFrameWnd::~CFrameWnd()
{
    *m_pAlive = false;
    for (CControlBar* bar : m_listControlBars)
        bar->DetachFrame();
    m_listControlBars.clear();
    // The host goes first: it tells the views they are destroyed while they still exist.
    m_pFrameHost.reset();
    AttachHost(nullptr);
    m_views.clear();
}

// m_dwStyle keeps the style argument, and OnUpdateFrameTitle later reads FWS_ADDTOTITLE from it.
// What PreCreateWindow changes in cs reaches the host but not that member. On failure the frame
// object is not deleted here.
bool CFrameWnd::LoadFrame(UINT nIDResource, DWORD style, CWnd* pParentWnd, CCreateContext* pContext)
{
    (void)pParentWnd;
    m_nIDHelp = nIDResource;
    m_dwStyle = style;
    LoadResourceString(nIDResource, m_strTitle);
    CREATESTRUCT cs;
    cs.style = style;
    cs.lpszName = m_strTitle;
    if (!PreCreateWindow(cs))
        return false;
    IWindowSystem* system = WindowSystem();
    if (!system)
        return false;
    std::unique_ptr<IFrameHost> host = system->CreateFrameHost(this, cs);
    if (!host)
        return false;
    // Menu and key table must be loaded before CreateWithHost, which calls RecalcMenu and so reads
    // m_menuDefault before OnCreate runs.
    m_menuDefault.LoadMenu(static_cast<int>(nIDResource));
    m_hAccelTable = LoadAccelerators(static_cast<int>(nIDResource));
    if (!CreateWithHost(std::move(host), pContext))
        return false;
    m_pFrameHost->SetIcon(static_cast<int>(nIDResource));
    OnUpdateFrameTitle(true);
    return true;
}

bool CFrameWnd::CreateWithHost(std::unique_ptr<IFrameHost> host, CCreateContext* pContext)
{
    m_pFrameHost = std::move(host);
    AttachHost(m_pFrameHost.get());
    RecalcMenu();
    // Lent to OnCreate, which takes no parameter, and cleared straight after so that no pointer to
    // the caller's context outlives the creation.
    m_pCreateContext = pContext;
    const int result = OnCreate();
    m_pCreateContext = nullptr;
    if (result != -1)
        return true;
    // A failed creation leaves nothing behind: no window, no views in the document.
    for (const auto& view : m_views)
        if (CDocument* doc = view->GetDocument())
            doc->RemoveView(view.get());
    m_pViewActive = nullptr;
    m_pFrameHost.reset();
    AttachHost(nullptr);
    m_views.clear();
    return false;
}

bool CFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    (void)cs;
    return true;
}

int CFrameWnd::OnCreate()
{
    return OnCreateClient(nullptr, m_pCreateContext) ? 0 : -1;
}

// A frame without a view factory is valid and gets no view. With one, a failed CreateView makes
// OnCreate return -1, and CreateWithHost then undoes the window.
bool CFrameWnd::OnCreateClient(CREATESTRUCT* cs, CCreateContext* pContext)
{
    (void)cs;
    if (pContext && pContext->m_pNewViewClass)
        return CreateView(pContext) != nullptr;
    return true;
}

// Needs the host, so it works from CreateWithHost onward. The frame owns the view; the returned
// pointer is valid until DestroyView or the end of the frame. The new view is not made active
// here.
CView* CFrameWnd::CreateView(CCreateContext* pContext)
{
    if (!pContext || !pContext->m_pNewViewClass || !m_pFrameHost)
        return nullptr;
    std::unique_ptr<CView> view(pContext->m_pNewViewClass());
    if (!view)
        return nullptr;
    view->SetParentFrame(this);
    // The view joins its document before its window is made, so GetDocument can already answer
    // while CreateViewClient runs.
    if (pContext->m_pCurrentDoc)
        pContext->m_pCurrentDoc->AddView(view.get());
    CView* raw = view.get();
    m_views.push_back(std::move(view));
    if (!m_pFrameHost->CreateViewClient(raw))
    {
        if (CDocument* doc = raw->GetDocument())
            doc->RemoveView(raw);
        m_views.pop_back();
        return nullptr;
    }
    return raw;
}

void CFrameWnd::DestroyView(CView* view)
{
    const auto it =
        std::find_if(m_views.begin(), m_views.end(),
                     [view](const std::unique_ptr<CView>& v) { return v.get() == view; });
    if (it == m_views.end())
        return;
    if (m_pViewActive == view)
    {
        // Picks the earliest made view that remains: with A, B and C, losing A activates B, and
        // losing B or C activates A. The last view leaves null. The views are not notified of this
        // switch.
        CView* other = nullptr;
        for (const auto& v : m_views)
            if (v.get() != view)
                other = other ? other : v.get();
        SetActiveView(other, false);
    }
    if (m_pFrameHost)
        m_pFrameHost->DestroyViewClient(view);
    // Keeps the view alive until the function returns. It is out of m_views before RemoveView, so
    // a document that closes as a result finds a frame that no longer lists it.
    std::unique_ptr<CView> owned = std::move(*it);
    m_views.erase(it);
    if (CDocument* doc = view->GetDocument())
        doc->RemoveView(view);
}

std::vector<CView*> CFrameWnd::GetViews() const
{
    std::vector<CView*> views;
    views.reserve(m_views.size());
    for (const auto& v : m_views)
        views.push_back(v.get());
    return views;
}

void CFrameWnd::OnClose()
{
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this)
    {
        // The main window: every document is asked first; Cancel keeps everything open.
        if (!app->SaveAllModified())
            return;
        app->CloseAllDocuments(false);
        DestroyWindow();
        return;
    }
    // Any other frame answers for one document. If views in other frames still show it, or it has
    // no m_bAutoDelete, just this window goes; otherwise the document closes and takes the frame
    // along.
    CDocument* doc = GetActiveDocument();
    if (doc && !doc->CanCloseFrame(this))
        return;
    if (doc && doc->m_bAutoDelete)
    {
        const bool bOtherFrame =
            std::any_of(doc->GetViews().begin(), doc->GetViews().end(),
                        [this](CView* v) { return v->GetParentFrame() != this; });
        if (!bOtherFrame)
        {
            doc->OnCloseDocument(); // closes this frame too
            return;
        }
    }
    DestroyWindow();
}

void CFrameWnd::OnDestroy()
{
    // The views leave their documents now; a document losing its last view closes.
    m_pViewActive = nullptr;
    for (const auto& view : m_views)
        if (CDocument* doc = view->GetDocument())
            doc->RemoveView(view.get());
}

// Safe to call again: m_bDestroying stops the nested call that comes when OnDestroy removes a
// document's last view and the closing document destroys its frames.
void CFrameWnd::DestroyWindow()
{
    if (m_bDestroying || !m_pFrameHost)
        return;
    m_bDestroying = true;
    // Queued before anything this frame's going closes, so the views (and their widgets) go
    // before their documents.
    std::shared_ptr<bool> alive = m_pAlive;
    DeferAction(
        [this, alive]
        {
            if (!*alive)
                return;
            m_pFrameHost.reset();
            AttachHost(nullptr);
            m_views.clear();
            if (m_bAutoDelete)
                delete this;
        });
    OnDestroy();
    if (m_pFrameHost)
        m_pFrameHost->ShowWindow(SW_HIDE);
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this)
    {
        // Cleared before Quit, so the application no longer points to a frame that is about to be
        // deleted.
        app->m_pMainWnd = nullptr;
        if (IWindowSystem* system = WindowSystem())
            system->Quit(app->m_nExitCode);
    }
}

void CFrameWnd::ShowWindow(int nCmdShow)
{
    if (m_pFrameHost)
        m_pFrameHost->ShowWindow(nCmdShow);
}

bool CFrameWnd::IsWindowVisible() const
{
    return m_pFrameHost && m_pFrameHost->IsWindowVisible();
}

bool CFrameWnd::IsZoomed() const
{
    return m_pFrameHost && m_pFrameHost->IsZoomed();
}

bool CFrameWnd::IsIconic() const
{
    return m_pFrameHost && m_pFrameHost->IsIconic();
}

bool CFrameWnd::GetWindowPlacement(WINDOWPLACEMENT* wp) const
{
    return wp && m_pFrameHost && m_pFrameHost->GetWindowPlacement(*wp);
}

bool CFrameWnd::SetWindowPlacement(const WINDOWPLACEMENT* wp)
{
    return wp && m_pFrameHost && m_pFrameHost->SetWindowPlacement(*wp);
}

// Remembers the text even without a host; OnUpdateFrameTitle compares against it to leave an
// unchanged caption alone.
void CFrameWnd::SetWindowText(const std::string& text)
{
    m_strShownTitle = text;
    if (m_pFrameHost)
        m_pFrameHost->SetWindowText(text);
}

std::string CFrameWnd::GetWindowText() const
{
    return m_pFrameHost ? m_pFrameHost->GetWindowText() : m_strShownTitle;
}

void CFrameWnd::DragAcceptFiles(bool bAccept)
{
    if (m_pFrameHost)
        m_pFrameHost->DragAcceptFiles(bAccept);
}

void CFrameWnd::BringToFront()
{
    if (m_pFrameHost)
        m_pFrameHost->BringToFront();
}

void CFrameWnd::RedrawWindow(const CRect* rect, void* region, UINT flags)
{
    (void)rect;
    (void)region;
    (void)flags;
    if (m_pFrameHost)
        m_pFrameHost->RedrawAll();
}

// The default -1 restores a minimised window and merely shows any other, so a maximised one is not
// reduced to its normal size.
void CFrameWnd::ActivateFrame(int nCmdShow)
{
    if (nCmdShow == -1)
        nCmdShow = IsIconic() ? SW_RESTORE : SW_SHOW;
    ShowWindow(nCmdShow);
    BringToFront();
}

// The member and the host change before the callbacks, so a view asking for the active view inside
// OnActivateView gets the new one. The old view is told first. Setting the view that is already
// active just gives it the focus, if bNotify is set.
void CFrameWnd::SetActiveView(CView* view, bool bNotify)
{
    CView* old = m_pViewActive;
    if (view == old)
    {
        if (view && bNotify)
            view->SetFocus();
        return;
    }
    m_pViewActive = view;
    if (m_pFrameHost)
        m_pFrameHost->SetActiveView(view);
    if (!bNotify)
        return;
    if (old)
        old->OnActivateView(false, view, old);
    if (view)
        view->OnActivateView(true, view, old);
}

// Falls back to the first view made, so a frame whose views were never activated still has a
// document for its title and for OnClose.
CDocument* CFrameWnd::GetActiveDocument()
{
    CView* view = GetActiveView();
    if (!view && !m_views.empty())
        view = m_views.front().get();
    return view ? view->GetDocument() : nullptr;
}

// The first view is made active silently, as it has not had its OnInitialUpdate yet. The views are
// updated before the frame is shown, and the activation notice follows with the view as both new
// and old. With bMakeVisible false, the views get neither call.
void CFrameWnd::InitialUpdateFrame(CDocument* doc, bool bMakeVisible)
{
    CView* view = GetActiveView();
    if (!view && !m_views.empty())
    {
        view = m_views.front().get();
        SetActiveView(view, false);
    }
    if (bMakeVisible)
    {
        for (const auto& v : m_views)
            v->OnInitialUpdate();
        ActivateFrame();
        if (view)
            view->OnActivateView(true, view, view);
    }
    // Comes before the title update, so a window number set here already shows in the caption.
    if (doc)
        doc->UpdateFrameCounts();
    OnUpdateFrameTitle(true);
}

std::string CFrameWnd::GetNumberedDocumentTitle(CDocument* doc) const
{
    if (!doc)
        return {};
    return m_nWindow > 0 ? doc->GetTitle() + ":" + std::to_string(m_nWindow) : doc->GetTitle();
}

// A frame titled "App" whose second window shows a modified "a.txt" gives "App - a.txt:2 *",
// followed by the document's caption suffix. It runs on each idle pass, so the window text is set
// only when the result differs.
void CFrameWnd::OnUpdateFrameTitle(bool bAddToTitle)
{
    std::string title = m_strTitle;
    if (bAddToTitle && (m_dwStyle & FWS_ADDTOTITLE))
        if (CDocument* doc = GetActiveDocument())
            title += " - " + GetNumberedDocumentTitle(doc) + AfxModifiedMarker(doc->IsModified()) +
                     doc->GetCaptionSuffix();
    if (title != m_strShownTitle || !m_pFrameHost)
        SetWindowText(title);
}

void CFrameWnd::GetRoutingTargets(std::vector<CCmdTarget*>& targets)
{
    // In the main frame the active frame is the active child: its view leads the route.
    BuildRoute(GetActiveView(), GetActiveFrame(), targets);
}

bool CFrameWnd::OnCommand(UINT id)
{
    std::vector<CCmdTarget*> targets;
    GetRoutingTargets(targets);
    return RouteEnabledCommand(targets, id);
}

void CFrameWnd::UpdateCmdUI(CCmdUI& ui)
{
    std::vector<CCmdTarget*> targets;
    GetRoutingTargets(targets);
    RouteUpdate(targets, ui);
}

void CFrameWnd::UpdateMenuCommands(const std::vector<UINT>& ids)
{
    for (UINT id : ids)
    {
        CCmdUI ui(id);
        UpdateCmdUI(ui);
        if (const CMenuItem* item = m_menuShown.FindCommand(id))
        {
            // The menu resource has the last word on graying: a grayed item stays disabled even if
            // a handler enabled it. Its check mark is merely a default, used when no handler set
            // one.
            if (item->flags & MIF_GRAYED)
                ui.Enable(false);
            if (!ui.m_bCheckChanged && item->nCheck)
                ui.SetCheck(item->nCheck);
        }
        if (m_pFrameHost)
            m_pFrameHost->SetCommandState(id, ui);
    }
}

void CFrameWnd::OnIdleUpdateCmdUI()
{
    // Loops over a copy, as an update handler that adds or removes a bar would invalidate
    // iterators into the member.
    const std::vector<CControlBar*> bars = m_listControlBars;
    for (CControlBar* bar : bars)
        bar->OnUpdateCmdUI(this);
    OnUpdateFrameTitle(true);
}

bool CFrameWnd::PreTranslateMessage(MSG& msg)
{
    if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST)
        return false;
    return m_hAccelTable && TranslateAccelerator(this, m_hAccelTable, msg);
}

void CFrameWnd::RecalcMenu()
{
    CFrameWnd* top = GetTopLevelFrame();
    if (top && top != this)
    {
        top->RecalcMenu();
        return;
    }
    if (!m_pFrameHost)
        return;
    CMenu menu;
    BuildMenu(menu);
    // m_bMenuShown tells "nothing sent yet" from "an empty menu was sent", so the first call
    // reaches the host even when the built menu is empty.
    if (m_bMenuShown && menu == m_menuShown)
        return;
    m_menuShown = std::move(menu);
    m_bMenuShown = true;
    m_pFrameHost->SetMenuBar(m_menuShown.IsEmpty() ? nullptr : &m_menuShown);
}

// Starts from the untouched default menu each time, as AfxInsertRecentFiles consumes the
// placeholder. Overrides that add items should build on this result.
void CFrameWnd::BuildMenu(CMenu& menu)
{
    menu = m_menuDefault;
    AfxInsertRecentFiles(menu);
}

void CFrameWnd::OnMenuSelect(UINT id)
{
    m_nIDTracking = id;
    std::string text;
    if (id == 0)
        LoadResourceString(AFX_IDS_IDLEMESSAGE, text);
    else
        GetMessageString(id, text);
    SetMessageText(text);
}

void CFrameWnd::GetMessageString(UINT id, std::string& message) const
{
    message = PromptStatusText(id);
}

// Any ordinary text cancels a passing notice, its timer included; otherwise the old timer would
// later wipe the new text.
void CFrameWnd::SetMessageText(const std::string& text)
{
    CFrameWnd* top = GetTopLevelFrame();
    if (top && top != this)
        return top->SetMessageText(text);
    if (m_bPassingMessage)
    {
        m_bPassingMessage = false;
        KillTimer(AFX_IDT_PASSING_MESSAGE);
    }
    if (CStatusBar* bar = GetMessageBar())
        bar->SetPaneText(0, text);
}

void CFrameWnd::SetPassingMessageText(const std::string& text)
{
    CFrameWnd* top = GetTopLevelFrame();
    if (top && top != this)
        return top->SetPassingMessageText(text);
    // Must come first: it clears the flag and kills the timer of an earlier notice, so the new one
    // gets its full 5000 ms. Set beforehand, the flag and timer would be undone by this call.
    SetMessageText(text);
    m_bPassingMessage = true;
    SetTimer(AFX_IDT_PASSING_MESSAGE, kPassingMessageMs);
}

// Does nothing once another text has replaced the notice, since SetMessageText has cleared the
// flag. Otherwise the idle text goes through the same method, which also stops the timer.
void CFrameWnd::EndPassingMessage()
{
    CFrameWnd* top = GetTopLevelFrame();
    if (top && top != this)
        return top->EndPassingMessage();
    if (m_bPassingMessage)
        SetMessageText(AFX_IDS_IDLEMESSAGE);
}

void CFrameWnd::OnTimer(UINT id)
{
    if (id == AFX_IDT_PASSING_MESSAGE)
        EndPassingMessage();
    else
        CWnd::OnTimer(id);
}

void CFrameWnd::SetMessageText(UINT id)
{
    std::string text;
    LoadResourceString(id, text);
    SetMessageText(text);
}

// The cast is needed because GetTopLevelFrame is not const. The result is null when no bar has the
// id or the bar with it is not a status bar.
CStatusBar* CFrameWnd::GetMessageBar() const
{
    const CFrameWnd* top = const_cast<CFrameWnd*>(this)->GetTopLevelFrame();
    if (!top)
        top = this;
    return dynamic_cast<CStatusBar*>(top->GetControlBar(AFX_IDW_STATUS_BAR));
}

// Null and repeated bars are ignored. The list holds plain pointers, so a bar must be removed
// before it is deleted.
void CFrameWnd::AddControlBar(CControlBar* bar)
{
    if (bar && std::find(m_listControlBars.begin(), m_listControlBars.end(), bar) ==
                   m_listControlBars.end())
        m_listControlBars.push_back(bar);
}

void CFrameWnd::RemoveControlBar(CControlBar* bar)
{
    std::erase(m_listControlBars, bar);
}

CControlBar* CFrameWnd::GetControlBar(UINT id) const
{
    for (CControlBar* bar : m_listControlBars)
        if (bar->GetDlgCtrlID() == id)
            return bar;
    return nullptr;
}

void CFrameWnd::ShowControlBar(CControlBar* bar, bool bShow, bool bDelay)
{
    (void)bDelay;
    if (bar && m_pFrameHost)
        m_pFrameHost->ShowControlBar(bar->GetDlgCtrlID(), bShow);
}

void CFrameWnd::EnableDocking(DWORD dockStyle)
{
    if (m_pFrameHost)
        m_pFrameHost->EnableDocking(dockStyle);
}

void CFrameWnd::DockControlBar(CControlBar* bar, UINT dockBarId, const CRect* rect)
{
    (void)rect;
    if (bar && m_pFrameHost)
        m_pFrameHost->DockControlBar(bar->GetDlgCtrlID(), dockBarId);
}

void CFrameWnd::SaveBarState(const char* profileName) const
{
    if (profileName && m_pFrameHost)
        WriteProfileString(profileName, "State", m_pFrameHost->SaveBarState());
}

void CFrameWnd::LoadBarState(const char* profileName)
{
    if (!profileName || !m_pFrameHost)
        return;
    // An empty string means no layout was stored, and the bars stay as they are.
    const std::string state = GetProfileString(profileName, "State");
    if (!state.empty())
        m_pFrameHost->LoadBarState(state);
}

// The command id doubles as the bar's control id, so a bar must carry the id of its View command
// to be toggled here. False reports that this frame has no such bar.
bool CFrameWnd::OnBarCheck(UINT id)
{
    CControlBar* bar = GetControlBar(id);
    if (!bar)
        return false;
    ShowControlBar(bar, !bar->IsVisible());
    return true;
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI)
{
    if (CControlBar* bar = GetControlBar(pCmdUI->m_nID))
    {
        pCmdUI->SetCheck(bar->IsVisible() ? 1 : 0);
        return;
    }
    // Without a bar of that id here, the update goes on to the next target in the route.
    pCmdUI->ContinueRouting();
}

// Enabled stands for "toggled on": the low bit of GetKeyState holds the toggle state, not whether
// the key is down.
void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* pCmdUI)
{
    const int vk = pCmdUI->m_nID == ID_INDICATOR_CAPS  ? VK_CAPITAL
                   : pCmdUI->m_nID == ID_INDICATOR_NUM ? VK_NUMLOCK
                                                       : VK_SCROLL;
    pCmdUI->Enable((GetKeyState(vk) & 1) != 0);
}

// The paths open one after another in the order given, and a file that fails to open does not stop
// the rest.
void CFrameWnd::OnDropFiles(const std::vector<std::string>& paths)
{
    BringToFront();
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    for (const std::string& path : paths)
        app->OpenDocumentFile(path.c_str());
}

bool CFrameWnd::OnCopyData(CWnd* pWnd, const COPYDATASTRUCT* pCopyDataStruct)
{
    (void)pWnd;
    (void)pCopyDataStruct;
    return false;
}
