#pragma once
// Message boxes: a text, a set of buttons and an icon; the answer names the button pressed.
// The backend shows them (the Qt one as a QMessageBox with the caption "Tarnel"); tests
// install the headless one, which answers from a script and records every box.

#include <string>
#include <vector>

#include "platform/Types.h"

// Buttons (the low four bits).
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_YESNOCANCEL = 0x0003;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_TYPEMASK = 0x000F;
// Icons.
constexpr UINT MB_ICONSTOP = 0x0010;
constexpr UINT MB_ICONERROR = MB_ICONSTOP;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONINFORMATION = 0x0040;
constexpr UINT MB_ICONMASK = 0x00F0;
// Which button is the default (Enter): the first unless one of these says otherwise.
constexpr UINT MB_DEFBUTTON1 = 0x0000;
constexpr UINT MB_DEFBUTTON2 = 0x0100;
constexpr UINT MB_DEFBUTTON3 = 0x0200;
constexpr UINT MB_DEFMASK = 0x0F00;

// Answers (and the dialog results of DoModal).
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

class IMessageBoxes
{
public:
    IMessageBoxes() = default;
    IMessageBoxes(const IMessageBoxes&) = delete;
    IMessageBoxes& operator=(const IMessageBoxes&) = delete;
    virtual ~IMessageBoxes() = default;
    // Shows the box modally and answers the pressed button's ID. text is UTF-8, as file names
    // and the system's messages are. type is already checked: its button set is one of the
    // four above.
    virtual int Show(const std::string& text, UINT type) = 0;
};

// The installed backend, or null.
IMessageBoxes* MessageBoxes();

// What closing a box (Escape, the close box) answers: OK for MB_OK, No for MB_YESNO,
// Cancel otherwise.
int MessageBoxCloseAnswer(UINT type);
// Whether answer is one of the buttons of type.
bool MessageBoxHasAnswer(UINT type, int answer);
// An unknown button set is shown as MB_OK: the type with its buttons checked.
UINT MessageBoxCheckedType(UINT type);
