#include "framework/Idle.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace
{
struct IdleHandler
{
    int id;
    IdleWork work;
    std::function<void()> fn;
};

std::vector<IdleHandler> s_handlers;
int s_nextId = 1;
bool s_bRunning = false;
} // namespace

int AddIdleHandler(std::function<void()> handler, IdleWork work)
{
    const int id = s_nextId++;
    s_handlers.push_back({id, work, std::move(handler)});
    return id;
}

void RemoveIdleHandler(int id)
{
    std::erase_if(s_handlers, [id](const IdleHandler& h) { return h.id == id; });
}

void RunIdle(IdleWork work)
{
    if (s_bRunning)
        return;
    s_bRunning = true;
    // Walk by id, so that handlers removed on the way are not run and added ones wait.
    std::vector<int> ids;
    ids.reserve(s_handlers.size());
    for (const IdleHandler& h : s_handlers)
        if (h.work == work)
            ids.push_back(h.id);
    for (int id : ids)
    {
        auto it = std::find_if(s_handlers.begin(), s_handlers.end(),
                               [id](const IdleHandler& h) { return h.id == id; });
        if (it == s_handlers.end())
            continue;
        std::function<void()> fn = it->fn; // the handler may remove itself while running
        fn();
    }
    s_bRunning = false;
}

void RunIdle()
{
    RunIdle(IdleWork::Interface);
    RunIdle(IdleWork::Background);
}
