// Go to Definition: in a project of 2,000 Perl files copied from the machine's library (the
// background search from its start to its answer, with the file cache warm), and in a 100 MB
// document (the outline read once, as the Workspace does; then the lookup itself).

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <unistd.h>

#include "BenchCorpus.h"
#include "PerlCorpus.h"
#include "app/DefinitionSearch.h"
#include "perl/PerlView.h"
#include "platform/headless/HeadlessServices.h"
#include "platform/headless/HeadlessWindowHost.h"
#include "textbuffer/TextBuffer.h"

namespace
{
namespace fs = std::filesystem;

constexpr std::size_t kProjectFiles = 2000;

struct CProject
{
    fs::path root;
    PerlName inLastFile; // a sub of the last file copied
    PerlName nowhere;    // a name no file defines

    CProject()
    {
        root = fs::temp_directory_path() / ("tarnel-bench-project-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "lib");
        std::ofstream(root / "Makefile.PL") << "use ExtUtils::MakeMaker;\n";
        const auto files = PerlLibraryFiles();
        std::size_t copied = 0;
        std::string lastSub;
        std::error_code ec;
        for (const fs::path& file : files)
        {
            if (copied == kProjectFiles)
                break;
            const fs::path to = root / "lib" / fs::relative(file, "/usr/share/perl", ec);
            fs::create_directories(to.parent_path(), ec);
            if (!fs::copy_file(file, to, fs::copy_options::overwrite_existing, ec))
                continue;
            ++copied;
            std::string text;
            if (!ReadWholeFile(to.string(), text))
                continue;
            CPerlTextLines lines(text);
            std::vector<OutlineEntry> outline;
            ReadPerlOutline(lines, outline);
            for (const OutlineEntry& entry : outline)
                if (!entry.bPackage && entry.name.find("::") == std::string::npos)
                {
                    lastSub = entry.name;
                    break;
                }
        }
        inLastFile.kind = PerlNameKind::Sub;
        inLastFile.name = lastSub;
        nowhere.kind = PerlNameKind::Sub;
        nowhere.name = "no_file_defines_this_name_anywhere";
    }
    ~CProject() { fs::remove_all(root); }
};

CProject& Project()
{
    static CProject project;
    return project;
}

void RunSearch(benchmark::State& state, const PerlName& name)
{
    CProject& project = Project();
    CDefinitionSearch search;
    std::vector<DefinitionPlace> places;
    double longestStartMs = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        search.Start(name, project.root.string(), {}, {});
        // What the interface waits for: Start alone; the rest runs on the search's thread.
        longestStartMs = std::max(longestStartMs, std::chrono::duration<double, std::milli>(
                                                      std::chrono::steady_clock::now() - start)
                                                      .count());
        while (!search.TakeResult(places))
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        benchmark::DoNotOptimize(places.data());
    }
    state.counters["found"] = static_cast<double>(places.size());
    state.counters["start_ms"] = longestStartMs;
}

// The definition is in another file of the project.
void BM_DefinitionInProject(benchmark::State& state)
{
    RunSearch(state, Project().inLastFile);
}
BENCHMARK(BM_DefinitionInProject)->Unit(benchmark::kMillisecond)->UseRealTime();

// Nothing defines the name: every file is read.
void BM_DefinitionNowhereInProject(benchmark::State& state)
{
    RunSearch(state, Project().nowhere);
}
BENCHMARK(BM_DefinitionNowhereInProject)->Unit(benchmark::kMillisecond)->UseRealTime();

// A new request cancels the one running: how long the interface waits for that.
void BM_DefinitionSearchCancelled(benchmark::State& state)
{
    CProject& project = Project();
    CDefinitionSearch search;
    for (auto _ : state)
    {
        state.PauseTiming();
        search.Start(project.nowhere, project.root.string(), {}, {});
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        state.ResumeTiming();
        search.Cancel();
    }
}
BENCHMARK(BM_DefinitionSearchCancelled)->Unit(benchmark::kMillisecond)->UseRealTime();

struct CHugeDocument
{
    CHeadlessServicesScope services;
    CTextBuffer buffer;
    CPerlView view;
    CHeadlessWindowHost host{980, 960};
    int lastLine = 0;

