// The Qt backend's pieces on their own: the code page, fonts, the drawing context, the host's
// scroll bars, keys and wheel.

#include <string>
#include <vector>

#include <QElapsedTimer>
#include <QFontDatabase>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyleHints>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "QtTestApp.h"
#include "framework/Wnd.h"
#include "platform/qt/CodePage1252.h"
#include "platform/qt/QtDC.h"
#include "platform/qt/QtGraphics.h"
#include "platform/qt/QtViewHost.h"

namespace
{
// Success for all 256 bytes also proves that no two of them share a character, since a shared one
// could lead back to only one byte.
TEST(CodePage1252QtTest, EveryByteSurvivesTheRoundTrip)
{
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // not end.
    for (int b = 0; b < 256; ++b)
    {
        unsigned char back = 0;
        ASSERT_TRUE(
            UnicodeToCodePage1252(CodePage1252ToUnicode(static_cast<unsigned char>(b)), back))
            << b;
        EXPECT_EQ(back, b);
    }
}

TEST(CodePage1252QtTest, KnownCharactersAndGaps)
{
    struct Case
    {
        unsigned char byte;
        char16_t unit;
    };
    // 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no character in the code page. They become the control
    // character of the same number, which is what lets them survive the round trip.
    for (Case c :
         {Case{0x41, u'A'}, Case{0x80, u'\u20AC'}, Case{0x81, u'\u0081'}, Case{0x8D, u'\u008D'},
          Case{0x8F, u'\u008F'}, Case{0x90, u'\u0090'}, Case{0x9D, u'\u009D'},
          Case{0x92, u'\u2019'}, Case{0x9F, u'\u0178'}, Case{0xE9, u'\u00E9'}, Case{0x00, u'\0'}})
        EXPECT_EQ(CodePage1252ToUnicode(c.byte), c.unit) << int(c.byte);

    unsigned char b = 0;
    EXPECT_FALSE(UnicodeToCodePage1252(u'\u0080', b)); // a C1 control 1252 puts a euro on
    EXPECT_FALSE(UnicodeToCodePage1252(u'\u4E2D', b));
    EXPECT_FALSE(UnicodeToCodePage1252(char16_t(0xD83D), b)); // half of a surrogate pair
}

TEST(CodePage1252QtTest, ConversionsKeepNulAndDropStrangers)
{
    const char bytes[] = {'a', '\0', static_cast<char>(0x80), 'b'};
    // The length is passed because the second byte is a NUL, where a C string would end.
    const QString text = BytesToQString(bytes, 4);
    ASSERT_EQ(text.size(), 4);
    EXPECT_EQ(text[1].unicode(), 0);
    EXPECT_EQ(text[2].unicode(), 0x20AC);
    EXPECT_EQ(QStringToBytes(text), std::string(bytes, 4));
    // The last stranger is a surrogate pair: neither of its two units has a byte, so both are
    // dropped and nothing takes their place.
    EXPECT_EQ(QStringToBytes(QString::fromUtf8("x\u4E2Dy\U0001F600z")), "xyz");
}

class QtBackendTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureQtApp(); }
};

// The sign of `height` matters to the tests below: negative is the character height in pixels,
// positive the height of the whole cell, and 0 leaves the size open.
LOGFONT Face(const char* face, int height = 0, int weight = FW_NORMAL, bool italic = false)
{
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = italic ? 1 : 0;
    lf.SetFaceName(face);
    return lf;
}

TEST_F(QtBackendTest, StandInFacesBecomeTheMonospaceFamily)
{
    const QString fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    for (const char* face : {"FixedSys", "fixedsys", "Courier", "", "No Such Face 42"})
    {
        const QFont font = FontFromLogFont(Face(face));
        EXPECT_EQ(font.family(), fixed) << face;
        // Text is laid out in cells of one width, so a font with uneven advances would put
        // characters off the grid.
        EXPECT_TRUE(HasEvenAdvances(font)) << face;
    }
    // An installed face must be kept under its own name; where it is absent there is nothing to
    // compare.
    if (QFontDatabase::hasFamily(QStringLiteral("DejaVu Sans Mono")))
    {
        EXPECT_EQ(FontFromLogFont(Face("DejaVu Sans Mono")).family(),
                  QStringLiteral("DejaVu Sans Mono"));
    }
}

