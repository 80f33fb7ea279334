#pragma once
// Pop-up windows: top-level windows without a frame or title that belong to another window
// of the program, such as the splash screen. The backend makes the window, hosts the CWnd in
// it (paint, timers) and takes it away again; what the window shows and when it goes is the
// program's.

#include <memory>

#include "platform/Gdi.h"
#include "platform/Types.h"

class CWnd;

class IPopupWindows
{
public:
    IPopupWindows() = default;
    IPopupWindows(const IPopupWindows&) = delete;
    IPopupWindows& operator=(const IPopupWindows&) = delete;
    virtual ~IPopupWindows() = default;

    // Makes wnd a visible pop-up window with a client area of exactly `size` at (0, 0),
    // owned by owner (null: by nobody), binds it and sends it OnCreate. False when the
    // window cannot be made or OnCreate answers -1; wnd is then no window.
    virtual bool CreatePopup(CWnd& wnd, CWnd* owner, CSize size) = 0;
    // Centres the pop-up over its owner when that is shown, else on the screen.
    virtual void CenterPopup(CWnd& wnd) = 0;
    // Gives the pop-up's client area the size of `screen` and puts it there, in screen
    // coordinates; where that would leave the screen the pop-up moves up by `flipBy` pixels
    // (above the line it was put under) or left until it fits.
    virtual void PlacePopup(CWnd& wnd, const CRect& screen, int flipBy) = 0;
    // Sends OnDestroy, unbinds wnd and removes its window. Safe from inside wnd's own
    // handlers (a timer, a paint). Does nothing for a wnd that is no pop-up.
    virtual void DestroyPopup(CWnd& wnd) = 0;
    // The picture of bitmap resource `id` as a bitmap a memory context can select; null
    // when the program holds no such bitmap.
    virtual std::unique_ptr<CBitmap> LoadBitmap(int id) = 0;
};

// The installed backend, or null (no pop-up can then be made).
IPopupWindows* PopupWindows();
