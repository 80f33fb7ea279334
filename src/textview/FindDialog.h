#pragma once
// The Find dialog (8601): a text, whole word, match case and a direction. Find Next searches
// the owner view from m_posSearchFrom and, on a match, selects it and closes; Cancel keeps
// what was typed so that the view remembers it.

#include <string>

#include "framework/Dialog.h"
#include "textbuffer/TextChange.h"
#include "textview/RegexSearch.h"

class CTextView;

constexpr int IDD_FIND = 8601;
constexpr int IDC_FIND_WHOLE_WORD = 8603;
constexpr int IDC_FIND_MATCH_CASE = 8604;
constexpr int IDC_FIND_WHAT = 8605;
constexpr int IDC_FIND_UP = 8611;
constexpr int IDC_FIND_DOWN = 8612;
constexpr int IDC_FIND_REGEX = 38410;

class CFindDialog : public CDialog
{
public:
    explicit CFindDialog(CTextView* pOwnerView);

    // The search flags the controls' values stand for (SearchMatchCase, SearchWholeWord,
    // SearchUp, SearchRegex).
    DWORD GetSearchFlags() const;

    CTextView* m_pOwnerView; // not owned
    TextPos m_posSearchFrom;
    int m_nDirection = 1; // 0 Up, 1 Down
    bool m_bMatchCase = false;
    std::string m_strFindWhat;
    bool m_bWholeWord = false;
    bool m_bRegex = false;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnChangeFindWhat();

    DECLARE_MESSAGE_MAP()
};

// Shows `Cannot find string "…"` for the search text (in a UTF-8 or a Windows-1252 text's
// bytes, as utf8 says), with an OK button.
void ShowSearchNotFound(const std::string& what, bool utf8);
// Says what is wrong with an invalid pattern and where; false for it, true for a valid one.
bool CheckSearchPattern(const CRegexPattern& pattern);
// Tells how a pattern search that found nothing ended: as ShowSearchNotFound, or that the
// pattern ran into the bound on backtracking; a search stopped with Escape says nothing.
void ShowPatternSearchEnd(RegexStatus status, const std::string& what, bool utf8);
