/*
 * Runs the multiple-document main frame and its child windows. The frame keeps two lists:
 * m_children in the order of creation, which numbers the Window menu, and m_activation with the
 * latest used first, which picks a successor when the active window is minimised. Changes of the
 * active child pass through OnMDIActivated, whether the host reports them or MDIActivate asks for
 * them; it tells the views and refreshes menu and title. A child joins the list at the end of
 * LoadFrame and leaves it through RemoveChild. Layout itself is left to the frame host.
 */
#include "framework/Frame.h"

#include <algorithm>

#include "framework/DocTemplate.h"
#include "framework/Document.h"
#include "framework/FrameworkIds.h"
#include "framework/FrameworkStrings.h"
#include "framework/View.h"
#include "framework/WinApp.h"
#include "platform/CommonDialogs.h"

// The window list is a range of ids, one for each possible entry, so its handlers work from the
// id's distance to AFX_IDM_FIRST_MDICHILD. Its length must match what InsertWindowList adds at
// most.
BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
ON_COMMAND_EX(ID_WINDOW_ARRANGE, OnMDIWindowCmd)
ON_COMMAND_EX(ID_WINDOW_CASCADE, OnMDIWindowCmd)
ON_COMMAND_EX(ID_WINDOW_TILE_HORZ, OnMDIWindowCmd)
ON_UPDATE_COMMAND_UI(ID_WINDOW_ARRANGE, OnUpdateMDIWindowCmd)
ON_UPDATE_COMMAND_UI(ID_WINDOW_CASCADE, OnUpdateMDIWindowCmd)
ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_HORZ, OnUpdateMDIWindowCmd)
ON_COMMAND_RANGE(AFX_IDM_FIRST_MDICHILD, AFX_IDM_FIRST_MDICHILD + kMaxWindowListItems - 1,
                 OnWindowListCommand)
ON_UPDATE_COMMAND_UI_RANGE(AFX_IDM_FIRST_MDICHILD, AFX_IDM_FIRST_MDICHILD + kMaxWindowListItems - 1,
                           OnUpdateWindowList)
ON_COMMAND(ID_WINDOW_NEXT, OnWindowNext)
ON_COMMAND(ID_WINDOW_PREV, OnWindowPrev)
ON_UPDATE_COMMAND_UI(ID_WINDOW_NEXT, OnUpdateWindowNextPrev)
ON_UPDATE_COMMAND_UI(ID_WINDOW_PREV, OnUpdateWindowNextPrev)
ON_COMMAND(ID_WINDOW_MORE, OnWindowMore)
ON_COMMAND(ID_WINDOW_NEW, OnWindowNew)
ON_UPDATE_COMMAND_UI(ID_WINDOW_NEW, OnUpdateWindowNew)
END_MESSAGE_MAP()

namespace
{
// The keys every multiple-document window answers, after the frame's own key table.
constexpr ACCEL kWindowKeys[] = {
    {FVIRTKEY | FCONTROL, VK_F6, ID_WINDOW_NEXT},
    {FVIRTKEY | FCONTROL, VK_TAB, ID_WINDOW_NEXT},
    {FVIRTKEY | FCONTROL | FSHIFT, VK_F6, ID_WINDOW_PREV},
    {FVIRTKEY | FCONTROL | FSHIFT, VK_TAB, ID_WINDOW_PREV},
};
constexpr AccelTable kWindowKeyTable = {
    0, kWindowKeys, static_cast<int>(sizeof kWindowKeys / sizeof kWindowKeys[0])};

// A menu takes a single & as the mark of an access key, so "R&D.txt" must be given as "R&&D.txt"
// to show its ampersand.
std::string DoubleAmpersands(const std::string& text)
{
    std::string out;
    for (char c : text)
    {
        if (c == '&')
            out += '&';
        out += c;
    }
    return out;
}

// The open windows at the end of the Window menu, the active one checked.
void InsertWindowList(CMenu& menu, const std::vector<CMDIChildWnd*>& children,
                      const CMDIChildWnd* active)
{
    // The menu is recognised by the commands in it, not by its title, so a translated or renamed
    // Window menu still gets its list. A menu with none of the three commands gets no list.
    CMenuItem* popup = menu.FindPopupOf(ID_WINDOW_CASCADE);
    if (!popup)
        popup = menu.FindPopupOf(ID_WINDOW_TILE_HORZ);
    if (!popup)
        popup = menu.FindPopupOf(ID_WINDOW_ARRANGE);
    if (!popup || children.empty())
        return;
    CMenuItem separator;
    separator.kind = MenuItemKind::Separator;
    popup->items.push_back(separator);
    const int count = std::min(static_cast<int>(children.size()), kMaxWindowListItems);
    for (int i = 0; i < count; ++i)
    {
        CMDIChildWnd* child = children[static_cast<std::size_t>(i)];
        CMenuItem item;
        // The offset in the id is the index in m_children, which OnWindowListCommand uses to find
        // the window again. The first window, "a.pl", gets offset 0 and the text "&1 a.pl".
        item.id = AFX_IDM_FIRST_MDICHILD + static_cast<UINT>(i);
        item.text =
            "&" + std::to_string(i + 1) + " " + DoubleAmpersands(child->GetDocumentCaption());
        item.nCheck = child == active ? 1 : 0;
        popup->items.push_back(item);
    }
    if (static_cast<int>(children.size()) > kMaxWindowListItems)
    {
        CMenuItem more;
        more.id = ID_WINDOW_MORE;
        more.text = "&More Windows...";
        popup->items.push_back(more);
    }
}
} // namespace

