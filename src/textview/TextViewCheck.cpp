// Debug check of the view's caches against a recomputation from the text.

#include "textview/TextView.h"

#include <algorithm>
#include <map>

#include "textview/TextLayout.h"

// Recomputes from the text what the view has cached and compares: line-end colouring states,
// expanded widths with their statistics, checkpoints in long lines, and the longest line. A cache
// that does not exist or is marked as unknown is passed over. The first mismatch ends the check
// with false and a message in why, which may be null; on success why is left untouched.
bool CTextView::CheckInvariants(std::string* why)
{
    auto fail = [why](const std::string& message)
    {
        if (why)
            *why = message;
        return false;
    };
    const int count = GetLineCount();
    if (m_pCookies)
    {
        if (m_pCookies->GetCount() != count)
            return fail("cookie cache holds " + std::to_string(m_pCookies->GetCount()) +
                        " entries for " + std::to_string(count) + " lines");
        // Each line's end state is the next line's start state, so the chain is rebuilt from 0 at
        // the top. Only the valid leading entries are compared.
        ParseCookie state = 0;
        for (int i = 0; i < m_pCookies->GetValidCount(); ++i)
        {
            int runs = 0;
            state = ColorizeLine(state, i, nullptr, runs);
            if (m_pCookies->Get(i) != state)
                return fail("cookie of line " + std::to_string(i) + " is stale but kept");
        }
    }
    if (m_pExpandedLengths)
    {
        const CLineWidthCache& widths = *m_pExpandedLengths;
        if (widths.GetCount() != count)
            return fail("width cache holds " + std::to_string(widths.GetCount()) + " entries for " +
                        std::to_string(count) + " lines");
        int stale = 0;
        std::map<int, int> counts;
        for (int i = 0; i < count; ++i)
        {
            const int w = widths.Get(i);
            // A negative width marks an entry still to be computed. It is counted but not
            // compared: widths 8, -1, 8, 12 give one stale entry, two lines of 8 and one of 12.
            if (w < 0)
            {
                ++stale;
                continue;
            }
            if (w != ComputeExpandedLength(i))
                return fail("width of line " + std::to_string(i) + " is " + std::to_string(w) +
                            ", should be " + std::to_string(ComputeExpandedLength(i)));
            ++counts[w];
        }
        if (stale != widths.GetStaleCount())
            return fail("stale width count is off");
        for (const auto& [w, n] : counts)
            if (widths.CountOfWidth(w) != n)
                return fail("lines of width " + std::to_string(w) + " miscounted");
        // The map is ordered by width, so its last key is the largest; with no known width the
        // cache must say 0.
        if (widths.GetLargest() != (counts.empty() ? 0 : counts.rbegin()->first))
            return fail("largest width is off");
    }
    // A return inside the callback would leave only the callback, so the first bad checkpoint is
    // noted here and reported after the walk.
    std::string badMark;
    m_longLines.ForEach(
        [&](int line, const CColumnIndex& index)
        {
            const CCharStep step = GetCharStep();
            const char* chars = GetLineChars(line);
            // An index kept for a line past the end gets length -1, so even a checkpoint at offset
            // 0 lies beyond it and is reported.
            const int length = line < count ? GetLineLength(line) : -1;
            for (const CColumnIndex::Mark& m : index.GetMarks())
                if (badMark.empty() &&
                    (m.offset > length || step.Snap(chars, length, m.offset) != m.offset ||
                     m.column != ColumnAfter(step, chars, m.offset, 0, m_nTabWidth) ||
                     m.count != step.CountChars(chars, length, m.offset)))
                    badMark = "checkpoint at " + std::to_string(m.offset) + " of line " +
                              std::to_string(line) + " is stale";
        });
    if (!badMark.empty())
        return fail(badMark);
    // A negative value means the longest line is not known at present, so there is nothing to
    // compare.
    if (m_nLongestLineColumns >= 0)
    {
        int longest = 0;
        for (int i = 0; i < count; ++i)
            longest = std::max(longest, ComputeExpandedLength(i));
        if (longest != m_nLongestLineColumns)
            return fail("longest line is " + std::to_string(longest) + ", cached " +
                        std::to_string(m_nLongestLineColumns));
    }
    return true;
}
