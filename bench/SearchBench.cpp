// Search in the headless view: a text that is not there through 100 MB of Perl, with and
// without Match case, and F3 from one match to the next at growing distances.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchPerlText.h"
#include "platform/headless/HeadlessGraphics.h"
#include "platform/headless/HeadlessWindowHost.h"
#include "textbuffer/TextBuffer.h"
#include "textview/TextView.h"

namespace
{
// F3 from the outside, as the key table would run it.
class CSearchBenchView : public CTextView
{
public:
    void FindNext() { OnEditFindNext(); }
    void Remember(const std::string& text)
    {
        m_bFindTextSaved = true;
        m_dwSavedFindFlags = 0;
        SaveFindText(text);
    }
};

struct CSearchSetup
{
    CHeadlessGraphicsScope graphics;
    CTextBuffer buffer;
    CSearchBenchView view;
    CHeadlessWindowHost host{980, 960};

    explicit CSearchSetup(const std::string& text)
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
};

CSearchSetup& HugeSetup()
{
    static const auto s = std::make_unique<CSearchSetup>(bench_text::HugeText());
    return *s;
}

// Argument: 1 with Match case, 0 without.
void BM_SearchNotThere(benchmark::State& state)
{
    CSearchSetup& s = HugeSetup();
    const DWORD flags = state.range(0) ? SearchMatchCase : 0;
    const std::string what = "NoSuchIdentifier_q";
    TextPos found;
    for (auto _ : state)
    {
        const bool hit = s.view.SearchText(what, TextPos(0, 0), flags, false, found);
        benchmark::DoNotOptimize(hit);
        if (hit)
            state.SkipWithError("the text is there after all");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bench_text::HugeText().size()));
    state.SetLabel(state.range(0) ? "100 MB, match case" : "100 MB, any case");
}
BENCHMARK(BM_SearchNotThere)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// 20 MB of Perl with a marker every `distance` lines: each F3 walks that far, no farther.
void BM_FindNextStep(benchmark::State& state)
{
    const int distance = static_cast<int>(state.range(0));
    std::string text;
    const std::string& piece = bench_text::SmallText();
    int line = 0;
    std::size_t at = 0;
    while (text.size() < (20u << 20))
    {
        std::size_t eol = piece.find("\r\n", at);
        if (eol == std::string::npos)
        {
            at = 0;
            continue;
        }
        if (++line % distance == 0)
            text += "# XMARKERX ";
        text.append(piece, at, eol + 2 - at);
        at = eol + 2;
    }
    CSearchSetup s(text);
    s.view.Remember("xmarkerx");
    long long walked = 0;
    for (auto _ : state)
    {
        const int before = s.view.GetCaretTextPos().y;
        s.view.FindNext();
        const int after = s.view.GetCaretTextPos().y;
        walked += after > before ? after - before : 0;
    }
    state.counters["lines_per_step"] =
        benchmark::Counter(static_cast<double>(walked), benchmark::Counter::kAvgIterations);
    state.SetLabel("a match every " + std::to_string(distance) + " lines");
}
BENCHMARK(BM_FindNextStep)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
} // namespace
