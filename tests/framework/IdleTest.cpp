// Idle-time work: order, changes to the handler list during a run, nested runs.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/Idle.h"

namespace
{
TEST(Idle, RunsHandlersInOrderUntilRemoved)
{
    std::vector<std::string> log;
    const int a = AddIdleHandler([&] { log.push_back("a"); });
    const int b = AddIdleHandler([&] { log.push_back("b"); });
    RunIdle();
    RemoveIdleHandler(a);
    RunIdle();
    RemoveIdleHandler(b);
    RunIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "b"}));
}

TEST(Idle, InterfaceWorkComesBeforeBackgroundWork)
{
    std::vector<std::string> log;
    const int slice = AddIdleHandler([&] { log.push_back("slice"); }, IdleWork::Background);
    const int panes = AddIdleHandler([&] { log.push_back("panes"); });
    // The window system paints between the two kinds; a plain run has both, in that order.
    RunIdle(IdleWork::Interface);
    EXPECT_EQ(log, (std::vector<std::string>{"panes"}));
    RunIdle(IdleWork::Background);
    RunIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"panes", "slice", "panes", "slice"}));
    RemoveIdleHandler(slice);
    RemoveIdleHandler(panes);
}

TEST(Idle, ChangesDuringARun)
{
    std::vector<std::string> log;
    int second = 0;
    int added = 0;
    const int first = AddIdleHandler(
        [&]
        {
            log.push_back("first");
            RemoveIdleHandler(second); // removed before its turn: not run
            if (!added)
                added = AddIdleHandler([&] { log.push_back("added"); }); // waits for the next run
        });
    second = AddIdleHandler([&] { log.push_back("second"); });
    RunIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    RunIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "first", "added"}));
    RemoveIdleHandler(first);
    RemoveIdleHandler(added);
}

TEST(Idle, NestedRunReturnsAtOnceAndHandlerMayRemoveItself)
{
    int runs = 0;
    int self = 0;
    self = AddIdleHandler(
        [&]
        {
            ++runs;
            RunIdle(); // a nested event loop blocking inside a handler
            RemoveIdleHandler(self);
        });
    RunIdle();
    RunIdle();
    EXPECT_EQ(runs, 1);
}
} // namespace
