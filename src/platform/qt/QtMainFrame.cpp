#include "platform/qt/QtMainFrame.h"

#include <algorithm>
#include <cstdint>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFile>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include "framework/Frame.h"
#include "platform/ScreenFit.h"
#include "platform/qt/QtDC.h"
#include "platform/qt/QtKeys.h"
#include "platform/qt/QtMainFrameInternal.h"
#include "platform/qt/QtMdiArea.h"
#include "platform/qt/QtMdiChild.h"
#include "platform/qt/QtViewHost.h"
#include "resources/Images.h"

namespace
{
// Every screen's area that windows may use (without panels and docks).
std::vector<CRect> QtScreenWorkAreas()
{
    std::vector<CRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
    {
        // The right and bottom edges are computed because QRect::right() is one less than left
        // plus width: a screen 1920 wide at 0 has to end at 1920, not 1919.
        const QRect r = screen->availableGeometry();
        areas.emplace_back(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
    }
    return areas;
}
} // namespace

QString QtFrameText(const std::string& text)
{
    return QString::fromLocal8Bit(text.c_str());
}

CQtMainWindow::CQtMainWindow(CFrameWnd* frame, const CREATESTRUCT& cs) : m_pFrame(frame)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    if (!cs.lpszClass.empty())
        setObjectName(QString::fromStdString(cs.lpszClass));
    else
        setObjectName(QStringLiteral("MainFrame"));
    setWindowTitle(QtFrameText(cs.lpszName));
    // Nothing asked for: most of the screen, centred on it, as a first start should look.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    const CRect first = FirstStartRect(
        CRect(area.left(), area.top(), area.left() + area.width(), area.top() + area.height()));
    if (cs.cx != CW_USEDEFAULT && cs.cy != CW_USEDEFAULT)
        resize(cs.cx, cs.cy);
    else if (first.Width() >= 320 && first.Height() >= 200)
        resize(first.Width(), first.Height());
    else
        resize(900, 650);
    if (cs.x != CW_USEDEFAULT && cs.y != CW_USEDEFAULT)
        move(cs.x, cs.y);
    else if (first.Width() >= 320 && first.Height() >= 200)
        move(first.left, first.top);
}

// The child hosts belong to the callers of CreateMDIChild and may outlive this window, so those
// still listed are told before it goes. The area lets go of its CWnd here too, as Qt deletes it
// only later with the other child widgets. qApp is null when the application object has gone
// first.
CQtMainWindow::~CQtMainWindow()
{
    if (qApp)
        qApp->removeEventFilter(this);
    for (CQtChildFrameHost* child : m_children)
        child->ForgetMain();
    if (m_pMdiArea)
        m_pMdiArea->SetWnd(nullptr);
}

