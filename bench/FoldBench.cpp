// Folding in the 100 KB and the 100 MB file, in the Perl view on the headless backend: a typed
// character, a line split and an undo step with the fold margin hidden and no fold structure
// read (as without folding) against the margin shown, the structure read and every sub folded;
// the first reading of the structure; Fold All; a page down and up with 10,000 folds above the
// window or none; the mapping between lines and rows with many folds.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "BenchCorpus.h"
#include "BenchViewSetup.h"
#include "perl/PerlView.h"
#include "resources/CommandIds.h"
#include "textview/FoldMap.h"

namespace
{

// The Perl view, adding up the time it spends reacting to changes.
class CTimedPerlView : public CPerlView
{
public:
    void OnTextChange(ITextBufferListener* source, ChangeContext* change, std::uint32_t flags,
                      int line) override
    {
        const auto t0 = std::chrono::steady_clock::now();
        CPerlView::OnTextChange(source, change, flags, line);
        m_reaction += std::chrono::steady_clock::now() - t0;
    }
    std::chrono::steady_clock::duration m_reaction{};
};

double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

using CFoldSetup = CViewSetup<CTimedPerlView>;

// The corpus is files one after another: the first __END__ would make the rest one data
// section. Here each file's end is a comment, so the whole text is code and POD.
std::string WithoutEnds(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 1000);
    std::size_t start = 0;
    while (start < text.size())
    {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view line(text.data() + start, end - start);
        if (line == "__END__" || line == "__DATA__")
            out += "# ";
        out.append(line);
        if (end < text.size())
            out += "\r\n";
        start = end + 2;
    }
    return out;
}

const std::string& FoldText(bool huge)
{
    static const std::string small = WithoutEnds(SmallText());
    static const std::string large = [&]
    {
        std::string t;
        t.reserve(100u * 1024u * 1024u + small.size() + 2);
        while (t.size() < 100u * 1024u * 1024u)
            t += small + "\r\n";
        return t;
    }();
    return huge ? large : small;
}

// One setup per file and per way of showing it: 0 without folding at work, 1 with the margin
// shown, the structure read and Fold All done.
std::unique_ptr<CFoldSetup>& Setup(bool huge, bool folding)
{
    static std::unique_ptr<CFoldSetup> setups[2][2];
    auto& s = setups[huge ? 1 : 0][folding ? 1 : 0];
    if (!s)
    {
        s = std::make_unique<CFoldSetup>(FoldText(huge));
        s->view.SetShowFoldMargin(folding);
        if (folding)
            s->view.FoldAll();
    }
    return s;
}

// A shown line near the middle, in no fold, with some text on it, shown in row 10.
int EditLine(CFoldSetup& s)
{
    int line = s.buffer.GetLineCount() / 2;
    while (s.view.IsLineHidden(line) || s.view.IsLineFolded(line) ||
           s.buffer.GetLineLength(line) < 8)
        ++line;
    int top = line;
    for (int i = 0; i < 10 && top > 0; ++i)
        top = s.view.LineOfRow(s.view.RowOfLine(top) - 1);
    s.view.ScrollVertTo(top, true);
    s.host.Paint();
    return line;
}

// Argument 0: 100 KB or 100 MB; 1: without or with folding; 2: a typed character, a line split
// or an undo step (of a typed character). The time is the view's reaction plus the repaint.
void BM_EditWithFolds(benchmark::State& state)
{
    CFoldSetup& s = *Setup(state.range(0) != 0, state.range(1) != 0);
    const int kind = static_cast<int>(state.range(2));
    const int line = EditLine(s);
    const int pos = 4;
    double reactionTotal = 0;
    for (auto _ : state)
    {
        int endLine = 0;
        int endChar = 0;
        if (kind == 2)
        {
            s.buffer.InsertText(nullptr, line, pos, "x", endLine, endChar, EditTyping);
            s.host.Paint();
        }
        s.view.m_reaction = {};
        TextPos caret;
        if (kind == 2)
            s.buffer.Undo(caret);
        else
            s.buffer.InsertTextNoUndo(nullptr, line, pos, kind == 1 ? "\r\n" : "x", endLine,
                                      endChar);
        const auto t1 = std::chrono::steady_clock::now();
        s.host.Paint();
        const auto t2 = std::chrono::steady_clock::now();
        reactionTotal += Seconds(s.view.m_reaction);
        state.SetIterationTime(Seconds(s.view.m_reaction) + Seconds(t2 - t1));
        if (kind != 2)
            s.buffer.DeleteTextNoUndo(nullptr, line, pos, endLine, endChar);
    }
    state.counters["reaction_us"] = reactionTotal / static_cast<double>(state.iterations()) * 1e6;
    state.counters["folds"] = static_cast<double>(s.view.GetFolds().size());
    const char* kinds[] = {"type", "split", "undo"};
    state.SetLabel(std::string(kinds[kind]) + (state.range(0) ? ", 100 MB" : ", 100 KB") +
                   (state.range(1) ? ", margin and folds" : ", no folding"));
}
BENCHMARK(BM_EditWithFolds)
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1, 2}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The first reading of the whole structure, as the scan after opening a file does.
void BM_FirstFoldScan(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        auto s = std::make_unique<CFoldSetup>(FoldText(state.range(0) != 0));
        state.ResumeTiming();
        s->view.UpdateFoldRegions();
        state.PauseTiming();
        state.counters["regions"] = static_cast<double>(s->view.GetPerlFoldRegions().size());
        s.reset();
        state.ResumeTiming();
    }
    state.SetLabel(state.range(0) ? "100 MB" : "100 KB");
}
BENCHMARK(BM_FirstFoldScan)->Arg(0)->Arg(1)->Iterations(2)->Unit(benchmark::kMillisecond);

