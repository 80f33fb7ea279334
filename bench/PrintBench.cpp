// Printing a 10 MB Perl file: the pagination that the first page of a job or a preview waits
// for (every line measured, wrapped lines counted), and that first page drawn. Once on the
// recording printer (fixed cells), once on the Qt backend's PDF printer with real fonts.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "PerlCorpus.h"
#include "framework/Print.h"
#include "platform/headless/HeadlessDC.h"
#include "platform/headless/HeadlessProfile.h"
#include "platform/headless/HeadlessServices.h"
#include "textbuffer/TextBuffer.h"
#include "textview/TextView.h"
#ifdef TARNEL_HAVE_QT
#include "platform/qt/OffscreenPrinting.h"
#include "platform/qt/OffscreenViewHost.h"
#endif

namespace
{
constexpr std::size_t kTenMegabytes = 10u * 1024 * 1024;

// The machine's Perl library, repeated up to about 10 MB, CR LF line ends.
const std::string& TenMegabytesOfPerl()
{
    static const std::string text = []
    {
        std::string corpus;
        for (const auto& path : PerlLibraryFiles())
        {
            std::ifstream in(path, std::ios::binary);
            for (char c : std::string(std::istreambuf_iterator<char>(in), {}))
                if (c == '\n')
                    corpus += "\r\n";
                else if (c != '\r')
                    corpus += c;
            if (corpus.size() >= kTenMegabytes)
                break;
        }
        if (corpus.empty())
            corpus = "sub f { my ($x, $y) = @_; # add\r\n\treturn $x + 0x1F + \"str\"; }\r\n";
        std::string out;
        while (out.size() < kTenMegabytes)
            out += corpus;
        out.resize(out.rfind("\r\n", kTenMegabytes));
        return out;
    }();
    return text;
}

void Load(CTextBuffer& buffer)
{
    buffer.CreateEmpty(CrlfDos);
    int endLine = 0;
    int endChar = 0;
    buffer.InsertTextNoUndo(nullptr, 0, 0, TenMegabytesOfPerl().c_str(), endLine, endChar);
}

// Paginates on dc (and with drawFirst draws page 1), as the first page of a job does.
void RunFirstPage(benchmark::State& state, CTextView& view, CDC& dc, const CRect& page,
                  bool drawFirst)
{
    int pages = 0;
    for (auto _ : state)
    {
        CPrintInfo info;
        info.m_rectDraw = page;
        view.OnBeginPrinting(&dc, &info);
        if (drawFirst)
            view.OnPrint(&dc, &info);
        else
            view.PaginateDocument(&dc, &info);
        pages = view.GetPrintPageCount();
        view.OnEndPrinting(&dc, &info);
    }
    state.counters["pages"] = pages;
    state.counters["lines"] = view.GetLineCount();
}

void BM_PaginateTenMegabytesHeadless(benchmark::State& state)
{
    CHeadlessServicesScope services;
    CMemoryProfile profile;
    PlatformServices mine = Services();
    mine.pProfile = &profile;
    const CServicesScope installed(mine);
    CTextBuffer buffer;
    Load(buffer);
    CTextView view;
    view.AttachBuffer(&buffer);
    auto log = std::make_shared<CHeadlessDrawLog>();
    log->recording = false;
    CHeadlessDC dc(log, CSize(8, 16));
    dc.SetDeviceCaps(CSize(600, 600), CSize(4800, 6600));
    RunFirstPage(state, view, dc, CRect(0, 0, 4800, 6600), state.range(0) != 0);
    view.DetachBuffer();
}
BENCHMARK(BM_PaginateTenMegabytesHeadless)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

#ifdef TARNEL_HAVE_QT
void BM_PaginateTenMegabytesQtPdf(benchmark::State& state)
{
    CMemoryProfile profile;
    PlatformServices mine = Services();
    mine.pProfile = &profile;
    const CServicesScope installed(mine);
    CTextBuffer buffer;
    Load(buffer);
    CTextView view;
    COffscreenViewHost host(&view); // makes the Qt application
    view.AttachBuffer(&buffer);
    LOGFONT lf;
    lf.lfHeight = 10; // the Perl document's font
    view.SetBaseFont(lf);
    const std::string pdf =
        (std::filesystem::temp_directory_path() / "tarnel-print-bench.pdf").string();
    std::unique_ptr<IPrintSystem> printer = CreatePdfPrintSystem(pdf);
    std::string error;
    std::unique_ptr<IPrintJob> job = printer->StartJob("bench", error);
    if (!job)
    {
        state.SkipWithError(error.c_str());
        return;
    }
    // Page 1 only goes to the PDF file; the job is dropped afterwards.
    job->StartPage();
    RunFirstPage(state, view, *job->GetDC(), job->GetPageRect(), state.range(0) != 0);
    job->AbortDoc();
    view.DetachBuffer();
    std::filesystem::remove(pdf);
}
BENCHMARK(BM_PaginateTenMegabytesQtPdf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
#endif
} // namespace
