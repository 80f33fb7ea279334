// A text view in the Qt host on a real Perl file: painted into an image, its keyword, comment,
// string and number runs show in their colours at the cells the parser puts them in; scrolling
// through the host paints what a full repaint paints.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyleHints>
#include <gtest/gtest.h>

#include "QtTestApp.h"
#include "perl/PerlParser.h"
#include "platform/qt/QtGraphics.h"
#include "platform/qt/QtViewHost.h"
#include "textbuffer/TextBuffer.h"
#include "textview/TextView.h"

namespace
{
class CPerlTestView final : public CTextView
{
public:
    explicit CPerlTestView(CTextBuffer* buffer) : m_pDocBuffer(buffer) {}
    ParseCookie ColorizeLine(ParseCookie start, int line, TextBlock* runs, int& runCount) override
    {
        return ParsePerlLine(start, GetLineChars(line), GetLineLength(line), runs, runCount);
    }
    CTextBuffer* FindTextBuffer() override { return m_pDocBuffer; }

private:
    CTextBuffer* m_pDocBuffer;
};

// The machine's own Perl library if it has one, else the fixture beside this test.
std::string PerlFile()
{
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::is_directory("/usr/share/perl", ec))
        for (const auto& entry : fs::directory_iterator("/usr/share/perl", ec))
        {
            const fs::path candidate = entry.path() / "File" / "Temp.pm";
            if (fs::is_regular_file(candidate, ec))
                return candidate.string();
        }
    return std::string(TARNEL_TEST_DATA) + "/platform/qt/sample.pl";
}

// One shown window with a Perl view on a file, caret steady.
struct CShownView
{
    explicit CShownView(const std::string& path)
    {
        EnsureQtApp();
        QGuiApplication::styleHints()->setCursorFlashTime(0);
        loaded = buffer.LoadFile(path.c_str());
        host = std::make_unique<CQtViewHost>(&view);
        host->resize(1000, 700);
        host->show();
        view.OnInitialUpdate();
        QCoreApplication::processEvents();
    }
    ~CShownView() { host.reset(); }

