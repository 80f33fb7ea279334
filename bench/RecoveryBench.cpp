// Writing the copy of unsaved work of a 100 MB Perl document, as the program does it: one
// piece (kRecoveryPieceBytes) per turn of the event loop. The figure that matters is the longest
// time one turn holds the program up (longest_turn_ms, beside begin_ms and finish_ms); the time is
// the program's own share of one copy, the putting in place on the store's thread aside.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "app/RecoveryManager.h"
#include "app/RecoveryStore.h"
#include "textbuffer/TextBuffer.h"

namespace
{
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// A 100 MB text of Perl-looking lines, loaded, with one line typed into near its middle.
CTextBuffer& LargeDocument()
{
    static CTextBuffer* s_pBuffer = []
    {
        const char* path = "/tmp/tarnel-bench-recovery-100MB.pl";
        {
            static const char* const kLines[] = {"sub name {",
                                                 "    my ($self, %args) = @_;",
                                                 "    return $self->{value} || 0;",
                                                 "}",
                                                 "# the count of items",
                                                 "    print \"value $x\\n\";",
                                                 ""};
            std::string text;
            for (std::size_t i = 0; text.size() < (100u << 20); ++i)
            {
                text += kLines[i % std::size(kLines)];
                text += '\n';
            }
            std::ofstream(path, std::ios::binary) << text;
        }
        auto* buffer = new CTextBuffer;
        buffer->LoadFile(path);
        std::remove(path);
        int endLine = 0;
        int endChar = 0;
        buffer->InsertText(nullptr, buffer->GetLineCount() / 2, 0, "# typed\n", endLine, endChar);
        return buffer;
    }();
    return *s_pBuffer;
}

void BM_RecoveryCopyOf100MB(benchmark::State& state)
{
    CTextBuffer& buffer = LargeDocument();
    const fs::path root =
        fs::temp_directory_path() / ("tarnel-bench-recovery-" + std::to_string(getpid()));
    fs::create_directories(root);
    CRecoveryStore store;
    if (!store.Open(root.string()))
    {
        state.SkipWithError("no recovery folder");
        return;
    }
    double longest = 0;
    double begin = 0;
    double finish = 0;
    for (auto _ : state)
    {
        auto t0 = Clock::now();
        store.Begin(1, buffer, "/tmp/large.pl", "large.pl");
        begin = std::max(begin, Ms(Clock::now() - t0));
        bool more = true;
        while (more)
        {
            t0 = Clock::now();
            more = store.Step(kRecoveryPieceBytes);
            longest = std::max(longest, Ms(Clock::now() - t0));
        }
        t0 = Clock::now();
        store.Finish();
        finish = std::max(finish, Ms(Clock::now() - t0));
        // Copies are seconds apart: the store's thread has put the last one in place (and
        // removed the one before) by the next.
        state.PauseTiming();
        store.Flush();
        state.ResumeTiming();
    }
    state.counters["longest_turn_ms"] = longest;
    state.counters["begin_ms"] = begin;
    state.counters["finish_ms"] = finish;
    store.Close(true);
    fs::remove_all(root);
}
BENCHMARK(BM_RecoveryCopyOf100MB)->Unit(benchmark::kMillisecond)->Iterations(5);
} // namespace
