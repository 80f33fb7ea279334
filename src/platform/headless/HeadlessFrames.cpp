/*
 * Keeps frame windows in memory: what a frame asks for (menus, bars, panes, views, MDI children)
 * is written into records a test can read, and the test's own actions are passed to the frame's
 * handlers as user input. Hosts are linked by raw pointers, top-level ones from the window system
 * and MDI children from their parent, and the destructors undo these links. The window system's
 * message loop runs the test's script steps, with idle work before the first and after each.
 */
#include "platform/headless/HeadlessFrames.h"

#include <cstdio>

#include <algorithm>

#include "framework/Frame.h"
#include "framework/Idle.h"
#include "framework/View.h"
#include "framework/WinApp.h"
#include "platform/PlatformServices.h"
#include "platform/Profile.h"

// ---- CHeadlessFrameHost ---------------------------------------------------------------

CHeadlessFrameHost::CHeadlessFrameHost(CHeadlessWindowSystem* system, CFrameWnd* frame,
                                       CHeadlessFrameHost* mdiParent, const CREATESTRUCT& cs)
    : m_strTitle(cs.lpszName), m_strClass(cs.lpszClass), m_pSystem(system), m_pFrame(frame),
      m_pMDIParent(mdiParent)
{
    // A child is listed with its MDI parent only, so the system's list holds just the frames
    // without one. New children go to the end, which gives the order MDIChildOrder reports until
    // MoveTab changes it.
    if (m_pMDIParent)
        m_pMDIParent->m_children.push_back(this);
    else if (m_pSystem)
        m_pSystem->m_frames.push_back(this);
}

CHeadlessFrameHost::~CHeadlessFrameHost()
{
    // Views are told they go, as a window system destroys child windows first.
    for (auto& host : m_viewHosts)
        host->Destroy();
    m_viewHosts.clear();
    // The client window is only pointed to here. It must let go of the m_pClient host before that
    // member is destroyed, which happens after this body.
    if (m_pClientWnd)
        m_pClientWnd->AttachHost(nullptr);
    // A child host may outlive its parent. Without this its ShowWindow and its destructor would
    // reach a destroyed object.
    for (CHeadlessFrameHost* child : m_children)
        child->m_pMDIParent = nullptr;
    if (m_pMDIParent)
    {
        std::erase(m_pMDIParent->m_children, this);
        // No sibling is activated in its place: the parent has no active child until the next
        // MDIActivate.
        if (m_pMDIParent->m_pActiveChild == this)
            m_pMDIParent->m_pActiveChild = nullptr;
    }
    else if (m_pSystem)
        std::erase(m_pSystem->m_frames, this);
}

const CMenuItem* CHeadlessFrameHost::FindPopup(const std::string& popup) const
{
    // Both texts go through PlainText, so the caller's spelling and the menu's need to agree only
    // in that form. Only the top level is searched, and the first match wins.
    const std::string wanted = CMenu::PlainText(popup);
    for (const CMenuItem& item : m_menu.Items())
        if (item.kind == MenuItemKind::Popup && CMenu::PlainText(item.text) == wanted)
            return &item;
    return nullptr;
}

std::vector<std::string> CHeadlessFrameHost::PopupTexts(const std::string& popup) const
{
    std::vector<std::string> texts;
    if (const CMenuItem* p = FindPopup(popup))
        for (const CMenuItem& item : p->items)
            texts.push_back(item.kind == MenuItemKind::Separator ? "-"
                                                                 : CMenu::PlainText(item.text));
    return texts;
}

bool CHeadlessFrameHost::OpenMenu(const std::string& popup)
{
    const CMenuItem* p = FindPopup(popup);
    if (!p || !m_pFrame)
        return false;
    // The item list may change while the states are decided; work on a copy of the ids.
    m_pFrame->UpdateMenuCommands(CMenu::PopupCommands(*p));
    return true;
}

// Plays a user opening the popup and picking an item: the command states are brought up to date
// first, then a disabled command or one that is not in this popup is refused.
bool CHeadlessFrameHost::ChooseMenuCommand(const std::string& popup, UINT id)
{
    if (!OpenMenu(popup) || !IsCommandEnabled(id))
        return false;
    // The popup is looked up again because OpenMenu ran the frame's update code, which may have
    // set another menu and left an earlier item pointer dangling.
    const CMenuItem* p = FindPopup(popup);
    const auto ids = p ? CMenu::PopupCommands(*p) : std::vector<UINT>();
    if (std::find(ids.begin(), ids.end(), id) == ids.end())
        return false;
    return Click(id);
}

// Sends the command straight to the frame without looking at its enabled state; ChooseMenuCommand
// adds that check.
bool CHeadlessFrameHost::Click(UINT id)
{
    return m_pFrame && m_pFrame->OnCommand(id);
}

