// Speed of the Perl colourer over the machine's Perl files (100 KB, 10 MB and 100 MB of
// them), line by line as the view calls it: drawing calls with runs and the state-only pass.

#include "perl/PerlParser.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PerlCorpus.h"

namespace
{
struct CCorpus
{
    std::string m_text;
    std::vector<std::size_t> m_starts; // of each line, and one past the last line's end
};

// The text cut at LF, as a buffer loaded in the UNIX style holds it.
const CCorpus& Corpus(int size)
{
    static CCorpus* corpora[3] = {};
    if (!corpora[size])
    {
        auto* c = new CCorpus; // kept until exit
        c->m_text = bench::MachinePerlText(bench::kCorpusSizes[size]);
        c->m_starts.push_back(0);
        for (std::size_t i = 0; i < c->m_text.size(); ++i)
            if (c->m_text[i] == '\n')
                c->m_starts.push_back(i + 1);
        if (c->m_starts.back() != c->m_text.size())
            c->m_starts.push_back(c->m_text.size() + 1);
        corpora[size] = c;
    }
    return *corpora[size];
}

void ParseAll(benchmark::State& state, bool withRuns)
{
    const int size = static_cast<int>(state.range(0));
    const CCorpus& c = Corpus(size);
    state.SetLabel(bench::CorpusLabel(size));
    std::size_t longest = 0;
    for (std::size_t i = 0; i + 1 < c.m_starts.size(); ++i)
        longest = std::max(longest, c.m_starts[i + 1] - c.m_starts[i]);
    // The run array the view gives a drawing call: 3 * length entries.
    std::vector<TextBlock> runs(3 * longest + 3);
    const char* text = c.m_text.data();
    for (auto _ : state)
    {
        ParseCookie cookie = 0;
        for (std::size_t i = 0; i + 1 < c.m_starts.size(); ++i)
        {
            int count = 0;
            int length = static_cast<int>(c.m_starts[i + 1] - c.m_starts[i] - 1);
            cookie = ParsePerlLine(cookie, text + c.m_starts[i], length,
                                   withRuns ? runs.data() : nullptr, count);
            benchmark::DoNotOptimize(count);
        }
        benchmark::DoNotOptimize(cookie);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * c.m_text.size()));
}

void BM_PerlParseLinesWithRuns(benchmark::State& state)
{
    ParseAll(state, true);
}
BENCHMARK(BM_PerlParseLinesWithRuns)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The cache fill: state only, no runs and no word lookup.
void BM_PerlParseLinesStateOnly(benchmark::State& state)
{
    ParseAll(state, false);
}
BENCHMARK(BM_PerlParseLinesStateOnly)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
} // namespace
