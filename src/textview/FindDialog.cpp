/*
 * Runs the modal Find dialog and the messages for a search that finds nothing. OnOK takes the
 * controls' values through DoDataExchange, searches the owner view from m_posSearchFrom, and
 * closes the dialog on a match. Otherwise the dialog stays open, and a search that found nothing
 * moves the start to the top for the next try. The free functions below it take no dialog, so
 * other searches can show the same messages.
 */
#include "textview/FindDialog.h"

#include "framework/MessageBoxBatch.h"
#include "platform/CodePage.h"
#include "resources/StringTable.h"
#include "textview/TextView.h"

BEGIN_MESSAGE_MAP(CFindDialog, CDialog)
ON_EN_CHANGE(IDC_FIND_WHAT, OnChangeFindWhat)
END_MESSAGE_MAP()

CFindDialog::CFindDialog(CTextView* pOwnerView) : CDialog(IDD_FIND), m_pOwnerView(pOwnerView) {}

DWORD CFindDialog::GetSearchFlags() const
{
    return (m_bMatchCase ? SearchMatchCase : 0) | (m_bWholeWord ? SearchWholeWord : 0) |
           (m_nDirection == 0 ? SearchUp : 0) | (m_bRegex ? SearchRegex : 0);
}

void CFindDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The value is the index of the chosen button in its group, counted from IDC_FIND_UP, which
    // gives the 0 for up that GetSearchFlags tests.
    DDX_Radio(pDX, IDC_FIND_UP, m_nDirection);
    DDX_Check(pDX, IDC_FIND_MATCH_CASE, m_bMatchCase);
    DDX_Text(pDX, IDC_FIND_WHAT, m_strFindWhat);
    DDX_Check(pDX, IDC_FIND_WHOLE_WORD, m_bWholeWord);
    DDX_Check(pDX, IDC_FIND_REGEX, m_bRegex);
}

bool CFindDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Runs after the base class has filled the controls; with no text to find the button starts
    // disabled.
    EnableControl(IDOK, !m_strFindWhat.empty());
    return true;
}

void CFindDialog::OnChangeFindWhat()
{
    // Reads the control itself, because m_strFindWhat keeps its old value until the next
    // UpdateData.
    EnableControl(IDOK, !GetDlgItemText(IDC_FIND_WHAT).empty());
}

void CFindDialog::OnOK()
{
    if (!UpdateData(true))
        return;
    if (m_bRegex && m_pOwnerView)
    {
        const CRegexPattern pattern(m_strFindWhat, GetSearchFlags(), m_pOwnerView->GetCharStep());
        if (!CheckSearchPattern(pattern))
            return; // the dialog stays, for the pattern to be mended
        RegexMatch match;
        const RegexStatus status =
            m_pOwnerView->SearchPattern(pattern, m_posSearchFrom, GetSearchFlags(), true, match);
        if (status == RegexStatus::Found)
        {
            m_pOwnerView->SelectFoundRange(match.start, match.end);
            EndDialog(IDOK);
            return;
        }
        ShowPatternSearchEnd(status, m_strFindWhat, IsTextUtf8());
        // A search that ended in another way keeps its start, so pressing the button again tries
        // from the same place.
        if (status == RegexStatus::NotFound)
            m_posSearchFrom = TextPos(0, 0);
        return;
    }
    TextPos found;
    if (m_pOwnerView &&
        m_pOwnerView->SearchText(m_strFindWhat, m_posSearchFrom, GetSearchFlags(), true, found))
    {
        // The length is in bytes of the search text, as a plain match is as long as the text
        // looked for.
        m_pOwnerView->SelectFoundText(found, static_cast<int>(m_strFindWhat.size()));
        EndDialog(IDOK);
        return;
    }
    ShowSearchNotFound(m_strFindWhat, IsTextUtf8());
    m_posSearchFrom = TextPos(0, 0);
}

void CFindDialog::OnCancel()
{
    // What was typed becomes the remembered search, so it is taken even on Cancel.
    UpdateData(true);
    CDialog::OnCancel();
}

void ShowSearchNotFound(const std::string& what, bool utf8)
{
    std::string format;
    if (!LoadResourceString(IDS_FIND_NOT_FOUND, format))
        format = "Cannot find string \"%s\"";
    // Replaced by hand and not by a formatting call: 50% gives "50%" in the message. A text
    // without the placeholder is shown unchanged.
    const std::size_t at = format.find("%s");
    // The text goes in as it is: a % in it is no format directive.
    // Message texts are UTF-8.
    if (at != std::string::npos)
        format.replace(at, 2, utf8 ? what : Windows1252ToUtf8(what));
    AfxMessageBox(format, MB_OK);
}

bool CheckSearchPattern(const CRegexPattern& pattern)
{
    if (pattern.IsValid())
        return true;
    AfxMessageBox(pattern.DescribeError(), MB_OK | MB_ICONEXCLAMATION);
    return false;
}

// Statuses other than these two show no message, so a caller can pass on whatever the search
// returned.
void ShowPatternSearchEnd(RegexStatus status, const std::string& what, bool utf8)
{
    if (status == RegexStatus::NotFound)
        ShowSearchNotFound(what, utf8);
    else if (status == RegexStatus::TooComplex)
        AfxMessageBox("The regular expression backtracks too much to finish here, and the search "
                      "stopped. A possessive quantifier (a++) or an atomic group (?>...) keeps "
                      "it from trying every way.",
                      MB_OK | MB_ICONEXCLAMATION);
}
