#include "platform/WindowSystem.h"

#include <deque>
#include <utility>

#include "platform/PlatformServices.h"

namespace
{
// Never destroyed: the application object, often a global, runs the queue as it goes.
std::deque<std::function<void()>>& Deferred()
{
    static auto* s_pQueue = new std::deque<std::function<void()>>;
    return *s_pQueue;
}
bool s_bRunningDeferred = false;
int s_nWaitCursors = 0;
} // namespace

IWindowSystem* WindowSystem()
{
    return Services().pWindowSystem;
}

void DeferAction(std::function<void()> action)
{
    const bool bFirst = Deferred().empty();
    Deferred().push_back(std::move(action));
    if (bFirst && WindowSystem())
        WindowSystem()->ScheduleDeferred();
}

void RunDeferred()
{
    if (s_bRunningDeferred || (WindowSystem() && WindowSystem()->IsInNestedLoop()))
        return;
    s_bRunningDeferred = true;
    // An action may queue more (a closing frame closes its document): those run too.
    while (!Deferred().empty())
    {
        std::function<void()> action = std::move(Deferred().front());
        Deferred().pop_front();
        action();
    }
    s_bRunningDeferred = false;
}

bool HasDeferred()
{
    return !Deferred().empty();
}

CWaitCursor::CWaitCursor()
{
    if (s_nWaitCursors++ == 0 && WindowSystem())
        WindowSystem()->SetWaitCursor(true);
}

CWaitCursor::~CWaitCursor()
{
    if (--s_nWaitCursors == 0 && WindowSystem())
        WindowSystem()->SetWaitCursor(false);
}

void CWaitCursor::Restore()
{
    if (WindowSystem())
        WindowSystem()->SetWaitCursor(true);
}
