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
           (m_nDirection == 0 ? SearchUp : 0);
}

void CFindDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_FIND_UP, m_nDirection);
    DDX_Check(pDX, IDC_FIND_MATCH_CASE, m_bMatchCase);
    DDX_Text(pDX, IDC_FIND_WHAT, m_strFindWhat);
    DDX_Check(pDX, IDC_FIND_WHOLE_WORD, m_bWholeWord);
}

bool CFindDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    EnableControl(IDOK, !m_strFindWhat.empty());
    return true;
}

void CFindDialog::OnChangeFindWhat()
{
    EnableControl(IDOK, !GetDlgItemText(IDC_FIND_WHAT).empty());
}

void CFindDialog::OnOK()
{
    if (!UpdateData(true))
        return;
    TextPos found;
    if (m_pOwnerView &&
        m_pOwnerView->SearchText(m_strFindWhat, m_posSearchFrom, GetSearchFlags(), true, found))
    {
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
    const std::size_t at = format.find("%s");
    // The text goes in as it is: a % in it is no format directive.
    // Message texts are UTF-8.
    if (at != std::string::npos)
        format.replace(at, 2, utf8 ? what : Windows1252ToUtf8(what));
    AfxMessageBox(format, MB_OK);
}
