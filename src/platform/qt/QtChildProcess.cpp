/*
 * Runs a child program through QProcess and reports its end through a callback. Start builds a
 * CQtChild and launches it; output then gathers in m_result as signals arrive. A normal end, a
 * timeout and Kill all meet in OnFinished, which settles the kind of exit and calls back.
 * m_bRunning guards this path: it is set only after a successful start and cleared at the end, so
 * a failed start yields an error text and no callback.
 */
#include "platform/qt/QtChildProcess.h"

#include <csignal>

#include <unistd.h>

#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QTimer>

namespace
{
class CQtChild final : public IChildProcess
{
public:
    CQtChild(const ChildProcessRequest& request, ChildProcessCallback onFinished)
        : m_callback(std::move(onFinished))
    {
        m_process = new QProcess();
        m_process->setProgram(QFile::decodeName(request.program.c_str()));
        QStringList args;
        for (const std::string& a : request.args)
            args << QFile::decodeName(a.c_str());
        m_process->setArguments(args);
        if (!request.workingDir.empty())
            m_process->setWorkingDirectory(QFile::decodeName(request.workingDir.c_str()));
        // A child that reads its input gets end of file at once instead of waiting.
        m_process->setStandardInputFile(QProcess::nullDevice());
        // Runs in the child before its program starts and makes the group id equal to the pid,
        // which Stop relies on.
        m_process->setChildProcessModifier([] { ::setpgid(0, 0); });
        QObject::connect(m_process, &QProcess::readyReadStandardOutput, m_process,
                         [this]
                         { m_result.out += m_process->readAllStandardOutput().toStdString(); });
        QObject::connect(m_process, &QProcess::readyReadStandardError, m_process,
                         [this]
                         { m_result.err += m_process->readAllStandardError().toStdString(); });
        QObject::connect(m_process, &QProcess::finished, m_process,
                         [this](int code, QProcess::ExitStatus status)
                         { OnFinished(code, status); });
        // Zero or less means no limit. The timer is only prepared here; Begin starts it once the
        // process is up, so launch time does not count.
        if (request.timeoutMs > 0)
        {
            m_timer = new QTimer(m_process);
            m_timer->setSingleShot(true);
            QObject::connect(m_timer, &QTimer::timeout, m_process,
                             [this]
                             {
                                 // Recorded before the kill, so that OnFinished keeps it.
                                 m_result.exit = ChildExit::TimedOut;
                                 Stop();
                             });
            m_nTimeoutMs = request.timeoutMs;
        }
    }

    ~CQtChild() override
    {
        if (!m_process)
            return;
        // Disconnected first, so that the wait below cannot call back into an object being
        // destroyed.
        m_process->disconnect();
        if (m_bRunning)
        {
            Stop();
            m_process->waitForFinished(1000);
        }
        // The callback may destroy this object while the process is still emitting finished, so
        // the process must not be deleted on the spot.
        m_process->deleteLater();
    }

    bool Begin(std::string& error)
    {
        m_process->start();
        if (!m_process->waitForStarted(5000))
        {
            error = m_process->errorString().toStdString();
            return false;
        }
        m_bRunning = true;
        if (m_timer)
            m_timer->start(m_nTimeoutMs);
        return true;
    }

    bool IsRunning() const override { return m_bRunning; }

    // Returns before the end is reported: the callback still follows, with ChildExit::Killed
    // unless the time limit struck first.
    void Kill() override
    {
        if (!m_bRunning)
            return;
        m_bKilled = true;
        Stop();
    }

private:
    void Stop()
    {
        const qint64 pid = m_process->processId();
        // A negative pid signals the whole group. Zero must be excluded, since kill(0) would hit
        // this program's own group.
        if (pid > 0)
            ::kill(-static_cast<pid_t>(pid), SIGKILL);
        m_process->kill();
    }

    void OnFinished(int code, QProcess::ExitStatus status)
    {
        if (!m_bRunning)
            return;
        m_bRunning = false;
        if (m_timer)
            m_timer->stop();
        m_result.out += m_process->readAllStandardOutput().toStdString();
        m_result.err += m_process->readAllStandardError().toStdString();
        // A process ended by SIGKILL looks crashed to QProcess, so the timeout and then m_bKilled
        // are consulted before status.
        if (m_result.exit != ChildExit::TimedOut)
            m_result.exit = m_bKilled                        ? ChildExit::Killed
                            : status == QProcess::NormalExit ? ChildExit::Normal
                                                             : ChildExit::Crashed;
        m_result.exitCode = code;
        // The callback may destroy this object: it runs last, on copies.
        ChildProcessCallback callback = m_callback;
        const ChildProcessResult result = m_result;
        if (callback)
            callback(result);
    }

    QProcess* m_process = nullptr;
    QTimer* m_timer = nullptr;
    int m_nTimeoutMs = 0;
    bool m_bRunning = false;
    bool m_bKilled = false;
    ChildProcessResult m_result;
    ChildProcessCallback m_callback;
};
} // namespace

std::unique_ptr<IChildProcess> CQtChildProcesses::Start(const ChildProcessRequest& request,
                                                        ChildProcessCallback onFinished,
                                                        std::string& error)
{
    auto child = std::make_unique<CQtChild>(request, std::move(onFinished));
    if (!child->Begin(error))
        return nullptr;
    return child;
}