void CHeadlessFrameHost::Hover(UINT id)
{
    if (m_pFrame)
        m_pFrame->OnMenuSelect(id);
}

void CHeadlessFrameHost::CloseByUser()
{
    if (m_pFrame)
        m_pFrame->OnClose();
}

void CHeadlessFrameHost::DropFiles(const std::vector<std::string>& paths)
{
    if (m_pFrame && m_bAcceptFiles)
        m_pFrame->OnDropFiles(paths);
}

bool CHeadlessFrameHost::PressKey(int vk, bool ctrl, bool shift, bool alt)
{
    if (!m_pFrame)
        return false;
    CView* view = m_pFrame->GetActiveView();
    // The active view gets the key when it has a window, otherwise the frame does, so a key press
    // still has a target when no view is open.
    CWnd* target = view && view->IsWindow() ? static_cast<CWnd*>(view) : m_pFrame;
    KeyPress key;
    key.vk = vk;
    key.state.nKeys = (ctrl ? MK_CONTROL : 0) | (shift ? MK_SHIFT : 0);
    key.state.bAlt = alt;
    // With Alt held the press carries no characters, only the key and its state.
    if (!alt)
        key.chars = TypedChars(vk, key.state.nKeys);
    return DispatchKeyPress(*target, key) == KeyRoute::Translated;
}

// Skips the key routing of PressKey: the bytes reach the active view as characters, and are
// dropped when there is no view with a window.
void CHeadlessFrameHost::TypeText(const std::string& bytes)
{
    CView* view = m_pFrame ? m_pFrame->GetActiveView() : nullptr;
    if (view && view->IsWindow())
        DispatchChars(*view, bytes, false);
}

void CHeadlessFrameHost::ActivateChildByUser(CHeadlessFrameHost* child)
{
    MDIActivate(child);
}

void CHeadlessFrameHost::ActivateByUser(bool bActive)
{
    if (m_pFrame)
        m_pFrame->OnActivateApp(bActive);
}

void CHeadlessFrameHost::FireTimer(UINT id)
{
    // An id that is not in m_timers is ignored, so a test cannot fire a timer the frame does not
    // have.
    if (m_pFrame && m_timers.count(id))
        m_pFrame->OnTimer(id);
}

void CHeadlessFrameHost::PaintMDIClient()
{
    if (!m_pClient || !m_pClientWnd)
        return;
    // The context writes to the client host's log, not the frame's m_log, so a test finds the MDI
    // background drawing there. Erasing comes before painting, since the paint goes on top of the
    // background.
    CHeadlessDC dc(m_pClient->m_log, m_pClient->m_cell);
    m_pClientWnd->OnEraseBkgnd(&dc);
    m_pClientWnd->OnPaint(&dc);
}

const CHeadlessFrameHost::CommandState& CHeadlessFrameHost::Command(UINT id) const
{
    // Unknown ids share one default state. Looking up a command therefore adds nothing to
    // m_commands, and the returned reference stays valid.
    static const CommandState s_unknown;
    auto it = m_commands.find(id);
    return it == m_commands.end() ? s_unknown : it->second;
}

// An unknown bar or an index out of range gives the same empty string as a pane without text; use
// StatusBar to tell them apart.
std::string CHeadlessFrameHost::PaneText(int index, UINT barId) const
{
    const StatusBarRecord* bar = StatusBar(barId);
    if (!bar || index < 0 || index >= static_cast<int>(bar->texts.size()))
        return {};
    return bar->texts[static_cast<std::size_t>(index)];
}

const CHeadlessFrameHost::ToolBarRecord* CHeadlessFrameHost::ToolBar(UINT barId) const
{
    auto it = m_toolBars.find(barId);
    return it == m_toolBars.end() ? nullptr : &it->second;
}

const CHeadlessFrameHost::StatusBarRecord* CHeadlessFrameHost::StatusBar(UINT barId) const
{
    auto it = m_statusBars.find(barId);
    return it == m_statusBars.end() ? nullptr : &it->second;
}

CHeadlessWindowHost* CHeadlessFrameHost::ViewHost(int index) const
{
    return index >= 0 && index < static_cast<int>(m_viewHosts.size())
               ? m_viewHosts[static_cast<std::size_t>(index)].get()
               : nullptr;
}

void CHeadlessFrameHost::ShowWindow(int nCmdShow)
{
    const int before = m_nShowState;
    switch (nCmdShow)
    {
    case SW_HIDE:
        m_bVisible = false;
        // Returns before the show state is touched, so a maximised window that is hidden and then
        // shown with SW_SHOW is still maximised.
        return;
    case SW_SHOWMAXIMIZED:
        m_nShowState = SW_SHOWMAXIMIZED;
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        m_nShowState = SW_SHOWMINIMIZED;
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
        m_nShowState = SW_SHOWNORMAL;
        break;
    default:
        break; // SW_SHOW and the like keep the state
    }
    m_bVisible = true;
    // The MDI frame hears only of a change between normal, minimised and maximised, not of hiding
    // or showing. The new state is stored before the call, so a handler that asks for the
    // placement sees it.
    if (m_nShowState != before && m_pMDIParent)
        if (auto* mdi = dynamic_cast<CMDIFrameWnd*>(m_pMDIParent->m_pFrame))
            mdi->OnMDIChildShowStateChanged(dynamic_cast<CMDIChildWnd*>(m_pFrame));
}

