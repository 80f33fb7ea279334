#pragma once
// The Preferences dialog (38701): the editor's font and display, the colour scheme and the
// Perl tools' settings, on three pages. It edits its members only; CMainFrame stores them
// and applies them to every view.

#include <string>

#include "framework/Dialog.h"
#include "platform/Types.h"

constexpr int IDD_PREFERENCES = 38701;
constexpr int IDC_PREF_FONT_NAME = 38702;
constexpr int IDC_PREF_FONT = 38703;
constexpr int IDC_PREF_TAB_WIDTH = 38704;
constexpr int IDC_PREF_INSERT_SPACES = 38705;
constexpr int IDC_PREF_LINE_NUMBERS = 38706;
constexpr int IDC_PREF_SHOW_WHITESPACE = 38707;
constexpr int IDC_PREF_CARET_LINE = 38708;
constexpr int IDC_PREF_RIGHT_MARGIN = 38709;
constexpr int IDC_PREF_RIGHT_MARGIN_COLUMN = 38710;
constexpr int IDC_PREF_RESTORE_SESSION = 38711;
constexpr int IDC_PREF_SCHEME_CLASSIC = 38712; // then Dark and Follow the desktop
constexpr int IDC_PREF_SCHEME_DARK = 38713;
constexpr int IDC_PREF_SCHEME_DESKTOP = 38714;
constexpr int IDC_PREF_TIME_LIMIT = 38715;
constexpr int IDC_PREF_CRITIC_SEVERITY = 38716;
// The trusted folders, ":" between them, and whether Perl::Critic runs by itself there.
constexpr int IDC_PREF_TRUSTED_FOLDERS = 38960;
constexpr int IDC_PREF_CRITIC_AS_YOU_TYPE = 38961;
constexpr int IDC_PREF_FOLD_MARGIN = 38906;
constexpr int IDC_PREF_PERL_PROGRAM = 39045;
constexpr int IDC_PREF_SAVE_BEFORE_RUN = 39046;

class CPreferencesDialog : public CDialog
{
public:
    CPreferencesDialog();

    // "Courier, 10": the face and the height as the font dialog gives it (px when negative).
    static std::string DescribeFont(const LOGFONT& lf);

    LOGFONT m_lfFont;
    UINT m_nTabWidth = 4;
    bool m_bInsertSpaces = false;
    bool m_bLineNumbers = false;
    bool m_bFoldMargin = true;
    bool m_bShowWhitespace = false;
    bool m_bHighlightCaretLine = false;
    bool m_bRightMargin = false;
    UINT m_nRightMarginColumn = 80;
    bool m_bRestoreSession = true;
    int m_nColorScheme = 0; // a ColorSchemeChoice
    UINT m_nTimeLimit = 10;
    UINT m_nSeverity = 5;
    std::string m_strTrustedFolders;
    bool m_bCriticAsYouType = false;
    std::string m_strPerlProgram; // empty: the first perl on PATH
    bool m_bSaveBeforeRun = false;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnFont();
    void OnRightMargin();

    DECLARE_MESSAGE_MAP()
};
