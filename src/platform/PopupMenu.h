#pragma once
// Context menus: one popup of a menu resource shown at a point of a window until the user
// chooses an item or dismisses it. The program decides the items' states (through the
// owner's update handlers) and runs the chosen command; the backend only shows the menu
// and reports the choice.

#include "platform/Types.h"

class CWnd;
struct CMenuItem;

// TrackPopupMenu flags.
constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002; // items may be chosen with the right button too

class IPopupMenus
{
public:
    IPopupMenus() = default;
    IPopupMenus(const IPopupMenus&) = delete;
    IPopupMenus& operator=(const IPopupMenus&) = delete;
    virtual ~IPopupMenus() = default;
    // Shows popup's items (their states in flags MIF_GRAYED and nCheck) at pt, in client
    // coordinates of owner's window, and waits until it closes. Answers the chosen command
    // id, 0 when the menu was dismissed.
    virtual UINT TrackPopupMenu(const CMenuItem& popup, UINT flags, CPoint pt, CWnd* owner) = 0;
};

// The installed backend, or null (no menu shows).
IPopupMenus* PopupMenus();
