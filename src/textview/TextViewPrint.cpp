// Printing a text view: page setup, the printer font, pagination, pages and their footers.

#include "textview/TextView.h"

#include <algorithm>

#include "framework/Print.h"
#include "framework/WinApp.h"
#include "platform/Graphics.h"
#include "platform/Profile.h"
#include "resources/StringTable.h"
#include "textview/PrintLayout.h"

namespace
{
constexpr const char* kPageSetupSection = "Editor\\PageSetup";
constexpr const char* kLeftMargin = "LeftMargin";
constexpr const char* kRightMargin = "RightMargin";
constexpr const char* kTopMargin = "TopMargin";
constexpr const char* kBottomMargin = "BottomMargin";
constexpr const char* kFontSize = "FontSize"; // points; 0 or none: the screen's size
constexpr int kDefaultMargin = 1000;          // hundredths of a millimetre: 10 mm
constexpr int kLargestFontSize = 144;
constexpr int kScreenDpi = 96; // a view that is no window yet measures as a plain screen
// Long lines wrap at the body's width, and an ampersand prints as itself instead of underlining
// the next character.
constexpr UINT kLineFormat = DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX;

int ReadMargin(const char* entry)
{
    if (CWinApp* app = AfxGetApp())
        return app->GetProfileInt(kPageSetupSection, entry, kDefaultMargin);
    return GetProfileInt(kPageSetupSection, entry, kDefaultMargin);
}

void WriteMargin(const char* entry, int value)
{
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileInt(kPageSetupSection, entry, value);
    else
        WriteProfileInt(kPageSetupSection, entry, value);
}

// The stored size of the printed text in points; 0 (the screen's size) when none is stored
// or the stored one is no size at all.
int ReadFontSize()
{
    CWinApp* app = AfxGetApp();
    const int size = app ? app->GetProfileInt(kPageSetupSection, kFontSize, 0)
                         : GetProfileInt(kPageSetupSection, kFontSize, 0);
    return size >= 1 && size <= kLargestFontSize ? size : 0;
}
} // namespace

void CTextView::OnFilePageSetup()
{
    CPageSetupDialog dlg;
    dlg.m_psd.Flags |= PSD_MARGINS;
    dlg.m_psd.Flags &= ~PSD_INTHOUSANDTHSOFINCHES;
    dlg.m_psd.Flags |= PSD_INHUNDREDTHSOFMILLIMETERS | PSD_DISABLEORIENTATION | PSD_DISABLEPAPER;
    dlg.m_psd.rtMargin = CRect(ReadMargin(kLeftMargin), ReadMargin(kTopMargin),
                               ReadMargin(kRightMargin), ReadMargin(kBottomMargin));
    const int fontSize = ReadFontSize();
    dlg.m_nFontSize = fontSize;
    if (CFont* screenFont = GetFontVariant(false, false))
        dlg.m_nScreenFontSize = static_cast<int>(screenFont->GetPointSize() + 0.5);
    if (dlg.DoModal() != IDOK)
        return;
    CRect margins;
    dlg.GetMargins(&margins, nullptr);
    WriteMargin(kLeftMargin, margins.left);
    WriteMargin(kRightMargin, margins.right);
    WriteMargin(kTopMargin, margins.top);
    WriteMargin(kBottomMargin, margins.bottom);
    // Only a size of its own is stored: "as on the screen" stays so when the font changes.
    const int chosen = std::clamp(dlg.m_nFontSize, 0, kLargestFontSize);
    if (chosen != fontSize)
        WriteMargin(kFontSize, chosen);
}

bool CTextView::OnPreparePrinting(CPrintInfo* pInfo)
{
    // The page count is known only once the first page paginates.
    return DoPreparePrinting(pInfo);
}

void CTextView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    (void)pInfo;
    CFont* screenFont = GetFontVariant(false, false);
    LOGFONT lf = screenFont ? screenFont->GetLogFont() : m_lfBase;
    int screenX = kScreenDpi;
    int screenY = kScreenDpi;
    if (std::unique_ptr<CDC> screen = GetDC())
    {
        screenX = screen->GetDeviceCaps(LOGPIXELSX);
        screenY = screen->GetDeviceCaps(LOGPIXELSY);
        // A cell height (or none) is only what was asked for: the backend may show another
        // size (a stand-in face at the desktop's size), so scale the cell the screen shows.
        if (screenFont && lf.lfHeight >= 0)
        {
            CFont* old = screen->SelectFont(screenFont);
            lf.lfHeight = screen->GetTextExtent("X", 1).cy;
            screen->SelectFont(old);
        }
    }
    // The size chosen in Page Setup, else the point size of the text on the screen: the
    // face's own size where the backend knows it, else what the screen's cell measures.
    const int printerY = pDC->GetDeviceCaps(LOGPIXELSY);
    const int chosenPoints = ReadFontSize();
    const double screenPoints = screenFont ? screenFont->GetPointSize() : 0;
    if (chosenPoints > 0 || screenPoints > 0)
    {
        const double points = chosenPoints > 0 ? chosenPoints : screenPoints;
        lf.lfHeight = -std::max(1, static_cast<int>(points * printerY / 72 + 0.5));
        lf.lfWidth = 0;
    }
    else
    {
        lf.lfHeight = MulDiv(lf.lfHeight, printerY, screenY);
        lf.lfWidth = MulDiv(lf.lfWidth, pDC->GetDeviceCaps(LOGPIXELSX), screenX);
    }
    m_pPrinterFont = Graphics().CreateFontIndirect(lf);
    if (m_pPrinterFont)
        pDC->SelectFont(m_pPrinterFont.get());
}