    CHugeDocument()
    {
        buffer.CreateEmpty(CrlfDos);
        int endLine = 0, endChar = 0;
        const std::string lf =
            "sub huge_first_sub { }\n" + bench::MachinePerlText(100u << 20) +
            "\n=cut\n\nmy $near = 1;\nsub huge_last_sub { }\nhuge_first_sub($near);\n";
        // The buffer takes CR LF (and CR) as line breaks. The modules' __END__ and __DATA__
        // lines go, or all that follows the first would be data, not code.
        std::string text;
        text.reserve(lf.size() + lf.size() / 20);
        for (std::size_t at = 0; at < lf.size();)
        {
            std::size_t end = lf.find('\n', at);
            if (end == std::string::npos)
                end = lf.size();
            std::string_view line(lf.data() + at, end - at);
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            if (line.rfind("__END__", 0) != 0 && line.rfind("__DATA__", 0) != 0)
            {
                text += line;
                text += "\r\n";
            }
            at = end + 1;
        }
        buffer.InsertTextNoUndo(nullptr, 0, 0, text.c_str(), endLine, endChar);
        host.m_log->recording = false;
        host.Create(view);
        view.AttachBuffer(&buffer);
        lastLine = buffer.GetLineCount() - 2;
    }
};

CHugeDocument& Huge()
{
    static std::unique_ptr<CHugeDocument> huge = std::make_unique<CHugeDocument>();
    return *huge;
}

// The outline's first reading of the whole 100 MB text (the Workspace does it once).
void BM_HugeDocumentFirstOutline(benchmark::State& state)
{
    for (auto _ : state)
    {
        CHugeDocument& huge = Huge();
        benchmark::DoNotOptimize(huge.view.GetOutline().size());
    }
}
BENCHMARK(BM_HugeDocumentFirstOutline)->Iterations(1)->Unit(benchmark::kMillisecond);

// F12 on a call at the end of the document, its sub at the very top.
void BM_DefinitionInHugeDocument(benchmark::State& state)
{
    CHugeDocument& huge = Huge();
    huge.view.GetOutline();
    std::vector<int> lines;
    for (auto _ : state)
    {
        const PerlName name = huge.view.ReadNameAt(huge.lastLine, 3);
        huge.view.FindDefinitions(name, huge.lastLine, lines);
        benchmark::DoNotOptimize(lines.data());
    }
    state.counters["found"] = static_cast<double>(lines.size());
}
BENCHMARK(BM_DefinitionInHugeDocument)->Unit(benchmark::kMillisecond);

// F12 on a variable declared two lines above, at the end of the document.
void BM_VariableInHugeDocument(benchmark::State& state)
{
    CHugeDocument& huge = Huge();
    huge.view.GetOutline();
    std::vector<int> lines;
    for (auto _ : state)
    {
        const PerlName name = huge.view.ReadNameAt(huge.lastLine, 17);
        huge.view.FindDefinitions(name, huge.lastLine, lines);
        benchmark::DoNotOptimize(lines.data());
    }
    state.counters["found"] = static_cast<double>(lines.size());
}
BENCHMARK(BM_VariableInHugeDocument)->Unit(benchmark::kMillisecond);

// F12 on a variable no line declares, at the end: the whole text is read back to its start.
void BM_UndeclaredVariableInHugeDocument(benchmark::State& state)
{
    CHugeDocument& huge = Huge();
    huge.view.GetOutline();
    std::vector<int> lines;
    PerlName name = huge.view.ReadNameAt(huge.lastLine, 17);
    name.name = "$declared_on_no_line";
    for (auto _ : state)
    {
        huge.view.FindDefinitions(name, huge.lastLine, lines);
        benchmark::DoNotOptimize(lines.data());
    }
}
BENCHMARK(BM_UndeclaredVariableInHugeDocument)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
