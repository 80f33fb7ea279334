// Message maps, routing along the chain of targets and the update rule.

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/CmdRoute.h"
#include "framework/Wnd.h"
#include "resources/CommandIds.h"

namespace
{
// Checks how a command number finds its handler, first in the message map of one target and its
// base classes, then along a list of targets. The targets here append a line to the shared g_log
// when a handler runs, and the tests compare that log with the exact sequence expected, so it has
// to be cleared before the calls being checked. RouteCommand offers an id to the targets in order
// until one takes it. RouteUpdate does the same with a CCmdUI and falls back on the existence of a
// command handler when no update handler decides the enabled state.
std::vector<std::string> g_log;

class CBaseTarget : public CCmdTarget
{
public:
    void OnA() { g_log.push_back("base.A"); }
    void OnRange(UINT id) { g_log.push_back("base.range " + std::to_string(id)); }
    void OnUpdateA(CCmdUI* ui)
    {
        g_log.push_back("base.updateA");
        ui->Enable(false);
    }
    // The return value decides the routing: false means the command was seen but not taken, so the
    // next target is asked. The log entry is written either way.
    bool OnEx(UINT id)
    {
        g_log.push_back("base.ex " + std::to_string(id));
        return m_bExHandles;
    }
    bool m_bExHandles = false;

    DECLARE_MESSAGE_MAP()
};

// Id 100 appears twice without conflict because a lookup compares the code as well as the id: one
// entry answers commands, the other updates.
BEGIN_MESSAGE_MAP(CBaseTarget, CCmdTarget)
ON_COMMAND(100, OnA)
ON_COMMAND_RANGE(200, 209, OnRange)
ON_UPDATE_COMMAND_UI(100, OnUpdateA)
ON_COMMAND_EX(300, OnEx)
END_MESSAGE_MAP()

class CDerivedTarget : public CBaseTarget
{
public:
    void OnDerivedA() { g_log.push_back("derived.A"); }
    void OnB() { g_log.push_back("derived.B"); }
    // Listed before the base's range: ids 205 … 206 are the derived class's.
    void OnNarrow(UINT id) { g_log.push_back("derived.narrow " + std::to_string(id)); }

