// The framework's printing: dialogs, the page loop of a job and the preview's paging.

#include <utility>

#include "framework/Document.h"
#include "framework/MessageBoxBatch.h"
#include "framework/Print.h"
#include "framework/View.h"
#include "platform/PlatformServices.h"

namespace
{
constexpr const char* kFailedToStart = "Failed to start the print job.";
constexpr const char* kFailedToFinish = "The print job could not be finished.";

std::string DocumentTitle(const CView* view)
{
    const CDocument* doc = view->GetDocument();
    return doc ? doc->GetTitle() : std::string();
}
} // namespace

IPrintSystem* PrintSystem()
{
    return Services().pPrintSystem;
}

// Dialogs ------------------------------------------------------------------------------------

CPrintDialog::CPrintDialog(bool bPrintSetupOnly, DWORD flags) : m_bPrintSetupOnly(bPrintSetupOnly)
{
    // Setup-only mode is kept both as the PD_PRINTSETUP flag and as a member; DoModal reads the
    // member.
    m_pd.Flags = flags | (bPrintSetupOnly ? PD_PRINTSETUP : 0);
}

// The dialog works on a copy of the settings, so a cancelled dialog, or a missing print system,
// leaves m_pd as it was.
int CPrintDialog::DoModal()
{
    if (!PrintSystem())
        return IDCANCEL;
    PrintDialogRequest request;
    request.bSetupOnly = m_bPrintSetupOnly;
    request.nMinPage = m_pd.nMinPage;
    request.nMaxPage = m_pd.nMaxPage;
    request.nFromPage = m_pd.nFromPage;
    request.nToPage = m_pd.nToPage;
    request.docName = m_strDocName;
    request.docPath = m_strDocPath;
    if (!PrintSystem()->RunPrintDialog(request))
        return IDCANCEL;
    // Cleared first, so a range chosen in an earlier run does not survive when the user now prints
    // everything.
    m_pd.Flags &= ~(PD_PAGENUMS | PD_SELECTION);
    if (request.bPageRange && !m_bPrintSetupOnly)
    {
        m_pd.Flags |= PD_PAGENUMS;
        m_pd.nFromPage = request.nFromPage;
        // A reversed range shrinks to its first page: from 5 to 3 becomes 5 to 5.
        m_pd.nToPage = request.nToPage < request.nFromPage ? request.nFromPage : request.nToPage;
    }
    return IDOK;
}

bool CPrintDialog::GetDefaults()
{
    return PrintSystem() && PrintSystem()->HasCurrentPrinter();
}

std::string CPrintDialog::GetDeviceName() const
{
    return PrintSystem() ? PrintSystem()->GetCurrentPrinterName() : std::string();
}

CPrintInfo::CPrintInfo() : m_pPD(std::make_unique<CPrintDialog>(false)) {}

CPageSetupDialog::CPageSetupDialog(DWORD flags)
{
    m_psd.Flags = flags;
}

int CPageSetupDialog::DoModal()
{
    if (!PrintSystem())
        return IDCANCEL;
    // The backend works in hundredths of a millimetre; 1000 thousandths of an inch = 2540.
    const bool inches = (m_psd.Flags & PSD_INTHOUSANDTHSOFINCHES) != 0 &&
                        (m_psd.Flags & PSD_INHUNDREDTHSOFMILLIMETERS) == 0;
    // Converts only when the inches flag is set and the millimetre flag is not; otherwise the
    // values pass through unchanged. MulDiv rounds to nearest, so 333 thousandths become 846
    // hundredths of a millimetre and come back as 333.
    auto toHimetric = [inches](int v) { return inches ? MulDiv(v, 254, 100) : v; };
    auto fromHimetric = [inches](int v) { return inches ? MulDiv(v, 100, 254) : v; };
    PageSetupRequest request;
    const CRect& m = m_psd.rtMargin;
    request.margins =
        CRect(toHimetric(m.left), toHimetric(m.top), toHimetric(m.right), toHimetric(m.bottom));
    request.bOrientationFixed = (m_psd.Flags & PSD_DISABLEORIENTATION) != 0;
    request.bPaperFixed = (m_psd.Flags & PSD_DISABLEPAPER) != 0;
    request.nFontSize = m_nFontSize;
    request.nScreenFontSize = m_nScreenFontSize;
    if (!PrintSystem()->RunPageSetupDialog(request))
        return IDCANCEL;
    // Font size and margins are written back only after OK, the margins in the unit the caller's
    // flags chose.
    m_nFontSize = request.nFontSize;
    const CRect& r = request.margins;
    m_psd.rtMargin = CRect(fromHimetric(r.left), fromHimetric(r.top), fromHimetric(r.right),
                           fromHimetric(r.bottom));
    return IDOK;
}

