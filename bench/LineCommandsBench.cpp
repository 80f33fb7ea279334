// The line and text commands, and typing on a column selection, on 100,000 lines in the middle
// of the 100 MB file, each one undo group, and the Undo of each (reported in ns per line); and
// Complete Word with
// 50 open texts of 1 MB each: reading their words as idle time does, and the command from the
// key to the list shown.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "BenchCorpus.h"
#include "BenchViewSetup.h"
#include "editview/EditView.h"
#include "platform/headless/HeadlessServices.h"
#include "platform/headless/HeadlessWindowHost.h"
#include "resources/CommandIds.h"
#include "textbuffer/TextBuffer.h"

namespace
{
// Times editor commands on large texts and hands the measured seconds to the benchmark library
// itself, so that selecting, checking and restoring stay out of the figures. The line commands and
// the column typing share the one 100 MB view that Setup holds. Both run the edit and then its
// Undo in every pass, and the benchmark argument picks which of the two times is reported. The
// Undo also restores the text for the next pass, so nothing may be left to undo between passes.
// The Complete Word benchmarks use a separate set of 50 views, built once at first use.
constexpr int kLines = 100000;

// Converts clock ticks to fractional seconds, the unit SetIterationTime expects.
double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// Adds nothing to CEditView, so what is measured is the base class's own work.
class CPlainEditView final : public CEditView
{
};

struct CLinesSetup : CViewSetup<CPlainEditView>
{
    // The window is 980 by 960 pixels, room for 60 rows of 16 pixels.
    explicit CLinesSetup(const std::string& text)
        : CViewSetup(text, PlatformServices(), CrlfDos, 20 + 120 * 8, 60 * 16)
    {
    }
};

// Code without POD, so that Toggle Comment has every line to comment: 100 MB of it.
const std::string& HugeCode()
{
    static const std::string text = []
    {
        // Five lines a piece, with work for the whitespace commands too: one line in five has
        // trailing spaces, one starts with a tab and two start with four spaces.
        const std::string piece = "sub add_item {\r\n    my ($self, $item) = @_;   \r\n"
                                  "\tpush @{ $self->{items} }, $item;\r\n"
                                  "    return scalar @{ $self->{items} };\r\n}\r\n";
        std::string t;
        // The loop overshoots 100 MB by less than one piece, so this reserve spares the string
        // from being reallocated and copied while it grows.
        t.reserve(100u * 1024u * 1024u + piece.size());
        while (t.size() < 100u * 1024u * 1024u)
            t += piece;
        // Drops the last line end, so the text ends on a closing brace and not on an empty line.
        t.resize(t.size() - 2);
        return t;
    }();
    return text;
}

// Keeps a single view and rebuilds it when the other text is asked for. A reference from an
// earlier call is therefore dead after a switch. Benchmarks that use the same text share the view
// when they run one after another.
std::unique_ptr<CLinesSetup>& Setup(bool code)
{
    static std::unique_ptr<CLinesSetup> s;
    static bool s_bCode = false;
    if (!s || s_bCode != code)
    {
        // Frees the old text before the new one is loaded; assignment alone would build the new
        // setup first and hold both 100 MB texts at once.
        s.reset();
        s = std::make_unique<CLinesSetup>(code ? HugeCode() : HugeText());
        s_bCode = code;
    }
    return s;
}

// Runs the command on lines [middle, middle + 100,000) and undoes it; range(0) 0 times the
// command, 1 its Undo.
void RunLines(benchmark::State& state, UINT command, bool code)
{
    CLinesSetup& s = *Setup(code);
    // Computed once for all passes, which holds because the Undo brings the line count back, even
    // after Delete Lines.
    const int first = s.buffer.GetLineCount() / 2;
    const TextPos start(0, first);
    // Column 0 of the line after the block, so the last of the 100,000 lines is selected with its
    // line end.
    const TextPos end(0, first + kLines);
    const bool timeUndo = state.range(0) != 0;
    double total = 0;
    for (auto _ : state)
    {
        s.view.SetAnchorPos(start);
        s.view.SetSelectionRange(start, end);
        s.view.MoveCaretTo(end);
        auto t0 = std::chrono::steady_clock::now();
        s.view.OnCmdMsg(command, CN_COMMAND, nullptr, nullptr);
        const double run = Seconds(std::chrono::steady_clock::now() - t0);
        // A command that did nothing would give a meaninglessly short time, so the run is reported
        // as an error instead.
        if (!s.buffer.CanUndo())
        {
            state.SkipWithError("the command changed nothing");
            break;
        }
        t0 = std::chrono::steady_clock::now();
        s.view.OnEditUndo();
        const double undo = Seconds(std::chrono::steady_clock::now() - t0);
        // Anything still undoable means the command was split into several groups: the measured
        // Undo covered just a part, and the next pass would start from changed text.
        if (s.buffer.CanUndo())
        {
            state.SkipWithError("more than one undo step");
            break;
        }
        const double took = timeUndo ? undo : run;
        total += took;
        state.SetIterationTime(took);
    }
    state.counters["lines"] = kLines;
    // For example, 0.03 s in total over 3 passes gives 0.03 * 1e9 / (100,000 * 3) = 100 ns per
    // line.
    if (state.iterations() > 0)
        state.counters["ns_per_line"] =
            total * 1e9 / (static_cast<double>(kLines) * static_cast<double>(state.iterations()));
}

// Defines the benchmark function and registers it with argument 0 (command) and 1 (Undo). The last
// parameter chooses the text: true for HugeCode, false for HugeText. The closing semicolon comes
// from the place of use.
#define LINE_BENCH(name, command, code)                                                            \
    void name(benchmark::State& state)                                                             \
    {                                                                                              \
        RunLines(state, command, code);                                                            \
    }                                                                                              \
    BENCHMARK(name)->Arg(0)->Arg(1)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond)

