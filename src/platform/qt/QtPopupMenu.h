#pragma once
// Context menus on Qt: a QMenu built from the popup's items, run with QMenu::exec at the
// point mapped from the owner's window to the screen.

#include "framework/Menu.h"
#include "platform/PopupMenu.h"

class CQtPopupMenus final : public IPopupMenus
{
public:
    UINT TrackPopupMenu(const CMenuItem& popup, UINT flags, CPoint pt, CWnd* owner) override;
};