// The scan once typing pauses, after one typed character: the lines read again and the walk
// over the others' summaries.
void BM_FoldRescanAfterTyping(benchmark::State& state)
{
    CFoldSetup& s = *Setup(state.range(0) != 0, true);
    const int line = EditLine(s);
    for (auto _ : state)
    {
        state.PauseTiming();
        int endLine = 0;
        int endChar = 0;
        s.buffer.InsertTextNoUndo(nullptr, line, 4, "x", endLine, endChar);
        state.ResumeTiming();
        s.view.UpdateFoldRegions();
        state.PauseTiming();
        s.buffer.DeleteTextNoUndo(nullptr, line, 4, endLine, endChar);
        s.view.UpdateFoldRegions();
        state.ResumeTiming();
    }
    state.counters["folds"] = static_cast<double>(s.view.GetFolds().size());
    state.SetLabel(state.range(0) ? "100 MB" : "100 KB");
}
BENCHMARK(BM_FoldRescanAfterTyping)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Fold All with the structure read, from nothing folded.
void BM_FoldAll(benchmark::State& state)
{
    CFoldSetup& s = *Setup(state.range(0) != 0, true);
    for (auto _ : state)
    {
        state.PauseTiming();
        s.view.UnfoldAll();
        state.ResumeTiming();
        s.view.FoldAll();
    }
    state.counters["folds"] = static_cast<double>(s.view.GetFolds().size());
    state.SetLabel(state.range(0) ? "100 MB" : "100 KB");
}
BENCHMARK(BM_FoldAll)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A page down and a page up, painted, far into the 100 MB file: with 10,000 folds above the
// window or none.
void BM_PageWithFoldsAbove(benchmark::State& state)
{
    static std::unique_ptr<CFoldSetup> s;
    if (!s)
    {
        s = std::make_unique<CFoldSetup>(FoldText(true));
        s->view.SetShowFoldMargin(true);
        s->view.UpdateFoldRegions();
    }
    s->view.UnfoldAll();
    int folded = 0;
    int below = 0;
    for (const PerlFoldRegion& r : s->view.GetPerlFoldRegions())
    {
        if (folded < state.range(0) && r.header > below && s->view.FoldRegionAt(r.header))
        {
            ++folded;
            below = r.last;
        }
        if (folded >= state.range(0) && r.header > below + 1000)
        {
            below = r.header;
            break;
        }
    }
    s->view.JumpToLine(below);
    s->host.Paint();
    for (auto _ : state)
    {
        s->view.OnCmdMsg(ID_CARET_PAGE_DOWN, CN_COMMAND, nullptr, nullptr);
        s->host.Paint();
        s->view.OnCmdMsg(ID_CARET_PAGE_UP, CN_COMMAND, nullptr, nullptr);
        s->host.Paint();
    }
    state.counters["folds_above"] = folded;
    state.counters["top_line"] = s->view.GetFirstVisibleLine();
}
BENCHMARK(BM_PageWithFoldsAbove)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Line to row and back with 100,000 folds of 20 lines.
void BM_FoldMapLookups(benchmark::State& state)
{
    CFoldMap map;
    for (int i = 0; i < 100000; ++i)
        map.Fold(i * 30, i * 30 + 20);
    int line = 17;
    long long sum = 0;
    for (auto _ : state)
    {
        const int row = map.RowOfLine(line);
        sum += map.LineOfRow(row);
        line = (line + 7919) % 3000000;
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_FoldMapLookups);

} // namespace
