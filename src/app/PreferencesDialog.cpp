/*
 * Moves the settings between the dialog's members and its controls, with a range check on each
 * number. DoDataExchange does this in both directions; the font stays outside it, as OnFont stores
 * the choice in m_lfFont and the dialog only shows its description. The right margin's check box
 * also decides whether its column can be edited. Nothing is written to the profile here.
 */
#include "app/PreferencesDialog.h"

#include <string>

#include "platform/CommonDialogs.h"

BEGIN_MESSAGE_MAP(CPreferencesDialog, CDialog)
ON_BN_CLICKED(IDC_PREF_FONT, OnFont)
ON_BN_CLICKED(IDC_PREF_RIGHT_MARGIN, OnRightMargin)
END_MESSAGE_MAP()

CPreferencesDialog::CPreferencesDialog() : CDialog(IDD_PREFERENCES)
{
    SetTextUtf8(true); // a face name is UTF-8
}

std::string CPreferencesDialog::DescribeFont(const LOGFONT& lf)
{
    std::string text = lf.lfFaceName;
    // The sign tells the unit: height 10 is shown as "10", -13 as "13 px", and 0 adds nothing to
    // the name. Widening before the negation keeps the smallest value from overflowing.
    if (lf.lfHeight > 0)
        text += ", " + std::to_string(lf.lfHeight);
    else if (lf.lfHeight < 0)
        text += ", " + std::to_string(-static_cast<long long>(lf.lfHeight)) + " px";
    return text;
}

bool CPreferencesDialog::OnInitDialog()
{
    const bool result = CDialog::OnInitDialog();
    SetDlgItemText(IDC_PREF_FONT_NAME, DescribeFont(m_lfFont));
    EnableControl(IDC_PREF_RIGHT_MARGIN_COLUMN, m_bRightMargin);
    return result;
}

void CPreferencesDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PREF_TAB_WIDTH, m_nTabWidth);
    DDV_MinMaxUInt(pDX, m_nTabWidth, 1, 16);
    DDX_Check(pDX, IDC_PREF_INSERT_SPACES, m_bInsertSpaces);
    DDX_Check(pDX, IDC_PREF_LINE_NUMBERS, m_bLineNumbers);
    DDX_Check(pDX, IDC_PREF_FOLD_MARGIN, m_bFoldMargin);
    DDX_Check(pDX, IDC_PREF_SHOW_WHITESPACE, m_bShowWhitespace);
    DDX_Check(pDX, IDC_PREF_CARET_LINE, m_bHighlightCaretLine);
    // Must come before the test below: when saving, m_bRightMargin has the user's new choice only
    // after this line. With the margin off the old column is kept.
    DDX_Check(pDX, IDC_PREF_RIGHT_MARGIN, m_bRightMargin);
    // The column is checked only while there is a margin to put at it.
    if (!pDX->m_bSaveAndValidate || m_bRightMargin)
    {
        DDX_Text(pDX, IDC_PREF_RIGHT_MARGIN_COLUMN, m_nRightMarginColumn);
        DDV_MinMaxUInt(pDX, m_nRightMarginColumn, 1, 1000);
    }
    DDX_Check(pDX, IDC_PREF_RESTORE_SESSION, m_bRestoreSession);
    DDX_Radio(pDX, IDC_PREF_SCHEME_CLASSIC, m_nColorScheme);
    DDX_Text(pDX, IDC_PREF_TIME_LIMIT, m_nTimeLimit);
    DDV_MinMaxUInt(pDX, m_nTimeLimit, 1, 3600);
    DDX_Text(pDX, IDC_PREF_CRITIC_SEVERITY, m_nSeverity);
    DDV_MinMaxUInt(pDX, m_nSeverity, 1, 5);
    DDX_Text(pDX, IDC_PREF_TRUSTED_FOLDERS, m_strTrustedFolders);
    DDX_Check(pDX, IDC_PREF_CRITIC_AS_YOU_TYPE, m_bCriticAsYouType);
    DDX_Text(pDX, IDC_PREF_PERL_PROGRAM, m_strPerlProgram);
    DDX_Check(pDX, IDC_PREF_SAVE_BEFORE_RUN, m_bSaveBeforeRun);
}

void CPreferencesDialog::OnFont()
{
    // The Set Font dialog, opened on the font chosen so far; the choice counts on OK.
    LOGFONT lf = m_lfFont;
    CFontDialog dlg(nullptr, CF_EFFECTS | CF_SCREENFONTS);
    dlg.m_cf.lpLogFont = &lf;
    dlg.m_cf.Flags = CF_SCREENFONTS | CF_ENABLEHOOK | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS;
    // The dialog worked on lf, a copy, so Cancel leaves m_lfFont as it was.
    if (dlg.DoModal() != IDOK)
        return;
    m_lfFont = lf;
    SetDlgItemText(IDC_PREF_FONT_NAME, DescribeFont(m_lfFont));
}

void CPreferencesDialog::OnRightMargin()
{
    // Asks the control itself, because m_bRightMargin changes only at the next data exchange.
    EnableControl(IDC_PREF_RIGHT_MARGIN_COLUMN, IsDlgButtonChecked(IDC_PREF_RIGHT_MARGIN) != 0);
}
