// Search in the view: the engine over this view's lines, the Find dialog, Find Next and Find
// Previous with the remembered search, and the search for the word at the caret.

#include "textview/TextView.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/CodePage.h"
#include "platform/Profile.h"
#include "platform/WindowSystem.h"
#include "textview/FindBar.h"
#include "textview/FindDialog.h"

namespace
{
// The dialog, the remembered search and the word search use the same section, so a text searched
// for by one of them is offered by the next dialog that starts from the profile.
constexpr const char* kFindSection = "Editor\\Find";

// The view's lines as the engine reads them: straight from the buffer, which is what the
// view shows, so that a search through a large file spends its time on the text and not on
// the calls that fetch it; without a buffer the view's one empty line.
class CViewLines final : public ISearchLines
{
public:
    // The buffer pointer is taken once, so an object of this class serves one search and has to be
    // gone before the view gets another buffer.
    explicit CViewLines(CTextView& view) : m_view(view), m_pBuffer(view.GetBuffer()) {}
    int GetLineCount() override { return m_pBuffer ? m_pBuffer->GetLineCount() : 1; }
    const char* GetLine(int line, int& length) override
    {
        if (!m_pBuffer)
        {
            length = m_view.GetLineLength(line);
            return m_view.GetLineChars(line);
        }
        length = m_pBuffer->GetLineLength(line);
        return m_pBuffer->GetLineChars(line);
    }
    int GetRunEnd(int line, int limit) override
    {
        return m_pBuffer ? m_pBuffer->GetContiguousRunEnd(line, limit) : line + 1;
    }

private:
    CTextView& m_view;
    CTextBuffer* m_pBuffer;
};

// What a long pattern search asks now and then: once it has run a moment, the wait cursor
// shows and Escape stops it.
class CLongSearch
{
public:
    bool KeepGoing()
    {
        using namespace std::chrono;
        // The wait cursor doubles as the mark that the moment has passed. With the limit at 150, a
        // call after 100 ms returns at once without polling; one after 160 ms creates the cursor
        // and polls, and later calls poll without reading the clock.
        if (!m_pWait)
        {
            if (steady_clock::now() - m_start < milliseconds(CTextView::s_nLongSearchMs))
                return true;
            m_pWait = std::make_unique<CWaitCursor>();
        }
        // Without a window system there is no key to ask for, so the search runs to its end.
        return !(WindowSystem() && WindowSystem()->PollEscape());
    }
    // The callback holds a bare pointer to this object, which therefore has to outlive the search;
    // the callers keep it as a local of the method that searches.
    RegexKeepGoing Callback()
    {
        return [this] { return KeepGoing(); };
    }

private:
    // The time counts from construction, so the object is made right before the search it watches.
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
    std::unique_ptr<CWaitCursor> m_pWait;
};
} // namespace

// In milliseconds, and not constant, so it can be set at run time; with 0 the wait cursor shows at
// the first call.
int CTextView::s_nLongSearchMs = 150;

RegexStatus CTextView::SearchPatternInRange(const CRegexPattern& pattern, TextPos start,
                                            TextPos rangeStart, TextPos rangeEnd, DWORD flags,
                                            bool wrap, RegexMatch& found,
                                            const CRegexReplacement* replacement,
                                            std::string* expanded)
{
    CViewLines lines(*this);
    CLongSearch longSearch;
    // Without a replacement `expanded` is not passed on either, so the caller's string stays as it
    // was.
    if (!replacement)
        return SearchRegexInRange(lines, pattern, start, rangeStart, rangeEnd, flags, wrap, found,
                                  longSearch.Callback());
    return SearchRegexInRange(lines, pattern, start, rangeStart, rangeEnd, flags, wrap, found,
                              longSearch.Callback(), replacement, expanded);
}