QAction* CQtMainWindow::FindAction(UINT id) const
{
    auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

// Makes the action on first use and keeps it for the window's life, as a child of the window
// rather than of a menu or bar. Rebuilding a menu therefore leaves the toolbar buttons working,
// and a state set by SetCommandState shows in both places.
QAction* CQtMainWindow::ActionFor(UINT id)
{
    if (QAction* action = FindAction(id))
        return action;
    auto* action = new QAction(this);
    action->setProperty(kCommandProperty, id);
    // Key hints in the menu texts are shown only: the key tables do the work.
    action->setShortcutContext(Qt::WidgetShortcut);
    connect(action, &QAction::triggered, this,
            [this, id]
            {
                if (m_pFrame)
                    m_pFrame->OnCommand(id);
            });
    connect(action, &QAction::hovered, this,
            [this, id]
            {
                if (m_pFrame)
                    m_pFrame->OnMenuSelect(id);
            });
    m_actions[id] = action;
    return action;
}

// The list holds plain pointers, so a host has to be taken out before it dies, or
// OnSubWindowActivated would walk over a dangling one.
void CQtMainWindow::ForgetChild(CQtChildFrameHost* child)
{
    std::erase(m_children, child);
}

void CQtMainWindow::SetWindowText(const std::string& text)
{
    setWindowTitle(QtFrameText(text));
}

std::string CQtMainWindow::GetWindowText() const
{
    return windowTitle().toLocal8Bit().toStdString();
}

void CQtMainWindow::ShowWindow(int nCmdShow)
{
    switch (nCmdShow)
    {
    case SW_HIDE:
        hide();
        break;
    case SW_SHOWMAXIMIZED:
        showMaximized();
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        showMinimized();
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
        showNormal();
        break;
    default:
        show();
        break;
    }
    // Tabs made before the window showed were maximised while Qt had not laid the area out.
    if (m_pMdiArea && m_pMdiArea->viewMode() == QMdiArea::TabbedView && nCmdShow != SW_HIDE)
        if (QMdiSubWindow* sub = m_pMdiArea->currentSubWindow(); sub && !sub->isMaximized())
            sub->showMaximized();
}

bool CQtMainWindow::GetWindowPlacement(WINDOWPLACEMENT& wp) const
{
    wp = WINDOWPLACEMENT();
    // The normal rectangle is the window's geometry while not maximised or minimised.
    QRect r = (isMaximized() || isMinimized()) ? normalGeometry() : geometry();
    // Qt may have no normal geometry to give, so the present one stands in rather than an empty
    // rectangle.
    if (r.isEmpty())
        r = geometry();
    wp.rcNormalPosition = CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
    // Minimised is tested first: a Qt window can be both at once, and then it counts as minimised.
    wp.showCmd = isMinimized()   ? SW_SHOWMINIMIZED
                 : isMaximized() ? SW_SHOWMAXIMIZED
                                 : SW_SHOWNORMAL;
    return true;
}

bool CQtMainWindow::SetWindowPlacement(const WINDOWPLACEMENT& wp)
{
    CRect r = wp.rcNormalPosition;
    r.NormalizeRect();
    // A placement left on a screen that is gone comes back where the user can reach it.
    r = BringRectOnScreen(r, QtScreenWorkAreas());
    // The rectangle describes the normal state, so the window returns to that before setGeometry;
    // ShowWindow then applies the state asked for.
    if (isMaximized() || isMinimized())
        showNormal();
    // Without screens nothing was clamped: the size still has to fit the widget's limits.
    const auto side = [](int from, int to)
    { return static_cast<int>(std::clamp<std::int64_t>(std::int64_t(to) - from, 1, 16777215)); };
    // The sides are subtracted in 64 bits: from -2000000000 to 2000000000 is 4000000000, too much
    // for an int, and is cut to 16777215. Equal edges give a side of 1.
    setGeometry(r.left, r.top, side(r.left, r.right), side(r.top, r.bottom));
    ShowWindow(static_cast<int>(wp.showCmd));
    return true;
}

void CQtMainWindow::SetIcon(int iconId)
{
    QIcon icon;
    const QString small = QString::asprintf(kImagePathFormatIcon, iconId);
    if (QFile::exists(small))
        icon.addFile(small);
    const QString large = QString::asprintf(":/images/icon_%d_48.png", iconId);
    if (QFile::exists(large))
        icon.addFile(large);
    // With neither file present the window keeps the icon it had.
    if (!icon.isNull())
        setWindowIcon(icon);
}

void CQtMainWindow::BringToFront()
{
    if (isMinimized())
        showNormal();
    else if (isHidden())
        show();
    raise();
    activateWindow();
}

void CQtMainWindow::RedrawAll()
{
    // The search for children goes down through all levels, so document windows and bars repaint
    // as well; update only queues the painting.
    update();
    for (QWidget* child : findChildren<QWidget*>())
        child->update();
}

bool CQtMainWindow::CreateMDIClient()
{
    if (m_pMdiArea)
        return true;
    m_pMdiArea = new CQtMdiArea(this);
    m_pMdiArea->setObjectName(QStringLiteral("MdiClient"));
    // Set on the whole application, since keys go to whichever widget has the focus; eventFilter
    // narrows them down to this window, and the destructor takes the filter off again.
    qApp->installEventFilter(this);
    setCentralWidget(m_pMdiArea);
    connect(m_pMdiArea, &QMdiArea::subWindowActivated, this,
            [this](QMdiSubWindow* sub) { OnSubWindowActivated(sub); });
    return true;
}

IWindowHost* CQtMainWindow::GetMDIClientHost()
{
    return m_pMdiArea;
}

void CQtMainWindow::SetMDIClientWindow(CWnd* wnd)
{
    if (m_pMdiArea)
        m_pMdiArea->SetWnd(wnd);
}

// The caller owns the host, while m_children keeps a plain pointer for matching sub-windows to
// frames. Without an MDI area or a child the result is null.
std::unique_ptr<IFrameHost> CQtMainWindow::CreateMDIChild(CMDIChildWnd* child,
                                                          const CREATESTRUCT& cs)
{
    if (!m_pMdiArea || !child)
        return nullptr;
    auto host = std::make_unique<CQtChildFrameHost>(this, child, cs);
    m_children.push_back(host.get());
    return host;
}

void CQtMainWindow::OnSubWindowActivated(QMdiSubWindow* sub)
{
    auto* mdi = dynamic_cast<CMDIFrameWnd*>(m_pFrame);
    if (!mdi)
        return;
    if (!sub)
    {
        // The area reports none also while another window (a dialog) is active: only an
        // area without visible children has no active child.
        sub = m_pMdiArea->currentSubWindow();
        if (!sub)
            for (QMdiSubWindow* w : m_pMdiArea->subWindowList())
                if (!w->isHidden())
                    return;
    }
    // A tab fills the area: one made before the window showed may have been shown normal.
    if (sub && m_pMdiArea->viewMode() == QMdiArea::TabbedView && !sub->isMaximized())
        sub->showMaximized();
    for (CQtChildFrameHost* child : m_children)
        if (child->SubWindow() == sub)
        {
            mdi->OnMDIActivated(child->GetChild());
            return;
        }
    if (!sub)
        mdi->OnMDIActivated(nullptr);
}

std::vector<CMDIChildWnd*> CQtMainWindow::MDIChildOrder() const
{
    std::vector<CMDIChildWnd*> order;
    if (!m_pMdiArea)
        return order;
    // The area moves a window in this list when its tab is dragged.
    for (QMdiSubWindow* sub : m_pMdiArea->subWindowList(QMdiArea::CreationOrder))
        for (CQtChildFrameHost* child : m_children)
            if (child->SubWindow() == sub && child->GetChild())
                order.push_back(child->GetChild());
    return order;
}

// The frame is not told here: the area's subWindowActivated signal brings the change to
// OnSubWindowActivated. A hidden sub-window is shown first, as Qt would not activate it otherwise.
void CQtMainWindow::MDIActivate(IFrameHost* child)
{
    auto* host = dynamic_cast<CQtChildFrameHost*>(child);
    if (!host || !host->SubWindow() || !m_pMdiArea)
        return;
    if (host->SubWindow()->isHidden())
        host->SubWindow()->show();
    m_pMdiArea->setActiveSubWindow(host->SubWindow());
}

void CQtMainWindow::MDICascade()
{
    if (!m_pMdiArea)
        return;
    // Qt's own cascade shrinks every window to its size hint, a corner of the area; here each
    // keeps the size a new window gets and steps down by one title bar, bottom window first.
    const QSize area = m_pMdiArea->viewport()->size();
    // Three quarters of the area, but at least 320 by 200: an area of 800 by 600 gives windows of
    // 600 by 450.
    const QSize size(std::max(area.width() * 3 / 4, 320), std::max(area.height() * 3 / 4, 200));
    int step = 0;
    int offset = 0;
    for (QMdiSubWindow* sub : m_pMdiArea->subWindowList(QMdiArea::StackingOrder))
    {
        if (sub->isHidden() || sub->isMinimized())
            continue;
        if (sub->isMaximized())
            sub->showNormal();
        // Measured once, on the first window laid out. The minimum of 8 keeps the windows apart
        // even if the style reports no title bar height.
        if (step == 0)
            step = std::max(sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub), 8);
        // Starts again at the corner when the next window would stick out. With an area of 800 by
        // 600 and a step of 24, the seventh window sits at 144 (144 + 450 = 594) and the eighth,
        // due at 168, goes back to 0. An area smaller than the minimum size puts them all at the
        // corner.
        if (offset > 0 &&
            (offset + size.width() > area.width() || offset + size.height() > area.height()))
            offset = 0;
        sub->setGeometry(offset, offset, size.width(), size.height());
        offset += step;
    }
}

