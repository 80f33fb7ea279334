#pragma once
// Context menus for tests: each shown menu is recorded with its items' states, and the
// choice comes from a queue the test fills (none queued: the menu is dismissed).

#include <deque>
#include <vector>

#include "framework/Menu.h"
#include "platform/PopupMenu.h"

struct ShownPopupMenu
{
    CMenuItem popup; // with the states the update handlers gave
    UINT flags = 0;
    CPoint pt; // client coordinates of owner
    CWnd* owner = nullptr;
};

class CScriptedPopupMenus final : public IPopupMenus
{
public:
    UINT TrackPopupMenu(const CMenuItem& popup, UINT flags, CPoint pt, CWnd* owner) override;

    void QueueChoice(UINT id) { m_choices.push_back(id); }
    const std::vector<ShownPopupMenu>& Shown() const { return m_shown; }

private:
    std::deque<UINT> m_choices;
    std::vector<ShownPopupMenu> m_shown;
};
