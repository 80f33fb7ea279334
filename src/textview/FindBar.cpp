/*
 * Runs an incremental search over one text view and counts the matches alongside it. An edit or
 * option change drops the compiled pattern, Prepare builds a new one, and SearchAsTyped looks from
 * m_posOrigin in slices that the search timer carries on. A finished search restarts the count,
 * which has slices and a timer of its own. ShowStatus turns the shared state into the bar's
 * message, and LineMatches gives the ranges to paint from the same pattern. Code that changes
 * m_strText or m_options must reset m_pPattern, since Prepare reuses one that exists.
 */
#include "textview/FindBar.h"

#include <chrono>
#include <climits>

#include "platform/CodePage.h"
#include "platform/Profile.h"
#include "platform/Utf8.h"
#include "textview/TextView.h"

namespace
{
constexpr const char* kFindSection = "Editor\\Find";
// A slice of the count looks at this many lines at most and stops after this long.
constexpr int kCountSliceLines = 20000;
constexpr auto kCountSliceTime = std::chrono::microseconds(4000);
// The slice that runs with the keystroke itself is shorter: the search and the repaint come
// first.
constexpr auto kFirstSliceTime = std::chrono::microseconds(1000);
// The search as you type looks at this many lines with the keystroke, then at as many again
// on each turn of the timer, so that a text found far away or nowhere never holds up typing.
constexpr int kFirstSearchLines = 30000;
constexpr int kSearchSliceLines = 120000;
// A match over lines is painted when it starts at most this many lines above.
constexpr int kPaintSpanLines = 100;

// Plain text as a pattern that matches it as it stands.
std::string QuotePattern(const std::string& text)
{
    std::string out = "\\Q";
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        // A \E in the text would end the quoting early, so it is written as end of quote, escaped
        // backslash, E and a new quote: a\Eb becomes \Qa\E\\E\Qb\E.
        if (text.compare(i, 2, "\\E") == 0)
        {
            out += "\\E\\\\E\\Q";
            ++i;
            continue;
        }
        out += text[i];
    }
    return out + "\\E";
}

// Without utf8 the text is taken as Windows-1252, one code point to a byte: the byte E9 becomes
// the two bytes C3 A9.
std::string ToUtf8(const std::string& text, bool utf8)
{
    if (utf8)
        return text;
    std::string out;
    for (char c : text)
        AppendUtf8(Windows1252ToCodePoint(static_cast<unsigned char>(c)), out);
    return out;
}
} // namespace

// The view's lines as the engine reads them.
class CFindBar::CLines final : public ISearchLines
{
public:
    explicit CLines(CTextView& view) : m_view(view) {}
    int GetLineCount() override { return m_view.GetLineCount(); }
    const char* GetLine(int line, int& length) override
    {
        length = m_view.GetLineLength(line);
        return m_view.GetLineChars(line);
    }

private:
    CTextView& m_view;
};

CFindBar::CFindBar(CTextView& view) : m_view(view), m_pLines(std::make_unique<CLines>(view)) {}

// Defined here, where CLines is a complete type: the header only declares it, and the unique_ptr
// could not delete it there.
CFindBar::~CFindBar() = default;

bool CFindBar::IsOpen() const
{
    return m_pHost && m_pHost->IsShown();
}

// Direction and the regex option are left out: Search adds SearchUp itself, and Prepare quotes the
// text when it is not a regular expression.
DWORD CFindBar::Flags() const
{
    return (m_options.bMatchCase ? SearchMatchCase : 0) |
           (m_options.bWholeWord ? SearchWholeWord : 0);
}

void CFindBar::Open()
{
    if (!m_pHost && m_view.GetHost())
        m_pHost = m_view.GetHost()->GetFindBar(this);
    if (!m_pHost)
        return;
    TextPos start = m_view.GetCaretTextPos();
    if (m_view.HasSelection())
    {
        TextPos end;
        m_view.GetOrderedSelection(start, end);
        // A selection over several lines does not replace the text, but its start still becomes
        // the origin below.
        if (start.y == end.y)
            m_view.GetText(start, end, m_strText);
    }
    else if (m_strText.empty() && m_view.HasSavedFind() && m_view.GetSavedFindText())
        m_strText = m_view.GetSavedFindText();
    // With a selection this is its start and not the caret, so that the search can find the
    // selected text itself first.
    m_posOrigin = start;
    m_options.bMatchCase = GetProfileInt(kFindSection, "MatchCase", 0) != 0;
    m_options.bWholeWord = GetProfileInt(kFindSection, "WholeWord", 0) != 0;
    m_options.bRegex = GetProfileInt(kFindSection, "Regex", 0) != 0;
    // The text and the options may both differ from the last time, and Prepare would go on using
    // the old pattern.
    m_pPattern.reset();
    m_bFound = false;
    m_bSearchFailed = false;
    m_strError.clear();
    m_pHost->Show(ToUtf8(m_strText, m_view.GetCharStep().IsUtf8()), m_options);
    // The selected match shows as selected while the bar has the focus.
    m_view.SetShowSelectionUnfocused(true);
    if (!m_strText.empty() && Prepare())
        SearchAsTyped(); // what is selected already is the match when it is one
    ShowStatus();
    Repaint();
}

