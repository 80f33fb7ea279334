// Perl documents and views in the Qt backend on the offscreen platform: the proposed save
// name, Convert Line Endings with its pane, Set Tabs for the next view, the bounds of Go To,
// a failed save's message and the context menu, each through the real dialogs and windows.

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <QAbstractScrollArea>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include "../TestHarness.h"
#include "../platform/qt/ModalQtTestUtil.h"
#include "../platform/qt/QtTestApp.h"
#include "framework/Frame.h"
#include "framework/Idle.h"
#include "framework/Resources.h"
#include "framework/StatusBar.h"
#include "framework/WinApp.h"
#include "os/File.h"
#include "perl/PerlDoc.h"
#include "perl/PerlDocTemplate.h"
#include "perl/PerlView.h"
#include "platform/headless/HeadlessServices.h"
#include "platform/qt/QtCommonDialogs.h"
#include "platform/qt/QtDialog.h"
#include "platform/qt/QtMainFrame.h"
#include "platform/qt/QtMsgBox.h"
#include "platform/qt/QtPopupMenu.h"
#include "platform/qt/QtViewHost.h"
#include "platform/qt/QtWindowSystem.h"

namespace
{
namespace fs = std::filesystem;

// Looks the widget up by object name and type together, so id 1009 asked for as a QRadioButton
// needs a child named "control_1009" of that class. A miss only records a failure and returns
// null, while the callers use the result at once; the id and T must both match the dialog.
template <class T> T* Control(QWidget* dlg, int id)
{
    T* w = dlg->findChild<T*>(QStringLiteral("control_%1").arg(id));
    EXPECT_NE(w, nullptr) << "control " << id;
    return w;
}

// Runs act on the popup menu once one is open; a menu that never comes fails the test.
void WhenPopup(std::function<void(QMenu*)> act)
{
    // The timer and clock live on the heap because this function returns before the menu exists;
    // the menu opens later, in an event loop nested inside the caller's next step. The lambda
    // copies act for the same reason, but whatever act itself captures by reference must outlive
    // the popup.
    auto* timer = new QTimer;
    auto* clock = new QElapsedTimer;
    clock->start();
    QObject::connect(timer, &QTimer::timeout,
                     [timer, clock, act]
                     {
                         auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                         // Polling goes on until a menu is up or 5 seconds have passed; past that
                         // limit the code falls through with menu null and reports it.
                         if (!menu && clock->elapsed() < 5000)
                             return;
                         // The timer stops before act runs, since act may spin the event loop and
                         // a further timeout would then read the deleted clock. It is released
                         // with deleteLater because this code runs inside the timer's own signal.
                         timer->stop();
                         timer->deleteLater();
                         delete clock;
                         if (!menu)
                         {
                             ADD_FAILURE() << "no popup menu appeared";
                             return;
                         }
                         act(menu);
                     });
    timer->start(10);
}

// Combines real Qt windows, dialogs and menus with a scripted message box service and an in-memory
// profile, so a test can drive widgets and still read back what was shown or stored. A fatal
// failure in SetUp skips the test body, but TearDown still runs.
class PerlDocViewQtTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test programs running at the same time out of each other's folder;
        // a leftover folder from an earlier process with the same id is removed first.
        m_dir = fs::temp_directory_path() / ("tarnel-perl-qt-" + std::to_string(getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_app.SetRegistryKey("Kestrin");
        m_app.AddDocTemplate(new CPerlDocTemplate(IDR_PERLTYPE, RUNTIME_CLASS(CPerlDoc),
                                                  RUNTIME_CLASS(CMDIChildWnd),
                                                  RUNTIME_CLASS(CPerlView)));
        m_pFrame = new CPerlTestMainFrame;
        ASSERT_TRUE(m_pFrame->LoadFrame(111));
        m_app.m_pMainWnd = m_pFrame;
        m_pFrame->ShowWindow(SW_SHOW);
        // The cast yields null if the frame got a host from another backend, so the assertion also
        // proves that the Qt window system is the one in force.
        m_pWindow = dynamic_cast<CQtMainWindow*>(m_pFrame->GetFrameHost());
        ASSERT_NE(m_pWindow, nullptr);
    }

    void TearDown() override
    {
        // A file fault set by a test must not reach the closing of documents here or the test
        // after it. Documents go before the frame that holds their child windows, and deferred
        // work runs while the application object and services still exist.
        ClearFileFaults();
        CloseAllUnasked(m_app);
        // Destroying the main frame would end the event loop (QCoreApplication::exit), and
        // with it every later modal loop of this test program.
        m_app.m_pMainWnd = nullptr;
        m_pFrame->DestroyWindow();
        RunDeferred();
        fs::remove_all(m_dir);
    }

    // Relies on the new child window becoming the active one; without an active child, or with a
    // document of another class, the result is null.
    CPerlDoc* NewDoc()
    {
        m_app.OnFileNew();
        CMDIChildWnd* child = m_pFrame->MDIGetActive();
        return child ? dynamic_cast<CPerlDoc*>(child->GetActiveDocument()) : nullptr;
    }
    CPerlView* ActiveView()
    {
        CMDIChildWnd* child = m_pFrame->MDIGetActive();
        return child ? dynamic_cast<CPerlView*>(child->GetActiveView()) : nullptr;
    }
    // Does not return while a modal dialog opened by the command is up, so WhenModal has to be
    // called beforehand. The idle pass afterwards lets the panes and title catch up before a test
    // reads them.
    bool Command(UINT id)
    {
        const bool ran = m_pFrame->OnCommand(id);
        RunIdle();
        return ran;
    }
    // Qt events and then idle updates are worked off before the label is read, otherwise the text
    // could predate the last change. A missing pane gives a text that shows up plainly in a failed
    // comparison.
    QString PaneText(int index)
    {
        QApplication::processEvents();
        RunIdle();
        QLabel* pane = m_pWindow->FindPane(AFX_IDW_STATUS_BAR, index);
        return pane ? pane->text() : QStringLiteral("(no pane)");
    }

    // Members are built in this order and destroyed in reverse. The Qt setup comes first, the
    // services scope takes the addresses of the four objects before it, and m_app comes last so
    // that it goes away while the services are still there.
    CQtAppReady m_qt;
    CQtCommonDialogs m_commonDialogs;
    CQtDialogs m_dialogs;
    CQtPopupMenus m_menus;
    CQtWindowSystem m_system;
    CHeadlessServicesScope m_services{WithQtGraphics({.pWindowSystem = &m_system,
                                                      .pCommonDialogs = &m_commonDialogs,
                                                      .pDialogs = &m_dialogs,
                                                      .pPopupMenus = &m_menus})};
    // Both references point into m_services, so they must stay declared after it.
    CMemoryProfile& m_profile = m_services.Profile();
    CScriptedMessageBoxes& m_boxes = m_services.Boxes();
    CPerlTestApp m_app;
    CPerlTestMainFrame* m_pFrame = nullptr;
    CQtMainWindow* m_pWindow = nullptr;
    fs::path m_dir;
};

TEST_F(PerlDocViewQtTest, SaveAsProposesTheTitleWithDotPl)
{
    CPerlDoc* doc = NewDoc();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->GetTitle(), "Perl1");
    const QString target = QString::fromStdString((m_dir / "Perl1.pl").string());
    QStringList proposed;
    QStringList filters;
    WhenModal<QFileDialog>(
        [&](QFileDialog* d)
        {
            // The proposal has to be read before ChooseFile replaces the selection with the target
            // path.
            proposed = d->selectedFiles();
            filters = d->nameFilters();
            ChooseFile(d, target);
        });
    EXPECT_TRUE(Command(ID_FILE_SAVE_AS));
    ASSERT_EQ(proposed.size(), 1);
    // Just the file name is compared; the folder the dialog starts in is left open.
    EXPECT_TRUE(proposed[0].endsWith("/Perl1.pl")) << proposed[0].toStdString();
    ASSERT_FALSE(filters.isEmpty());
    EXPECT_EQ(filters[0], "Perl Files (*.pl *.cgi *.pm)");
    EXPECT_EQ(doc->GetPathName(), target.toStdString());
    EXPECT_EQ(doc->GetTitle(), "Perl1.pl");
    EXPECT_TRUE(fs::exists(target.toStdString()));
}

