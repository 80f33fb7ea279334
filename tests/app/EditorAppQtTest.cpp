// The program on Qt's offscreen platform: starts with and without files, a later start
// handing its files over (through the channel, and as a second process of the program),
// the placement kept between runs, the commands the idle update offers, the painted
// background, the help message and the About box. Settings and the instance channel live in
// folders of the test's own.

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolBar>

#include <gtest/gtest.h>

#include "../ScopedEnvironment.h"
#include "../TestHarness.h"
#include "../platform/qt/InstanceQtTestUtil.h"
#include "../platform/qt/ModalQtTestUtil.h"
#include "../platform/qt/QtTestApp.h"
#include "app/EditorApp.h"
#include "app/MainFrame.h"
#include "app/SplashWindow.h"
#include "framework/Document.h"
#include "framework/Idle.h"
#include "perl/PerlView.h"
#include "platform/headless/HeadlessServices.h"
#include "platform/qt/QtDialog.h"
#include "platform/qt/QtHyperLink.h"
#include "platform/qt/QtInstance.h"
#include "platform/qt/QtMainFrame.h"
#include "platform/qt/QtMdiArea.h"
#include "platform/qt/QtMdiChild.h"
#include "platform/qt/QtPopupMenu.h"
#include "platform/qt/QtPopupWindow.h"
#include "platform/qt/QtViewHost.h"
#include "platform/qt/QtWindowSystem.h"

namespace
{
bool WaitFor(const std::function<bool()>& done, int ms = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// The profile's QSettings file lives in a folder of this test program, never the user's.
void UseTestSettings()
{
    static QTemporaryDir s_dir;
    static const bool s_bSet = []
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, s_dir.path());
        return true;
    }();
    (void)s_bSet;
    QSettings(QSettings::NativeFormat, QSettings::UserScope, "Kestrin", "Tarnel").clear();
}

// Documents as windows, not the tabs of a first start.
void UseDocumentWindows()
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Kestrin", "Tarnel");
    settings.setValue("Settings/DocumentTabs", 0);
    settings.sync();
}

QString StoredWindowPos()
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Kestrin", "Tarnel");
    settings.sync();
    return settings.value("Settings/WindowPos").toString();
}

QString WindowPosText(int flags, int showCmd, const QRect& r)
{
    return QString("%1:%2:-1:-1:-1:-1:%3:%4:%5:%6")
        .arg(flags)
        .arg(showCmd)
        .arg(r.left())
        .arg(r.top())
        .arg(r.left() + r.width())
        .arg(r.top() + r.height());
}

// The offscreen platform nudges a window that starts left of or above its screen by its
// simulated frame (a couple of pixels); a real placement is exact.
void ExpectPlacedAt(const QRect& actual, const QRect& expected)
{
    EXPECT_EQ(actual.size(), expected.size());
    EXPECT_LE(std::abs(actual.left() - expected.left()), 4) << actual.left();
    EXPECT_LE(std::abs(actual.top() - expected.top()), 4) << actual.top();
}

std::string SamplePath()
{
    return std::string(TARNEL_TEST_DATA) + "/platform/qt/sample.pl";
}

class EditorAppQtTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseTestSettings();
        ASSERT_TRUE(m_runtime.isValid());
        m_pInstance = std::make_unique<CQtInstanceBackend>(m_runtime.path().toStdString());
        PlatformServices services = Services();
        services.pInstance = m_pInstance.get();
        services.pProfile = nullptr; // each run's window system reads the settings file
        m_installed.emplace(services);
    }

    void TearDown() override
    {
        Stop();
        m_installed.reset();
    }

    // A new run: a new window system (and profile read from the file), a new application.
    bool Start(std::vector<std::string> args, int nCmdShow = SW_SHOWNORMAL)
    {
        Stop();
        m_pSystem = std::make_unique<CQtWindowSystem>();
        PlatformServices services = Services();
        services.pWindowSystem = m_pSystem.get();
        m_run.emplace(services);
        m_pApp = std::make_unique<CEditorApp>();
        m_pApp->m_nCmdShow = nCmdShow;
        m_pApp->SetCommandLine(std::move(args));
        const bool bStarted = m_pApp->InitInstance();
        QCoreApplication::processEvents();
        return bStarted;
    }

    void Stop()
    {
        if (m_pApp)
        {
            EndRun(*m_pApp);
            m_pApp.reset();
        }
        m_run.reset();
        m_pSystem.reset();
        QCoreApplication::processEvents();
    }

    // Closes the main window as the user would; the run ends with it.
    void CloseByUser()
    {
        ASSERT_NE(Window(), nullptr);
        Frame()->OnClose();
        RunDeferred();
        QCoreApplication::processEvents();
    }

    CMainFrame* Frame() const
    {
        return m_pApp ? dynamic_cast<CMainFrame*>(m_pApp->m_pMainWnd) : nullptr;
    }
    CQtMainWindow* Window() const
    {
        return Frame() ? dynamic_cast<CQtMainWindow*>(Frame()->GetFrameHost()) : nullptr;
    }
    QList<QMdiSubWindow*> SubWindows() const
    {
        return Window() ? Window()->GetMdiArea()->subWindowList() : QList<QMdiSubWindow*>();
    }
    std::vector<std::string> OpenPaths() const
    {
        return m_pApp ? OpenPathsOf(*m_pApp) : std::vector<std::string>();
    }
    bool ActionEnabled(UINT id) const
    {
        QAction* action = Window() ? Window()->FindAction(id) : nullptr;
        return action && action->isEnabled();
    }

    QTemporaryDir m_runtime;
    CQtAppReady m_qt;
    CQtPopupWindows m_popups;
    CQtHyperLinks m_links;
    CQtPopupMenus m_popupMenus;
    CQtDialogs m_dialogs;
    // No help file or address ever reaches the desktop: the process services are the twin's.
    CHeadlessServicesScope m_services{WithQtGraphics({.pDialogs = &m_dialogs,
                                                      .pPopupMenus = &m_popupMenus,
                                                      .pPopupWindows = &m_popups,
                                                      .pHyperLinks = &m_links})};
    CScriptedMessageBoxes& m_boxes = m_services.Boxes();
    CScriptedCommonDialogs& m_common = m_services.CommonDialogs();
    std::unique_ptr<CQtInstanceBackend> m_pInstance;
    std::optional<CServicesScope> m_installed;
    std::unique_ptr<CQtWindowSystem> m_pSystem;
    std::optional<CServicesScope> m_run;
    std::unique_ptr<CEditorApp> m_pApp;
};
} // namespace

