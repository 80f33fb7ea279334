// Every command the menus, the key tables and the toolbar carry reaches a handler through the
// program's own routing, with a Perl document open, unless it is listed below. A number that
// nothing answers and that no list names fails here, not silently under a key.

#include <set>
#include <string>
#include <vector>

#include "EditorAppHarness.h"
#include "framework/CmdRoute.h"
#include "framework/Resources.h"
#include "framework/View.h"
#include "resources/CommandIds.h"
#include "resources/KeyTables.h"

namespace
{
// Commands that nothing in the program answers, by design: their items and buttons show
// disabled and their keys do nothing.
const std::set<UINT> kUnanswered = {
    ID_BLANK_BUTTON,
};

// Commands the editor view will answer once their handlers exist; today every one does. Add
// an entry only with a command whose handler is still to come.
std::set<UINT> PendingViewCommands()
{
    return std::set<UINT>{};
}

struct Carried
{
    UINT id;
    std::string where;
};

void AddMenuItems(const MenuItemResource* items, int count, const std::string& where,
                  std::vector<Carried>& out)
{
    for (int i = 0; i < count; ++i)
    {
        const MenuItemResource& item = items[i];
        if (item.kind == MenuItemKind::Popup)
            AddMenuItems(item.items, item.count, where + " " + item.text, out);
        else if (item.kind == MenuItemKind::Command)
            out.push_back({item.id, where + " \"" + item.text + "\""});
    }
}

class CommandReachTest : public CEditorAppFixture
{
protected:
    // What the frame's menus, its key table and the toolbar carry, and what the view's
    // key table carries.
    void Collect(std::vector<Carried>& frame, std::vector<Carried>& view)
    {
        for (int menuId : {111, 112, 122})
        {
            const MenuResource* menu = FindMenuResource(menuId);
            ASSERT_NE(menu, nullptr) << menuId;
            AddMenuItems(menu->items, menu->count, "menu " + std::to_string(menuId), frame);
        }
        const ToolbarResource* toolbar = FindToolbarResource(111);
        ASSERT_NE(toolbar, nullptr);
        for (int i = 0; i < toolbar->count; ++i)
            if (toolbar->buttons[i] != ID_SEPARATOR)
                frame.push_back({toolbar->buttons[i], "toolbar button " + std::to_string(i)});
        int nTables = 0;
        const AccelTable* tables = KeyTableResources(nTables);
        bool bSeen[2] = {};
        for (int t = 0; t < nTables; ++t)
        {
            const bool bEditor = tables[t].id == 22901;
            ASSERT_TRUE(bEditor || tables[t].id == 111) << tables[t].id;
            bSeen[bEditor] = true;
            for (int i = 0; i < tables[t].count; ++i)
                (bEditor ? view : frame)
                    .push_back({tables[t].entries[i].cmd, "key table " +
                                                              std::to_string(tables[t].id) +
                                                              " entry " + std::to_string(i)});
        }
        EXPECT_TRUE(bSeen[0] && bSeen[1]);
    }

    void ExpectReached(const std::vector<Carried>& carried, const std::vector<CCmdTarget*>& route,
                       CView* view)
    {
        const std::set<UINT> pending = PendingViewCommands();
        for (const Carried& c : carried)
        {
            const bool bAnswered = HasCommandHandler(route, c.id);
            if (kUnanswered.count(c.id))
            {
                EXPECT_FALSE(bAnswered) << c.id << " (" << c.where
                                        << ") is answered now: take it off the unanswered list";
            }
            else if (pending.count(c.id))
            {
                CmdHandlerInfo info;
                EXPECT_FALSE(view->OnCmdMsg(c.id, CN_COMMAND, nullptr, &info))
                    << c.id << " (" << c.where
                    << ") has its view handler now: take it off the pending list";
            }
            else
            {
                EXPECT_TRUE(bAnswered) << c.id << " (" << c.where << ") reaches no handler";
            }
        }
    }
};
} // namespace

TEST_F(CommandReachTest, EveryCarriedCommandReachesAHandlerOrIsListed)
{
    ASSERT_TRUE(Start({"--nologo", WriteFile("reach.pl", "print 1;\n")}));
    CView* view = Frame()->GetActiveView();
    ASSERT_NE(view, nullptr);

    std::vector<Carried> frameCarried, viewCarried;
    Collect(frameCarried, viewCarried);
    ASSERT_FALSE(HasFailure());

    // Menus, toolbar and the frame's keys route from the frame; the editor keys from the view.
    std::vector<CCmdTarget*> frameRoute, viewRoute;
    Frame()->GetRoutingTargets(frameRoute);
    view->GetRoutingTargets(viewRoute);
    ASSERT_EQ(frameRoute.front(), view);
    ASSERT_EQ(viewRoute.front(), view);
    ExpectReached(frameCarried, frameRoute, view);
    ExpectReached(viewCarried, viewRoute, view);
}
