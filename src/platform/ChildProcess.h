#pragma once
// Programs run in the background, such as the Perl tools: the backend starts one with its
// arguments (no shell), collects what it prints, stops it after a time limit or when asked,
// and reports the end once. The program decides what to run and what the output means.
// The Qt backend runs children inside the event loop; the headless one when a test pumps it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct ChildProcessRequest
{
    std::string program; // an absolute path
    std::vector<std::string> args;
    std::string workingDir; // empty: the program's own
    int timeoutMs = 0;      // 0: no limit
};

enum class ChildExit
{
    Normal,   // it ended by itself; exitCode holds its code
    Crashed,  // a signal ended it
    TimedOut, // stopped at the time limit
    Killed,   // stopped by Kill
};

struct ChildProcessResult
{
    ChildExit exit = ChildExit::Normal;
    int exitCode = 0;
    std::string out; // standard output
    std::string err; // standard error
};

using ChildProcessCallback = std::function<void(const ChildProcessResult&)>;

// One running program. Destroying it stops the program without calling back.
class IChildProcess
{
public:
    IChildProcess() = default;
    IChildProcess(const IChildProcess&) = delete;
    IChildProcess& operator=(const IChildProcess&) = delete;
    virtual ~IChildProcess() = default;

    virtual bool IsRunning() const = 0;
    // Stops it and everything it started; the callback then reports Killed.
    virtual void Kill() = 0;
};

class IChildProcesses
{
public:
    IChildProcesses() = default;
    IChildProcesses(const IChildProcesses&) = delete;
    IChildProcesses& operator=(const IChildProcesses&) = delete;
    virtual ~IChildProcesses() = default;

    // Starts the request; onFinished runs once, from the event loop, when it has ended. Null,
    // with the system's reason in `error`, when it could not be started.
    virtual std::unique_ptr<IChildProcess> Start(const ChildProcessRequest& request,
                                                 ChildProcessCallback onFinished,
                                                 std::string& error) = 0;
};

// The installed backend, or null.
IChildProcesses* ChildProcesses();