bool CHeadlessFrameHost::GetWindowPlacement(WINDOWPLACEMENT& wp) const
{
    wp = WINDOWPLACEMENT();
    wp.showCmd = static_cast<UINT>(m_nShowState);
    wp.rcNormalPosition = m_rcNormal;
    return true;
}

bool CHeadlessFrameHost::SetWindowPlacement(const WINDOWPLACEMENT& wp)
{
    m_rcNormal = wp.rcNormalPosition;
    // A rectangle with swapped edges is put in order: left 300 and right 100 become left 100 and
    // right 300.
    m_rcNormal.NormalizeRect();
    // Going through ShowWindow means that a restored placement can also hide the window or notify
    // the MDI frame.
    ShowWindow(static_cast<int>(wp.showCmd));
    return true;
}

void CHeadlessFrameHost::BringToFront()
{
    ++m_nFronts;
    // Only a minimised window goes back to normal; a maximised one stays maximised.
    if (m_nShowState == SW_SHOWMINIMIZED)
        m_nShowState = SW_SHOWNORMAL;
    m_bVisible = true;
}

bool CHeadlessFrameHost::CreateViewClient(CView* view)
{
    if (!view || m_bFailView)
        return false;
    // The panes share the client's height, the divider in the middle.
    const int count = static_cast<int>(m_viewHosts.size()) + 1;
    // The new pane is already counted. With a client 300 high and one pane open, count is 2 and
    // each pane gets 150. The division drops the remainder: three panes in a height of 400 get 133
    // each and one pixel is left over.
    const int height = m_rcClient.Height() / count;
    auto host = std::make_unique<CHeadlessWindowHost>(m_rcClient.Width(), height);
    // Nothing has been changed up to here, so after a failure the existing panes keep their size
    // and the lists stay as they were.
    if (!host->Create(*view))
        return false;
    for (auto& other : m_viewHosts)
        other->Resize(m_rcClient.Width(), height);
    // m_viewHosts and m_views run in parallel: the same index means the same pane in both. They
    // must grow and shrink together, or SetActiveView and DestroyViewClient would pick the wrong
    // host.
    m_viewHosts.push_back(std::move(host));
    m_views.push_back(view);
    return true;
}

void CHeadlessFrameHost::DestroyViewClient(CView* view)
{
    const auto it = std::find(m_views.begin(), m_views.end(), view);
    if (it == m_views.end())
        return;
    const auto index = it - m_views.begin();
    // The host is destroyed as a window before it is erased, so the view hears of it while the
    // host object still exists.
    m_viewHosts[static_cast<std::size_t>(index)]->Destroy();
    m_viewHosts.erase(m_viewHosts.begin() + index);
    m_views.erase(it);
    // The last pane is gone; going on would divide by zero below.
    if (m_viewHosts.empty())
        return;
    const int height = m_rcClient.Height() / static_cast<int>(m_viewHosts.size());
    for (auto& other : m_viewHosts)
        other->Resize(m_rcClient.Width(), height);
}

void CHeadlessFrameHost::SetActiveView(CView* view)
{
    // One pane has the focus: the one losing it hears so first.
    for (std::size_t i = 0; i < m_views.size(); ++i)
        if (m_views[i] != view)
            m_viewHosts[i]->Focus(false);
    // Null, or a view that is not a pane of this frame, matches nothing here and leaves every pane
    // without the focus.
    for (std::size_t i = 0; i < m_views.size(); ++i)
        if (m_views[i] == view)
            m_viewHosts[i]->Focus(true);
}

bool CHeadlessFrameHost::CreateMDIClient()
{
    // The client is just a host with a size and a log until SetMDIClientWindow attaches a window
    // to it. Its existence is also what lets CreateMDIChild succeed.
    m_pClient = std::make_unique<CHeadlessWindowHost>(m_rcClient.Width(), m_rcClient.Height());
    return true;
}

void CHeadlessFrameHost::SetMDIClientWindow(CWnd* wnd)
{
    if (!m_pClient)
        return;
    // The previous window lets go first, so two windows are not attached to the one client host.
    if (m_pClientWnd)
        m_pClientWnd->AttachHost(nullptr);
    m_pClientWnd = wnd;
    if (wnd)
    {
        wnd->AttachHost(m_pClient.get());
        // The host got its size before this window was attached, so the window is told the size
        // here.
        wnd->OnSize(0, m_pClient->m_rcClient.Width(), m_pClient->m_rcClient.Height());
    }
}

