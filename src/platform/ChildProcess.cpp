/*
 * Reads the backend pointer afresh on every call and keeps no copy.
 */
#include "platform/ChildProcess.h"

#include "platform/PlatformServices.h"

IChildProcesses* ChildProcesses()
{
    return Services().pChildProcesses;
}
