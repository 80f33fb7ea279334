// The buffer's bookmark searches over the whole text: two plain and two numbered bookmarks,
// ten lines from either end, looked for from the other end (Next and Previous Bookmark, a
// numbered bookmark's jump). Texts of 100 KB and 100 MB loaded from a file, the 100 MB one
// also after 20,000 lines typed all over it (its leaves no longer as loaded).

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>

#include "BenchCorpus.h"
#include "textbuffer/TextBuffer.h"

namespace
{
struct CBookmarkSetup
{
    CTextBuffer buffer;

    CBookmarkSetup(const std::string& text, bool edited)
    {
        const std::string path = "/tmp/tarnel-bookmark-bench-" + std::to_string(getpid()) + ".pl";
        if (std::FILE* f = std::fopen(path.c_str(), "wb"))
        {
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
        buffer.LoadFile(path.c_str());
        std::remove(path.c_str());
        if (edited)
        {
            std::mt19937 rng(3);
            int endLine = 0;
            int endChar = 0;
            for (int i = 0; i < 20000; ++i)
            {
                const int line =
                    static_cast<int>(rng() % static_cast<unsigned>(buffer.GetLineCount()));
                buffer.InsertTextNoUndo(nullptr, line, 0, "my $typed = 1;\r\n", endLine, endChar);
            }
        }
        const int lines[2] = {10, buffer.GetLineCount() - 10};
        for (int i = 0; i < 2; ++i)
        {
            buffer.ChangeLineFlag(lines[i], LinePlainBookmark, true, false);
            buffer.ChangeLineFlag(lines[i], LineDigitBookmark(i + 1), true, true);
        }
    }
};

CBookmarkSetup& Setup(int which)
{
    static std::unique_ptr<CBookmarkSetup> setups[3];
    auto& s = setups[which];
    if (!s)
        s = std::make_unique<CBookmarkSetup>(which == 0 ? SmallText() : HugeText(), which == 2);
    return *s;
}

const char* const kLabels[] = {"100 KB", "100 MB", "100 MB after 20,000 lines typed"};

// Next Bookmark from near the top, Previous Bookmark from near the bottom: each finds the
// bookmark at the other end.
void BM_BookmarkNextPrev(benchmark::State& state)
{
    CBookmarkSetup& s = Setup(static_cast<int>(state.range(0)));
    const int count = s.buffer.GetLineCount();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(s.buffer.NextBookmarkedLine(20));
        benchmark::DoNotOptimize(s.buffer.PrevBookmarkedLine(count - 20));
    }
    state.SetLabel(kLabels[state.range(0)]);
    state.counters["lines"] = count;
}
BENCHMARK(BM_BookmarkNextPrev)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The line of numbered bookmark 2, near the bottom: searched from the top.
void BM_BookmarkNumbered(benchmark::State& state)
{
    CBookmarkSetup& s = Setup(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(s.buffer.LineHavingFlag(LineDigitBookmark(2)));
    state.SetLabel(kLabels[state.range(0)]);
}
BENCHMARK(BM_BookmarkNumbered)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
} // namespace
