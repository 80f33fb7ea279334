// The editing view in the 100 KB and the 100 MB file: a typed character and an Enter with
// auto-indentation from the key press to the repainted rows on Qt's offscreen platform; Paste
// of 10 MB, Cut of the whole text and the Undo of each; Tab and Shift+Tab on a block of up to
// 100,000 lines. Argument 0: the 100 KB file; 1: the 100 MB one.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "BenchCorpus.h"
#include "editview/EditView.h"
#include "perl/PerlParser.h"
#include "platform/headless/HeadlessClipboard.h"
#include "platform/headless/HeadlessServices.h"
#include "platform/headless/HeadlessWindowHost.h"
#include "platform/qt/OffscreenViewHost.h"
#include "textbuffer/TextBuffer.h"

namespace
{
class CBenchEditView final : public CEditView
{
public:
    explicit CBenchEditView(CTextBuffer* buffer) : m_pDocBuffer(buffer) {}
    ParseCookie ColorizeLine(ParseCookie start, int line, TextBlock* runs, int& runCount) override
    {
        return ParsePerlLine(start, GetLineChars(line), GetLineLength(line), runs, runCount);
    }
    CTextBuffer* FindTextBuffer() override { return m_pDocBuffer; }

private:
    CTextBuffer* m_pDocBuffer;
};

double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

void Fill(CTextBuffer& buffer, const std::string& text)
{
    buffer.CreateEmpty(CrlfDos);
    int endLine = 0;
    int endChar = 0;
    buffer.InsertTextNoUndo(nullptr, 0, 0, text.c_str(), endLine, endChar);
}

// Typing on Qt ----------------------------------------------------------------------------

struct CQtEditSetup
{
    CTextBuffer buffer;
    CBenchEditView view{&buffer};
    std::unique_ptr<COffscreenViewHost> host;
    int line = 0;

    explicit CQtEditSetup(const std::string& text)
    {
        Fill(buffer, text);
        host = std::make_unique<COffscreenViewHost>(&view);
        view.OnInitialUpdate();
        host->SetClientSize(view.MarginWidth() + 120 * view.GetColumnWidth(),
                            60 * view.GetRowHeight());
        view.OnSetFocus();
        // An indented line near the middle, shown in row 10, the caret at its end.
        line = buffer.GetLineCount() / 2;
        while (buffer.GetLineLength(line) < 8 || buffer.GetLineChars(line)[0] != ' ')
            ++line;
        view.ScrollVertTo(line - 10, true);
        const TextPos end(buffer.GetLineLength(line), line);
        view.SetSelectionRange(end, end);
        view.SetAnchorPos(end);
        view.MoveCaretTo(end);
        host->RepaintNow();
    }
};

CQtEditSetup& QtSetup(bool huge)
{
    // Live with the offscreen application, which outlives main.
    static CQtEditSetup* setups[2] = {};
    CQtEditSetup*& s = setups[huge ? 1 : 0];
    if (!s)
        s = new CQtEditSetup(huge ? HugeText() : SmallText());
    return *s;
}

// The timed part: the key through the window's key handling, the edit, and the paint of the
// rows it invalidated. The edit is undone untimed.
void RunQtKey(benchmark::State& state, char key)
{
    CQtEditSetup& s = QtSetup(state.range(0) != 0);
    for (auto _ : state)
    {
        const auto t0 = std::chrono::steady_clock::now();
        s.host->PressKey(key);
        s.host->ProcessEvents();
        state.SetIterationTime(Seconds(std::chrono::steady_clock::now() - t0));
        while (s.buffer.CanUndo())
            s.view.OnEditUndo();
        s.host->ProcessEvents();
    }
    state.counters["lines"] = s.buffer.GetLineCount();
}

void BM_QtTypeCharacter(benchmark::State& state)
{
    RunQtKey(state, 'x');
}
BENCHMARK(BM_QtTypeCharacter)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_QtEnterWithAutoIndent(benchmark::State& state)
{
    RunQtKey(state, '\r');
}
BENCHMARK(BM_QtEnterWithAutoIndent)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Clipboard and blocks, headless ------------------------------------------------------------

struct CEditSetup
{
    CHeadlessServicesScope services;
    CHeadlessClipboard& clipboard = services.Clipboard();
    CTextBuffer buffer;
    CBenchEditView view{&buffer};
    CHeadlessWindowHost host{20 + 120 * 8, 60 * 16};

    explicit CEditSetup(const std::string& text)
    {
        Fill(buffer, text);
        host.m_log->recording = false;
        host.Create(view);
        view.AttachBuffer(&buffer);
        host.Focus(true);
    }

