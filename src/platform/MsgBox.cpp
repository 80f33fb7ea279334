#include "platform/MsgBox.h"

#include "resources/StringTable.h"

namespace
{
IMessageBoxes* s_pBoxes = nullptr;

UINT CheckedType(UINT type)
{
    const UINT buttons = type & MB_TYPEMASK;
    if (buttons == MB_OK || buttons == MB_OKCANCEL || buttons == MB_YESNOCANCEL ||
        buttons == MB_YESNO)
        return type;
    return type & ~MB_TYPEMASK;
}
} // namespace

IMessageBoxes* MessageBoxes()
{
    return s_pBoxes;
}

void SetMessageBoxes(IMessageBoxes* boxes)
{
    s_pBoxes = boxes;
}

int MessageBoxCloseAnswer(UINT type)
{
    switch (CheckedType(type) & MB_TYPEMASK)
    {
    case MB_OK:
        return IDOK;
    case MB_YESNO:
        return IDNO;
    default:
        return IDCANCEL;
    }
}

bool MessageBoxHasAnswer(UINT type, int answer)
{
    switch (CheckedType(type) & MB_TYPEMASK)
    {
    case MB_OK:
        return answer == IDOK;
    case MB_OKCANCEL:
        return answer == IDOK || answer == IDCANCEL;
    case MB_YESNO:
        return answer == IDYES || answer == IDNO;
    default:
        return answer == IDYES || answer == IDNO || answer == IDCANCEL;
    }
}

int AfxMessageBox(const std::string& text, UINT type)
{
    type = CheckedType(type);
    if (!s_pBoxes)
        return MessageBoxCloseAnswer(type);
    const int answer = s_pBoxes->Show(text, type);
    return MessageBoxHasAnswer(type, answer) ? answer : MessageBoxCloseAnswer(type);
}

int AfxMessageBox(UINT idPrompt, UINT type)
{
    std::string text;
    if (!LoadResourceString(idPrompt, text))
        return MessageBoxCloseAnswer(type);
    return AfxMessageBox(text, type);
}
