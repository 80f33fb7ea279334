#pragma once
// Child processes on Qt: a QProcess each, in its own process group so that stopping it stops
// what it started, with a single-shot timer for the time limit. The end is reported from the
// event loop.

#include "platform/ChildProcess.h"

class CQtChildProcesses final : public IChildProcesses
{
public:
    std::unique_ptr<IChildProcess> Start(const ChildProcessRequest& request,
                                         ChildProcessCallback onFinished,
                                         std::string& error) override;
};
