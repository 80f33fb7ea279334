#include "platform/qt/QtModal.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QWidget>

int ExecModal(QDialog& dialog)
{
    const QPointer<QWidget> window = QApplication::activeWindow();
    const QPointer<QWidget> focus = QApplication::focusWidget();
    const int result = dialog.exec();
    // Only the window that is in charge now: the main window, or a dialog this one was over.
    QWidget* modal = QApplication::activeModalWidget();
    if (window && window->isVisible() && (!modal || modal == window))
    {
        window->activateWindow();
        if (focus && focus->isVisible() && focus->window() == window)
            focus->setFocus(Qt::OtherFocusReason);
    }
    return result;
}