TEST_F(QtBackendTest, StandInFacesTakeTheDesktopsFixedFontAtItsUsualSizeNeverBelowTen)
{
    const QFont desktop = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // A 9-point desktop font gives 10 and a 12-point one stays 12. A font sized in pixels reports
    // -1 as its point size, so it gives 10 too.
    const qreal usual = std::max<qreal>(desktop.pointSizeF(), 10.0);
    // The document's own font (Courier, a 10-pixel cell), the view's (FixedSys, no height)
    // and small cells all read at the desktop's size, not as a few pixels a character.
    for (const LOGFONT& lf : {Face("Courier", 10), Face("FixedSys", 0), Face("Courier", 5),
                              Face("FixedSys", 13), Face("", 1)})
    {
        const QFont font = FontFromLogFont(lf);
        EXPECT_EQ(font.family(), desktop.family()) << lf.lfFaceName << " " << lf.lfHeight;
        EXPECT_DOUBLE_EQ(font.pointSizeF(), usual) << lf.lfFaceName << " " << lf.lfHeight;
        EXPECT_GE(QFontMetrics(font).horizontalAdvance('X'), 7);
    }
}

TEST_F(QtBackendTest, FontSizeWeightAndSlant)
{
    EXPECT_EQ(FontFromLogFont(Face("FixedSys", -16)).pixelSize(), 16);
    // A positive height is the whole cell: the largest font whose line fits in it.
    const QFont cell = FontFromLogFont(Face("FixedSys", 40));
    const int height = QFontMetrics(cell).height();
    EXPECT_LE(height, 40);
    // The lower bound is needed because a tiny font would also fit in 40 pixels and pass the check
    // above.
    EXPECT_GE(height, 35);

    EXPECT_TRUE(FontFromLogFont(Face("Courier", 0, FW_BOLD)).bold());
    EXPECT_FALSE(FontFromLogFont(Face("Courier", 0, FW_NORMAL)).bold());
    EXPECT_TRUE(FontFromLogFont(Face("Courier", 0, FW_NORMAL, true)).italic());

    CQtGraphics graphics;
    std::unique_ptr<CFont> font = graphics.CreateFontIndirect(Face("FixedSys", -13));
    ASSERT_TRUE(font);
    // The font answers with the LOGFONT it was made from, so the sign of the height is not lost to
    // the pixel size computed from it.
    EXPECT_EQ(font->GetLogFont().lfHeight, -13);
}

TEST_F(QtBackendTest, SysColoursComeFromThePalette)
{
    CQtGraphics graphics;
    const QPalette palette = QGuiApplication::palette();
    // Compared with the live palette, not with fixed colours, so the test holds under any desktop
    // theme.
    EXPECT_EQ(graphics.GetSysColor(COLOR_WINDOW), ToColorRef(palette.color(QPalette::Base)));
    EXPECT_EQ(graphics.GetSysColor(COLOR_WINDOWTEXT), ToColorRef(palette.color(QPalette::Text)));
    // COLORREF is 0x00BBGGRR.
    EXPECT_EQ(ToColorRef(QColor(0x12, 0x34, 0x56)), 0x563412u);
    // The top byte is blue, so 0xFF0000 is pure blue here, while Qt's own 0xRRGGBB order would
    // make it red.
    EXPECT_EQ(ToQColor(0xFF0000), QColor(0, 0, 255));
}

TEST_F(QtBackendTest, MarginStripIsCutAndMasked)
{
    CQtGraphics graphics;
    EXPECT_FALSE(graphics.LoadImageList(1, 16, 0xFFFFFF)); // no such picture
    std::unique_ptr<CImageList> images = graphics.LoadImageList(22902, 16, 0xFFFFFF);
    if (!images)
        GTEST_SKIP() << "margin strip not built in";
    // Fourteen images of 16 pixels each, so valid indexes run from 0 to 13.
    EXPECT_EQ(images->GetImageCount(), 14);
    EXPECT_EQ(images->GetImageSize(), CSize(16, 16));
    // White is see-through: drawing image 13 on red leaves its white pixels red.
    QImage canvas(16, 16, QImage::Format_RGB32);
    canvas.fill(Qt::red);
    {
        // The inner scope ends the painting before the canvas is read. The context is declared
        // after the painter it uses and so goes first.
        QPainter painter(&canvas);
        CQtDC dc(&painter);
        EXPECT_TRUE(dc.DrawImage(images.get(), 13, CPoint(0, 0)));
        // One past the last image has to be refused, not drawn from beyond the strip.
        EXPECT_FALSE(dc.DrawImage(images.get(), 14, CPoint(0, 0)));
    }
    // This corner of image 13 is white in the strip, so the red fill must show through.
    EXPECT_EQ(canvas.pixelColor(0, 0), QColor(Qt::red));
}

// Ink (non-background) pixels in the columns [x0, x1) of an image.
int InkIn(const QImage& image, int x0, int x1, QColor background)
{
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = x0; x < x1; ++x)
            if (image.pixelColor(x, y) != background)
                ++ink;
    return ink;
}

