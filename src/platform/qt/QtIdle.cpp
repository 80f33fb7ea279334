#include "platform/qt/QtIdle.h"

#include <QAbstractEventDispatcher>

#include "framework/Idle.h"

CQtIdleHook::CQtIdleHook()
{
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        m_connection = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock,
                                        [] { RunIdle(); });
}

CQtIdleHook::~CQtIdleHook()
{
    QObject::disconnect(m_connection);
}
