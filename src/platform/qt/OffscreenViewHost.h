#pragma once
// A window for a CWnd on Qt's offscreen platform, for measuring the Qt backend from programs
// that must not see Qt (the benchmarks). The first host makes the offscreen application and
// installs the Qt graphics and key state.

#include <memory>

#include "framework/Wnd.h"

class COffscreenViewHost
{
public:
    explicit COffscreenViewHost(CWnd* wnd);
    ~COffscreenViewHost();
    COffscreenViewHost(const COffscreenViewHost&) = delete;
    COffscreenViewHost& operator=(const COffscreenViewHost&) = delete;

    // Resizes the window so that its client area is width x height pixels.
    void SetClientSize(int width, int height);
    // Paints the whole client area now, as an expose does.
    void RepaintNow();
    // Delivers pending window-system events, the paint of what was invalidated among them.
    void ProcessEvents();
    // A key press as the keyboard sends it, through the window's key handling: a printable
    // ASCII character, or Enter for '\r'.
    void PressKey(char typed);
    // Puts the mouse pointer at this point of the client area (which may lie outside it).
    void MoveCursor(CPoint client);

private:
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};
