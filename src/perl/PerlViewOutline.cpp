// The outline of the view's text, kept per line and brought up to date when asked, so that
// following edits reads only what changed.

#include "perl/PerlView.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "perl/PerlLexer.h"

void CPerlView::MarkOutlineDirty(int from, int to)
{
    if (m_nOutlineDirtyFrom > m_nOutlineDirtyTo)
    {
        m_nOutlineDirtyFrom = from;
        m_nOutlineDirtyTo = to;
        return;
    }
    m_nOutlineDirtyFrom = std::min(m_nOutlineDirtyFrom, from);
    m_nOutlineDirtyTo = std::max(m_nOutlineDirtyTo, to);
}

void CPerlView::OnTextChange(ITextBufferListener* source, ChangeContext* change,
                             std::uint32_t flags, int line)
{
    CEditView::OnTextChange(source, change, flags, line);
    if (flags & UpdateLineFlagsOnly)
        return;
    FollowProblemsChange(change, flags, line);
    m_bOutlineStale = true;
    ScheduleFoldScan((flags & UpdateWholeText) ? 0 : line);
    const auto forget = [this](int from, int to)
    {
        const int count = static_cast<int>(m_outlineLines.size());
        for (int i = std::max(from, 0); i <= to && i < count; ++i)
            m_outlineLines[static_cast<std::size_t>(i)] = OutlineLine();
        MarkOutlineDirty(std::max(from, 0), to);
    };
    // Lines after `after` moved by delta; lines (after, after - delta] went (delta < 0). The
    // entries and the forgotten range follow them.
    const auto shift = [this](int after, int delta)
    {
        // The entries below move lazily: only those between this change and the one before
        // are touched now, the rest when the outline is next asked for.
        const auto firstAfter = [this](int line)
        {
            std::size_t lo = 0;
            std::size_t hi = m_outline.size();
            while (lo < hi)
            {
                const std::size_t mid = lo + (hi - lo) / 2;
                if (OutlineLineAt(mid) > line)
                    hi = mid;
                else
                    lo = mid + 1;
            }
            return lo;
        };
        const std::size_t first = firstAfter(after);
        const std::size_t last = delta < 0 ? firstAfter(after - delta) : first;
        MoveOutlineShift(first);
        m_outline.erase(m_outline.begin() + static_cast<std::ptrdiff_t>(first),
                        m_outline.begin() + static_cast<std::ptrdiff_t>(last));
        m_nOutlineShift += delta;
        const auto move = [after, delta](int& at)
        {
            if (at > after)
                at = std::max(at + delta, after);
        };
        if (m_nOutlineDirtyFrom <= m_nOutlineDirtyTo)
        {
            move(m_nOutlineDirtyFrom);
            move(m_nOutlineDirtyTo);
        }
    };
    if (flags & UpdateWholeText)
    {
        m_outlineLines.clear();
        return;
    }
    if (const auto* ins = dynamic_cast<const InsertionChange*>(change))
    {
        const int added = ins->m_end.y - ins->m_start.y;
        if (added > 0 && ins->m_start.y < static_cast<int>(m_outlineLines.size()))
        {
            m_outlineLines.insert(static_cast<std::size_t>(ins->m_start.y) + 1,
                                  static_cast<std::size_t>(added), OutlineLine());
            shift(ins->m_start.y, added);
        }
        forget(ins->m_start.y, ins->m_end.y);
    }
    else if (const auto* del = dynamic_cast<const DeletionChange*>(change))
    {
        const int removed = del->m_end.y - del->m_start.y;
        const int count = static_cast<int>(m_outlineLines.size());
        if (removed > 0 && del->m_end.y < count)
        {
            m_outlineLines.erase(static_cast<std::size_t>(del->m_start.y) + 1,
                                 static_cast<std::size_t>(removed));
            shift(del->m_start.y, -removed);
        }
        forget(del->m_start.y, del->m_start.y);
    }
    else
        forget(line, line);
    // Anything the change objects did not explain starts over.
    if (static_cast<int>(m_outlineLines.size()) != GetLineCount())
        m_outlineLines.clear();
}

int CPerlView::OutlineLineAt(std::size_t k) const
{
    return m_outline[k].line + (k >= m_nOutlineShiftFrom ? m_nOutlineShift : 0);
}

void CPerlView::MoveOutlineShift(std::size_t to)
{
    if (m_nOutlineShift != 0)
    {
        for (std::size_t k = m_nOutlineShiftFrom; k < to; ++k)
            m_outline[k].line += m_nOutlineShift;
        for (std::size_t k = to; k < m_nOutlineShiftFrom; ++k)
            m_outline[k].line -= m_nOutlineShift;
    }
    m_nOutlineShiftFrom = to;
}