// ---- CMDIFrameWnd ---------------------------------------------------------------------

CMDIFrameWnd::CMDIFrameWnd() = default;

// Children that outlive the frame must lose their pointer to it, or their own destructors would
// call RemoveChild on a frame that is gone.
CMDIFrameWnd::~CMDIFrameWnd()
{
    for (CMDIChildWnd* child : m_children)
        child->m_pMDIFrame = nullptr;
    m_children.clear();
    if (m_pMDIClientWnd && m_pFrameHost)
        m_pFrameHost->SetMDIClientWindow(nullptr);
}

// The frame's client area is the host's space for document windows, not a view. The frame host
// must exist by now, else creation fails.
bool CMDIFrameWnd::OnCreateClient(CREATESTRUCT* cs, CCreateContext* pContext)
{
    (void)cs;
    (void)pContext;
    return m_pFrameHost && m_pFrameHost->CreateMDIClient();
}

void CMDIFrameWnd::OnClose()
{
    CFrameWnd::OnClose();
}

// With children A, B, C and a host that lists C, A, the answer is C, A, B. Windows the host names
// but the frame does not know are dropped, as are repeats.
std::vector<CMDIChildWnd*> CMDIFrameWnd::GetChildrenInViewOrder() const
{
    std::vector<CMDIChildWnd*> order;
    if (m_pFrameHost)
        for (CMDIChildWnd* child : m_pFrameHost->MDIChildOrder())
            if (std::find(m_children.begin(), m_children.end(), child) != m_children.end() &&
                std::find(order.begin(), order.end(), child) == order.end())
                order.push_back(child);
    // Any the host does not list keep their place after those it does.
    for (CMDIChildWnd* child : m_children)
        if (std::find(order.begin(), order.end(), child) == order.end())
            order.push_back(child);
    return order;
}

void CMDIFrameWnd::DestroyWindow()
{
    // Children still open go first, so that their windows are taken down before this one's.
    const std::vector<CMDIChildWnd*> children = m_children;
    // Walks a copy, because a child taken down calls RemoveChild, which erases from m_children.
    for (CMDIChildWnd* child : children)
        child->DestroyWindow();
    CFrameWnd::DestroyWindow();
}

void CMDIFrameWnd::OnDestroy()
{
    // The host must let go of the client window object before the base class ends the frame, and
    // the cleared pointer keeps the destructor from doing it again.
    if (m_pMDIClientWnd && m_pFrameHost)
        m_pFrameHost->SetMDIClientWindow(nullptr);
    m_pMDIClientWnd = nullptr;
    CFrameWnd::OnDestroy();
}

IWindowHost* CMDIFrameWnd::GetMDIClientHost() const
{
    return m_pFrameHost ? m_pFrameHost->GetMDIClientHost() : nullptr;
}