// A white canvas and a font for the drawing tests. The member order matters: `font` is built from
// `lf`, so `lf` has to be declared, and thereby initialised, before it.
struct CPaintFixture
{
    CPaintFixture() : font(lf, FontFromLogFont(lf)), image(200, 40, QImage::Format_RGB32)
    {
        image.fill(Qt::white);
    }
    LOGFONT lf = Face("FixedSys", -14);
    CQtFont font;
    QImage image;
};

TEST_F(QtBackendTest, TextCellsAreOpaqueAndNulDoesNotCutTheText)
{
    CPaintFixture f;
    const int cell = f.font.GetCellWidth();
    {
        QPainter painter(&f.image);
        CQtDC dc(&painter);
        dc.SelectFont(&f.font);
        EXPECT_EQ(dc.GetTextExtent("X", 1), CSize(cell, f.font.GetHeight()));
        // The NUL counts as a character of full width. The literal has three characters because b
        // is no octal digit and so cannot extend the escape.
        EXPECT_EQ(dc.GetTextExtent("a\0b", 3).cx, 3 * cell);
        dc.SetBkColor(RGB(255, 255, 0));
        dc.SetTextColor(RGB(0, 0, 255));
        // Without a rectangle or options the background covers the text's own cells and nothing
        // more, which the pixels on both sides of the edge confirm below.
        EXPECT_TRUE(dc.ExtTextOut(0, 0, 0, nullptr, "a\0b", 3));
    }
    // Three cells of yellow background, then white.
    EXPECT_EQ(f.image.pixelColor(3 * cell - 1, 1), QColor(255, 255, 0));
    EXPECT_EQ(f.image.pixelColor(3 * cell, 1), QColor(Qt::white));
    const QColor yellow(255, 255, 0);
    // Cut to the height of the text, because the white canvas under it would otherwise count as
    // ink.
    QImage row = f.image.copy(0, 0, 3 * cell, f.font.GetHeight());
    EXPECT_GT(InkIn(row, 0, cell, yellow), 0);
    EXPECT_GT(InkIn(row, 2 * cell, 3 * cell, yellow), 0) << "the b after the NUL is missing";
}

TEST_F(QtBackendTest, ClippedTextStaysInsideTheClip)
{
    CPaintFixture f;
    const int cell = f.font.GetCellWidth();
    {
        QPainter painter(&f.image);
        CQtDC dc(&painter);
        dc.SelectFont(&f.font);
        dc.SetBkColor(RGB(0, 255, 0));
        // Six characters would reach 6 * cell, so the clip cuts off the last four.
        const CRect clip(0, 0, 2 * cell, 40);
        dc.ExtTextOut(0, 0, ETO_CLIPPED, &clip, "MMMMMM", 6);
    }
    // The background must fill the clip up to its last column; without this check, drawing nothing
    // at all would pass.
    EXPECT_EQ(f.image.pixelColor(2 * cell - 1, 1), QColor(0, 255, 0));
    EXPECT_EQ(InkIn(f.image, 2 * cell, 200, QColor(Qt::white)), 0);
}

TEST_F(QtBackendTest, RowBitmapIsCopiedToTheWindow)
{
    CPaintFixture f;
    {
        QPainter painter(&f.image);
        CQtDC window(&painter);
        std::unique_ptr<CDC> memory = window.CreateCompatibleDC();
        std::unique_ptr<CBitmap> bitmap = window.CreateCompatibleBitmap(100, 10);
        EXPECT_EQ(bitmap->GetSize(), CSize(100, 10));
        // Selecting returns the bitmap selected before, which is null for a new memory context.
        EXPECT_EQ(memory->SelectBitmap(bitmap.get()), nullptr);
        memory->FillSolidRect(CRect(0, 0, 100, 10), RGB(255, 0, 0));
        // Repaints the right half, so columns 0 to 49 are red and 50 to 99 blue.
        memory->FillSolidRect(CRect(50, 0, 100, 10), RGB(0, 0, 255));
        // Copied while the bitmap is still selected, as a paint copies each row.
        EXPECT_TRUE(window.BitBlt(10, 20, 100, 10, memory.get(), 0, 0, SRCCOPY));
        // Starts at source column 45, so the red columns 45 to 49 land on 10 to 14 and blue begins
        // at 15. A copy that ignored the source offset would show red at 15.
        EXPECT_TRUE(window.BitBlt(10, 5, 20, 10, memory.get(), 45, 0, SRCCOPY));
        // `bitmap` is declared after `memory` and is destroyed first, so it is taken out of the
        // context while both still exist.
        EXPECT_EQ(memory->SelectBitmap(nullptr), bitmap.get());
    }
    EXPECT_EQ(f.image.pixelColor(10, 20), QColor(255, 0, 0));
    // The last pixel copied is (10 + 100 - 1, 20 + 10 - 1), and column 110 is already outside.
    EXPECT_EQ(f.image.pixelColor(109, 29), QColor(0, 0, 255));
    EXPECT_EQ(f.image.pixelColor(110, 20), QColor(Qt::white));
    EXPECT_EQ(f.image.pixelColor(14, 5), QColor(255, 0, 0));
    EXPECT_EQ(f.image.pixelColor(15, 5), QColor(0, 0, 255));
}

