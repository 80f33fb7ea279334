#pragma once
// A later start is another process that waits for the running instance's answer: in a test
// it runs on threads of its own while this thread's event loop lets the instance answer.

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>

#include "platform/qt/QtInstance.h"

// Runs each start at once, each on its own thread; how many returned true.
inline int RunAsLaterStarts(const std::vector<std::function<bool()>>& starts)
{
    std::atomic<int> running{static_cast<int>(starts.size())};
    std::atomic<int> succeeded{0};
    std::vector<std::thread> threads;
    for (const std::function<bool()>& start : starts)
        threads.emplace_back(
            [&running, &succeeded, &start]
            {
                if (start())
                    ++succeeded;
                --running;
            });
    while (running > 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    for (std::thread& thread : threads)
        thread.join();
    return succeeded;
}

inline bool SendAsLaterStart(CQtInstanceBackend& backend, const std::string& name,
                             const InstanceMessage& message)
{
    return RunAsLaterStarts({[&] { return backend.SendToInstance(name, message); }}) == 1;
}
