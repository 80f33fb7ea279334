#include "platform/qt/QtInstance.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QLockFile>
#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

namespace
{
// A folder this user owns and nobody else may enter; made when missing.
bool IsPrivateFolder(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st;
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 077) == 0;
}

class CQtInstanceLock final : public QObject, public IInstanceLock
{
public:
    CQtInstanceLock(const QString& lockPath, QString socketPath)
        : m_lock(lockPath), m_strSocketPath(std::move(socketPath))
    {
        // Only a lock whose process is gone is stale; the age of a lock means nothing, the
        // first instance may run for weeks.
        m_lock.setStaleLockTime(0);
        m_retry.setSingleShot(true);
        QObject::connect(&m_retry, &QTimer::timeout, this, [this] { Recover(); });
    }

    ~CQtInstanceLock() override
    {
        CloseServer(true);
        // While the members still live: each socket's end is counted.
        qDeleteAll(findChildren<QLocalSocket*>(Qt::FindDirectChildrenOnly));
        m_lock.unlock();
    }

    QLockFile::LockError TryLock()
    {
        if (m_lock.tryLock(0))
            return QLockFile::NoError;
        return m_lock.error();
    }

    bool Listen(InstanceMessageHandler handler) override
    {
        m_handler = std::move(handler);
        return m_nServer >= 0 || OpenServer();
    }

private:
    // What one sender has sent so far; it goes with its socket.
    class CReceiveBuffer final : public QObject
    {
    public:
        explicit CReceiveBuffer(QObject* parent) : QObject(parent) {}
        QByteArray m_data;
    };

    // The listening socket is our own rather than a QLocalServer's: that one closes itself
    // and removes its socket file at the first failed accept (out of descriptors, say), and
    // the channel would be gone for the rest of the run while the lock stays held.
    bool OpenServer()
    {
        CloseServer(false);
        const QByteArray path = QFile::encodeName(m_strSocketPath);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.isEmpty() || static_cast<std::size_t>(path.size()) >= sizeof address.sun_path)
            return false;
        std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return RetryLater();
        // A socket file left by a crashed run: ours to remove, we hold the lock.
        ::unlink(path.constData());
        // For this user alone; the folder it lies in is private already, so the moment
        // before the chmod gives nobody else a way in.
        const bool bound =
            ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
            ::chmod(path.constData(), 0600) == 0;
        if (!bound || ::listen(fd, kBacklog) != 0)
        {
            ::close(fd);
            return RetryLater();
        }
        m_nServer = fd;
        ::stat(path.constData(), &m_socketFile);
        m_pNotifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        QObject::connect(m_pNotifier.get(), &QSocketNotifier::activated, this,
                         [this] { AcceptConnections(); });
        return true;
    }

    void CloseServer(bool removeFile)
    {
        m_pNotifier.reset();
        if (m_nServer < 0)
            return;
        ::close(m_nServer);
        m_nServer = -1;
        if (removeFile && IsOurSocketFile())
            ::unlink(QFile::encodeName(m_strSocketPath).constData());
    }

    // Whether the socket file is still the one this server made.
    bool IsOurSocketFile() const
    {
        struct stat st;
        return ::stat(QFile::encodeName(m_strSocketPath).constData(), &st) == 0 &&
               st.st_dev == m_socketFile.st_dev && st.st_ino == m_socketFile.st_ino;
    }

    bool RetryLater()
    {
        m_retry.start(kRetryMs);
        return false;
    }

    // After a pause: take connections again, or listen anew when the server's socket or its
    // file is gone.
    void Recover()
    {
        if (m_nServer >= 0 && IsOurSocketFile())
        {
            m_pNotifier->setEnabled(m_nConnections < kMaxConnections);
            AcceptConnections();
        }
        else
            OpenServer();
    }

    void AcceptConnections()
    {
        while (m_nServer >= 0 && m_nConnections < kMaxConnections)
        {
            const int fd = ::accept4(m_nServer, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0)
            {
                if (errno == EAGAIN || errno == EWOULDBLOCK)
                    return;
                if (errno == EINTR || errno == ECONNABORTED || errno == EPROTO)
                    continue;
                // Out of descriptors or memory, or a broken server socket: wait a moment
                // with the pending connection left in the queue, then go on or listen anew.
                const bool transient =
                    errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM;
                if (!transient)
                    CloseServer(false);
                else
                    m_pNotifier->setEnabled(false);
                RetryLater();
                return;
            }
            // Only this user's own programs may hand over files.
            ucred peer{};
            socklen_t size = sizeof peer;
            if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 ||
                peer.uid != ::getuid())
            {
                ::close(fd);
                continue;
            }
            Adopt(fd);
        }
        // As many as may be held at once: the rest wait in the queue until one ends.
        if (m_pNotifier)
            m_pNotifier->setEnabled(false);
    }

    void Adopt(int fd)
    {
        auto* socket = new QLocalSocket(this);
        if (!socket->setSocketDescriptor(fd, QLocalSocket::ConnectedState, QIODevice::ReadWrite))
        {
            ::close(fd);
            delete socket;
            return;
        }
        ++m_nConnections;
        QObject::connect(socket, &QObject::destroyed, this, [this] { Release(); });
        auto* buffer = new CReceiveBuffer(socket);
        auto* idle = new QTimer(socket);
        idle->setSingleShot(true);
        // A sender writes its message at once; one that dawdles holds a place others need.
        QObject::connect(idle, &QTimer::timeout, socket, [socket] { Drop(socket); });
        idle->start(kIdleMs);
        QObject::connect(socket, &QLocalSocket::readyRead, this,
                         [this, socket, buffer] { Receive(socket, buffer->m_data); });
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (socket->bytesAvailable() > 0)
            Receive(socket, buffer->m_data);
    }

    static void Drop(QLocalSocket* socket)
    {
        socket->abort();
        socket->deleteLater();
    }

    // A connection has ended: its place goes to the next one waiting.
    void Release()
    {
        --m_nConnections;
        if (m_pNotifier && !m_retry.isActive())
        {
            m_pNotifier->setEnabled(true);
            AcceptConnections();
        }
    }

    void Receive(QLocalSocket* socket, QByteArray& buffer)
    {
        buffer += socket->readAll();
        const long long length = InstanceMessageLength(buffer.left(16).toStdString());
        if (length < 0)
        {
            Drop(socket);
            return;
        }
        if (length == 0 || buffer.size() < length)
            return;
        InstanceMessage message;
        const bool ok = DecodeInstanceMessage(buffer.left(length).toStdString(), message);
        buffer.clear();
        if (!ok)
        {
            Drop(socket);
            return;
        }
        // The sender waits for the answer; the place it holds is given up once it is sent.
        for (QTimer* idle : socket->findChildren<QTimer*>(Qt::FindDirectChildrenOnly))
            idle->stop();
        QObject::disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
        // Handled from the event loop, not inside this socket's notification.
        QPointer<QLocalSocket> peer(socket);
        QTimer::singleShot(0, this,
                           [this, message, peer]
                           {
                               auto answered = std::make_shared<bool>(false);
                               const InstanceReply reply = [peer, answered](bool taken)
                               { Answer(peer, *answered, taken); };
                               if (!m_handler)
                               {
                                   reply(false);
                                   return;
                               }
                               const InstanceMessageHandler handler = m_handler;
                               handler(message, reply); // it may drop this lock
                               reply(true);
                           });
    }

    // Only the first answer counts; a socket gone with its lock hears nothing.
    static void Answer(const QPointer<QLocalSocket>& socket, bool& answered, bool taken)
    {
        if (answered)
            return;
        answered = true;
        if (!socket)
            return;
        const char byte = taken ? kInstanceTaken : kInstanceRefused;
        socket->write(&byte, 1);
        socket->disconnectFromServer(); // after the byte is out; then the socket goes
    }

    static constexpr int kBacklog = 128;
    static constexpr int kMaxConnections = 16;
    static constexpr int kIdleMs = 2000;
    static constexpr int kRetryMs = 200;

    QLockFile m_lock;
    QString m_strSocketPath;
    int m_nServer = -1;
    struct stat m_socketFile
    {
    };
    std::unique_ptr<QSocketNotifier> m_pNotifier;
    QTimer m_retry;
    int m_nConnections = 0;
    InstanceMessageHandler m_handler;
};
} // namespace

