#include "editview/ReplaceDialog.h"

#include "editview/EditView.h"
#include "framework/Frame.h"
#include "framework/WinApp.h"
#include "framework/MessageBoxBatch.h"
#include "platform/WindowSystem.h"
#include "resources/StringTable.h"
#include "textbuffer/TextBuffer.h"
#include "textview/FindDialog.h"

BEGIN_MESSAGE_MAP(CReplaceDialog, CDialog)
ON_EN_CHANGE(IDC_REPLACE_FIND_WHAT, OnChangeFindWhat)
ON_BN_CLICKED(IDC_REPLACE_FIND_NEXT, OnFindNext)
ON_BN_CLICKED(IDC_REPLACE_REPLACE, OnReplace)
ON_BN_CLICKED(IDC_REPLACE_ALL, OnReplaceAll)
END_MESSAGE_MAP()

namespace
{
// Holds the view's repainting back for as long as it lives.
class CBatchUpdate
{
public:
    explicit CBatchUpdate(CTextView* view) : m_pView(view) { m_pView->BeginBatchUpdate(); }
    ~CBatchUpdate() { m_pView->EndBatchUpdate(); }
    CBatchUpdate(const CBatchUpdate&) = delete;
    CBatchUpdate& operator=(const CBatchUpdate&) = delete;

private:
    CTextView* m_pView;
};
} // namespace

CReplaceDialog::CReplaceDialog(CEditView* pOwnerView)
    : CDialog(IDD_REPLACE), m_pOwnerView(pOwnerView)
{
}

void CReplaceDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_REPLACE_MATCH_CASE, m_bMatchCase);
    DDX_Check(pDX, IDC_REPLACE_WHOLE_WORD, m_bWholeWord);
    DDX_Check(pDX, IDC_REPLACE_REGEX, m_bRegex);
    DDX_Text(pDX, IDC_REPLACE_FIND_WHAT, m_strFindWhat);
    DDX_Text(pDX, IDC_REPLACE_WITH, m_strReplaceWith);
    DDX_Radio(pDX, IDC_REPLACE_SELECTION, m_nScope);
}

bool CReplaceDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    EnableControl(IDC_REPLACE_FIND_NEXT, !m_strFindWhat.empty());
    EnableControl(IDC_REPLACE_SELECTION, m_bEnableSelectionScope);
    m_bFound = false;
    return true;
}

void CReplaceDialog::OnChangeFindWhat()
{
    EnableControl(IDC_REPLACE_FIND_NEXT, !GetDlgItemText(IDC_REPLACE_FIND_WHAT).empty());
}

void CReplaceDialog::OnCancel()
{
    // What was last typed is stored by the command, also on Cancel.
    UpdateData(true);
    CDialog::OnCancel();
}

