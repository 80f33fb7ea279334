// The text view in the headless backend: painting a full screen of real Perl, and the view's
// reaction to one typed character and to one line split in a small and in a huge file.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "perl/PerlParser.h"
#include "platform/headless/HeadlessGraphics.h"
#include "platform/headless/HeadlessWindowHost.h"
#include "textbuffer/TextBuffer.h"
#include "textview/TextView.h"

namespace
{

// A view coloured with the Perl parser that adds up the time spent reacting to changes.
class CBenchPerlView : public CTextView
{
public:
    ParseCookie ColorizeLine(ParseCookie start, int line, TextBlock* runs, int& runCount) override
    {
        return ParsePerlLine(start, GetLineChars(line), GetLineLength(line), runs, runCount);
    }
    void OnTextChange(ITextBufferListener* source, ChangeContext* change, std::uint32_t flags,
                      int line) override
    {
        const auto t0 = std::chrono::steady_clock::now();
        CTextView::OnTextChange(source, change, flags, line);
        m_reaction += std::chrono::steady_clock::now() - t0;
    }
    std::chrono::steady_clock::duration m_reaction{};
};

// Real Perl from the machine's library, about `bytes` long, with CR LF line ends. Falls back
// to generated Perl-like text when the library is missing.
std::string PerlCorpus(std::size_t bytes)
{
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator("/usr/share/perl", ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".pm")
            files.push_back(it->path());
    std::sort(files.begin(), files.end());
    std::string text;
    for (const auto& path : files)
    {
        std::ifstream in(path, std::ios::binary);
        std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (char c : body)
        {
            if (c == '\n')
                text += "\r\n";
            else if (c != '\r')
                text += c;
        }
        if (text.size() >= bytes)
            break;
    }
    while (text.size() < bytes)
        text += "sub f { my ($x, $y) = @_; # add\r\n\treturn $x + 0x1F + \"str\"; }\r\n";
    // End on a whole line.
    const std::size_t cut = text.rfind("\r\n", bytes);
    text.resize(cut == std::string::npos ? bytes : cut);
    return text;
}

const std::string& SmallText()
{
    static const std::string text = PerlCorpus(100 * 1024);
    return text;
}

const std::string& HugeText()
{
    static const std::string text = []
    {
        std::string t;
        const std::string& piece = SmallText();
        t.reserve(100u * 1024u * 1024u + piece.size() + 2);
        while (t.size() < 100u * 1024u * 1024u)
        {
            t += piece;
            t += "\r\n";
        }
        return t;
    }();
    return text;
}

// 60 rows of 120 columns beside the margin.
constexpr int ClientWidth = 20 + 120 * 8;
constexpr int ClientHeight = 60 * 16;

struct CBenchSetup
{
    CHeadlessGraphicsScope graphics;
    CTextBuffer buffer;
    CBenchPerlView view;
    CHeadlessWindowHost host{ClientWidth, ClientHeight};

    explicit CBenchSetup(const std::string& text)
    {
        buffer.CreateEmpty(CrlfDos);
        int endLine = 0;
        int endChar = 0;
        buffer.InsertTextNoUndo(nullptr, 0, 0, text.c_str(), endLine, endChar);
        host.m_log->recording = false;
        host.Create(view);
        view.AttachBuffer(&buffer);
        host.Focus(true);
    }

