/*
 * Translates Qt's keys, modifiers and mouse buttons into the Windows-style codes and flags the
 * framework layer works with. A key passes through a chain of lookups: keypad keys first, then the
 * letter, digit and function key ranges, then named keys, and last the symbols of a US keyboard,
 * with 0 when nothing matches. Key and button state takes two separate paths: one polls the
 * application when called, the other packs what a single event carried. Nothing here keeps state
 * between calls.
 */
#include "platform/qt/QtKeys.h"

#include <climits>

#include "framework/Wnd.h"

namespace
{
// Virtual keys beyond the ones the program names.
constexpr int kVkPause = 0x13;
constexpr int kVkCapital = 0x14;
constexpr int kVkSnapshot = 0x2C;
constexpr int kVkLeftWin = 0x5B;
constexpr int kVkApps = 0x5D;
constexpr int kVkNumpad0 = 0x60;
constexpr int kVkMultiply = 0x6A;
constexpr int kVkAdd = 0x6B;
constexpr int kVkSubtract = 0x6D;
constexpr int kVkDecimal = 0x6E;
constexpr int kVkDivide = 0x6F;
constexpr int kVkNumLock = 0x90;
constexpr int kVkScroll = 0x91;

// US layout: the key that types a symbol, shifted or not.
int SymbolKey(int key)
{
    switch (key)
    {
    // Qt reports the character typed, so Shift+5 arrives as Key_Percent and has to be led back to
    // '5'. The digit keys' virtual codes are their ASCII characters.
    case Qt::Key_Exclam:
        return '1';
    case Qt::Key_At:
        return '2';
    case Qt::Key_NumberSign:
        return '3';
    case Qt::Key_Dollar:
        return '4';
    case Qt::Key_Percent:
        return '5';
    case Qt::Key_AsciiCircum:
        return '6';
    case Qt::Key_Ampersand:
        return '7';
    case Qt::Key_Asterisk:
        return '8';
    case Qt::Key_ParenLeft:
        return '9';
    case Qt::Key_ParenRight:
        return '0';
    // From here both symbols of one key share a case, so ; and : both give 0xBA whether or not
    // Shift is down.
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
        return 0xBA;
    // Only the main keyboard's plus gets this far with 0xBB: a plus with the keypad modifier has
    // already become kVkAdd in KeypadKey.
    case Qt::Key_Equal:
    case Qt::Key_Plus:
        return 0xBB;
    case Qt::Key_Comma:
    case Qt::Key_Less:
        return 0xBC;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        return 0xBD;
    case Qt::Key_Period:
    case Qt::Key_Greater:
        return 0xBE;
    case Qt::Key_Slash:
    case Qt::Key_Question:
        return 0xBF;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
        return 0xC0;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
        return 0xDB;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
        return 0xDC;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
        return 0xDD;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
        return 0xDE;
    default:
        return 0;
    }
}

// Knows only digits and operators. For anything else, such as the keypad's Enter or its arrows, 0
// sends VirtualKeyFromQt on to the general tables, where keypad Enter becomes VK_RETURN.
int KeypadKey(int key)
{
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return kVkNumpad0 + (key - Qt::Key_0);
    switch (key)
    {
    case Qt::Key_Asterisk:
        return kVkMultiply;
    case Qt::Key_Plus:
        return kVkAdd;
    case Qt::Key_Minus:
        return kVkSubtract;
    // The decimal key types a comma on some layouts, and it is the same key either way.
    case Qt::Key_Period:
    case Qt::Key_Comma:
        return kVkDecimal;
    case Qt::Key_Slash:
        return kVkDivide;
    default:
        return 0;
    }
}
} // namespace

int VirtualKeyFromQt(int key, Qt::KeyboardModifiers modifiers)
{
    // This has to come before the digit range below, which would match keypad digits too: keypad 5
    // gives 0x60 + 5 = 0x65 here, but would give '5' (0x35) there.
    if (modifiers & Qt::KeypadModifier)
        if (const int vk = KeypadKey(key))
            return vk;
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return '0' + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return VK_F1 + (key - Qt::Key_F1);
    switch (key)
    {
    case Qt::Key_Backspace:
        return VK_BACK;
    // Qt turns Shift+Tab into Key_Backtab. Both become VK_TAB, so a caller that cares about the
    // direction must look at the Shift modifier.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
        return VK_MENU;
    case Qt::Key_Pause:
        return kVkPause;
    case Qt::Key_CapsLock:
        return kVkCapital;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Print:
        return kVkSnapshot;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Delete:
        return VK_DELETE;
    case Qt::Key_Meta:
        return kVkLeftWin;
    case Qt::Key_Menu:
        return kVkApps;
    case Qt::Key_NumLock:
        return kVkNumLock;
    case Qt::Key_ScrollLock:
        return kVkScroll;
    default:
        return SymbolKey(key);
    }
}

short QtKeyState(int virtualKey)
{
    // This asks the window system for the modifiers held now, where keyboardModifiers() would give
    // those of the last event received.
    const Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
    const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
    bool down = false;
    switch (virtualKey)
    {
    case VK_SHIFT:
        down = mods & Qt::ShiftModifier;
        break;
    case VK_CONTROL:
        down = mods & Qt::ControlModifier;
        break;
    case VK_MENU:
        down = mods & Qt::AltModifier;
        break;
    case VK_LBUTTON:
        down = buttons & Qt::LeftButton;
        break;
    case VK_RBUTTON:
        down = buttons & Qt::RightButton;
        break;
    default:
        break;
    }
    // SHRT_MIN has just the top bit set, so a key that is down reads as negative, as with
    // GetKeyState. The low toggle bit stays clear, and keys outside the switch read as up.
    return down ? SHRT_MIN : 0;
}

void InstallQtKeyState()
{
    SetKeyStateSource(&QtKeyState);
}

// Uses only its arguments, so the result describes the event even if the keys have changed since.
// Ctrl with the left button gives MK_CONTROL | MK_LBUTTON; Alt has no MK_ flag and goes into bAlt.
InputState QtInputState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    InputState state;
    if (modifiers & Qt::ShiftModifier)
        state.nKeys |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        state.nKeys |= MK_CONTROL;
    if (buttons & Qt::LeftButton)
        state.nKeys |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        state.nKeys |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        state.nKeys |= MK_MBUTTON;
    state.bAlt = (modifiers & Qt::AltModifier) != 0;
    return state;
}
