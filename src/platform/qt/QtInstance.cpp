#include "platform/qt/QtInstance.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QObject>
#include <QPointer>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

namespace
{
constexpr int kReceiveTimeoutMs = 10000; // a sender that stalls is dropped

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
    }

    ~CQtInstanceLock() override
    {
        m_server.close();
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
        if (m_server.isListening())
            return true;
        // A socket file left by a crashed run: ours to remove, we hold the lock.
        QLocalServer::removeServer(m_strSocketPath);
        m_server.setSocketOptions(QLocalServer::UserAccessOption);
        if (!m_server.listen(m_strSocketPath))
            return false;
        QObject::connect(&m_server, &QLocalServer::newConnection, this,
                         [this] { AcceptConnections(); });
        return true;
    }

private:
    // What one sender has sent so far; it goes with its socket.
    class CReceiveBuffer final : public QObject
    {
    public:
        explicit CReceiveBuffer(QObject* parent) : QObject(parent) {}
        QByteArray m_data;
    };

    void AcceptConnections()
    {
        while (QLocalSocket* socket = m_server.nextPendingConnection())
        {
            auto* buffer = new CReceiveBuffer(socket);
            auto* timer = new QTimer(socket);
            timer->setSingleShot(true);
            QObject::connect(timer, &QTimer::timeout, socket, [socket] { socket->abort(); });
            timer->start(kReceiveTimeoutMs);
            QObject::connect(socket, &QLocalSocket::readyRead, this,
                             [this, socket, buffer] { Receive(socket, buffer->m_data); });
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            if (socket->bytesAvailable() > 0)
                Receive(socket, buffer->m_data);
        }
    }

    void Receive(QLocalSocket* socket, QByteArray& buffer)
    {
        buffer += socket->readAll();
        const long long length = InstanceMessageLength(buffer.left(16).toStdString());
        if (length < 0)
        {
            socket->abort();
            return;
        }
        if (length == 0 || buffer.size() < length)
            return;
        InstanceMessage message;
        const bool ok = DecodeInstanceMessage(buffer.left(length).toStdString(), message);
        buffer.clear();
        socket->disconnectFromServer();
        if (ok && m_handler)
        {
            const InstanceMessageHandler handler = m_handler; // it may drop this lock
            handler(message);
        }
    }

    QLockFile m_lock;
    QString m_strSocketPath;
    QLocalServer m_server;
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
    // The receiver reads at its own pace; the data is in the socket and stays there.
    socket.disconnectFromServer();
    return true;
}
