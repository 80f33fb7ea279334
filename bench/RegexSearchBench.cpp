// Pattern search in the headless view: a pattern that finds nothing through 100 MB of Perl,
// with a literal part (sub\s+(\w+)) and without one (\d{3,}), one over lines; Replace All of
// many pattern matches in 100 MB through the Replace dialog, beside the literal one in
// SearchBench.cpp.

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
#include "textview/FindBar.h"
#include "textview/TextView.h"

namespace
{
// The 100 MB of Perl with no digit and no "sub" left in it (digits become N, "sub" becomes
// "fun"), so that the patterns find nothing and the whole text is read.
const std::string& NothingText()
{
    static const std::string text = []
    {
        std::string t = HugeText();
        for (std::size_t i = 0; i < t.size(); ++i)
        {
            if (t[i] >= '0' && t[i] <= '9')
                t[i] = 'N';
            else if (t.compare(i, 3, "sub") == 0)
                t.replace(i, 3, "fun");
        }
        return t;
    }();
    return text;
}

CViewSetup<CTextView>& NothingSetup()
{
    static const auto s = std::make_unique<CViewSetup<CTextView>>(NothingText());
    return *s;
}

const char* const kPatterns[] = {R"(sub\s+(\w+))", R"(\d{3,})", R"(;\n\s*sub\b)"};

// Arguments: the pattern's index in kPatterns; 1 with Match case, 0 without.
void BM_RegexNotThere(benchmark::State& state)
{
    CViewSetup<CTextView>& s = NothingSetup();
    const char* what = kPatterns[state.range(0)];
    const DWORD flags = state.range(1) ? SearchMatchCase : 0;
    const CRegexPattern pattern(what, flags);
    if (!pattern.IsValid())
    {
        state.SkipWithError(pattern.DescribeError().c_str());
        return;
    }
    RegexMatch found;
    for (auto _ : state)
    {
        const RegexStatus status =
            s.view.SearchPattern(pattern, TextPos(0, 0), flags, false, found);
        if (status != RegexStatus::NotFound)
            state.SkipWithError("the pattern matched after all");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(NothingText().size()));
    state.SetLabel(std::string("100 MB, ") + what + (flags ? ", match case" : ", any case"));
}
BENCHMARK(BM_RegexNotThere)->ArgsProduct({{0, 1, 2}, {1, 0}})->Unit(benchmark::kMillisecond);

class CFindBarBenchView : public CTextView
{
public:
    using CTextView::OnEditFindBar;
};

// Typing in the find bar over 100 MB of Perl, one keystroke per iteration: the search from
// the caret, the first slice of the count and the repaint of the window. The text typed
// grows to a word and starts again; every prefix of the first two is in the text, the third
// is nowhere after its first letters (the rest of such a search goes on on the timer).
void BM_FindBarKeystroke(benchmark::State& state)
{
    static const auto s = std::make_unique<CViewSetup<CFindBarBenchView>>(HugeText());
    const char* const words[] = {"my $self = shift", R"(my \$(\w+) = shift)", "qzx_nowhere"};
    const std::string word = words[state.range(0)];
    s->view.MoveCaretTo(TextPos(0, s->view.GetLineCount() / 2));
    s->view.OnEditFindBar();
    CHeadlessFindBar& bar = s->host.m_findBar;
    bar.SetOptions({true, false, state.range(0) == 1});
    std::size_t typed = 0;
    for (auto _ : state)
    {
        typed = typed % word.size() + 1;
        bar.Type(word.substr(0, typed));
        s->host.Paint();
    }
    state.SetLabel(std::string("100 MB, typing ") + word + " (" + bar.m_strStatus + ")");
    bar.Escape();
}
BENCHMARK(BM_FindBarKeystroke)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// 100 MB of Perl with `matches` lines holding the marker, spread evenly: Replace All through
// the dialog with Regular expression checked, from the button to the end of the run.
void BM_RegexReplaceAll(benchmark::State& state)
{
    const int matches = static_cast<int>(state.range(0));
    std::size_t every = 0;
    const std::string text = MarkedHugeText(matches, every);

    CScriptedDialogs dialogs;
    CScriptedMessageBoxes boxes;
    PlatformServices mine;
    mine.pDialogs = &dialogs;
    mine.pMessageBoxes = &boxes;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto s = std::make_unique<CViewSetup<CEditView>>(text, mine);
        CDialogScript script(IDD_REPLACE);
        script.Type(IDC_REPLACE_FIND_WHAT, R"(\$x(MARK)x)")
            .Type(IDC_REPLACE_WITH, R"(\$re\L$1\Eed)")
            .Check(IDC_REPLACE_MATCH_CASE, true)
            .Check(IDC_REPLACE_REGEX, true)
            .Inspect([&](const CScriptedDialogHost&) { state.ResumeTiming(); })
            .Click(IDC_REPLACE_ALL)
            .Inspect([&](const CScriptedDialogHost&) { state.PauseTiming(); })
            .Click(IDCANCEL);
        dialogs.Queue(std::move(script));
        s->view.OnEditReplace();
        if (s->buffer.GetLineLength(static_cast<int>(every) - 1) < 9 ||
            std::string(s->buffer.GetLineChars(static_cast<int>(every) - 1), 9) != "$remarked")
        {
            state.SkipWithError("the first marker was not replaced");
            break;
        }
        s.reset();
        state.ResumeTiming();
    }
    state.counters["matches"] = matches;
    state.SetLabel("100 MB");
}
BENCHMARK(BM_RegexReplaceAll)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);
} // namespace
