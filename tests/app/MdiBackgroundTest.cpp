// The picture behind the document windows: where its copies go, what the MDI client and the
// child frame draw, and what happens without the picture.

#include <vector>

#include <gtest/gtest.h>

#include "app/ChildFrame.h"
#include "app/MdiClient.h"
#include "platform/headless/HeadlessDC.h"
#include "platform/headless/HeadlessServices.h"
#include "platform/headless/HeadlessWindowHost.h"

namespace
{
// Keeps the corners in the order they were drawn and leaves out the other kinds of call, so
// comparing the result with a list checks the drawing order as well, but not the size of a copy.
std::vector<CPoint> Blits(const CHeadlessDrawLog& log)
{
    std::vector<CPoint> points;
    for (const CHeadlessDrawCall& call : log.calls)
        if (call.kind == CHeadlessDrawCall::Blit)
            points.emplace_back(call.rect.left, call.rect.top);
    return points;
}

// Goes down a column before moving to the next: xs {0, 72} and ys {0, 72} give (0,0), (0,72),
// (72,0), (72,72). The vectors are compared element by element, so the painting code must lay its
// copies in this order too.
std::vector<CPoint> Grid(std::vector<int> xs, std::vector<int> ys)
{
    std::vector<CPoint> points;
    for (int x : xs)
        for (int y : ys)
            points.emplace_back(x, y);
    return points;
}
} // namespace

TEST(BackgroundTiles, PositionsForTiledAndCentredPictures)
{
    struct Case
    {
        CSize client;
        bool bTile;
        std::vector<CPoint> expected;
    };
    // The picture is 72 by 72. Centred in 200x100 it starts at (200-72)/2 = 64 and (100-72)/2 =
    // 14. In 51x31 the halves of -21 and -41 become -10 and -20; rounding down would give -11 and
    // -21.
    const Case cases[] = {
        // Centred: the middle of the client, rounding toward zero.
        {{200, 100}, false, {{64, 14}}},
        {{201, 101}, false, {{64, 14}}},
        // A client smaller than the picture shows its middle part.
        {{50, 30}, false, {{-11, -21}}},
        {{51, 31}, false, {{-10, -20}}},
        // Tiled from the corner; a width that is no multiple of 72 cuts the last column.
        {{144, 72}, true, Grid({0, 72}, {0})},
        {{145, 73}, true, Grid({0, 72, 144}, {0, 72})},
        {{1, 1}, true, Grid({0}, {0})},
        {{0, 300}, true, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BackgroundTilePositions(CSize(72, 72), c.client, c.bTile), c.expected)
            << c.client.cx << "x" << c.client.cy << (c.bTile ? " tiled" : " centred");
    // A picture without width gives no positions, since a tiling step of zero would never reach
    // the client's edge.
    EXPECT_TRUE(BackgroundTilePositions(CSize(0, 72), CSize(500, 500), true).empty());
}

TEST(MdiClient, PaintsItsPictureOverTheAreasOwnBackground)
{
    // Declared first so that it outlives the client: picture 131 comes from these services.
    CHeadlessServicesScope services;
    CHeadlessWindowHost host;
    host.m_rcClient = CRect(0, 0, 150, 80);
    CMdiClient client;
    client.AttachHost(&host);
    ASSERT_TRUE(client.SetBitmap(131));
    EXPECT_EQ(client.GetBitmapSize(), CSize(72, 72));

    // The DC writes into the host's own log, which is why the checks read host.m_log.
    CHeadlessDC dc(host.m_log, host.m_cell);
    client.SetTile(true);
    EXPECT_TRUE(client.OnEraseBkgnd(&dc));
    EXPECT_EQ(Blits(*host.m_log), Grid({0, 72, 144}, {0, 72}));
    // Nothing is filled: the area's own background stays under the picture.
    for (const CHeadlessDrawCall& call : host.m_log->calls)
        EXPECT_NE(call.kind, CHeadlessDrawCall::Fill);

    // Without this, calls[0] below would still be the first copy of the tiled paint.
    host.m_log->Clear();
    client.SetTile(false);
    client.m_crBackground = RGB(10, 20, 30);
    EXPECT_TRUE(client.OnEraseBkgnd(&dc));
    ASSERT_FALSE(host.m_log->calls.empty());
    EXPECT_EQ(host.m_log->calls[0].kind, CHeadlessDrawCall::Fill);
    EXPECT_EQ(host.m_log->calls[0].color, RGB(10, 20, 30));
    // (150-72)/2 = 39 and (80-72)/2 = 4.
    EXPECT_EQ(Blits(*host.m_log), std::vector<CPoint>{CPoint(39, 4)});

    // A resize repaints the whole area, erasing first.
    host.m_invalidations.clear();
    client.OnSize(0, 300, 200);
    EXPECT_EQ(host.m_invalidations.size(), 1u);
    client.AttachHost(nullptr);
}

TEST(MdiClient, UnknownPictureLeavesOnlyTheDefaultBackground)
{
    CHeadlessServicesScope services;
    CHeadlessWindowHost host;
    CMdiClient client;
    client.AttachHost(&host);
    ASSERT_TRUE(client.SetBitmap(131));
    // A failed load also drops the picture loaded before it, rather than keeping the old one.
    EXPECT_FALSE(client.SetBitmap(4242));
    EXPECT_FALSE(client.HasBitmap());
    CHeadlessDC dc(host.m_log, host.m_cell);
    host.m_log->Clear();
    EXPECT_TRUE(client.OnEraseBkgnd(&dc));
    EXPECT_TRUE(host.m_log->calls.empty());
    client.AttachHost(nullptr);
}

TEST(ChildFrame, TilesThePictureAndGoesWithoutIt)
{
    CHeadlessServicesScope services;
    {
        CChildFrame frame;
        // The frame has its picture as soon as it is built, with no host and no call to load it.
        ASSERT_TRUE(frame.HasBackground());
        CHeadlessWindowHost host;
        host.m_rcClient = CRect(0, 0, 100, 150);
        frame.AttachHost(&host);
        CHeadlessDC dc(host.m_log, host.m_cell);
        EXPECT_TRUE(frame.OnEraseBkgnd(&dc));
        EXPECT_EQ(Blits(*host.m_log), Grid({0, 72}, {0, 72, 144}));
        // The host is declared after the frame and so destroyed before it; detaching keeps the
        // frame from holding a pointer to a dead host.
        frame.AttachHost(nullptr);
    }
    // Must come before the second frame is built, as that is when it would find the picture.
    services.Popups().m_bitmaps.erase(131);
    CChildFrame bare;
    EXPECT_FALSE(bare.HasBackground());
    CHeadlessWindowHost host;
    bare.AttachHost(&host);
    CHeadlessDC dc(host.m_log, host.m_cell);
    bare.OnEraseBkgnd(&dc);
    EXPECT_TRUE(Blits(*host.m_log).empty());
    bare.AttachHost(nullptr);
}