LINE_BENCH(BM_ToggleComment100kLines, ID_EDIT_TOGGLE_COMMENT, true);
LINE_BENCH(BM_DuplicateLines100kLines, ID_EDIT_DUPLICATE_LINES, false);
LINE_BENCH(BM_MoveLinesUp100kLines, ID_EDIT_MOVE_LINES_UP, false);
LINE_BENCH(BM_MoveLinesDown100kLines, ID_EDIT_MOVE_LINES_DOWN, false);
LINE_BENCH(BM_DeleteLines100kLines, ID_EDIT_DELETE_LINES, false);
LINE_BENCH(BM_JoinLines100kLines, ID_EDIT_JOIN_LINES, false);
LINE_BENCH(BM_TrimTrailing100kLines, ID_EDIT_TRIM_TRAILING, true);
LINE_BENCH(BM_TabsToSpaces100kLines, ID_EDIT_TABS_TO_SPACES, true);
LINE_BENCH(BM_SpacesToTabs100kLines, ID_EDIT_SPACES_TO_TABS, true);
LINE_BENCH(BM_UpperCase100kLines, ID_EDIT_UPPER_CASE, false);

// A character typed on a column of carets 100,000 lines high, at column 4 (past the end of
// the empty lines, which are padded), and its Undo.
void BM_ColumnTyping100kLines(benchmark::State& state)
{
    CLinesSetup& s = *Setup(false);
    const int first = s.buffer.GetLineCount() / 2;
    const bool timeUndo = state.range(0) != 0;
    double total = 0;
    for (auto _ : state)
    {
        // The last line is inclusive here, hence the - 1: the column covers exactly kLines lines.
        // It is set anew in each pass because the typing and the Undo act on the view's selection.
        s.view.SetColumnSelection(first, 4, first + kLines - 1, 4);
        auto t0 = std::chrono::steady_clock::now();
        s.view.OnChar("x", 1, 0);
        const double run = Seconds(std::chrono::steady_clock::now() - t0);
        t0 = std::chrono::steady_clock::now();
        s.view.OnEditUndo();
        const double undo = Seconds(std::chrono::steady_clock::now() - t0);
        if (s.buffer.CanUndo())
        {
            state.SkipWithError("more than one undo step");
            break;
        }
        const double took = timeUndo ? undo : run;
        total += took;
        state.SetIterationTime(took);
    }
    if (state.iterations() > 0)
        state.counters["ns_per_line"] =
            total * 1e9 / (static_cast<double>(kLines) * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ColumnTyping100kLines)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// Complete Word with 50 texts of 1 MB open -----------------------------------------------

struct CCompleteSetup
{
    // Declared first so that the services exist before the buffers, views and hosts are created.
    CHeadlessServicesScope services;
    // Held by pointer, so the objects keep their addresses while the vectors grow; each view is
    // attached to its buffer by raw pointer.
    std::vector<std::unique_ptr<CTextBuffer>> buffers;
    std::vector<std::unique_ptr<CPlainEditView>> views;
    std::vector<std::unique_ptr<CHeadlessWindowHost>> hosts;

    CCompleteSetup()
    {
        const std::string text = PerlCorpus(1024 * 1024);
        for (int i = 0; i < 50; ++i)
        {
            auto buffer = std::make_unique<CTextBuffer>();
            buffer->CreateEmpty(CrlfDos);
            int endLine = 0;
            int endChar = 0;
            buffer->InsertTextNoUndo(nullptr, 0, 0, text.c_str(), endLine, endChar);
            auto view = std::make_unique<CPlainEditView>();
            auto host = std::make_unique<CHeadlessWindowHost>(20 + 120 * 8, 60 * 16);
            host->m_log->recording = false;
            host->Create(*view);
            view->AttachBuffer(buffer.get());
            buffers.push_back(std::move(buffer));
            views.push_back(std::move(view));
            hosts.push_back(std::move(host));
        }
        // Focus goes to the first view, the one BM_CompleteWord50x1MB types in.
        hosts.front()->Focus(true);
    }
};

CCompleteSetup& CompleteSetup()
{
    static CCompleteSetup* s = new CCompleteSetup; // lives to the end of the run
    return *s;
}

void BM_ReadWords50x1MB(benchmark::State& state)
{
    CCompleteSetup& s = CompleteSetup();
    for (auto _ : state)
    {
        // Announces a change of the whole text to the views, untimed, so that the words have to be
        // read again in every pass.
        for (const auto& buffer : s.buffers)
            buffer->NotifyViews(nullptr, nullptr, UpdateWholeText);
        const auto t0 = std::chrono::steady_clock::now();
        CEditView::ReadAllWordsNow();
        state.SetIterationTime(Seconds(std::chrono::steady_clock::now() - t0));
    }
    state.counters["MB"] = 50;
}
BENCHMARK(BM_ReadWords50x1MB)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

// Ctrl+Space after "$s" in the middle of the first text: every scalar starting with "s" of
// the 50 texts, ranked, and the list shown.
void BM_CompleteWord50x1MB(benchmark::State& state)
{
    CCompleteSetup& s = CompleteSetup();
    // Reads the words before the loop, to keep that first full reading out of the command's time.
    CEditView::ReadAllWordsNow();
    CEditView& view = *s.views.front();
    CTextBuffer& buffer = *s.buffers.front();
    const int line = buffer.GetLineCount() / 2;
    std::size_t shown = 0;
    for (auto _ : state)
    {
        int endLine = 0;
        int endChar = 0;
        buffer.InsertTextNoUndo(nullptr, line, 0, "$s", endLine, endChar);
        // Position 2 is just behind the inserted "$s", with an empty selection, as if the two
        // characters had been typed.
        view.SetAnchorPos(TextPos(2, line));
        view.SetSelectionRange(TextPos(2, line), TextPos(2, line));
        view.MoveCaretTo(TextPos(2, line));
        const auto t0 = std::chrono::steady_clock::now();
        view.OnEditCompleteWord();
        state.SetIterationTime(Seconds(std::chrono::steady_clock::now() - t0));
        // Counted before Escape is sent, while the list is still open; the counter shows the last
        // pass's number.
        shown = view.GetCompletionItems().size();
        MSG escape;
        escape.message = WM_KEYDOWN;
        escape.wParam = VK_ESCAPE;
        view.PreTranslateMessage(escape);
        // Takes out the two inserted characters, columns 0 to 2, so that each pass completes in
        // the same text.
        buffer.DeleteTextNoUndo(nullptr, line, 0, line, 2);
    }
    state.counters["candidates"] = static_cast<double>(shown);
}
BENCHMARK(BM_CompleteWord50x1MB)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
} // namespace