std::unique_ptr<IFrameHost> CHeadlessFrameHost::CreateMDIChild(CMDIChildWnd* child,
                                                               const CREATESTRUCT& cs)
{
    if (!m_pClient)
        return nullptr;
    // The constructor already adds the host to m_children. The caller owns the host, the list
    // holds only a plain pointer, and the host's destructor takes it out.
    auto host = std::make_unique<CHeadlessFrameHost>(m_pSystem, child, this, cs);
    // A child's client is 400 by 300 whatever the size of the parent, so a single view is 300 high
    // and two views are 150 each.
    host->m_rcClient = CRect(0, 0, 400, 300);
    return host;
}

void CHeadlessFrameHost::MDIActivate(IFrameHost* child)
{
    auto* target = static_cast<CHeadlessFrameHost*>(child);
    // Null and hosts that are not children of this frame are ignored, so m_pActiveChild can only
    // name a listed child.
    if (!target || std::find(m_children.begin(), m_children.end(), target) == m_children.end())
        return;
    // Stored before the frame is told, so code run by OnMDIActivated already finds the new child
    // active.
    m_pActiveChild = target;
    target->m_bVisible = true;
    if (auto* mdi = dynamic_cast<CMDIFrameWnd*>(m_pFrame))
        mdi->OnMDIActivated(dynamic_cast<CMDIChildWnd*>(target->m_pFrame));
}

void CHeadlessFrameHost::MDIMaximize(IFrameHost* child)
{
    // The child is maximised but not activated; the MDI frame hears of it through ShowWindow if
    // the state changes.
    if (auto* target = static_cast<CHeadlessFrameHost*>(child))
        target->ShowWindow(SW_SHOWMAXIMIZED);
}

void CHeadlessFrameHost::SetMenuBar(const CMenu* menu)
{
    m_bHasMenu = menu != nullptr;
    m_menu = menu ? *menu : CMenu();
    // A new menu starts with its items' own check marks and texts.
    std::vector<const CMenuItem*> stack;
    // The stack reaches commands in nested popups without recursion. Items are taken from the
    // back, so when an id occurs twice the one nearer the start of the menu is written last and
    // its text and check mark stay.
    for (const CMenuItem& item : m_menu.Items())
        stack.push_back(&item);
    while (!stack.empty())
    {
        const CMenuItem* item = stack.back();
        stack.pop_back();
        if (item->kind == MenuItemKind::Popup)
            for (const CMenuItem& child : item->items)
                stack.push_back(&child);
        else if (item->kind == MenuItemKind::Command)
        {
            // Only text and check mark are reset. Whether the command is enabled or known stays as
            // the last SetCommandState left it, and states of commands missing from the new menu
            // are kept too.
            CommandState& state = m_commands[item->id];
            state.text = item->text;
            state.nCheck = item->nCheck;
        }
    }
}

void CHeadlessFrameHost::SetCommandState(UINT id, const CCmdUI& ui)
{
    CommandState& state = m_commands[id];
    state.bKnown = true;
    state.bEnabled = ui.m_bEnabled;
    // Check mark and text are taken only when the update set them; otherwise the values from the
    // menu or an earlier update stand. The enabled state has no such flag and is taken each time.
    if (ui.m_bCheckChanged)
        state.nCheck = ui.m_nCheck;
    if (ui.m_bTextChanged)
        state.text = ui.m_strText;
}

bool CHeadlessFrameHost::CreateToolBar(UINT barId, DWORD style,
                                       const std::vector<ToolButtonInfo>& buttons,
                                       const std::string& imagePath, CSize imageSize)
{
    if (m_bFailToolBar)
        return false;
    // An id already in use gets its record overwritten field by field; the side set by
    // DockControlBar is not among these fields and stays.
    ToolBarRecord& bar = m_toolBars[barId];
    bar.style = style;
    bar.buttons = buttons;
    bar.imagePath = imagePath;
    bar.imageSize = imageSize;
    bar.bVisible = (style & WS_VISIBLE) != 0;
    return true;
}

bool CHeadlessFrameHost::CreateStatusBar(UINT barId, DWORD style)
{
    if (m_bFailStatusBar)
        return false;
    StatusBarRecord& bar = m_statusBars[barId];
    bar.style = style;
    bar.bVisible = (style & WS_VISIBLE) != 0;
    return true;
}

void CHeadlessFrameHost::SetStatusPanes(UINT barId, const std::vector<StatusPaneInfo>& panes)
{
    StatusBarRecord& bar = m_statusBars[barId];
    bar.panes = panes;
    // Texts and enabled flags are rebuilt to one entry per pane, so texts set earlier are lost and
    // SetPaneText can use one index for both lists.
    bar.texts.assign(panes.size(), std::string());
    bar.enabled.assign(panes.size(), true);
}

