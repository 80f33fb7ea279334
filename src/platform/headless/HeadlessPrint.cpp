/*
 * Answers print requests from queues and settings filled in beforehand and keeps what was asked
 * and drawn. StartJob adds a record to m_jobs and hands out a job that writes into it: drawing
 * goes through the job's context to its log, and EndPage copies the log into the record as one
 * page. RunPreview works the same way with a log of its own. Jobs and progress windows hold
 * references into the print system, so it must outlive them.
 */
#include "platform/headless/HeadlessPrint.h"

#include <utility>

std::vector<std::string> CRecordedPage::Texts() const
{
    std::vector<std::string> texts;
    for (const CHeadlessDrawCall& c : calls)
        if (c.kind == CHeadlessDrawCall::Text)
            texts.push_back(c.text);
    return texts;
}

CRecordingPrintJob::CRecordingPrintJob(CRecordedJob& record, CSize dpi, CRect page, CSize cell,
                                       std::string printer, bool bFailEnd)
    : m_record(record), m_log(std::make_shared<CHeadlessDrawLog>()), m_dc(m_log, cell),
      m_rcPage(page), m_strPrinter(std::move(printer)), m_bFailEnd(bFailEnd)
{
    m_dc.SetDeviceCaps(dpi, CSize(page.Width(), page.Height()));
}

bool CRecordingPrintJob::StartPage()
{
    // Drops what was drawn outside a page, so that a page holds just its own calls.
    m_log->Clear();
    m_bInPage = true;
    return true;
}

bool CRecordingPrintJob::EndPage()
{
    if (!m_bInPage)
        return false;
    // Copied before the log is cleared for the next page.
    m_record.pages.push_back({m_log->calls});
    m_log->Clear();
    m_bInPage = false;
    return true;
}

bool CRecordingPrintJob::EndDoc(std::string& error)
{
    if (m_bFailEnd)
    {
        error = "disk full";
        return false;
    }
    m_record.bEnded = true;
    return true;
}

void CRecordingPrintJob::AbortDoc()
{
    m_record.bAborted = true;
}

CScriptedPrintSystem::CScriptedPrintSystem() = default;

bool CScriptedPrintSystem::RunPrintDialog(PrintDialogRequest& request)
{
    // Recorded as it came in, before an answer changes it, and even when the dialog ends up
    // cancelled.
    m_printDialogs.push_back(request);
    if (m_printAnswers.empty())
        return false;
    const PrintAnswer answer = m_printAnswers.front();
    m_printAnswers.pop_front();
    if (!answer.bOk)
        return false;
    request.bPageRange = answer.request.bPageRange;
    request.nFromPage = answer.request.nFromPage;
    request.nToPage = answer.request.nToPage;
    // Accepting the dialog also picks a printer when there was none, so that a following StartJob
    // doesn't fail for lack of a name.
    if (m_strPrinter.empty())
        m_strPrinter = "Chosen";
    return true;
}

std::unique_ptr<IPrintJob> CScriptedPrintSystem::StartJob(const std::string& docName,
                                                          std::string& error)
{
    if (m_bFailStart || m_strPrinter.empty())
    {
        error = "no printer";
        return nullptr;
    }
    CRecordedJob& record = m_jobs.emplace_back();
    record.docName = docName;
    return std::make_unique<CRecordingPrintJob>(record, m_dpi, m_rcPage, m_cell, m_strPrinter,
                                                m_bFailEnd);
}

bool CScriptedPrintSystem::RunPageSetupDialog(PageSetupRequest& request)
{
    m_pageSetups.push_back(request);
    if (m_setupAnswers.empty())
        return false;
    const SetupAnswer answer = m_setupAnswers.front();
    m_setupAnswers.pop_front();
    if (answer.bOk)
    {
        request.margins = answer.margins;
        // A negative size on either side leaves the request alone: an answer of 12 turns a request
        // of 10 into 12, but a request of -1 stays -1.
        if (answer.fontSize >= 0 && request.nFontSize >= 0)
            request.nFontSize = answer.fontSize;
    }
    return answer.bOk;
}

void CScriptedPrintSystem::RunPreview(CPrintPreview& preview)
{
    auto log = std::make_shared<CHeadlessDrawLog>();
    CHeadlessDC dc(log, m_cell);
    dc.SetDeviceCaps(m_dpi, CSize(m_rcPage.Width(), m_rcPage.Height()));
    preview.Begin(&dc, m_rcPage);
    for (UINT page : m_previewPages)
    {
        // As the window does: a page is drawn only when it exists.
        const bool exists = preview.HasPage(page);
        // Noted for missing pages too, so m_previewHasPage lines up with m_previewPages while
        // m_previewed may be shorter.
        m_previewHasPage.push_back(exists);
        if (!exists)
            continue;
        log->Clear();
        preview.DrawPage(page);
        m_previewed.push_back({log->calls});
    }
    if (m_bPreviewPrints)
        preview.RequestPrint();
    preview.End();
}

namespace
{
class CRecordingProgress final : public IPrintProgress
{
public:
    CRecordingProgress(std::vector<UINT>& pages, UINT cancelAt)
        : m_pages(pages), m_nCancelAt(cancelAt)
    {
    }
    void SetPage(UINT page) override
    {
        m_pages.push_back(page);
        // With m_nCancelAt 3, pages 1 and 2 pass and page 3 cancels; a job that skips from 2 to 4
        // is cancelled as well. Once set, the flag stays set.
        if (m_nCancelAt != 0 && page >= m_nCancelAt)
            m_bCancelled = true;
    }
    bool IsCancelled() override { return m_bCancelled; }

private:
    std::vector<UINT>& m_pages;
    UINT m_nCancelAt;
    bool m_bCancelled = false;
};
} // namespace

std::unique_ptr<IPrintProgress> CScriptedPrintSystem::ShowProgress(const std::string& docName,
                                                                   const std::string& printerName)
{
    (void)docName;
    (void)printerName;
    return std::make_unique<CRecordingProgress>(m_progressPages, m_nCancelAtPage);
}
