// The shell's services on Qt: the per-user instance lock and its channel (also through
// CSingleInstanceApp), the process services, the splash pop-up and the About box's links.

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocalSocket>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QUrl>

#include "InstanceQtTestUtil.h"
#include "ModalQtTestUtil.h"
#include "QtTestApp.h"
#include "app/AboutDialog.h"
#include "app/HelpCommands.h"
#include "app/SingleInstanceApp.h"
#include "app/SplashWindow.h"
#include "os/VersionInfo.h"
#include "platform/PlatformServices.h"
#include "platform/qt/QtDialog.h"
#include "platform/qt/QtShellServices.h"
#include "platform/qt/QtWindowSystem.h"

namespace
{
// The same string that CSingleInstanceApp arrives at in the hand-over test below. In file names
// its colons become underscores, so the lock file ends in /Tarnel_400000_8_0_0.lock.
const std::string kName = "Tarnel:400000:8:0:0";

// Polls `done` while running this thread's event loop, since the handlers under test are called
// from that loop and a plain sleep would hold them up. `done` is asked repeatedly, and once more
// after it first holds, so it must be repeatable.
bool WaitFor(const std::function<bool()>& done, int ms = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked again rather than assumed false: the condition may have come true during the last
    // slice of events, just as the time ran out.
    return done();
}

// Takes the URLs the desktop would open.
class CUrlCatcher : public QObject
{
    Q_OBJECT

public:
    // Qt finds the handler by its slot name, so Open must stay a slot of a Q_OBJECT class, and
    // renaming it means changing the string too.
    explicit CUrlCatcher(const std::vector<QString>& schemes) : m_schemes(schemes)
    {
        for (const QString& scheme : m_schemes)
            QDesktopServices::setUrlHandler(scheme, this, "Open");
    }
    // URL handlers are set for the whole process. Unsetting them keeps later tests from sending
    // their URLs here.
    ~CUrlCatcher() override
    {
        for (const QString& scheme : m_schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }
    std::vector<QUrl> m_urls;

public slots:
    void Open(const QUrl& url) { m_urls.push_back(url); }

private:
    std::vector<QString> m_schemes;
};

class CRecordingApp : public CSingleInstanceApp
{
public:
    void OnInstanceMessage(const InstanceMessage& message) override
    {
        m_received.push_back(message);
    }
    std::vector<InstanceMessage> m_received;
};

// Each test gets a temporary folder of its own, so locks and sockets cannot meet those of another
// test or of a Tarnel the user is running.
class QtInstanceTest : public ::testing::Test
{
protected:
    QtInstanceTest() { EnsureQtApp(); }
    std::string Folder() const { return m_dir.path().toStdString(); }
    QTemporaryDir m_dir;
};
} // namespace

TEST_F(QtInstanceTest, SecondLockIsRefusedAndItsMessageReachesTheFirst)
{
    // Two backends on one folder stand for two starts of the program: they share no object, only
    // the folder and the name.
    CQtInstanceBackend first(Folder());
    CQtInstanceBackend second(Folder());
    std::unique_ptr<IInstanceLock> held;
    ASSERT_EQ(first.CreateInstanceLock(kName, held), InstanceLockResult::Acquired);
    std::vector<InstanceMessage> received;
    // This handler never calls its reply. The send below is still expected to succeed, so
    // returning without an answer counts as having taken the message.
    ASSERT_TRUE(held->Listen([&](const InstanceMessage& m, const InstanceReply&)
                             { received.push_back(m); }));

    std::unique_ptr<IInstanceLock> refused;
    EXPECT_EQ(second.CreateInstanceLock(kName, refused), InstanceLockResult::AlreadyExists);
    EXPECT_EQ(refused, nullptr);

    // A path with a space and a non-empty text: the comparison of whole messages fails if the
    // encoding splits or drops either.
    const InstanceMessage message{{"/home/u/a.pl", "/home/u/with space.pm"}, "some text"};
    ASSERT_TRUE(SendAsLaterStart(second, kName, message));
    ASSERT_TRUE(WaitFor([&] { return !received.empty(); }));
    EXPECT_EQ(received, std::vector<InstanceMessage>{message});

    // Only this user may reach the socket, in a folder only this user may enter.
    struct stat st;
    ASSERT_EQ(::stat(first.SocketPath(kName).toLocal8Bit().constData(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    // 077 masks the group and other bits: 0700 & 077 is 0, while 0755 & 077 would leave 055.
    EXPECT_EQ(st.st_mode & 077, 0u);

    // Destroying the lock object is what releases the name; the second backend then gets it
    // without any other step.
    held.reset();
    EXPECT_EQ(second.CreateInstanceLock(kName, refused), InstanceLockResult::Acquired);
}

TEST_F(QtInstanceTest, TheSenderLearnsWhetherItsMessageWasTaken)
{
    CQtInstanceBackend backend(Folder());
    std::unique_ptr<IInstanceLock> held;
    ASSERT_EQ(backend.CreateInstanceLock(kName, held), InstanceLockResult::Acquired);
    std::vector<InstanceMessage> received;
    bool take = false;
    ASSERT_TRUE(held->Listen(
        [&](const InstanceMessage& m, const InstanceReply& reply)
        {
            received.push_back(m);
            // The two answers are always opposite, so a second one that counted would turn both
            // expectations below around: refused would read as taken, and taken as refused.
            reply(take);
            reply(!take); // only the first answer counts
        }));
    EXPECT_FALSE(SendAsLaterStart(backend, kName, InstanceMessage{{"/refused.pl"}, ""}));
    take = true;
    EXPECT_TRUE(SendAsLaterStart(backend, kName, InstanceMessage{{"/taken.pl"}, ""}));
    // A refused message has still been handed to the handler, so both are here. No wait is needed,
    // because the sender's result already depends on the handler's answer.
    EXPECT_EQ(received.size(), 2u);
    // A running instance that never gets to answer does not keep the sender waiting.
    backend.m_nAnswerTimeoutMs = 300;
    // Called directly, the send blocks this thread, which is also the one that would have to run
    // the handler. No answer can come, and the call has to end by its own timeout.
    EXPECT_FALSE(backend.SendToInstance(kName, InstanceMessage{{"/stuck.pl"}, ""}));
}

TEST_F(QtInstanceTest, LockAndSocketLeftByACrashedRunDoNotBlock)
{
    CQtInstanceBackend backend(Folder());
    // A lock file naming a process that has ended, and a stale socket file.
    const pid_t child = ::fork();
    // _exit skips the exit handlers and output buffers copied from the test program, which a
    // normal exit would run and flush a second time.
    if (child == 0)
        ::_exit(0);
    // A failed fork gives -1, and waitpid(-1) would wait for just any child. Reaping the child
    // matters too: until then its pid still belongs to a zombie.
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    {
        QFile lock(backend.LockPath(kName));
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        // Process id, application name and host name, one to a line. The host has to be this one,
        // as a pid can only be checked on the machine it belongs to.
        lock.write(QByteArray::number(child) + '\n' + QCoreApplication::applicationName().toUtf8() +
                   '\n' + QSysInfo::machineHostName().toUtf8() + '\n');
        // Binding a Unix socket to a path that exists fails, so Listen can succeed only if this
        // leftover is removed first. The block's end closes both files, which puts their contents
        // on disk before the lock is tried.
        QFile socket(backend.SocketPath(kName));
        ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
    }
    std::unique_ptr<IInstanceLock> held;
    ASSERT_EQ(backend.CreateInstanceLock(kName, held), InstanceLockResult::Acquired);
    std::vector<InstanceMessage> received;
    ASSERT_TRUE(held->Listen([&](const InstanceMessage& m, const InstanceReply&)
                             { received.push_back(m); }));
    ASSERT_TRUE(SendAsLaterStart(backend, kName, InstanceMessage{{"/x.pl"}, ""}));
    EXPECT_TRUE(WaitFor([&] { return received.size() == 1; }));
}

TEST_F(QtInstanceTest, ForeignBytesAreDroppedAndTheChannelStaysOpen)
{
    CQtInstanceBackend backend(Folder());
    // The first send below is meant to fail, so a short timeout keeps the test quick.
    backend.m_nConnectTimeoutMs = 300;
    std::unique_ptr<IInstanceLock> held;
    ASSERT_EQ(backend.CreateInstanceLock(kName, held), InstanceLockResult::Acquired);
    // Nobody listens yet: the message cannot be delivered.
    EXPECT_FALSE(backend.SendToInstance(kName, InstanceMessage{{"/early.pl"}, ""}));

    std::vector<InstanceMessage> received;
    ASSERT_TRUE(held->Listen([&](const InstanceMessage& m, const InstanceReply&)
                             { received.push_back(m); }));
    QLocalSocket intruder;
    intruder.connectToServer(backend.SocketPath(kName));
    // Works although this thread serves the other end as well: the kernel completes the connection
    // once it is queued on the listening socket, before the instance accepts it.
    ASSERT_TRUE(intruder.waitForConnected(1000));
    intruder.write("GET / HTTP/1.0\r\n\r\n");
    intruder.flush();
    // The instance must hang up by itself; the intruder never closes its end.
    EXPECT_TRUE(WaitFor([&] { return intruder.state() == QLocalSocket::UnconnectedState; }));

    ASSERT_TRUE(SendAsLaterStart(backend, kName, InstanceMessage{{"/later.pl"}, ""}));
    ASSERT_TRUE(WaitFor([&] { return !received.empty(); }));
    // Exactly one: neither the message sent before Listen nor the foreign bytes may turn up as a
    // message.
    EXPECT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].m_aFiles, std::vector<std::string>{"/later.pl"});
}

namespace
{
// A raw connection to the channel, made without Qt; -1 when it cannot be made.
int ConnectRaw(const QString& socketPath)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The copy below takes no terminating zero along; the zeroed address provides it.
    const QByteArray path = QFile::encodeName(socketPath);
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
        return fd;
    // A socket that did not connect is closed here, so the caller owns a descriptor only when the
    // result is not -1.
    if (fd >= 0)
        ::close(fd);
    return -1;
}

// Whether the other end has closed the connection (reading gives its end).
bool ClosedByPeer(int fd)
{
    char c;
    // recv gives 0 at the end of the stream and -1 while the connection is open but quiet. It must
    // not block, because this same thread has to run the events that make the instance close.
    return ::recv(fd, &c, 1, MSG_DONTWAIT) == 0;
}
} // namespace

TEST_F(QtInstanceTest, RunningOutOfDescriptorsLeavesTheChannelListening)
{
    CQtInstanceBackend backend(Folder());
    std::unique_ptr<IInstanceLock> held;
    ASSERT_EQ(backend.CreateInstanceLock(kName, held), InstanceLockResult::Acquired);
    std::vector<InstanceMessage> received;
    ASSERT_TRUE(held->Listen([&](const InstanceMessage& m, const InstanceReply&)
                             { received.push_back(m); }));
    // A later start is waiting to be taken while the process has no descriptor left.
    const int waiting = ConnectRaw(backend.SocketPath(kName));
    ASSERT_GE(waiting, 0);
    // The message is written straight into the socket. No events have run since the connection was
    // made, so the instance has not accepted it yet and the kernel holds the bytes.
    const std::string bytes = EncodeInstanceMessage(InstanceMessage{{"/waiting.pl"}, ""});
    ASSERT_EQ(::write(waiting, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    // A lower limit makes running out quick; it is put back afterwards.
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    rlimit lower = limit;
    // Only the soft limit changes, and never upwards: 1048576 becomes 4096, 1024 stays 1024. The
    // hard limit is left alone, so the old value can be set again.
    lower.rlim_cur = std::min<rlim_t>(limit.rlim_cur, 4096);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lower), 0);
    std::vector<int> spent;
    for (int fd; (fd = ::dup(0)) >= 0;)
        spent.push_back(fd);
    // Makes sure the loop ended at the process's own limit and not for another reason, such as a
    // closed standard input, which gives EBADF.
    ASSERT_EQ(errno, EMFILE);
    QElapsedTimer clock;
    clock.start();
    // A fixed time, not WaitFor: the instance has a connection it cannot accept, and there is
    // nothing to observe until descriptors are free again.
    while (clock.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    for (int fd : spent)
        ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &limit);
    // Nothing was lost: the waiting start is taken, and later ones still reach the instance.
    EXPECT_TRUE(WaitFor([&] { return received.size() == 1; }));
    ::close(waiting);
    ASSERT_TRUE(SendAsLaterStart(backend, kName, InstanceMessage{{"/later.pl"}, ""}));
    ASSERT_TRUE(WaitFor([&] { return received.size() == 2; }));
    EXPECT_EQ(received[0].m_aFiles, std::vector<std::string>{"/waiting.pl"});
    EXPECT_EQ(received[1].m_aFiles, std::vector<std::string>{"/later.pl"});
}

TEST_F(QtInstanceTest, ConnectionsThatSendNothingAreDroppedAndOthersWaitTheirTurn)
{
    CQtInstanceBackend backend(Folder());
    std::unique_ptr<IInstanceLock> held;
    ASSERT_EQ(backend.CreateInstanceLock(kName, held), InstanceLockResult::Acquired);
    std::vector<InstanceMessage> received;
    ASSERT_TRUE(held->Listen([&](const InstanceMessage& m, const InstanceReply&)
                             { received.push_back(m); }));
    // More silent connections than the instance holds at once. They go after a couple of
    // seconds each, well before the 8 s given here.
    std::vector<int> silent;
    for (int i = 0; i < 20; ++i)
    {
        // These are connected before the real message is sent, so that message queues behind them.
        const int fd = ConnectRaw(backend.SocketPath(kName));
        ASSERT_GE(fd, 0) << i;
        silent.push_back(fd);
    }
    ASSERT_TRUE(SendAsLaterStart(backend, kName, InstanceMessage{{"/patient.pl"}, ""}));
    const auto allClosed = [&]
    { return std::all_of(silent.begin(), silent.end(), [](int fd) { return ClosedByPeer(fd); }); };
    // Both are needed: the message got its turn, and the instance hung up on every silent
    // connection. Asking repeatedly does no harm, since a closed connection keeps reading as
    // closed.
    EXPECT_TRUE(WaitFor([&] { return !received.empty() && allClosed(); }, 8000));
    EXPECT_EQ(received.size(), 1u);
    for (int fd : silent)
        ::close(fd);
}

TEST_F(QtInstanceTest, DefaultFolderIsThisUsersAlone)
{
    // Without a folder argument the backend picks its own, the only place here where that choice
    // is tested.
    CQtInstanceBackend backend;
    const QString folder = backend.Folder();
    ASSERT_FALSE(folder.isEmpty());
    struct stat st;
    ASSERT_EQ(::stat(folder.toLocal8Bit().constData(), &st), 0);
    EXPECT_EQ(st.st_uid, ::getuid());
    EXPECT_EQ(st.st_mode & 077, 0u);
    EXPECT_TRUE(backend.LockPath(kName).endsWith(QStringLiteral("/Tarnel_400000_8_0_0.lock")));
}

TEST_F(QtInstanceTest, SecondApplicationHandsItsFilesToTheFirst)
{
    CQtProcessServices process;
    CQtInstanceBackend backend(Folder());
    PlatformServices mine = Services();
    mine.pProcess = &process;
    mine.pInstance = &backend;
    // Declared after the services it installs, so it is destroyed before them and the installed
    // set never points at a dead object.
    const CServicesScope installed(mine);
    {
        CRecordingApp first;
        ASSERT_TRUE(first.RegisterInstance(111));
        EXPECT_EQ(first.GetInstanceClassName(), kName); // icon 111 is there, no arrow cursor
        EXPECT_EQ(RunAsLaterStarts({[]
                                    {
                                        CRecordingApp second;
                                        second.SetCommandLine({"relative/s.pl", "/abs/t.pm"});
                                        // True when registration is refused, which is how a later
                                        // start learns that its files went to the running
                                        // instance.
                                        return !second.RegisterInstance(111);
                                    }}),
                  1);
        ASSERT_TRUE(WaitFor([&] { return !first.m_received.empty(); }));
        const std::string cwd = std::filesystem::current_path().string();
        // Relative names are resolved in the sender, as the first instance may run in another
        // folder. Started in /work, relative/s.pl arrives as /work/relative/s.pl; the absolute
        // path is unchanged.
        EXPECT_EQ(first.m_received[0].m_aFiles,
                  (std::vector<std::string>{cwd + "/relative/s.pl", "/abs/t.pm"}));
    }
}

TEST(QtProcess, ProgramFileResourcesVersionAndDesktop)
{
    EnsureQtApp();
    CQtProcessServices process;
    const std::string self = process.GetModuleFileName();
    EXPECT_EQ(QString::fromStdString(self), QCoreApplication::applicationFilePath());
    EXPECT_TRUE(process.HasResource(ResourceKind::Icon, 111));
    EXPECT_FALSE(process.HasResource(ResourceKind::Cursor, IDC_ARROW));
    EXPECT_TRUE(process.HasResource(ResourceKind::Bitmap, IDB_SPLASH));

    std::vector<std::uint8_t> block;
    ASSERT_TRUE(process.ReadVersionBlock(self, block));
    EXPECT_EQ(block, ProgramVersionBlock());
    EXPECT_FALSE(process.ReadVersionBlock("/bin/sh", block));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("help.html"));
    // Only creates the file, empty: OpenWithDesktop must find it, but nobody reads it.
    QFile(file).open(QIODevice::WriteOnly);
    // Both schemes are caught, so the test opens no browser on the machine it runs on.
    CUrlCatcher catcher({QStringLiteral("file"), QStringLiteral("https")});
    EXPECT_EQ(process.OpenWithDesktop(dir.filePath(QStringLiteral("missing.html")).toStdString()),
              SE_ERR_FNF);
    EXPECT_EQ(process.OpenWithDesktop(file.toStdString()), kShellExecuteSuccess);
    EXPECT_EQ(process.OpenWithDesktop("https://kestrin.example/x"), kShellExecuteSuccess);
    // Two, not three: the missing file was turned down before any URL reached the desktop.
    ASSERT_EQ(catcher.m_urls.size(), 2u);
    EXPECT_EQ(catcher.m_urls[0], QUrl::fromLocalFile(file));
    EXPECT_EQ(catcher.m_urls[1], QUrl(QStringLiteral("https://kestrin.example/x")));
}

