#pragma once
// Child processes for tests: real programs, started with fork and exec, whose output is read
// and whose end is reported only when the test pumps them (Pump, WaitAll), so a test decides
// when the "event loop" turns. Every request is recorded.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/ChildProcess.h"

class CHeadlessChildProcesses final : public IChildProcesses
{
public:
    CHeadlessChildProcesses();
    ~CHeadlessChildProcesses() override;

    std::unique_ptr<IChildProcess> Start(const ChildProcessRequest& request,
                                         ChildProcessCallback onFinished,
                                         std::string& error) override;

    // Reads what the running children printed, waiting at most waitMs for something to
    // happen, stops those past their limit and reports those that ended. True while any runs.
    bool Pump(int waitMs = 0);
    // Pumps until no child runs or limitMs passed; true when none runs.
    bool WaitAll(int limitMs);
    int RunningCount() const;

    std::vector<ChildProcessRequest> m_requests;

    struct Child;

private:
    std::vector<std::shared_ptr<Child>> m_children;
};
