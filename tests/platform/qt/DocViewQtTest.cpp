// The document/view framework on Qt's offscreen platform: the main window with its menus,
// toolbar and status bar from the resources, two documents in MDI children, the Window menu,
// the title, idle-time command states, the painted MDI background and the input filter.

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include <gtest/gtest.h>

#include "../../framework/DocViewHarness.h"
#include "QtTestApp.h"
#include "framework/Idle.h"
#include "framework/RecentFileList.h"
#include "platform/headless/HeadlessServices.h"
#include "platform/qt/QtMainFrame.h"
#include "platform/qt/QtMdiArea.h"
#include "platform/qt/QtMdiChild.h"
#include "platform/qt/QtViewHost.h"
#include "platform/qt/QtWindowSystem.h"

namespace
{
// Counts the key presses and clicks offered to the application; swallows them on request.
class CFilteringApp : public CTestApp
{
public:
    // The message is logged before the answer is given, so swallowed messages are counted too.
    // Returning true keeps the message from the window.
    bool PreTranslateMessage(MSG& msg) override
    {
        m_messages.push_back(msg.message);
        return m_bSwallow;
    }
    std::vector<UINT> m_messages;
    bool m_bSwallow = false;
};

// Logs the virtual keys that get past the application's filter, so an empty list after a key press
// shows that the filter stopped it.
class CKeyView : public CTestView
{
public:
    void OnKeyDown(UINT vk, UINT, UINT) override { m_keys.push_back(vk); }
    std::vector<UINT> m_keys;
};

// A window to put behind the MDI area: it counts its erases and keeps the last size it was told,
// which the test compares with the real viewport.
class CBackground : public CWnd
{
public:
    bool OnEraseBkgnd(CDC* dc) override
    {
        // Three different components, so a mix-up of red and blue on the way to the screen would
        // show in the pixel check.
        dc->FillSolidRect(GetClientRect(), RGB(1, 2, 3));
        ++m_nErases;
        // True reports the background as painted.
        return true;
    }
    void OnSize(UINT, int cx, int cy) override { m_size = CSize(cx, cy); }
    int m_nErases = 0;
    CSize m_size;
};

// Searches the top level of the menu bar only, and the title has to match with its ampersand.
// Returns null if there is no such menu; "&Window", for one, is looked up only once documents are
// open.
QMenu* FindMenu(QMainWindow* window, const QString& title)
{
    for (QAction* action : window->menuBar()->actions())
        if (action->menu() && action->text() == title)
            return action->menu();
    return nullptr;
}

// One string per menu item in menu order, with "-" for a separator, so that a whole menu can be
// compared at once.
QStringList Texts(QMenu* menu)
{
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// Starts the test program anew for each test and stops it afterwards. The order of the members
// matters: m_services is given the address of m_system, and the three references below it point
// into m_services. Destruction runs the other way round, so the application goes before the
// services and the window system.
class DocViewQtTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed ASSERT in here makes gtest skip the test body, so the tests use m_pFrame and
        // m_pWindow without checking them again.
        m_pFrame = StartTestProgram(m_app);
        ASSERT_NE(m_pFrame, nullptr);
        // The frame knows its host only through a general interface; the cast gives the tests the
        // Qt window with its actions, panes and tool bars.
        m_pWindow = dynamic_cast<CQtMainWindow*>(m_pFrame->GetFrameHost());
        ASSERT_NE(m_pWindow, nullptr);
    }

    void TearDown() override { StopTestProgram(m_app); }

    CQtAppReady m_qt;
    CQtWindowSystem m_system;
    CHeadlessServicesScope m_services{WithQtGraphics({.pWindowSystem = &m_system})};
    CMemoryProfile& m_profile = m_services.Profile();
    CScriptedMessageBoxes& m_boxes = m_services.Boxes();
    CScriptedCommonDialogs& m_dialogs = m_services.CommonDialogs();
    CFilteringApp m_app;
    CTestMainFrame* m_pFrame = nullptr;
    CQtMainWindow* m_pWindow = nullptr;
};