void CTextView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    CView::OnPrepareDC(pDC, pInfo);
    // An empty list means that pagination has not run yet, so the first page must be let through.
    // With three pages, page 4 ends the job.
    if (pInfo)
        pInfo->m_bContinuePrinting =
            m_pPageStartLines.empty() || static_cast<int>(pInfo->m_nCurPage) <= m_nPageCount;
}

// Needs the printer font selected in dc. The row height and the body rectangle are set before
// PaginateLines runs, because MeasurePrintedLine reads both.
void CTextView::PaginateDocument(CDC* dc, CPrintInfo* info)
{
    m_rcPage = info->m_rectDraw;
    m_rcPage.NormalizeRect();
    m_nPrintRowHeight = dc->GetTextExtent("X", 1).cy;

    // HIMETRIC units are hundredths of a millimetre, so the stored margins go in as they are.
    CSize leftTop(ReadMargin(kLeftMargin), ReadMargin(kTopMargin));
    CSize rightBottom(ReadMargin(kRightMargin), ReadMargin(kBottomMargin));
    dc->HIMETRICtoLP(&leftTop);
    dc->HIMETRICtoLP(&rightBottom);
    m_rcPrintBody = PrintBodyRect(m_rcPage, leftTop, rightBottom);

    m_pPageStartLines =
        PaginateLines(GetLineCount(), m_rcPrintBody.top, m_rcPrintBody.bottom,
                      [this, dc](int line) { return MeasurePrintedLine(dc, line); });
    m_nPageCount = static_cast<int>(m_pPageStartLines.size());
}

int CTextView::MeasurePrintedLine(CDC* dc, int line)
{
    const int length = GetLineLength(line);
    // An empty line counts as one row, the same height by which OnPrint moves down for it.
    if (length == 0)
        return m_nPrintRowHeight;
    ExpandTabs(GetLineChars(line), 0, length, m_strPrintLine);
    // DT_CALCRECT keeps the width for wrapping and moves the bottom edge down, so the height from
    // 0 is what the line needs.
    CRect rect(m_rcPrintBody.left, 0, m_rcPrintBody.right, 0);
    // ExpandTabs gives UTF-8 documents as valid UTF-8: the printer shows the characters.
    dc->SetTextUtf8(GetCharStep().IsUtf8());
    dc->DrawText(m_strPrintLine.data(), static_cast<int>(m_strPrintLine.size()), rect,
                 DT_CALCRECT | kLineFormat);
    dc->SetTextUtf8(false);
    return rect.Height();
}

void CTextView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    if (m_pPageStartLines.empty())
        PaginateDocument(pDC, pInfo);
    const int page = static_cast<int>(pInfo->m_nCurPage);
    int first = 0;
    int end = 0;
    // The range excludes end. A page without a range prints nothing, not even a footer.
    if (!PageLineRange(m_pPageStartLines, page, GetLineCount(), first, end))
        return;
    DrawPageFooter(pDC, page);

    int y = m_rcPrintBody.top;
    for (int line = first; line < end; ++line)
    {
        const int length = GetLineLength(line);
        if (length == 0)
        {
            y += m_nPrintRowHeight;
            continue;
        }
        ExpandTabs(GetLineChars(line), 0, length, m_strPrintLine);
        CRect rect(m_rcPrintBody.left, y, m_rcPrintBody.right, m_rcPrintBody.bottom);
        pDC->SetTextUtf8(GetCharStep().IsUtf8());
        // DrawText returns the height it used, so a line wrapped to three rows moves y down by
        // three. Text below the body's bottom edge is clipped.
        y += pDC->DrawText(m_strPrintLine.data(), static_cast<int>(m_strPrintLine.size()), rect,
                           kLineFormat);
        pDC->SetTextUtf8(false);
    }
}

void CTextView::DrawPageFooter(CDC* dc, int page)
{
    std::string text;
    FormatPageFooter(page, text);
    if (text.empty())
        return;
    // DT_BOTTOM works only together with DT_SINGLELINE, so the footer is always one line.
    CRect band = FooterBand(m_rcPrintBody, m_nPrintRowHeight);
    dc->DrawText(text.data(), static_cast<int>(text.size()), band,
                 DT_CENTER | DT_SINGLELINE | DT_BOTTOM | DT_NOPREFIX);
}

void CTextView::FormatPageFooter(int page, std::string& out)
{
    std::string format;
    if (!LoadResourceString(IDS_PAGE_FOOTER, format))
        format = "Page %d/%d";
    // The total comes from m_nPageCount, so pagination must have run; OnPrint sees to that before
    // it draws the footer.
    out = FormatPageNumber(format, page, m_nPageCount);
}

void CTextView::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    (void)pInfo;
    // The context may outlive the job (a preview's): it must not keep the font selected.
    if (pDC && m_pPrinterFont)
        pDC->SelectFont(nullptr);
    // Released only after the context has let go of it above.
    m_pPrinterFont.reset();
    m_pPageStartLines.clear();
    m_pPageStartLines.shrink_to_fit();
    m_nPageCount = 0;
    m_nPrintRowHeight = 0;
}
