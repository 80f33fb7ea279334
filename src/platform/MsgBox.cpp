/*
 * Holds the rules about button sets that do not depend on how a box is shown. Each of them first
 * reduces the type to a known set, so they agree on what an unknown one means.
 */
#include "platform/MsgBox.h"

#include "platform/PlatformServices.h"

namespace
{
UINT CheckedTypeOf(UINT type)
{
    const UINT buttons = type & MB_TYPEMASK;
    if (buttons == MB_OK || buttons == MB_OKCANCEL || buttons == MB_YESNOCANCEL ||
        buttons == MB_YESNO)
        return type;
    // Clears only the button bits, which leaves MB_OK; icon and default button stay: 0x0025
    // becomes 0x0020.
    return type & ~MB_TYPEMASK;
}
} // namespace

IMessageBoxes* MessageBoxes()
{
    return Services().pMessageBoxes;
}

int MessageBoxCloseAnswer(UINT type)
{
    switch (CheckedTypeOf(type) & MB_TYPEMASK)
    {
    case MB_OK:
        return IDOK;
    case MB_YESNO:
        return IDNO;
    // Only the two sets with a Cancel button get here, as unknown ones have become MB_OK.
    default:
        return IDCANCEL;
    }
}

bool MessageBoxHasAnswer(UINT type, int answer)
{
    switch (CheckedTypeOf(type) & MB_TYPEMASK)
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

UINT MessageBoxCheckedType(UINT type)
{
    return CheckedTypeOf(type);
}