void CQtMainWindow::MDITile()
{
    if (m_pMdiArea)
        m_pMdiArea->tileSubWindows();
}

void CQtMainWindow::MDIIconArrange()
{
    if (!m_pMdiArea)
        return;
    // Minimised windows in a row along the bottom of the area, left to right.
    int x = 0;
    const int bottom = m_pMdiArea->viewport()->height();
    // Creation order keeps each window's place the same whichever was active last. Three windows
    // 160 wide land at x 0, 160 and 320.
    for (QMdiSubWindow* sub : m_pMdiArea->subWindowList(QMdiArea::CreationOrder))
    {
        if (sub->isHidden() || !sub->isMinimized())
            continue;
        const QSize size = sub->size();
        sub->move(x, bottom - size.height());
        x += size.width();
    }
}

void CQtMainWindow::MDIMaximize(IFrameHost* child)
{
    if (auto* host = dynamic_cast<CQtChildFrameHost*>(child))
        if (host->SubWindow())
            host->SubWindow()->showMaximized();
}

void CQtMainWindow::MDISetTabbedView(bool bTabs)
{
    if (!m_pMdiArea)
        return;
    m_pMdiArea->setViewMode(bTabs ? QMdiArea::TabbedView : QMdiArea::SubWindowView);
    // The settings below concern the tab bar only, so the sub-window view does without them.
    if (!bTabs)
        return;
    m_pMdiArea->setDocumentMode(true);
    m_pMdiArea->setTabsClosable(true);
    m_pMdiArea->setTabsMovable(true);
}