void CHeadlessFrameHost::SetPaneText(UINT barId, int index, const std::string& text, bool bEnabled)
{
    StatusBarRecord& bar = m_statusBars[barId];
    // The number of texts comes from SetStatusPanes, so before that call each index is out of
    // range and the text is dropped.
    if (index < 0 || index >= static_cast<int>(bar.texts.size()))
        return;
    bar.texts[static_cast<std::size_t>(index)] = text;
    bar.enabled[static_cast<std::size_t>(index)] = bEnabled;
}

// The id may name either kind of bar, so both maps are tried and an unknown id does nothing.
// Unlike at creation, WS_VISIBLE in the style does not change bVisible; ShowControlBar does that.
void CHeadlessFrameHost::SetBarStyle(UINT barId, DWORD style)
{
    if (auto it = m_toolBars.find(barId); it != m_toolBars.end())
        it->second.style = style;
    if (auto it = m_statusBars.find(barId); it != m_statusBars.end())
        it->second.style = style;
}

void CHeadlessFrameHost::ShowControlBar(UINT barId, bool bShow)
{
    if (auto it = m_toolBars.find(barId); it != m_toolBars.end())
        it->second.bVisible = bShow;
    if (auto it = m_statusBars.find(barId); it != m_statusBars.end())
        it->second.bVisible = bShow;
    if (auto it = m_dockPanes.find(barId); it != m_dockPanes.end())
        it->second.bVisible = bShow;
}

// Tool bars are asked first, then status bars, then dock panes; the first record with the id
// decides, and an unknown id counts as hidden.
bool CHeadlessFrameHost::IsControlBarVisible(UINT barId) const
{
    if (const ToolBarRecord* bar = ToolBar(barId))
        return bar->bVisible;
    if (const StatusBarRecord* bar = StatusBar(barId))
        return bar->bVisible;
    if (auto it = m_dockPanes.find(barId); it != m_dockPanes.end())
        return it->second.bVisible;
    return false;
}

// Points into the map, so it stays valid while other panes are added; null for an unknown id,
// which the callers check.
CHeadlessFrameHost::DockPaneRecord* CHeadlessFrameHost::DockPane(UINT paneId)
{
    auto it = m_dockPanes.find(paneId);
    return it == m_dockPanes.end() ? nullptr : &it->second;
}

bool CHeadlessFrameHost::ActivatePaneRow(UINT paneId, int row, bool bActivate)
{
    DockPaneRecord* pane = DockPane(paneId);
    if (!pane || !pane->client || row < 0 || row >= static_cast<int>(pane->rows.size()))
        return false;
    // Stored before the client is told, because its handler may read the selected row or replace
    // the rows.
    pane->selected = row;
    pane->client->OnPaneRowActivated(row, bActivate);
    return true;
}

void CHeadlessFrameHost::MoveDockPane(UINT paneId, UINT dockBarId, bool bFloating)
{
    if (DockPaneRecord* pane = DockPane(paneId))
    {
        pane->dockBarId = dockBarId;
        pane->bFloating = bFloating;
        // The record is changed first, so a frame that saves its layout in this call gets the new
        // place.
        m_pFrame->OnLayoutChanged();
    }
}

void CHeadlessFrameHost::PlaceByUser(const CRect& rcNormal, int nShowState)
{
    m_rcNormal = rcNormal;
    // Set directly and not through ShowWindow, so the frame gets one OnLayoutChanged and the MDI
    // parent gets no notice of a changed show state.
    m_nShowState = nShowState;
    m_pFrame->OnLayoutChanged();
}

bool CHeadlessFrameHost::CreateDockPane(UINT paneId, const std::string& title, UINT dockBarId,
                                        bool bVisible, IDockPaneClient* client)
{
    // A second pane with the same id is refused, which keeps the rows and the client of the first.
    if (m_dockPanes.count(paneId))
        return false;
    DockPaneRecord& pane = m_dockPanes[paneId];
    pane.title = title;
    pane.dockBarId = dockBarId;
    pane.bVisible = bVisible;
    pane.client = client;
    return true;
}

void CHeadlessFrameHost::SetDockPaneRows(UINT paneId, const std::vector<std::string>& rows)
{
    if (DockPaneRecord* pane = DockPane(paneId))
    {
        // Each new row gets a blank mark and the same filler colour that appended rows without a
        // colour get. The selected row number is kept and may now lie past the end, which is why
        // GetDockPaneSelectedRows checks it against the rows.
        pane->rows = rows;
        pane->marks.assign(rows.size(), PaneRowMark{});
        pane->selection.clear();
        pane->colors.assign(rows.size(), 0xFFFFFFFF);
    }
}
void CHeadlessFrameHost::AppendDockPaneRows(UINT paneId, const std::vector<std::string>& rows,
                                            const std::vector<COLORREF>& colors)
{
    if (DockPaneRecord* pane = DockPane(paneId))
        for (std::size_t i = 0; i < rows.size(); ++i)
        {
            pane->rows.push_back(rows[i]);
            // A short colour list is filled up: with three rows and one colour, the second and
            // third row get the filler.
            pane->colors.push_back(i < colors.size() ? colors[i] : 0xFFFFFFFF);
        }
}

