// Find in Files over some 11,000 Perl files (the system's Perl library copied five times, made
// once in the temporary folder and kept there), the file cache warm: a literal that occurs
// some fifty times and a pattern, each beside grep -rF and grep -rP over the same tree, and the
// time until the first result can be taken.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/FindInFiles.h"

namespace
{
namespace fs = std::filesystem;

constexpr const char* kLiteral = "getpwuid(";
constexpr const char* kPattern = "getpw(?:uid|nam)\\s*\\(\\s*\\$";

// The tree, made at the first use: /usr/share/perl and /usr/share/perl5, five times.
const std::string& Tree()
{
    static const std::string s_tree = []
    {
        const fs::path root = fs::temp_directory_path() / "tarnel-bench-find-in-files";
        const fs::path done = root / ".complete";
        if (!fs::exists(done))
        {
            fs::remove_all(root);
            fs::create_directories(root);
            for (int i = 1; i <= 5; ++i)
            {
                const fs::path copy = root / ("copy" + std::to_string(i));
                fs::create_directories(copy);
                for (const char* from : {"/usr/share/perl", "/usr/share/perl5"})
                    if (fs::exists(from))
                        fs::copy(from, copy / fs::path(from).filename(),
                                 fs::copy_options::recursive | fs::copy_options::copy_symlinks);
            }
            std::ofstream(done) << "";
        }
        return root.string();
    }();
    return s_tree;
}

FindInFilesQuery Query(const char* what, bool bRegex)
{
    FindInFilesQuery query;
    query.what = what;
    query.folder = Tree();
    query.fileTypes = "*"; // every file, as grep -r reads them
    query.bMatchCase = true;
    query.bRegex = bRegex;
    return query;
}

void RunSearch(benchmark::State& state, bool bRegex)
{
    CFindInFiles search;
    int matches = 0;
    int files = 0;
    for (auto _ : state)
    {
        std::string error;
        if (!search.Start(Query(bRegex ? kPattern : kLiteral, bRegex), {}, error))
        {
            state.SkipWithError(error.c_str());
            return;
        }
        search.Wait();
        std::vector<FoundFile> found;
        search.TakeFound(found);
        matches = search.GetTally().matches;
        files = search.GetTally().filesSearched;
    }
    state.SetLabel(std::to_string(matches) + " matches, " + std::to_string(files) + " files");
}

void RunGrep(benchmark::State& state, const std::string& options, const char* what)
{
    const std::string command =
        "LC_ALL=C.UTF-8 grep -rn " + options + " '" + what + "' '" + Tree() + "' > /dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) == -1)
        {
            state.SkipWithError("grep did not run");
            return;
        }
}

void BM_FindInFilesLiteral(benchmark::State& state)
{
    RunSearch(state, false);
}
BENCHMARK(BM_FindInFilesLiteral)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GrepFixedLiteral(benchmark::State& state)
{
    RunGrep(state, "-F", kLiteral);
}
BENCHMARK(BM_GrepFixedLiteral)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FindInFilesPattern(benchmark::State& state)
{
    RunSearch(state, true);
}
BENCHMARK(BM_FindInFilesPattern)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GrepPerlPattern(benchmark::State& state)
{
    RunGrep(state, "-P", kPattern);
}
BENCHMARK(BM_GrepPerlPattern)->Unit(benchmark::kMillisecond)->UseRealTime();

// From Start to the first file with a match taken, as the pane's timer would take it.
void BM_FindInFilesFirstResult(benchmark::State& state)
{
    CFindInFiles search;
    for (auto _ : state)
    {
        std::string error;
        if (!search.Start(Query(kLiteral, false), {}, error))
        {
            state.SkipWithError(error.c_str());
            return;
        }
        std::vector<FoundFile> found;
        while (!search.TakeFound(found) && !search.IsFinished())
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        state.PauseTiming();
        search.Stop();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FindInFilesFirstResult)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
