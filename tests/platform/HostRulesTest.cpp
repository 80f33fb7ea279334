// The window-system cases on the headless window host, and what only a headless test can
// set up: two windows on one screen.

#include <gtest/gtest.h>

#include "HostRulesCases.h"
#include "platform/headless/HeadlessWindowHost.h"

namespace
{
class CHeadlessDriver final : public hostrules::IHostDriver
{
public:
    CHeadlessDriver() { EXPECT_TRUE(m_host.Create(m_wnd)); }
    hostrules::CProbeWnd& Probe() override { return m_wnd; }
    void Key(int vk, UINT keys, bool alt, const std::string& typed) override
    {
        // The headless keyboard types what the real one does.
        if (!alt)
        {
            EXPECT_EQ(TypedChars(vk, keys), typed);
        }
        m_host.PressKey(vk, keys, alt);
    }
    void Type(const std::string& typed, bool bHeldKey) override
    {
        if (bHeldKey)
            m_host.PressKey(0, 0, false, typed, true);
        else
            m_host.TypeChars(typed);
    }
    void Mouse(MouseAction action, MouseButton button, CPoint pt, UINT keys) override
    {
        switch (action)
        {
        case MouseAction::Down:
            m_host.MouseDown(pt, button, keys);
            break;
        case MouseAction::Up:
            m_host.MouseUp(pt, button, keys);
            break;
        case MouseAction::Move:
            m_host.MouseMove(pt, keys);
            break;
        case MouseAction::DoubleClick:
            m_host.DoubleClick(pt, button, keys);
            break;
        }
    }
    void LoseFocus() override
    {
        m_host.Focus(true);
        m_host.Focus(false);
    }
    bool CaretVisible() override { return m_host.m_caret.IsVisible(); }
    CPoint CaretPos() override { return m_host.m_caret.Pos(); }
    bool BarShown(int bar) override { return m_host.m_bars[bar].IsShown(); }
    CursorShape Cursor() override { return m_host.m_cursor; }

    hostrules::CProbeWnd m_wnd;
    CHeadlessWindowHost m_host{300, 200};
};
} // namespace

TEST(HostRules, ScrollBars)
{
    CHeadlessDriver driver;
    hostrules::RunScrollCases(driver);
}

TEST(HostRules, Caret)
{
    CHeadlessDriver driver;
    hostrules::RunCaretCases(driver);
}

TEST(HostRules, Keys)
{
    CHeadlessDriver driver;
    hostrules::RunKeyCases(driver);
}

TEST(HostRules, TypedText)
{
    CHeadlessDriver driver;
    hostrules::RunTextCases(driver);
}

TEST(HostRules, Mouse)
{
    CHeadlessDriver driver;
    hostrules::RunMouseCases(driver);
}

TEST(HostRules, TheCapturingWindowGetsTheMouseInItsOwnCoordinates)
{
    CHeadlessDriver left, right;
    left.m_host.m_ptOrigin = CPoint(0, 0);
    right.m_host.m_ptOrigin = CPoint(300, 0);
    left.m_host.MouseDown(CPoint(290, 10));
    ASSERT_TRUE(left.m_wnd.HasCapture());
    left.m_wnd.m_log.clear();
    // The pointer crosses into the right window, button still down: the left one hears of it.
    right.m_host.MouseMove(CPoint(10, 12));
    right.m_host.MouseUp(CPoint(10, 12));
    EXPECT_EQ(left.m_wnd.m_log,
              (std::vector<std::string>{"move 310,12 - - captured", "lup 310,12 - - captured"}));
    EXPECT_TRUE(right.m_wnd.m_log.empty());
    // Released: each window hears its own again.
    right.m_host.MouseMove(CPoint(10, 12));
    EXPECT_EQ(right.m_wnd.m_log, (std::vector<std::string>{"setcursor", "move 10,12 - -"}));
}

TEST(HostRules, OneWindowAtATimeHoldsTheMouse)
{
    CHeadlessDriver a, b;
    a.m_wnd.SetCapture();
    b.m_wnd.SetCapture();
    EXPECT_FALSE(a.m_wnd.HasCapture());
    EXPECT_FALSE(a.m_host.m_bCapture);
    EXPECT_TRUE(b.m_wnd.HasCapture());
    a.m_host.Destroy(); // a window going away while another holds the mouse changes nothing
    EXPECT_TRUE(b.m_wnd.HasCapture());
    b.m_host.Destroy();
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

TEST(HostRules, AnEventsKeyStateWinsWhileItIsHandled)
{
    SetHeadlessKeyDown(VK_SHIFT, true);
    EXPECT_EQ(hostrules::HeldKeys(), "S");
    {
        CInputStateScope scope(InputState{MK_CONTROL, false});
        EXPECT_EQ(hostrules::HeldKeys(), "C"); // the event's state wins while it is handled
    }
    EXPECT_EQ(hostrules::HeldKeys(), "S");
    ReleaseHeadlessKeys();
}