// Works only once the host has made its client area. The frame keeps a plain pointer and does not
// delete wnd.
bool CMDIFrameWnd::SubclassMDIClient(CWnd* wnd)
{
    if (!GetMDIClientHost())
        return false;
    m_pMDIClientWnd = wnd;
    m_pFrameHost->SetMDIClientWindow(wnd);
    return true;
}

void CMDIFrameWnd::MDIActivate(CMDIChildWnd* child)
{
    if (!child || child->IsDestroying())
        return;
    // Restored before it is activated, as an active child that is minimised would make
    // OnMDIChildShowStateChanged look for another one.
    if (child->IsIconic())
        child->ShowWindow(SW_RESTORE);
    if (m_pFrameHost && child->GetFrameHost())
        m_pFrameHost->MDIActivate(child->GetFrameHost());
    OnMDIActivated(child); // a host that already told us makes this a no-op
}

void CMDIFrameWnd::MDINext()
{
    if (m_children.empty())
        return;
    auto it = std::find(m_children.begin(), m_children.end(), m_pActiveChild);
    // With A, B, C the step from C goes to A. Without an active child the search ends at end(),
    // and the first test keeps it from being stepped further.
    if (it == m_children.end() || ++it == m_children.end())
        it = m_children.begin();
    MDIActivate(*it);
}

void CMDIFrameWnd::MDIPrev()
{
    if (m_children.empty())
        return;
    auto it = std::find(m_children.begin(), m_children.end(), m_pActiveChild);
    // The first window, or none active, is turned into end(), so that one step back gives the
    // last: from A in A, B, C to C.
    if (it == m_children.end() || it == m_children.begin())
        it = m_children.end();
    MDIActivate(*(it - 1));
}

void CMDIFrameWnd::MDICascade()
{
    if (m_pFrameHost)
        m_pFrameHost->MDICascade();
}

void CMDIFrameWnd::MDITile()
{
    if (m_pFrameHost)
        m_pFrameHost->MDITile();
}

void CMDIFrameWnd::MDIIconArrange()
{
    if (m_pFrameHost)
        m_pFrameHost->MDIIconArrange();
}

CView* CMDIFrameWnd::GetActiveView() const
{
    return m_pActiveChild ? m_pActiveChild->GetActiveView() : nullptr;
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    return m_pActiveChild ? static_cast<CFrameWnd*>(m_pActiveChild) : this;
}

void CMDIFrameWnd::BuildMenu(CMenu& menu)
{
    // Each call starts afresh from the active document type's menu, or the frame's default, so the
    // recent files and the window list replace the earlier ones instead of piling up.
    const CMenu* shared = m_pActiveChild ? m_pActiveChild->GetSharedMenu() : nullptr;
    menu = shared && !shared->IsEmpty() ? *shared : m_menuDefault;
    AfxInsertRecentFiles(menu);
    InsertWindowList(menu, m_children, m_pActiveChild);
}

void CMDIFrameWnd::OnUpdateFrameTitle(bool bAddToTitle)
{
    std::string title = m_strTitle;
    // A maximised window's title joins the frame's ("Tarnel - [a.pl]"), as the window
    // system shows it: naming the document here as well would show it twice. Tabs have no
    // such title.
    const bool bChildNamesItself = m_pActiveChild && !m_bTabbedView && m_pActiveChild->IsZoomed();
    if (bAddToTitle && (m_dwStyle & FWS_ADDTOTITLE) && m_pActiveChild && !bChildNamesItself)
    {
        const std::string caption = m_pActiveChild->GetDocumentCaption();
        if (!caption.empty())
            title += " - " + caption;
    }
    // This runs at idle time too, so the window is touched only when the title differs from the
    // one shown.
    if (title != m_strShownTitle || !m_pFrameHost)
        SetWindowText(title);
}

void CMDIFrameWnd::OnIdleUpdateCmdUI()
{
    // Idle time is where a child's caption catches up with its document, for example when the
    // modified marker changes. The copy keeps the loop valid if the list changes on the way.
    const std::vector<CMDIChildWnd*> children = m_children;
    for (CMDIChildWnd* child : children)
        child->OnUpdateFrameTitle(true);
    CFrameWnd::OnIdleUpdateCmdUI();
}

