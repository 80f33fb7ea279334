/*
 * Keeps the installed pop-up backend, null until one is set.
 */
#include "platform/PopupWindow.h"

namespace
{
IPopupWindows* s_pPopups = nullptr;
} // namespace

IPopupWindows* PopupWindows()
{
    return s_pPopups;
}

void SetPopupWindows(IPopupWindows* popups)
{
    s_pPopups = popups;
}