void CHeadlessFrameHost::RemoveDockPaneRows(UINT paneId, int count)
{
    if (DockPaneRecord* pane = DockPane(paneId))
    {
        // A negative count becomes 0 before the cast to an unsigned type, where -1 would turn into
        // a huge number. A count above the number of rows is cut to it: with 5 rows, a count of 8
        // removes 5.
        const auto n = static_cast<std::ptrdiff_t>(
            std::min(pane->rows.size(), static_cast<std::size_t>(std::max(count, 0))));
        pane->rows.erase(pane->rows.begin(), pane->rows.begin() + n);
        // The colours are limited by their own number, since the overload that takes marks adds
        // rows without adding colours.
        pane->colors.erase(pane->colors.begin(),
                           pane->colors.begin() +
                               std::min(n, static_cast<std::ptrdiff_t>(pane->colors.size())));
    }
}

void CHeadlessFrameHost::ShowDockPaneInput(UINT paneId, bool bShow, const std::string& hint)
{
    (void)hint;
    // Only whether the input line is shown is recorded; the hint is dropped.
    if (DockPaneRecord* pane = DockPane(paneId))
        pane->bInput = bShow;
}

void CHeadlessFrameHost::SelectDockPaneRow(UINT paneId, int row)
{
    if (DockPaneRecord* pane = DockPane(paneId))
    {
        // The row is stored unchecked; one outside the list counts as no selection when the rows
        // are asked for. The multiple selection has to go, because it would win over this row
        // there.
        pane->selected = row;
        pane->selection.clear();
    }
}

void CHeadlessFrameHost::AppendDockPaneRows(UINT paneId, const std::vector<std::string>& rows,
                                            const std::vector<PaneRowMark>& marks)
{
    DockPaneRecord* pane = DockPane(paneId);
    if (!pane)
        return;
    // Rows added with colours bring no marks, so the list is first filled up to the present rows.
    // With 3 rows and 1 mark, two blank marks are added; otherwise the new marks would land on
    // older rows.
    pane->marks.resize(pane->rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        pane->rows.push_back(rows[i]);
        pane->marks.push_back(i < marks.size() ? marks[i] : PaneRowMark{});
    }
}

void CHeadlessFrameHost::SetDockPaneMultiSelect(UINT paneId, bool bMulti)
{
    if (DockPaneRecord* pane = DockPane(paneId))
        pane->bMultiSelect = bMulti;
}

void CHeadlessFrameHost::SelectAllDockPaneRows(UINT paneId)
{
    DockPaneRecord* pane = DockPane(paneId);
    // A pane without multiple selection keeps its single selected row.
    if (!pane || !pane->bMultiSelect)
        return;
    pane->selection.clear();
    for (int i = 0; i < static_cast<int>(pane->rows.size()); ++i)
        pane->selection.push_back(i);
}

std::vector<int> CHeadlessFrameHost::GetDockPaneSelectedRows(UINT paneId) const
{
    auto it = m_dockPanes.find(paneId);
    if (it == m_dockPanes.end())
        return {};
    // A multiple selection wins over the single row. Without one the selected row is answered as a
    // list of one, provided it still exists.
    if (!it->second.selection.empty())
        return it->second.selection;
    if (it->second.selected >= 0 && it->second.selected < static_cast<int>(it->second.rows.size()))
        return {it->second.selected};
    return {};
}

void CHeadlessFrameHost::SetDockPaneHeader(UINT paneId, const std::string& text,
                                           const std::string& buttonText, bool bButtonEnabled)
{
    if (DockPaneRecord* pane = DockPane(paneId))
    {
        // An empty button text stands for no button: PressPaneButton refuses it even when it is
        // enabled.
        pane->header = text;
        pane->button = buttonText;
        pane->bButtonEnabled = bButtonEnabled;
    }
}

bool CHeadlessFrameHost::PressPaneCtrlKey(UINT paneId, int vk)
{
    DockPaneRecord* pane = DockPane(paneId);
    return pane && pane->client && pane->client->OnPaneCtrlKey(vk);
}

