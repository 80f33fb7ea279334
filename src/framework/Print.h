#pragma once
// Printing under the document/view framework: what one job knows (CPrintInfo), the print
// and page setup dialogs, and the backend's print services (installed in the services set):
// the current printer, jobs on it, the preview window and the window a job shows while it
// prints. The page loop and the preview's paging live in the framework (ViewPrint.cpp); the
// backend only shows, measures and draws.

#include <memory>
#include <string>

#include "framework/FrameworkIds.h" // the print commands
#include "platform/Gdi.h"
#include "platform/MsgBox.h" // IDOK, IDCANCEL
#include "platform/Types.h"

class CView;

// Print dialog flags.
constexpr DWORD PD_ALLPAGES = 0x00000000;
constexpr DWORD PD_SELECTION = 0x00000001;
constexpr DWORD PD_PAGENUMS = 0x00000002;
constexpr DWORD PD_NOSELECTION = 0x00000004;
constexpr DWORD PD_PRINTSETUP = 0x00000040;

// Page setup flags.
constexpr DWORD PSD_MARGINS = 0x00000002;
constexpr DWORD PSD_INTHOUSANDTHSOFINCHES = 0x00000004;
constexpr DWORD PSD_INHUNDREDTHSOFMILLIMETERS = 0x00000008;
constexpr DWORD PSD_DISABLEORIENTATION = 0x00000100;
constexpr DWORD PSD_DISABLEPAPER = 0x00000200;

// Page count of a document whose length is not known before it is printed.
constexpr UINT kUnknownPageCount = 0xFFFF;

// What the print dialog asks and answers. Pages count from 1.
struct PrintDialogRequest
{
    bool bSetupOnly = false; // Print Setup: the printer and its options, no range
    UINT nMinPage = 1;
    UINT nMaxPage = kUnknownPageCount;
    bool bPageRange = false; // out: the user asked for pages nFromPage … nToPage
    UINT nFromPage = 1;
    UINT nToPage = kUnknownPageCount;
    std::string docName; // the document to print: a file printer's proposed name
    std::string docPath; // its file, empty for one never saved: where that file is proposed
};

struct PRINTDLG
{
    DWORD Flags = PD_ALLPAGES | PD_NOSELECTION;
    UINT nFromPage = 1;
    UINT nToPage = kUnknownPageCount;
    UINT nMinPage = 1;
    UINT nMaxPage = kUnknownPageCount;
};

class CPrintDialog
{
public:
    explicit CPrintDialog(bool bPrintSetupOnly, DWORD flags = PD_ALLPAGES | PD_NOSELECTION);
    CPrintDialog(const CPrintDialog&) = delete;
    CPrintDialog& operator=(const CPrintDialog&) = delete;
    virtual ~CPrintDialog() = default;

    // IDOK with the choice made the current printer, or IDCANCEL. Without a print system
    // every dialog is cancelled.
    virtual int DoModal();
    // True when there is a printer to print to without asking.
    bool GetDefaults();
    std::string GetDeviceName() const;
    bool PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
    UINT GetFromPage() const { return PrintRange() ? m_pd.nFromPage : m_pd.nMinPage; }
    UINT GetToPage() const { return PrintRange() ? m_pd.nToPage : m_pd.nMaxPage; }

    PRINTDLG m_pd;
    bool m_bPrintSetupOnly;
    std::string m_strDocName;
    std::string m_strDocPath;
};

// One print job or preview, from the view's preparation to its end.
class CPrintInfo
{
public:
    CPrintInfo();
    CPrintInfo(const CPrintInfo&) = delete;
    CPrintInfo& operator=(const CPrintInfo&) = delete;

    void SetMinPage(UINT page) { m_pPD->m_pd.nMinPage = page; }
    void SetMaxPage(UINT page) { m_pPD->m_pd.nMaxPage = page; }
    UINT GetMinPage() const { return m_pPD->m_pd.nMinPage; }
    UINT GetMaxPage() const { return m_pPD->m_pd.nMaxPage; }
    UINT GetFromPage() const { return m_pPD->GetFromPage(); }
    UINT GetToPage() const { return m_pPD->GetToPage(); }

    std::unique_ptr<CPrintDialog> m_pPD;
    bool m_bDirect = false;  // print without the dialog
    bool m_bPreview = false; // the job draws into the preview window
    bool m_bContinuePrinting = true;
    UINT m_nCurPage = 1;
    UINT m_nNumPreviewPages = 1;
    CRect m_rectDraw; // the drawable area of the current page, device pixels
    void* m_lpUserData = nullptr;
};

// Margins in hundredths of a millimetre (or thousandths of an inch with
// PSD_INTHOUSANDTHSOFINCHES), left/top/right/bottom.
struct PAGESETUPDLG
{
    DWORD Flags = PSD_MARGINS | PSD_INHUNDREDTHSOFMILLIMETERS;
    CRect rtMargin;
    CRect rtMinMargin;
};

