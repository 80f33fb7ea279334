/*
 * Runs a program in a process group of its own and hands its output to the caller through a queue
 * guarded by m_mutex. Start comes first: it makes the pipes, spawns the program and starts the
 * thread in ReadLoop. That thread alone reads the output pipes, reaps the program and at the end
 * sets m_bFinished; Push fills the queue and Take empties it. Stop and the destructor signal the
 * group and write a byte to the wake pipe, and m_bStopping tells the reader which of them it was.
 */
#include "os/ProgramRun.h"

#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
void CloseFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

void SetNonBlocking(int fd)
{
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// The editor's environment with the request's entries put over it.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& added)
{
    std::vector<std::string> merged;
    for (char** e = environ; e && *e; ++e)
    {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool bReplaced = false;
        // An entry without "=" matches here by its whole text but is not appended below:
        // "PERL5LIB" alone takes the inherited variable away, while "PERL5LIB=" passes it on
        // empty.
        for (const std::string& a : added)
            if (a.substr(0, a.find('=')) == name)
                bReplaced = true;
        if (!bReplaced)
            merged.push_back(entry);
    }
    for (const std::string& a : added)
        if (a.find('=') != std::string::npos && a.find('=') > 0)
            merged.push_back(a);
    return merged;
}
} // namespace

std::vector<std::string> SplitArguments(const std::string& line)
{
    std::vector<std::string> words;
    std::string word;
    // Tells an empty word from no word: a pair of quotes with nothing between them sets it, so a
    // "" b gives three words, while a run of blanks adds none.
    bool bInWord = false;
    char quote = 0;
    for (std::size_t i = 0; i < line.size(); ++i)
    {
        const char c = line[i];
        if (quote)
        {
            // Inside double quotes a backslash is dropped only before a double quote or another
            // backslash, so "a\d" keeps it; inside single quotes it is plain text.
            if (c == quote)
                quote = 0;
            else if (c == '\\' && quote == '"' && i + 1 < line.size() &&
                     (line[i + 1] == '"' || line[i + 1] == '\\'))
                word += line[++i];
            else
                word += c;
        }
        else if (c == ' ' || c == '\t')
        {
            if (bInWord)
                words.push_back(word);
            word.clear();
            bInWord = false;
        }
        else
        {
            bInWord = true;
            if (c == '"' || c == '\'')
                quote = c;
            else if (c == '\\' && i + 1 < line.size())
                word += line[++i];
            else
                word += c;
        }
    }
    if (bInWord)
        words.push_back(word);
    return words;
}

CProgramRun::~CProgramRun()
{
    if (m_pid > 0)
    {
        // Once m_bFinished is set the program has been reaped and its number may belong to another
        // group, so nothing is signalled then.
        std::unique_lock lock(m_mutex);
        if (!m_bFinished)
            ::kill(-m_pid, SIGKILL);
    }
    if (m_wakeFd[1] >= 0)
    {
        const char c = 'x';
        [[maybe_unused]] const ssize_t n = ::write(m_wakeFd[1], &c, 1);
    }
    // Joined before the wake pipe is closed and the members go, since ReadLoop uses both to its
    // end.
    if (m_reader.joinable())
        m_reader.join();
    CloseFd(m_inFd);
    CloseFd(m_wakeFd[0]);
    CloseFd(m_wakeFd[1]);
}

bool CProgramRun::Start(const ProgramRunRequest& request, std::string& error)
{
    if (m_pid > 0)
    {
        error = "already started";
        return false;
    }
    // A program that stops reading its input must not end the editor by SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    int in[2], out[2], err[2];
    if (::pipe2(in, O_CLOEXEC) != 0)
    {
        error = std::strerror(errno);
        return false;
    }
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0 ||
        ::pipe2(m_wakeFd, O_CLOEXEC) != 0)
    {
        error = std::strerror(errno);
        return false;
    }
    std::vector<std::string> args;
    args.push_back(request.program);
    args.insert(args.end(), request.args.begin(), request.args.end());
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = MergedEnvironment(request.environment);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    if (!request.workingDir.empty())
        posix_spawn_file_actions_addchdir_np(&actions, request.workingDir.c_str());
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setpgroup(&attr, 0); // a group of its own: Stop reaches what it starts
    // The program would inherit the ignored SIGPIPE and this thread's signal mask through exec;
    // with the default back, it ends as usual when it writes to a closed pipe.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF |
                                        POSIX_SPAWN_SETSIGMASK);
    pid_t pid = -1;
    const int rc =
        ::posix_spawn(&pid, request.program.c_str(), &actions, &attr, argv.data(), envp.data());
    // The program's ends are closed here as well: an out[1] or err[1] kept open by the editor
    // would keep the reader from ever seeing the end of that stream.
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    if (rc != 0)
    {
        ::close(in[1]);
        ::close(out[0]);
        ::close(err[0]);
        error = std::strerror(rc);
        return false;
    }
    m_pid = pid;
    m_inFd = in[1];
    m_outFd = out[0];
    m_errFd = err[0];
    // The reader drains a pipe until EAGAIN and WriteInput gives up after a while, so both need
    // calls that return at once. The program's own ends still block.
    SetNonBlocking(m_inFd);
    SetNonBlocking(m_outFd);
    SetNonBlocking(m_errFd);
    m_started = std::chrono::steady_clock::now();
    // Started last: the reader uses m_pid and the descriptors without a lock, so they must be set
    // by now.
    m_reader = std::thread([this] { ReadLoop(); });
    return true;
}

