// A file with one 100 MB line between short ones, shown from its top: the cost of one
// keystroke in the huge line and of one step of horizontal scrolling, each with its repaint.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchViewSetup.h"
#include "framework/Wnd.h"
#include "perl/PerlParser.h"
#include "platform/headless/HeadlessServices.h"
#include "platform/headless/HeadlessWindowHost.h"
#include "textbuffer/TextBuffer.h"
#include "textview/TextView.h"

namespace
{
class CHugePerlView : public CTextView
{
public:
    ParseCookie ColorizeLine(ParseCookie start, int line, TextBlock* runs, int& runCount) override
    {
        return ParsePerlLine(start, GetLineChars(line), GetLineLength(line), runs, runCount);
    }
};

std::string HugeLineText()
{
    std::string text = "#!/usr/bin/perl\r\nuse strict;\r\nmy @data = (\r\n";
    const std::string words = "print foo 12 \"str\" $bar;\tif ";
    std::string line;
    line.reserve((100u << 20) + words.size());
    while (line.size() < (100u << 20))
        line += words;
    text += line;
    for (int i = 0; i < 60; ++i)
        text += "\r\nsub f { return 1; } # after";
    return text;
}

struct CHugeSetup : CViewSetup<CHugePerlView>
{
    CHugeSetup() : CViewSetup(HugeLineText(), PlatformServices(), CrlfDos, 20 + 120 * 8, 60 * 16)
    {
        host.Paint();
    }
};

CHugeSetup& Setup()
{
    static CHugeSetup s;
    return s;
}

constexpr int kHugeLine = 3;

// One character typed near the start of the huge line, then the repaint; undone untimed.
void BM_HugeLineKeystroke(benchmark::State& state)
{
    CHugeSetup& s = Setup();
    s.view.ScrollHorzTo(0, true);
    s.host.Paint();
    for (auto _ : state)
    {
        int endLine = 0;
        int endChar = 0;
        s.buffer.InsertTextNoUndo(nullptr, kHugeLine, 10, "x", endLine, endChar);
        s.host.Paint();
        state.PauseTiming();
        s.buffer.DeleteTextNoUndo(nullptr, kHugeLine, 10, endLine, endChar);
        s.host.Paint();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HugeLineKeystroke)->Unit(benchmark::kMillisecond)->Iterations(5);

// One step right, far into the huge line, and the repaint.
void BM_HugeLineScrollStep(benchmark::State& state)
{
    CHugeSetup& s = Setup();
    s.view.ScrollHorzTo(50 << 20, true);
    s.host.Paint();
    bool right = true;
    for (auto _ : state)
    {
        s.view.OnHScroll(right ? SB_LINERIGHT : SB_LINELEFT, 0);
        s.host.Paint();
        right = !right;
    }
}
BENCHMARK(BM_HugeLineScrollStep)->Unit(benchmark::kMillisecond)->Iterations(5);
} // namespace
