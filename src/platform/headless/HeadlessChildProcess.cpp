/*
 * Runs child processes with fork and execv and collects their output without threads. Start
 * launches a program and returns a handle; from then on nothing advances until Pump is called,
 * which reads the pipes, enforces deadlines, reaps ended children and runs their callbacks. A
 * Child record is shared between the handle and m_children, so either may let go first. Kill and a
 * dropped handle only set flags and send the signal; the outcome is settled in a later Pump.
 */
#include "platform/headless/HeadlessChildProcess.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

struct CHeadlessChildProcesses::Child
{
    pid_t pid = -1;
    int outFd = -1;
    int errFd = -1;
    ChildProcessResult result;
    ChildProcessCallback callback;
    std::chrono::steady_clock::time_point deadline;
    bool bLimited = false;
    bool bKill = false;      // asked to stop
    bool bRunning = true;    // not yet reported
    bool bAbandoned = false; // its handle went: no report

    void Stop()
    {
        // The guard matters: pid is -1 before the start and after reaping, and negating that would
        // signal process 1.
        if (pid > 0)
            ::kill(-pid, SIGKILL); // its own process group: what it started goes too
    }
    void CloseFds()
    {
        for (int* fd : {&outFd, &errFd})
            if (*fd >= 0)
            {
                ::close(*fd);
                *fd = -1;
            }
    }
};

namespace
{
class CHandle final : public IChildProcess
{
public:
    explicit CHandle(std::shared_ptr<CHeadlessChildProcesses::Child> child) : m_child(child) {}
    // Dropping the handle of a running child kills it and silences its callback. The record stays
    // in m_children until Pump has reaped the process.
    ~CHandle() override
    {
        if (m_child->bRunning)
        {
            m_child->bAbandoned = true;
            m_child->Stop();
        }
    }
    bool IsRunning() const override { return m_child->bRunning; }
    void Kill() override
    {
        if (!m_child->bRunning)
            return;
        m_child->bKill = true;
        m_child->Stop();
    }

private:
    std::shared_ptr<CHeadlessChildProcesses::Child> m_child;
};

// Takes at most 4096 bytes a call, so longer output needs several Pump rounds. End of file or a
// real error closes the descriptor and sets it to -1, which Pump reads as "this stream is
// finished"; EAGAIN and EINTR leave it open for the next round.
void ReadSome(int& fd, std::string& into)
{
    char buffer[4096];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0)
        into.append(buffer, static_cast<std::size_t>(n));
    else if (n == 0 || (errno != EAGAIN && errno != EINTR))
    {
        ::close(fd);
        fd = -1;
    }
}
} // namespace

CHeadlessChildProcesses::CHeadlessChildProcesses() = default;

CHeadlessChildProcesses::~CHeadlessChildProcesses()
{
    for (auto& child : m_children)
    {
        child->Stop();
        child->CloseFds();
        // Blocks until the killed child is reaped, so no zombie remains. Callbacks are not run
        // here.
        if (child->pid > 0)
            ::waitpid(child->pid, nullptr, 0);
    }
}

