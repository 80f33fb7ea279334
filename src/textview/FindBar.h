#pragma once
// The find bar of a view (Ctrl+I): a search as you type from where the caret was, Enter and F3
// to the next match, Shift+Enter and Shift+F3 to the previous one, Escape to close it with the
// caret on the match; the same options as the Find dialog. While it is open the view paints
// every visible match, and the bar counts the matches of the whole text in slices on the
// view's timer ("N of M+" until the count is complete), so that typing never waits for it.

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/FindBar.h"
#include "textbuffer/TextChange.h"
#include "textview/RegexSearch.h"

class CTextView;

constexpr UINT IDT_FIND_BAR_COUNT = 1002;
constexpr UINT IDT_FIND_BAR_SEARCH = 1003;

class CFindBar final : public IFindBarClient
{
public:
    explicit CFindBar(CTextView& view);
    ~CFindBar();

    // Shows the bar (or gives it the focus again) with the remembered text and options.
    void Open();
    bool IsOpen() const;
    void Close();
    // F3 and Shift+F3 while the bar is open.
    void Step(bool bBackward);
    // The matches to paint on a line, as [start, end) of its bytes.
    void LineMatches(int line, std::vector<std::pair<int, int>>& out);
    // One slice of the count; one slice of the search as you type.
    void OnCountTimer();
    void OnSearchTimer();
    // The text changed: the count starts again.
    void OnTextChanged();

    const std::string& GetText() const { return m_strText; }
    const FindBarOptions& GetOptions() const { return m_options; }

    // IFindBarClient.
    void OnFindBarEdited(const std::string& text) override;
    void OnFindBarOptions(const FindBarOptions& options) override;
    void OnFindBarStep(bool bBackward) override;
    void OnFindBarClosed() override;

private:
    DWORD Flags() const;
    // Makes the pattern for the text and options; false (the error shown) when invalid.
    bool Prepare();
    // Searches from `from` (forward, wrapping) or back from it, selects the match and tells.
    void Search(TextPos from, bool bBackward, bool bNotEmptyAtFrom);
    // The search as you type: from where the caret was, a slice with the keystroke and the
    // rest a slice at a time on the timer.
    void SearchAsTyped();
    void ContinueSearch(int lines);
    void StopSearch();
    void RestartCount();
    void CountSlice(std::chrono::microseconds budget);
    void ShowStatus();
    void Repaint();

    class CLines;
    CTextView& m_view;
    IFindBarHost* m_pHost = nullptr;
    std::unique_ptr<CLines> m_pLines;
    std::string m_strText; // in the document's encoding
    FindBarOptions m_options;
    std::unique_ptr<CRegexPattern> m_pPattern;
    std::string m_strError;
    TextPos m_posOrigin;           // where the caret was when the bar opened
    bool m_bFound = false;         // m_match is selected
    bool m_bSearchFailed = false;  // the last search found nothing at all
    bool m_bSearchPending = false; // the search as you type goes on at m_posSearchNext
    bool m_bSearchWrapped = false; // from the top, back to where the caret was
    TextPos m_posSearchNext;
    RegexMatch m_match;
    // The count: matches before m_posCount, done when it reached the end.
    TextPos m_posCount;
    bool m_bCountEmptyAt = false; // the last counted match was empty and ended at m_posCount
    bool m_bCounting = false;
    bool m_bRestartPending = false; // the text changed since: start again
    int m_nCount = 0;
    int m_nIndex = 0; // the selected match's number, 0 while not counted yet
};
