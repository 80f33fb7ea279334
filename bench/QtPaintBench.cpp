// The text view painting one full screen of real Perl (60 rows of 120 columns) through the Qt
// backend on Qt's offscreen platform: the window's own paint, as an expose or scroll asks it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "PerlCorpus.h"
#include "Utf8BenchText.h"
#include "perl/PerlParser.h"
#include "platform/qt/OffscreenViewHost.h"
#include "textbuffer/TextBuffer.h"
#include "textview/TextView.h"

namespace
{
class CBenchPerlView : public CTextView
{
public:
    ParseCookie ColorizeLine(ParseCookie start, int line, TextBlock* runs, int& runCount) override
    {
        return ParsePerlLine(start, GetLineChars(line), GetLineLength(line), runs, runCount);
    }
};

// About 100 KB of the machine's Perl library (generated Perl when it has none).
std::string PerlCorpus()
{
    constexpr std::size_t kBytes = 100 * 1024;
    std::string text;
    for (const auto& path : PerlLibraryFiles())
    {
        std::ifstream in(path, std::ios::binary);
        text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (text.size() >= kBytes)
            break;
    }
    while (text.size() < kBytes)
        text += "sub f { my ($x, $y) = @_; # add\n\treturn $x + 0x1F + \"str\"; }\n";
    // The buffer breaks lines at CR: each LF becomes CR LF, or the text would be one line.
    std::string lines;
    lines.reserve(text.size() + text.size() / 16);
    for (char c : text)
    {
        if (c == '\n')
            lines += '\r';
        lines += c;
    }
    return lines;
}

struct CQtBenchSetup
{
    CTextBuffer buffer;
    CBenchPerlView view;
    std::unique_ptr<COffscreenViewHost> host;

