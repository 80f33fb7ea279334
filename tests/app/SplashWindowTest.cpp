// The splash window: shown once while enabled, over its owner, with the splash picture; gone
// after its timer or at the first key or button press, which does nothing else.

#include <gtest/gtest.h>

#include "app/SplashWindow.h"
#include "framework/Frame.h"
#include "framework/WinApp.h"
#include "platform/headless/HeadlessServices.h"

namespace
{
// These tests drive the static functions of CSplashWindow against headless popup windows, then
// read back what was created, drawn, timed and destroyed. The current splash and the enabled flag
// are static and outlive a single test, so the fixture enables the splash before each test and
// hides and disables it afterwards. The services member is built before the constructor body and
// destroyed after the destructor body, so a splash still up at the end is hidden while its popup
// backend and owner exist. Tests reach the popup through Shown() and its host, which paints and
// fires timers on demand.
class SplashTest : public ::testing::Test
{
protected:
    SplashTest() { CSplashWindow::EnableSplash(true); }
    ~SplashTest() override
    {
        // Null when the test itself removed the splash or never got one.
        if (CSplashWindow* splash = CSplashWindow::GetSplash())
            splash->HideSplash();
        CSplashWindow::EnableSplash(false);
    }

    CHeadlessPopupWindows& Popups() { return m_services.Popups(); }
    CHeadlessPopupWindows::Popup* Shown()
    {
        // Two popups give null just as none does, so a non-null result also proves there is
        // exactly one.
        auto live = Popups().Live();
        return live.size() == 1 ? live[0] : nullptr;
    }

    CHeadlessServicesScope m_services;
    CFrameWnd m_owner; // no window: the owner only has to be named
};
} // namespace

TEST_F(SplashTest, ShowsThePictureCentredOverItsOwnerWithATenSecondTimer)
{
    CSplashWindow::ShowSplash(&m_owner);
    CSplashWindow* splash = CSplashWindow::GetSplash();
    ASSERT_NE(splash, nullptr);
    CHeadlessPopupWindows::Popup* popup = Shown();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->pWnd, splash);
    EXPECT_EQ(popup->pOwner, &m_owner);
    EXPECT_EQ(popup->size, CSize(288, 123));
    EXPECT_TRUE(popup->bCentered);
    // The whole map is compared, so a second timer would fail here as well as a wrong id or
    // interval.
    EXPECT_EQ(popup->host->m_timers, (std::map<UINT, UINT>{{1u, 10000u}}));
    EXPECT_GE(popup->host->m_nUpdateWindowCalls, 1); // painted at once

    popup->host->Paint();
    const auto& calls = popup->host->m_log->calls;
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, CHeadlessDrawCall::Blit);
    EXPECT_EQ(calls[0].rect, CRect(0, 0, 288, 123));
    EXPECT_EQ(calls[0].pt, CPoint(0, 0));
}

TEST_F(SplashTest, OnlyOneSplashAndNoneWhenDisabled)
{
    CSplashWindow::ShowSplash(&m_owner);
    CSplashWindow* first = CSplashWindow::GetSplash();
    // The pointer alone could match after a destroy and a create at the same address; the creation
    // count rules that out.
    CSplashWindow::ShowSplash(&m_owner);
    EXPECT_EQ(CSplashWindow::GetSplash(), first);
    EXPECT_EQ(Popups().m_nCreated, 1);
    first->HideSplash();

    CSplashWindow::EnableSplash(false);
    CSplashWindow::ShowSplash(&m_owner);
    EXPECT_EQ(CSplashWindow::GetSplash(), nullptr);
    EXPECT_EQ(Popups().m_nCreated, 1);
}

TEST_F(SplashTest, TimerTakesItAway)
{
    CSplashWindow::ShowSplash(nullptr);
    ASSERT_NE(Shown(), nullptr);
    // The id must match the one the splash set when shown, which the first test pins to 1.
    Shown()->host->FireTimer(1);
    EXPECT_EQ(CSplashWindow::GetSplash(), nullptr);
    EXPECT_TRUE(Popups().Live().empty());
    EXPECT_EQ(Popups().m_nDestroyed, 1);
}