bool CQtMainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Ctrl+Tab and Ctrl+Shift+Tab are keys of the frame (the next and previous document, in
    // the Window menu's order), not the MDI area's own switching: claimed before the area's
    // shortcut can take them, they reach the focused window as key presses.
    if (event->type() == QEvent::ShortcutOverride)
    {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool bTab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (bTab && (key->modifiers() & Qt::ControlModifier) &&
            !(key->modifiers() & Qt::AltModifier) && widget && widget->window() == this)
            event->accept();
        return false;
    }
    // The MDI area takes those key presses before the document window sees them and switches
    // on the release of Ctrl in the order the windows were last active: the window gets them
    // here first.
    if (event->type() == QEvent::KeyPress)
    {
        auto* key = static_cast<QKeyEvent*>(event);
        if (PaneKey(watched, key))
            return true;
        const bool bTab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        auto* host = dynamic_cast<CQtViewHost*>(watched);
        if (bTab && (key->modifiers() & Qt::ControlModifier) && host && host->window() == this)
        {
            host->PressKey(key);
            return true;
        }
    }
    // A pane moved, sized, floated, shown or hidden: the layout to keep has changed.
    switch (event->type())
    {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        PaneFocusChanged(watched, event->type() == QEvent::FocusIn);
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        if (auto* dock = qobject_cast<QDockWidget*>(watched); dock && dock->parent() == this)
            TellLayoutChanged();
        break;
    default:
        break;
    }
    // A toolbar button under the mouse shows its command's prompt, as a menu item does.
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave)
        if (auto* button = dynamic_cast<QToolButton*>(watched))
            if (QAction* action = button->defaultAction(); action && m_pFrame)
            {
                const QVariant id = action->property(kCommandProperty);
                m_pFrame->OnMenuSelect(event->type() == QEvent::Enter && id.isValid() ? id.toUInt()
                                                                                      : 0);
            }
    return QMainWindow::eventFilter(watched, event);
}

CRect CQtMainWindow::GetClientRect() const
{
    // The client area is the central widget, without menus and bars; before CreateMDIClient it is
    // the whole window.
    const QWidget* client = centralWidget() ? centralWidget() : this;
    return CRect(0, 0, client->width(), client->height());
}

void CQtMainWindow::InvalidateRect(const CRect* rect, bool erase)
{
    (void)erase;
    if (rect)
        update(QRect(rect->left, rect->top, rect->Width(), rect->Height()));
    else
        update();
}

std::unique_ptr<CDC> CQtMainWindow::GetDC()
{
    return std::make_unique<CQtDC>(nullptr, devicePixelRatioF());
}

