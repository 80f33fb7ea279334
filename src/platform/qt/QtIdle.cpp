#include "platform/qt/QtIdle.h"

#include <QAbstractEventDispatcher>

#include "framework/Idle.h"
#include "platform/qt/QtViewHost.h"

namespace
{
// The windows paint what waits for paint now, in one go. (Qt's posted paint requests are not
// sent from here: a sending filtered by type wakes the loop again for every other event
// still queued, and one it may not send yet keeps it awake.)
void PaintPending()
{
    CQtViewHost::PaintWaiting();
}
} // namespace

CQtIdleHook::CQtIdleHook()
{
    // Qt's dispatcher says it is about to wait at the start of every pass, before the events
    // that came meanwhile are handled, and the paints they asked for wait behind the other
    // posted events. So a pass goes: the windows show what the last input changed, the
    // menus, bars and panes follow it and show that, and only then does a slice of background
    // work run.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        m_connection = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock,
                                        []
                                        {
                                            PaintPending();
                                            RunIdle(IdleWork::Interface);
                                            PaintPending();
                                            RunIdle(IdleWork::Background);
                                        });
}

CQtIdleHook::~CQtIdleHook()
{
    QObject::disconnect(m_connection);
}