    void Select(TextPos start, TextPos end)
    {
        view.SetSelectionRange(start, end);
        view.SetAnchorPos(start);
        view.MoveCaretTo(end);
    }
    TextPos End()
    {
        const int last = buffer.GetLineCount() - 1;
        return TextPos(buffer.GetLineLength(last), last);
    }
};

// One at a time: the big one holds several hundred MB.
std::unique_ptr<CEditSetup>& Setup(bool huge)
{
    static std::unique_ptr<CEditSetup> s;
    static bool s_bHuge = false;
    if (!s || s_bHuge != huge)
    {
        s.reset();
        s = std::make_unique<CEditSetup>(huge ? HugeText() : SmallText());
        s_bHuge = huge;
    }
    return s;
}

const std::string& TenMegabytes()
{
    static const std::string text = []
    {
        std::string t;
        while (t.size() < 10u * 1024u * 1024u)
            t += SmallText() + "\r\n";
        return t;
    }();
    return text;
}

// Paste of 10 MB into the middle of the file, and its Undo; one timed, the other not.
void RunPaste(benchmark::State& state, bool timeUndo)
{
    CEditSetup& s = *Setup(state.range(0) != 0);
    s.clipboard.SetText(ClipboardTarget::Clipboard, TenMegabytes());
    const TextPos at(0, s.buffer.GetLineCount() / 2);
    for (auto _ : state)
    {
        s.Select(at, at);
        auto t0 = std::chrono::steady_clock::now();
        s.view.OnEditPaste();
        const double paste = Seconds(std::chrono::steady_clock::now() - t0);
        t0 = std::chrono::steady_clock::now();
        s.view.OnEditUndo();
        const double undo = Seconds(std::chrono::steady_clock::now() - t0);
        state.SetIterationTime(timeUndo ? undo : paste);
    }
    state.counters["MB_per_s"] = benchmark::Counter(10.0 * static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate);
}

void BM_Paste10MB(benchmark::State& state)
{
    RunPaste(state, false);
}
BENCHMARK(BM_Paste10MB)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

void BM_UndoPaste10MB(benchmark::State& state)
{
    RunPaste(state, true);
}
BENCHMARK(BM_UndoPaste10MB)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// Cut of the whole text and its Undo.
void RunCutAll(benchmark::State& state, bool timeUndo)
{
    CEditSetup& s = *Setup(state.range(0) != 0);
    const double megabytes =
        static_cast<double>((state.range(0) ? HugeText() : SmallText()).size()) / (1024.0 * 1024.0);
    for (auto _ : state)
    {
        s.Select(TextPos(0, 0), s.End());
        auto t0 = std::chrono::steady_clock::now();
        s.view.OnEditCut();
        const double cut = Seconds(std::chrono::steady_clock::now() - t0);
        t0 = std::chrono::steady_clock::now();
        s.view.OnEditUndo();
        const double undo = Seconds(std::chrono::steady_clock::now() - t0);
        state.SetIterationTime(timeUndo ? undo : cut);
    }
    state.counters["MB"] = megabytes;
}

void BM_CutAll(benchmark::State& state)
{
    RunCutAll(state, false);
}
BENCHMARK(BM_CutAll)->Arg(0)->Arg(1)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_UndoCutAll(benchmark::State& state)
{
    RunCutAll(state, true);
}
BENCHMARK(BM_UndoCutAll)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// Paste of the whole 100 MB text into an empty document (its Undo untimed): one block for all
// its lines, and the Undo record's copy of the text.
void BM_PasteAll(benchmark::State& state)
{
    CEditSetup s("");
    s.clipboard.SetText(ClipboardTarget::Clipboard, HugeText());
    for (auto _ : state)
    {
        s.Select(TextPos(0, 0), TextPos(0, 0));
        auto t0 = std::chrono::steady_clock::now();
        s.view.OnEditPaste();
        state.SetIterationTime(Seconds(std::chrono::steady_clock::now() - t0));
        s.view.OnEditUndo();
    }
    state.counters["MB"] = static_cast<double>(HugeText().size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_PasteAll)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// Tab and Shift+Tab on a block of 100,000 lines (all of the small file's lines), one undo
// group each.
void RunBlock(benchmark::State& state, bool untab)
{
    CEditSetup& s = *Setup(state.range(0) != 0);
    const int lines = std::min(100000, s.buffer.GetLineCount() - 1);
    double total = 0;
    for (auto _ : state)
    {
        s.Select(TextPos(0, 0), TextPos(0, lines));
        if (untab)
            s.view.OnEditTab();
        s.Select(TextPos(0, 0), TextPos(0, lines));
        const auto t0 = std::chrono::steady_clock::now();
        if (untab)
            s.view.OnEditUntab();
        else
            s.view.OnEditTab();
        const double took = Seconds(std::chrono::steady_clock::now() - t0);
        total += took;
        state.SetIterationTime(took);
        while (s.buffer.CanUndo())
            s.view.OnEditUndo();
    }
    state.counters["lines"] = lines;
    state.counters["ns_per_line"] =
        total * 1e9 / (static_cast<double>(lines) * static_cast<double>(state.iterations()));
}

void BM_TabBlock(benchmark::State& state)
{
    RunBlock(state, false);
}
BENCHMARK(BM_TabBlock)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

void BM_ShiftTabBlock(benchmark::State& state)
{
    RunBlock(state, true);
}
BENCHMARK(BM_ShiftTabBlock)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
} // namespace