TEST_F(EditorAppQtTest, StartWithoutArgumentsOpensNoDocument)
{
    ASSERT_TRUE(Start({}));
    ASSERT_NE(Window(), nullptr);
    EXPECT_TRUE(Window()->isVisible());
    EXPECT_EQ(Window()->windowTitle(), "Tarnel");
    EXPECT_TRUE(SubWindows().isEmpty());
    EXPECT_TRUE(OpenPaths().empty());
    EXPECT_NE(Window()->FindToolBar(AFX_IDW_TOOLBAR), nullptr);
    ASSERT_NE(Window()->FindPane(AFX_IDW_STATUS_BAR, 0), nullptr);
    EXPECT_EQ(Window()->FindPane(AFX_IDW_STATUS_BAR, 0)->text(), "Ready");
    EXPECT_TRUE(Window()->acceptDrops());
    // The splash shows over the coming frame.
    EXPECT_NE(CSplashWindow::GetSplash(), nullptr);
}

TEST_F(EditorAppQtTest, StartWithAFileOpensIt)
{
    ASSERT_TRUE(Start({"--nologo", SamplePath()}));
    EXPECT_EQ(OpenPaths(), std::vector<std::string>{SamplePath()});
    ASSERT_EQ(SubWindows().size(), 1);
    EXPECT_EQ(SubWindows()[0]->windowTitle(), "sample.pl");
    EXPECT_EQ(Window()->windowTitle(), "Tarnel - sample.pl");
    // A file named on the command line opens before the frame shows, yet its window takes
    // most of the area rather than a corner of it.
    const QSize area = Window()->GetMdiArea()->viewport()->size();
    EXPECT_GT(SubWindows()[0]->width(), area.width() / 2);
    EXPECT_GT(SubWindows()[0]->height(), area.height() / 2);
    RunIdle();
    EXPECT_EQ(Window()->FindPane(AFX_IDW_STATUS_BAR, 2)->text(), "Ln 1, Col 1");
    EXPECT_EQ(CSplashWindow::GetSplash(), nullptr);
}

TEST_F(EditorAppQtTest, LaterStartsMessageOpensItsFilesAndShowsItsText)
{
    ASSERT_TRUE(Start({"--nologo"}));
    Window()->showMinimized();
    QCoreApplication::processEvents();
    // What a later start of the program sends over the channel.
    CQtInstanceBackend later(m_runtime.path().toStdString());
    ASSERT_TRUE(SendAsLaterStart(later, m_pApp->GetInstanceLockName(),
                                 InstanceMessage{{SamplePath()}, "hello"}));
    ASSERT_TRUE(WaitFor([&] { return SubWindows().size() == 1 && !m_boxes.Shown().empty(); }));
    EXPECT_EQ(OpenPaths(), std::vector<std::string>{SamplePath()});
    EXPECT_FALSE(Window()->isMinimized()); // brought forward
    EXPECT_EQ(m_boxes.Shown()[0].text, "hello");
}

TEST_F(EditorAppQtTest, AFloodOfStartsNamingAFolderLeavesTheInstanceAnswering)
{
    ASSERT_TRUE(Start({"--nologo"}));
    // Each box runs an event loop, as a real one does, in which more starts arrive.
    int depth = 0;
    int deepest = 0;
    m_boxes.m_whileShown = [&](const std::string&)
    {
        ++depth;
        deepest = std::max(deepest, depth);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        --depth;
    };
    CQtInstanceBackend later(m_runtime.path().toStdString());
    const std::string folder = m_runtime.path().toStdString();
    // Sixteen starts at a time, each waiting for its answer as a real one does.
    std::vector<std::function<bool()>> starts;
    for (int i = 0; i < 16; ++i)
        starts.push_back(
            [&]
            {
                bool all = true;
                for (int n = 0; n < 25; ++n)
                    all =
                        later.SendToInstance(m_pApp->GetInstanceLockName(), {{folder}, ""}) && all;
                return all;
            });
    ASSERT_EQ(RunAsLaterStarts(starts), 16);
    // Still answering: a real file handed over now opens.
    ASSERT_TRUE(SendAsLaterStart(later, m_pApp->GetInstanceLockName(), {{SamplePath()}, ""}));
    ASSERT_TRUE(WaitFor([&] { return SubWindows().size() == 1; }, 20000));
    EXPECT_EQ(deepest, 1);
    // Far fewer boxes than starts, each naming the folder once.
    ASSERT_FALSE(m_boxes.Shown().empty());
    EXPECT_LT(m_boxes.Shown().size(), 400u);
    const std::string& text = m_boxes.Shown().back().text;
    EXPECT_EQ(text.find(folder), text.rfind(folder));
    m_boxes.m_whileShown = nullptr;
}