    // A line near the middle with some text on it, shown in row 10.
    int EditLine()
    {
        int line = buffer.GetLineCount() / 2;
        while (buffer.GetLineLength(line) < 8)
            ++line;
        view.ScrollVertTo(line - 10, true);
        host.Paint(); // fills the parser states above the view once
        return line;
    }
};

std::unique_ptr<CBenchSetup>& Setup(bool huge)
{
    static std::unique_ptr<CBenchSetup> setups[2];
    auto& s = setups[huge ? 1 : 0];
    if (!s)
        s = std::make_unique<CBenchSetup>(huge ? HugeText() : SmallText());
    return s;
}

void BM_PaintFullScreen(benchmark::State& state)
{
    CBenchSetup& s = *Setup(false);
    s.view.ScrollVertTo(200, true);
    s.host.Paint();
    for (auto _ : state)
        s.host.Paint();
    state.SetLabel("60 x 120, states cached");
}
BENCHMARK(BM_PaintFullScreen)->Unit(benchmark::kMicrosecond);

// A full paint whose lines all have to be parsed again (as after an edit at the top row).
void BM_PaintFullScreenReparsed(benchmark::State& state)
{
    CBenchSetup& s = *Setup(false);
    s.view.ScrollVertTo(200, true);
    s.host.Paint();
    for (auto _ : state)
    {
        s.view.OnTextChange(nullptr, nullptr, UpdateOneLine, 200);
        s.host.Paint();
    }
    state.SetLabel("60 x 120, states from the top row on stale");
}
BENCHMARK(BM_PaintFullScreenReparsed)->Unit(benchmark::kMicrosecond);

// Per iteration one change is made through the buffer and painted. The manual time is the
// view's share: its reaction to the change plus the repaint. Counters give the reaction alone
// and the whole edit (buffer and view). The change is undone untimed, so that every iteration
// sees the same text.
void RunEdit(benchmark::State& state, bool split)
{
    CBenchSetup& s = *Setup(state.range(0) != 0);
    const int line = s.EditLine();
    const int pos = 4;
    double reactionTotal = 0;
    double wholeTotal = 0;
    for (auto _ : state)
    {
        s.view.m_reaction = {};
        int endLine = 0;
        int endChar = 0;
        const auto t0 = std::chrono::steady_clock::now();
        s.buffer.InsertTextNoUndo(nullptr, line, pos, split ? "\r\n" : "x", endLine, endChar);
        const auto t1 = std::chrono::steady_clock::now();
        s.host.Paint();
        const auto t2 = std::chrono::steady_clock::now();
        const double reaction = std::chrono::duration<double>(s.view.m_reaction).count();
        const double paint = std::chrono::duration<double>(t2 - t1).count();
        reactionTotal += reaction;
        wholeTotal += std::chrono::duration<double>(t2 - t0).count();
        state.SetIterationTime(reaction + paint);
        s.buffer.DeleteTextNoUndo(nullptr, line, pos, endLine, endChar);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["reaction_us"] = reactionTotal / n * 1e6;
    state.counters["whole_edit_us"] = wholeTotal / n * 1e6;
    state.counters["lines"] = s.buffer.GetLineCount();
}

void BM_TypeOneCharacter(benchmark::State& state)
{
    RunEdit(state, false);
}
void BM_SplitOneLine(benchmark::State& state)
{
    RunEdit(state, true);
}

// Every split lands at the other end of the file from the previous one (no repaint here). The
// buffer's share of such an edit is large in the big file and leaves the caches cold, so a
// second argument of 1 flushes them before every edit in both files, for a fair comparison.
void BM_SplitAlternatingEnds(benchmark::State& state)
{
    CBenchSetup& s = *Setup(state.range(0) != 0);
    const int lines[2] = {10, s.buffer.GetLineCount() - 10};
    int turn = 0;
    std::vector<char> scratch(state.range(1) ? 64u << 20 : 0u);
    for (auto _ : state)
    {
        const int line = lines[turn];
        turn ^= 1;
        if (!scratch.empty())
        {
            std::memset(scratch.data(), turn, scratch.size());
            benchmark::DoNotOptimize(scratch.data());
        }
        s.view.m_reaction = {};
        int endLine = 0;
        int endChar = 0;
        s.buffer.InsertTextNoUndo(nullptr, line, 0, "\r\n", endLine, endChar);
        state.SetIterationTime(std::chrono::duration<double>(s.view.m_reaction).count());
        s.buffer.DeleteTextNoUndo(nullptr, line, 0, endLine, endChar);
    }
}
BENCHMARK(BM_SplitAlternatingEnds)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->UseManualTime()
    ->Iterations(400) // the buffer's own share of each edit is not timed and can be large
    ->Unit(benchmark::kMicrosecond);

// Argument 0: the 100 KB file; 1: the 100 MB one.
BENCHMARK(BM_TypeOneCharacter)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SplitOneLine)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
