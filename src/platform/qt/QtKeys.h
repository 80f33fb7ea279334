#pragma once
// Keys and buttons as the program knows them: Qt keys become virtual key codes, and events
// carry the input state the layer dispatches them with.

#include <QGuiApplication>

#include "framework/InputDispatch.h"

// The virtual key code of a Qt key, 0 when it has none. Symbols map to the key that types
// them on a US keyboard (Shift+1 is '1'), as the key tables name keys, not characters.
int VirtualKeyFromQt(int key, Qt::KeyboardModifiers modifiers);

// The key state source the Qt backend installs (SetKeyStateSource): the live state, for
// calls outside an input event.
short QtKeyState(int virtualKey);
void InstallQtKeyState();

// The layer's input state of an event (CInputStateScope makes GetKeyState answer from it,
// which is also right for events a test synthesises).
InputState QtInputState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
