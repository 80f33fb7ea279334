#pragma once
// Runs a modal Qt dialog and gives the keyboard back to the window and widget that had it.
// A window manager usually does this when the dialog closes; without one (a bare X server)
// the keys would go nowhere until the user clicks.

class QDialog;
class QWidget;

int ExecModal(QDialog& dialog);

// The window a dialog about to open belongs to: the active one, or, while the activation
// handed back after the last dialog has not arrived yet (a bare X server), the window it was
// handed to. Null when neither is there.
QWidget* ModalOwner();