    QImage Render()
    {
        return host->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // What the window shows now, painted piece by piece as events came.
    QImage OnScreen()
    {
        QCoreApplication::processEvents();
        const QPoint origin = host->viewport()->mapTo(host.get(), QPoint(0, 0));
        const QSize size = host->viewport()->size();
        return host->screen()
            ->grabWindow(host->winId(), origin.x(), origin.y(), size.width(), size.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    CTextBuffer buffer;
    CPerlTestView view{&buffer};
    std::unique_ptr<CQtViewHost> host;
    bool loaded = false;
};

struct ColouredRun
{
    int line;
    int start;
    int end;
    int color;
};

// Every coloured run of the file, as the parser makes them.
std::vector<ColouredRun> ParseFile(CTextBuffer& buffer)
{
    std::vector<ColouredRun> all;
    ParseCookie cookie = 0;
    std::vector<TextBlock> blocks;
    for (int line = 0; line < buffer.GetLineCount(); ++line)
    {
        const int length = buffer.GetLineLength(line);
        blocks.assign(static_cast<size_t>(3 * length + 2), TextBlock{0, 0});
        int count = 0;
        cookie = ParsePerlLine(cookie, buffer.GetLineChars(line), length,
                               length ? blocks.data() : nullptr, count);
        for (int i = 0; i < count; ++i)
        {
            const int end = i + 1 < count ? blocks[i + 1].start : length;
            if (end > blocks[i].start)
                all.push_back({line, blocks[i].start, end, blocks[i].color});
        }
    }
    return all;
}

int CountColour(const QImage& image, const QRect& rect, QColor colour)
{
    int found = 0;
    const QRect r = rect & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (image.pixelColor(x, y) == colour)
                ++found;
    return found;
}

// Which of `colours` the text in `cell` is drawn in. Antialiased glyph pixels lie between the
// background and the text colour, so the ink summed over the cell points from the background
// towards the text colour; the colour whose direction fits best wins. -1 for an empty cell.
int TextColourIn(const QImage& image, const QRect& cell, QColor back,
                 const std::vector<int>& colours, CTextView& view)
{
    double ink[3] = {0, 0, 0};
    const QRect r = cell & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
        {
            const QColor p = image.pixelColor(x, y);
            ink[0] += back.red() - p.red();
            ink[1] += back.green() - p.green();
            ink[2] += back.blue() - p.blue();
        }
    const double inkLength = std::sqrt(ink[0] * ink[0] + ink[1] * ink[1] + ink[2] * ink[2]);
    if (inkLength < 255)
        return -1;
    int best = -1;
    double bestFit = -2;
    for (int colour : colours)
    {
        const QColor c = ToQColor(view.GetSchemeColor(colour));
        const double d[3] = {double(back.red() - c.red()), double(back.green() - c.green()),
                             double(back.blue() - c.blue())};
        const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        const double fit = (ink[0] * d[0] + ink[1] * d[1] + ink[2] * d[2]) / (length * inkLength);
        if (fit > bestFit)
        {
            bestFit = fit;
            best = colour;
        }
    }
    return best;
}

TEST(ViewQtTest, PerlRunsShowInTheirColoursWhereTheParserPutsThem)
{
    const std::string path = PerlFile();
    CShownView shown(path);
    ASSERT_TRUE(shown.loaded) << path;
    CPerlTestView& view = shown.view;
    CTextBuffer& buffer = shown.buffer;
    shown.host->clearFocus(); // no caret over the cells
    const std::vector<ColouredRun> runs = ParseFile(buffer);

    // Both schemes, the same way.
    for (ColorSchemeChoice scheme : {ColorSchemeChoice::Classic, ColorSchemeChoice::Dark})
        for (int color : {ColorKeyword, ColorComment, ColorString, ColorNumber, ColorNormalText})
        {
            view.SetColorScheme(scheme);
            SCOPED_TRACE(color + 100 * static_cast<int>(scheme));
            // The first run of this colour with something visible in it, scrolled to the top.
            std::optional<ColouredRun> found;
            int first = 0;
            for (const ColouredRun& run : runs)
            {
                if (run.color != color)
                    continue;
                const char* chars = buffer.GetLineChars(run.line);
                int i = run.start;
                while (i < run.end && (chars[i] == ' ' || chars[i] == '\t'))
                    ++i;
                if (i < run.end && view.ColumnOfChar(run.line, run.end) < view.GetVisibleColumns())
                {
                    found = run;
                    first = i;
                    break;
                }
            }
            ASSERT_TRUE(found) << "no such run in " << path;
            view.ScrollVertTo(found->line, true);
            ASSERT_EQ(view.GetFirstVisibleLine(), found->line);

            const QImage image = shown.Render();
            const int cw = view.GetColumnWidth();
            const int rh = view.GetRowHeight();
            const QColor expected = ToQColor(view.GetSchemeColor(color));
            const int x0 = view.MarginWidth() + view.ColumnOfChar(found->line, first) * cw;
            const int x1 = view.MarginWidth() + view.ColumnOfChar(found->line, found->end) * cw;
            EXPECT_GT(CountColour(image, QRect(x0, 0, x1 - x0, rh), expected), 0)
                << path << ":" << found->line + 1 << " column " << first;
            // Its first character sits in its own cell, drawn in that colour.
            const std::vector<int> palette = {ColorKeyword, ColorComment, ColorString, ColorNumber,
                                              ColorNormalText};
            EXPECT_EQ(TextColourIn(image, QRect(x0, 0, cw, rh),
                                   ToQColor(view.GetSchemeColor(ColorBackground)), palette, view),
                      color)
                << path << ":" << found->line + 1 << " column " << first;
            // Right of the line's end the row shows the whitespace colour.
            const int tail =
                view.MarginWidth() + view.GetExpandedLineLength(found->line) * cw + cw / 2;
            if (tail < image.width())
            {
                EXPECT_EQ(image.pixelColor(tail, rh / 2),
                          ToQColor(view.GetSchemeColor(ColorWhitespace)));
            }
            EXPECT_EQ(image.pixelColor(1, 1), ToQColor(view.GetSchemeColor(ColorSelMargin)));
        }
    // Keyword blue is COLORREF 0xFF0000: blue in the high byte.
    view.SetColorScheme(ColorSchemeChoice::Classic);
    EXPECT_EQ(ToQColor(view.GetSchemeColor(ColorKeyword)), QColor(0, 0, 255));
    EXPECT_EQ(ToQColor(view.GetSchemeColor(ColorNumber)), QColor(128, 0, 0));
}

// Following the desktop, a view takes Dark as soon as the desktop's palette turns dark, and
// Classic again when it turns light.
TEST(ViewQtTest, FollowingTheDesktopFollowsAPaletteChange)
{
    CShownView shown(PerlFile());
    ASSERT_TRUE(shown.loaded);
    shown.host->clearFocus();
    const QPalette light = QGuiApplication::palette();
    shown.view.SetColorScheme(ColorSchemeChoice::FollowDesktop);
    QPalette dark = light;
    dark.setColor(QPalette::Base, QColor(35, 38, 41));
    dark.setColor(QPalette::Text, QColor(239, 240, 241));
    QApplication::setPalette(dark);
    QCoreApplication::processEvents();
    const ColorSchemeId underDark = shown.view.GetColorScheme();
    // The top pixel row of a text row lies above the glyphs.
    const QColor backUnderDark = shown.Render().pixelColor(shown.view.MarginWidth() + 2, 0);
    QPalette bright = light;
    bright.setColor(QPalette::Base, Qt::white);
    bright.setColor(QPalette::Text, Qt::black);
    QApplication::setPalette(bright);
    QCoreApplication::processEvents();
    const ColorSchemeId underLight = shown.view.GetColorScheme();
    QApplication::setPalette(light);
    QCoreApplication::processEvents();
    EXPECT_EQ(underDark, ColorSchemeId::Dark);
    EXPECT_EQ(backUnderDark,
              ToQColor(SchemeColor(ColorSchemeId::Dark, ColorBackground, DesktopColors())));
    EXPECT_EQ(underLight, ColorSchemeId::Classic);
}

TEST(ViewQtTest, ScrollBarsFollowTheViewAndDriveIt)
{
    CShownView shown(PerlFile());
    ASSERT_TRUE(shown.loaded);
    CPerlTestView& view = shown.view;
    QScrollBar* vbar = shown.host->verticalScrollBar();
    const int lines = view.GetLineCount();
    const int rows = view.GetVisibleRows();
    ASSERT_GT(lines, rows);
    EXPECT_EQ(rows, shown.host->viewport()->height() / view.GetRowHeight());
    EXPECT_EQ(vbar->maximum(), lines - rows);
    EXPECT_EQ(vbar->pageStep(), rows);

    vbar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(view.GetFirstVisibleLine(), rows - 1);
    // The view may scroll past the bar's end (its last line at the top); the bar stops there.
    EXPECT_EQ(vbar->value(), std::min(rows - 1, vbar->maximum()));

    vbar->setSliderDown(true);
    vbar->setSliderPosition(5);
    EXPECT_EQ(view.GetFirstVisibleLine(), 5); // tracking scrolls at once
    vbar->setSliderDown(false);
    EXPECT_EQ(view.GetFirstVisibleLine(), 5);
    EXPECT_EQ(vbar->value(), 5);

    vbar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(view.GetFirstVisibleLine(), lines - rows + 1);
    vbar->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(view.GetFirstVisibleLine(), 0);
}

TEST(ViewQtTest, ScrollingPaintsWhatAFullRepaintPaints)
{
    CShownView shown(PerlFile());
    ASSERT_TRUE(shown.loaded);
    CPerlTestView& view = shown.view;
    shown.host->resize(400, 300); // narrow enough for long lines to scroll sideways
    const QImage start = shown.OnScreen();
    ASSERT_FALSE(start.isNull());
    ASSERT_EQ(start, shown.Render()) << "the screen grab does not show the window";

    QScrollBar* vbar = shown.host->verticalScrollBar();
    QScrollBar* hbar = shown.host->horizontalScrollBar();
    vbar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    vbar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(shown.OnScreen(), shown.Render()) << "vertical";
    ASSERT_TRUE(hbar->isEnabled());
    // The margin must stay put while the text moves under it.
    hbar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    hbar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(view.GetLeftColumn(), 2);
    EXPECT_EQ(shown.OnScreen(), shown.Render()) << "horizontal";
    hbar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(shown.OnScreen(), shown.Render()) << "back";
    vbar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(shown.OnScreen(), shown.Render()) << "page";
    EXPECT_NE(shown.OnScreen(), start);
}

// Counts the paints a widget gets.
class CPaintCounter final : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// Keys queued at once are all handled before the view paints, and a single key still paints
// without waiting for another; what waited for paint when the text scrolled shows where the
// text went.
TEST(ViewQtTest, QueuedKeysPaintOnceAndAScrollKeepsWhatWaitedForPaint)
{
    CShownView shown(PerlFile());
    ASSERT_TRUE(shown.loaded);
    CPerlTestView& view = shown.view;
    shown.host->setFocus();
    ASSERT_EQ(shown.OnScreen(), shown.Render()) << "the screen grab does not show the window";
    CPaintCounter counter;
    shown.host->viewport()->installEventFilter(&counter);
    const auto pageDowns = [&](int count)
    {
        for (int i = 0; i < count; ++i)
            QCoreApplication::postEvent(
                shown.host.get(),
                new QKeyEvent(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier));
        counter.paints = 0;
        // The keys, then the paint they asked for (posted while they were handled).
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    };
    const int rows = view.GetVisibleRows();
    ASSERT_GT(view.GetLineCount(), 12 * rows);
    pageDowns(10);
    EXPECT_GE(view.GetFirstVisibleLine(), 9 * (rows - 1));
    EXPECT_GE(counter.paints, 1);
    EXPECT_LE(counter.paints, 2);
    EXPECT_EQ(shown.OnScreen(), shown.Render()) << "after ten keys";
    const int top = view.GetFirstVisibleLine();
    pageDowns(1);
    EXPECT_GT(view.GetFirstVisibleLine(), top);
    EXPECT_EQ(counter.paints, 1);
    EXPECT_EQ(shown.OnScreen(), shown.Render()) << "after one key";

    // A line changed and the text scrolled by a line before any paint.
    const int line = view.GetFirstVisibleLine() + 3;
    int endLine = 0;
    int endChar = 0;
    ASSERT_TRUE(
        shown.buffer.InsertTextNoUndo(nullptr, line, 0, "my $inserted = 1; ", endLine, endChar));
    shown.host->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(shown.OnScreen(), shown.Render()) << "changed, then scrolled";
    shown.host->viewport()->removeEventFilter(&counter);
}

TEST(ViewQtTest, UnderscoresShowAtEverySize)
{
    // Some faces put "_" below the descent they declare: a row cut at that descent lost them.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "tarnel_underscores.pl";
    std::ofstream(file, std::ios::binary) << "____\n";
    CShownView shown(file.string());
    std::filesystem::remove(file);
    ASSERT_TRUE(shown.loaded);
    const std::string face =
        QFontDatabase::systemFont(QFontDatabase::FixedFont).family().toStdString();
    for (int pixels = 8; pixels <= 40; ++pixels)
    {
        SCOPED_TRACE(pixels);
        LOGFONT lf;
        lf.SetFaceName(face.c_str());
        lf.lfHeight = -pixels;
        shown.view.SetBaseFont(lf);
        const QImage image = shown.Render();
        const QColor back = ToQColor(shown.view.GetSchemeColor(ColorBackground));
        const int cw = shown.view.GetColumnWidth();
        // Past the first cell: the caret stands there.
        const QRect row(shown.view.MarginWidth() + cw, 0, 3 * cw, shown.view.GetRowHeight());
        EXPECT_LT(CountColour(image, row, back), row.width() * row.height());
    }
}

TEST(ViewQtTest, NulByteDoesNotCutTheLine)
{
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "tarnel_nul_line.pl";
    {
        std::ofstream out(file, std::ios::binary);
        out.write("ab\0cd\nxy\n", 9);
    }
    CShownView shown(file.string());
    std::filesystem::remove(file);
    ASSERT_TRUE(shown.loaded);
    ASSERT_EQ(shown.buffer.GetLineLength(0), 5);
    const QImage image = shown.Render();
    const int cw = shown.view.GetColumnWidth();
    const int rh = shown.view.GetRowHeight();
    const QColor back = ToQColor(shown.view.GetSchemeColor(ColorBackground));
    const int m = shown.view.MarginWidth();
    auto ink = [&](int column, int columns)
    {
        const QRect cells(m + column * cw, 0, columns * cw, rh);
        return cells.width() * cells.height() - CountColour(image, cells, back);
    };
    EXPECT_GT(ink(3, 1), 0) << "the c after the NUL";
    EXPECT_GT(ink(4, 1), 0) << "the d after the NUL";
    EXPECT_EQ(ink(5, 10), 0);
}
} // namespace
