/*
 * Shows a context menu whose items reflect the owner's command handlers and sends the picked
 * command back to that owner. A working copy of the menu goes through UpdateItems, the platform's
 * popup and FindItem, in that order, so the choice is judged against the states the user was
 * shown. Both helpers recurse into submenus.
 */
#include "framework/ContextMenu.h"

#include <vector>

#include "framework/CmdRoute.h"
#include "framework/CmdUI.h"
#include "framework/View.h"

namespace
{
// A view asks its whole route (document, frames, application); another window only itself.
void UpdateItems(std::vector<CMenuItem>& items, CWnd* owner)
{
    std::vector<CCmdTarget*> targets;
    if (auto* view = dynamic_cast<CView*>(owner))
        view->GetRoutingTargets(targets);
    else
        targets.push_back(owner);
    for (CMenuItem& item : items)
    {
        if (item.kind == MenuItemKind::Popup)
        {
            UpdateItems(item.items, owner);
            continue;
        }
        // Items that are not commands, and commands with id 0, keep the state they came with.
        if (item.kind != MenuItemKind::Command || item.id == 0)
            continue;
        CCmdUI ui(item.id);
        RouteUpdate(targets, ui);
        if (!ui.m_bEnabled)
            item.flags |= MIF_GRAYED;
        if (ui.m_bCheckChanged)
            item.nCheck = ui.m_nCheck;
        if (ui.m_bTextChanged)
            item.text = ui.m_strText;
    }
}
const CMenuItem* FindItem(const std::vector<CMenuItem>& items, UINT id)
{
    for (const CMenuItem& item : items)
    {
        if (item.kind == MenuItemKind::Command && item.id == id)
            return &item;
        if (item.kind == MenuItemKind::Popup)
            if (const CMenuItem* found = FindItem(item.items, id))
                return found;
    }
    return nullptr;
}
} // namespace

bool TrackPopupMenu(const CMenuItem& popup, UINT flags, CPoint pt, CWnd* owner)
{
    IPopupMenus* menus = PopupMenus();
    if (!menus || !owner)
        return false;
    // The states go into a copy, since popup is the caller's and must not keep them.
    CMenuItem shown = popup;
    UpdateItems(shown.items, owner);
    const UINT id = menus->TrackPopupMenu(shown, flags, pt, owner);
    if (id == 0)
        return false;
    // A disabled item cannot be chosen; the view's OnCommand checks it again anyway.
    const CMenuItem* chosen = FindItem(shown.items, id);
    if (!chosen || (chosen->flags & MIF_GRAYED))
        return false;
    // The true below means the command was sent; whether a handler took it is not reported.
    owner->OnCommand(id);
    return true;
}