TEST_F(PerlDocViewQtTest, ConvertLineEndingsMarksTheDocumentAndThePaneFollows)
{
    CPerlDoc* doc = NewDoc();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(PaneText(kCrlfPane), "UNIX");
    bool unixChecked = false;
    QString caption;
    WhenModal<QDialog>(
        [&](QDialog* d)
        {
            caption = d->windowTitle();
            // Read before the click below, because choosing 1008 unchecks this button.
            unixChecked = Control<QRadioButton>(d, 1009)->isChecked();
            Control<QRadioButton>(d, 1008)->click();
            Control<QPushButton>(d, IDOK)->click();
        });
    Command(ID_CONVERT_LINE_ENDINGS);
    EXPECT_EQ(caption, "Line Endings");
    EXPECT_TRUE(unixChecked);
    EXPECT_EQ(doc->GetLineEndingStyle(), CrlfDos);
    // Nothing was typed into the document, so the conversion alone must have set the modified
    // flag.
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(PaneText(kCrlfPane), "DOS");
    EXPECT_TRUE(m_pWindow->windowTitle().contains('*')) << m_pWindow->windowTitle().toStdString();
}

TEST_F(PerlDocViewQtTest, SetTabsIsStoredAndUsedByTheNextView)
{
    ASSERT_NE(NewDoc(), nullptr);
    CPerlView* first = ActiveView();
    ASSERT_NE(NewDoc(), nullptr);
    CPerlView* second = ActiveView();
    ASSERT_NE(first, second);
    QString proposed;
    // The second document is active, so the dialog acts on its view: 4 becomes 6 there, the first
    // view keeps 4, and a view created afterwards starts from the stored 6.
    WhenModal<QDialog>(
        [&](QDialog* d)
        {
            auto* edit = Control<QLineEdit>(d, 1004);
            proposed = edit->text();
            TypeInto(edit, "6");
            PressKey(edit, Qt::Key_Return);
        });
    EXPECT_TRUE(Command(ID_SET_TABS));
    EXPECT_EQ(proposed, "4");
    EXPECT_EQ(second->GetTabWidth(), 6);
    EXPECT_EQ(first->GetTabWidth(), 4);
    EXPECT_EQ(m_profile.ReadValue("Settings", "TabStops"), "6");
    ASSERT_NE(NewDoc(), nullptr);
    EXPECT_EQ(ActiveView()->GetTabWidth(), 6);
}