CQtInstanceBackend::CQtInstanceBackend(std::string folder) : m_strFolder(std::move(folder)) {}

QString CQtInstanceBackend::Folder()
{
    if (!m_strFolder.empty())
    {
        const QString folder = QFile::decodeName(QByteArray::fromStdString(m_strFolder));
        return QDir().mkpath(folder) ? folder : QString();
    }
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty() && IsPrivateFolder(runtime))
        return runtime;
    const QString own = QStringLiteral("/tmp/tarnel-%1").arg(::getuid());
    return IsPrivateFolder(own) ? own : QString();
}

QString CQtInstanceBackend::LockPath(const std::string& name)
{
    const QString folder = Folder();
    return folder.isEmpty() ? QString()
                            : folder + u'/' + QString::fromLatin1(InstanceFileName(name)) +
                                  QStringLiteral(".lock");
}

QString CQtInstanceBackend::SocketPath(const std::string& name)
{
    const QString folder = Folder();
    return folder.isEmpty() ? QString()
                            : folder + u'/' + QString::fromLatin1(InstanceFileName(name)) +
                                  QStringLiteral(".socket");
}

InstanceLockResult CQtInstanceBackend::CreateInstanceLock(const std::string& name,
                                                          std::unique_ptr<IInstanceLock>& lock)
{
    const QString lockPath = LockPath(name);
    if (lockPath.isEmpty())
        return InstanceLockResult::Failed;
    auto held = std::make_unique<CQtInstanceLock>(lockPath, SocketPath(name));
    switch (held->TryLock())
    {
    case QLockFile::NoError:
        lock = std::move(held);
        return InstanceLockResult::Acquired;
    case QLockFile::LockFailedError:
        return InstanceLockResult::AlreadyExists;
    default:
        return InstanceLockResult::Failed;
    }
}

bool CQtInstanceBackend::SendToInstance(const std::string& name, const InstanceMessage& message)
{
    const QString socketPath = SocketPath(name);
    if (socketPath.isEmpty())
        return false;
    QLocalSocket socket;
    // The running instance may hold the lock but not listen yet: keep trying a little.
    QDeadlineTimer deadline(m_nConnectTimeoutMs);
    while (true)
    {
        socket.connectToServer(socketPath);
        if (socket.waitForConnected(
                static_cast<int>(std::max<qint64>(1, deadline.remainingTime()))))
            break;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    const std::string bytes = EncodeInstanceMessage(message);
    if (socket.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
        static_cast<qint64>(bytes.size()))
        return false;
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(
                static_cast<int>(std::max<qint64>(1, deadline.remainingTime()))))
            return false;
    // The answer comes once the receiver's event loop got to the message.
    QDeadlineTimer answer(m_nAnswerTimeoutMs);
    char byte = 0;
    while (socket.bytesAvailable() < 1)
        if (!socket.waitForReadyRead(static_cast<int>(std::max<qint64>(1, answer.remainingTime()))))
            return false;
    socket.read(&byte, 1);
    socket.disconnectFromServer();
    return byte == kInstanceTaken;
}