    explicit CQtBenchSetup(const std::string& text = PerlCorpus())
    {
        buffer.CreateEmpty(CrlfUnix);
        int endLine = 0;
        int endChar = 0;
        buffer.InsertTextNoUndo(nullptr, 0, 0, text.c_str(), endLine, endChar);
        host = std::make_unique<COffscreenViewHost>(&view);
        view.AttachBuffer(&buffer);
        // A viewport of exactly 60 rows and 120 columns beside the margin.
        host->SetClientSize(view.MarginWidth() + 120 * view.GetColumnWidth(),
                            60 * view.GetRowHeight());
        view.ScrollVertTo(200, true);
        host->RepaintNow();
    }
    ~CQtBenchSetup() { host.reset(); }
};

CQtBenchSetup& Setup()
{
    static CQtBenchSetup* s_pSetup = new CQtBenchSetup; // lives with the application
    return *s_pSetup;
}

void Label(benchmark::State& state, CQtBenchSetup& s, const char* what)
{
    state.SetLabel(std::to_string(s.view.GetVisibleRows()) + " x " +
                   std::to_string(s.view.GetVisibleColumns()) + ", " + what);
}

void BM_QtPaintFullScreen(benchmark::State& state)
{
    CQtBenchSetup& s = Setup();
    for (auto _ : state)
        s.host->RepaintNow();
    Label(state, s, "states cached");
}
BENCHMARK(BM_QtPaintFullScreen)->Unit(benchmark::kMicrosecond);

// After an edit in the top row every visible line is parsed again.
void BM_QtPaintFullScreenReparsed(benchmark::State& state)
{
    CQtBenchSetup& s = Setup();
    for (auto _ : state)
    {
        s.view.OnTextChange(nullptr, nullptr, UpdateOneLine, 200);
        s.host->RepaintNow();
    }
    Label(state, s, "states from the top row on stale");
}
BENCHMARK(BM_QtPaintFullScreenReparsed)->Unit(benchmark::kMicrosecond);

// A screen of Perl with non-ASCII comments and strings read as Windows-1252 (0) and as UTF-8
// (1): the same bytes, drawn as bytes or as characters on the cell grid.
void BM_QtPaintNonAsciiScreen(benchmark::State& state)
{
    static CQtBenchSetup* s_pSetup = new CQtBenchSetup(MakeUtf8PerlText(100 * 1024));
    CQtBenchSetup& s = *s_pSetup;
    s.buffer.SetEncoding(state.range(0) ? TextEncoding::Utf8 : TextEncoding::Windows1252);
    s.host->RepaintNow();
    for (auto _ : state)
        s.host->RepaintNow();
    Label(state, s, state.range(0) ? "UTF-8" : "Windows-1252");
}
BENCHMARK(BM_QtPaintNonAsciiScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Scrolling one line down and back: two small moves with only a row painted afresh each, as
// the mouse wheel and the arrow keys do it.
void BM_QtScrollOneLine(benchmark::State& state)
{
    CQtBenchSetup& s = Setup();
    for (auto _ : state)
    {
        s.view.ScrollVertTo(201, true);
        s.view.ScrollVertTo(200, true);
    }
    Label(state, s, "two scrolls");
}
BENCHMARK(BM_QtScrollOneLine)->Unit(benchmark::kMicrosecond);

// A character typed at the end of a line in the middle of the screen and taken out again, each with
// the paint of what it invalidated: the line keeps its end state, so the rows below keep
// their colours.
void BM_QtTypeCharacterPaint(benchmark::State& state)
{
    CQtBenchSetup& s = Setup();
    const int line = 230;
    int endLine = 0;
    int endChar = 0;
    for (auto _ : state)
    {
        const int end = s.buffer.GetLineLength(line);
        s.buffer.InsertTextNoUndo(nullptr, line, end, " ", endLine, endChar);
        s.host->ProcessEvents();
        s.buffer.DeleteTextNoUndo(nullptr, line, end, line, end + 1);
        s.host->ProcessEvents();
    }
    Label(state, s, "insert and delete");
}
BENCHMARK(BM_QtTypeCharacterPaint)->Unit(benchmark::kMicrosecond);

// The mouse selecting below the window: one tick of the selection's timer scrolls a line and
// grows the selection by it, with its paint. The pointer stays left of the window, off the
// scroll bars, which a real drag does not hover. (Offscreen, Qt cannot grab the mouse.) The
// ticks are the loop's alone: the timer the press started is stopped, or a real tick that fell
// due during a paint would scroll a line more.
void BM_QtAutoScrollTick(benchmark::State& state)
{
    static CQtBenchSetup* s_pSetup = new CQtBenchSetup;
    CQtBenchSetup& s = *s_pSetup;
    const CRect client = s.view.GetClientRect();
    const CPoint inside(100, 100);
    const int rows = s.view.GetVisibleRows();
    const int firstTop = 200;
    const int lastTop = std::max(firstTop, s.view.GetLineCount() - rows - 1);
    // Each drag starts alike: from line 200, with the press making a fresh selection. What
    // the window system still has to say (a focus lost, a pointer moved) comes first.
    auto press = [&]
    {
        s.view.ScrollVertTo(firstTop, true);
        s.view.SetSelectionRange(TextPos(0, firstTop), TextPos(0, firstTop));
        s.host->MoveCursor(inside);
        s.host->ProcessEvents();
        s.view.OnSetFocus();
        s.view.OnLButtonDown(0, inside);
        s.view.KillTimer(IDT_SELECT_SCROLL);
        s.host->MoveCursor(CPoint(client.left - 10, client.bottom + 2));
        s.host->ProcessEvents();
    };
    press();
    for (auto _ : state)
    {
        if (s.view.GetFirstVisibleLine() >= lastTop)
        {
            // At the end of the text the drag starts again, outside the measurement.
            state.PauseTiming();
            s.view.OnLButtonUp(0, inside);
            press();
            state.ResumeTiming();
        }
        const int top = s.view.GetFirstVisibleLine();
        s.view.OnTimer(IDT_SELECT_SCROLL);
        s.host->ProcessEvents();
        // The caret follows the pointer to the row below the window.
        if (s.view.GetFirstVisibleLine() != top + 1 || s.view.GetCaretTextPos().y != top + 1 + rows)
        {
            state.SkipWithError("the tick did not scroll a line and extend the selection");
            break;
        }
    }
    s.view.OnLButtonUp(0, inside);
    Label(state, s, "one tick");
}
BENCHMARK(BM_QtAutoScrollTick)->Unit(benchmark::kMicrosecond);
} // namespace
