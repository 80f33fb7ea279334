#pragma once
// How keyboard and mouse input reaches a window. A window host turns its events into these
// calls and nothing more, so that a key or a click means the same on the desktop and in a
// headless test:
//
//   key press → the application's and the window's PreTranslateMessage (the view's key
//   table, then its frames' key tables) → the window's OnKeyDown → each typed character as
//   WM_CHAR, offered to PreTranslateMessage, then OnChar.
//
//   mouse message → the window holding the capture (or the one under the pointer; outside
//   its client area only the capturing window hears of it) → WM_SETCURSOR when nobody holds
//   the capture → PreTranslateMessage → the button or move handler.
//
// Every handler reads Shift, Ctrl, Alt and the buttons through GetKeyState as they were when
// the event happened.

#include <string>

#include "framework/Wnd.h"

// Modifier keys and buttons held: MK_SHIFT, MK_CONTROL, MK_LBUTTON, MK_RBUTTON, MK_MBUTTON,
// and Alt apart, as the mouse messages' flags carry no Alt.
struct InputState
{
    UINT nKeys = 0;
    bool bAlt = false;
};

// While alive, GetKeyState answers VK_SHIFT, VK_CONTROL, VK_MENU and the buttons from state;
// other keys still come from the backend's source. Scopes nest.
class CInputStateScope
{
public:
    explicit CInputStateScope(const InputState& state);
    ~CInputStateScope();
    CInputStateScope(const CInputStateScope&) = delete;
    CInputStateScope& operator=(const CInputStateScope&) = delete;

private:
    const InputState* m_pPrevious;
    InputState m_state;
};

struct KeyPress
{
    int vk = 0; // virtual key code
    InputState state;
    bool bAutoRepeat = false;
    // What the keyboard types for this key, often nothing, as UTF-8.
    std::string chars;
};

enum class KeyRoute
{
    Translated, // a PreTranslateMessage (a key table) took it: nothing is typed
    Dispatched, // went to OnKeyDown, and its characters to OnChar
    Unhandled,  // an Alt combination nobody took: it belongs to the menus
};

KeyRoute DispatchKeyPress(CWnd& wnd, const KeyPress& key);
// WM_KEYUP (WM_SYSKEYUP with Alt), offered to PreTranslateMessage only.
void DispatchKeyRelease(CWnd& wnd, int vk, const InputState& state);
// Text typed, as UTF-8, with a key press or without one of its own (an input method, a dead
// key): each character as one WM_CHAR, then OnChar in the window's encoding. The message's
// wParam is the code point in a UTF-8 window (U+FFFD for a byte of no valid sequence, which
// goes alone) and the byte in a code-page one, so a key table's ASCII entries match either. A
// character the code page has no byte for reaches OnChar as its UTF-8 bytes, its code point in
// wParam, for the window to decide; a byte of no valid sequence goes alone as that byte. Stops
// when the window goes away.
void DispatchChars(CWnd& wnd, const std::string& bytes, bool bAutoRepeat);

enum class MouseAction
{
    Move,
    Down,
    Up,
    DoubleClick,
};

enum class MouseButton
{
    None,
    Left,
    Right,
    Middle,
    Back,    // the mouse's back and forward buttons (X1 and X2)
    Forward,
};

struct MouseInput
{
    MouseAction action = MouseAction::Move;
    MouseButton button = MouseButton::None;
    CPoint pt;        // in client coordinates of the window the host serves
    InputState state; // after the event: a released button is no longer held
};

// wnd is the window of the host that received the event.
void DispatchMouse(CWnd& wnd, const MouseInput& input);
// WM_SETFOCUS / WM_KILLFOCUS.
void DispatchFocus(CWnd& wnd, bool bGained);