TEST_F(EditorAppQtTest, SecondStartOfTheProgramHandsItsFilesToTheFirstAndEnds)
{
    ASSERT_TRUE(Start({"--nologo"}));
    const QString program = QCoreApplication::applicationDirPath() + "/tarnel";
    ASSERT_TRUE(QFileInfo::exists(program)) << program.toStdString();

    QTemporaryDir config;
    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_RUNTIME_DIR", m_runtime.path());
    env.insert("XDG_CONFIG_HOME", config.path());
    second.setProcessEnvironment(env);
    // A name relative to the second start's folder reaches the first as an absolute path.
    second.setWorkingDirectory(QString::fromStdString(std::string(TARNEL_TEST_DATA) + "/platform"));
    second.start(program, {"qt/sample.pl"});
    ASSERT_TRUE(second.waitForStarted(5000));
    // The first instance must keep answering while the second one waits for it.
    ASSERT_TRUE(WaitFor([&] { return second.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    ASSERT_TRUE(WaitFor([&] { return SubWindows().size() == 1; }));
    EXPECT_EQ(OpenPaths(), std::vector<std::string>{SamplePath()});
    // The second start wrote nothing of its own.
    EXPECT_FALSE(QFileInfo::exists(config.path() + "/Kestrin/Tarnel.conf"));
}

TEST(ProgramCommandLine, UnknownOptionPrintsTheUsageToStandardErrorAndEndsWithTwo)
{
    EnsureQtApp();
    const QString program = QCoreApplication::applicationDirPath() + "/tarnel";
    ASSERT_TRUE(QFileInfo::exists(program)) << program.toStdString();
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    run.setProcessEnvironment(env);
    run.start(program, {"a.pl", "--frobnicate"});
    ASSERT_TRUE(run.waitForFinished(10000));
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 2);
    const QString err = QString::fromLocal8Bit(run.readAllStandardError());
    EXPECT_TRUE(err.contains("--frobnicate")) << err.toStdString();
    EXPECT_TRUE(err.contains("Usage: tarnel [OPTION]... [FILE]...")) << err.toStdString();
    EXPECT_TRUE(run.readAllStandardOutput().isEmpty());
}

TEST_F(EditorAppQtTest, WindowPosIsWrittenOnCloseAndAppliedOnTheNextStart)
{
    // The first start takes four fifths of the screen, centred.
    ASSERT_TRUE(Start({"--nologo"}));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect first = Window()->geometry();
    EXPECT_NEAR(first.width(), screen.width() * 4 / 5, 2);
    EXPECT_NEAR(first.height(), screen.height() * 4 / 5, 2);
    EXPECT_NEAR(first.center().x(), screen.center().x(), 4);
    EXPECT_NEAR(first.center().y(), screen.center().y(), 4);

    Window()->setGeometry(-40, -30, 640, 480);
    QCoreApplication::processEvents();
    const QRect placed = Window()->geometry();
    ASSERT_LT(placed.left(), 0); // partly left of and above the screen
    ASSERT_LT(placed.top(), 0);
    CloseByUser();
    EXPECT_EQ(StoredWindowPos(), WindowPosText(0, 1, placed));
    EXPECT_EQ(Frame(), nullptr); // the run has ended

    ASSERT_TRUE(Start({"--nologo"}));
    ExpectPlacedAt(Window()->geometry(), placed);
    EXPECT_FALSE(Window()->isMaximized());

    // Closed maximised: the flag and show command say so, the normal rectangle is kept.
    const QRect normal = Window()->geometry();
    Window()->showMaximized();
    ASSERT_TRUE(WaitFor([&] { return Window()->isMaximized(); }));
    CloseByUser();
    EXPECT_EQ(StoredWindowPos(), WindowPosText(2, 3, normal));

    // The next start comes back maximised, over the stored normal rectangle.
    ASSERT_TRUE(Start({"--nologo"}));
    EXPECT_TRUE(WaitFor([&] { return Window()->isMaximized(); }));
    ExpectPlacedAt(Window()->normalGeometry(), normal);
    // A start asked to show the window normal does.
    ASSERT_TRUE(Start({"--nologo"}, SW_RESTORE));
    EXPECT_FALSE(Window()->isMaximized());
    ExpectPlacedAt(Window()->geometry(), normal);
}

// A run that ends without closing its window (a crash, a kill) leaves the placement and the
// panes as the user last had them: each change is written a moment later.
TEST_F(EditorAppQtTest, PlacementAndPanesAreWrittenSoonAfterTheyChange)
{
    ASSERT_TRUE(Start({"--nologo", SamplePath()}));
    Window()->setGeometry(60, 50, 700, 500);
    QCoreApplication::processEvents();
    const QRect placed = Window()->geometry();
    ASSERT_TRUE(WaitFor([&] { return StoredWindowPos() == WindowPosText(0, 1, placed); }, 4000))
        << StoredWindowPos().toStdString();

    ASSERT_TRUE(Frame()->OnCommand(ID_VIEW_OUTPUT));
    auto outputPlace = []
    {
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Kestrin", "Tarnel");
        return settings.value("Settings/OutputPane").toString();
    };
    // "side:floating:visible:…": shown now.
    ASSERT_TRUE(WaitFor([&] { return outputPlace().section(':', 2, 2) == "1"; }, 4000))
        << outputPlace().toStdString();
    Window()->showMaximized();
    ASSERT_TRUE(WaitFor([&] { return StoredWindowPos().startsWith("2:3:"); }, 4000))
        << StoredWindowPos().toStdString();
}

// A first start (tabs, nothing remembered) opens its files before the window shows: each is
// a tab filling the area, never a window floating over the tabs; switched to windows, every
// one shows its text.
TEST_F(EditorAppQtTest, TabsAndWindowsNeverMix)
{
    ASSERT_TRUE(Start({"--nologo", SamplePath()}));
    ASSERT_EQ(Window()->GetMdiArea()->viewMode(), QMdiArea::TabbedView);
    ASSERT_EQ(SubWindows().size(), 1);
    EXPECT_TRUE(SubWindows()[0]->isMaximized());
    ASSERT_TRUE(Frame()->OnCommand(ID_FILE_NEW));
    ASSERT_TRUE(Frame()->OnCommand(ID_FILE_NEW));
    QCoreApplication::processEvents();
    ASSERT_EQ(SubWindows().size(), 3);
    for (QMdiSubWindow* sub : SubWindows())
    {
        Window()->GetMdiArea()->setActiveSubWindow(sub);
        QCoreApplication::processEvents();
        EXPECT_TRUE(sub->isMaximized()) << sub->windowTitle().toStdString();
    }

    ASSERT_TRUE(Frame()->OnCommand(ID_VIEW_DOCUMENT_TABS));
    QCoreApplication::processEvents();
    for (QMdiSubWindow* sub : SubWindows())
    {
        EXPECT_TRUE(sub->isVisible()) << sub->windowTitle().toStdString();
        EXPECT_FALSE(sub->widget()->size().isEmpty()) << sub->windowTitle().toStdString();
        auto* host = sub->widget()->findChild<CQtViewHost*>();
        ASSERT_NE(host, nullptr);
        EXPECT_TRUE(host->isVisible()) << sub->windowTitle().toStdString();
        EXPECT_EQ(host->size(), sub->widget()->size()) << sub->windowTitle().toStdString();
    }
    // Back to tabs from windows, one of them minimised: each tab fills the area.
    SubWindows()[0]->showMinimized();
    QCoreApplication::processEvents();
    ASSERT_TRUE(Frame()->OnCommand(ID_VIEW_DOCUMENT_TABS));
    QCoreApplication::processEvents();
    for (QMdiSubWindow* sub : SubWindows())
    {
        Window()->GetMdiArea()->setActiveSubWindow(sub);
        QCoreApplication::processEvents();
        EXPECT_TRUE(sub->isMaximized()) << sub->windowTitle().toStdString();
    }
}

// A session keeps the tabs in the order the user dragged them to.
TEST_F(EditorAppQtTest, TheChildOrderFollowsTabsTheUserMoved)
{
    ASSERT_TRUE(Start({"--nologo"}));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(Frame()->OnCommand(ID_FILE_NEW));
    QCoreApplication::processEvents();
    const std::vector<CMDIChildWnd*> made = Frame()->GetChildren();
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(Frame()->GetChildrenInViewOrder(), made);
    auto* tabs = Window()->GetMdiArea()->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 3);
    tabs->moveTab(2, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(Frame()->GetChildrenInViewOrder(),
              (std::vector<CMDIChildWnd*>{made[2], made[0], made[1]}));
}

// The panes from the keyboard, in real widgets: F6 from the document into the Workspace's
// list, which shows where it is; Down and Enter there jump; Escape goes back.
TEST_F(EditorAppQtTest, F6TakesTheKeyboardIntoThePanesAndEscapeBack)
{
    ASSERT_TRUE(Start({"--nologo", SamplePath()}));
    Window()->activateWindow();
    QCoreApplication::processEvents();
    auto* child = dynamic_cast<CQtChildFrameHost*>(Frame()->MDIGetActive()->GetFrameHost());
    ASSERT_NE(child, nullptr);
    CQtViewHost* view = child->ViewHost();
    ASSERT_NE(view, nullptr);
    view->setFocus();
    ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == view; }));
    auto press = [](QWidget* to, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(to, &event);
        QCoreApplication::processEvents();
    };
    press(view, Qt::Key_W, Qt::ControlModifier | Qt::AltModifier); // shows the Workspace
    RunIdle();
    auto* list = Window()->FindDockPane(ID_VIEW_WORKSPACE)->findChild<QListWidget*>();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == list; }));
    ASSERT_GE(list->count(), 2);
    EXPECT_EQ(list->currentRow(), 0); // the focus shows on a row

    // The marked row is in the highlight colour while the list has the keyboard, shaded after.
    const QColor highlight = QApplication::palette(list).color(QPalette::Highlight);
    EXPECT_EQ(list->palette().color(QPalette::Highlight), highlight);
    press(list, Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), view);
    EXPECT_NE(list->palette().color(QPalette::Highlight), highlight);
    press(view, Qt::Key_F6);
    EXPECT_EQ(QApplication::focusWidget(), list);
    press(list, Qt::Key_Down);
    EXPECT_EQ(list->currentRow(), 1);
    auto* perlView = dynamic_cast<CPerlView*>(Frame()->GetActiveView());
    ASSERT_NE(perlView, nullptr);
    const int target = Frame()->GetWorkspacePane().GetEntries()[1].line;
    press(list, Qt::Key_Return);
    EXPECT_EQ(perlView->GetCaretTextPos().y, target);
    EXPECT_EQ(QApplication::focusWidget(), view); // the jump lands in the document
    press(view, Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), list);
    press(list, Qt::Key_F6);
    EXPECT_EQ(QApplication::focusWidget(), view);
}