bool CReplaceDialog::PreparePattern()
{
    const DWORD flags = (m_bMatchCase ? SearchMatchCase : 0) | (m_bWholeWord ? SearchWholeWord : 0);
    const CCharStep step = m_pOwnerView->GetCharStep();
    std::string key = std::to_string(flags) + (step.IsUtf8() ? "u" : "b") +
                      std::to_string(m_strFindWhat.size()) + ":" + m_strFindWhat + m_strReplaceWith;
    if (m_pPattern && key == m_strPatternKey)
        return true;
    m_strPatternKey.clear();
    m_pPattern = std::make_unique<CRegexPattern>(m_strFindWhat, flags, step);
    if (!CheckSearchPattern(*m_pPattern))
        return false;
    std::string error;
    if (!m_replacement.Parse(m_strReplaceWith, *m_pPattern, error))
    {
        AfxMessageBox(error, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    m_strPatternKey = std::move(key);
    return true;
}

bool CReplaceDialog::FindPatternAndSelectNext(bool report)
{
    if (!PreparePattern())
        return false;
    const int last = m_pOwnerView->GetLineCount() - 1;
    const TextPos rangeStart = m_nScope == 0 ? m_posBlockBegin : TextPos(0, 0);
    const TextPos rangeEnd =
        m_nScope == 0 ? m_posBlockEnd : TextPos(m_pOwnerView->GetLineLength(last), last);
    RegexMatch match;
    const RegexStatus status =
        m_pOwnerView->SearchPatternInRange(*m_pPattern, m_posFound, rangeStart, rangeEnd,
                                           m_bFound && m_bFoundEmpty ? SearchNotEmptyAtStart : 0,
                                           false, match, &m_replacement, &m_strExpanded);
    if (status == RegexStatus::Found)
    {
        m_posFound = match.start;
        m_posFoundEnd = match.end;
        m_bFoundEmpty = match.start == match.end;
        m_pOwnerView->SelectFoundRange(match.start, match.end);
        return true;
    }
    if (report || status == RegexStatus::TooComplex)
        ShowPatternSearchEnd(status, m_strFindWhat, IsTextUtf8());
    m_posSearchFrom = rangeStart;
    return false;
}

bool CReplaceDialog::ReplaceFoundPattern()
{
    const TextPos matchEnd = m_posFoundEnd;
    // An empty match is replaced as well: the replacement goes in at its place.
    TextPos end;
    if (!m_pOwnerView->ApplyPatternEdits({{m_posFound, m_posFoundEnd, m_strExpanded}}, end))
        return false;
    // The scope's end behind the match keeps its place in the text that follows the match.
    if (m_bEnableSelectionScope && !ComesBefore(m_posBlockEnd, matchEnd))
        m_posBlockEnd = m_posBlockEnd.y == matchEnd.y
                            ? TextPos(end.x + (m_posBlockEnd.x - matchEnd.x), end.y)
                            : TextPos(m_posBlockEnd.x, m_posBlockEnd.y + (end.y - matchEnd.y));
    m_posFound = end;
    return true;
}

bool CReplaceDialog::FindAndSelectNext(bool report)
{
    if (m_bRegex)
        return FindPatternAndSelectNext(report);
    const DWORD flags = (m_bMatchCase ? SearchMatchCase : 0) | (m_bWholeWord ? SearchWholeWord : 0);
    const bool found =
        m_nScope == 0
            ? m_pOwnerView->SearchTextInRange(m_strFindWhat, m_posFound, m_posBlockBegin,
                                              m_posBlockEnd, flags, false, m_posFound)
            : m_pOwnerView->SearchText(m_strFindWhat, m_posFound, flags, false, m_posFound);
    if (found)
    {
        m_pOwnerView->SelectFoundText(m_posFound, static_cast<int>(m_strFindWhat.size()));
        return true;
    }
    if (report)
        ShowSearchNotFound(m_strFindWhat, IsTextUtf8());
    m_posSearchFrom = m_nScope == 0 ? m_posBlockBegin : TextPos(0, 0);
    return false;
}

bool CReplaceDialog::ReplaceFound(EditAction deletion)
{
    if (m_bRegex)
        return ReplaceFoundPattern();
    const TextPos matchStart = m_posFound;
    const int n = static_cast<int>(m_strFindWhat.size());
    if (!m_pOwnerView->ReplaceSelection(m_strReplaceWith.c_str(), deletion))
        return false;
    const TextPos end = m_pOwnerView->GetCaretTextPos();
    if (m_bEnableSelectionScope)
    {
        // An end of the scope behind the match's start, on its line, keeps its distance from
        // the text that follows the match.
        const int d = end.x - (matchStart.x + n);
        for (TextPos* p : {&m_posBlockBegin, &m_posBlockEnd})
            if (p->y == matchStart.y && matchStart.x < p->x)
                *p = TextPos(p->x + d, end.y);
    }
    m_posFound = end;
    return true;
}

void CReplaceDialog::ReportReplacementNotInCodePage()
{
    // As typing it would: the replacement went in with "?" for it.
    const std::string notHeld = NotInCodePage(IDC_REPLACE_WITH);
    if (!notHeld.empty())
        m_pOwnerView->ReportNotInCodePage(notHeld);
}

void CReplaceDialog::OnFindNext()
{
    if (!UpdateData(true))
        return;
    if (!m_bFound)
        m_posFound = m_posSearchFrom;
    else if (m_bRegex)
        m_posFound = m_posFoundEnd; // from the match's end, as Perl goes on
    else
        ++m_posFound.x; // overlapping matches are found too
    m_bFound = FindAndSelectNext();
}

void CReplaceDialog::OnReplace()
{
    if (!UpdateData(true))
        return;
    // Nothing to look for: the empty text would match without ever moving on.
    if (m_strFindWhat.empty())
        return;
    if (!m_bFound)
    {
        m_posFound = m_posSearchFrom;
        m_bFound = FindAndSelectNext();
        return; // the first press only finds
    }
    if (!ReplaceFound())
    {
        m_bFound = false;
        return;
    }
    ReportReplacementNotInCodePage();
    m_bFound = FindAndSelectNext();
}

void CReplaceDialog::OnReplaceAll()
{
    if (!UpdateData(true) || m_strFindWhat.empty())
        return;
    if (!m_bFound)
    {
        m_posFound = m_posSearchFrom;
        m_bFound = FindAndSelectNext();
        if (!m_bFound)
        {
            // The box said it; an older count must not stay beside it.
            if (CFrameWnd* main = AfxGetMainWnd())
                main->SetMessageText(AFX_IDS_IDLEMESSAGE);
            return;
        }
    }
    if (m_bRegex)
    {
        if (!PreparePattern())
            return;
        // Every match is found first, on the text as it stands, as Perl's s///g sees it; a
        // search stopped with Escape or by the bound on backtracking changes nothing.
        const int last = m_pOwnerView->GetLineCount() - 1;
        const TextPos limit =
            m_nScope == 0 ? m_posBlockEnd : TextPos(m_pOwnerView->GetLineLength(last), last);
        std::vector<RegexEdit> edits;
        const RegexStatus status =
            m_pOwnerView->CollectPatternEdits(*m_pPattern, m_replacement, m_posFound, limit, edits);
        if (status != RegexStatus::Found)
        {
            ShowPatternSearchEnd(status, m_strFindWhat, IsTextUtf8());
            return;
        }
        const TextPos lastEnd = edits.empty() ? limit : edits.back().end;
        TextPos end;
        {
            CWaitCursor wait;
            if (!m_pOwnerView->ApplyPatternEdits(edits, end))
                return;
        }
        if (m_bEnableSelectionScope && !ComesBefore(m_posBlockEnd, lastEnd))
            m_posBlockEnd = m_posBlockEnd.y == lastEnd.y
                                ? TextPos(end.x + (m_posBlockEnd.x - lastEnd.x), end.y)
                                : TextPos(m_posBlockEnd.x, m_posBlockEnd.y + (end.y - lastEnd.y));
        m_posFound = end;
        m_bFound = false;
        TellReplaced(static_cast<int>(edits.size()));
        return;
    }
    int replaced = 0;
    {
        // The whole run happens before any event is handled, so nothing can close the dialog
        // half way; the view shows the outcome once, at the end.
        // One undo group, kept whole however long, so one Undo restores the text exactly.
        CWaitCursor wait;
        CBatchUpdate batch(m_pOwnerView);
        CTextBuffer* buffer = m_pOwnerView->GetBuffer();
        buffer->OpenUndoGroup(false);
        for (bool more = true; more && ReplaceFound(EditReplace);)
        {
            ++replaced;
            more = FindAndSelectNext(false);
        }
        buffer->CloseUndoGroup(m_pOwnerView);
    }
    m_bFound = false;
    TellReplaced(replaced);
}

void CReplaceDialog::TellReplaced(int replaced)
{
    // Nothing found at all was told by the search's own box; a count says the rest, and what
    // the replacement could not hold in this document's code page.
    std::string told = FormatReplacedCount(replaced);
    const std::string notHeld = NotInCodePage(IDC_REPLACE_WITH);
    if (!notHeld.empty())
        told += "; " + FormatResourceString(IDS_NOT_IN_1252, notHeld);
    if (CFrameWnd* main = AfxGetMainWnd())
        main->SetMessageText(told);
}

std::string FormatReplacedCount(int count)
{
    std::string format;
    if (!LoadResourceString(count == 1 ? IDS_REPLACED_ONE : IDS_REPLACED_COUNT, format))
        format = "%d occurrences replaced";
    const std::size_t at = format.find("%d");
    if (at != std::string::npos)
        format.replace(at, 2, std::to_string(count));
    return format;
}
