#pragma once
// CProgramRun: one program the user runs (a script under perl, prove), started without a shell
// in a process group of its own, with pipes for its standard input, output and error. A thread
// of its own reads both output streams as they come, in the order it sees them, into a bounded
// queue that the window takes in slices, so a program printing without end never holds up the
// window. Stop ends the whole group: SIGTERM, then SIGKILL when it is still there 2 s later.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct ProgramRunRequest
{
    std::string program; // an absolute path
    std::vector<std::string> args;
    std::string workingDir;               // empty: the editor's own
    std::vector<std::string> environment; // "NAME=value", added to or replacing the editor's
};

struct ProgramOutput
{
    bool bError = false; // from standard error
    std::string text;
};

class CProgramRun
{
public:
    // What the queue holds at most before the oldest output is dropped.
    static constexpr std::size_t kDefaultQueueLimit = 10u << 20;
    static constexpr int kKillDelayMs = 2000;

    CProgramRun() = default;
    ~CProgramRun(); // stops the group and waits for the reader
    CProgramRun(const CProgramRun&) = delete;
    CProgramRun& operator=(const CProgramRun&) = delete;

    // False, with the system's reason in `error`, when it could not be started.
    bool Start(const ProgramRunRequest& request, std::string& error);

    // Takes the output read so far, about `maxBytes` of it (at least one piece when any).
    std::vector<ProgramOutput> Take(std::size_t maxBytes);
    // Bytes dropped from the front of the queue since the last call, because it was full.
    std::size_t TakeDropped();
    // Drops what is queued and not yet taken (counted as dropped): a stopped flood is not
    // shown for seconds after the user stopped it.
    void DiscardQueued();
    std::size_t QueuedBytes() const;
    // Waits at most waitMs for output or the end; for tests and the end of a run.
    void WaitForOutput(int waitMs);

    // Standard input: false when the program no longer reads it.
    bool WriteInput(const std::string& text);
    void CloseInput();

    // SIGTERM to the group, SIGKILL 2 s later to what is left of it.
    void Stop();
    bool IsStopping() const;

    // Ended and every byte it printed read (Take may still hold some).
    bool IsFinished() const;
    // Once finished: the exit code, or the signal that ended it (0: none).
    int ExitCode() const;
    int ExitSignal() const;
    std::chrono::steady_clock::duration RunTime() const;
    int ProcessGroup() const { return m_pid; }

    void SetQueueLimit(std::size_t bytes) { m_nQueueLimit = bytes; }

private:
    void ReadLoop();
    void Push(bool bError, const char* data, std::size_t size);

    int m_pid = -1;
    int m_inFd = -1;
    int m_outFd = -1;
    int m_errFd = -1;
    int m_wakeFd[2] = {-1, -1}; // tells the reader a stop was asked
    std::thread m_reader;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<ProgramOutput> m_queue;
    std::size_t m_nQueued = 0;
    std::size_t m_nDropped = 0;
    std::size_t m_nQueueLimit = kDefaultQueueLimit;
    bool m_bFinished = false;
    bool m_bStopping = false;
    int m_nExitCode = 0;
    int m_nExitSignal = 0;
    std::chrono::steady_clock::time_point m_started;
    std::chrono::steady_clock::time_point m_ended;
};

// Splits a line of arguments into words as a user types them: spaces separate, '…' and "…"
// quote, a backslash takes the next character as it stands. No shell sees them.
std::vector<std::string> SplitArguments(const std::string& line);