TEST_F(SplashTest, FirstKeyOrButtonPressOnlyRemovesTheSplash)
{
    const UINT presses[] = {WM_KEYDOWN,     WM_SYSKEYDOWN,    WM_LBUTTONDOWN,   WM_RBUTTONDOWN,
                            WM_MBUTTONDOWN, WM_NCLBUTTONDOWN, WM_NCRBUTTONDOWN, WM_NCMBUTTONDOWN};
    for (UINT message : presses)
    {
        // Shown anew in each round, because the press before took the last one away.
        CSplashWindow::ShowSplash(&m_owner);
        ASSERT_NE(CSplashWindow::GetSplash(), nullptr);
        MSG msg{message, 0, 0};
        // True means the message was consumed, so the press does not reach the window under the
        // splash.
        EXPECT_TRUE(CSplashWindow::PreTranslateAppMessage(&msg)) << std::hex << message;
        EXPECT_EQ(CSplashWindow::GetSplash(), nullptr) << std::hex << message;
        // With the splash gone the same press goes on as usual.
        EXPECT_FALSE(CSplashWindow::PreTranslateAppMessage(&msg)) << std::hex << message;
    }
    EXPECT_TRUE(Popups().Live().empty());
}

TEST_F(SplashTest, OtherMessagesPassAndLeaveTheSplash)
{
    CSplashWindow::ShowSplash(&m_owner);
    const UINT others[] = {WM_KEYUP,         WM_CHAR,
                           WM_SYSKEYUP,      WM_SYSCHAR,
                           WM_MOUSEMOVE,     WM_LBUTTONUP,
                           WM_LBUTTONDBLCLK, WM_RBUTTONUP,
                           WM_MBUTTONUP,     0x0206 /* right double click */,
                           0x00A0,           0};
    for (UINT message : others)
    {
        MSG msg{message, 0, 0};
        EXPECT_FALSE(CSplashWindow::PreTranslateAppMessage(&msg)) << std::hex << message;
    }
    EXPECT_FALSE(CSplashWindow::PreTranslateAppMessage(nullptr));
    // False is also the answer when no splash is up, so only this shows that none of the messages
    // removed it.
    EXPECT_NE(CSplashWindow::GetSplash(), nullptr);
    EXPECT_EQ(Popups().Live().size(), 1u);
}

TEST_F(SplashTest, HidingRepaintsTheMainWindowAtOnce)
{
    CWinApp app;
    CFrameWnd main;
    CHeadlessWindowHost mainHost;
    main.AttachHost(&mainHost);
    app.m_pMainWnd = &main;
    CSplashWindow::ShowSplash(&main);
    // Read after showing, so that only updates caused by the hiding are counted.
    const int before = mainHost.m_nUpdateWindowCalls;
    MSG msg{WM_LBUTTONDOWN, 0, 0};
    EXPECT_TRUE(CSplashWindow::PreTranslateAppMessage(&msg));
    EXPECT_EQ(CSplashWindow::GetSplash(), nullptr);
    EXPECT_EQ(mainHost.m_nUpdateWindowCalls, before + 1);
    // The locals go in reverse order, host first and app last, so both pointers are cleared before
    // what they point to is destroyed.
    app.m_pMainWnd = nullptr;
    main.AttachHost(nullptr);
}

TEST_F(SplashTest, MissingPictureOrFailedWindowMeansNoSplash)
{
    Popups().m_bitmaps.erase(136);
    CSplashWindow::ShowSplash(&m_owner);
    EXPECT_EQ(CSplashWindow::GetSplash(), nullptr);
    EXPECT_TRUE(Popups().Live().empty());

    // The picture is back, so the next failure can come only from creating the window.
    Popups().m_bitmaps[136] = CSize(288, 123);
    Popups().m_bFailCreate = true;
    CSplashWindow::ShowSplash(&m_owner);
    EXPECT_EQ(CSplashWindow::GetSplash(), nullptr);

    Popups().m_bFailCreate = false;
    CSplashWindow::ShowSplash(&m_owner); // a later try is not blocked by the failed one
    EXPECT_NE(CSplashWindow::GetSplash(), nullptr);
}

TEST_F(SplashTest, WithoutPopupBackendNothingIsShown)
{
    PlatformServices without = Services();
    // Only the popup backend is taken out of the copy; the scope is local and ends before the
    // fixture's destructor runs.
    without.pPopupWindows = nullptr;
    const CServicesScope scope(without);
    CSplashWindow::ShowSplash(&m_owner);
    EXPECT_EQ(CSplashWindow::GetSplash(), nullptr);
}