void CPageSetupDialog::GetMargins(CRect* margins, CRect* minMargins) const
{
    // Either pointer may be null when the caller wants only the other rectangle.
    if (margins)
        *margins = m_psd.rtMargin;
    if (minMargins)
        *minMargins = m_psd.rtMinMargin;
}

// The view's side ---------------------------------------------------------------------------

void CView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    (void)pDC;
    if (pInfo)
        pInfo->m_bContinuePrinting =
            pInfo->GetMaxPage() != kUnknownPageCount || pInfo->m_nCurPage == 1;
}

void CView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    (void)pInfo;
    OnDraw(pDC);
}

// Decides in order: no print system refuses the job, a preview passes, a direct job passes if a
// printer is current, and everything else asks the user.
bool CView::DoPreparePrinting(CPrintInfo* pInfo)
{
    if (!PrintSystem())
        return false;
    CPrintDialog& dlg = *pInfo->m_pPD;
    // A preview needs no printer: the backend then shows the default paper.
    if (pInfo->m_bPreview)
        return true;
    // Direct printing asks only when there is no printer to print to.
    if (pInfo->m_bDirect && dlg.GetDefaults())
        return true;
    // The dialog opens with the whole page range preset.
    dlg.m_pd.nFromPage = dlg.m_pd.nMinPage;
    dlg.m_pd.nToPage = dlg.m_pd.nMaxPage;
    dlg.m_strDocName = DocumentTitle(this);
    dlg.m_strDocPath = GetDocument() ? GetDocument()->GetPathName() : std::string();
    return dlg.DoModal() == IDOK;
}

