#pragma once
// Runs the layer's idle work (RunIdle) whenever the Qt event loop is about to wait. Make one
// after the QApplication; it stops when destroyed.

#include <QMetaObject>

class CQtIdleHook
{
public:
    CQtIdleHook();
    CQtIdleHook(const CQtIdleHook&) = delete;
    CQtIdleHook& operator=(const CQtIdleHook&) = delete;
    ~CQtIdleHook();

    bool IsInstalled() const { return static_cast<bool>(m_connection); }

private:
    QMetaObject::Connection m_connection;
};