void CMDIFrameWnd::AddChild(CMDIChildWnd* child)
{
    if (!child || std::find(m_children.begin(), m_children.end(), child) != m_children.end())
        return;
    // New windows go to the end, so those already open keep their numbers in the Window menu.
    m_children.push_back(child);
    RecalcMenu();
}

// Both OnDestroy and the destructor of a child come here; the second call finds nothing and
// returns.
void CMDIFrameWnd::RemoveChild(CMDIChildWnd* child)
{
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end())
        return;
    // The child leaves both lists before a successor is chosen, so that it cannot be picked
    // itself. m_pActiveChild still names it, which lets OnMDIActivated tell its view that it loses
    // the activation.
    m_children.erase(it);
    std::erase(m_activation, child);
    if (m_pActiveChild == child)
    {
        // The most recently made remaining window takes over.
        CMDIChildWnd* next = m_children.empty() ? nullptr : m_children.back();
        // With no window left, next is null, and this call clears m_pActiveChild.
        OnMDIActivated(next);
        if (next && m_pFrameHost && next->GetFrameHost())
            m_pFrameHost->MDIActivate(next->GetFrameHost());
    }
    RecalcMenu();
    OnUpdateFrameTitle(true);
}

void CMDIFrameWnd::OnMDIActivated(CMDIChildWnd* child)
{
    // Null is allowed and means no active window. A child that is closing or not yet in the list
    // is ignored, so a report from the host before LoadFrame has called AddChild changes nothing.
    if (child && (child->IsDestroying() ||
                  std::find(m_children.begin(), m_children.end(), child) == m_children.end()))
        return;
    if (child == m_pActiveChild)
        return;
    CMDIChildWnd* old = m_pActiveChild;
    // Set before the views are told, so a nested call for the same child returns at the test
    // above, and handlers that ask for the active view get the new one.
    m_pActiveChild = child;
    if (child)
    {
        // Moves the child to the front without listing it twice: B, A, C becomes C, B, A when C is
        // activated.
        std::erase(m_activation, child);
        m_activation.insert(m_activation.begin(), child);
    }
    CView* oldView = old ? old->GetActiveView() : nullptr;
    CView* newView = child ? child->GetActiveView() : nullptr;
    // The old view hears of the change before the new one, and both get the same pair. Either may
    // be null, when there was or will be no active view.
    if (oldView)
        oldView->OnActivateView(false, newView, oldView);
    if (newView)
        newView->OnActivateView(true, newView, oldView);
    RecalcMenu();
    OnUpdateFrameTitle(true);
}

bool CMDIFrameWnd::OnMDIWindowCmd(UINT id)
{
    switch (id)
    {
    case ID_WINDOW_CASCADE:
        MDICascade();
        return true;
    case ID_WINDOW_TILE_HORZ:
        MDITile();
        return true;
    case ID_WINDOW_ARRANGE:
        MDIIconArrange();
        return true;
    default:
        return false;
    }
}

void CMDIFrameWnd::OnUpdateMDIWindowCmd(CCmdUI* pCmdUI)
{
    // Tabs are neither cascaded, tiled nor minimised.
    pCmdUI->Enable(m_pActiveChild != nullptr && !m_bTabbedView);
}

void CMDIFrameWnd::OnMDIChildShowStateChanged(CMDIChildWnd* child)
{
    // When the active window is minimised, the latest used one that is still open on screen takes
    // over; if all are minimised, the activation stays. The break is needed, as MDIActivate
    // reorders the list being walked.
    if (child && child == m_pActiveChild && child->IsIconic())
        for (CMDIChildWnd* other : m_activation)
            if (other != child && !other->IsIconic() && !other->IsDestroying())
            {
                MDIActivate(other);
                break;
            }
    OnUpdateFrameTitle(true);
}

void CMDIFrameWnd::SetTabbedView(bool bTabs)
{
    if (bTabs == m_bTabbedView)
        return;
    m_bTabbedView = bTabs;
    if (m_pFrameHost)
        m_pFrameHost->MDISetTabbedView(bTabs);
    // The title depends on the view mode: a maximised child is named by the frame title only while
    // tabs are on.
    OnUpdateFrameTitle(true);
}

