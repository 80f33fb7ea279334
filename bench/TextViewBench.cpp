// The text view in the headless backend: painting a full screen of real Perl, the view's
// reaction to one typed character and to one line split, caret commands, bookmark jumps and
// the mouse auto-scroll tick, each in a small and in a huge file.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BenchCorpus.h"
#include "perl/PerlParser.h"
#include "platform/headless/HeadlessServices.h"
#include "platform/headless/HeadlessWindowHost.h"
#include "resources/CommandIds.h"
#include "textbuffer/TextBuffer.h"
#include "textview/TextView.h"

namespace
{

// A view coloured with the Perl parser that adds up the time spent reacting to changes.
class CBenchPerlView : public CTextView
{
public:
    ParseCookie ColorizeLine(ParseCookie start, int line, TextBlock* runs, int& runCount) override
    {
        return ParsePerlLine(start, GetLineChars(line), GetLineLength(line), runs, runCount);
    }
    void OnTextChange(ITextBufferListener* source, ChangeContext* change, std::uint32_t flags,
                      int line) override
    {
        const auto t0 = std::chrono::steady_clock::now();
        CTextView::OnTextChange(source, change, flags, line);
        m_reaction += std::chrono::steady_clock::now() - t0;
    }
    std::chrono::steady_clock::duration m_reaction{};
};

// 60 rows of 120 columns beside the margin.
constexpr int ClientWidth = 20 + 120 * 8;
constexpr int ClientHeight = 60 * 16;

struct CBenchSetup
{
    CHeadlessServicesScope services;
    CTextBuffer buffer;
    CBenchPerlView view;
    CHeadlessWindowHost host{ClientWidth, ClientHeight};

    explicit CBenchSetup(const std::string& text)
    {
        buffer.CreateEmpty(CrlfDos);
        int endLine = 0;
        int endChar = 0;
        buffer.InsertTextNoUndo(nullptr, 0, 0, text.c_str(), endLine, endChar);
        host.m_log->recording = false;
        host.Create(view);
        view.AttachBuffer(&buffer);
        host.Focus(true);
    }

