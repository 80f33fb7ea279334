#pragma once
// Acting on the modal window that the call under test opens: poll until it appears, then run
// the test's action on it. A window that never appears fails the test without hanging it.

#include <functional>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

// Rejects `window` should it still be up 10 s from now.
inline void GiveUpOnModal(QWidget* window)
{
    const QPointer<QWidget> watched(window);
    QTimer::singleShot(10000,
                       [watched]
                       {
                           if (!watched || !watched->isVisible())
                               return;
                           ADD_FAILURE() << "the modal window stayed up after the test acted on it";
                           if (auto* d = qobject_cast<QDialog*>(watched.data()))
                               d->done(QDialog::Rejected);
                           else
                               watched->close();
                       });
}

// Once the active modal widget is a T other than `outer`, calls act on it. Polls every
// 10 ms for 5 s at most; then rejects every open dialog so the call under test returns. A
// window that the action meant to close but that is still up 10 s later fails the test and
// is rejected too (a dialog that did not take what the test gave it).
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
                             GiveUpOnModal(found);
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

// Chooses `path` in a file dialog as the user does: its folder, the name typed into the name
// field, then Open or Save. (QFileDialog::selectFile leaves the field alone while it has the
// keyboard, which it has or not depending on what the tests before left active.)
inline void ChooseFile(QFileDialog* dialog, const QString& path)
{
    const QFileInfo info(path);
    dialog->setDirectory(info.absolutePath());
    if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        edit->setText(info.fileName());
    else
        dialog->selectFile(path);
    static_cast<QDialog*>(dialog)->accept(); // QFileDialog hides it
    if (dialog->isVisible())
    {
        ADD_FAILURE() << "the file dialog did not take " << path.toStdString();
        dialog->reject();
    }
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