TEST_F(PerlDocViewQtTest, GotoAcceptsTheLinesOfTheDocument)
{
    CPerlDoc* doc = NewDoc();
    ASSERT_NE(doc, nullptr);
    int endLine = 0;
    int endChar = 0;
    // The text makes three lines, indexed 0 to 2 in the buffer but 1 to 3 in the dialog.
    // InsertText takes the line before the column, whereas TextPos takes the column first.
    doc->m_buffer.InsertText(nullptr, 0, 0, "a\r\nb\r\nc", endLine, endChar);
    CPerlView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    view->MoveCaretTo(TextPos(0, 0));
    QString proposed;
    bool openAfterZero = false;
    bool openAfterHigh = false;
    // 0 and 4 lie just outside the range 1 to 3, so each must leave the dialog open and add one
    // message. The scripted boxes answer by themselves, which lets the lambda carry on; 3 is
    // accepted and puts the caret on line index 2.
    WhenModal<QDialog>(
        [&](QDialog* d)
        {
            auto* edit = Control<QLineEdit>(d, 1000);
            proposed = edit->text();
            auto* ok = Control<QPushButton>(d, IDOK);
            TypeInto(edit, "0");
            ok->click();
            openAfterZero = d->isVisible();
            TypeInto(edit, "4");
            ok->click();
            openAfterHigh = d->isVisible();
            TypeInto(edit, "3");
            ok->click();
        });
    Command(ID_GOTO_LINE);
    EXPECT_EQ(proposed, "1");
    EXPECT_TRUE(openAfterZero);
    EXPECT_TRUE(openAfterHigh);
    ASSERT_EQ(m_boxes.Shown().size(), 2u);
    for (const ShownMessageBox& box : m_boxes.Shown())
        EXPECT_EQ(box.text, "Please enter an integer between 1 and 3.");
    EXPECT_EQ(view->GetCaretTextPos(), TextPos(0, 2));
}