// View > Split: the window's two panes in a splitter, one above the other, with a divider
// the user drags; the pane clicked into takes the keys; Split again leaves that one alone.
TEST_F(EditorAppQtTest, SplitShowsTwoPanesWithADividerAndOneAgain)
{
    ASSERT_TRUE(Start({"--nologo", SamplePath()}));
    Window()->activateWindow();
    QCoreApplication::processEvents();
    CMDIChildWnd* frame = Frame()->MDIGetActive();
    auto* child = dynamic_cast<CQtChildFrameHost*>(frame->GetFrameHost());
    ASSERT_NE(child, nullptr);
    QWidget* client = child->SubWindow()->widget();
    CQtViewHost* top = child->ViewHost(0);
    ASSERT_NE(top, nullptr);
    top->setFocus();
    ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == top; }));
    auto press = [](QWidget* to, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(to, &event);
        QCoreApplication::processEvents();
    };
    press(top, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    QCoreApplication::processEvents();
    auto* splitter = client->findChild<QSplitter*>();
    ASSERT_NE(splitter, nullptr);
    ASSERT_EQ(splitter->count(), 2);
    EXPECT_EQ(splitter->orientation(), Qt::Vertical);
    CQtViewHost* bottom = child->ViewHost(1);
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(splitter->widget(0), top);
    EXPECT_EQ(splitter->widget(1), bottom);
    EXPECT_TRUE(top->isVisible());
    EXPECT_TRUE(bottom->isVisible());
    EXPECT_LE(std::abs(top->height() - bottom->height()), 2);
    EXPECT_EQ(QApplication::focusWidget(), top);

    // Dragging the divider down gives the top pane the room.
    const int before = top->height();
    QSplitterHandle* handle = splitter->handle(1);
    ASSERT_NE(handle, nullptr);
    const QPointF at(handle->width() / 2.0, handle->height() / 2.0);
    const QPointF to = at + QPointF(0, 60);
    QMouseEvent down(QEvent::MouseButtonPress, at, handle->mapToGlobal(at), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &down);
    QMouseEvent move(QEvent::MouseMove, to, handle->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    QMouseEvent up(QEvent::MouseButtonRelease, to, handle->mapToGlobal(to), Qt::LeftButton,
                   Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &up);
    QCoreApplication::processEvents();
    EXPECT_GT(top->height(), before + 40);

    // The pane the user goes into is the frame's active view; Split again keeps that one.
    bottom->setFocus();
    ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == bottom; }));
    EXPECT_EQ(static_cast<CWnd*>(frame->GetActiveView()), bottom->GetWnd());
    press(bottom, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(client->findChild<QSplitter*>(), nullptr);
    ASSERT_EQ(frame->GetViews().size(), 1u);
    ASSERT_EQ(child->ViewHost(0), bottom);
    ASSERT_TRUE(WaitFor([&] { return bottom->size() == client->size(); }));
    EXPECT_TRUE(bottom->isVisible());
}