bool CMDIFrameWnd::PreTranslateMessage(MSG& msg)
{
    if (CFrameWnd::PreTranslateMessage(msg))
        return true;
    // The frame's own keys come first, so a program can give Ctrl+Tab another meaning. Key presses
    // with Alt arrive as WM_SYSKEYDOWN and never reach this table.
    return msg.message == WM_KEYDOWN && TranslateAccelerator(this, &kWindowKeyTable, msg);
}

void CMDIFrameWnd::OnWindowNext()
{
    MDINext();
}

void CMDIFrameWnd::OnWindowPrev()
{
    MDIPrev();
}

void CMDIFrameWnd::OnUpdateWindowNextPrev(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_children.size() > 1);
}

void CMDIFrameWnd::OnWindowMore()
{
    std::vector<std::string> captions;
    int selected = 0;
    for (std::size_t i = 0; i < m_children.size(); ++i)
    {
        // The captions are gathered in the order of m_children, so the chosen row is also the
        // index of the window.
        captions.push_back(m_children[i]->GetDocumentCaption());
        if (m_children[i] == m_pActiveChild)
            selected = static_cast<int>(i);
    }
    ICommonDialogs* dialogs = CommonDialogs();
    if (!dialogs)
        return;
    const int chosen =
        dialogs->RunListDialog("Select Window", "&Select Window:", captions, selected);
    // The bounds are tested after the dialog has closed: an answer outside the list leaves the
    // active window as it is.
    if (chosen >= 0 && chosen < static_cast<int>(m_children.size()))
        MDIActivate(m_children[static_cast<std::size_t>(chosen)]);
}

void CMDIFrameWnd::OnWindowNew()
{
    CMDIChildWnd* active = m_pActiveChild;
    CDocument* doc = active ? active->GetActiveDocument() : nullptr;
    CDocTemplate* pTemplate = doc ? doc->GetDocTemplate() : nullptr;
    if (!pTemplate)
        return;
    // The new frame is made on the same document, with the active window as its model.
    // InitialUpdateFrame must follow, as CreateNewFrame alone does not finish the window.
    CFrameWnd* frame = pTemplate->CreateNewFrame(doc, active);
    if (!frame)
        return;
    pTemplate->InitialUpdateFrame(frame, doc);
}

void CMDIFrameWnd::OnUpdateWindowNew(CCmdUI* pCmdUI)
{
    CDocument* doc = m_pActiveChild ? m_pActiveChild->GetActiveDocument() : nullptr;
    pCmdUI->Enable(doc && doc->GetDocTemplate());
}

void CMDIFrameWnd::OnWindowListCommand(UINT id)
{
    // The subtraction is unsigned, so an id below the first would become a huge index and fail the
    // test, as does an entry for a window since closed.
    const std::size_t index = id - AFX_IDM_FIRST_MDICHILD;
    if (index < m_children.size())
        MDIActivate(m_children[index]);
}

void CMDIFrameWnd::OnUpdateWindowList(CCmdUI* pCmdUI)
{
    const std::size_t index = pCmdUI->m_nID - AFX_IDM_FIRST_MDICHILD;
    pCmdUI->Enable(index < m_children.size());
    pCmdUI->SetCheck(index < m_children.size() && m_children[index] == m_pActiveChild ? 1 : 0);
}

// ---- CMDIChildWnd ---------------------------------------------------------------------

CMDIChildWnd::CMDIChildWnd() = default;

// Covers a child deleted without passing through OnDestroy. A frame that went first has already
// cleared the pointer.
CMDIChildWnd::~CMDIChildWnd()
{
    if (m_pMDIFrame)
        m_pMDIFrame->RemoveChild(this);
}