RegexStatus CTextView::SearchPattern(const CRegexPattern& pattern, TextPos start, DWORD flags,
                                     bool wrap, RegexMatch& found)
{
    // The range is the whole text: with three lines, the last five characters long, it runs from
    // (0, 0) to (5, 2).
    const int last = GetLineCount() - 1;
    return SearchPatternInRange(pattern, start, TextPos(0, 0), TextPos(GetLineLength(last), last),
                                flags, wrap, found);
}

// Only gathers the edits, under the same time limit and Escape check as a search; the text itself
// is not changed here.
RegexStatus CTextView::CollectPatternEdits(const CRegexPattern& pattern,
                                           const CRegexReplacement& replacement, TextPos from,
                                           TextPos limit, std::vector<RegexEdit>& edits)
{
    CViewLines lines(*this);
    CLongSearch longSearch;
    CRegexSearch search(pattern, lines);
    search.SetKeepGoing(longSearch.Callback());
    return search.CollectEdits(from, limit, replacement, edits);
}

bool CTextView::SelectFoundRange(TextPos start, TextPos end)
{
    // The jump is reported while m_posCaret still holds the old place, so this has to come before
    // the assignment below. A match that ends on the caret's own line is no jump.
    if (end.y != m_posCaret.y)
        OnCaretJump(m_posCaret);
    // The caret goes to the end of the match, which is where Find Next starts from.
    m_posCaret = end;
    m_posAnchor = m_posCaret;
    SetSelectionRange(start, end);
    RefreshCaret();
    ScrollIntoView(m_posCaret);
    return true;
}

bool CTextView::SearchTextInRange(std::string_view what, TextPos start, TextPos rangeStart,
                                  TextPos rangeEnd, DWORD flags, bool wrap, TextPos& found)
{
    CViewLines lines(*this);
    // The :: picks the engine's free function; without it the name would find this method, whose
    // parameters are different.
    return ::SearchTextInRange(lines, what, start, rangeStart, rangeEnd, flags, wrap, found,
                               GetCharStep());
}

bool CTextView::SearchText(std::string_view what, TextPos start, DWORD flags, bool wrap,
                           TextPos& found)
{
    const int last = GetLineCount() - 1;
    return SearchTextInRange(what, start, TextPos(0, 0), TextPos(GetLineLength(last), last), flags,
                             wrap, found);
}

bool CTextView::SelectFoundText(TextPos pos, int length)
{
    if (pos.y != m_posCaret.y)
        OnCaretJump(m_posCaret);
    // A plain text match lies within one line, so a length is enough: a match at (4, 7) of length
    // 3 puts the caret at (7, 7). A pattern match comes with its own end and goes through
    // SelectFoundRange.
    m_posCaret = TextPos(pos.x + length, pos.y);
    m_posAnchor = m_posCaret;
    SetSelectionRange(pos, m_posCaret);
    RefreshCaret();
    ScrollIntoView(m_posCaret);
    return true;
}

void CTextView::SetShowSelectionUnfocused(bool show)
{
    if (static_cast<bool>(m_bShowSelectionUnfocused) == show)
        return;
    m_bShowSelectionUnfocused = show;
    // Only the selected lines look different with the flag changed, so without a selection nothing
    // is repainted.
    if (HasSelection())
        InvalidateLineRange(m_posSelStart.y, m_posSelEnd.y);
}

void CTextView::SaveFindText(std::string_view text)
{
    // The copy is complete before the old text is freed, so a failed allocation loses nothing, and
    // `text` may even point into the old copy. It has to come from malloc because the next call
    // releases it with free.
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (!copy)
        return; // the old text stays
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    std::free(m_pszSavedFindText);
    m_pszSavedFindText = copy;
}

void CTextView::RememberSearch(std::string_view text, DWORD flags)
{
    m_bFindTextSaved = true;
    SaveFindText(text);
    m_dwSavedFindFlags = flags;
    // Only the text goes to the profile; the option entries there stay as the Find dialog last
    // wrote them.
    WriteProfileString(kFindSection, "FindWhat",
                       TextForProfile(std::string(text),
                                      GetProfileString(kFindSection, "FindWhat", "")));
}

