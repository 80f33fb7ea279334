// The reading's problems in the 100 KB and the 100 MB file: the first reading of the whole
// text, what an edit adds to its keystroke (the reader told of a changed line, of an inserted
// one), and the idle time until the problems are up to date again after a typed character or
// an Enter. Argument 0: the 100 KB file; 1: the 100 MB one.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "BenchCorpus.h"
#include "perl/PerlProblems.h"

namespace
{
class CBenchLines : public IProblemLines
{
public:
    explicit CBenchLines(const std::string& text)
    {
        std::size_t from = 0;
        for (std::size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2)
            lines.push_back(text.substr(from, at - from));
        lines.push_back(text.substr(from));
    }
    int GetLineCount() override { return static_cast<int>(lines.size()); }
    std::string_view GetLine(int line) override { return lines[static_cast<std::size_t>(line)]; }
    std::vector<std::string> lines;
};

struct CProblemsSetup
{
    CBenchLines lines;
    CPerlProblemReader reader;
    explicit CProblemsSetup(const std::string& text) : lines(text)
    {
        while (!reader.Read(lines, 1 << 30))
        {
        }
    }
};

CProblemsSetup& Setup(bool huge)
{
    static CProblemsSetup* setups[2] = {};
    CProblemsSetup*& s = setups[huge ? 1 : 0];
    if (!s)
        s = new CProblemsSetup(huge ? HugeText() : SmallText());
    return *s;
}

double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

void BM_ProblemsFirstReading(benchmark::State& state)
{
    CBenchLines lines(state.range(0) != 0 ? HugeText() : SmallText());
    std::size_t problems = 0;
    for (auto _ : state)
    {
        CPerlProblemReader reader;
        while (!reader.Read(lines, 1 << 30))
        {
        }
        problems = reader.GetProblems().size();
    }
    state.counters["lines"] = static_cast<double>(lines.lines.size());
    state.counters["problems"] = static_cast<double>(problems);
}
BENCHMARK(BM_ProblemsFirstReading)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// A character typed in the middle of the text and taken back: the notification alone (the
// keystroke's share) and the reading at idle time until up to date.
void BM_ProblemsTypedCharacter(benchmark::State& state)
{
    CProblemsSetup& s = Setup(state.range(0) != 0);
    const int line = s.lines.GetLineCount() / 2;
    std::string& text = s.lines.lines[static_cast<std::size_t>(line)];
    double notify = 0;
    double idle = 0;
    for (auto _ : state)
    {
        text += 'x';
        auto t0 = std::chrono::steady_clock::now();
        s.reader.OnLineChanged(line);
        auto t1 = std::chrono::steady_clock::now();
        while (!s.reader.Read(s.lines, 1 << 30))
        {
        }
        auto t2 = std::chrono::steady_clock::now();
        notify += Seconds(t1 - t0);
        idle += Seconds(t2 - t1);
        state.SetIterationTime(Seconds(t2 - t0));
        text.pop_back();
        s.reader.OnLineChanged(line);
        while (!s.reader.Read(s.lines, 1 << 30))
        {
        }
    }
    state.counters["notify_us"] = notify * 1e6 / static_cast<double>(state.iterations());
    state.counters["idle_ms"] = idle * 1e3 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ProblemsTypedCharacter)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// Enter in the middle of the text and its removal: the line table moves, then the reading.
void BM_ProblemsEnter(benchmark::State& state)
{
    CProblemsSetup& s = Setup(state.range(0) != 0);
    const int line = s.lines.GetLineCount() / 2;
    double notify = 0;
    double idle = 0;
    for (auto _ : state)
    {
        s.lines.lines.insert(s.lines.lines.begin() + line + 1, std::string());
        auto t0 = std::chrono::steady_clock::now();
        s.reader.OnLinesInserted(line, 1);
        auto t1 = std::chrono::steady_clock::now();
        while (!s.reader.Read(s.lines, 1 << 30))
        {
        }
        auto t2 = std::chrono::steady_clock::now();
        notify += Seconds(t1 - t0);
        idle += Seconds(t2 - t1);
        state.SetIterationTime(Seconds(t2 - t0));
        s.lines.lines.erase(s.lines.lines.begin() + line + 1);
        s.reader.OnLinesRemoved(line, 1);
        while (!s.reader.Read(s.lines, 1 << 30))
        {
        }
    }
    state.counters["notify_us"] = notify * 1e6 / static_cast<double>(state.iterations());
    state.counters["idle_ms"] = idle * 1e3 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ProblemsEnter)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

} // namespace