    DECLARE_MESSAGE_MAP()
};

// This map is searched before the base map, so 100 runs OnDerivedA and OnA is not reached. An id
// not listed here, such as 204, goes on to CBaseTarget's entries.
BEGIN_MESSAGE_MAP(CDerivedTarget, CBaseTarget)
ON_COMMAND(100, OnDerivedA)
ON_COMMAND(101, OnB)
ON_COMMAND_RANGE(205, 206, OnNarrow)
END_MESSAGE_MAP()

// No map of its own: answers what its base answers.
class CLeafTarget : public CDerivedTarget
{
};

// Passing null for both the CCmdUI and the handler info makes this a real dispatch: a matching
// handler runs, and the result tells whether the command was taken.
bool Dispatch(CCmdTarget& t, UINT id)
{
    return t.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
}

TEST(MessageMap, SingleIdsAndRangeBounds)
{
    CBaseTarget t;
    g_log.clear();
    EXPECT_TRUE(Dispatch(t, 100));
    EXPECT_FALSE(Dispatch(t, 199));
    // Both ends of a range belong to it: 200 and 209 run OnRange, while their neighbours 199 and
    // 210 find nothing.
    EXPECT_TRUE(Dispatch(t, 200));
    EXPECT_TRUE(Dispatch(t, 209));
    EXPECT_FALSE(Dispatch(t, 210));
    EXPECT_FALSE(Dispatch(t, 101));
    EXPECT_EQ(g_log, (std::vector<std::string>{"base.A", "base.range 200", "base.range 209"}));
}

TEST(MessageMap, DerivedMapOverridesAndChainsToBase)
{
    CDerivedTarget d;
    CLeafTarget leaf;
    // Both objects must produce the same log, which shows that a class without a map inherits the
    // lookup of its base. The casts give the braced list a single element type.
    for (CCmdTarget* t : {static_cast<CCmdTarget*>(&d), static_cast<CCmdTarget*>(&leaf)})
    {
        g_log.clear();
        EXPECT_TRUE(Dispatch(*t, 100)); // overridden
        EXPECT_TRUE(Dispatch(*t, 101)); // own
        EXPECT_TRUE(Dispatch(*t, 204)); // base range
        EXPECT_TRUE(Dispatch(*t, 205)); // own narrower range wins inside the base range
        EXPECT_TRUE(Dispatch(*t, 207));
        EXPECT_EQ(g_log, (std::vector<std::string>{"derived.A", "derived.B", "base.range 204",
                                                   "derived.narrow 205", "base.range 207"}));
    }
}

TEST(MessageMap, CodesAreSeparate)
{
    CBaseTarget t;
    g_log.clear();
    // 100 has a command and an update handler; a notification code matches neither.
    EXPECT_FALSE(t.OnCmdMsg(100, EN_CHANGE, nullptr, nullptr));
    CCmdUI ui(100);
    EXPECT_TRUE(t.OnCmdMsg(100, CN_UPDATE_COMMAND_UI, &ui, nullptr));
    EXPECT_FALSE(ui.m_bEnabled);
    // An update asked without a CCmdUI is refused, not a crash.
    EXPECT_FALSE(t.OnCmdMsg(100, CN_UPDATE_COMMAND_UI, nullptr, nullptr));
    EXPECT_EQ(g_log, (std::vector<std::string>{"base.updateA"}));
}

TEST(MessageMap, ProbeCallsNothing)
{
    CDerivedTarget t;
    g_log.clear();
    // Passing a CmdHandlerInfo turns the call into a question. Id 203 is found in the base class's
    // range, yet pTarget is the object that was asked, and no handler runs.
    CmdHandlerInfo info;
    EXPECT_TRUE(t.OnCmdMsg(203, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(info.pTarget, &t);
    EXPECT_TRUE(g_log.empty());
}

// ---- Routing ----------------------------------------------------------------------------

// A target that answers the ids it is given, logging its name.
class CNamedTarget : public CCmdTarget
{
public:
    explicit CNamedTarget(std::string name) : m_name(std::move(name)) {}

    std::vector<UINT> m_commands; // ids with a command handler
    std::vector<UINT> m_updates;  // ids with an update handler
    int m_nUpdateEnable = -1;     // -1: the update handler leaves Enable alone
    bool m_bUpdateContinues = false;
    std::string m_strText;

    // Replaces the map lookup by two id lists, so a test can set up a target by assigning vectors.
    // Any code other than the update code is looked up among the commands.
    bool OnCmdMsg(UINT id, UINT code, CCmdUI* ui, CmdHandlerInfo* info) override
    {
        const std::vector<UINT>& ids = code == CN_UPDATE_COMMAND_UI ? m_updates : m_commands;
        if (std::find(ids.begin(), ids.end(), id) == ids.end())
            return false;
        // A probe has to return before anything is logged or changed; UpdateRule relies on this
        // when it checks that g_log holds update entries only.
        if (info)
            return true;
        if (code == CN_COMMAND)
        {
            g_log.push_back(m_name);
            return true;
        }
        g_log.push_back(m_name + ".update");
        if (m_nUpdateEnable >= 0)
            ui->Enable(m_nUpdateEnable != 0);
        if (!m_strText.empty())
            ui->SetText(m_strText);
        // False sends the update on to the next target. What was already set in ui stays there
        // unless a later handler overwrites it.
        return !m_bUpdateContinues;
    }

private:
    std::string m_name;
};

// GoogleTest builds a new fixture for each test, so the id lists start empty. The log is global
// and outlives the fixture, hence the clearing in SetUp.
struct RouteFixture : ::testing::Test
{
    CNamedTarget view{"view"}, doc{"doc"}, child{"child"}, main{"main"}, app{"app"};
    std::array<CCmdTarget*, 5> route{&view, &doc, &child, &main, &app};
    void SetUp() override { g_log.clear(); }
};

TEST_F(RouteFixture, FirstTargetInOrderWins)
{
    view.m_commands = {1};
    doc.m_commands = {1, 2};
    child.m_commands = {3};
    main.m_commands = {3, 4};
    app.m_commands = {2, 4, 5};
    // Most ids are listed by two targets and the earlier one wins: 2 is known to doc and app and
    // goes to doc, 4 is known to main and app and goes to main.
    for (UINT id : {1u, 2u, 3u, 4u, 5u})
        EXPECT_TRUE(RouteCommand(route, id));
    EXPECT_FALSE(RouteCommand(route, 6));
    EXPECT_EQ(g_log, (std::vector<std::string>{"view", "doc", "child", "main", "app"}));
}

TEST_F(RouteFixture, MissingTargetsAreSkipped)
{
    app.m_commands = {9};
    std::array<CCmdTarget*, 5> noView{nullptr, nullptr, nullptr, &main, &app};
    EXPECT_TRUE(RouteCommand(noView, 9));
    EXPECT_TRUE(HasCommandHandler(noView, 9));
    EXPECT_FALSE(RouteCommand(std::span<CCmdTarget* const>(), 9));
    // One entry for two successful calls: HasCommandHandler found the handler without running it.
    EXPECT_EQ(g_log, (std::vector<std::string>{"app"}));
}

TEST(Routing, CommandExHandlerCanPassTheCommandOn)
{
    CBaseTarget first, second;
    second.m_bExHandles = true;
    std::array<CCmdTarget*, 2> route{&first, &second};
    g_log.clear();
    // The first target logs the id and declines, the second logs it and accepts. Once both
    // decline, RouteCommand reports false although both handlers ran.
    EXPECT_TRUE(RouteCommand(route, 300));
    EXPECT_EQ(g_log, (std::vector<std::string>{"base.ex 300", "base.ex 300"}));
    second.m_bExHandles = false;
    EXPECT_FALSE(RouteCommand(route, 300));
}

struct UpdateCase
{
    const char* name;
    bool bViewCommand; // the view has a command handler
    bool bAppCommand;  // the application has a command handler
    bool bDocUpdate;   // the document has an update handler
    int nDocEnable;    // what it does with Enable (-1 nothing)
    bool bEnabled;     // expected
    bool bHandled;     // expected: an update handler answered
};

TEST_F(RouteFixture, UpdateRule)
{
    // Enable called by an update handler is final, even against existing command handlers. Without
    // such a call, the item is enabled exactly when some target has a command handler. bHandled
    // follows update handlers alone, so the second row is enabled but not handled.
    const UpdateCase cases[] = {
        {"nothing answers", false, false, false, -1, false, false},
        {"a command handler far out", false, true, false, -1, true, false},
        {"update changes nothing, command exists", true, false, true, -1, true, true},
        {"update changes nothing, no command", false, false, true, -1, false, true},
        {"update disables a handled command", true, true, true, 0, false, true},
        {"update enables an unhandled id", false, false, true, 1, true, true},
    };
    for (const UpdateCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The targets are shared by all rows, so ids left from the previous row would change the
        // result of this one.
        view.m_commands.clear();
        app.m_commands.clear();
        doc.m_updates.clear();
        if (c.bViewCommand)
            view.m_commands = {ID_FILE_SAVE};
        if (c.bAppCommand)
            app.m_commands = {ID_FILE_SAVE};
        if (c.bDocUpdate)
            doc.m_updates = {ID_FILE_SAVE};
        doc.m_nUpdateEnable = c.nDocEnable;
        g_log.clear();
        CCmdUI ui(ID_FILE_SAVE);
        RouteUpdate(route, ui);
        EXPECT_EQ(ui.m_bEnabled, c.bEnabled);
        EXPECT_EQ(ui.m_bHandled, c.bHandled);
        // Probing for command handlers runs none.
        for (const std::string& entry : g_log)
            EXPECT_EQ(entry, "doc.update");
    }
}

TEST_F(RouteFixture, FirstUpdateHandlerAnswersUnlessItContinues)
{
    doc.m_updates = {ID_INDICATOR_POSITION};
    doc.m_nUpdateEnable = 1;
    doc.m_strText = "Ln 1, Col 1";
    main.m_updates = {ID_INDICATOR_POSITION};
    main.m_nUpdateEnable = 0;
    main.m_strText = "main";
    CCmdUI ui(ID_INDICATOR_POSITION);
    RouteUpdate(route, ui);
    EXPECT_TRUE(ui.m_bEnabled);
    EXPECT_TRUE(ui.m_bTextChanged);
    EXPECT_EQ(ui.m_strText, "Ln 1, Col 1");
    EXPECT_EQ(g_log, (std::vector<std::string>{"doc.update"}));

    // Now doc's handler still runs first, but main is asked as well and overwrites both the
    // enabled state and the text.
    doc.m_bUpdateContinues = true;
    g_log.clear();
    CCmdUI again(ID_INDICATOR_POSITION);
    RouteUpdate(route, again);
    EXPECT_FALSE(again.m_bEnabled);
    EXPECT_EQ(again.m_strText, "main");
    EXPECT_EQ(g_log, (std::vector<std::string>{"doc.update", "main.update"}));
}

class CPaneTarget : public CCmdTarget
{
public:
    void OnUpdatePanes(CCmdUI* ui) { ui->SetText("pane " + std::to_string(ui->m_nID)); }
    void OnUpdateAsk(CCmdUI* ui) { ui->ContinueRouting(); }
    DECLARE_MESSAGE_MAP()
};

// The order of entries matters: id 10 fits both, and the first match is the one used. Ids 11 and
// 12 reach OnUpdatePanes.
BEGIN_MESSAGE_MAP(CPaneTarget, CCmdTarget)
ON_UPDATE_COMMAND_UI(10, OnUpdateAsk)
ON_UPDATE_COMMAND_UI_RANGE(10, 12, OnUpdatePanes)
END_MESSAGE_MAP()

TEST(Routing, UpdateRangesAndContinueRoutingInMaps)
{
    CPaneTarget first;
    CBaseTarget second; // its range 200 … 209 has command handlers only
    std::array<CCmdTarget*, 2> route{&first, &second};
    CCmdUI ui(11);
    RouteUpdate(route, ui);
    EXPECT_EQ(ui.m_strText, "pane 11");
    EXPECT_TRUE(ui.m_bHandled);
    EXPECT_FALSE(ui.m_bEnabled); // no command handler for 11 anywhere

    // 10's first entry passes it on: the range entry of the same map is not asked again,
    // nothing later answers, so no update handler counts as having answered.
    CCmdUI asked(10);
    RouteUpdate(route, asked);
    EXPECT_FALSE(asked.m_bHandled);
    EXPECT_FALSE(asked.m_bTextChanged);

    // No update handler covers 205, but the second target's command range does, so the item is
    // enabled without counting as handled.
    CCmdUI ranged(205);
    RouteUpdate(route, ranged);
    EXPECT_TRUE(ranged.m_bEnabled);
    EXPECT_FALSE(ranged.m_bHandled);
}

// ---- Windows ----------------------------------------------------------------------------

class CCommandWnd : public CWnd
{
public:
    void OnGo() { ++m_nGo; }
    int m_nGo = 0;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCommandWnd, CWnd)
ON_COMMAND(ID_GOTO_LINE, OnGo)
END_MESSAGE_MAP()

TEST(MessageMap, WindowOnCommandUsesItsMap)
{
    CCommandWnd wnd;
    EXPECT_TRUE(wnd.OnCommand(ID_GOTO_LINE));
    // OnCommand returns false for an unlisted id, and the counter below confirms that OnGo ran
    // once only.
    EXPECT_FALSE(wnd.OnCommand(ID_GOTO_LINE + 1)); // a number no table lists
    EXPECT_EQ(wnd.m_nGo, 1);
    CWnd plain;
    EXPECT_FALSE(plain.OnCommand(ID_GOTO_LINE));
}
} // namespace
