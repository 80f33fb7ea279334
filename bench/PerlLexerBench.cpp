// Both Perl colourers side by side, line by line as the view calls them with a run array:
// on the 100 MB benchmark file (generated Perl-like lines, the file the buffer benchmarks
// load) and on the machine's Perl library, which has the POD, here-documents and regexes the
// generated file lacks; and a full screen painted in either mode.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BenchPerlText.h"
#include "PerlCorpus.h"
#include "perl/PerlLexer.h"
#include "perl/PerlParser.h"
#include "platform/headless/HeadlessServices.h"
#include "platform/headless/HeadlessWindowHost.h"
#include "textbuffer/TextBuffer.h"
#include "textview/TextView.h"

namespace
{

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1)
        lines.push_back(text.substr(from, at - from));
    lines.push_back(text.substr(from));
    return lines;
}

// The lines of one or more texts; each text is coloured from a fresh start, since the first
// __END__ would otherwise end the code of all that follow.
struct CCorpus
{
    std::vector<std::string> lines;
    std::vector<bool> startsText;
    std::size_t bytes = 0;
    std::size_t longest = 0;

    void Add(const std::string& text)
    {
        for (std::string& line : SplitLines(text))
        {
            startsText.push_back(false);
            bytes += line.size() + 1;
            longest = std::max(longest, line.size());
            lines.push_back(std::move(line));
        }
    }
};

// Argument 0: the 100 MB file; 1: every .pm under /usr/share/perl.
const CCorpus& Corpus(int which)
{
    static CCorpus s_corpora[2];
    CCorpus& corpus = s_corpora[which];
    if (!corpus.lines.empty())
        return corpus;
    if (which == 0)
        corpus.Add(MakePerlText(100 << 20, 2024u + 1)); // the same text as the buffer benchmarks
    else
    {
        const std::vector<std::filesystem::path> files = PerlLibraryFiles();
        for (const auto& file : files)
        {
            std::ifstream in(file, std::ios::binary);
            std::ostringstream s;
            s << in.rdbuf();
            const std::size_t first = corpus.lines.size();
            corpus.Add(s.str());
            corpus.startsText[first] = true;
        }
        if (corpus.lines.empty())
            corpus.Add(MakePerlText(4 << 20, 7));
    }
    return corpus;
}

template <class Colourer> void ColourLines(benchmark::State& state, Colourer colour)
{
    const CCorpus& corpus = Corpus(static_cast<int>(state.range(0)));
    const std::vector<std::string>& lines = corpus.lines;
    std::vector<TextBlock> runs(3 * corpus.longest + 3);
    std::size_t runTotal = 0;
    for (auto _ : state)
    {
        ParseCookie cookie = 0;
        runTotal = 0;
        for (std::size_t i = 0; i < lines.size(); ++i)
        {
            const std::string& line = lines[i];
            if (corpus.startsText[i])
                cookie = 0;
            int count = 0;
            // The view never asks for an empty line's runs.
            cookie = colour(cookie, line.data(), static_cast<int>(line.size()),
                            line.empty() ? nullptr : runs.data(), count);
            runTotal += static_cast<std::size_t>(count);
        }
        benchmark::DoNotOptimize(cookie);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * corpus.bytes));
    state.counters["runs_per_line"] =
        static_cast<double>(runTotal) / static_cast<double>(lines.size());
    state.SetLabel(state.range(0) == 0 ? "100 MB file" : "Perl library");
}

void BM_LexicalColouring(benchmark::State& state)
{
    ColourLines(state, ParsePerlLine);
}
BENCHMARK(BM_LexicalColouring)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_AccurateColouring(benchmark::State& state)
{
    ColourLines(state, LexPerlLine);
}
BENCHMARK(BM_AccurateColouring)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The cache fill: states only.
void BM_AccurateColouringStateOnly(benchmark::State& state)
{
    const CCorpus& corpus = Corpus(static_cast<int>(state.range(0)));
    const std::vector<std::string>& lines = corpus.lines;
    for (auto _ : state)
    {
        ParseCookie cookie = 0;
        for (std::size_t i = 0; i < lines.size(); ++i)
        {
            const std::string& line = lines[i];
            if (corpus.startsText[i])
                cookie = 0;
            int count = 0;
            cookie =
                LexPerlLine(cookie, line.data(), static_cast<int>(line.size()), nullptr, count);
        }
        benchmark::DoNotOptimize(cookie);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * corpus.bytes));
    state.SetLabel(state.range(0) == 0 ? "100 MB file" : "Perl library");
}
BENCHMARK(BM_AccurateColouringStateOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

namespace
{

// A full screen painted through the headless backend, every visible line coloured with runs
// (as after an edit at the top row), in either mode.
class CPaintView : public CTextView
{
public:
    bool m_bAccurate = false;
    ParseCookie ColorizeLine(ParseCookie start, int line, TextBlock* runs, int& runCount) override
    {
        return (m_bAccurate ? LexPerlLine : ParsePerlLine)(start, GetLineChars(line),
                                                           GetLineLength(line), runs, runCount);
    }
};

void BM_PaintScreen(benchmark::State& state)
{
    struct CSetup
    {
        CHeadlessServicesScope services;
        CTextBuffer buffer;
        CPaintView view;
        CHeadlessWindowHost host{20 + 120 * 8, 60 * 16}; // 60 rows of 120 columns
    };
    static std::unique_ptr<CSetup> s_setup;
    if (!s_setup)
    {
        s_setup = std::make_unique<CSetup>();
        std::string text;
        const CCorpus& corpus = Corpus(1);
        for (std::size_t i = 0; i < corpus.lines.size() && text.size() < (1u << 20); ++i)
            text += corpus.lines[i] + "\r\n";
        s_setup->buffer.CreateEmpty(CrlfDos);
        int endLine = 0;
        int endChar = 0;
        s_setup->buffer.InsertTextNoUndo(nullptr, 0, 0, text.c_str(), endLine, endChar);
        s_setup->host.m_log->recording = false;
        s_setup->host.Create(s_setup->view);
        s_setup->view.AttachBuffer(&s_setup->buffer);
    }
    CSetup& s = *s_setup;
    s.view.m_bAccurate = state.range(0) != 0;
    s.view.OnTextChange(nullptr, nullptr, UpdateWholeText, 0);
    s.view.ScrollVertTo(2000, true);
    s.host.Paint();
    for (auto _ : state)
        s.host.Paint();
    state.SetLabel(state.range(0) ? "accurate" : "lexical");
}
BENCHMARK(BM_PaintScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
