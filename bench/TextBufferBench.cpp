// Speed and memory of the text buffer on generated Perl-like files of about 100 KB and
// 100 MB: loading and saving (beside `wc -l` and `cp` on the same file), memory after
// loading, and the cost of one edit in a small and in a large text.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

#include "BenchPerlText.h"
#include "textbuffer/TextBuffer.h"
#include "textview/TextView.h"

namespace
{
const char* const kSmallFile = "/tmp/tarnel-bench-100KB.pl";
const char* const kLargeFile = "/tmp/tarnel-bench-100MB.pl";
const char* const kSaveFile = "/tmp/tarnel-bench-saved.pl";

const char* PathFor(int size)
{
    return size == 0 ? kSmallFile : kLargeFile;
}
const char* LabelFor(int size)
{
    return size == 0 ? "100KB" : "100MB";
}

struct CFiles
{
    CFiles()
    {
        for (int size : {0, 1})
        {
            std::string text = MakePerlText(size == 0 ? 100 << 10 : 100 << 20, 2024u + size);
            std::ofstream f(PathFor(size), std::ios::binary | std::ios::trunc);
            f.write(text.data(), static_cast<std::streamsize>(text.size()));
            m_nBytes[size] = static_cast<double>(text.size());
            m_nLines[size] = 0;
            for (char c : text)
                m_nLines[size] += c == '\n';
        }
    }
    double m_nBytes[2];
    double m_nLines[2];
};

const CFiles& Files()
{
    static CFiles files; // made once, at the start of the first benchmark
    return files;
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

class CNullView : public CTextView
{
};

void BM_LoadFile(benchmark::State& state)
{
    const int size = static_cast<int>(state.range(0));
    const CFiles& files = Files();
    state.SetLabel(LabelFor(size));
    {
        // Memory the loaded text keeps, over the file's size.
        double before = ResidentBytes();
        CTextBuffer b;
        if (!b.LoadFile(PathFor(size)))
            state.SkipWithError("load failed");
        double after = ResidentBytes();
        state.counters["mem_ratio"] = (after - before) / files.m_nBytes[size];
        state.counters["mem_MB"] = (after - before) / 1e6;
        state.counters["bytes_per_line"] = files.m_nBytes[size] / b.GetLineCount();
    }
    for (auto _ : state)
    {
        CTextBuffer b;
        auto start = std::chrono::steady_clock::now();
        bool ok = b.LoadFile(PathFor(size));
        state.SetIterationTime(Seconds(start));
        if (!ok)
            state.SkipWithError("load failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * files.m_nBytes[size]));
}
BENCHMARK(BM_LoadFile)->Arg(0)->Arg(1)->MinTime(2)->UseManualTime()->Unit(benchmark::kMillisecond);

// Saving writes a temporary file, flushes it to disk and renames it over the target.
// Saved in the loaded style, unchanged lines go out straight from the loaded bytes; in
// another style every line is copied on its own.
void BM_SaveFile(benchmark::State& state)
{
    const int size = static_cast<int>(state.range(0));
    const bool otherStyle = state.range(1) != 0;
    const CFiles& files = Files();
    state.SetLabel(std::string(LabelFor(size)) + (otherStyle ? " as CR LF" : " as loaded"));
    CTextBuffer b;
    if (!b.LoadFile(PathFor(size)))
        state.SkipWithError("load failed");
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        bool ok = b.SaveFile(kSaveFile, otherStyle ? CrlfDos : CrlfDetect);
        state.SetIterationTime(Seconds(start));
        if (!ok)
            state.SkipWithError("save failed");
    }
    std::remove(kSaveFile);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * files.m_nBytes[size]));
}
BENCHMARK(BM_SaveFile)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->MinTime(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The tools to compare with, on the same file (each run includes starting the process).
void BM_Shell(benchmark::State& state)
{
    const int which = static_cast<int>(state.range(0));
    Files();
    const std::string file = kLargeFile;
    const std::string commands[] = {
        "wc -l " + file + " > /dev/null",
        "cp " + file + " " + kSaveFile,
        "cp " + file + " " + kSaveFile + " && sync " + kSaveFile,
    };
    state.SetLabel(commands[which]);
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        int rc = std::system(commands[which].c_str());
        state.SetIterationTime(Seconds(start));
        if (rc != 0)
            state.SkipWithError("command failed");
    }
    std::remove(kSaveFile);
}
BENCHMARK(BM_Shell)->Arg(0)->Arg(1)->Arg(2)->MinTime(3)->UseManualTime()->Unit(
    benchmark::kMillisecond);

// One edit in the middle of the text, with one (idle) view attached. Each iteration times
// kBatch edits at the same place and then undoes them untimed; ns_per_edit is per edit.
constexpr int kBatch = 100;

struct CEditFixture
{
    explicit CEditFixture(int size)
    {
        m_buffer.LoadFile(PathFor(size));
        m_buffer.AttachView(&m_view);
        m_nLine = m_buffer.GetLineCount() / 2;
        // Bring the edit point (and the line array's gap) there before timing.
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
    static CEditFixture* fixtures[2] = {};
    if (!fixtures[size])
        fixtures[size] = new CEditFixture(size); // kept until exit: loading 100 MB once
    return *fixtures[size];
}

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
    Files();
    static const char* const kNames[] = {"insert char", "split line", "join line",
                                         "typing, recorded"};
    state.SetLabel(std::string(kNames[kind]) + " " + LabelFor(size));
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
    ->ArgsProduct({{InsertChar, SplitLine, JoinLine, TypeWithUndo}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
} // namespace
