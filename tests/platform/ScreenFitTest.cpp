// A restored window that would be out of reach comes back onto a screen; one that still
// shows a usable piece stays where it was.

#include <climits>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ScreenFit.h"

TEST(ScreenFit, ReachableWindowsStayAndLostOnesComeBack)
{
    const std::vector<CRect> two = {CRect(0, 0, 1920, 1080), CRect(1920, 0, 3200, 1024)};
    struct Case
    {
        CRect rect;
        CRect expected;
    };
    const Case cases[] = {
        {CRect(100, 100, 900, 700), CRect(100, 100, 900, 700)},
        // Partly above and left of the screen: kept with its negative coordinates.
        {CRect(-40, -30, 600, 450), CRect(-40, -30, 600, 450)},
        {CRect(-752, 10, 48, 610), CRect(-752, 10, 48, 610)}, // 48 pixels still show
        // On the second screen, and across both.
        {CRect(2000, 100, 2800, 700), CRect(2000, 100, 2800, 700)},
        {CRect(1500, 100, 2300, 700), CRect(1500, 100, 2300, 700)},
        // Larger than both screens together: shrunk to them, the corner kept.
        {CRect(-10, -10, 4000, 3000), CRect(-10, -10, 3190, 1070)},
        {CRect(100, 100, 200100, 700), CRect(100, 100, 3300, 700)},
        // As wide and high as an int reaches, or wider than an int holds.
        {CRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), CRect(0, 0, 1920, 1080)},
        {CRect(-2000000000, 0, 2000000000, 900), CRect(0, 0, 1920, 900)},
        {CRect(INT_MAX - 200000, 0, INT_MAX, 900), CRect(1920, 0, 3200, 900)},
        // Across both screens, wider than either: the user's choice, kept.
        {CRect(100, 100, 3100, 900), CRect(100, 100, 3100, 900)},
        // Only 47 pixels show: moved in just far enough, size kept.
        {CRect(-753, 10, 47, 610), CRect(0, 10, 800, 610)},
        // On a screen that is gone (left of everything, below everything).
        {CRect(-3000, 200, -2200, 800), CRect(0, 200, 800, 800)},
        {CRect(2500, 5000, 3300, 5600), CRect(2400, 424, 3200, 1024)},
        // Too large for the nearest screen once moved: shrunk to it.
        {CRect(5000, 0, 7000, 1500), CRect(1920, 0, 3200, 1024)},
        // Beyond anything a screen shows.
        {CRect(INT_MAX - 10, INT_MAX - 10, INT_MAX, INT_MAX), CRect(3190, 1014, 3200, 1024)},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(BringRectOnScreen(c.rect, two), c.expected)
            << c.rect.left << "," << c.rect.top << " " << c.rect.right << "," << c.rect.bottom;
        EXPECT_TRUE(IsRectReachable(BringRectOnScreen(c.rect, two), two));
    }
}

TEST(ScreenFit, WithoutScreensNothingMoves)
{
    EXPECT_EQ(BringRectOnScreen(CRect(-9000, -9000, -8000, -8000), {}),
              CRect(-9000, -9000, -8000, -8000));
    // A tiny window needs only what it has.
    EXPECT_TRUE(IsRectReachable(CRect(0, 0, 10, 10), {CRect(0, 0, 100, 100)}));
    EXPECT_FALSE(IsRectReachable(CRect(100, 0, 110, 10), {CRect(0, 0, 100, 100)}));
}

TEST(ScreenFit, AFirstStartTakesFourFifthsOfTheScreenCentred)
{
    EXPECT_EQ(FirstStartRect(CRect(0, 0, 1920, 1080)), CRect(192, 108, 1728, 972));
    EXPECT_EQ(FirstStartRect(CRect(1920, 24, 3200, 1024)), CRect(2048, 124, 3072, 924));
    EXPECT_EQ(FirstStartRect(CRect(0, 0, 0, 0)), CRect(0, 0, 0, 0));
}