TEST_F(EditorAppQtTest, PlacementOffEveryScreenComesBackOnScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_TRUE(Start({"--nologo"}));
    Window()->setGeometry(screen.right() + 4000, screen.bottom() + 3000, 400, 300);
    CloseByUser();
    ASSERT_TRUE(Start({"--nologo"}));
    const QRect r = Window()->geometry();
    EXPECT_EQ(r.size(), QSize(400, 300));
    EXPECT_TRUE(screen.contains(r)) << r.x() << "," << r.y();
}

TEST_F(EditorAppQtTest, IdleUpdateOffersTheCommandsOfWhatIsOpen)
{
    const UINT always[] = {ID_FILE_NEW, ID_FILE_OPEN, ID_APP_ABOUT};
    const UINT viewsOwn[] = {ID_EDIT_COPY, ID_EDIT_CUT, ID_EDIT_PASTE, ID_EDIT_UNDO};
    const UINT withDocument[] = {ID_FILE_SAVE, ID_GOTO_LINE, ID_FIND_PREVIOUS_STRING,
                                 ID_FIND_NEXT_STRING};
    const UINT never[] = {ID_BLANK_BUTTON};
    for (bool bWithDoc : {false, true})
    {
        ASSERT_TRUE(Start(bWithDoc ? std::vector<std::string>{"--nologo", SamplePath()}
                                   : std::vector<std::string>{"--nologo"}));
        RunIdle();
        for (UINT id : always)
            EXPECT_TRUE(ActionEnabled(id)) << id;
        for (UINT id : viewsOwn)
            EXPECT_TRUE(!ActionEnabled(id) || bWithDoc) << id;
        for (UINT id : withDocument)
            EXPECT_EQ(ActionEnabled(id), bWithDoc) << id;
        for (UINT id : never)
            EXPECT_FALSE(ActionEnabled(id)) << id;
        // The window list follows the open documents.
        EXPECT_EQ(Frame()->GetShownMenu().FindCommand(AFX_IDM_FIRST_MDICHILD) != nullptr, bWithDoc);
    }
}