struct PageSetupRequest
{
    CRect margins; // hundredths of a millimetre
    bool bOrientationFixed = false;
    bool bPaperFixed = false;
    // The size of the printed text in points: -1 offers no such field, 0 stands for the
    // size of the text on the screen, which is nScreenFontSize points (0: not known).
    int nFontSize = -1;
    int nScreenFontSize = 0;
};

class CPageSetupDialog
{
public:
    explicit CPageSetupDialog(DWORD flags = PSD_MARGINS | PSD_INHUNDREDTHSOFMILLIMETERS);
    CPageSetupDialog(const CPageSetupDialog&) = delete;
    CPageSetupDialog& operator=(const CPageSetupDialog&) = delete;
    virtual ~CPageSetupDialog() = default;

    // IDOK with the margins in m_psd.rtMargin (and the font size in m_nFontSize), or
    // IDCANCEL with nothing changed.
    virtual int DoModal();
    void GetMargins(CRect* margins, CRect* minMargins) const;

    PAGESETUPDLG m_psd;
    // The printed text's size in points, as PageSetupRequest has it (-1: not asked).
    int m_nFontSize = -1;
    int m_nScreenFontSize = 0;
};

// A job on a printer: one drawing context for all its pages.
class IPrintJob
{
public:
    IPrintJob() = default;
    IPrintJob(const IPrintJob&) = delete;
    IPrintJob& operator=(const IPrintJob&) = delete;
    virtual ~IPrintJob() = default;

    virtual CDC* GetDC() = 0;
    // The drawable area of a page in device pixels, with its top-left at (0, 0).
    virtual CRect GetPageRect() const = 0;
    virtual std::string GetPrinterName() const = 0;
    virtual bool StartPage() = 0;
    virtual bool EndPage() = 0;
    // Finishes the output; false with the reason when it could not be written.
    virtual bool EndDoc(std::string& error) = 0;
    // Drops the job: nothing more reaches the printer.
    virtual void AbortDoc() = 0;
};

// The small window a job shows while it prints, with the page number and Cancel.
class IPrintProgress
{
public:
    virtual ~IPrintProgress() = default;
    virtual void SetPage(UINT page) = 0;
    // Lets the window take the user's input; true once Cancel was pressed.
    virtual bool IsCancelled() = 0;
};

class CPrintPreview;

class IPrintSystem
{
public:
    IPrintSystem() = default;
    IPrintSystem(const IPrintSystem&) = delete;
    IPrintSystem& operator=(const IPrintSystem&) = delete;
    virtual ~IPrintSystem() = default;

    // The print dialog on the current printer; on OK its choice is the current printer for
    // this and later jobs, and request says which pages to print.
    virtual bool RunPrintDialog(PrintDialogRequest& request) = 0;
    // Whether a printer is chosen or the system has a default one: a job can start on it
    // without asking.
    virtual bool HasCurrentPrinter() = 0;
    virtual std::string GetCurrentPrinterName() = 0;
    // A job on the current printer; null with the reason when none can start.
    virtual std::unique_ptr<IPrintJob> StartJob(const std::string& docName, std::string& error) = 0;
    virtual bool RunPageSetupDialog(PageSetupRequest& request) = 0;
    // Shows the preview window until the user closes it; the window draws its pages
    // through preview, on the current printer's page (the default paper without one).
    virtual void RunPreview(CPrintPreview& preview) = 0;
    virtual std::unique_ptr<IPrintProgress> ShowProgress(const std::string& docName,
                                                         const std::string& printerName) = 0;
};

// The installed backend, or null: every dialog is then cancelled and nothing prints.
IPrintSystem* PrintSystem();

// A preview of one view's printout: the framework's side of the preview window. The window
// binds its drawing context once (Begin), asks which pages exist and draws them one at a
// time, on demand, so the first page shows without the rest being drawn.
class CPrintPreview
{
public:
    CPrintPreview(CView* view, CPrintInfo* info);
    CPrintPreview(const CPrintPreview&) = delete;
    CPrintPreview& operator=(const CPrintPreview&) = delete;
    ~CPrintPreview();

    // dc measures like the printer and stays bound until End; pageRect is its drawable area.
    void Begin(CDC* dc, const CRect& pageRect);
    // Whether page exists: the view's OnPrepareDC for it lets printing go on.
    bool HasPage(UINT page);
    // Draws page on the bound context, as printing would.
    void DrawPage(UINT page);
    // The view's OnEndPrinting; also run by the destructor when the window did not.
    void End();
    // The preview's Print button: the view prints (with the print dialog) once it closes.
    void RequestPrint() { m_bPrintRequested = true; }
    bool IsPrintRequested() const { return m_bPrintRequested; }
    std::string GetTitle() const;
    CRect GetPageRect() const { return m_rcPage; }

private:
    CView* m_pView;
    CPrintInfo* m_pInfo;
    CDC* m_pDC = nullptr;
    CRect m_rcPage;
    bool m_bPrintRequested = false;
};