bool CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD style, CWnd* pParentWnd,
                             CCreateContext* pContext)
{
    m_nIDHelp = nIDResource;
    m_dwStyle = style;
    // Without a multiple-document frame as parent, the program's main window is tried; if that is
    // none either, loading fails.
    m_pMDIFrame = dynamic_cast<CMDIFrameWnd*>(pParentWnd);
    if (!m_pMDIFrame)
        m_pMDIFrame = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    if (!m_pMDIFrame || !m_pMDIFrame->GetFrameHost() || m_pMDIFrame->IsDestroying())
        return false;
    // The template is stored before the window is created, since it supplies the key table here
    // and the menu later.
    m_pTemplate = pContext ? pContext->m_pNewDocTemplate : nullptr;
    m_hAccelTable = m_pTemplate ? m_pTemplate->GetAccelTable() : nullptr;
    CREATESTRUCT cs;
    cs.style = style;
    if (!PreCreateWindow(cs))
        return false;
    std::unique_ptr<IFrameHost> host = m_pMDIFrame->GetFrameHost()->CreateMDIChild(this, cs);
    if (!host)
        return false;
    if (!CreateWithHost(std::move(host), pContext))
        return false;
    m_pFrameHost->SetIcon(static_cast<int>(nIDResource));
    // Added only after creation has succeeded, so a failed window never shows up in the Window
    // menu. Making it the active one is left to ActivateFrame.
    m_pMDIFrame->AddChild(this);
    OnUpdateFrameTitle(true);
    return true;
}

bool CMDIChildWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    return CFrameWnd::PreCreateWindow(cs);
}

bool CMDIChildWnd::OnCreateClient(CREATESTRUCT* cs, CCreateContext* pContext)
{
    return CFrameWnd::OnCreateClient(cs, pContext);
}

void CMDIChildWnd::OnDestroy()
{
    // Leaves the frame before the base class takes the window down, so another child can become
    // active while this one's view can still be told.
    if (m_pMDIFrame)
        m_pMDIFrame->RemoveChild(this);
    CFrameWnd::OnDestroy();
}

void CMDIChildWnd::OnClose()
{
    CFrameWnd::OnClose();
}

void CMDIChildWnd::ActivateFrame(int nCmdShow)
{
    // The value -1 asks for no particular state: a hidden window is shown, a visible one keeps its
    // size. Any other value is applied as given.
    if (m_pFrameHost && (nCmdShow != -1 || !m_pFrameHost->IsWindowVisible()))
        m_pFrameHost->ShowWindow(nCmdShow == -1 ? SW_SHOW : nCmdShow);
    MDIActivate();
}

void CMDIChildWnd::MDIActivate()
{
    if (m_pMDIFrame)
        m_pMDIFrame->MDIActivate(this);
}

CFrameWnd* CMDIChildWnd::GetTopLevelFrame()
{
    return m_pMDIFrame ? static_cast<CFrameWnd*>(m_pMDIFrame) : this;
}

bool CMDIChildWnd::PreTranslateMessage(MSG& msg)
{
    // The document type's keys win over the frame's. A key not found here goes to the frame, which
    // tries its own table and then the window-switching keys.
    if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST && m_hAccelTable &&
        TranslateAccelerator(this, m_hAccelTable, msg))
        return true;
    return m_pMDIFrame && m_pMDIFrame->PreTranslateMessage(msg);
}

void CMDIChildWnd::OnUpdateFrameTitle(bool bAddToTitle)
{
    (void)bAddToTitle;
    const std::string caption = GetDocumentCaption();
    if (caption != m_strShownTitle || !m_pFrameHost)
    {
        SetWindowText(caption);
        // The window list shows the captions.
        if (m_pMDIFrame)
            m_pMDIFrame->RecalcMenu();
    }
    // The frame title can hold this caption, and also depends on whether this window is maximised,
    // so it is worked out again even when the caption is the same.
    if (m_pMDIFrame && m_pMDIFrame->MDIGetActive() == this)
        m_pMDIFrame->OnUpdateFrameTitle(true);
}

const CMenu* CMDIChildWnd::GetSharedMenu() const
{
    return m_pTemplate ? &m_pTemplate->GetSharedMenu() : nullptr;
}

std::string CMDIChildWnd::GetDocumentCaption()
{
    CDocument* doc = GetActiveDocument();
    if (!doc)
        return m_strTitle;
    // The parts are joined anew at each call, so a saved, changed or renumbered document shows at
    // the next title update.
    return GetNumberedDocumentTitle(doc) + AfxModifiedMarker(doc->IsModified()) +
           doc->GetCaptionSuffix();
}