TEST_F(EditorAppQtTest, CascadeKeepsTheWindowsLargeAndSteppedDown)
{
    UseDocumentWindows();
    ASSERT_TRUE(Start({"--nologo", SamplePath()}));
    ASSERT_TRUE(Frame()->OnCommand(ID_FILE_NEW));
    ASSERT_TRUE(Frame()->OnCommand(ID_FILE_NEW));
    ASSERT_EQ(SubWindows().size(), 3);
    SubWindows()[0]->showMaximized();
    ASSERT_TRUE(Frame()->OnCommand(ID_WINDOW_CASCADE));
    QCoreApplication::processEvents();
    const QSize area = Window()->GetMdiArea()->viewport()->size();
    const QList<QMdiSubWindow*> stack =
        Window()->GetMdiArea()->subWindowList(QMdiArea::StackingOrder);
    for (int i = 0; i < stack.size(); ++i)
    {
        const QRect r = stack[i]->geometry();
        EXPECT_FALSE(stack[i]->isMaximized()) << i;
        EXPECT_GT(r.width(), area.width() / 2) << i;
        EXPECT_GT(r.height(), area.height() / 2) << i;
        EXPECT_TRUE(QRect(QPoint(0, 0), area).contains(r)) << i;
        if (i > 0)
        {
            EXPECT_GT(r.top(), stack[i - 1]->geometry().top()) << i;
            EXPECT_GT(r.left(), stack[i - 1]->geometry().left()) << i;
        }
    }
}

TEST_F(EditorAppQtTest, AMaximisedDocumentIsNamedOnceAndTabsNameItInTheTitle)
{
    UseDocumentWindows();
    ASSERT_TRUE(Start({"--nologo", SamplePath()}));
    ASSERT_EQ(SubWindows().size(), 1);
    SubWindows()[0]->showMaximized();
    QCoreApplication::processEvents();
    RunIdle();
    EXPECT_EQ(Window()->windowTitle(), "Tarnel - [sample.pl]");
    SubWindows()[0]->showNormal();
    QCoreApplication::processEvents();
    RunIdle();
    EXPECT_EQ(Window()->windowTitle(), "Tarnel - sample.pl");

    ASSERT_TRUE(Frame()->OnCommand(ID_VIEW_DOCUMENT_TABS));
    QCoreApplication::processEvents();
    RunIdle();
    EXPECT_EQ(Window()->GetMdiArea()->viewMode(), QMdiArea::TabbedView);
    EXPECT_EQ(Window()->windowTitle(), "Tarnel - sample.pl");
    Frame()->UpdateMenuCommands({ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_WINDOW_ARRANGE});
    EXPECT_FALSE(ActionEnabled(ID_WINDOW_CASCADE));
    EXPECT_FALSE(ActionEnabled(ID_WINDOW_TILE_HORZ));
    EXPECT_FALSE(ActionEnabled(ID_WINDOW_ARRANGE));
    ASSERT_TRUE(Frame()->OnCommand(ID_VIEW_DOCUMENT_TABS));
    EXPECT_EQ(Window()->GetMdiArea()->viewMode(), QMdiArea::SubWindowView);
}

