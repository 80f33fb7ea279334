#include "platform/PopupMenu.h"

namespace
{
IPopupMenus* s_pPopupMenus = nullptr;
} // namespace

IPopupMenus* PopupMenus()
{
    return s_pPopupMenus;
}

void SetPopupMenus(IPopupMenus* menus)
{
    s_pPopupMenus = menus;
}
