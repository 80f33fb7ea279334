/*
 * Carries the settings of a folder search between the profile, the dialog's controls and the
 * search itself. The member fields are the meeting point: LoadRemembered fills them before the
 * dialog runs, DoDataExchange copies them to the controls and back, and GetQuery packs them into a
 * FindInFilesQuery afterwards. OnOK reads the controls, checks the fields and stores them in that
 * order, so a refused or cancelled dialog leaves the profile as it was.
 */
#include "app/FindInFilesDialog.h"

#include "framework/MessageBoxBatch.h"
#include "framework/WinApp.h"
#include "platform/CommonDialogs.h"
#include "platform/MsgBox.h"

BEGIN_MESSAGE_MAP(CFindInFilesDialog, CDialog)
ON_BN_CLICKED(IDC_FIF_BROWSE, OnBrowse)
ON_BN_CLICKED(IDC_FIF_REPLACE_MODE, OnReplaceMode)
END_MESSAGE_MAP()

CFindInFilesDialog::CFindInFilesDialog() : CDialog(IDD_FIND_IN_FILES)
{
    SetTextUtf8(true);
}

// Call it before DoModal, since the controls get their first contents from these fields. Without
// an application object only the folder is set and the other fields keep their defaults.
void CFindInFilesDialog::LoadRemembered(const std::string& folder)
{
    CWinApp* app = AfxGetApp();
    if (!app)
    {
        m_strFolder = folder;
        return;
    }
    const char* s = kFindInFilesSection;
    m_strWhat = app->GetProfileString(s, "What");
    m_strReplaceWith = app->GetProfileString(s, "ReplaceWith");
    m_strTypes = app->GetProfileString(s, "FileTypes", kFindInFilesDefaultTypes);
    m_bSubfolders = app->GetProfileInt(s, "Subfolders", 1) != 0;
    m_bMatchCase = app->GetProfileInt(s, "MatchCase", 0) != 0;
    m_bWholeWord = app->GetProfileInt(s, "WholeWord", 0) != 0;
    m_bRegex = app->GetProfileInt(s, "Regex", 0) != 0;
    m_bReplace = app->GetProfileInt(s, "Replace", 0) != 0;
    // A folder from the caller wins: with "/a" passed and "/b" stored, the field starts as "/a".
    m_strFolder = folder.empty() ? app->GetProfileString(s, "Folder") : folder;
}

void CFindInFilesDialog::Remember() const
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    const char* s = kFindInFilesSection;
    app->WriteProfileString(s, "What", m_strWhat);
    app->WriteProfileString(s, "ReplaceWith", m_strReplaceWith);
    app->WriteProfileString(s, "FileTypes", m_strTypes);
    app->WriteProfileString(s, "Folder", m_strFolder);
    app->WriteProfileInt(s, "Subfolders", m_bSubfolders ? 1 : 0);
    app->WriteProfileInt(s, "MatchCase", m_bMatchCase ? 1 : 0);
    app->WriteProfileInt(s, "WholeWord", m_bWholeWord ? 1 : 0);
    app->WriteProfileInt(s, "Regex", m_bRegex ? 1 : 0);
    app->WriteProfileInt(s, "Replace", m_bReplace ? 1 : 0);
}

FindInFilesQuery CFindInFilesDialog::GetQuery() const
{
    FindInFilesQuery query;
    query.what = m_strWhat;
    query.folder = m_strFolder;
    query.fileTypes = m_strTypes;
    query.bSubfolders = m_bSubfolders;
    query.bMatchCase = m_bMatchCase;
    query.bWholeWord = m_bWholeWord;
    query.bRegex = m_bRegex;
    query.bReplace = m_bReplace;
    query.replaceWith = m_strReplaceWith;
    return query;
}

bool CFindInFilesDialog::OnInitDialog()
{
    const bool result = CDialog::OnInitDialog();
    // Sets the replacement field's first state from the remembered mode; OnReplaceMode follows
    // later clicks.
    EnableControl(IDC_FIF_REPLACE_WITH, m_bReplace);
    return result;
}

void CFindInFilesDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_FIF_WHAT, m_strWhat);
    DDX_Text(pDX, IDC_FIF_REPLACE_WITH, m_strReplaceWith);
    DDX_Text(pDX, IDC_FIF_FOLDER, m_strFolder);
    DDX_Text(pDX, IDC_FIF_TYPES, m_strTypes);
    DDX_Check(pDX, IDC_FIF_SUBFOLDERS, m_bSubfolders);
    DDX_Check(pDX, IDC_FIF_MATCH_CASE, m_bMatchCase);
    DDX_Check(pDX, IDC_FIF_WHOLE_WORD, m_bWholeWord);
    DDX_Check(pDX, IDC_FIF_REGEX, m_bRegex);
    DDX_Check(pDX, IDC_FIF_REPLACE_MODE, m_bReplace);
}

void CFindInFilesDialog::OnOK()
{
    // Has to come first: the checks below read the fields, which still hold the old values until
    // the controls are copied into them.
    if (!UpdateData(true))
        return;
    if (m_strWhat.empty())
    {
        AfxMessageBox("There is nothing to find.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (m_strFolder.empty())
    {
        AfxMessageBox("Choose the folder to search in.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    Remember();
    EndDialog(IDOK);
}

void CFindInFilesDialog::OnBrowse()
{
    ICommonDialogs* dialogs = CommonDialogs();
    std::string folder;
    // The folder goes into the control, not into m_strFolder, which takes it in OnOK. Cancelling
    // the dialog afterwards therefore drops it.
    if (dialogs &&
        dialogs->RunFolderDialog("Find in Files", GetDlgItemText(IDC_FIF_FOLDER), folder) &&
        !folder.empty())
        SetDlgItemText(IDC_FIF_FOLDER, folder);
}

void CFindInFilesDialog::OnReplaceMode()
{
    // Asks the check box itself, because m_bReplace does not change until the next UpdateData.
    EnableControl(IDC_FIF_REPLACE_WITH, IsDlgButtonChecked(IDC_FIF_REPLACE_MODE) != 0);
}
