/*
 * Runs the program's event loop on Qt and passes input to the application object before the
 * widgets see it. One event filter on the whole application does the latter: it turns key and
 * mouse presses into messages for PreTranslateMessage, and an event the application takes goes no
 * further. While PollEscape pumps events during long work, the same filter swallows input and
 * timers instead and only notes Escape. Quit and RunMessageLoop share a pending exit code, so a
 * quit asked for before the loop starts still ends it. The QApplication must exist before this
 * object is built.
 */
#include "platform/qt/QtWindowSystem.h"

#include <utility>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include "framework/WinApp.h"
#include "platform/PlatformServices.h"
#include "platform/Profile.h"
#include "platform/qt/QtKeys.h"
#include "platform/qt/QtMainFrame.h"
#include "platform/qt/QtProfile.h"
#include "platform/qt/QtViewHost.h"

CQtWindowSystem::CQtWindowSystem()
{
    // The program ends when the application says so, not when its last window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    qApp->installEventFilter(this);
}

CQtWindowSystem::~CQtWindowSystem()
{
    // qApp is null once the QApplication is gone; there is then no filter to remove.
    if (qApp)
        qApp->removeEventFilter(this);
    if (m_bWaitCursor)
        QApplication::restoreOverrideCursor();
    // Nothing may reach this object or its profile once it is gone.
    WithdrawWindowSystem(this, m_pProfile.get());
}

std::unique_ptr<IFrameHost> CQtWindowSystem::CreateFrameHost(CFrameWnd* frame,
                                                             const CREATESTRUCT& cs)
{
    return std::make_unique<CQtMainWindow>(frame, cs);
}

int CQtWindowSystem::RunMessageLoop()
{
    // A Quit that came before any loop ran is honoured here without entering Qt's loop. The flag
    // is cleared, so a later call runs normally.
    if (m_bQuitPending)
    {
        m_bQuitPending = false;
        return m_nQuitCode;
    }
    return QApplication::exec();
}

void CQtWindowSystem::Quit(int exitCode)
{
    // With no loop running there is nothing to end yet; Qt would instead make every later
    // loop, a modal dialog's too, return at once.
    if (QThread::currentThread()->loopLevel() == 0)
    {
        m_bQuitPending = true;
        m_nQuitCode = exitCode;
        return;
    }
    QCoreApplication::exit(exitCode);
}

void CQtWindowSystem::OpenProfile(const std::string& company, const std::string& appName)
{
    (void)company;
    (void)appName; // the store's names are the program's own (see CQtProfile)
    // The first profile stays; a further call changes nothing.
    if (Profile())
        return;
    m_pProfile = std::make_unique<CQtProfile>();
    // The installed set is copied and put back with only the profile changed, so the other
    // services stay as they were.
    PlatformServices services = Services();
    services.pProfile = m_pProfile.get();
    InstallServices(services);
}