std::unique_ptr<IChildProcess> CHeadlessChildProcesses::Start(const ChildProcessRequest& request,
                                                              ChildProcessCallback onFinished,
                                                              std::string& error)
{
    // Recorded before anything can fail, so failed starts are listed too.
    m_requests.push_back(request);
    int out[2], err[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
    {
        error = std::strerror(errno);
        return nullptr;
    }
    if (::pipe2(err, O_CLOEXEC) != 0)
    {
        error = std::strerror(errno);
        ::close(out[0]);
        ::close(out[1]);
        return nullptr;
    }
    std::vector<std::string> args = request.args;
    args.insert(args.begin(), request.program);
    std::vector<char*> argv;
    // argv points into the strings of args, so args must not change from here on. Program
    // "/bin/ls" with the argument "-l" gives "/bin/ls", "-l", null.
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // Carries the child's errno back if chdir or execv fails. Being close-on-exec, it closes
    // unwritten when execv succeeds, and the parent then reads 0 bytes.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        report[0] = report[1] = -1;

    const pid_t pid = ::fork();
    if (pid == 0)
    {
        ::setpgid(0, 0);
        const int null = ::open("/dev/null", O_RDONLY);
        ::dup2(null, 0);
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        int code = 0;
        if (!request.workingDir.empty() && ::chdir(request.workingDir.c_str()) != 0)
            code = errno;
        else
        {
            ::execv(request.program.c_str(), argv.data());
            code = errno;
        }
        if (report[1] >= 0)
            (void)!::write(report[1], &code, sizeof code);
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    // The parent's copy of the write end must go first, or the read below would never see end of
    // file.
    if (report[1] >= 0)
        ::close(report[1]);
    int code = 0;
    if (pid < 0)
        code = errno;
    else if (report[0] >= 0 && ::read(report[0], &code, sizeof code) != sizeof code)
        code = 0; // exec succeeded: the pipe closed unwritten
    if (report[0] >= 0)
        ::close(report[0]);
    if (code != 0)
    {
        error = std::strerror(code);
        ::close(out[0]);
        ::close(err[0]);
        // A child that failed before exec has still to be reaped; its callback is never called, as
        // the caller gets null and the error text.
        if (pid > 0)
            ::waitpid(pid, nullptr, 0);
        return nullptr;
    }
    auto child = std::make_shared<Child>();
    child->pid = pid;
    child->outFd = out[0];
    child->errFd = err[0];
    ::fcntl(child->outFd, F_SETFL, O_NONBLOCK);
    ::fcntl(child->errFd, F_SETFL, O_NONBLOCK);
    child->callback = std::move(onFinished);
    child->bLimited = request.timeoutMs > 0;
    // Computed even without a limit, but consulted only when bLimited is set.
    child->deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(request.timeoutMs);
    m_children.push_back(child);
    return std::make_unique<CHandle>(child);
}

bool CHeadlessChildProcesses::Pump(int waitMs)
{
    std::vector<pollfd> fds;
    for (auto& child : m_children)
        for (int fd : {child->outFd, child->errFd})
            if (fd >= 0)
                fds.push_back({fd, POLLIN, 0});
    // Waits up to waitMs for output or a hang-up. The result can be ignored because the
    // descriptors are non-blocking: a read with nothing there returns at once.
    if (!fds.empty())
        ::poll(fds.data(), fds.size(), waitMs);
    const auto now = std::chrono::steady_clock::now();
    std::vector<std::shared_ptr<Child>> ended;
    for (auto& child : m_children)
    {
        if (child->outFd >= 0)
            ReadSome(child->outFd, child->result.out);
        if (child->errFd >= 0)
            ReadSome(child->errFd, child->result.err);
        // With timeoutMs 500, the first Pump at or after 500 ms stops the child. A child already
        // asked to stop is passed over, so an earlier Kill is not reported as a timeout.
        if (child->bLimited && !child->bKill && now >= child->deadline)
        {
            child->result.exit = ChildExit::TimedOut;
            child->bKill = true;
            child->Stop();
        }
        int status = 0;
        // Reaped only once both streams have ended, so the result holds the complete output. A
        // descendant that keeps a pipe open delays this.
        if (child->outFd < 0 && child->errFd < 0 &&
            ::waitpid(child->pid, &status, WNOHANG) == child->pid)
        {
            if (child->bKill)
            {
                if (child->result.exit != ChildExit::TimedOut)
                    child->result.exit = ChildExit::Killed;
            }
            else if (WIFEXITED(status))
            {
                child->result.exit = ChildExit::Normal;
                child->result.exitCode = WEXITSTATUS(status);
            }
            else
                child->result.exit = ChildExit::Crashed;
            // Marks the record for removal below and turns any later Stop into a no-op, as the
            // system may reuse the number.
            child->pid = -1;
            ended.push_back(child);
        }
    }
    std::erase_if(m_children, [](const auto& c) { return c->pid < 0; });
    // Callbacks run after m_children is settled, so one may call Start without upsetting a loop
    // over it. bRunning is cleared first, so a handle dropped inside the callback does not count
    // as abandoned.
    for (auto& child : ended)
    {
        child->bRunning = false;
        if (!child->bAbandoned && child->callback)
            child->callback(child->result);
    }
    return !m_children.empty();
}

bool CHeadlessChildProcesses::WaitAll(int limitMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    // The limit is checked between rounds of up to 20 ms, so the wait can overrun it slightly.
    // Children still running at the end are left alone and the answer is false.
    while (!m_children.empty() && std::chrono::steady_clock::now() < end)
        Pump(20);
    return m_children.empty();
}

int CHeadlessChildProcesses::RunningCount() const
{
    return static_cast<int>(m_children.size());
}
