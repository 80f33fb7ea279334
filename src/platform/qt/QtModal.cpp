#include "platform/qt/QtModal.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <QWidget>

namespace
{
// Where the last dialog handed the keyboard back to.
QPointer<QWidget> s_lastWindow;
QPointer<QWidget> s_lastFocus;
} // namespace

QWidget* ModalOwner()
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return s_lastWindow && s_lastWindow->isVisible() ? s_lastWindow.data() : nullptr;
}

int ExecModal(QDialog& dialog)
{
    QPointer<QWidget> window = QApplication::activeWindow();
    QPointer<QWidget> focus = QApplication::focusWidget();
    if (!window)
    {
        window = ModalOwner();
        focus = s_lastFocus;
    }
    const int result = dialog.exec();
    // A box at the start, before any window had the keyboard: it goes to the main window.
    if (!window)
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<QMainWindow*>(top) && top->isVisible())
            {
                window = top;
                break;
            }
    // Only the window that is in charge now: the main window, or a dialog this one was over.
    QWidget* modal = QApplication::activeModalWidget();
    if (window && window->isVisible() && (!modal || modal == window))
    {
        window->activateWindow();
        if (focus && focus->isVisible() && focus->window() == window)
            focus->setFocus(Qt::OtherFocusReason);
        s_lastWindow = window;
        s_lastFocus = focus;
    }
    return result;
}