TEST_F(EditorAppQtTest, CtrlTabInAViewGoesThroughTheFrameAndAMinimisedDocumentLetsGo)
{
    ASSERT_TRUE(Start({"--nologo", SamplePath()}));
    ASSERT_TRUE(Frame()->OnCommand(ID_FILE_NEW));
    ASSERT_TRUE(Frame()->OnCommand(ID_FILE_NEW));
    QCoreApplication::processEvents();
    const std::vector<CMDIChildWnd*>& children = Frame()->GetChildren();
    ASSERT_EQ(children.size(), 3u);
    ASSERT_EQ(Frame()->MDIGetActive(), children[2]);
    // The MDI area's own Ctrl+Tab shortcut (most recent window first) must not get the key:
    // the view claims it, so it arrives as a key press.
    for (int key : {int(Qt::Key_Tab), int(Qt::Key_Backtab)})
    {
        QKeyEvent claim(QEvent::ShortcutOverride, key, Qt::ControlModifier);
        claim.ignore();
        QApplication::sendEvent(QApplication::focusWidget(), &claim);
        EXPECT_TRUE(claim.isAccepted()) << key;
    }
    // The frame's order (the Window menu's), not the area's own most-recent switching.
    const std::pair<Qt::KeyboardModifiers, int> presses[] = {
        {Qt::ControlModifier, 0},
        {Qt::ControlModifier, 1},
        {Qt::ControlModifier | Qt::ShiftModifier, 0},
    };
    for (const auto& [mods, expected] : presses)
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        const int key = (mods & Qt::ShiftModifier) ? Qt::Key_Backtab : Qt::Key_Tab;
        // As a keyboard sends it: Ctrl goes down first.
        QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
        QApplication::sendEvent(focus, &ctrl);
        QKeyEvent press(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(focus, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
        QApplication::sendEvent(focus, &release);
        QCoreApplication::processEvents();
        EXPECT_EQ(Frame()->MDIGetActive(), children[static_cast<std::size_t>(expected)])
            << expected;
    }
    // Minimising the active document hands the keys to the one used before it.
    QMdiSubWindow* active = Window()->GetMdiArea()->activeSubWindow();
    ASSERT_NE(active, nullptr);
    active->showMinimized();
    QCoreApplication::processEvents();
    EXPECT_EQ(Frame()->MDIGetActive(), children[1]);
    EXPECT_FALSE(Window()->GetMdiArea()->activeSubWindow()->isMinimized());
}

TEST_F(EditorAppQtTest, BackgroundIsTheTiledPicture)
{
    ASSERT_TRUE(Start({"--nologo"}));
    QWidget* area = Window()->GetMdiArea()->viewport();
    const QImage tile(":/images/bitmap_131.png");
    ASSERT_EQ(tile.size(), QSize(72, 72));
    ASSERT_GT(area->width(), 150);
    ASSERT_GT(area->height(), 80);
    const QImage shown = area->grab().toImage();
    for (const QPoint p : {QPoint(3, 5), QPoint(72 + 3, 5), QPoint(144 + 40, 72 + 9)})
        EXPECT_EQ(shown.pixelColor(p).rgb(), tile.pixelColor(p.x() % 72, p.y() % 72).rgb())
            << p.x() << "," << p.y();
}

TEST_F(EditorAppQtTest, MissingHelpFileGivesTheMessageWithCodeTwo)
{
    ASSERT_TRUE(Start({"--nologo"}));
    m_common.QueueFileCancel(); // the user does not look for it
    ASSERT_TRUE(Frame()->OnCommand(ID_HELP_FINDER));
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(m_boxes.Shown()[0].text, "Error 2 Opening Openings File: help.html");
    EXPECT_EQ(m_boxes.Shown()[0].type, MB_OK);
    EXPECT_TRUE(m_services.Process().m_opened.size() == 1u &&
                m_services.Process().m_opened[0].ends_with("/help/help.html"));
}

TEST_F(EditorAppQtTest, AboutBoxShowsTheVersion)
{
    // A run that has ended leaves nothing that would end the next run's dialogs at once.
    ASSERT_TRUE(Start({"--nologo"}));
    CloseByUser();
    ASSERT_TRUE(Start({"--nologo"}));
    QStringList texts;
    bool bLinksWhole = false;
    WhenModal<QDialog>(
        [&](QDialog* dialog)
        {
            for (QLabel* label : dialog->findChildren<QLabel*>())
                texts << label->text();
            // The link's focus frame does not cut its text.
            bLinksWhole = true;
            for (const char* name : {"control_1000"})
            {
                auto* link = dialog->findChild<QLabel*>(name);
                bLinksWhole = bLinksWhole && link && link->height() >= link->sizeHint().height();
            }
            dialog->accept();
        });
    ASSERT_TRUE(Frame()->OnCommand(ID_APP_ABOUT));
    EXPECT_TRUE(texts.contains("1.2.2.25  ")) << texts.join('|').toStdString();
    EXPECT_TRUE(bLinksWhole);
}

// The Edit menu as it opens: the Undo item names the group and keeps its key hint, whatever
// there is to undo; the Redo action (the toolbar's) keeps its own.
TEST_F(EditorAppQtTest, TheUndoItemShowsItsKeyHintInTheOpenEditMenu)
{
    ASSERT_TRUE(Start({"--nologo", SamplePath()}));
    RunIdle();
    // Found anew each time: the menu bar is built again as the window list changes.
    const auto shown = [&](UINT id)
    {
        QMenu* edit = nullptr;
        for (QAction* a : Window()->menuBar()->actions())
            if (a->menu() && a->text() == "&Edit")
                edit = a->menu();
        if (!edit)
            return std::string("(no Edit menu)");
        edit->popup(Window()->mapToGlobal(QPoint(10, 10)));
        QCoreApplication::processEvents();
        QString text = Window()->FindAction(id) ? Window()->FindAction(id)->text() : QString();
        edit->hide();
        QCoreApplication::processEvents();
        return text.toStdString();
    };
    const auto key = [](int k, Qt::KeyboardModifiers mods, const QString& text)
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QKeyEvent press(QEvent::KeyPress, k, mods, text);
        QApplication::sendEvent(focus, &press);
        QKeyEvent release(QEvent::KeyRelease, k, mods, text);
        QApplication::sendEvent(focus, &release);
        QCoreApplication::processEvents();
        RunIdle();
    };
    EXPECT_EQ(shown(ID_EDIT_UNDO), "&Undo\tCtrl+Z");
    key(Qt::Key_X, Qt::NoModifier, "x");
    EXPECT_EQ(shown(ID_EDIT_UNDO), "&Undo Typing\tCtrl+Z");
    key(Qt::Key_Z, Qt::ControlModifier, QString());
    EXPECT_EQ(shown(ID_EDIT_UNDO), "&Undo\tCtrl+Z");
    EXPECT_EQ(shown(ID_EDIT_REDO), "&Redo Typing\tCtrl+Y");
}

