#include "platform/ChildProcess.h"

namespace
{
IChildProcesses* s_pProcesses = nullptr;
}

IChildProcesses* ChildProcesses()
{
    return s_pProcesses;
}

void SetChildProcesses(IChildProcesses* processes)
{
    s_pProcesses = processes;
}