TEST_F(PerlDocViewQtTest, FailedSaveShowsWhyAndTheDocumentStaysModified)
{
    CQtMessageBoxes boxes;
    // Copies the services in force and swaps in the real Qt message boxes for this test alone. The
    // boxes object is declared before the scope, so it outlives the scope that points to it.
    PlatformServices withBoxes = Services();
    withBoxes.pMessageBoxes = &boxes;
    const CServicesScope scope(withBoxes);
    const std::string path = (m_dir / "keep.pl").string();
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the document is opened.
    std::ofstream(path) << "old\n";
    auto* doc = dynamic_cast<CPerlDoc*>(m_app.OpenDocumentFile(path.c_str()));
    ASSERT_NE(doc, nullptr);
    int endLine = 0;
    int endChar = 0;
    doc->m_buffer.InsertText(nullptr, 0, 0, "new ", endLine, endChar);
    ASSERT_TRUE(doc->IsModified());

    // Set after the document was loaded and edited, so the fault meets the save and nothing
    // earlier.
    SetFileFault(FileOp::Write, 1, ENOSPC);
    QString text;
    WhenModal<QMessageBox>(
        [&](QMessageBox* box)
        {
            text = box->text();
            box->accept();
        });
    Command(ID_FILE_SAVE);
    EXPECT_EQ(text.toStdString(),
              "The file " + path + " was not saved.\n\n" + std::strerror(ENOSPC));
    EXPECT_TRUE(doc->IsModified());
    // The old bytes must survive: a save that emptied the file before its write failed would leave
    // something other than "old\n" here.
    std::ifstream in(path);
    std::string kept((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(kept, "old\n");
}

TEST_F(PerlDocViewQtTest, ContextMenuOpensAtTheMouseAndRunsTheChosenCommand)
{
    ASSERT_NE(NewDoc(), nullptr);
    CPerlView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    auto* host = dynamic_cast<CQtViewHost*>(view->GetHost());
    ASSERT_NE(host, nullptr);
    QWidget* viewport = host->viewport();
    const QPoint global = viewport->mapToGlobal(QPoint(40, 30));
    QCursor::setPos(global);

    QStringList texts;
    // Both flags start at the opposite of the expected value, so a menu lacking either item fails
    // the test too.
    bool pasteEnabled = true;
    bool gotoEnabled = false;
    QPoint menuPos;
    WhenPopup(
        [&](QMenu* menu)
        {
            menuPos = menu->pos();
            QAction* gotoAction = nullptr;
            for (QAction* action : menu->actions())
            {
                texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
                // "&Goto" with the ampersand cannot match "Go to &Definition", which also stands
                // in this menu.
                if (action->text().startsWith("&Goto"))
                {
                    gotoAction = action;
                    gotoEnabled = action->isEnabled();
                }
                if (action->text().startsWith("&Paste"))
                    pasteEnabled = action->isEnabled();
            }
            ASSERT_NE(gotoAction, nullptr);
            // Making the action current and sending Return picks it as a keyboard user would, so
            // the menu closes through its own path and hands back the choice.
            menu->setActiveAction(gotoAction);
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(menu, &enter);
        });
    QString dialogTitle;
    WhenModal<QDialog>(
        [&](QDialog* d)
        {
            dialogTitle = d->windowTitle();
            d->reject();
        });
    // The right button's event position is not the one used: the mouse's is.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(1, 1),
                            viewport->mapToGlobal(QPoint(1, 1)));
    // Delivery is synchronous and the menu runs inside it, which is why both the popup and the
    // dialog handlers are set up earlier.
    QApplication::sendEvent(viewport, &event);
    RunIdle();

    EXPECT_EQ(texts, (QStringList{"Go to &Definition\tF12", "Open &Module\tCtrl+Shift+O",
                                  "Perl D&ocumentation\tF1", "-",
                                  "Toggle Bookmark\tCtrl+F2", "Toggle &Breakpoint\tF9",
                                  "Breakpoint Co&ndition...", "&Goto...\tCtrl+G", "-",
                                  "Cu&t\tCtrl+X", "&Copy\tCtrl+C", "&Paste\tCtrl+V", "-",
                                  "Set &Font", "Set Tabs", "Convert Line &Endings"}));
    EXPECT_TRUE(gotoEnabled);
    EXPECT_FALSE(pasteEnabled);
    EXPECT_EQ(menuPos, global);
    // The dialog was cancelled, but its title proves that the chosen menu item reached its
    // command.
    EXPECT_EQ(dialogTitle, "Go To");
}
} // namespace