const std::vector<OutlineEntry>& CPerlView::GetOutline()
{
    MoveOutlineShift(m_outline.size());
    m_nOutlineShiftFrom = 0;
    m_nOutlineShift = 0;
    const int lineCount = GetLineCount();
    if (static_cast<int>(m_outlineLines.size()) != lineCount)
    {
        m_outlineLines.assign(static_cast<std::size_t>(lineCount), OutlineLine());
        m_outline.clear();
        m_nOutlineDirtyFrom = 0;
        m_nOutlineDirtyTo = lineCount - 1;
        m_bOutlineStale = true;
    }
    if (!m_bOutlineStale)
        return m_outline;
    m_bOutlineStale = false;
    const int from = std::clamp(m_nOutlineDirtyFrom, 0, lineCount);
    const int to = std::min(m_nOutlineDirtyTo, lineCount - 1);
    m_nOutlineDirtyFrom = 0;
    m_nOutlineDirtyTo = -1;
    if (from > to)
        return m_outline;
    // The outline always reads the text as the accurate colourer does, whichever colouring
    // the view shows: only it knows POD, here-documents and quote-like operators. A line is
    // lexed again only when its text changed or the state it starts in did. Every line
    // outside the forgotten range is known and starts where the one above it ends, so the
    // walk starts at the range and ends below it where the states agree again.
    ParseCookie state = from > 0 ? m_outlineLines[static_cast<std::size_t>(from) - 1].end : 0;
    std::vector<OutlineEntry> found;
    int i = from;
    for (; i < lineCount; ++i)
    {
        OutlineLine& entry = m_outlineLines[static_cast<std::size_t>(i)];
        if (entry.bKnown && entry.start == state)
        {
            if (i > to)
                break;
        }
        else
        {
            const char* chars = GetLineChars(i);
            const int length = GetLineLength(i);
            entry.bKnown = true;
            entry.start = state;
            entry.bFound = false;
            int count = 0;
            // The same reading gives the line's part of the fold structure.
            entry.end = ReadPerlFoldLine(state, chars, length, m_foldRuns, entry.fold);
            if (MayDeclareOutline(chars, length))
            {
                m_outlineRuns.resize(3 * static_cast<std::size_t>(length) + 3);
                entry.end = LexPerlLine(state, chars, length, m_outlineRuns.data(), count);
                m_outlineMask.assign(static_cast<std::size_t>(length), 1);
                for (int r = 0; r < count; ++r)
                {
                    const TextBlock& run = m_outlineRuns[static_cast<std::size_t>(r)];
                    if (run.color != ColorComment && run.color != ColorString)
                        continue;
                    const int runFrom = std::clamp(run.start, 0, length);
                    const int runTo =
                        r + 1 < count
                            ? std::clamp(m_outlineRuns[static_cast<std::size_t>(r) + 1].start,
                                         runFrom, length)
                            : length;
                    std::fill(m_outlineMask.begin() + runFrom, m_outlineMask.begin() + runTo, 0);
                }
                entry.bFound =
                    FindOutlineDeclaration(chars, length, m_outlineMask.data(), entry.bPackage,
                                           entry.nameStart, entry.nameLength);
            }
            ++m_nOutlineLinesRead;
        }
        state = entry.end;
        if (entry.bFound)
            found.push_back({i, entry.bPackage,
                             std::string(GetLineChars(i) + entry.nameStart,
                                         static_cast<std::size_t>(entry.nameLength))});
    }
    // The entries of the lines walked, [from, i), are replaced by what the walk found.
    const auto byLine = [](const OutlineEntry& e, int l) { return e.line < l; };
    const auto first = std::lower_bound(m_outline.begin(), m_outline.end(), from, byLine);
    const auto last = std::lower_bound(first, m_outline.end(), i, byLine);
    const auto at = m_outline.erase(first, last);
    m_outline.insert(at, std::make_move_iterator(found.begin()),
                     std::make_move_iterator(found.end()));
    return m_outline;
}

bool CPerlView::IsCodeLine(int line)
{
    GetOutline();
    if (line < 0 || line >= static_cast<int>(m_outlineLines.size()))
        return true;
    const OutlineLine& entry = m_outlineLines[static_cast<std::size_t>(line)];
    if (!IsPerlCodeState(entry.start))
        return false;
    // "=head1" and the like where a statement may start open POD: that line is POD already.
    const char* chars = GetLineChars(line);
    const int length = GetLineLength(line);
    const bool opensPod =
        length >= 2 && chars[0] == '=' && std::isalpha(static_cast<unsigned char>(chars[1])) != 0;
    return !(opensPod && !IsPerlCodeState(entry.end));
}

void CPerlView::GetLanguageWords(std::vector<std::string>& out)
{
    static const std::vector<std::string> keywords = []
    {
        std::vector<std::string> words;
        AppendPerlKeywords(words);
        return words;
    }();
    out.insert(out.end(), keywords.begin(), keywords.end());
    for (const OutlineEntry& entry : GetOutline())
        out.push_back(entry.name);
}