TEST_F(QtBackendTest, ColoursAndFontsReturnThePreviousOnes)
{
    CPaintFixture f;
    CQtDC dc(nullptr);
    // The first calls show the defaults of a new context, white background and black text. Each
    // later call returns the value it replaces, which is how callers restore a colour or font.
    EXPECT_EQ(dc.SetBkColor(1), RGB(255, 255, 255));
    EXPECT_EQ(dc.SetBkColor(2), 1u);
    EXPECT_EQ(dc.SetTextColor(3), 0u);
    EXPECT_EQ(dc.GetTextColor(), 3u);
    EXPECT_EQ(dc.SelectFont(&f.font), nullptr);
    EXPECT_EQ(dc.SelectFont(nullptr), &f.font);
    // A measuring context measures but draws nothing.
    EXPECT_GT(dc.GetTextExtent("ab", 2).cx, 0);
    EXPECT_FALSE(dc.ExtTextOut(0, 0, 0, nullptr, "ab", 2));
}

// A window that records what the host tells it, and scrolls like a text view when asked.
class CRecordingWnd : public CWnd
{
public:
    // One request as the window received it. `trackPos` is not an argument of the call but what
    // the bar answered during it.
    struct Scroll
    {
        UINT code;
        UINT pos;
        int trackPos;
    };
    std::vector<Scroll> m_aScrolls;
    std::vector<Scroll> m_aHScrolls;
    std::vector<std::string> m_aKeys;
    std::vector<int> m_aWheel;
    // While false, requests are recorded but the bar is not moved, which shows whether the host
    // moves it by itself.
    bool m_bFollow = false;  // answer scroll requests by moving the bar
    bool m_bConsume = false; // PreTranslateMessage takes key presses
    bool m_bCtrlSeen = false;

    // Queries the bar before recording, because the thumb's position during a drag is read from
    // the bar's info. When following, only line-down and the two thumb codes change the position;
    // any other code writes the present one back.
    void OnVScroll(UINT code, UINT pos) override
    {
        SCROLLINFO si;
        GetScrollInfo(SB_VERT, si, SIF_ALL);
        m_aScrolls.push_back({code, pos, si.nTrackPos});
        if (!m_bFollow)
            return;
        int top = si.nPos;
        if (code == SB_LINEDOWN)
            ++top;
        else if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION)
            top = si.nTrackPos;
        SCROLLINFO set;
        // Only the position is marked as valid, so the range and page stay as they are.
        set.fMask = SIF_POS;
        set.nPos = top;
        SetScrollInfo(SB_VERT, set);
    }
    // The track position is not queried here, so it is 0 in every horizontal record.
    void OnHScroll(UINT code, UINT pos) override { m_aHScrolls.push_back({code, pos, 0}); }
    void OnMouseWheel(UINT, int delta, CPoint) override { m_aWheel.push_back(delta); }
    // Logs each message offered, then claims key presses if asked to. A claimed message must go no
    // further, so the log shows whether the host obeyed.
    bool PreTranslateMessage(MSG& msg) override
    {
        m_aKeys.push_back(Name(msg.message) + " " + std::to_string(msg.wParam));
        return m_bConsume && msg.message == WM_KEYDOWN;
    }
    void OnKeyDown(UINT vk, UINT, UINT) override
    {
        m_aKeys.push_back("OnKeyDown " + std::to_string(vk));
        // GetKeyState is negative while the key is down, because that is the top bit of its
        // result.
        m_bCtrlSeen = GetKeyState(VK_CONTROL) < 0;
    }
    // Joins the bytes of one character with dots, so a three-byte character is a single entry such
    // as "OnChar 228.184.173".
    void OnChar(const std::string& ch, UINT, UINT) override
    {
        std::string bytes;
        // Read as unsigned so that bytes from 128 up are not logged as negative numbers.
        for (unsigned char c : ch)
            bytes += (bytes.empty() ? "" : ".") + std::to_string(c);
        m_aKeys.push_back("OnChar " + bytes);
    }
    // Each tick leaves one entry, so a tick delivered after the kill would show as a second one.
    void OnTimer(UINT id) override
    {
        m_aTimers.push_back(id);
        KillTimer(id); // from inside its own tick
    }
    void OnSetFocus() override { ++m_nFocusIn; }
    void OnKillFocus() override { ++m_nFocusOut; }
    std::vector<UINT> m_aTimers;
    int m_nFocusIn = 0;
    int m_nFocusOut = 0;