// The Files pane in the Qt window: a tab beside the Workspace on the left, skipped folders
// greyed, Right opening a folder and Delete moving a file to the trash from the list's keys.
TEST_F(EditorAppQtTest, FilesPaneSharesTheLeftWithTheWorkspaceAndTakesItsKeys)
{
    QTemporaryDir project, data;
    ASSERT_TRUE(project.isValid() && data.isValid());
    const std::string root = project.path().toStdString();
    ASSERT_TRUE(QDir(project.path()).mkpath("blib/lib"));
    for (const char* name : {"a.pl", "b.pl"})
    {
        QFile file(project.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("print 1;\n");
    }
    CScopedEnvironment dataHome("XDG_DATA_HOME", data.path().toLocal8Bit().constData());
    ASSERT_TRUE(Start({"--nologo", root + "/a.pl"}));
    Window()->activateWindow();
    Window()->FindAction(ID_VIEW_WORKSPACE)->trigger();
    Window()->FindAction(ID_VIEW_FILES)->trigger();
    RunIdle();
    QCoreApplication::processEvents();
    QDockWidget* files = Window()->FindDockPane(ID_VIEW_FILES);
    QDockWidget* workspace = Window()->FindDockPane(ID_VIEW_WORKSPACE);
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(Window()->dockWidgetArea(files), Qt::LeftDockWidgetArea);
    EXPECT_TRUE(Window()->tabifiedDockWidgets(workspace).contains(files));
    auto* list = files->findChild<QListWidget*>();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == list; }));
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), QString::fromUtf8("\u25B8 blib/"));
    EXPECT_EQ(list->item(0)->foreground().color(),
              list->palette().color(QPalette::Disabled, QPalette::Text));
    EXPECT_FALSE(list->item(1)->data(Qt::ForegroundRole).isValid());
    EXPECT_EQ(list->currentRow(), 1); // a.pl, the active document's file

    auto press = [&](int key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(list, &event);
        QCoreApplication::processEvents();
    };
    list->setCurrentRow(0);
    press(Qt::Key_Right);
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->item(1)->text(), QString::fromUtf8("  \u25B8 lib/"));
    EXPECT_FALSE(list->item(1)->data(Qt::ForegroundRole).isValid());
    list->setCurrentRow(3);
    ASSERT_EQ(list->currentItem()->text(), "  b.pl");
    press(Qt::Key_Delete);
    EXPECT_FALSE(QFile::exists(project.filePath("b.pl")));
    EXPECT_TRUE(QFile::exists(data.filePath("Trash/files/b.pl")));
    EXPECT_TRUE(QFile::exists(data.filePath("Trash/info/b.pl.trashinfo")));
    EXPECT_EQ(list->count(), 3);
}

// Run in the real window: the Output pane's line field shows while the program runs, Enter
// sends a line and Ctrl+D the end of the input, standard error's row is red, and the field
// goes when the program has ended.
TEST_F(EditorAppQtTest, RunTakesItsInputFromTheOutputPanesLineField)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString script = dir.filePath("ask.pl");
    {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("$| = 1;\nprint STDERR \"asking\\n\";\nmy $n = <STDIN>; chomp $n;\n"
                "my @rest = <STDIN>;\nprint \"got $n and \", scalar(@rest), \"\\n\";\n");
    }
    ASSERT_TRUE(Start({"--nologo", script.toStdString()}));
    RunIdle();
    ASSERT_TRUE(ActionEnabled(ID_RUN_PROGRAM));
    Window()->FindAction(ID_RUN_PROGRAM)->trigger();
    QDockWidget* dock = Window()->FindDockPane(ID_VIEW_OUTPUT);
    ASSERT_NE(dock, nullptr);
    auto* list = dock->findChild<QListWidget*>();
    auto* field = dock->findChild<QLineEdit*>(QStringLiteral("PaneInput"));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(field, nullptr);
    const auto rowWith = [&](const QString& part) -> QListWidgetItem*
    {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().contains(part))
                return list->item(i);
        return nullptr;
    };
    ASSERT_TRUE(WaitFor([&] { return rowWith("asking") != nullptr; }, 10000));
    EXPECT_TRUE(field->isVisibleTo(dock));
    EXPECT_EQ(rowWith("asking")->foreground().color(), QColor(0xC0, 0, 0));
    field->setText("Ann");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(field, &enter);
    EXPECT_TRUE(field->text().isEmpty());
    field->setText("more");
    QApplication::sendEvent(field, &enter);
    QKeyEvent end(QEvent::KeyPress, Qt::Key_D, Qt::ControlModifier);
    QApplication::sendEvent(field, &end);
    ASSERT_TRUE(WaitFor([&] { return rowWith("exit status 0") != nullptr; }, 10000));
    EXPECT_NE(rowWith("got Ann and 1"), nullptr);
    EXPECT_FALSE(field->isVisibleTo(dock));
}
