#pragma once
// Runs a modal Qt dialog and gives the keyboard back to the window and widget that had it.
// A window manager usually does this when the dialog closes; without one (a bare X server)
// the keys would go nowhere until the user clicks.

class QDialog;

int ExecModal(QDialog& dialog);
