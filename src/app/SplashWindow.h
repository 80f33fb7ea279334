#pragma once
// CSplashWindow: the picture shown while the main frame comes up. It goes after ten seconds
// or at the first key press or mouse click in any window of the program, whichever comes
// first; that key or click does nothing else.

#include <memory>

#include "framework/Wnd.h"
#include "platform/Gdi.h"

class CFrameWnd;

constexpr int IDB_SPLASH = 136;
constexpr UINT kSplashTimerId = 1;
constexpr UINT kSplashTimeoutMs = 10000;

class CSplashWindow : public CWnd
{
public:
    ~CSplashWindow() override;

    // Whether the splash may be shown in this run.
    static void EnableSplash(bool bEnable = true);
    // Makes and shows the splash, owned by pParentWnd, when it is enabled and none is shown.
    // Without the splash picture nothing is shown.
    static void ShowSplash(CFrameWnd* pParentWnd = nullptr);
    // True (and the splash gone) for a key press or button press while the splash is shown.
    static bool PreTranslateAppMessage(const MSG* pMsg);

    static bool IsSplashEnabled() { return s_bSplashEnabled; }
    static CSplashWindow* GetSplash() { return s_pSplash; }

    // Takes the window away (the object with it) and repaints the main window at once.
    void HideSplash();

    int OnCreate() override;
    void OnDestroy() override;
    bool OnEraseBkgnd(CDC* dc) override;
    void OnPaint(CDC* dc) override;
    void OnTimer(UINT id) override;

protected:
    CSplashWindow() = default;
    bool Create(CWnd* pParentWnd);
    void DestroyWindow();
    // After the window is gone: the splash deletes itself.
    virtual void PostNcDestroy();

    std::unique_ptr<CBitmap> m_bitmap;

    static bool s_bSplashEnabled;
    static CSplashWindow* s_pSplash;
};