CFont* CQtMainWindow::GetFont() const
{
    return &DefaultQtFont();
}

void CQtMainWindow::SetTimer(UINT id, UINT elapseMs)
{
    // One timer for each id: a repeated call restarts it with the new interval and does not
    // connect again, so OnTimer comes once per tick.
    std::unique_ptr<QTimer>& timer = m_timers[id];
    if (!timer)
    {
        timer = std::make_unique<QTimer>();
        connect(timer.get(), &QTimer::timeout, this,
                [this, id]
                {
                    if (m_pFrame)
                        m_pFrame->OnTimer(id);
                });
    }
    timer->start(static_cast<int>(elapseMs));
}

void CQtMainWindow::KillTimer(UINT id)
{
    if (auto it = m_timers.find(id); it != m_timers.end())
        it->second->stop();
}

void CQtMainWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && m_pFrame && isWindow())
        m_pFrame->OnActivateApp(isActiveWindow());
    if (event->type() == QEvent::WindowStateChange)
        TellLayoutChanged();
    QMainWindow::changeEvent(event);
}

void CQtMainWindow::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    TellLayoutChanged();
}

void CQtMainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    TellLayoutChanged();
}

void CQtMainWindow::TellLayoutChanged()
{
    if (m_pFrame && isVisible())
        m_pFrame->OnLayoutChanged();
}

void CQtMainWindow::closeEvent(QCloseEvent* event)
{
    // The frame asks about unsaved documents and takes the window down itself, once this
    // handler has returned.
    event->ignore();
    QTimer::singleShot(0, this,
                       [this]
                       {
                           if (m_pFrame)
                               m_pFrame->OnClose();
                       });
}

void CQtMainWindow::keyPressEvent(QKeyEvent* event)
{
    // Keys that reach the frame itself (no view has the focus): the frame's key table.
    if (!dynamic_cast<CQtViewHost*>(QApplication::focusWidget()) && OfferFrameKey(event))
        return;
    QMainWindow::keyPressEvent(event);
}

bool CQtMainWindow::OfferFrameKey(QKeyEvent* event)
{
    const int vk = VirtualKeyFromQt(event->key(), event->modifiers());
    if (vk == 0 || !m_pFrame)
        return false;
    CInputStateScope state(QtInputState(event->modifiers(), QGuiApplication::mouseButtons()));
    MSG msg;
    msg.message = (event->modifiers() & Qt::AltModifier) ? WM_SYSKEYDOWN : WM_KEYDOWN;
    msg.wParam = static_cast<std::uintptr_t>(vk);
    msg.lParam = 1;
    if (!m_pFrame->PreTranslateMessage(msg))
        return false;
    event->accept();
    return true;
}

// Paths of the local files in the data, in the file system's encoding. Web addresses are left out,
// and an empty result makes the three drag handlers fall back to Qt's own handling.
std::vector<std::string> CQtMainWindow::DroppedFiles(const QMimeData* mime) const
{
    std::vector<std::string> paths;
    if (!mime || !mime->hasUrls())
        return paths;
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile())
            paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
    return paths;
}

void CQtMainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // Qt sends neither moves nor the drop to a window that did not accept the entry.
    if (!DroppedFiles(event->mimeData()).empty())
        event->acceptProposedAction();
    else
        QMainWindow::dragEnterEvent(event);
}

void CQtMainWindow::dragMoveEvent(QDragMoveEvent* event)
{
    if (!DroppedFiles(event->mimeData()).empty())
        event->acceptProposedAction();
    else
        QMainWindow::dragMoveEvent(event);
}

void CQtMainWindow::dropEvent(QDropEvent* event)
{
    const std::vector<std::string> paths = DroppedFiles(event->mimeData());
    if (paths.empty() || !m_pFrame)
    {
        QMainWindow::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    // Opened once the drop is over: a failing file shows a message box.
    CFrameWnd* frame = m_pFrame;
    // The paths are copied into the call, as the drag's data does not outlast this handler. With
    // the window as context, the call is dropped if the window is destroyed first.
    QTimer::singleShot(0, this, [frame, paths] { frame->OnDropFiles(paths); });
}
