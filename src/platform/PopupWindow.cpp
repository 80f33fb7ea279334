/*
 * Reads the pop-up service from the set in use at each call.
 */
#include "platform/PopupWindow.h"

#include "platform/PlatformServices.h"

IPopupWindows* PopupWindows()
{
    return Services().pPopupWindows;
}
