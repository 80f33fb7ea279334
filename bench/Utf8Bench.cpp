// The same 100 MB of Perl with non-ASCII comments and strings, read as Windows-1252
// (argument 0) and as UTF-8 (argument 1): painting a screen, caret steps, one typed character
// and the scan for the widest line. The bytes are the same, so the figures compare the two
// ways of forming characters and nothing else.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "Utf8BenchText.h"
#include "perl/PerlParser.h"
#include "platform/Utf8.h"
#include "platform/headless/HeadlessServices.h"
#include "platform/headless/HeadlessWindowHost.h"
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

constexpr int ClientWidth = 20 + 120 * 8;
constexpr int ClientHeight = 60 * 16;

struct CSetup
{
    CHeadlessServicesScope services;
    CTextBuffer buffer;
    CBenchPerlView view;
    CHeadlessWindowHost host{ClientWidth, ClientHeight};

    CSetup()
    {
        buffer.CreateEmpty(CrlfDos);
        int endLine = 0;
        int endChar = 0;
        const std::string text = MakeUtf8PerlText(100u << 20);
        buffer.InsertTextNoUndo(nullptr, 0, 0, text.c_str(), endLine, endChar);
        host.m_log->recording = false;
        host.Create(view);
        view.AttachBuffer(&buffer);
        host.Focus(true);
    }
};

CSetup& Setup(benchmark::State& state)
{
    static std::unique_ptr<CSetup> s;
    if (!s)
        s = std::make_unique<CSetup>();
    s->buffer.SetEncoding(state.range(0) ? TextEncoding::Utf8 : TextEncoding::Windows1252);
    const int middle = s->buffer.GetLineCount() / 2;
    s->view.ScrollVertTo(middle - 10, true);
    s->view.MoveCaretTo(TextPos(0, middle));
    s->host.Paint();
    return *s;
}

void Label(benchmark::State& state)
{
    state.SetLabel(state.range(0) ? "UTF-8" : "Windows-1252");
}

void BM_Utf8PaintFullScreen(benchmark::State& state)
{
    CSetup& s = Setup(state);
    for (auto _ : state)
    {
        s.view.Invalidate(false);
        s.host.Paint();
    }
    Label(state);
}
BENCHMARK(BM_Utf8PaintFullScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Right along a line and Down through the lines, with the repaint each step asks for.
void BM_Utf8CaretSteps(benchmark::State& state)
{
    CSetup& s = Setup(state);
    const TextPos start = s.view.GetCaretTextPos();
    int step = 0;
    for (auto _ : state)
    {
        if (++step % 64 == 0)
            s.view.MoveCaretTo(start);
        s.view.MoveCaretRight(false);
        s.view.MoveCaretDown(false);
        s.host.Paint();
    }
    Label(state);
}
BENCHMARK(BM_Utf8CaretSteps)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One character typed in a non-ASCII comment and painted; undone untimed.
void BM_Utf8TypeOneCharacter(benchmark::State& state)
{
    CSetup& s = Setup(state);
    int line = s.buffer.GetLineCount() / 2;
    while (s.buffer.GetLineLength(line) < 30)
        ++line;
    for (auto _ : state)
    {
        int endLine = 0;
        int endChar = 0;
        s.buffer.InsertTextNoUndo(nullptr, line, 24, "\xC3\xA9", endLine, endChar);
        s.host.Paint();
        state.PauseTiming();
        s.buffer.DeleteTextNoUndo(nullptr, line, 24, endLine, endChar);
        state.ResumeTiming();
    }
    Label(state);
}
BENCHMARK(BM_Utf8TypeOneCharacter)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The widest line of the whole text, measured from scratch (after a load or a tab change).
void BM_Utf8LongestLineScan(benchmark::State& state)
{
    CSetup& s = Setup(state);
    for (auto _ : state)
    {
        s.view.SetTabWidth(s.view.GetTabWidth() == 4 ? 8 : 4);
        benchmark::DoNotOptimize(s.view.GetLongestLineColumns());
    }
    Label(state);
}
BENCHMARK(BM_Utf8LongestLineScan)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

// Deciding the encoding of 100 MB at load: the check for valid UTF-8.
void BM_Utf8ValidityCheck(benchmark::State& state)
{
    const std::string text = MakeUtf8PerlText(100u << 20);
    for (auto _ : state)
        benchmark::DoNotOptimize(IsValidUtf8(text.data(), text.size()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Utf8ValidityCheck)->Iterations(3)->Unit(benchmark::kMillisecond);
} // namespace
