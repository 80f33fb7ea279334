#pragma once
// Printing for tests: a printer that records each page's drawing, scripted print and page
// setup dialogs, a preview that draws the pages a test asks for, and a progress window
// that can be cancelled at a chosen page.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "framework/Print.h"
#include "platform/headless/HeadlessDC.h"

// One printed page: the drawing calls made between its StartPage and EndPage.
struct CRecordedPage
{
    std::vector<CHeadlessDrawCall> calls;
    std::vector<std::string> Texts() const;
};

struct CRecordedJob
{
    std::string docName;
    std::vector<CRecordedPage> pages;
    bool bEnded = false;   // EndDoc
    bool bAborted = false; // AbortDoc
};

class CRecordingPrintJob final : public IPrintJob
{
public:
    CRecordingPrintJob(CRecordedJob& record, CSize dpi, CRect page, CSize cell, std::string printer,
                       bool bFailEnd);

    CDC* GetDC() override { return &m_dc; }
    CRect GetPageRect() const override { return m_rcPage; }
    std::string GetPrinterName() const override { return m_strPrinter; }
    bool StartPage() override;
    bool EndPage() override;
    bool EndDoc(std::string& error) override;
    void AbortDoc() override;

private:
    CRecordedJob& m_record;
    std::shared_ptr<CHeadlessDrawLog> m_log;
    CHeadlessDC m_dc;
    CRect m_rcPage;
    std::string m_strPrinter;
    bool m_bFailEnd;
    bool m_bInPage = false;
};

class CScriptedPrintSystem final : public IPrintSystem
{
public:
    CScriptedPrintSystem();

    bool RunPrintDialog(PrintDialogRequest& request) override;
    bool HasCurrentPrinter() override { return !m_strPrinter.empty(); }
    std::string GetCurrentPrinterName() override { return m_strPrinter; }
    std::unique_ptr<IPrintJob> StartJob(const std::string& docName, std::string& error) override;
    bool RunPageSetupDialog(PageSetupRequest& request) override;
    void RunPreview(CPrintPreview& preview) override;
    std::unique_ptr<IPrintProgress> ShowProgress(const std::string& docName,
                                                 const std::string& printerName) override;

    // The printer: 600 pixels per inch, a drawable page of 4800 x 6600 pixels (8 x 11 in),
    // the headless font cell for every font. Empty name: no printer.
    std::string m_strPrinter = "Recorder";
    CSize m_dpi{600, 600};
    CRect m_rcPage{0, 0, 4800, 6600};
    CSize m_cell{8, 16};
    bool m_bFailStart = false;
    bool m_bFailEnd = false;

    // Dialog answers, taken in order; none left cancels. A print dialog answer with
    // bPageRange asks for those pages.
    void QueuePrintDialog(const PrintDialogRequest& answer)
    {
        m_printAnswers.push_back({true, answer});
    }
    void QueuePrintDialogCancel() { m_printAnswers.push_back({false, {}}); }
    // A font size of -1 leaves the one shown.
    void QueuePageSetup(const CRect& margins, int fontSize = -1)
    {
        m_setupAnswers.push_back({true, margins, fontSize});
    }
    void QueuePageSetupCancel() { m_setupAnswers.push_back({false, CRect(), -1}); }
    // The preview draws these pages (those that exist) and then presses Print when asked.
    std::vector<UINT> m_previewPages{1};
    bool m_bPreviewPrints = false;
    // The progress window's Cancel is pressed when this page is shown (0: never).
    UINT m_nCancelAtPage = 0;

    // What happened.
    std::vector<PrintDialogRequest> m_printDialogs;
    std::vector<PageSetupRequest> m_pageSetups;
    std::deque<CRecordedJob> m_jobs;        // a deque: a running job keeps its record's address
    std::vector<CRecordedPage> m_previewed; // one per page drawn in the preview
    std::vector<bool> m_previewHasPage;     // HasPage of each page in m_previewPages
    std::vector<UINT> m_progressPages;

private:
    struct PrintAnswer
    {
        bool bOk;
        PrintDialogRequest request;
    };
    struct SetupAnswer
    {
        bool bOk;
        CRect margins;
        int fontSize;
    };
    std::deque<PrintAnswer> m_printAnswers;
    std::deque<SetupAnswer> m_setupAnswers;
};