    // A line near the middle with some text on it, shown in row 10.
    int EditLine()
    {
        int line = buffer.GetLineCount() / 2;
        while (buffer.GetLineLength(line) < 8)
            ++line;
        view.ScrollVertTo(line - 10, true);
        host.Paint(); // fills the parser states above the view once
        return line;
    }
};

std::unique_ptr<CBenchSetup>& Setup(bool huge)
{
    static std::unique_ptr<CBenchSetup> setups[2];
    auto& s = setups[huge ? 1 : 0];
    if (!s)
        s = std::make_unique<CBenchSetup>(huge ? HugeText() : SmallText());
    return s;
}

void BM_PaintFullScreen(benchmark::State& state)
{
    CBenchSetup& s = *Setup(false);
    s.view.ScrollVertTo(200, true);
    s.host.Paint();
    for (auto _ : state)
        s.host.Paint();
    state.SetLabel("60 x 120, states cached");
}
BENCHMARK(BM_PaintFullScreen)->Unit(benchmark::kMicrosecond);

// The same with everything the Preferences can add to a row: Dark, whitespace marks, the
// caret's line and the right margin.
void BM_PaintFullScreenDecorated(benchmark::State& state)
{
    CBenchSetup& s = *Setup(false);
    s.view.ScrollVertTo(200, true);
    s.view.SetColorScheme(ColorSchemeChoice::Dark);
    s.view.SetShowWhitespace(true);
    s.view.SetHighlightCaretLine(true);
    s.view.SetRightMargin(80);
    s.host.Paint();
    for (auto _ : state)
        s.host.Paint();
    s.view.SetColorScheme(ColorSchemeChoice::Classic);
    s.view.SetShowWhitespace(false);
    s.view.SetHighlightCaretLine(false);
    s.view.SetRightMargin(0);
    state.SetLabel("60 x 120, states cached, Dark, marks, caret line, margin");
}
BENCHMARK(BM_PaintFullScreenDecorated)->Unit(benchmark::kMicrosecond);

// A full paint whose lines all have to be parsed again (as after an edit at the top row).
void BM_PaintFullScreenReparsed(benchmark::State& state)
{
    CBenchSetup& s = *Setup(false);
    s.view.ScrollVertTo(200, true);
    s.host.Paint();
    for (auto _ : state)
    {
        s.view.OnTextChange(nullptr, nullptr, UpdateOneLine, 200);
        s.host.Paint();
    }
    state.SetLabel("60 x 120, states from the top row on stale");
}
BENCHMARK(BM_PaintFullScreenReparsed)->Unit(benchmark::kMicrosecond);

// Per iteration one change is made through the buffer and painted. The manual time is the
// view's share: its reaction to the change plus the repaint. Counters give the reaction alone
// and the whole edit (buffer and view). The change is undone untimed, so that every iteration
// sees the same text.
void RunEdit(benchmark::State& state, bool split)
{
    CBenchSetup& s = *Setup(state.range(0) != 0);
    const int line = s.EditLine();
    const int pos = 4;
    double reactionTotal = 0;
    double wholeTotal = 0;
    for (auto _ : state)
    {
        s.view.m_reaction = {};
        int endLine = 0;
        int endChar = 0;
        const auto t0 = std::chrono::steady_clock::now();
        s.buffer.InsertTextNoUndo(nullptr, line, pos, split ? "\r\n" : "x", endLine, endChar);
        const auto t1 = std::chrono::steady_clock::now();
        s.host.Paint();
        const auto t2 = std::chrono::steady_clock::now();
        const double reaction = std::chrono::duration<double>(s.view.m_reaction).count();
        const double paint = std::chrono::duration<double>(t2 - t1).count();
        reactionTotal += reaction;
        wholeTotal += std::chrono::duration<double>(t2 - t0).count();
        state.SetIterationTime(reaction + paint);
        s.buffer.DeleteTextNoUndo(nullptr, line, pos, endLine, endChar);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["reaction_us"] = reactionTotal / n * 1e6;
    state.counters["whole_edit_us"] = wholeTotal / n * 1e6;
    state.counters["lines"] = s.buffer.GetLineCount();
}

void BM_TypeOneCharacter(benchmark::State& state)
{
    RunEdit(state, false);
}
void BM_SplitOneLine(benchmark::State& state)
{
    RunEdit(state, true);
}

// Every split lands at the other end of the file from the previous one (no repaint here). The
// buffer's share of such an edit is large in the big file and leaves the caches cold, so a
// second argument of 1 flushes them before every edit in both files, for a fair comparison.
void BM_SplitAlternatingEnds(benchmark::State& state)
{
    CBenchSetup& s = *Setup(state.range(0) != 0);
    const int lines[2] = {10, s.buffer.GetLineCount() - 10};
    int turn = 0;
    std::vector<char> scratch(state.range(1) ? 64u << 20 : 0u);
    for (auto _ : state)
    {
        const int line = lines[turn];
        turn ^= 1;
        if (!scratch.empty())
        {
            std::memset(scratch.data(), turn, scratch.size());
            benchmark::DoNotOptimize(scratch.data());
        }
        s.view.m_reaction = {};
        int endLine = 0;
        int endChar = 0;
        s.buffer.InsertTextNoUndo(nullptr, line, 0, "\r\n", endLine, endChar);
        state.SetIterationTime(std::chrono::duration<double>(s.view.m_reaction).count());
        s.buffer.DeleteTextNoUndo(nullptr, line, 0, endLine, endChar);
    }
}
BENCHMARK(BM_SplitAlternatingEnds)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->UseManualTime()
    ->Iterations(400) // the buffer's own share of each edit is not timed and can be large
    ->Unit(benchmark::kMicrosecond);

// Argument 0: the 100 KB file; 1: the 100 MB one.
BENCHMARK(BM_TypeOneCharacter)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SplitOneLine)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Caret commands in pairs that undo each other, so that every iteration moves as far as the
// first: a command alone (Ctrl+End, say) would stand still from its second run on. The time
// is that of the view's handlers, scrolling and invalidation included, painting excluded.
struct CommandPair
{
    const char* name;
    UINT there;
    UINT back;
};

constexpr CommandPair kCommandPairs[] = {
    {"Ctrl+End / Ctrl+Home", ID_CARET_TEXT_END, ID_CARET_TEXT_START},
    {"Shift+Ctrl+End / Ctrl+Home", ID_CARET_TEXT_END_EXTEND, ID_CARET_TEXT_START},
    {"PageDown / PageUp", ID_CARET_PAGE_DOWN, ID_CARET_PAGE_UP},
    {"Shift+PageDown / Shift+PageUp", ID_CARET_PAGE_DOWN_EXTEND, ID_CARET_PAGE_UP_EXTEND},
    {"Down / Up", ID_CARET_DOWN, ID_CARET_UP},
    {"Ctrl+Right / Ctrl+Left", ID_CARET_WORD_RIGHT, ID_CARET_WORD_LEFT},
    {"End / Home", ID_CARET_LINE_END, ID_CARET_LINE_START},
    {"Right / Left", ID_CARET_RIGHT, ID_CARET_LEFT},
    {"Ctrl+Down / Ctrl+Up", ID_SCROLL_DOWN_ONE_LINE, ID_SCROLL_UP_ONE_LINE},
    {"Select All / Left", ID_EDIT_SELECT_ALL, ID_CARET_LEFT},
    {"Alt+1 / Alt+2 (bookmarks at both ends)", ID_GOTO_NUMBERED_BOOKMARK_FIRST + 1,
     ID_GOTO_NUMBERED_BOOKMARK_FIRST + 2},
    {"F2 / F2 (bookmarks at both ends)", ID_NEXT_BOOKMARK, ID_NEXT_BOOKMARK},
};

void SetBookmarksAtBothEnds(CBenchSetup& s)
{
    const int lines[2] = {10, s.buffer.GetLineCount() - 10};
    for (int i = 0; i < 2; ++i)
    {
        s.buffer.ChangeLineFlag(lines[i], LineDigitBookmark(i + 1), true, true);
        if (!(s.buffer.GetLineFlags(lines[i]) & LinePlainBookmark))
            s.buffer.ChangeLineFlag(lines[i], LinePlainBookmark, true, false);
    }
}

void BM_CaretCommandPair(benchmark::State& state)
{
    CBenchSetup& s = *Setup(state.range(1) != 0);
    const CommandPair& pair = kCommandPairs[state.range(0)];
    SetBookmarksAtBothEnds(s);
    s.view.ScrollVertTo(0, true);
    s.view.JumpToLine(20);
    s.host.Paint();
    for (auto _ : state)
    {
        s.view.OnCmdMsg(pair.there, CN_COMMAND, nullptr, nullptr);
        s.view.OnCmdMsg(pair.back, CN_COMMAND, nullptr, nullptr);
    }
    s.host.Clear();
    state.SetLabel(std::string(pair.name) + (state.range(1) ? ", 100 MB" : ", 100 KB"));
    state.counters["lines"] = s.buffer.GetLineCount();
}
BENCHMARK(BM_CaretCommandPair)
    ->ArgsProduct({benchmark::CreateDenseRange(0, std::size(kCommandPairs) - 1, 1), {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// One auto-scroll tick with the mouse held three rows below the window: the window's pixels
// move (ScrollWindow; the window system repaints the uncovered strip) and only rows whose
// selection changed inside the window are invalidated. Counters give the pixels scrolled and
// the pixel rows invalidated per tick (the whole view is 960).
void BM_AutoScrollTick(benchmark::State& state)
{
    CBenchSetup& s = *Setup(state.range(0) != 0);
    s.view.ScrollVertTo(0, true);
    s.view.JumpToLine(0);
    s.view.OnLButtonDown(MK_LBUTTON, CPoint(100, 40));
    s.host.m_cursorPos = CPoint(100, ClientHeight + 3 * 16);
    s.host.Clear();
    long long invalidatedRows = 0;
    long long scrolledPixels = 0;
    long long ticks = 0;
    for (auto _ : state)
    {
        s.host.FireTimer(IDT_SELECT_SCROLL);
        ++ticks;
        for (const auto& inv : s.host.m_invalidations)
            invalidatedRows += inv.rect.Height();
        for (const auto& scroll : s.host.m_scrolls)
            scrolledPixels += std::abs(scroll.dy);
        s.host.m_invalidations.clear();
        s.host.m_scrolls.clear();
        if (s.view.GetFirstVisibleLine() > s.buffer.GetLineCount() - 100)
        {
            state.PauseTiming();
            s.view.ScrollVertTo(0, true);
            s.host.Clear();
            state.ResumeTiming();
        }
    }
    s.view.OnLButtonUp(0, CPoint(100, 40));
    const double n = static_cast<double>(std::max(ticks, 1LL));
    state.counters["scrolled_px_per_tick"] = static_cast<double>(scrolledPixels) / n;
    state.counters["invalidated_px_rows_per_tick"] = static_cast<double>(invalidatedRows) / n;
    state.SetLabel(state.range(0) ? "100 MB" : "100 KB");
}
BENCHMARK(BM_AutoScrollTick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
