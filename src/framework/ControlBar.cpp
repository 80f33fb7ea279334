/*
 * Implements the bars of a frame window. A bar keeps its id, style and contents itself and hands
 * what is to be drawn to the host of its frame. CreateBar must tie it to a frame that has a host
 * before panes or buttons can be loaded. On an update pass, the id of each command item is wrapped
 * in a CCmdUI, answered through the frame and passed on to the host. m_pFrame is the shared link:
 * null means unattached, and calls that need the host then do nothing or answer false.
 */
#include "framework/ControlBar.h"

#include "framework/Frame.h"
#include "framework/FrameworkStrings.h"
#include "framework/StatusBar.h"
#include "framework/ToolBar.h"

// ---- CControlBar ----------------------------------------------------------------------

CControlBar::~CControlBar()
{
    // A frame that goes first calls DetachFrame, which nulls m_pFrame; otherwise the frame would
    // be left holding a pointer to a destroyed bar.
    if (m_pFrame)
        m_pFrame->RemoveControlBar(this);
}

IFrameHost* CControlBar::GetFrameHost() const
{
    return m_pFrame ? m_pFrame->GetFrameHost() : nullptr;
}

// Refuses a frame without a host, so after a true result GetFrameHost can be used at once;
// CStatusBar::Create relies on that.
bool CControlBar::CreateBar(CFrameWnd* parent, DWORD style, UINT id)
{
    if (!parent || !parent->GetFrameHost())
        return false;
    // A bar belongs to one frame at a time, so creating it again first takes it out of the former
    // frame's list.
    if (m_pFrame)
        m_pFrame->RemoveControlBar(this);
    m_pFrame = parent;
    m_nID = id;
    m_dwStyle = style;
    parent->AddControlBar(this);
    return true;
}

void CControlBar::DetachFromFrame()
{
    if (m_pFrame)
        m_pFrame->RemoveControlBar(this);
    m_pFrame = nullptr;
}

void CControlBar::SetBarStyle(DWORD style)
{
    // The style is stored even without a host, and LoadToolBar later passes the stored value on.
    m_dwStyle = style;
    if (IFrameHost* host = GetFrameHost())
        host->SetBarStyle(m_nID, style);
}

void CControlBar::EnableDocking(DWORD dockStyle)
{
    m_dwDockStyle = dockStyle;
}

bool CControlBar::IsVisible() const
{
    IFrameHost* host = GetFrameHost();
    return host && host->IsControlBarVisible(m_nID);
}

// ---- CStatusBar -----------------------------------------------------------------------

bool CStatusBar::Create(CFrameWnd* parent, DWORD style, UINT id)
{
    if (!CreateBar(parent, style, id))
        return false;
    // The bar is already in the frame's list here, so a refusal by the host has to undo CreateBar;
    // otherwise IsCreated would answer true for a bar that was never built.
    if (!GetFrameHost()->CreateStatusBar(id, style))
    {
        m_pFrame->RemoveControlBar(this);
        m_pFrame = nullptr;
        return false;
    }
    return true;
}

// Replaces the whole set of panes. A count of 0 clears them, and ids may be null only then. Id 0
// marks the message pane; any other id also names the string that gives the pane its first text
// and its width.
bool CStatusBar::SetIndicators(const UINT* ids, int count)
{
    IFrameHost* host = GetFrameHost();
    if (!host || (count > 0 && !ids))
        return false;
    m_panes.clear();
    std::vector<StatusPaneInfo> infos;
    for (int i = 0; i < count; ++i)
    {
        Pane pane;
        pane.id = ids[i];
        StatusPaneInfo info;
        info.id = ids[i];
        if (pane.id == 0)
        {
            // The message pane takes the free width and starts with the idle text.
            pane.style = SBPS_NOBORDERS | SBPS_STRETCH;
            info.bStretch = true;
            LoadResourceString(AFX_IDS_IDLEMESSAGE, pane.text);
        }
        else
        {
            LoadResourceString(pane.id, pane.text);
            info.widthText = pane.text;
        }
        m_panes.push_back(pane);
        infos.push_back(info);
    }
    // The host must know the panes before ShowPane addresses them by index.
    host->SetStatusPanes(m_nID, infos);
    for (int i = 0; i < count; ++i)
        ShowPane(i);
    return true;
}

// The 0 for an index out of range is also the id of the message pane, so callers that must tell
// them apart have to check the index.
UINT CStatusBar::GetItemID(int index) const
{
    return index >= 0 && index < GetCount() ? m_panes[static_cast<std::size_t>(index)].id : 0;
}

int CStatusBar::CommandToIndex(UINT id) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_panes[static_cast<std::size_t>(i)].id == id)
            return i;
    return -1;
}

