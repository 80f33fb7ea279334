#pragma once
// Keys and buttons as the program knows them: Qt keys become virtual key codes, and the key
// state source answers from the input event being handled (or from the window system).

#include <optional>

#include <QGuiApplication>

// The virtual key code of a Qt key, 0 when it has none. Symbols map to the key that types
// them on a US keyboard (Shift+1 is '1'), as the key tables name keys, not characters.
int VirtualKeyFromQt(int key, Qt::KeyboardModifiers modifiers);

// The key state source the Qt backend installs (SetKeyStateSource).
short QtKeyState(int virtualKey);
void InstallQtKeyState();

// While alive, GetKeyState answers from these modifiers and buttons: the state that came with
// the input event being dispatched, which is also right for events a test synthesises.
class CInputStateScope
{
public:
    CInputStateScope(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
    ~CInputStateScope();
    CInputStateScope(const CInputStateScope&) = delete;
    CInputStateScope& operator=(const CInputStateScope&) = delete;

private:
    std::optional<Qt::KeyboardModifiers> m_oldModifiers;
    std::optional<Qt::MouseButtons> m_oldButtons;
};