void CTextView::ShowNotFound(std::string_view what)
{
    ShowSearchNotFound(std::string(what), GetCharStep().IsUtf8());
}

std::string CTextView::TextFromProfile(const std::string& stored) const
{
    // The profile holds UTF-8. For a Windows-1252 view the two bytes C3 A9 become the single byte
    // E9; what the conversion reports in notHeld is dropped.
    std::string notHeld;
    return GetCharStep().IsUtf8() ? stored : Utf8ToWindows1252(stored, notHeld);
}

std::string CTextView::TextForProfile(const std::string& text, const std::string& stored) const
{
    // If the stored text already reads as this text in this view, it is kept as it is. Otherwise
    // opening and closing the dialog in a Windows-1252 view would write back the converted text
    // and lose the characters that code page cannot hold.
    if (TextFromProfile(stored) == text)
        return stored;
    return GetCharStep().IsUtf8() ? text : Windows1252ToUtf8(text);
}

void CTextView::OnEditFind()
{
    CFindDialog dlg(this);
    if (m_bFindTextSaved)
    {
        dlg.m_nDirection = (m_dwSavedFindFlags & SearchUp) ? 0 : 1;
        dlg.m_bMatchCase = (m_dwSavedFindFlags & SearchMatchCase) != 0;
        dlg.m_bWholeWord = (m_dwSavedFindFlags & SearchWholeWord) != 0;
        dlg.m_bRegex = (m_dwSavedFindFlags & SearchRegex) != 0;
        // The flag can be set without a text, when the very first copy could not be allocated.
        if (m_pszSavedFindText)
            dlg.m_strFindWhat = m_pszSavedFindText;
    }
    else
    {
        dlg.m_bMatchCase = GetProfileInt(kFindSection, "MatchCase", 0) != 0;
        dlg.m_bWholeWord = GetProfileInt(kFindSection, "WholeWord", 0) != 0;
        dlg.m_bRegex = GetProfileInt(kFindSection, "Regex", 0) != 0;
        // The direction is not kept in the profile, so the first search of a view goes down.
        dlg.m_nDirection = 1;
        dlg.m_strFindWhat = TextFromProfile(GetProfileString(kFindSection, "FindWhat", ""));
    }
    if (HasSelection())
    {
        TextPos start, end;
        GetOrderedSelection(start, end);
        // A selection within one line takes precedence over the remembered text; one over several
        // lines leaves that text in place.
        if (start.y == end.y)
            GetText(start, end, dlg.m_strFindWhat);
    }
    dlg.m_posSearchFrom = m_posCaret;

    // The dialog takes the focus, so the selection is kept visible for as long as DoModal runs,
    // and the flag goes back right after it.
    SetShowSelectionUnfocused(true);
    dlg.SetTextUtf8(GetCharStep().IsUtf8());
    dlg.DoModal();
    SetShowSelectionUnfocused(false);

    // Whichever way the dialog closed, its text and options are the search F3 repeats.
    m_bFindTextSaved = true;
    SaveFindText(dlg.m_strFindWhat);
    m_dwSavedFindFlags = dlg.GetSearchFlags();
    WriteProfileInt(kFindSection, "MatchCase", dlg.m_bMatchCase ? 1 : 0);
    WriteProfileInt(kFindSection, "WholeWord", dlg.m_bWholeWord ? 1 : 0);
    WriteProfileInt(kFindSection, "Regex", dlg.m_bRegex ? 1 : 0);
    WriteProfileString(
        kFindSection, "FindWhat",
        TextForProfile(dlg.m_strFindWhat, GetProfileString(kFindSection, "FindWhat", "")));
}

void CTextView::OnEditFindBar()
{
    // The bar is created at the first use and then kept, so the other commands test both the
    // pointer and IsOpen.
    if (!m_pFindBar)
        m_pFindBar = std::make_unique<CFindBar>(*this);
    m_pFindBar->Open();
}

