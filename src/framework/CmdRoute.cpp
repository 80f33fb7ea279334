#include "framework/CmdRoute.h"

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
    if (!ui.m_bEnableChanged)
        ui.Enable(HasCommandHandler(targets, ui.m_nID));
}