bool CHeadlessFrameHost::ClickPaneRowCheck(UINT paneId, int row)
{
    DockPaneRecord* pane = DockPane(paneId);
    // A check value below 0 marks a row without a check box, which cannot be clicked. The limit is
    // the number of marks, as a row may have none.
    if (!pane || !pane->client || row < 0 || row >= static_cast<int>(pane->marks.size()) ||
        pane->marks[static_cast<std::size_t>(row)].check < 0)
        return false;
    PaneRowMark& mark = pane->marks[static_cast<std::size_t>(row)];
    // Each click flips the mark, 0 to 1 and a positive value to 0, and the client is told the new
    // state afterwards.
    mark.check = mark.check ? 0 : 1;
    pane->client->OnPaneRowChecked(row, mark.check != 0);
    return true;
}

bool CHeadlessFrameHost::PressPaneButton(UINT paneId)
{
    DockPaneRecord* pane = DockPane(paneId);
    if (!pane || !pane->client || pane->button.empty() || !pane->bButtonEnabled)
        return false;
    pane->client->OnPaneButton();
    return true;
}

void CHeadlessFrameHost::SetDockPaneDimmedRows(UINT paneId, const std::vector<bool>& dimmed)
{
    if (DockPaneRecord* pane = DockPane(paneId))
        pane->dimmed = dimmed;
}

bool CHeadlessFrameHost::PressPaneKey(UINT paneId, int vk)
{
    DockPaneRecord* pane = DockPane(paneId);
    // The selected row is passed on as it is, so the client may get a negative number when no row
    // is selected.
    return pane && pane->client && pane->client->OnPaneKey(pane->selected, vk);
}

bool CHeadlessFrameHost::OpenPaneContextMenu(UINT paneId, int row)
{
    DockPaneRecord* pane = DockPane(paneId);
    if (!pane || !pane->client)
        return false;
    // A right click on a row selects it first. A row number outside the list leaves the selection
    // alone, but the client still receives it, so a menu can be opened on the empty part of the
    // pane.
    if (row >= 0 && row < static_cast<int>(pane->rows.size()))
        pane->selected = row;
    pane->client->OnPaneContextMenu(row);
    return true;
}

bool CHeadlessFrameHost::FocusDockPane(UINT paneId)
{
    DockPaneRecord* pane = DockPane(paneId);
    if (!pane || !pane->bVisible)
        return false;
    // One window has the focus: the views let go of it.
    for (CHeadlessFrameHost* child : m_children)
        for (const auto& view : child->m_viewHosts)
            view->Focus(false);
    // The id alone is not enough: FocusedDockPane also asks the child views, so they had to lose
    // the focus above.
    m_nFocusedPane = paneId;
    // A pane with rows but none selected starts at the first one, so that a following PressPaneKey
    // acts on a real row.
    if (pane->selected < 0 && !pane->rows.empty())
        pane->selected = 0;
    return true;
}

UINT CHeadlessFrameHost::FocusedDockPane() const
{
    auto it = m_dockPanes.find(m_nFocusedPane);
    // Hiding a pane does not clear m_nFocusedPane; a hidden pane is simply not reported as
    // focused.
    if (it == m_dockPanes.end() || !it->second.bVisible)
        return 0;
    // The stored id also survives when a view takes the focus back, so a focused view in an MDI
    // child overrules it.
    for (const CHeadlessFrameHost* child : m_children)
        for (const auto& view : child->m_viewHosts)
            if (view->HasFocus())
                return 0;
    return m_nFocusedPane;
}

bool CHeadlessFrameHost::PressPaneEscape()
{
    // Escape goes to the pane that has the focus now, not to the one focused last: once a view has
    // the focus, the id is 0.
    const UINT paneId = FocusedDockPane();
    DockPaneRecord* pane = DockPane(paneId);
    if (!pane || !pane->client)
        return false;
    pane->client->OnPaneEscape();
    return true;
}

std::string CHeadlessFrameHost::SaveDockPanePlace(UINT paneId) const
{
    auto it = m_dockPanes.find(paneId);
    if (it == m_dockPanes.end())
        return {};
    // Three numbers joined by colons: the dock side, then 1 for floating, then 1 for visible. A
    // floating, hidden pane with side 7 gives 7:1:0, the form RestoreDockPanePlace reads.
    return std::to_string(it->second.dockBarId) + ":" + (it->second.bFloating ? "1" : "0") + ":" +
           (it->second.bVisible ? "1" : "0");
}

bool CHeadlessFrameHost::RestoreDockPanePlace(UINT paneId, const std::string& place)
{
    DockPaneRecord* pane = DockPane(paneId);
    unsigned side = 0;
    int floating = 0, visible = 0;
    // The numbers are read into locals first, so a text with too few of them, such as 7:1, answers
    // false and leaves the pane unchanged.
    if (!pane || std::sscanf(place.c_str(), "%u:%d:%d", &side, &floating, &visible) != 3)
        return false;
    pane->dockBarId = side;
    pane->bFloating = floating != 0;
    pane->bVisible = visible != 0;
    return true;
}