TEST_F(DocViewQtTest, MainWindowHasTheMenusToolbarAndStatusBarOfItsResources)
{
    EXPECT_EQ(m_pWindow->windowTitle(), "Tarnel");
    QStringList bar;
    for (QAction* action : m_pWindow->menuBar()->actions())
        bar << action->text();
    EXPECT_EQ(bar, (QStringList{"&File", "&Search", "&View", "&Help"}));

    // Menu items show the key hint after a tab, with no shortcut of their own, and share
    // their action (and so the image) with the toolbar button.
    QMenu* file = FindMenu(m_pWindow, "&File");
    ASSERT_NE(file, nullptr);
    QAction* fileNew = m_pWindow->FindAction(ID_FILE_NEW);
    ASSERT_NE(fileNew, nullptr);
    EXPECT_EQ(fileNew->text(), "&New\tCtrl+N");
    EXPECT_TRUE(fileNew->shortcut().isEmpty());
    EXPECT_TRUE(file->actions().contains(fileNew));
    QToolBar* toolBar = m_pWindow->FindToolBar(AFX_IDW_TOOLBAR);
    ASSERT_NE(toolBar, nullptr);
    EXPECT_TRUE(toolBar->actions().contains(fileNew));
    EXPECT_FALSE(fileNew->icon().isNull());
    EXPECT_EQ(fileNew->toolTip(), "New");
    int buttons = 0;
    // Separators are actions too, so they are left out of the count.
    for (QAction* action : toolBar->actions())
        buttons += action->isSeparator() ? 0 : 1;
    EXPECT_EQ(buttons, 20);
    EXPECT_TRUE(toolBar->isMovable());

    QLabel* message = m_pWindow->FindPane(AFX_IDW_STATUS_BAR, 0);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), "Ready");
    QLabel* caret = m_pWindow->FindPane(AFX_IDW_STATUS_BAR, 2);
    ASSERT_NE(caret, nullptr);
    // Measured in the label's own font, so the check holds whichever font the platform supplies.
    EXPECT_GE(caret->minimumWidth(), caret->fontMetrics().horizontalAdvance("Ln 9999, Col 9999"));
    // Qt signals can be emitted from outside, so no mouse is needed. Hovering over a command
    // replaces "Ready" with its description.
    emit fileNew->hovered();
    EXPECT_EQ(message->text(), "Create a new document");

    // The menu decides its states as it opens.
    emit file->aboutToShow();
    // No file has been opened yet, so the first recent-file entry has nothing to offer.
    EXPECT_FALSE(m_pWindow->FindAction(ID_FILE_MRU_FIRST)->isEnabled());
    EXPECT_TRUE(fileNew->isEnabled());
}

TEST_F(DocViewQtTest, TwoDocumentsInTheWindowMenuAndTheTitle)
{
    // Each new document becomes the active one and gets the next number, so after two the title
    // names Perl2.
    m_pWindow->FindAction(ID_FILE_NEW)->trigger();
    m_pWindow->FindAction(ID_FILE_NEW)->trigger();
    CQtMdiArea* area = m_pWindow->GetMdiArea();
    ASSERT_NE(area, nullptr);
    ASSERT_EQ(area->subWindowList().size(), 2);
    EXPECT_EQ(m_pWindow->windowTitle(), "Tarnel - Perl2");
    EXPECT_EQ(area->activeSubWindow()->windowTitle(), "Perl2");

    QMenu* window = FindMenu(m_pWindow, "&Window");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Texts(window), (QStringList{"&New Window", "&Cascade", "&Tile", "&Arrange Icons", "-",
                                          "Close A&ll", "-", "&1 Perl1", "&2 Perl2"}));
    // The check mark is looked at only after the menu has been told that it opens. Window entries
    // have consecutive ids from AFX_IDM_FIRST_MDICHILD, so + 1 is the second window, Perl2.
    emit window->aboutToShow();
    EXPECT_TRUE(m_pWindow->FindAction(AFX_IDM_FIRST_MDICHILD + 1)->isChecked());
    EXPECT_TRUE(m_pWindow->FindAction(ID_WINDOW_CASCADE)->isEnabled());

    // Choosing the first window activates it.
    m_pWindow->FindAction(AFX_IDM_FIRST_MDICHILD)->trigger();
    EXPECT_EQ(m_pWindow->windowTitle(), "Tarnel - Perl1");
    EXPECT_EQ(area->activeSubWindow()->windowTitle(), "Perl1");
    CDocument* doc = m_pFrame->GetActiveDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetTitle(), "Perl1");
    doc->SetModifiedFlag(true);
    // The star appears as soon as the flag is set, with no idle pass in between.
    EXPECT_EQ(m_pWindow->windowTitle(), "Tarnel - Perl1 *");
    EXPECT_EQ(Texts(FindMenu(m_pWindow, "&Window")).last(), "&2 Perl2");
    // Cleared again because the document is closed below and has to count as unmodified then.
    doc->SetModifiedFlag(false);

    // The view sits in its child frame's client; the area tiles and cascades.
    auto* child = dynamic_cast<CQtChildFrameHost*>(m_pFrame->MDIGetActive()->GetFrameHost());
    ASSERT_NE(child, nullptr);
    ASSERT_NE(child->ViewHost(), nullptr);
    EXPECT_EQ(child->ViewHost()->GetWnd(), m_pFrame->GetActiveView());
    m_pWindow->FindAction(ID_WINDOW_TILE_HORZ)->trigger();
    m_pWindow->FindAction(ID_WINDOW_CASCADE)->trigger();

    // The close box asks the frame, which closes the unmodified document.
    area->activeSubWindow()->close();
    QCoreApplication::processEvents();
    // Closing has two stages: the document has left its template by now, while the list of child
    // windows is checked only after RunDeferred has done the postponed work.
    EXPECT_EQ(m_app.GetDocTemplates().front()->GetDocuments().size(), 1u);
    RunDeferred();
    EXPECT_EQ(area->subWindowList().size(), 1);
    EXPECT_EQ(m_pWindow->windowTitle(), "Tarnel - Perl2");
}

