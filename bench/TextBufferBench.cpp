// Speed and memory of the text buffer on Perl files of 100 KB, 10 MB and 100 MB (and 1 GB,
// loading only): loading
// (beside `wc -l`), saving (beside `cp` and `sync`, and to memory), the tools' private copy,
// memory after loading, and the cost of single edits and their undo, at one place and at
// random places.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "PerlCorpus.h"
#include "os/File.h"
#include "os/PrivateFiles.h"
#include "textbuffer/TextBuffer.h"
#include "textbuffer/TextSerializer.h"
#include "textview/TextView.h"

namespace
{
using bench::CorpusLabel;

// Per process, so that benchmarks run side by side do not share their files.
std::string ScratchPath(const std::string& name)
{
    return "/tmp/tarnel-bench-" + std::to_string(getpid()) + "-" + name;
}

struct CFiles
{
    CFiles()
    {
        for (int size = 0; size < 3; ++size)
        {
            std::string text = bench::MachinePerlText(bench::kCorpusSizes[size]);
            m_paths[size] = ScratchPath(std::string(CorpusLabel(size)) + ".pl");
            std::ofstream f(m_paths[size], std::ios::binary | std::ios::trunc);
            f.write(text.data(), static_cast<std::streamsize>(text.size()));
            m_nBytes[size] = static_cast<double>(text.size());
        }
        m_strSave = ScratchPath("saved.pl");
    }
    ~CFiles()
    {
        for (const std::string& p : m_paths)
            std::remove(p.c_str());
        std::remove(m_strSave.c_str());
    }
    static const CFiles& Files()
    {
        static CFiles files; // made once, at the start of the first benchmark
        return files;
    }
    std::string m_paths[3];
    std::string m_strSave;
    double m_nBytes[3];
};

const CFiles& Files()
{
    return CFiles::Files();
}

double ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    double size = 0, resident = 0;
    statm >> size >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE));
}

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double Percentile99(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, v.size() * 99 / 100)];
}

// Median seconds of a shell command over a few runs (each includes starting the process).
double ShellSeconds(const std::string& command, int runs)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
    {
        auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0)
            return 0;
        times.push_back(Seconds(start));
    }
    return Median(times);
}

class CNullView : public CTextView
{
};

