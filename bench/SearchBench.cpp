// Search in the headless view: a text that is not there through 100 MB of Perl, with and
// without Match case; F3 from one match to the next at growing distances; Replace All of many
// matches in 100 MB through the Replace dialog.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchCorpus.h"
#include "BenchViewSetup.h"
#include "editview/EditView.h"
#include "editview/ReplaceDialog.h"
#include "platform/headless/HeadlessDialog.h"
#include "platform/headless/HeadlessMsgBox.h"
#include "platform/headless/HeadlessServices.h"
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

using CSearchSetup = CViewSetup<CSearchBenchView>;

CSearchSetup& HugeSetup()
{
    static const auto s = std::make_unique<CSearchSetup>(HugeText());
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
                            static_cast<std::int64_t>(HugeText().size()));
    state.SetLabel(state.range(0) ? "100 MB, match case" : "100 MB, any case");
}
BENCHMARK(BM_SearchNotThere)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// 20 MB of Perl with a marker every `distance` lines: each F3 walks that far, no farther.
void BM_FindNextStep(benchmark::State& state)
{
    const int distance = static_cast<int>(state.range(0));
    std::string text;
    const std::string& piece = SmallText();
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

// 100 MB of Perl with `matches` lines that hold the marker, spread evenly: Replace All
// through the dialog, timed from the button to the end of the run. Counters: the window's
// invalidations and synchronous repaints during it, and the undo groups left.
void BM_ReplaceAll(benchmark::State& state)
{
    const int matches = static_cast<int>(state.range(0));
    std::size_t every = 0;
    const std::string text = MarkedHugeText(matches, every);

    CScriptedDialogs dialogs;
    CScriptedMessageBoxes boxes;
    PlatformServices mine;
    mine.pDialogs = &dialogs;
    mine.pMessageBoxes = &boxes;
    long long invalidations = 0, repaints = 0, groups = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto s = std::make_unique<CViewSetup<CEditView>>(text, mine);
        s->host.Clear();
        CDialogScript script(IDD_REPLACE);
        script.Type(IDC_REPLACE_FIND_WHAT, "$xMARKx")
            .Type(IDC_REPLACE_WITH, "$replaced")
            .Inspect([&](const CScriptedDialogHost&) { state.ResumeTiming(); })
            .Click(IDC_REPLACE_ALL)
            .Inspect([&](const CScriptedDialogHost&) { state.PauseTiming(); })
            .Click(IDCANCEL);
        dialogs.Queue(std::move(script));
        s->view.OnEditReplace();
        invalidations += static_cast<long long>(s->host.m_invalidations.size());
        repaints += s->host.m_nUpdateWindowCalls;
        groups = s->buffer.GetUndoRecordCount();
        if (s->buffer.GetLineLength(static_cast<int>(every) - 1) < 9 ||
            std::string(s->buffer.GetLineChars(static_cast<int>(every) - 1), 9) != "$replaced")
            state.SkipWithError("the first marker was not replaced");
        s.reset();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["invalidations"] = static_cast<double>(invalidations) / n;
    state.counters["repaints"] = static_cast<double>(repaints) / n;
    state.counters["undo_records"] = static_cast<double>(groups);
    state.counters["matches"] = matches;
    state.SetLabel("100 MB");
}
BENCHMARK(BM_ReplaceAll)->Arg(10000)->Arg(100000)->Iterations(2)->Unit(benchmark::kMillisecond);
} // namespace
