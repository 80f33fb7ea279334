#pragma once
// The Find in Files dialog (38820): what to find, in which folder and files, with the options
// of Find, and in Replace in Files mode the replacement. Every field is kept in the profile
// ("FindInFiles") for the next time.

#include <string>

#include "app/FindInFiles.h"
#include "framework/Dialog.h"

constexpr int IDD_FIND_IN_FILES = 38820;
constexpr int IDC_FIF_WHAT = 38821;
constexpr int IDC_FIF_REPLACE_WITH = 38822;
constexpr int IDC_FIF_FOLDER = 38823;
constexpr int IDC_FIF_BROWSE = 38824;
constexpr int IDC_FIF_TYPES = 38825;
constexpr int IDC_FIF_SUBFOLDERS = 38826;
constexpr int IDC_FIF_MATCH_CASE = 38827;
constexpr int IDC_FIF_WHOLE_WORD = 38828;
constexpr int IDC_FIF_REGEX = 38829;
constexpr int IDC_FIF_REPLACE_MODE = 38830;

constexpr const char* kFindInFilesSection = "FindInFiles";

class CFindInFilesDialog : public CDialog
{
public:
    CFindInFilesDialog();

    // The fields as last used (the folder only when `folder` is empty).
    void LoadRemembered(const std::string& folder);
    void Remember() const;
    FindInFilesQuery GetQuery() const;

    std::string m_strWhat;
    std::string m_strReplaceWith;
    std::string m_strFolder;
    std::string m_strTypes = kFindInFilesDefaultTypes;
    bool m_bSubfolders = true;
    bool m_bMatchCase = false;
    bool m_bWholeWord = false;
    bool m_bRegex = false;
    bool m_bReplace = false;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnBrowse();
    void OnReplaceMode();

    DECLARE_MESSAGE_MAP()
};
