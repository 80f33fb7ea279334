// The idle-time work that follows the caret and the text: the bracket marks after a caret move
// next to a bracket and after a typed character, and the Workspace outline after a typed
// character, each in a small and in a huge file of real Perl.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

#include "BenchCorpus.h"
#include "perl/PerlView.h"
#include "platform/headless/HeadlessServices.h"
#include "platform/headless/HeadlessWindowHost.h"
#include "textbuffer/TextBuffer.h"

namespace
{
struct CToolsSetup
{
    CHeadlessServicesScope services;
    CTextBuffer buffer;
    CPerlView view;
    CHeadlessWindowHost host{980, 960};
    TextPos bracket;

    explicit CToolsSetup(const std::string& text)
    {
        buffer.CreateEmpty(CrlfDos);
        int endLine = 0, endChar = 0;
        buffer.InsertTextNoUndo(nullptr, 0, 0, text.c_str(), endLine, endChar);
        host.m_log->recording = false;
        host.Create(view);
        view.AttachBuffer(&buffer);
        // An opening brace of code near the middle: its partner lies some lines below.
        for (int line = buffer.GetLineCount() / 2; line < buffer.GetLineCount(); ++line)
        {
            const char* chars = buffer.GetLineChars(line);
            const int length = buffer.GetLineLength(line);
            const void* brace = std::memchr(chars, '{', static_cast<std::size_t>(length));
            if (brace && chars[0] != '#')
            {
                bracket = TextPos(static_cast<int>(static_cast<const char*>(brace) - chars), line);
                break;
            }
        }
        view.GetOutline();
    }
};

CToolsSetup& Setup(bool huge)
{
    static std::unique_ptr<CToolsSetup> setups[2];
    auto& s = setups[huge ? 1 : 0];
    if (!s)
        s = std::make_unique<CToolsSetup>(huge ? HugeText() : SmallText());
    return *s;
}

// The caret steps onto a brace and off it again: two searches for its partner.
void BM_BracketMarksOnCaretMove(benchmark::State& state)
{
    CToolsSetup& s = Setup(state.range(0) != 0);
    for (auto _ : state)
    {
        s.view.MoveCaretTo(s.bracket);
        s.view.UpdateBracketMarks();
        s.view.MoveCaretTo(TextPos(0, s.bracket.y));
        s.view.UpdateBracketMarks();
    }
    state.SetLabel(std::to_string(s.buffer.GetLineCount()) + " lines");
}
BENCHMARK(BM_BracketMarksOnCaretMove)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A character typed before a brace with the caret beside it: the marks are looked for again.
// The edit is undone untimed.
void BM_BracketMarksAfterTyping(benchmark::State& state)
{
    CToolsSetup& s = Setup(state.range(0) != 0);
    s.view.MoveCaretTo(s.bracket);
    s.view.UpdateBracketMarks();
    for (auto _ : state)
    {
        state.PauseTiming();
        int endLine = 0, endChar = 0;
        s.buffer.InsertTextNoUndo(nullptr, s.bracket.y, 0, "x", endLine, endChar);
        state.ResumeTiming();
        s.view.UpdateBracketMarks();
        state.PauseTiming();
        s.buffer.DeleteTextNoUndo(nullptr, s.bracket.y, 0, s.bracket.y, 1);
        s.view.UpdateBracketMarks();
        state.ResumeTiming();
    }
    state.SetLabel(std::to_string(s.buffer.GetLineCount()) + " lines");
}
BENCHMARK(BM_BracketMarksAfterTyping)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A character typed in the middle of the text: the outline is brought up to date. The edit is
// undone untimed.
void BM_OutlineAfterTyping(benchmark::State& state)
{
    CToolsSetup& s = Setup(state.range(0) != 0);
    const int line = s.bracket.y;
    for (auto _ : state)
    {
        state.PauseTiming();
        int endLine = 0, endChar = 0;
        s.buffer.InsertTextNoUndo(nullptr, line, 0, "x", endLine, endChar);
        state.ResumeTiming();
        benchmark::DoNotOptimize(s.view.GetOutline().size());
        state.PauseTiming();
        s.buffer.DeleteTextNoUndo(nullptr, line, 0, line, 1);
        s.view.GetOutline();
        state.ResumeTiming();
    }
    state.SetLabel(std::to_string(s.buffer.GetLineCount()) + " lines, " +
                   std::to_string(s.view.GetOutline().size()) + " entries");
}
BENCHMARK(BM_OutlineAfterTyping)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
} // namespace
