#include "platform/qt/QtIdle.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>

#include "framework/Idle.h"

namespace
{
// The windows paint what waits for paint now, all in one go.
void PaintPending()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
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