void CFindBar::Close()
{
    if (m_pHost)
        m_pHost->Hide();
    OnFindBarClosed();
}

void CFindBar::OnFindBarClosed()
{
    // What the bar looked for is what F3 goes on with once it is closed.
    if (!m_strText.empty() && Prepare())
        m_view.RememberSearch(m_strText, Flags() | (m_options.bRegex ? SearchRegex : 0));
    m_bCounting = false;
    m_view.KillTimer(IDT_FIND_BAR_COUNT);
    StopSearch();
    m_view.SetShowSelectionUnfocused(false);
    m_view.SetFocus();
    Repaint();
}

bool CFindBar::Prepare()
{
    // The pattern is built once for a text and its options; later calls just tell whether it is
    // valid.
    if (m_pPattern)
        return m_pPattern->IsValid();
    const std::string pattern = m_options.bRegex ? m_strText : QuotePattern(m_strText);
    m_pPattern = std::make_unique<CRegexPattern>(pattern, Flags(), m_view.GetCharStep());
    m_strError = m_pPattern->IsValid() ? std::string()
                                       : m_pPattern->GetError() + " at character " +
                                             std::to_string(m_pPattern->GetErrorOffset());
    return m_pPattern->IsValid();
}

// A step to the next or previous match, run to its end in one call. A status other than the three
// handled here leaves the match and the selection as they were.
void CFindBar::Search(TextPos from, bool bBackward, bool bNotEmptyAtFrom)
{
    // A typed search still going on would otherwise finish on a later timer turn and move the
    // selection away from this match.
    StopSearch();
    RegexMatch match;
    const DWORD flags =
        Flags() | (bBackward ? SearchUp : 0) | (bNotEmptyAtFrom ? SearchNotEmptyAtStart : 0);
    const RegexStatus status = m_view.SearchPattern(*m_pPattern, from, flags, true, match);
    m_bSearchFailed = status == RegexStatus::NotFound;
    if (status == RegexStatus::Found)
    {
        m_bFound = true;
        m_match = match;
        m_view.SelectFoundRange(match.start, match.end);
    }
    else if (status == RegexStatus::NotFound)
    {
        m_bFound = false;
        m_view.SelectFoundRange(m_posOrigin, m_posOrigin);
    }
    else if (status == RegexStatus::TooComplex)
    {
        m_bFound = false;
        m_strError = "the pattern backtracks too much";
    }
    RestartCount();
}

// Starts from the origin and not from the current match, so that a longer text can still match in
// the same place and a shorter one can go back to an earlier match.
void CFindBar::SearchAsTyped()
{
    m_posSearchNext = m_posOrigin;
    m_bSearchWrapped = false;
    m_bSearchPending = true;
    ContinueSearch(kFirstSearchLines);
}

void CFindBar::StopSearch()
{
    m_bSearchPending = false;
    m_view.KillTimer(IDT_FIND_BAR_SEARCH);
}