TEST_F(DocViewQtTest, IdleUpdatesDisableWhatNothingAnswers)
{
    // The states come from the idle pass here; no menu is opened in this test.
    RunIdle();
    QAction* unanswered = m_pWindow->FindAction(ID_BLANK_BUTTON);
    QAction* save = m_pWindow->FindAction(ID_FILE_SAVE);
    // Both pointers are used for the rest of the test, across the menu changes that opening and
    // closing a document bring.
    ASSERT_TRUE(unanswered && save);
    EXPECT_FALSE(unanswered->isEnabled());
    // Save is disabled for want of a document; it comes to life once one is open, while the blank
    // button stays disabled.
    EXPECT_FALSE(save->isEnabled());
    EXPECT_TRUE(m_pWindow->FindAction(ID_FILE_OPEN)->isEnabled());
    QLabel* caret = m_pWindow->FindPane(AFX_IDW_STATUS_BAR, 2);
    EXPECT_EQ(caret->text(), "");

    m_app.OnFileNew();
    RunIdle();
    EXPECT_TRUE(save->isEnabled());
    EXPECT_FALSE(unanswered->isEnabled());
    EXPECT_EQ(caret->text(), "Ln 1, Col 1");
    // The frame shows menu 112 while a document is open and goes back to 111 when the last one
    // closes.
    EXPECT_EQ(m_pFrame->GetShownMenu().GetMenuId(), 112);

    m_pWindow->FindAction(ID_FILE_CLOSE)->trigger();
    RunIdle();
    EXPECT_FALSE(save->isEnabled());
    EXPECT_EQ(m_pFrame->GetShownMenu().GetMenuId(), 111);
    EXPECT_EQ(m_pWindow->windowTitle(), "Tarnel");
}

TEST_F(DocViewQtTest, TheProgramPaintsTheMdiBackground)
{
    CBackground background;
    // The background is a local object, so it is detached again at the end of the test, before it
    // goes out of scope.
    ASSERT_TRUE(m_pFrame->SubclassMDIClient(&background));
    CQtMdiArea* area = m_pWindow->GetMdiArea();
    area->resize(300, 200);
    area->viewport()->resize(300, 200);
    QCoreApplication::processEvents();
    // grab() renders the viewport at once, so the erase happens even if the window system has not
    // asked for a repaint.
    const QImage image = area->viewport()->grab().toImage();
    EXPECT_GT(background.m_nErases, 0);
    EXPECT_EQ(image.pixelColor(5, 5), QColor(1, 2, 3));
    // Compared with the viewport's actual size and not with 300 by 200, so a layout pass in
    // between does no harm.
    EXPECT_EQ(background.m_size, CSize(area->viewport()->width(), area->viewport()->height()));
    EXPECT_EQ(background.GetClientRect().Width(), area->viewport()->width());
    EXPECT_TRUE(m_pFrame->SubclassMDIClient(nullptr));
    EXPECT_FALSE(background.IsWindow());
}

