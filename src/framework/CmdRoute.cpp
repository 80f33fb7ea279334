/*
 * Passes commands and state queries along an ordered list of targets until one answers. BuildRoute
 * fills the list, and the other functions walk it through OnCmdMsg, whose code and info argument
 * decide whether a handler runs, is merely looked up or updates an item's state.
 * RouteEnabledCommand does the update first, so a disabled command stops there.
 */
#include "framework/CmdRoute.h"

#include "framework/Document.h"
#include "framework/Frame.h"
#include "framework/View.h"
#include "framework/WinApp.h"

void BuildRoute(CView* view, CFrameWnd* frame, std::vector<CCmdTarget*>& targets)
{
    targets.clear();
    const auto add = [&targets](CCmdTarget* target)
    {
        if (target)
            targets.push_back(target);
    };
    add(view);
    add(view ? view->GetDocument() : nullptr);
    add(frame);
    CFrameWnd* top = frame ? frame->GetTopLevelFrame() : nullptr;
    // A frame that is its own top level would otherwise be asked twice.
    if (top != frame)
        add(top);
    add(AfxGetApp());
}

bool RouteCommand(std::span<CCmdTarget* const> targets, UINT id)
{
    for (CCmdTarget* t : targets)
        if (t && t->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr))
            return true;
    return false;
}

bool HasCommandHandler(std::span<CCmdTarget* const> targets, UINT id)
{
    for (CCmdTarget* t : targets)
    {
        // Passing info makes OnCmdMsg report a handler without running it.
        CmdHandlerInfo info;
        if (t && t->OnCmdMsg(id, CN_COMMAND, nullptr, &info))
            return true;
    }
    return false;
}

void RouteUpdate(std::span<CCmdTarget* const> targets, CCmdUI& ui)
{
    ui.m_bHandled = false;
    ui.m_bEnableChanged = false;
    ui.m_bCheckChanged = false;
    ui.m_bTextChanged = false;
    for (CCmdTarget* t : targets)
    {
        if (t && t->OnCmdMsg(ui.m_nID, CN_UPDATE_COMMAND_UI, &ui, nullptr))
        {
            ui.m_bHandled = true;
            break;
        }
    }
    ui.m_bContinueRouting = false;
    // Handlers that set only the text or check mark leave the enabled state to this default.
    if (!ui.m_bEnableChanged)
        ui.Enable(HasCommandHandler(targets, ui.m_nID));
}

bool RouteEnabledCommand(std::span<CCmdTarget* const> targets, UINT id)
{
    CCmdUI ui(id);
    RouteUpdate(targets, ui);
    if (!ui.m_bEnabled)
        return false;
    return RouteCommand(targets, id);
}