// Find and Replace in the real dialogs: Enter presses Find Next in both, Replace All runs to
// the end, Escape closes.
TEST_F(PerlDocViewQtTest, FindAndReplaceThroughTheRealDialogs)
{
    CPerlDoc* doc = NewDoc();
    ASSERT_NE(doc, nullptr);
    int endLine = 0;
    int endChar = 0;
    doc->m_buffer.InsertText(nullptr, 0, 0, "my $ip;\r\nprint $ip, $IP;", endLine, endChar);
    CPerlView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    view->MoveCaretTo(TextPos(0, 0));

    QString findCaption;
    WhenModal<QDialog>(
        [&](QDialog* d)
        {
            findCaption = d->windowTitle();
            auto* edit = Control<QLineEdit>(d, 8605);
            TypeInto(edit, "$IP");
            PressKey(edit, Qt::Key_Return);
        });
    Command(ID_EDIT_FIND);
    EXPECT_EQ(findCaption, "Find");
    TextPos start, end;
    view->GetSelectionRange(start, end);
    EXPECT_EQ(start, TextPos(3, 0));
    EXPECT_EQ(end, TextPos(6, 0));

    QString replaceCaption;
    bool selectionEnabled = true;
    WhenModal<QDialog>(
        [&](QDialog* d)
        {
            replaceCaption = d->windowTitle();
            selectionEnabled = Control<QRadioButton>(d, 8613)->isEnabled();
            Control<QRadioButton>(d, 8614)->click();
            auto* what = Control<QLineEdit>(d, 8605);
            TypeInto(what, "$ip");
            TypeInto(Control<QLineEdit>(d, 8609), "$addr");
            PressKey(what, Qt::Key_Return); // Find Next: from the start of the selection
            Control<QPushButton>(d, 8608)->click();
            PressKey(d, Qt::Key_Escape);
        });
    Command(ID_EDIT_REPLACE);
    EXPECT_EQ(replaceCaption, "Replace");
    EXPECT_TRUE(selectionEnabled); // "$ip" was selected
    std::string text;
    doc->m_buffer.GetText(0, 0, 1, doc->m_buffer.GetLineLength(1), text);
    EXPECT_EQ(text, "my $addr;\r\nprint $addr, $addr;");
    // The count is told in the status bar, without a box.
    EXPECT_TRUE(m_boxes.Shown().empty());
    EXPECT_EQ(PaneText(0), "3 occurrences replaced");
    EXPECT_EQ(m_profile.ReadValue("Editor/Replace", "ReplaceWith"), "$addr");
    // Replace searched for "$ip", yet the value stored by the Find dialog keeps its own spelling.
    EXPECT_EQ(m_profile.ReadValue("Editor/Find", "FindWhat"), "$IP");
}