private:
    static std::string Name(UINT message)
    {
        switch (message)
        {
        case WM_KEYDOWN:
            return "WM_KEYDOWN";
        case WM_KEYUP:
            return "WM_KEYUP";
        case WM_CHAR:
            return "WM_CHAR";
        case WM_SYSKEYDOWN:
            return "WM_SYSKEYDOWN";
        default:
            // An unforeseen message is logged by its number, so it shows up in a failed
            // comparison.
            return std::to_string(message);
        }
    }
};

// `extra` adds flags to the mask; the tests use it for SIF_DISABLENOSCROLL.
SCROLLINFO Info(int nMin, int nMax, UINT page, int pos, UINT extra = 0)
{
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | extra;
    si.nMin = nMin;
    si.nMax = nMax;
    si.nPage = page;
    si.nPos = pos;
    return si;
}

TEST_F(QtBackendTest, ScrollInfoMapsOntoTheBar)
{
    CRecordingWnd wnd;
    CQtViewHost host(&wnd);
    QScrollBar* bar = host.verticalScrollBar();

    host.SetScrollInfo(SB_VERT, Info(0, 99, 30, 10, SIF_DISABLENOSCROLL), true);
    EXPECT_EQ(bar->minimum(), 0);
    // Qt's maximum is the last position of the thumb, 99 - 30 + 1 = 70, whereas nMax counts the
    // last line, 99.
    EXPECT_EQ(bar->maximum(), 70);
    EXPECT_EQ(bar->pageStep(), 30);
    EXPECT_EQ(bar->value(), 10);
    EXPECT_TRUE(bar->isEnabled());

    // The position stays within nMin ... nMax - nPage + 1; GetScrollInfo answers it so.
    host.SetScrollInfo(SB_VERT, Info(0, 99, 30, 95), true);
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    ASSERT_TRUE(host.GetScrollInfo(SB_VERT, si));
    EXPECT_EQ(si.nPos, 70);
    // The range comes back as it was set: 70 is the limit of Qt's bar and must not leak into nMax.
    EXPECT_EQ(si.nMax, 99);
    EXPECT_EQ(si.nPage, 30u);

    // Everything fits: shown but disabled with SIF_DISABLENOSCROLL, hidden without.
    host.SetScrollInfo(SB_VERT, Info(0, 9, 30, 0, SIF_DISABLENOSCROLL), true);
    ASSERT_TRUE(host.GetScrollInfo(SB_VERT, si));
    // 0 to 9 holds ten positions, so the page of 30 is cut to 10.
    EXPECT_EQ(si.nPage, 10u); // a page is never larger than the range
    EXPECT_FALSE(bar->isEnabled());
    EXPECT_EQ(host.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    host.SetScrollInfo(SB_VERT, Info(0, 9, 30, 0), true);
    EXPECT_EQ(host.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

// A bar moved a line at a time shows what a fresh paint of it shows: in a long range most
// steps move the thumb by less than a pixel, some by one; the ends too.
TEST_F(QtBackendTest, ABarMovedALineAtATimeShowsItsPosition)
{
    CRecordingWnd wnd;
    CQtViewHost host(&wnd);
    host.resize(300, 400);
    host.show();
    QScrollBar* bar = host.verticalScrollBar();
    // Reads the pixels really on screen where the bar lies. The loop compares them with
    // bar->grab(), which paints the bar anew, so any part that was not repainted after a move
    // shows as a difference.
    auto onScreen = [&]
    {
        // Lets the pending repaint happen before the screen is read.
        QCoreApplication::processEvents();
        const QPoint origin = bar->mapTo(&host, QPoint(0, 0));
        return host.screen()
            ->grabWindow(host.winId(), origin.x(), origin.y(), bar->width(), bar->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    constexpr int kLines = 3000;
    constexpr int kPage = 30;
    std::vector<int> positions;
    for (int pos = 0; pos <= 40; ++pos)
        positions.push_back(pos);
    // The last position is 3000 - 30 = 2970, so this walks from 2960 up to the end; the next loop
    // steps back from 2969 to 2965.
    for (int pos = kLines - kPage - 10; pos <= kLines - kPage; ++pos)
        positions.push_back(pos);
    for (int pos = kLines - kPage - 1; pos >= kLines - kPage - 5; --pos)
        positions.push_back(pos);
    // One long jump nearly to the top, then a single step onto it.
    positions.push_back(1);
    positions.push_back(0);
    for (int pos : positions)
    {
        host.SetScrollInfo(SB_VERT, Info(0, kLines - 1, kPage, pos, SIF_DISABLENOSCROLL), true);
        const QImage shown = onScreen();
        ASSERT_FALSE(shown.isNull());
        // Both images are brought to the same format first, because images in different formats
        // compare as unequal.
        EXPECT_EQ(shown, bar->grab().toImage().convertToFormat(QImage::Format_RGB32)) << pos;
    }
}

TEST_F(QtBackendTest, BarActionsBecomeScrollRequestsAndTheWindowDecides)
{
    CRecordingWnd wnd;
    CQtViewHost host(&wnd);
    QScrollBar* bar = host.verticalScrollBar();
    host.SetScrollInfo(SB_VERT, Info(0, 99, 30, 10, SIF_DISABLENOSCROLL), true);

    struct Case
    {
        QAbstractSlider::SliderAction action;
        UINT code;
    };
    for (Case c : {Case{QAbstractSlider::SliderSingleStepSub, SB_LINEUP},
                   Case{QAbstractSlider::SliderSingleStepAdd, SB_LINEDOWN},
                   Case{QAbstractSlider::SliderPageStepSub, SB_PAGEUP},
                   Case{QAbstractSlider::SliderPageStepAdd, SB_PAGEDOWN},
                   Case{QAbstractSlider::SliderToMinimum, SB_TOP},
                   Case{QAbstractSlider::SliderToMaximum, SB_BOTTOM}})
    {
        wnd.m_aScrolls.clear();
        // Performs the action as a click on the bar would. By itself a Qt bar would now change its
        // value, for example from 10 to 11 for a single step.
        bar->triggerAction(c.action);
        // Stops the test here if the count is wrong, since the next line reads the first element.
        ASSERT_EQ(wnd.m_aScrolls.size(), 1u);
        EXPECT_EQ(wnd.m_aScrolls[0].code, c.code);
        // The window did not move the bar, so it stays.
        EXPECT_EQ(bar->value(), 10) << c.code;
    }

    wnd.m_bFollow = true;
    wnd.m_aScrolls.clear();
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // The window answers SB_LINEDOWN with 10 + 1, and that answer is what moves the bar.
    EXPECT_EQ(bar->value(), 11);

    // Dragging the thumb: tracking with the track position, then the final position.
    wnd.m_aScrolls.clear();
    // These three calls are a drag: press the thumb, move it, let it go. The move gives the
    // tracking request, and the release gives the final position and then the end of scrolling.
    bar->setSliderDown(true);
    bar->setSliderPosition(40);
    bar->setSliderDown(false);
    ASSERT_EQ(wnd.m_aScrolls.size(), 3u);
    EXPECT_EQ(wnd.m_aScrolls[0].code, SB_THUMBTRACK);
    EXPECT_EQ(wnd.m_aScrolls[0].pos, 40u);
    EXPECT_EQ(wnd.m_aScrolls[0].trackPos, 40);
    EXPECT_EQ(wnd.m_aScrolls[1].code, SB_THUMBPOSITION);
    EXPECT_EQ(wnd.m_aScrolls[1].pos, 40u);
    EXPECT_EQ(wnd.m_aScrolls[2].code, SB_ENDSCROLL);
    EXPECT_EQ(bar->value(), 40);
}

TEST_F(QtBackendTest, WheelDeltasPassAndSidewaysWheelsDriveTheHorizontalBar)
{
    CRecordingWnd wnd;
    CQtViewHost host(&wnd);
    host.resize(300, 200);
    host.SetScrollInfo(SB_HORZ, Info(0, 199, 50, 0, SIF_DISABLENOSCROLL), true);
    // The distance goes in as the angle delta, where 120 is one notch, and the pixel delta stays
    // empty.
    auto wheel = [&](QPoint delta)
    {
        QWheelEvent event(QPointF(10, 10), host.viewport()->mapToGlobal(QPointF(10, 10)), QPoint(),
                          delta, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(host.viewport(), &event);
    };
    wheel(QPoint(0, 60)); // half a notch: the window adds parts up itself
    wheel(QPoint(0, -240));
    EXPECT_EQ(wnd.m_aWheel, (std::vector<int>{60, -240}));
    wheel(QPoint(-120, 0));
    ASSERT_FALSE(wnd.m_aHScrolls.empty());
    // A sideways turn reaches the window as a thumb move on the horizontal bar, and a negative
    // delta raises the position.
    EXPECT_EQ(wnd.m_aHScrolls.back().code, SB_THUMBTRACK);
    // Only the direction is checked; how far one notch goes is left open.
    EXPECT_GT(wnd.m_aHScrolls.back().pos, 0u);
    // Still the two vertical turns: the sideways one must not also arrive as a wheel message.
    EXPECT_EQ(wnd.m_aWheel.size(), 2u);
}

// Sends the press straight to the widget, so no test using it needs the keyboard focus.
void Press(QWidget& widget, int key, Qt::KeyboardModifiers mods, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QCoreApplication::sendEvent(&widget, &press);
}

TEST_F(QtBackendTest, KeysGoThroughPreTranslateThenKeyDownThenChars)
{
    using Keys = std::vector<std::string>;
    // `expected` is the whole log in order, so an extra, missing or misplaced message fails the
    // case.
    struct Case
    {
        int key;
        Qt::KeyboardModifiers mods;
        QString text;
        Keys expected;
    };
    // A key with no virtual-key code, such as Key_Eacute, sends only its characters. The number of
    // WM_CHAR is the code page byte where there is one, 128 for the euro, and otherwise the code
    // point, 20013 for U+4E2D. Delete brings text with it but must give no character, and Alt+5
    // goes out as WM_SYSKEYDOWN without reaching OnKeyDown.
    const std::vector<Case> cases = {
        {Qt::Key_Tab,
         Qt::NoModifier,
         "\t",
         {"WM_KEYDOWN 9", "OnKeyDown 9", "WM_CHAR 9", "OnChar 9"}},
        {Qt::Key_Backtab, Qt::ShiftModifier, "", {"WM_KEYDOWN 9", "OnKeyDown 9"}},
        {Qt::Key_A,
         Qt::NoModifier,
         "a",
         {"WM_KEYDOWN 65", "OnKeyDown 65", "WM_CHAR 97", "OnChar 97"}},
        {Qt::Key_Exclam,
         Qt::ShiftModifier,
         "!",
         {"WM_KEYDOWN 49", "OnKeyDown 49", "WM_CHAR 33", "OnChar 33"}},
        {Qt::Key_Eacute,
         Qt::NoModifier,
         QString::fromUtf8("\u00E9"),
         {"WM_CHAR 233", "OnChar 233"}},
        {Qt::Key_unknown,
         Qt::NoModifier,
         QString::fromUtf8("\u20AC\u4E2D"),
         {"WM_CHAR 128", "OnChar 128", "WM_CHAR 20013", "OnChar 228.184.173"}},
        // What the code page lacks reaches the window as its UTF-8 bytes, for the window to
        // decide; each character is one message.
        {Qt::Key_unknown,
         Qt::NoModifier,
         QString::fromUtf8("\U0001F600\u00E9\u4E2D\u20AC"),
         {"WM_CHAR 128512", "OnChar 240.159.152.128", "WM_CHAR 233", "OnChar 233", "WM_CHAR 20013",
          "OnChar 228.184.173", "WM_CHAR 128", "OnChar 128"}},
        {Qt::Key_Delete, Qt::NoModifier, "\x7f", {"WM_KEYDOWN 46", "OnKeyDown 46"}},
        {Qt::Key_PageDown, Qt::NoModifier, "", {"WM_KEYDOWN 34", "OnKeyDown 34"}},
        {Qt::Key_F3, Qt::NoModifier, "", {"WM_KEYDOWN 114", "OnKeyDown 114"}},
        {Qt::Key_5, Qt::AltModifier, "5", {"WM_SYSKEYDOWN 53"}},
    };
    for (const Case& c : cases)
    {
        // A new window and host for each case, so that no log carries over.
        CRecordingWnd wnd;
        CQtViewHost host(&wnd);
        Press(host, c.key, c.mods, c.text);
        EXPECT_EQ(wnd.m_aKeys, c.expected) << c.key;
    }

    CRecordingWnd wnd;
    wnd.m_bConsume = true;
    CQtViewHost host(&wnd);
    // Control+A brings a control character as its text, which would show up as a WM_CHAR if the
    // host went on after the key was taken.
    Press(host, Qt::Key_A, Qt::ControlModifier, "\x01");
    EXPECT_EQ(wnd.m_aKeys, (Keys{"WM_KEYDOWN 65"})); // taken: no key-down, no character
}

TEST_F(QtBackendTest, KeyStateFollowsTheEvent)
{
    CRecordingWnd wnd;
    CQtViewHost host(&wnd);
    Press(host, Qt::Key_Home, Qt::ControlModifier, "");
    EXPECT_TRUE(wnd.m_bCtrlSeen);
    // The second press has no Control, so the state must come from this event and not linger from
    // the one before.
    Press(host, Qt::Key_Home, Qt::NoModifier, "");
    EXPECT_FALSE(wnd.m_bCtrlSeen);
}
TEST_F(QtBackendTest, CursorShapes)
{
    CRecordingWnd wnd;
    CQtViewHost host(&wnd);
    host.SetCursor(CursorShape::IBeam, 0);
    EXPECT_EQ(host.viewport()->cursor().shape(), Qt::IBeamCursor);
    host.SetCursor(CursorShape::Resource, 1); // no such picture: the arrow
    EXPECT_EQ(host.viewport()->cursor().shape(), Qt::ArrowCursor);
    host.SetCursor(CursorShape::Resource, IDC_MARGIN_CURSOR);
    const QCursor margin = host.viewport()->cursor();
    // Without the picture the shape is not a bitmap, and there is no hot spot to examine.
    if (margin.shape() != Qt::BitmapCursor)
        GTEST_SKIP() << "margin cursor not built in";
    // The hot spot is the tip of an arrow pointing up and to the right.
    const QImage picture = margin.pixmap().toImage();
    const QPoint tip = margin.hotSpot();
    // The hot spot must lie on a pixel that is at least half opaque, that is, on the arrow itself.
    EXPECT_GE(qAlpha(picture.pixel(tip)), 128);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(picture.pixel(x, y)) >= 128)
            {
                // x - y grows towards the upper right, so no solid pixel may exceed the tip's
                // value. With a tip at (9, 1) the limit is 8, and a solid pixel at (10, 1) would
                // give 9 and fail.
                ASSERT_LE(x - y, tip.x() - tip.y()) << x << "," << y;
            }
}

TEST_F(QtBackendTest, TimersTickUntilKilled)
{
    CRecordingWnd wnd;
    CQtViewHost host(&wnd);
    host.SetTimer(7, 1);
    QElapsedTimer clock;
    clock.start();
    // Waits for the first tick, but no longer than 2 seconds, so a timer that never fires fails
    // the test without hanging it.
    while (wnd.m_aTimers.empty() && clock.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    clock.restart();
    // Goes on for 60 ms, long enough for a 1 ms timer to tick again if killing it had no effect.
    while (clock.elapsed() < 60)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(wnd.m_aTimers, (std::vector<UINT>{7}));
}

// A shown, focused host with a caret, or a skip where the platform gives no focus.
TEST_F(QtBackendTest, CaretIsDrawnInvertedOnlyWhileShownAndFocused)
{
    // A blinking caret could be in its dark phase when the viewport is grabbed.
    QGuiApplication::styleHints()->setCursorFlashTime(0); // steady, for the test
    CRecordingWnd wnd;
    CQtViewHost host(&wnd);
    host.resize(200, 100);
    host.show();
    host.activateWindow();
    host.SetFocus();
    QCoreApplication::processEvents();
    if (!host.HasFocus())
        GTEST_SKIP() << "no focus on this platform";
    EXPECT_EQ(wnd.m_nFocusIn, 1);

    host.CreateCaret(2, 16);
    host.SetCaretPos(CPoint(30, 10));
    EXPECT_TRUE(host.VisibleCaretRect().isEmpty()); // made hidden
    host.ShowCaret();
    EXPECT_EQ(host.VisibleCaretRect(), QRect(30, 10, 2, 16));
    const QImage shown = host.viewport()->grab().toImage();
    const QColor base = host.palette().color(QPalette::Base);
    // Inverting a white base gives black; working from the palette keeps the check valid under a
    // dark theme.
    const QColor inverted(255 - base.red(), 255 - base.green(), 255 - base.blue());
    EXPECT_EQ(shown.pixelColor(30, 10), inverted);
    // The caret is 2 wide and 16 high at (30, 10), so (31, 25) is its last pixel and column 32 is
    // already outside.
    EXPECT_EQ(shown.pixelColor(31, 25), inverted);
    EXPECT_EQ(shown.pixelColor(32, 10), base);

    // Hides nest; a caret inside the scrolled area moves with the text.
    host.HideCaret();
    host.HideCaret();
    host.ShowCaret();
    // Two hides and one show leave one hide open, so the caret stays away until the second show.
    EXPECT_TRUE(host.VisibleCaretRect().isEmpty());
    host.ShowCaret();
    const CRect textArea(20, 0, 200, 100);
    host.ScrollWindow(-8, 0, &textArea, &textArea);
    // 30 - 8 = 22, which is still inside the area that begins at 20.
    EXPECT_EQ(host.VisibleCaretRect(), QRect(22, 10, 2, 16));
    host.ScrollWindow(0, 18, nullptr, nullptr);
    // Without rectangles the whole view scrolls, and the caret goes from row 10 to 28.
    EXPECT_EQ(host.VisibleCaretRect(), QRect(22, 28, 2, 16));

    host.clearFocus();
    EXPECT_EQ(wnd.m_nFocusOut, 1);
    // The caret was not hidden by a call: losing the focus is enough to take it off the screen.
    EXPECT_TRUE(host.VisibleCaretRect().isEmpty());
}
} // namespace