void BM_LoadFile(benchmark::State& state)
{
    const int size = static_cast<int>(state.range(0));
    const CFiles& files = Files();
    const char* path = files.m_paths[size].c_str();
    state.SetLabel(CorpusLabel(size));
    {
        // Memory the loaded text keeps, over the file's size.
        double before = ResidentBytes();
        CTextBuffer b;
        if (!b.LoadFile(path))
            state.SkipWithError("load failed");
        double after = ResidentBytes();
        state.counters["mem_ratio"] = (after - before) / files.m_nBytes[size];
        state.counters["bytes_per_line"] = files.m_nBytes[size] / b.GetLineCount();
    }
    std::vector<double> times;
    for (auto _ : state)
    {
        CTextBuffer b;
        auto start = std::chrono::steady_clock::now();
        bool ok = b.LoadFile(path);
        double t = Seconds(start);
        state.SetIterationTime(t);
        times.push_back(t);
        if (!ok)
            state.SkipWithError("load failed");
    }
    double wc = ShellSeconds("wc -l " + files.m_paths[size] + " > /dev/null", 9);
    state.counters["median_ms"] = Median(times) * 1e3;
    state.counters["wc_ms"] = wc * 1e3;
    state.counters["x_wc"] = wc > 0 ? Median(times) / wc : 0;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * files.m_nBytes[size]));
}
BENCHMARK(BM_LoadFile)
    ->DenseRange(0, 2)
    ->MinTime(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A file of 1 GB (ten times the 100 MB one), made for this benchmark and removed after it,
// loaded beside `wc -l` of the same file in the same run. Argument: the threads (0: as many
// as the cores, up to 8).
void BM_LoadFile1GB(benchmark::State& state)
{
    const CFiles& files = Files();
    const std::string path = ScratchPath("1GB.pl");
    {
        std::ifstream in(files.m_paths[2], std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        for (int i = 0; i < 10; ++i)
            f.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    const double bytes = 10 * files.m_nBytes[2];
    CTextBuffer::s_nLoadThreads = static_cast<unsigned>(state.range(0));
    std::vector<double> times;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        bool ok;
        {
            CTextBuffer b;
            ok = b.LoadFile(path.c_str());
            times.push_back(Seconds(start));
        }
        state.SetIterationTime(times.back());
        if (!ok)
            state.SkipWithError("load failed");
    }
    const double wc = ShellSeconds("wc -l " + path + " > /dev/null", 5);
    std::remove(path.c_str());
    state.counters["median_ms"] = Median(times) * 1e3;
    state.counters["wc_ms"] = wc * 1e3;
    state.counters["x_wc"] = wc > 0 ? Median(times) / wc : 0;
    CTextBuffer::s_nLoadThreads = 0;
    state.SetBytesProcessed(static_cast<int64_t>(static_cast<double>(state.iterations()) * bytes));
    state.SetLabel(state.range(0) == 1 ? "1 GB, one thread" : "1 GB, a thread per core");
}
BENCHMARK(BM_LoadFile1GB)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Saving writes a temporary file, flushes it to disk and renames it over the target. Saved
// in the loaded style, unchanged lines go out straight from the loaded bytes; in another
// style every line is copied on its own. Each save is followed by `cp` and `sync` of the same
// file, untimed by the benchmark, so that both meet the same load on the disk.
void BM_SaveFile(benchmark::State& state)
{
    const int size = static_cast<int>(state.range(0));
    const bool otherStyle = state.range(1) != 0;
    const CFiles& files = Files();
    state.SetLabel(std::string(CorpusLabel(size)) + (otherStyle ? " as CR LF" : " as loaded"));
    CTextBuffer b;
    if (!b.LoadFile(files.m_paths[size].c_str()))
        state.SkipWithError("load failed");
    const std::string copied = ScratchPath("copied.pl");
    const std::string cp = "cp " + files.m_paths[size] + " " + copied + " && sync " + copied;
    std::vector<double> saves, copies;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        bool ok = b.SaveFile(files.m_strSave.c_str(), otherStyle ? CrlfDos : CrlfDetect);
        double t = Seconds(start);
        state.SetIterationTime(t);
        saves.push_back(t);
        if (!ok)
            state.SkipWithError("save failed");
        state.PauseTiming();
        copies.push_back(ShellSeconds(cp, 1));
        state.ResumeTiming();
    }
    std::remove(files.m_strSave.c_str());
    std::remove(copied.c_str());
    const double save = Median(saves), copy = Median(copies);
    state.counters["median_ms"] = save * 1e3;
    state.counters["cp_sync_ms"] = copy * 1e3;
    state.counters["x_cp_sync"] = copy > 0 ? save / copy : 0;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * files.m_nBytes[size]));
}
BENCHMARK(BM_SaveFile)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->MinTime(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Turning 100 MB of lines into bytes, without the disk: saved to a file in memory
// (/dev/shm, where the flush costs nothing), as loaded (unchanged lines go out from the
// loaded bytes), with one line typed in the middle, and in another style (every line on its
// own).
void BM_SaveToMemory(benchmark::State& state)
{
    const int how = static_cast<int>(state.range(0));
    static const char* const kLabels[] = {"100 MB as loaded", "100 MB one line typed",
                                          "100 MB as CR LF"};
    state.SetLabel(kLabels[how]);
    CTextBuffer b;
    if (!b.LoadFile(Files().m_paths[2].c_str()))
        state.SkipWithError("load failed");
    if (how == 1)
    {
        int endLine = 0, endChar = 0;
        b.InsertText(nullptr, b.GetLineCount() / 2, 0, "# typed\n", endLine, endChar);
    }
    const std::string path = "/dev/shm/tarnel-bench-" + std::to_string(getpid()) + "-saved.pl";
    std::vector<double> saves;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        bool ok = b.SaveFile(path.c_str(), how == 2 ? CrlfDos : CrlfDetect, false);
        double t = Seconds(start);
        state.SetIterationTime(t);
        saves.push_back(t);
        if (!ok)
            state.SkipWithError("save failed");
    }
    std::remove(path.c_str());
    state.counters["median_ms"] = Median(saves) * 1e3;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Files().m_nBytes[2]));
}
BENCHMARK(BM_SaveToMemory)
    ->DenseRange(0, 2)
    ->MinTime(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The tools' private copy of 100 MB with one line typed (lines joined by LF, in /dev/shm):
// the whole text gathered into one string first and then written, as it once was, beside
// the serializer writing it as it goes.
void BM_ToolsCopy(benchmark::State& state)
{
    const bool streamed = state.range(0) != 0;
    state.SetLabel(streamed ? "100 MB streamed" : "100 MB gathered first");
    CTextBuffer b;
    if (!b.LoadFile(Files().m_paths[2].c_str()))
        state.SkipWithError("load failed");
    int endLine = 0, endChar = 0;
    b.InsertText(nullptr, b.GetLineCount() / 2, 0, "# typed\n", endLine, endChar);
    const int last = b.GetLineCount() - 1;
    std::vector<double> times;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        int error = 0;
        std::string path;
        if (streamed)
            path = WritePrivateCopy(
                "/dev/shm", [&](CFile& file) { return CTextSerializer(b, CrlfUnix).WriteTo(file); },
                error);
        else
        {
            std::string text;
            b.GetText(0, 0, last, b.GetLineLength(last), text, "\n");
            path = WritePrivateCopy("/dev/shm", text, error);
        }
        double t = Seconds(start);
        state.SetIterationTime(t);
        times.push_back(t);
        if (path.empty())
            state.SkipWithError("no copy");
        std::remove(path.c_str());
    }
    state.counters["median_ms"] = Median(times) * 1e3;
}
BENCHMARK(BM_ToolsCopy)
    ->DenseRange(0, 1)
    ->MinTime(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A loaded text with one (idle) view attached, kept until exit: loading 100 MB once.
struct CEditFixture
{
    explicit CEditFixture(int size)
    {
        m_buffer.LoadFile(Files().m_paths[size].c_str());
        m_buffer.AttachView(&m_view);
        // A line in the middle with room for the edits at its character 2.
        m_nLine = m_buffer.GetLineCount() / 2;
        while (m_buffer.GetLineLength(m_nLine) < 4)
            ++m_nLine;
        // Bring the edit point there before timing.
        int endLine, endChar;
        m_buffer.InsertTextNoUndo(nullptr, m_nLine, 0, "\r\n", endLine, endChar);
        m_buffer.DeleteTextNoUndo(nullptr, m_nLine, 0, m_nLine + 1, 0);
    }
    ~CEditFixture() { m_buffer.DetachView(&m_view); }
    CTextBuffer m_buffer;
    CNullView m_view;
    int m_nLine;
};

CEditFixture& Fixture(int size)
{
    static CEditFixture* fixtures[3] = {};
    if (!fixtures[size])
        fixtures[size] = new CEditFixture(size);
    return *fixtures[size];
}

// One edit in the middle of the text. Each iteration times kBatch edits at the same place
// and then undoes them untimed; ns_per_edit is per edit.
constexpr int kBatch = 100;

enum EditKind
{
    InsertChar,
    SplitLine,
    JoinLine,
    TypeWithUndo,
};

void BM_Edit(benchmark::State& state)
{
    const int size = static_cast<int>(state.range(1));
    const EditKind kind = static_cast<EditKind>(state.range(0));
    static const char* const kNames[] = {"insert char", "split line", "join line",
                                         "typing, recorded"};
    state.SetLabel(std::string(kNames[kind]) + " " + CorpusLabel(size));
    CEditFixture& f = Fixture(size);
    CTextBuffer& b = f.m_buffer;
    const int line = f.m_nLine;
    CTextView* view = &f.m_view;
    int endLine, endChar;
    double total = 0;
    for (auto _ : state)
    {
        std::chrono::steady_clock::time_point start;
        double elapsed = 0;
        switch (kind)
        {
        case InsertChar:
            start = std::chrono::steady_clock::now();
            for (int i = 0; i < kBatch; ++i)
                b.InsertTextNoUndo(view, line, 2, "x", endLine, endChar);
            elapsed = Seconds(start);
            b.DeleteTextNoUndo(view, line, 2, line, 2 + kBatch);
            break;
        case SplitLine:
            start = std::chrono::steady_clock::now();
            for (int i = 0; i < kBatch; ++i)
                b.InsertTextNoUndo(view, line, 2, "\r\n", endLine, endChar);
            elapsed = Seconds(start);
            for (int i = 0; i < kBatch; ++i)
                b.DeleteTextNoUndo(view, line, 2, line + 1, 0);
            break;
        case JoinLine:
            for (int i = 0; i < kBatch; ++i)
                b.InsertTextNoUndo(view, line, 2, "\r\n", endLine, endChar);
            start = std::chrono::steady_clock::now();
            for (int i = 0; i < kBatch; ++i)
                b.DeleteTextNoUndo(view, line, 2, line + 1, 0);
            elapsed = Seconds(start);
            break;
        case TypeWithUndo:
            start = std::chrono::steady_clock::now();
            for (int i = 0; i < kBatch; ++i)
            {
                b.OpenUndoGroup(i % 8 != 0);
                b.InsertText(view, line, 2 + i, "x", endLine, endChar, EditTyping);
                b.CloseUndoGroup(view);
            }
            elapsed = Seconds(start);
            b.DeleteTextNoUndo(view, line, 2, line, 2 + kBatch);
            break;
        }
        state.SetIterationTime(elapsed);
        total += elapsed;
    }
    state.counters["ns_per_edit"] =
        benchmark::Counter(total * 1e9 / kBatch, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Edit)
    ->ArgsProduct({{InsertChar, SplitLine, JoinLine, TypeWithUndo}, {0, 1, 2}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Recorded edits at random places, each its own undo group, timed one by one: a line break
// or a typed character, then the Undo of each, newest first, which leaves the text as it was.
// The counters give the median and the 99th percentile of one edit and of one Undo step.
void BM_RandomEdit(benchmark::State& state)
{
    const bool lineBreak = state.range(0) != 0;
    const int size = static_cast<int>(state.range(1));
    state.SetLabel(std::string(lineBreak ? "line break " : "keystroke ") + CorpusLabel(size));
    CEditFixture& f = Fixture(size);
    CTextBuffer& b = f.m_buffer;
    CTextView* view = &f.m_view;
    constexpr int kRound = 1000; // within the undo limit
    std::mt19937 rng(16);
    std::vector<double> edits, undos;
    for (auto _ : state)
    {
        double elapsed = 0;
        for (int i = 0; i < kRound; ++i)
        {
            int line = static_cast<int>(rng() % static_cast<unsigned>(b.GetLineCount()));
            int pos = static_cast<int>(rng() % static_cast<unsigned>(b.GetLineLength(line) + 1));
            int endLine, endChar;
            auto start = std::chrono::steady_clock::now();
            b.InsertText(view, line, pos, lineBreak ? "\r\n" : "x", endLine, endChar, EditTyping);
            double t = Seconds(start);
            edits.push_back(t);
            elapsed += t;
        }
        for (int i = 0; i < kRound; ++i)
        {
            TextPos caret;
            auto start = std::chrono::steady_clock::now();
            b.Undo(caret);
            double t = Seconds(start);
            undos.push_back(t);
            elapsed += t;
        }
        state.SetIterationTime(elapsed);
    }
    state.counters["edit_med_us"] = Median(edits) * 1e6;
    state.counters["edit_p99_us"] = Percentile99(edits) * 1e6;
    state.counters["undo_med_us"] = Median(undos) * 1e6;
    state.counters["undo_p99_us"] = Percentile99(undos) * 1e6;
}
BENCHMARK(BM_RandomEdit)
    ->ArgsProduct({{1, 0}, {0, 1, 2}})
    ->MinTime(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
} // namespace