void CHeadlessFrameHost::DockControlBar(UINT barId, UINT dockBarId)
{
    // Side 0 means the top. Only tool bars are docked here; panes get their side from
    // CreateDockPane, MoveDockPane or a restored place.
    if (auto it = m_toolBars.find(barId); it != m_toolBars.end())
        it->second.dockBarId = dockBarId == 0 ? AFX_IDW_DOCKBAR_TOP : dockBarId;
}

bool CHeadlessFrameHost::LoadBarState(const std::string& state)
{
    // The state is only kept for the test to look at; no bar record is changed by it.
    m_strLoadedBarState = state;
    return true;
}

std::unique_ptr<CDC> CHeadlessFrameHost::GetDC()
{
    // Contexts made here share the frame's log, so what is drawn through several of them is found
    // in one place. With no font selected a cell is 8 by 16, so five plain letters measure 40
    // wide.
    return std::make_unique<CHeadlessDC>(m_log, CSize(8, 16));
}

// ---- CHeadlessWindowSystem ------------------------------------------------------------

CHeadlessWindowSystem::CHeadlessWindowSystem() = default;

CHeadlessWindowSystem::~CHeadlessWindowSystem()
{
    // Frame hosts belong to their creators' callers and may live on; with the pointer cleared,
    // their destructors no longer touch m_frames.
    for (CHeadlessFrameHost* frame : m_frames)
        frame->m_pSystem = nullptr;
    // Nothing may reach this object or its profile once it is gone.
    WithdrawWindowSystem(this, m_pProfile.get());
}

std::unique_ptr<IFrameHost> CHeadlessWindowSystem::CreateFrameHost(CFrameWnd* frame,
                                                                   const CREATESTRUCT& cs)
{
    if (m_bFailFrame)
    {
        // The failure is used up by one call, so the next frame is created again. The flags for
        // views, tool bars and status bars are not cleared by the calls they make fail.
        m_bFailFrame = false;
        return nullptr;
    }
    return std::make_unique<CHeadlessFrameHost>(this, frame, nullptr, cs);
}

int CHeadlessWindowSystem::RunMessageLoop()
{
    // Reset so that a Quit from an earlier run does not end this one at once. The exit code is not
    // reset, so a script that ends without Quit answers the code stored before.
    m_bQuit = false;
    std::size_t step = 0;
    // Idle work runs once before the first step, so the script starts on a settled program, and
    // again after each step, even after the one that called Quit.
    RunIdle();
    while (!m_bQuit && step < m_script.size())
    {
        m_script[step++]();
        RunIdle();
    }
    // Work still put off when the loop ends is done before returning, whether the script ran out
    // or Quit was called.
    RunDeferred();
    return m_nExitCode;
}

void CHeadlessWindowSystem::Quit(int exitCode)
{
    m_bQuit = true;
    m_nExitCode = exitCode;
}

void CHeadlessWindowSystem::OpenProfile(const std::string& company, const std::string& appName)
{
    m_strCompany = company;
    m_strAppName = appName;
    // A profile that is already installed, such as one set up by the test, is left in place; only
    // without one is a profile in memory made.
    if (!Profile())
    {
        m_pProfile = std::make_unique<CMemoryProfile>();
        // Starts from the installed services and changes just the profile, so that installing them
        // again does not lose the others. m_pProfile owns the object, and the destructor withdraws
        // it before it is freed.
        PlatformServices services = Services();
        services.pProfile = m_pProfile.get();
        InstallServices(services);
    }
}

void CHeadlessWindowSystem::SetWaitCursor(bool bWait)
{
    m_bWaitCursor = bWait;
    // Counts the requests to show the cursor, not those to hide it, so a test can tell that it was
    // shown even after it is gone.
    if (bWait)
        ++m_nWaitCursorShows;
}

std::vector<CMDIChildWnd*> CHeadlessFrameHost::MDIChildOrder() const
{
    std::vector<CMDIChildWnd*> order;
    // Tab order is the order of m_children; a host whose frame is not a CMDIChildWnd is passed
    // over.
    for (CHeadlessFrameHost* child : m_children)
        if (auto* frame = dynamic_cast<CMDIChildWnd*>(child->m_pFrame))
            order.push_back(frame);
    return order;
}

void CHeadlessFrameHost::MoveTab(std::size_t from, std::size_t to)
{
    // Both positions must name existing tabs, so with an empty list nothing happens.
    if (from >= m_children.size() || to >= m_children.size())
        return;
    CHeadlessFrameHost* moved = m_children[from];
    m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(from));
    // The target position counts after the removal: with tabs A B C D, moving 0 to 2 gives B C A
    // D. Moving to the last index, 3, inserts at the end of the shortened list and gives B C D A.
    m_children.insert(m_children.begin() + static_cast<std::ptrdiff_t>(to), moved);
}