void CFindBar::ContinueSearch(int lines)
{
    // A timer turn can come after an edit has left no pattern or an invalid one; the search ends
    // here then.
    if (!m_bSearchPending || !m_pPattern || !m_pPattern->IsValid())
    {
        StopSearch();
        return;
    }
    // Down from where the caret was to the end, then from the top back to that line. A
    // pattern over lines is searched at once: a slice could cut its match.
    const int last = m_view.GetLineCount() - 1;
    long long budget = lines;
    RegexMatch match;
    RegexStatus status;
    for (;;)
    {
        // After the wrap the origin's line is searched whole, which takes in matches before the
        // caret on it. The text may have become shorter between slices, hence the bound by the
        // last line.
        const int endLine = m_bSearchWrapped ? std::min(m_posOrigin.y, last) : last;
        const int sliceEnd =
            m_pPattern->SpansLines()
                ? endLine
                : static_cast<int>(std::min<long long>(endLine, m_posSearchNext.y + budget));
        status = m_view.SearchPatternInRange(*m_pPattern, m_posSearchNext, TextPos(0, 0),
                                             TextPos(INT_MAX / 2, sliceEnd), Flags(), false, match);
        // A result other than NotFound ends the search at once; NotFound ends it only when the
        // wrapped pass has reached its last line.
        if (status != RegexStatus::NotFound || (sliceEnd >= endLine && m_bSearchWrapped))
            break;
        budget -= sliceEnd - m_posSearchNext.y + 1;
        if (sliceEnd < endLine)
            m_posSearchNext = TextPos(0, sliceEnd + 1);
        else
        {
            m_bSearchWrapped = true;
            m_posSearchNext = TextPos(0, 0);
        }
        // A pattern over lines has its whole pass behind it here, so for it the budget just
        // decides whether the wrapped pass waits for the timer.
        if (budget <= 0)
        {
            // On at the next turn of the timer.
            m_view.SetTimer(IDT_FIND_BAR_SEARCH, 0);
            ShowStatus();
            return;
        }
    }
    // The pending flag has to be off before ShowStatus, which would go on showing "Searching..."
    // otherwise.
    StopSearch();
    m_bSearchFailed = status == RegexStatus::NotFound;
    m_bFound = status == RegexStatus::Found;
    if (m_bFound)
    {
        m_match = match;
        m_view.SelectFoundRange(match.start, match.end);
    }
    else
    {
        m_view.SelectFoundRange(m_posOrigin, m_posOrigin);
        if (status == RegexStatus::TooComplex)
            m_strError = "the pattern backtracks too much";
    }
    // Comes after m_bFound and m_match are set, because the count compares its matches with them
    // to number the selected one.
    RestartCount();
    ShowStatus();
    Repaint();
}

void CFindBar::OnSearchTimer()
{
    ContinueSearch(kSearchSliceLines);
}

void CFindBar::OnFindBarEdited(const std::string& text)
{
    std::string notHeld;
    m_strText = m_view.GetCharStep().IsUtf8() ? text : Utf8ToWindows1252(text, notHeld);
    m_pPattern.reset();
    m_strError.clear();
    m_bFound = false;
    m_bSearchFailed = false;
    if (m_strText.empty())
    {
        // No text means no pattern, so the count and the pending search both stop and the caret
        // returns to the origin.
        m_bCounting = false;
        StopSearch();
        m_view.SelectFoundRange(m_posOrigin, m_posOrigin);
    }
    else if (Prepare())
        SearchAsTyped();
    ShowStatus();
    Repaint();
}

void CFindBar::OnFindBarOptions(const FindBarOptions& options)
{
    m_options = options;
    WriteProfileInt(kFindSection, "MatchCase", options.bMatchCase ? 1 : 0);
    WriteProfileInt(kFindSection, "WholeWord", options.bWholeWord ? 1 : 0);
    WriteProfileInt(kFindSection, "Regex", options.bRegex ? 1 : 0);
    // OnFindBarEdited expects UTF-8 and converts it to the document's encoding itself. Going
    // through it rebuilds the pattern and searches again with the new options.
    std::string utf8 = ToUtf8(m_strText, m_view.GetCharStep().IsUtf8());
    OnFindBarEdited(utf8);
}

void CFindBar::OnFindBarStep(bool bBackward)
{
    Step(bBackward);
}

void CFindBar::Step(bool bBackward)
{
    if (m_strText.empty() || !Prepare())
        return;
    // Going forward, an empty match at the caret is refused, or a pattern that matches nothing but
    // a position would be found in the same place again.
    Search(m_view.GetCaretTextPos(), bBackward, !bBackward);
    ShowStatus();
    Repaint();
}

void CFindBar::RestartCount()
{
    m_bRestartPending = false;
    m_posCount = TextPos(0, 0);
    m_bCountEmptyAt = false;
    m_nCount = 0;
    m_nIndex = 0;
    m_bCounting = m_pPattern && m_pPattern->IsValid();
    if (m_bCounting)
    {
        // The first slice runs at once, so that a small text is counted before the repaint.
        CountSlice(kFirstSliceTime);
        // A count that the first slice completed has cleared m_bCounting and needs no timer.
        if (m_bCounting)
            m_view.SetTimer(IDT_FIND_BAR_COUNT, 0);
    }
}

void CFindBar::OnCountTimer()
{
    CountSlice(kCountSliceTime);
}