void CTextView::OnEditFindNext()
{
    if (m_pFindBar && m_pFindBar->IsOpen())
    {
        // While the bar is open, F3 goes on with its search.
        m_pFindBar->Step((m_dwSavedFindFlags & SearchUp) != 0);
        return;
    }
    if (!m_bFindTextSaved)
        return;
    const std::string_view text = m_pszSavedFindText ? m_pszSavedFindText : "";
    if (m_dwSavedFindFlags & SearchRegex)
    {
        // The pattern is built anew at each call, from the remembered flags and the view's present
        // character stepping.
        const CRegexPattern pattern(text, m_dwSavedFindFlags, GetCharStep());
        if (!CheckSearchPattern(pattern))
            return;
        // Without SearchNotEmptyAtStart a pattern such as a* could match the same empty place at
        // the caret each time, and F3 would never move on.
        RegexMatch match;
        // From the end of the match before: an empty one there is that match.
        const RegexStatus status = SearchPattern(
            pattern, m_posCaret, m_dwSavedFindFlags | SearchNotEmptyAtStart, true, match);
        if (status == RegexStatus::Found)
            SelectFoundRange(match.start, match.end);
        else
            ShowPatternSearchEnd(status, std::string(text), GetCharStep().IsUtf8());
        return;
    }
    TextPos found;
    if (SearchText(text, m_posCaret, m_dwSavedFindFlags, true, found))
        SelectFoundText(found, static_cast<int>(text.size()));
    else
        ShowNotFound(text);
}

void CTextView::OnEditFindPrevious()
{
    if (m_pFindBar && m_pFindBar->IsOpen())
    {
        m_pFindBar->Step((m_dwSavedFindFlags & SearchUp) == 0);
        return;
    }
    const DWORD flags = m_dwSavedFindFlags;
    // Find Previous is Find Next with the direction bit turned over for one call, so after an
    // upward search it goes down. The flags are put back afterwards; otherwise repeated calls
    // would go back and forth.
    m_dwSavedFindFlags ^= SearchUp;
    OnEditFindNext();
    m_dwSavedFindFlags = flags;
}

void CTextView::OnUpdateEditFindNext(CCmdUI* pCmdUI)
{
    // The two conditions are the two ways OnEditFindNext can work: through an open bar or with a
    // remembered text.
    pCmdUI->Enable(m_bFindTextSaved || (m_pFindBar && m_pFindBar->IsOpen()));
}

bool CTextView::SearchWordAtCaret(bool up)
{
    if (!HasSelection())
    {
        const TextPos p = m_posCaret;
        const TextPos start = FindWordStart(p);
        const TextPos end = FindWordEnd(p);
        // The caret goes to the end of the word, so that the search below starts there, while the
        // anchor is set to where the caret was.
        MoveCaretTo(end);
        SetSelectionRange(start, end);
        SetAnchorPos(p);
        ScrollIntoView(end);
    }
    // Still no selection means that the word's start and end fell together, so there is nothing to
    // search for.
    if (!HasSelection())
        return false;
    TextPos start, end;
    GetOrderedSelection(start, end);
    std::string text;
    if (start.y == end.y)
        GetText(start, end, text);
    // The options come from the profile and the direction from the caller; the remembered flags
    // play no part here.
    const DWORD flags = (GetProfileInt(kFindSection, "MatchCase", 0) ? SearchMatchCase : 0) |
                        (GetProfileInt(kFindSection, "WholeWord", 0) ? SearchWholeWord : 0) |
                        (up ? SearchUp : 0);
    TextPos found;
    // A failed search returns before anything is remembered, but a word selected above stays
    // selected.
    if (!SearchText(text, m_posCaret, flags, true, found))
        return false;
    // The text becomes the remembered one; the flags stay those of the last Find dialog.
    m_bFindTextSaved = true;
    // RememberSearch is not used here because it would also replace the remembered flags.
    SaveFindText(text);
    WriteProfileString(kFindSection, "FindWhat",
                       TextForProfile(text, GetProfileString(kFindSection, "FindWhat", "")));
    SelectFoundText(found, static_cast<int>(text.size()));
    return true;
}
