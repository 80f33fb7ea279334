#pragma once
// Context menus as the program shows them: the items' states from the owner's command route,
// the chosen command sent to the owner. The backend's side is IPopupMenus.

#include "framework/Menu.h"
#include "platform/PopupMenu.h"

// Shows popup at pt (client coordinates of owner), each item enabled and checked as owner's
// command route decides, and sends the chosen command to owner (OnCommand). False when
// nothing was chosen or there is no backend.
bool TrackPopupMenu(const CMenuItem& popup, UINT flags, CPoint pt, CWnd* owner);