TEST_F(DocViewQtTest, EveryKeyAndClickIsOfferedToTheApplicationOnce)
{
    // A second template whose view logs its keys. It is handed to the application, and the test
    // does not delete it.
    auto* tmpl = new CMultiDocTemplate(112, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CTestChildFrame),
                                       RUNTIME_CLASS(CKeyView));
    m_app.AddDocTemplate(tmpl);
    // A null path opens a new, untitled document.
    ASSERT_NE(tmpl->OpenDocumentFile(nullptr), nullptr);
    auto* view = dynamic_cast<CKeyView*>(m_pFrame->GetActiveView());
    ASSERT_NE(view, nullptr);
    auto* host = dynamic_cast<CQtChildFrameHost*>(m_pFrame->MDIGetActive()->GetFrameHost());
    QWidget* target = host->ViewHost();
    target->setFocus();
    // The platform may not have given the focus to any widget; the key then goes straight to the
    // view host.
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : target;

    m_app.m_messages.clear();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, "q");
    // sendEvent returns only after the event has been handled, so the log can be read right away.
    QApplication::sendEvent(focus, &press);
    // The key, then the character it types: each once.
    EXPECT_EQ(m_app.m_messages, (std::vector<UINT>{WM_KEYDOWN, WM_CHAR}));
    if (focus == target)
    {
        // The key arrives as the virtual key code, the capital letter, though the text typed is a
        // small q.
        EXPECT_EQ(view->m_keys, std::vector<UINT>{'Q'});
    }

    // Swallowed: the window never sees it.
    m_app.m_bSwallow = true;
    // The log still holds the first press, so it is emptied before the same event is sent again.
    view->m_keys.clear();
    QApplication::sendEvent(focus, &press);
    EXPECT_TRUE(view->m_keys.empty());
    m_app.m_bSwallow = false;

    // A click in the view is offered once too, by the view's own dispatch.
    m_app.m_messages.clear();
    CQtViewHost* viewHost = host->ViewHost();
    QMouseEvent viewClick(QEvent::MouseButtonPress, QPointF(5, 5),
                          viewHost->viewport()->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
    // Sent to the viewport because that is the widget in a Qt scroll area that receives the mouse.
    QApplication::sendEvent(viewHost->viewport(), &viewClick);
    EXPECT_EQ(m_app.m_messages, std::vector<UINT>{WM_LBUTTONDOWN});

    // A click goes to the widget under the mouse and, unanswered, to its parents: once.
    m_app.m_messages.clear();
    // The status bar lies inside the main window, so a press it leaves unanswered travels on to
    // its parent. Counting at every widget on the way would log the click more than once.
    QWidget* leaf = m_pWindow->statusBar();
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(2, 2), leaf->mapToGlobal(QPointF(2, 2)),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(leaf, &click);
    EXPECT_EQ(m_app.m_messages, std::vector<UINT>{WM_RBUTTONDOWN});
}

TEST_F(DocViewQtTest, PlacementRoundTripsIncludingNegativeCoordinates)
{
    WINDOWPLACEMENT wp;
    wp.showCmd = SW_SHOWNORMAL;
    // 600 by 450 with its corner above and left of the origin; neither the position nor the size
    // may be adjusted on the way.
    wp.rcNormalPosition = CRect(-30, -20, 570, 430);
    ASSERT_TRUE(m_pFrame->SetWindowPlacement(&wp));
    WINDOWPLACEMENT back;
    ASSERT_TRUE(m_pFrame->GetWindowPlacement(&back));
    EXPECT_EQ(back.rcNormalPosition, wp.rcNormalPosition);
    EXPECT_EQ(back.showCmd, static_cast<UINT>(SW_SHOWNORMAL));

    wp.showCmd = SW_SHOWMAXIMIZED;
    ASSERT_TRUE(m_pFrame->SetWindowPlacement(&wp));
    EXPECT_TRUE(m_pFrame->IsZoomed());
    ASSERT_TRUE(m_pFrame->GetWindowPlacement(&back));
    EXPECT_EQ(back.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));

    // The bar state is a printable string that reads back.
    m_pFrame->SaveBarState("ControlBars\\State");
    // Read straight from the store, which keeps the section under its normalised name, with a
    // forward slash.
    const auto state = m_profile.ReadValue("ControlBars/State", "State");
    ASSERT_TRUE(state.has_value());
    EXPECT_FALSE(state->empty());
    EXPECT_TRUE(m_pWindow->LoadBarState(*state));
}
} // namespace