namespace
{
class CSplashApp : public CWinApp
{
public:
    bool PreTranslateMessage(MSG& msg) override
    {
        // The splash sees each message first; when it takes one, the base class is not asked and
        // the message goes no further.
        return CSplashWindow::PreTranslateAppMessage(&msg) || CWinApp::PreTranslateMessage(msg);
    }
};
} // namespace

TEST(QtSplash, PictureCentredFramelessAndGoneAtTheFirstClick)
{
    EnsureQtApp();
    CQtWindowSystem windowSystem; // offers every click to the application first
    CQtPopupWindows popups;
    PlatformServices mine = Services();
    mine.pWindowSystem = &windowSystem;
    mine.pPopupWindows = &popups;
    const CServicesScope installed(mine);
    CSplashApp app;
    CSplashWindow::EnableSplash(true);
    CSplashWindow::ShowSplash(nullptr);
    CSplashWindow* splash = CSplashWindow::GetSplash();
    ASSERT_NE(splash, nullptr);
    // A QPointer turns null when the widget is destroyed, which lets the test watch the host go
    // without touching freed memory.
    QPointer<CQtPopupHost> host = popups.Find(splash);
    ASSERT_NE(host, nullptr);
    EXPECT_TRUE(host->isVisible());
    EXPECT_TRUE(host->isWindow());
    EXPECT_TRUE(host->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(host->size(), QSize(288, 123));
    EXPECT_EQ(host->frameGeometry().center(),
              QGuiApplication::primaryScreen()->availableGeometry().center());

    const QImage shown = host->grab().toImage();
    const QImage picture(QStringLiteral(":/images/bitmap_136.png"));
    ASSERT_FALSE(picture.isNull());
    // With a 288 by 123 picture, (0, 0) and (287, 122) are opposite corners, so a border, a shift
    // or a scaled picture would show. rgb() leaves alpha out, so the two images may differ in
    // format.
    for (QPoint p : {QPoint(0, 0), QPoint(287, 122), QPoint(144, 61), QPoint(30, 100)})
        EXPECT_EQ(shown.pixelColor(p).rgb(), picture.pixelColor(p).rgb()) << p.x() << "," << p.y();

    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), host->mapToGlobal(QPointF(10, 10)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(host, &press);
    EXPECT_EQ(CSplashWindow::GetSplash(), nullptr);
    // The splash is gone by now; its old address serves only as the key to look up.
    EXPECT_EQ(popups.Find(splash), nullptr);
    // The host may outlive the click that closed it, so it is given some turns of the event loop.
    EXPECT_TRUE(WaitFor([&] { return host.isNull(); }));

    // A key pressed in another window takes it away as well, and goes no further.
    QLineEdit other;
    other.show();
    CSplashWindow::ShowSplash(nullptr);
    ASSERT_NE(CSplashWindow::GetSplash(), nullptr);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    // Sent to the line edit, not to the splash, so the splash can learn of it only because the
    // window system offers input to the application first. The edit staying empty shows that the
    // key was consumed.
    QApplication::sendEvent(&other, &key);
    EXPECT_EQ(CSplashWindow::GetSplash(), nullptr);
    EXPECT_EQ(other.text(), QString());
    // The switch is static and would otherwise stay on for later tests.
    CSplashWindow::EnableSplash(false);
}

TEST(QtAbout, NameVersionCopyrightAndAHelpLinkThatClosesTheBox)
{
    EnsureQtApp();
    CQtShellServices services;
    CQtDialogs dialogs;
    PlatformServices mine = Services();
    services.AddTo(mine);
    mine.pDialogs = &dialogs;
    const CServicesScope installed(mine);
    bool inspected = false;
    CAboutDialog dlg;
    dlg.m_strHelpPath = "/opt/tarnel/help/help.html";
    // Has to be arranged before DoModal, which does not return until the box closes; the checks
    // and the click run while it is open.
    WhenModal<QDialog>(
        [&](QDialog* d)
        {
            // Set before the assertions, which leave only this lambda when they fail. The check
            // after DoModal then tells a failed inspection from one that never ran.
            inspected = true;
            // The dialog's widgets are found by object name, "control_" followed by the control's
            // id.
            auto* version = d->findChild<QLabel*>(QStringLiteral("control_1007"));
            auto* help = d->findChild<QLabel*>(QStringLiteral("control_1000"));
            ASSERT_TRUE(version && help);
            EXPECT_EQ(version->text(), QStringLiteral("1.2.2.25  "));
            EXPECT_EQ(help->text(), QStringLiteral("Tarnel Help"));
            EXPECT_TRUE(help->font().underline());
            EXPECT_EQ(help->cursor().shape(), Qt::PointingHandCursor);
            EXPECT_EQ(help->toolTip(), QStringLiteral("/opt/tarnel/help/help.html"));
            // The remaining labels are checked by text alone, so all texts are gathered, and a
            // failure prints the whole list.
            QStringList texts;
            for (QLabel* label : d->findChildren<QLabel*>())
                texts << label->text();
            EXPECT_TRUE(texts.contains(QStringLiteral("Tarnel, an editor for Perl source files")))
                << texts.join('|').toStdString();
            EXPECT_TRUE(texts.contains(QString::fromUtf8("Copyright \u00A9 2027 Kestrin")))
                << texts.join('|').toStdString();
            EXPECT_FALSE(texts.contains(QStringLiteral("email")));

            const QPointF at(2, 2);
            QMouseEvent press(QEvent::MouseButtonPress, at, help->mapToGlobal(at), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            // On release the left button is the one that changed, but none is held any more, hence
            // NoButton as the state.
            QMouseEvent release(QEvent::MouseButtonRelease, at, help->mapToGlobal(at),
                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(help, &press);
            QApplication::sendEvent(help, &release);
        });
    EXPECT_EQ(dlg.DoModal(), IDOK) << "the click closed the box";
    EXPECT_TRUE(inspected);
    // IDOK alone does not say what closed the box; this flag tells the caller that help was asked
    // for.
    EXPECT_TRUE(dlg.m_bHelpAsked);
}

#include "ShellServicesQtTest.moc"
