// The view host's drag and drop: a drag out of the window, and the drags over it passed to its
// drop target.

#include "platform/qt/QtViewHost.h"

#include <QCursor>
#include <QDrag>
#include <QDragEnterEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyleHints>

#include "platform/qt/QtKeys.h"
#include "platform/qt/QtTransfer.h"
#include "platform/qt/QtViewHostInternal.h"

namespace
{
DWORD DragKeys(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    return QtInputState(modifiers, buttons).nKeys;
}

// Qt actions other than copy and move, such as a link, have no counterpart here and drop out; a
// source offering only those gives DROPEFFECT_NONE.
DROPEFFECT EffectsOf(Qt::DropActions actions)
{
    DROPEFFECT effects = DROPEFFECT_NONE;
    if (actions & Qt::CopyAction)
        effects |= DROPEFFECT_COPY;
    if (actions & Qt::MoveAction)
        effects |= DROPEFFECT_MOVE;
    return effects;
}

// Qt wants one action, so a mask with both bits set must be narrowed: copy and move together give
// MoveAction. Neither bit gives IgnoreAction.
Qt::DropAction ActionOf(DROPEFFECT effect)
{
    if (effect & DROPEFFECT_MOVE)
        return Qt::MoveAction;
    if (effect & DROPEFFECT_COPY)
        return Qt::CopyAction;
    return Qt::IgnoreAction;
}

// The drag's data as the program's data object.
class CQtDataObject final : public COleDataObject
{
public:
    // Wraps the mime data without owning it. The handlers below build one on the stack for each
    // call to the target, so it must not be kept after that call.
    explicit CQtDataObject(const QMimeData* mime) : m_pMime(mime) {}
    bool IsTextAvailable() const override { return MimeHasText(m_pMime); }
    bool GetText(std::string& out, bool* pFromOtherProgram) const override
    {
        return ReadMimeText(m_pMime, out, pFromOtherProgram);
    }
    bool GetFiles(std::vector<std::string>& out) const override
    {
        out = MimeLocalFiles(m_pMime);
        return !out.empty();
    }

private:
    const QMimeData* m_pMime;
};

// Tells Qt what the target decided for this move. A refusal leaves the event ignored; otherwise
// the action is set before the event is accepted, so that Qt reports this action.
void Answer(QDragMoveEvent* event, DROPEFFECT effect)
{
    if (effect == DROPEFFECT_NONE)
    {
        event->ignore();
        return;
    }
    event->setDropAction(ActionOf(effect));
    event->accept();
}

// Waits with the button held until the pointer is a drag distance away from where it was:
// true then, false when the button came up first.
bool WaitForDragStart(QWidget* widget)
{
    // The button may already be up by the time the drag is asked for; waiting then could miss the
    // release that ends the loop.
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton))
        return false;
    class CWatcher final : public QObject
    {
    public:
        CWatcher(QEventLoop& loop, QPoint start) : m_loop(loop), m_start(start) {}
        bool m_bStarted = false;

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            (void)watched;
            if (event->type() == QEvent::MouseMove)
            {
                const QPoint now = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
                // The distance is the sum of both axes: with a start distance of 10, a pointer 6
                // across and 4 down from the start begins the drag.
                if ((now - m_start).manhattanLength() >=
                    QGuiApplication::styleHints()->startDragDistance())
                {
                    m_bStarted = true;
                    m_loop.quit();
                }
                // Moves are swallowed while waiting, so no window acts on them before it is known
                // whether this is a drag.
                return true;
            }
            // The release still reaches the window, which then places no caret: no drag.
            if (event->type() == QEvent::MouseButtonRelease)
                m_loop.quit();
            return false;
        }

    private:
        QEventLoop& m_loop;
        QPoint m_start;
    };
    QEventLoop loop;
    CWatcher watcher(loop, QCursor::pos());
    (void)widget;
    // Installed on the application, the filter sees the mouse events whichever widget gets them.
    // The local loop keeps events running while the caller waits here.
    qApp->installEventFilter(&watcher);
    loop.exec();
    qApp->removeEventFilter(&watcher);
    return watcher.m_bStarted;
}
} // namespace

void CQtViewHost::SetDropTarget(COleDropTarget* target)
{
    // Without a target, a drag already over the window is forgotten and its timer stopped, so
    // nothing is dispatched to the old target.
    m_pDropTarget = target;
    setAcceptDrops(target != nullptr);
    viewport()->setAcceptDrops(target != nullptr);
    if (!target)
        EndDragOver();
}