void CProgramRun::Push(bool bError, const char* data, std::size_t size)
{
    std::unique_lock lock(m_mutex);
    // Pieces in a row from one stream join, so the queue does not grow by a piece per read.
    if (!m_queue.empty() && m_queue.back().bError == bError && m_queue.back().text.size() < 65536)
        m_queue.back().text.append(data, size);
    else
        m_queue.push_back({bError, std::string(data, size)});
    m_nQueued += size;
    // Whole pieces go, oldest first, and the newest stays even when it alone is over the limit.
    // With a limit of 100 and pieces of 60, 30 and 50 bytes, the 60 are dropped and 80 remain.
    while (m_nQueued > m_nQueueLimit && m_queue.size() > 1)
    {
        m_nQueued -= m_queue.front().text.size();
        m_nDropped += m_queue.front().text.size();
        m_queue.pop_front();
    }
    lock.unlock();
    m_changed.notify_all();
}

void CProgramRun::ReadLoop()
{
    char buffer[65536];
    bool bReaped = false;
    bool bKilled = false;
    std::chrono::steady_clock::time_point killAt{};
    int status = 0;
    for (;;)
    {
        bool bStopping;
        {
            std::unique_lock lock(m_mutex);
            bStopping = m_bStopping;
        }
        // A killAt of zero means not set yet, so the 2000 ms run from the first pass that sees the
        // stop.
        if (bStopping && killAt == std::chrono::steady_clock::time_point{})
            killAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(kKillDelayMs);
        if (bStopping && !bKilled && std::chrono::steady_clock::now() >= killAt)
        {
            ::kill(-m_pid, SIGKILL);
            bKilled = true;
        }
        if (!bReaped && ::waitpid(m_pid, &status, WNOHANG) == m_pid)
        {
            bReaped = true;
            m_ended = std::chrono::steady_clock::now();
        }
        pollfd fds[3] = {{m_outFd, POLLIN, 0}, {m_errFd, POLLIN, 0}, {m_wakeFd[0], POLLIN, 0}};
        const bool bOpen = m_outFd >= 0 || m_errFd >= 0;
        if (bReaped)
        {
            // What it printed before it ended is read to the end; what its children still
            // hold open is not waited for, unless the group is being stopped.
            bool bMore = false;
            for (int* fd : {&m_outFd, &m_errFd})
                while (*fd >= 0)
                {
                    const ssize_t n = ::read(*fd, buffer, sizeof buffer);
                    if (n > 0)
                    {
                        Push(fd == &m_errFd, buffer, static_cast<std::size_t>(n));
                        bMore = true;
                        continue;
                    }
                    if (n == 0 || (errno != EAGAIN && errno != EINTR))
                        CloseFd(*fd);
                    break;
                }
            // Signal 0 only asks whether the group still has a process. A stopped run goes on
            // until it has none or SIGKILL was sent; otherwise one pass without new output ends
            // the loop.
            const bool bGroupLeft = ::kill(-m_pid, 0) == 0;
            if (!bMore && (!bStopping || !bGroupLeft || bKilled))
                break;
        }
        // The timeout brings the loop back to waitpid and killAt, as neither wakes poll: after 50
        // ms, or 20 ms once both streams are closed. Entries of -1 are skipped by poll.
        const int n = ::poll(fds, 3, bOpen ? 50 : 20);
        if (n < 0 && errno != EINTR)
            break;
        if (fds[2].revents & POLLIN)
        {
            char c[16];
            [[maybe_unused]] const ssize_t r = ::read(m_wakeFd[0], c, sizeof c);
            // Stop sets m_bStopping before it writes its byte; the destructor writes without
            // setting it. A byte seen with the flag unset thus means the object is going away.
            std::unique_lock lock(m_mutex);
            if (!m_bStopping)
                break; // the destructor
        }
        for (int i = 0; i < 2; ++i)
        {
            int& fd = i == 0 ? m_outFd : m_errFd;
            if (fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t r = ::read(fd, buffer, sizeof buffer);
            if (r > 0)
                Push(i == 1, buffer, static_cast<std::size_t>(r));
            else if (r == 0 || (errno != EAGAIN && errno != EINTR))
                CloseFd(fd);
        }
    }
    // The loop was left early, by the destructor or a failed poll: without the kill the blocking
    // waitpid could wait for ever, and without waitpid the status would say nothing.
    if (!bReaped)
    {
        ::kill(-m_pid, SIGKILL);
        ::waitpid(m_pid, &status, 0);
        m_ended = std::chrono::steady_clock::now();
    }
    CloseFd(m_outFd);
    CloseFd(m_errFd);
    {
        std::unique_lock lock(m_mutex);
        m_bFinished = true;
        m_nExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 0;
        m_nExitSignal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
    m_changed.notify_all();
}

std::vector<ProgramOutput> CProgramRun::Take(std::size_t maxBytes)
{
    std::vector<ProgramOutput> taken;
    std::unique_lock lock(m_mutex);
    std::size_t bytes = 0;
    // Something is taken from the first piece whatever its size, later ones only when they fit
    // whole. With maxBytes 100, pieces of 40, 50 and 30 give the first two; a first piece of 250
    // gives 100 and leaves 150 queued.
    while (!m_queue.empty() && (taken.empty() || bytes < maxBytes))
    {
        ProgramOutput& front = m_queue.front();
        const std::size_t room = maxBytes > bytes ? maxBytes - bytes : 0;
        if (front.text.size() > room && room > 0 && !taken.empty())
            break;
        if (front.text.size() > maxBytes && maxBytes > 0)
        {
            // A long piece is taken in parts, so one slice stays small.
            taken.push_back({front.bError, front.text.substr(0, maxBytes)});
            front.text.erase(0, maxBytes);
            m_nQueued -= maxBytes;
            bytes += maxBytes;
            break;
        }
        bytes += front.text.size();
        m_nQueued -= front.text.size();
        taken.push_back(std::move(front));
        m_queue.pop_front();
    }
    return taken;
}

std::size_t CProgramRun::TakeDropped()
{
    std::unique_lock lock(m_mutex);
    const std::size_t n = m_nDropped;
    m_nDropped = 0;
    return n;
}

void CProgramRun::DiscardQueued()
{
    std::unique_lock lock(m_mutex);
    m_nDropped += m_nQueued;
    m_nQueued = 0;
    m_queue.clear();
}

std::size_t CProgramRun::QueuedBytes() const
{
    std::unique_lock lock(m_mutex);
    return m_nQueued;
}

void CProgramRun::WaitForOutput(int waitMs)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait_for(lock, std::chrono::milliseconds(waitMs),
                       [this] { return !m_queue.empty() || m_bFinished; });
}

bool CProgramRun::WriteInput(const std::string& text)
{
    if (m_inFd < 0)
        return false;
    std::size_t done = 0;
    // The pipe takes 64 KB; a line typed by the user fits. What does not fit after a short
    // wait is refused rather than holding the window.
    for (int tries = 0; done < text.size() && tries < 50; ++tries)
    {
        // At most 50 tries of about 10 ms each make half a second. When false comes back, part of
        // the text may already be in the pipe.
        const ssize_t n = ::write(m_inFd, text.data() + done, text.size() - done);
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        else
        {
            pollfd fd{m_inFd, POLLOUT, 0};
            ::poll(&fd, 1, 10);
        }
    }
    return done == text.size();
}

void CProgramRun::CloseInput()
{
    CloseFd(m_inFd);
}

void CProgramRun::Stop()
{
    // Before Start m_pid is -1, and kill(-m_pid) would signal process 1.
    if (m_pid <= 0)
        return;
    {
        std::unique_lock lock(m_mutex);
        if (m_bFinished || m_bStopping)
            return;
        m_bStopping = true;
        ::kill(-m_pid, SIGTERM);
    }
    // Written after m_bStopping is set, or the reader would take the byte for the destructor's; it
    // wakes poll so that the delay to SIGKILL starts now.
    const char c = 's';
    [[maybe_unused]] const ssize_t n = ::write(m_wakeFd[1], &c, 1);
}

bool CProgramRun::IsStopping() const
{
    std::unique_lock lock(m_mutex);
    return m_bStopping;
}

bool CProgramRun::IsFinished() const
{
    std::unique_lock lock(m_mutex);
    return m_bFinished;
}

int CProgramRun::ExitCode() const
{
    std::unique_lock lock(m_mutex);
    return m_nExitCode;
}

int CProgramRun::ExitSignal() const
{
    std::unique_lock lock(m_mutex);
    return m_nExitSignal;
}

std::chrono::steady_clock::duration CProgramRun::RunTime() const
{
    std::unique_lock lock(m_mutex);
    // m_ended is when the program was reaped, so reading what was left in the pipes does not
    // count. The result means something only after Start.
    return (m_bFinished ? m_ended : std::chrono::steady_clock::now()) - m_started;
}