bool CStatusBar::SetPaneText(int index, const std::string& text)
{
    if (index < 0 || index >= GetCount())
        return false;
    m_panes[static_cast<std::size_t>(index)].text = text;
    ShowPane(index);
    return true;
}

// Answers the stored text, which a disabled pane still has although it shows nothing.
std::string CStatusBar::GetPaneText(int index) const
{
    return index >= 0 && index < GetCount() ? m_panes[static_cast<std::size_t>(index)].text
                                            : std::string();
}

UINT CStatusBar::GetPaneStyle(int index) const
{
    return index >= 0 && index < GetCount() ? m_panes[static_cast<std::size_t>(index)].style : 0;
}

void CStatusBar::SetPaneStyle(int index, UINT style)
{
    if (index < 0 || index >= GetCount())
        return;
    m_panes[static_cast<std::size_t>(index)].style = style;
    ShowPane(index);
}

// Sends a pane to the host only when its text or enabled state differs from what was last sent, so
// repeated update passes cost no redraw. The index is not checked here; callers pass a valid one.
// A pane with the text "NUM" sends an empty text when disabled and "NUM" again when enabled,
// because pane.text itself is left alone.
void CStatusBar::ShowPane(int index)
{
    IFrameHost* host = GetFrameHost();
    Pane& pane = m_panes[static_cast<std::size_t>(index)];
    const bool bEnabled = (pane.style & SBPS_DISABLED) == 0;
    // A disabled pane shows nothing: nobody answers for it now.
    const std::string shown = bEnabled ? pane.text : std::string();
    // bShown forces the first send, even if the text is empty. Without a host nothing is recorded,
    // so the pane still counts as unsent.
    if (!host || (pane.bShown && shown == pane.shownText && bEnabled == pane.bShownEnabled))
        return;
    pane.bShown = true;
    pane.shownText = shown;
    pane.bShownEnabled = bEnabled;
    host->SetPaneText(m_nID, index, shown, bEnabled);
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* target)
{
    if (!target)
        return;
    for (int i = 0; i < GetCount(); ++i)
    {
        Pane& pane = m_panes[static_cast<std::size_t>(i)];
        // The message pane stands for no command; its text comes from SetPaneText.
        if (pane.id == 0)
            continue;
        CCmdUI ui(pane.id);
        target->UpdateCmdUI(ui);
        // A handler that only enables or disables leaves the former text in place.
        if (ui.m_bTextChanged)
            pane.text = ui.m_strText;
        pane.style = ui.m_bEnabled ? (pane.style & ~SBPS_DISABLED) : (pane.style | SBPS_DISABLED);
        ShowPane(i);
    }
}

// ---- CToolBar -------------------------------------------------------------------------

bool CToolBar::Create(CFrameWnd* parent, DWORD style, UINT id)
{
    return CreateBar(parent, style, id);
}

// Builds the buttons of a toolbar resource in the host. The bar must have been created, since the
// host comes from its frame.
bool CToolBar::LoadToolBar(UINT id)
{
    IFrameHost* host = GetFrameHost();
    const ToolbarResource* resource = FindToolbarResource(static_cast<int>(id));
    if (!host || !resource)
        return false;
    std::vector<ToolButtonInfo> infos;
    std::vector<UINT> buttons;
    for (int i = 0; i < resource->count; ++i)
    {
        ToolButtonInfo info;
        info.id = resource->buttons[i];
        info.image = ToolbarImageIndex(*resource, i);
        if (info.id != ID_SEPARATOR)
            info.tooltip = PromptTooltipText(info.id);
        infos.push_back(info);
        buttons.push_back(info.id);
    }
    if (!host->CreateToolBar(m_nID, m_dwStyle, infos,
                             resource->imagePath ? resource->imagePath : "",
                             CSize(resource->buttonWidth, resource->buttonHeight)))
        return false;
    // Taken over only once the host has accepted the buttons, so a failed load leaves the former
    // list in use.
    m_buttons = std::move(buttons);
    return true;
}

// Indexes count separators too, as they are stored among the buttons.
UINT CToolBar::GetItemID(int index) const
{
    return index >= 0 && index < GetCount() ? m_buttons[static_cast<std::size_t>(index)] : 0;
}

int CToolBar::CommandToIndex(UINT id) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_buttons[static_cast<std::size_t>(i)] == id)
            return i;
    return -1;
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* target)
{
    IFrameHost* host = GetFrameHost();
    if (!target || !host)
        return;
    for (UINT id : m_buttons)
    {
        if (id == ID_SEPARATOR)
            continue;
        CCmdUI ui(id);
        target->UpdateCmdUI(ui);
        // The state goes out by command id, not by button index or bar id.
        host->SetCommandState(id, ui);
    }
}

bool CCoolMenuManager::LoadToolbar(UINT id)
{
    return m_pFrame && FindToolbarResource(static_cast<int>(id)) != nullptr;
}
