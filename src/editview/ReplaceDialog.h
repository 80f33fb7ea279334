#pragma once
// The Replace dialog (8602): a text to find, its replacement, whole word and match case, and
// the scope (the selection the command started with, or the whole file). Find Next selects
// the next match, Replace replaces the selected one and finds the next, Replace All replaces
// every remaining one. It ends only through Cancel, Escape or the close box.

#include <memory>
#include <string>

#include "framework/Dialog.h"
#include "textbuffer/TextChange.h"
#include "textview/RegexSearch.h"

class CEditView;

constexpr int IDD_REPLACE = 8602;
constexpr int IDC_REPLACE_WHOLE_WORD = 8603;
constexpr int IDC_REPLACE_MATCH_CASE = 8604;
constexpr int IDC_REPLACE_FIND_WHAT = 8605;
constexpr int IDC_REPLACE_REPLACE = 8607;
constexpr int IDC_REPLACE_ALL = 8608;
constexpr int IDC_REPLACE_WITH = 8609;
constexpr int IDC_REPLACE_FIND_NEXT = 8610;
constexpr int IDC_REPLACE_SELECTION = 8613;
constexpr int IDC_REPLACE_WHOLE_FILE = 8614;
constexpr int IDC_REPLACE_REGEX = 38410;

class CReplaceDialog : public CDialog
{
public:
    explicit CReplaceDialog(CEditView* pOwnerView);

    CEditView* m_pOwnerView; // not owned
    bool m_bFound = false;   // the match at m_posFound is selected in the view
    TextPos m_posFound;
    bool m_bEnableSelectionScope = true;
    TextPos m_posSearchFrom; // where a fresh search starts
    TextPos m_posBlockBegin; // the range searched in Selection scope
    TextPos m_posBlockEnd;
    bool m_bMatchCase = false;
    bool m_bWholeWord = false;
    bool m_bRegex = false; // Find what is a pattern, Replace with a Perl replacement
    std::string m_strFindWhat;
    std::string m_strReplaceWith;
    int m_nScope = -1; // 0 Selection, 1 Whole file

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnCancel() override;
    void OnChangeFindWhat();
    void OnFindNext();
    void OnReplace();
    void OnReplaceAll();

    // Searches forward from m_posFound in the scope, without wrapping, and selects the match.
    // When nothing is found (and `report`), says so; either way the next search starts over
    // at the start of the scope.
    bool FindAndSelectNext(bool report = true);
    // Replaces the selected match and moves the scope's ends and m_posFound behind the new
    // text. False when the view replaced nothing.
    bool ReplaceFound(EditAction deletion = EditDeleteSelection);
    // Says in the status bar, once for the replacements of one button press, that the
    // replacement holds a character the document's code page cannot (it went in as "?").
    void ReportReplacementNotInCodePage();
    // The status bar's count of a Replace All, with what the code page could not hold.
    void TellReplaced(int replaced);

    // With Regular expression: the pattern and replacement of the current texts and options,
    // made when they change; false (after saying what is wrong) when either is invalid.
    bool PreparePattern();
    bool FindPatternAndSelectNext(bool report);
    bool ReplaceFoundPattern();

    std::unique_ptr<CRegexPattern> m_pPattern;
    CRegexReplacement m_replacement;
    std::string m_strPatternKey; // what m_pPattern and m_replacement were made from
    TextPos m_posFoundEnd;       // the end of the selected match
    bool m_bFoundEmpty = false;  // and it was empty: the next may not be empty there too
    std::string m_strExpanded;   // its replacement

    DECLARE_MESSAGE_MAP()
};

// What the status bar says after Replace All: "N occurrences replaced".
std::string FormatReplacedCount(int count);
