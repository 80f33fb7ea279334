#pragma once
// Acting on the modal window that the call under test opens: poll until it appears, then run
// the test's action on it. A window that never appears fails the test without hanging it.

#include <functional>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

// Once the active modal widget is a T other than `outer`, calls act on it. Polls every
// 10 ms for 5 s at most; then rejects every open dialog so the call under test returns.
template <class T> void WhenModal(std::function<void(T*)> act, QWidget* outer = nullptr)
{
    auto* timer = new QTimer;
    auto* clock = new QElapsedTimer;
    clock->start();
    QObject::connect(timer, &QTimer::timeout,
                     [timer, clock, act, outer]
                     {
                         T* found = qobject_cast<T*>(QApplication::activeModalWidget());
                         if (found && found != outer)
                         {
                             timer->stop();
                             timer->deleteLater();
                             delete clock;
                             act(found);
                             return;
                         }
                         if (clock->elapsed() < 5000)
                             return;
                         timer->stop();
                         timer->deleteLater();
                         delete clock;
                         ADD_FAILURE() << "no modal window of the expected kind appeared";
                         for (QWidget* w : QApplication::topLevelWidgets())
                             if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                                 d->done(QDialog::Rejected);
                     });
    timer->start(10);
}

// Types text as a user would: replaces the selection (all of it) key by key.
inline void TypeInto(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(edit, &del);
    for (QChar c : text)
    {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
}

inline void PressKey(QWidget* w, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}