// Goes on from m_posCount until the time is up or the text ends. The clock is read after a search
// and not during one, so a slice gets at least one search done and may run over its budget.
void CFindBar::CountSlice(std::chrono::microseconds budget)
{
    if (!m_bCounting || !m_pPattern || !m_pPattern->IsValid())
    {
        m_view.KillTimer(IDT_FIND_BAR_COUNT);
        return;
    }
    if (m_bRestartPending)
    {
        m_bRestartPending = false;
        m_posCount = TextPos(0, 0);
        m_bCountEmptyAt = false;
        m_nCount = 0;
        m_nIndex = 0;
        // The positions in m_match date from before the change, so the view's present selection
        // takes their place. Without a selection there is no current match to number.
        m_bFound = m_bFound && m_view.HasSelection();
        if (m_bFound)
            m_view.GetOrderedSelection(m_match.start, m_match.end);
    }
    const auto start = std::chrono::steady_clock::now();
    CRegexSearch search(*m_pPattern, *m_pLines);
    const int last = m_pLines->GetLineCount() - 1;
    const bool spans = m_pPattern->SpansLines();
    for (;;)
    {
        const int sliceEnd = spans ? last : std::min(last, m_posCount.y + kCountSliceLines);
        const TextPos limit(INT_MAX / 2, sliceEnd);
        RegexMatch m;
        const RegexStatus status = search.FindForward(m_posCount, limit, m_bCountEmptyAt, m);
        if (status == RegexStatus::Found)
        {
            ++m_nCount;
            if (m_bFound && m.start == m_match.start && m.end == m_match.end)
                m_nIndex = m_nCount;
            m_posCount = m.end;
            // The next search starts where this match ended. After an empty match it must refuse
            // another empty one there, or the count would never move on.
            m_bCountEmptyAt = m.start == m.end;
        }
        else if (status == RegexStatus::NotFound && sliceEnd < last)
        {
            m_posCount = TextPos(0, sliceEnd + 1);
            m_bCountEmptyAt = false;
        }
        else
        {
            m_bCounting = false; // the end, or a pattern too hard to count
            m_view.KillTimer(IDT_FIND_BAR_COUNT);
            break;
        }
        if (std::chrono::steady_clock::now() - start > budget)
            break;
    }
    ShowStatus();
}

void CFindBar::OnTextChanged()
{
    // Counted again from the top at the next slice, however many changes come first.
    if (!IsOpen() || !m_pPattern || !m_pPattern->IsValid() || m_bRestartPending)
        return;
    m_bRestartPending = true;
    // The count may have been complete already, and CountSlice does nothing while this is false.
    m_bCounting = true;
    m_nCount = 0;
    m_nIndex = 0;
    ShowStatus();
    m_view.SetTimer(IDT_FIND_BAR_COUNT, 0);
}

// The order of the tests is the order of precedence: an error hides everything else, and a pending
// search hides the result of the one before.
void CFindBar::ShowStatus()
{
    if (!m_pHost)
        return;
    if (!m_strError.empty())
    {
        m_pHost->SetStatus(m_strError, true);
        return;
    }
    if (m_strText.empty())
    {
        m_pHost->SetStatus("", false);
        return;
    }
    if (m_bSearchPending)
    {
        m_pHost->SetStatus("Searching...", false);
        return;
    }
    if (m_bSearchFailed)
    {
        m_pHost->SetStatus("No match", true);
        return;
    }
    // The plus marks a count still going on: "2 of 17+" becomes "2 of 17" at the end, and "? of
    // 17+" means the selected match has not been reached yet.
    const std::string of = std::to_string(m_nCount) + (m_bCounting ? "+" : "");
    if (!m_bFound)
    {
        // The text changed under the match: how many there are, with none selected.
        m_pHost->SetStatus(of + (of == "1" ? " match" : " matches"), false);
        return;
    }
    m_pHost->SetStatus(m_nIndex > 0 ? std::to_string(m_nIndex) + " of " + of : "? of " + of, false);
}

void CFindBar::LineMatches(int line, std::vector<std::pair<int, int>>& out)
{
    out.clear();
    if (!IsOpen() || m_strText.empty() || !m_pPattern || !m_pPattern->IsValid())
        return;
    const int last = m_pLines->GetLineCount() - 1;
    const int length = m_view.GetLineLength(line);
    CRegexSearch search(*m_pPattern, *m_pLines);
    const bool spans = m_pPattern->SpansLines();
    TextPos from(0, std::max(0, spans ? line - 1 : line));
    bool notEmpty = false;
    // The bound keeps a line with a great many matches from holding up the painting; those past it
    // are not painted.
    for (int n = 0; n < 1000; ++n)
    {
        const TextPos limit(INT_MAX / 2, spans ? std::min(last, line + kPaintSpanLines) : line);
        RegexMatch m;
        if (search.FindForward(from, limit, notEmpty, m) != RegexStatus::Found || m.start.y > line)
            break;
        if (m.end.y >= line)
        {
            const int s = m.start.y < line ? 0 : m.start.x;
            const int e = m.end.y > line ? length : m.end.x;
            // Empty matches have nothing to paint, though the search still has to step past them.
            if (e > s)
                out.emplace_back(s, e);
        }
        if (m.end.y > line)
            break;
        notEmpty = m.start == m.end;
        from = m.end;
    }
}

void CFindBar::Repaint()
{
    if (m_view.GetHost())
        m_view.Invalidate(false);
}
