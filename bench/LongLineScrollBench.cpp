// One 50 MB line of Perl with tabs and a few non-ASCII characters, as a UTF-8 document and as
// a Windows-1252 one: one step of horizontal scrolling with its repaint, with the view (and
// the caret, as after End) at the line's start, in its middle and at its end; and one
// character typed where the view is. A step should cost what the visible part costs,
// wherever the view is on the line.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchViewSetup.h"
#include "perl/PerlParser.h"
#include "platform/headless/HeadlessServices.h"
#include "platform/headless/HeadlessWindowHost.h"
#include "textbuffer/TextBuffer.h"
#include "textview/TextView.h"

namespace
{
class CLongLinePerlView : public CTextView
{
public:
    ParseCookie ColorizeLine(ParseCookie start, int line, TextBlock* runs, int& runCount) override
    {
        return ParsePerlLine(start, GetLineChars(line), GetLineLength(line), runs, runCount);
    }
};

std::string LongLineText()
{
    const std::string words =
        "my $caf\xC3\xA9 = \"na\xC3\xAFve\";\tprint foo 12 $bar; # \xE4\xB8\xAD ";
    std::string line;
    line.reserve((50u << 20) + words.size());
    while (line.size() < (50u << 20))
        line += words;
    return line;
}

struct CLongLineSetup : CViewSetup<CLongLinePerlView>
{
    CLongLineSetup()
        : CViewSetup(LongLineText(), PlatformServices(), CrlfUnix, 20 + 120 * 8, 40 * 16)
    {
        host.Paint();
    }
};

CLongLineSetup& Setup(benchmark::State& state)
{
    static std::unique_ptr<CLongLineSetup> s;
    if (!s)
        s = std::make_unique<CLongLineSetup>();
    s->buffer.SetEncoding(state.range(0) ? TextEncoding::Utf8 : TextEncoding::Windows1252);
    // The caret where the view is, as after End or a click there.
    const int length = s->buffer.GetLineLength(0);
    const int at = static_cast<int>(static_cast<long long>(length) * state.range(1) / 2);
    s->view.MoveCaretTo(TextPos(at, 0));
    s->view.ScrollIntoView(TextPos(at, 0));
    s->host.Paint();
    static const char* const kWhere[] = {"start", "middle", "end"};
    state.SetLabel(std::string(state.range(0) ? "UTF-8, " : "Windows-1252, ") +
                   kWhere[state.range(1)]);
    return *s;
}

void Cases(benchmark::internal::Benchmark* b)
{
    for (int utf8 = 0; utf8 < 2; ++utf8)
        for (int where = 0; where < 3; ++where)
            b->Args({utf8, where});
}

// One step right or left and the repaint.
void BM_LongLineScrollStep(benchmark::State& state)
{
    CLongLineSetup& s = Setup(state);
    bool right = state.range(1) < 2;
    for (auto _ : state)
    {
        s.view.OnHScroll(right ? SB_LINERIGHT : SB_LINELEFT, 0);
        s.host.Paint();
        right = !right;
    }
}
BENCHMARK(BM_LongLineScrollStep)->Apply(Cases)->Unit(benchmark::kMillisecond);

// One character typed at the caret and the repaint; undone untimed.
void BM_LongLineKeystroke(benchmark::State& state)
{
    CLongLineSetup& s = Setup(state);
    const TextPos caret = s.view.GetCaretTextPos();
    for (auto _ : state)
    {
        int endLine = 0;
        int endChar = 0;
        s.buffer.InsertTextNoUndo(nullptr, caret.y, caret.x, "x", endLine, endChar);
        s.host.Paint();
        state.PauseTiming();
        s.buffer.DeleteTextNoUndo(nullptr, caret.y, caret.x, endLine, endChar);
        s.host.Paint();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LongLineKeystroke)->Apply(Cases)->Unit(benchmark::kMillisecond);
} // namespace

namespace
{
// The status bar's column of a caret at the line's end, asked at every idle moment: counted
// from the line's start (argument 0, as a walk does) and through the view's checkpoints (1).
void BM_LongLineCaretColumn(benchmark::State& state)
{
    static std::unique_ptr<CLongLineSetup> s;
    if (!s)
        s = std::make_unique<CLongLineSetup>();
    s->buffer.SetEncoding(TextEncoding::Utf8);
    const int length = s->buffer.GetLineLength(0);
    const CCharStep step(TextEncoding::Utf8);
    for (auto _ : state)
    {
        if (state.range(0) == 0)
            benchmark::DoNotOptimize(step.CountChars(s->buffer.GetLineChars(0), length, length));
        else
            benchmark::DoNotOptimize(s->view.CountCharsBefore(0, length));
    }
    state.SetLabel(state.range(0) ? "checkpoints" : "walk from the start");
}
BENCHMARK(BM_LongLineCaretColumn)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
} // namespace