// Runs a whole job. The early returns come before OnBeginPrinting, so they owe no OnEndPrinting;
// after it, each way out of the page loop reaches OnEndPrinting while the job and its DC still
// exist.
void CView::OnFilePrint(UINT nID)
{
    CPrintInfo info;
    info.m_bDirect = nID == ID_FILE_PRINT_DIRECT;
    if (!OnPreparePrinting(&info))
        return;

    const std::string title = DocumentTitle(this);
    std::string error;
    std::unique_ptr<IPrintJob> job = PrintSystem()->StartJob(title, error);
    if (!job)
    {
        AfxMessageBox(error.empty() ? kFailedToStart : std::string(kFailedToStart) + "\n" + error,
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CDC* dc = job->GetDC();
    OnBeginPrinting(dc, &info);
    std::unique_ptr<IPrintProgress> progress =
        PrintSystem()->ShowProgress(title, job->GetPrinterName());

    bool failed = false;
    bool cancelled = false;
    // Read after OnBeginPrinting, where a view can still set its page count. The value is then
    // fixed; a view that wants to stop earlier clears m_bContinuePrinting in OnPrepareDC.
    const UINT last = info.GetToPage();
    for (info.m_nCurPage = info.GetFromPage(); info.m_nCurPage <= last; ++info.m_nCurPage)
    {
        OnPrepareDC(dc, &info);
        if (!info.m_bContinuePrinting)
            break;
        if (progress)
        {
            progress->SetPage(info.m_nCurPage);
            // Asked before StartPage, so a cancelled job is not left with an open page.
            if (progress->IsCancelled())
            {
                cancelled = true;
                break;
            }
        }
        // Set again for each page, because OnPrint gets the info by pointer and may have changed
        // the rectangle.
        info.m_rectDraw = job->GetPageRect();
        if (!job->StartPage())
        {
            failed = true;
            break;
        }
        OnPrint(dc, &info);
        if (!job->EndPage())
        {
            failed = true;
            break;
        }
    }
    OnEndPrinting(dc, &info);
    // Catches a cancel pressed while the last page was printing, after the loop's final check.
    if (progress && !cancelled)
        cancelled = progress->IsCancelled();
    progress.reset();

    // A job ends one way only: AbortDoc after a cancel or a failure, otherwise EndDoc below. A
    // cancel shows no message.
    if (cancelled || failed)
        job->AbortDoc();
    if (failed)
        AfxMessageBox(kFailedToFinish, MB_OK | MB_ICONEXCLAMATION);
    else if (!cancelled && !job->EndDoc(error))
        AfxMessageBox(error.empty() ? kFailedToFinish : std::string(kFailedToFinish) + "\n" + error,
                      MB_OK | MB_ICONEXCLAMATION);
}

void CView::OnFilePrintPreview()
{
    // The inner block destroys the preview and its print info before printing starts. OnFilePrint
    // then prepares a new job with its own info, this time with the dialog.
    bool print = false;
    {
        CPrintInfo info;
        info.m_bPreview = true;
        if (!OnPreparePrinting(&info))
            return;
        CPrintPreview preview(this, &info);
        PrintSystem()->RunPreview(preview);
        preview.End();
        print = preview.IsPrintRequested();
    }
    if (print)
        OnFilePrint(ID_FILE_PRINT);
}

// The preview -------------------------------------------------------------------------------

CPrintPreview::CPrintPreview(CView* view, CPrintInfo* info) : m_pView(view), m_pInfo(info) {}

CPrintPreview::~CPrintPreview()
{
    End();
}

void CPrintPreview::Begin(CDC* dc, const CRect& pageRect)
{
    // The backend may begin again with another DC or page size; ending the previous run first
    // gives each OnBeginPrinting its matching OnEndPrinting.
    End();
    m_pDC = dc;
    m_rcPage = pageRect;
    m_pInfo->m_rectDraw = pageRect;
    m_pView->OnBeginPrinting(m_pDC, m_pInfo);
}

// Asks the view itself through OnPrepareDC, since the page count may be unknown. This moves
// m_nCurPage, which is why DrawPage sets it again.
bool CPrintPreview::HasPage(UINT page)
{
    if (!m_pDC || page < 1 || page > m_pInfo->GetMaxPage())
        return false;
    m_pInfo->m_nCurPage = page;
    m_pView->OnPrepareDC(m_pDC, m_pInfo);
    return m_pInfo->m_bContinuePrinting;
}

void CPrintPreview::DrawPage(UINT page)
{
    if (!m_pDC)
        return;
    m_pInfo->m_nCurPage = page;
    m_pView->OnPrepareDC(m_pDC, m_pInfo);
    if (!m_pInfo->m_bContinuePrinting)
        return;
    // Each page starts from the full rectangle given to Begin, whatever the view did to it on the
    // page before.
    m_pInfo->m_rectDraw = m_rcPage;
    m_pView->OnPrint(m_pDC, m_pInfo);
}

// A non-null m_pDC means a run is in progress. Clearing it makes a second call harmless, as when
// the destructor follows the call in OnFilePrintPreview. The DC passed to Begin must stay valid
// until here.
void CPrintPreview::End()
{
    if (!m_pDC)
        return;
    m_pView->OnEndPrinting(m_pDC, m_pInfo);
    m_pDC = nullptr;
}

std::string CPrintPreview::GetTitle() const
{
    return DocumentTitle(m_pView);
}
