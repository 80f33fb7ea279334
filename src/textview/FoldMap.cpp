#include "textview/FoldMap.h"

#include <algorithm>

namespace
{
bool HeaderBefore(const FoldRange& a, const FoldRange& b)
{
    return a.header < b.header;
}

// The first index in [0, n) where `at` holds, for a condition false then true along the index.
template <class Pred> std::size_t FirstWhere(std::size_t n, Pred at)
{
    std::size_t lo = 0;
    std::size_t hi = n;
    while (lo < hi)
    {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (at(mid))
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}
} // namespace

void CFoldMap::MoveFoldBoundary(std::size_t to) const
{
    if (m_nFoldShift == 0)
    {
        m_nFoldFrom = to;
        return;
    }
    for (std::size_t i = m_nFoldFrom; i < to; ++i)
    {
        m_folds[i].header += m_nFoldShift;
        m_folds[i].last += m_nFoldShift;
    }
    for (std::size_t i = to; i < m_nFoldFrom; ++i)
    {
        m_folds[i].header -= m_nFoldShift;
        m_folds[i].last -= m_nFoldShift;
    }
    m_nFoldFrom = to;
}

void CFoldMap::MoveRunBoundary(std::size_t to) const
{
    if (m_nRunShift == 0 && m_nHiddenShift == 0)
    {
        m_nRunFrom = to;
        return;
    }
    for (std::size_t i = m_nRunFrom; i < to; ++i)
    {
        m_runFirst[i] += m_nRunShift;
        m_runLast[i] += m_nRunShift;
        m_hiddenBefore[i] += m_nHiddenShift;
    }
    for (std::size_t i = to; i < m_nRunFrom; ++i)
    {
        m_runFirst[i] -= m_nRunShift;
        m_runLast[i] -= m_nRunShift;
        m_hiddenBefore[i] -= m_nHiddenShift;
    }
    m_nRunFrom = to;
}

void CFoldMap::Settle() const
{
    MoveFoldBoundary(m_folds.size());
    MoveRunBoundary(m_runFirst.size());
    m_nFoldFrom = m_nRunFrom = 0;
    m_nFoldShift = m_nRunShift = m_nHiddenShift = 0;
}

bool CFoldMap::IsFolded(int header) const
{
    const std::size_t i =
        FirstWhere(m_folds.size(), [&](std::size_t k) { return Header(k) >= header; });
    return i < m_folds.size() && Header(i) == header;
}

bool CFoldMap::Fold(int header, int last)
{
    if (header < 0 || last <= header)
        return false;
    Settle();
    const auto it =
        std::lower_bound(m_folds.begin(), m_folds.end(), FoldRange{header, 0}, HeaderBefore);
    if (it != m_folds.end() && it->header == header)
        return false;
    m_folds.insert(it, FoldRange{header, last});
    Rebuild();
    return true;
}

bool CFoldMap::FoldMany(const std::vector<FoldRange>& ranges)
{
    Settle();
    const std::size_t before = m_folds.size();
    for (const FoldRange& f : ranges)
        if (f.header >= 0 && f.last > f.header)
            m_folds.push_back(f);
    if (m_folds.size() == before)
        return false;
    // The folds there were come first for each header, so they are the ones kept.
    std::stable_sort(m_folds.begin(), m_folds.end(), HeaderBefore);
    m_folds.erase(std::unique(m_folds.begin(), m_folds.end(),
                              [](const FoldRange& a, const FoldRange& b)
                              { return a.header == b.header; }),
                  m_folds.end());
    Rebuild();
    return m_folds.size() != before;
}

bool CFoldMap::Unfold(int header)
{
    Settle();
    const auto it =
        std::lower_bound(m_folds.begin(), m_folds.end(), FoldRange{header, 0}, HeaderBefore);
    if (it == m_folds.end() || it->header != header)
        return false;
    m_folds.erase(it);
    Rebuild();
    return true;
}

bool CFoldMap::UnfoldToShow(int line)
{
    if (RunOf(line) < 0)
        return false;
    Settle();
    const auto end =
        std::remove_if(m_folds.begin(), m_folds.end(),
                       [line](const FoldRange& f) { return f.header < line && line <= f.last; });
    m_folds.erase(end, m_folds.end());
    Rebuild();
    return true;
}

void CFoldMap::Clear()
{
    Settle();
    m_folds.clear();
    Rebuild();
}

void CFoldMap::Rebuild()
{
    Settle();
    m_runFirst.clear();
    m_runLast.clear();
    m_hiddenBefore.clear();
    m_nHidden = 0;
    // Folds come ordered by header, so each run is extended by the folds that start inside
    // or right after it.
    for (const FoldRange& f : m_folds)
    {
        const int first = f.header + 1;
        if (!m_runLast.empty() && first <= m_runLast.back() + 1)
        {
            if (f.last > m_runLast.back())
            {
                m_nHidden += f.last - m_runLast.back();
                m_runLast.back() = f.last;
            }
            continue;
        }
        m_runFirst.push_back(first);
        m_runLast.push_back(f.last);
        m_hiddenBefore.push_back(m_nHidden);
        m_nHidden += f.last - first + 1;
    }
}

int CFoldMap::RunOf(int line) const
{
    const std::size_t n = m_runFirst.size();
    const std::size_t after = FirstWhere(n, [&](std::size_t k) { return RunFirst(k) > line; });
    if (after == 0)
        return -1;
    const std::size_t i = after - 1;
    return line <= RunLast(i) ? static_cast<int>(i) : -1;
}

bool CFoldMap::IsHidden(int line) const
{
    return !m_runFirst.empty() && RunOf(line) >= 0;
}

int CFoldMap::ShownLineOf(int line) const
{
    const int run = RunOf(line);
    return run < 0 ? line : RunFirst(static_cast<std::size_t>(run)) - 1;
}

int CFoldMap::NextShownLine(int line) const
{
    const int run = RunOf(line + 1);
    return run < 0 ? line + 1 : RunLast(static_cast<std::size_t>(run)) + 1;
}

int CFoldMap::PrevShownLine(int line) const
{
    return ShownLineOf(line - 1);
}

int CFoldMap::RowOfLine(int line) const
{
    if (m_runFirst.empty())
        return line;
    const std::size_t after =
        FirstWhere(m_runFirst.size(), [&](std::size_t k) { return RunFirst(k) > line; });
    if (after == 0)
        return line;
    const std::size_t i = after - 1;
    if (line <= RunLast(i))
        return RunFirst(i) - 1 - HiddenBefore(i);
    return line - HiddenBefore(i) - (RunLast(i) - RunFirst(i) + 1);
}

int CFoldMap::LineOfRow(int row) const
{
    if (m_runFirst.empty())
        return row;
    // The row just past run i is its first line less the hidden lines before it; it grows
    // with i.
    const std::size_t after = FirstWhere(m_runFirst.size(), [&](std::size_t k)
                                         { return RunFirst(k) - HiddenBefore(k) > row; });
    if (after == 0)
        return row;
    const std::size_t i = after - 1;
    return row + HiddenBefore(i) + (RunLast(i) - RunFirst(i) + 1);
}

void CFoldMap::OnInsertion(TextPos start, TextPos end)
{
    const int added = end.y - start.y;
    if (added == 0 || m_folds.empty())
        return;
    // Text put in at the very start of a header line takes the fold down with it; anywhere
    // else on the header line, or on a hidden line, the new lines join the fold.
    if (IsHidden(start.y))
    {
        // Inside a fold (a replacement, another window's edit): every fold around it grows.
        Settle();
        for (FoldRange& f : m_folds)
        {
            if (f.header > start.y || (f.header == start.y && start.x == 0))
            {
                f.header += added;
                f.last += added;
            }
            else if (f.last >= start.y)
                f.last += added;
        }
        Rebuild();
        return;
    }
    // On a shown line only the fold it heads, if any, holds it: the folds below move down.
    const bool atStart = start.x == 0;
    const std::size_t b =
        FirstWhere(m_folds.size(), [&](std::size_t k)
                   { return Header(k) > start.y || (atStart && Header(k) == start.y); });
    MoveFoldBoundary(b);
    m_nFoldShift += added;
    if (!atStart && b > 0 && Header(b - 1) == start.y)
        m_folds[b - 1].last += added;
    const int next = start.y + 1;
    const std::size_t rb =
        FirstWhere(m_runFirst.size(), [&](std::size_t k)
                   { return RunFirst(k) > next || (atStart && RunFirst(k) == next); });
    MoveRunBoundary(rb);
    m_nRunShift += added;
    if (!atStart && rb > 0 && RunFirst(rb - 1) == next)
    {
        m_runLast[rb - 1] += added;
        m_nHiddenShift += added;
        m_nHidden += added;
    }
}

void CFoldMap::OnDeletion(TextPos start, TextPos end, std::vector<FoldRange>* removed)
{
    const int gone = end.y - start.y;
    if (gone == 0 || m_folds.empty())
        return;
    // Lines that are no fold's header and hidden by none went: the folds below move up.
    const std::size_t r =
        FirstWhere(m_runFirst.size(), [&](std::size_t k) { return RunLast(k) >= start.y; });
    const std::size_t h =
        FirstWhere(m_folds.size(), [&](std::size_t k) { return Header(k) >= start.y; });
    const bool runMet = r < m_runFirst.size() && RunFirst(r) <= end.y + 1;
    const bool headerMet = h < m_folds.size() && Header(h) <= end.y;
    if (!runMet && !headerMet)
    {
        MoveFoldBoundary(h);
        m_nFoldShift -= gone;
        MoveRunBoundary(r);
        m_nRunShift -= gone;
        return;
    }
    Settle();
    std::vector<FoldRange> kept;
    kept.reserve(m_folds.size());
    for (FoldRange f : m_folds)
    {
        if (f.last < start.y)
        {
            kept.push_back(f);
            continue;
        }
        // Only text before the hidden lines went (the header joined the line above).
        if (f.header > end.y || (f.header == end.y && f.last > end.y))
        {
            f.header -= gone;
            f.last -= gone;
            kept.push_back(f);
            continue;
        }
        // The fold's header, or all its hidden lines, went with the deletion: the fold goes
        // too, remembered.
        if (f.header > start.y || (f.header == start.y && f.last <= end.y))
        {
            if (removed)
                removed->push_back(FoldRange{f.header - start.y, f.last - start.y});
            continue;
        }
        // Inside the fold: it loses the lines; past its end: its rest joined its last line.
        f.last = f.last > end.y ? f.last - gone : start.y;
        if (f.last > f.header)
            kept.push_back(f);
    }
    m_folds.swap(kept);
    Rebuild();
}
