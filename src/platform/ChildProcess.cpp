/*
 * Keeps a plain pointer to the installed process backend, and finds programs by trying each PATH
 * entry in order until access reports an executable one.
 */
#include "platform/ChildProcess.h"

#include <cstdlib>

#include <unistd.h>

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

std::string FindProgramOnPath(const std::string& name)
{
    if (name.empty())
        return {};
    // A name with a slash is already a path, so PATH is not searched.
    if (name.find('/') != std::string::npos)
        return ::access(name.c_str(), X_OK) == 0 ? name : std::string();
    const char* path = std::getenv("PATH");
    const std::string dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size())
    {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        // An empty entry would mean the current folder: never looked in.
        if (end > start)
        {
            const std::string candidate = dirs.substr(start, end - start) + "/" + name;
            if (::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        // Steps past the colon; after the last entry this exceeds the size and ends the loop. For
        // "/a:/b", start goes 0, 3, 6.
        start = end + 1;
    }
    return {};
}
