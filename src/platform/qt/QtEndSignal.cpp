/*
 * Turns process signals into calls made from the event loop. NoteSignal runs in signal context and
 * does no more than write a byte to s_pipe; the notifier then wakes Deliver, which reads the bytes
 * back and calls the handler.
 */
#include "platform/qt/QtEndSignal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include <QSocketNotifier>

namespace
{
constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};
int s_pipe[2] = {-1, -1};

extern "C" void NoteSignal(int signal)
{
    const int saved = errno;
    const char byte = static_cast<char>(signal);
    // A full pipe already holds a signal the loop has not read: nothing is lost.
    [[maybe_unused]] const ssize_t n = ::write(s_pipe[1], &byte, 1);
    // The write may change errno under the code that the signal interrupted.
    errno = saved;
}
} // namespace

CQtEndSignalWatch::CQtEndSignalWatch() = default;

CQtEndSignalWatch::~CQtEndSignalWatch()
{
    if (!m_bInstalled)
        return;
    // The handlers go first, so that no signal writes to a closed pipe.
    for (int signal : kSignals)
        std::signal(signal, SIG_DFL);
    m_pNotifier.reset();
    ::close(s_pipe[0]);
    ::close(s_pipe[1]);
    s_pipe[0] = s_pipe[1] = -1;
}

bool CQtEndSignalWatch::Watch(EndSignalHandler handler)
{
    m_handler = std::move(handler);
    // A later call just swaps the handler.
    if (m_bInstalled)
        return true;
    // A pipe already open belongs to another watch, so this one is refused.
    if (s_pipe[0] >= 0 || ::pipe2(s_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    m_pNotifier = std::make_unique<QSocketNotifier>(s_pipe[0], QSocketNotifier::Read);
    QObject::connect(m_pNotifier.get(), &QSocketNotifier::activated, [this] { Deliver(); });
    struct sigaction action
    {
    };
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
    m_bInstalled = true;
    return true;
}

void CQtEndSignalWatch::Deliver()
{
    char bytes[16];
    ssize_t n;
    while ((n = ::read(s_pipe[0], bytes, sizeof bytes)) > 0)
        for (ssize_t i = 0; i < n; ++i)
            if (m_handler)
            {
                // The copy keeps the running handler alive if it calls Watch to replace itself.
                const EndSignalHandler handler = m_handler;
                handler(static_cast<unsigned char>(bytes[i]));
            }
}