DROPEFFECT CQtViewHost::RunDrag(QMimeData* data, DROPEFFECT allowed)
{
    // Owned from the first line, so the early returns free the data. Further down it is released
    // to the QDrag, which owns it from then on.
    std::unique_ptr<QMimeData> owned(data);
    if (!WaitForDragStart(viewport()))
        return DROPEFFECT_NONE;
    Qt::DropActions actions;
    if (allowed & DROPEFFECT_COPY)
        actions |= Qt::CopyAction;
    if (allowed & DROPEFFECT_MOVE)
        actions |= Qt::MoveAction;
    if (!actions)
        return DROPEFFECT_NONE;
    QDrag* drag = new QDrag(viewport());
    drag->setMimeData(owned.release());
    // Blocks until the drop or its cancellation. Move is the default action whenever it is
    // allowed, copy otherwise.
    const Qt::DropAction done =
        drag->exec(actions, (allowed & DROPEFFECT_MOVE) ? Qt::MoveAction : Qt::CopyAction);
    drag->deleteLater();
    // Masked with what the caller allowed, so the answer never holds an effect it did not offer; a
    // cancelled drag gives DROPEFFECT_NONE.
    return EffectsOf(done) & allowed;
}

// Also resets the remembered effect, so a caller that still needs it must copy it first, as
// dropEvent does.
void CQtViewHost::EndDragOver()
{
    m_dragScrollTimer.stop();
    m_pDragData = nullptr;
    m_dragEffect = DROPEFFECT_NONE;
}

// Remembers where the drag is and with what, for the scroll timer; false when nothing here
// takes drops.
bool CQtViewHost::TrackDrag(QDragMoveEvent* event)
{
    if (!m_bCreated || !m_pDropTarget)
    {
        event->ignore();
        return false;
    }
    // Only the pointer is kept; it is valid while the drag is under way, and EndDragOver clears
    // it.
    m_pDragData = event->mimeData();
    m_ptDrag = ToCPoint(event->position());
    m_dwDragKeys = DragKeys(event->modifiers(), event->buttons());
    m_dragAllowed = EffectsOf(event->possibleActions());
    return true;
}

void CQtViewHost::dragEnterEvent(QDragEnterEvent* event)
{
    if (!TrackDrag(event))
        return;
    CQtDataObject data(m_pDragData);
    m_dragEffect = DispatchDragEnter(*m_pDropTarget, data, m_dwDragKeys, m_ptDrag, m_dragAllowed);
    // Taken even when refused now, so that the moves that follow are asked too.
    event->setDropAction(ActionOf(m_dragEffect));
    event->accept();
    if (!m_dragScrollTimer.isActive())
    {
        // The timer is a member used again for each drag: without dropping the earlier connection,
        // a second drag would dispatch twice on each tick.
        m_dragScrollTimer.disconnect();
        connect(&m_dragScrollTimer, &QTimer::timeout, this,
                [this]
                {
                    if (!m_pDropTarget || !m_pDragData)
                        return;
                    // Repeats the last move from the remembered position, keys and allowed
                    // effects, so the target can go on scrolling while the pointer rests and Qt
                    // sends no moves. The new effect is kept for a drop that follows.
                    CQtDataObject rest(m_pDragData);
                    m_dragEffect = DispatchDragOver(*m_pDropTarget, rest, m_dwDragKeys, m_ptDrag,
                                                    m_dragAllowed);
                });
        m_dragScrollTimer.start(static_cast<int>(DragScrollIntervalMs));
    }
}

void CQtViewHost::dragMoveEvent(QDragMoveEvent* event)
{
    if (!TrackDrag(event))
        return;
    CQtDataObject data(m_pDragData);
    m_dragEffect = DispatchDragOver(*m_pDropTarget, data, m_dwDragKeys, m_ptDrag, m_dragAllowed);
    Answer(event, m_dragEffect);
}

void CQtViewHost::dragLeaveEvent(QDragLeaveEvent* event)
{
    event->accept();
    // The target hears of the leave before the drag's state is cleared.
    if (m_bCreated && m_pDropTarget)
        DispatchDragLeave(*m_pDropTarget);
    EndDragOver();
}

void CQtViewHost::dropEvent(QDropEvent* event)
{
    if (!m_bCreated || !m_pDropTarget)
    {
        event->ignore();
        return;
    }
    // Read before EndDragOver resets it. This is the target's latest answer, from an enter, a move
    // or a timer tick. Ending the drag first also keeps the scroll timer from firing should the
    // drop run an event loop.
    const DROPEFFECT effect = m_dragEffect;
    EndDragOver();
    CQtDataObject data(event->mimeData());
    if (DispatchDrop(*m_pDropTarget, data, effect, ToCPoint(event->position())))
    {
        event->setDropAction(ActionOf(effect));
        event->accept();
    }
    else
        event->ignore();
}
