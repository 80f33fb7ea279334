/*
 * Reads the menu service from the set in use at each call.
 */
#include "platform/PopupMenu.h"

#include "platform/PlatformServices.h"

IPopupMenus* PopupMenus()
{
    return Services().pPopupMenus;
}