void CQtWindowSystem::SetWaitCursor(bool bWait)
{
    // Qt stacks override cursors, and each one set needs its own restore. Ignoring a repeated
    // request keeps at most one of ours on the stack, which the destructor can take off.
    if (bWait == m_bWaitCursor)
        return;
    m_bWaitCursor = bWait;
    if (bWait)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void CQtWindowSystem::ScheduleDeferred()
{
    // Requests made before the posted call runs share that one call.
    if (m_bDeferredPosted)
        return;
    m_bDeferredPosted = true;
    QTimer::singleShot(0, this,
                       [this]
                       {
                           // Cleared before the work runs, so that work which schedules more gets
                           // a new call rather than being taken as already posted.
                           m_bDeferredPosted = false;
                           RunDeferred();
                       });
}

bool CQtWindowSystem::IsInNestedLoop() const
{
    // The program's own loop is level 1; a modal dialog run from it makes 2, which counts as
    // nested.
    return QThread::currentThread()->loopLevel() > 1;
}

bool CQtWindowSystem::PostToFocusWindow(UINT message)
{
    // A message other than these four leaves the slot null and is refused below.
    const char* slot = message == WM_CUT     ? "cut"
                       : message == WM_COPY  ? "copy"
                       : message == WM_PASTE ? "paste"
                       : message == WM_UNDO  ? "undo"
                                             : nullptr;
    QWidget* focus = QApplication::focusWidget();
    if (!slot || !focus)
        return false;
    // Line and text edits answer through their slots; any other control ignores the message.
    if (focus->metaObject()->indexOfMethod(QByteArray(slot) + "()") < 0)
        return false;
    // Queued, so the slot runs once control is back in the event loop; true means that the call
    // was posted, not that the edit is done.
    return QMetaObject::invokeMethod(focus, slot, Qt::QueuedConnection);
}

bool CQtWindowSystem::IsFirstDelivery(QObject* watched, QEvent* event)
{
    // Events reach the window object first and are then given to a widget: only widgets
    // count. A key or click that the widget leaves is handed to its parents (as the same
    // event, or a copy of it): those deliveries are not offered again.
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    auto* input = static_cast<QInputEvent*>(event);
    QPointF where;
    int detail = 0;
    if (event->type() == QEvent::KeyPress)
    {
        auto* key = static_cast<QKeyEvent*>(event);
        // Key codes and modifier flags use different bits, so one number tells Ctrl+A from A.
        detail = key->key() ^ static_cast<int>(key->modifiers());
    }
    else
    {
        auto* mouse = static_cast<QMouseEvent*>(event);
        where = mouse->globalPosition();
        detail = static_cast<int>(mouse->button());
    }
    // A key that a line edit leaves comes to its parent with the same type, timestamp and detail,
    // and the parent is an ancestor of the last target: passed on. The same input at the same
    // widget, or at one that is no ancestor, counts as new.
    const bool bPassedOn = m_nLastInputType == event->type() &&
                           m_nLastInputTime == input->timestamp() && m_nLastDetail == detail &&
                           m_ptLastInput == where && m_pLastInputTarget &&
                           m_pLastInputTarget->isWidgetType() && m_pLastInputTarget != watched &&
                           widget->isAncestorOf(static_cast<QWidget*>(m_pLastInputTarget.data()));
    m_nLastInputType = event->type();
    m_nLastInputTime = input->timestamp();
    m_nLastDetail = detail;
    m_ptLastInput = where;
    // Remembered for passed-on deliveries too, so the chain is followed from each parent to the
    // next.
    m_pLastInputTarget = watched;
    return !bPassedOn;
}

bool CQtWindowSystem::PollEscape()
{
    // A poll from within an event that this one is serving returns at once instead of pumping
    // again.
    if (m_bPolling)
        return false;
    m_bPolling = true;
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
    m_bPolling = false;
    // Reads and clears the flag together, so one press of Escape is reported once.
    return std::exchange(m_bEscapePressed, false);
}

bool CQtWindowSystem::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (m_bPolling)
    {
        switch (type)
        {
        case QEvent::KeyPress:
            // Any key press is swallowed during the poll; only Escape leaves a trace, which
            // PollEscape returns.
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
                m_bEscapePressed = true;
            return true;
        // Nothing but the screen is served while the work runs: no input, no timer.
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::Close:
        case QEvent::Drop:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Timer:
        case QEvent::ContextMenu:
        case QEvent::InputMethod:
            return true;
        default:
            break;
        }
    }
    if (type != QEvent::KeyPress && type != QEvent::MouseButtonPress &&
        type != QEvent::MouseButtonDblClick && type != QEvent::NonClientAreaMouseButtonPress)
        return false;
    CWinApp* app = AfxGetApp();
    // Asked before the view check below, so that a press given to a view is remembered as well and
    // is not offered when the view leaves it to its parents.
    if (!app || !IsFirstDelivery(watched, event))
        return false;
    // A view's window dispatches its own input, the application first.
    if (qobject_cast<CQtViewHost*>(watched) ||
        (watched->parent() && qobject_cast<CQtViewHost*>(watched->parent()) &&
         static_cast<CQtViewHost*>(watched->parent())->viewport() == watched))
        return false;
    MSG msg;
    if (type == QEvent::KeyPress)
    {
        auto* key = static_cast<QKeyEvent*>(event);
        const int vk = VirtualKeyFromQt(key->key(), key->modifiers());
        // A key without a virtual key code cannot be put into a message, so it goes to the widget
        // untouched.
        if (vk == 0)
            return false;
        msg.message = (key->modifiers() & Qt::AltModifier) ? WM_SYSKEYDOWN : WM_KEYDOWN;
        msg.wParam = static_cast<std::uintptr_t>(vk);
        msg.lParam = 1;
        CInputStateScope state(QtInputState(key->modifiers(), QGuiApplication::mouseButtons()));
        return app->PreTranslateMessage(msg);
    }
    auto* mouse = static_cast<QMouseEvent*>(event);
    const bool bNonClient = type == QEvent::NonClientAreaMouseButtonPress;
    switch (mouse->button())
    {
    case Qt::LeftButton:
        msg.message = bNonClient ? WM_NCLBUTTONDOWN : WM_LBUTTONDOWN;
        break;
    case Qt::RightButton:
        msg.message = bNonClient ? WM_NCRBUTTONDOWN : WM_RBUTTONDOWN;
        break;
    case Qt::MiddleButton:
        msg.message = bNonClient ? WM_NCMBUTTONDOWN : WM_MBUTTONDOWN;
        break;
    default:
        return false;
    }
    // Only the left button gets a double-click message; a double click of the right or middle
    // button goes out as another button-down.
    if (type == QEvent::MouseButtonDblClick && mouse->button() == Qt::LeftButton)
        msg.message = WM_LBUTTONDBLCLK;
    const QPointF p = mouse->position();
    // y goes in the high 16 bits and x in the low: x 5, y 2 gives 0x00020005. The mask keeps a
    // negative x from overwriting y, as -1 becomes 0xFFFF.
    msg.lParam = static_cast<std::intptr_t>((static_cast<int>(p.y()) << 16) |
                                            (static_cast<int>(p.x()) & 0xFFFF));
    CInputStateScope state(QtInputState(mouse->modifiers(), mouse->buttons()));
    return app->PreTranslateMessage(msg);
}
