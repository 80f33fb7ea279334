#include "textview/FoldMap.h"

#include <algorithm>

namespace
{
bool HeaderBefore(const FoldRange& a, const FoldRange& b)
{
    return a.header < b.header;
}
} // namespace

bool CFoldMap::IsFolded(int header) const
{
    const auto it =
        std::lower_bound(m_folds.begin(), m_folds.end(), FoldRange{header, 0}, HeaderBefore);
    return it != m_folds.end() && it->header == header;
}

bool CFoldMap::Fold(int header, int last)
{
    if (header < 0 || last <= header)
        return false;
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
    const auto end =
        std::remove_if(m_folds.begin(), m_folds.end(),
                       [line](const FoldRange& f) { return f.header < line && line <= f.last; });
    m_folds.erase(end, m_folds.end());
    Rebuild();
    return true;
}

void CFoldMap::Clear()
{
    m_folds.clear();
    Rebuild();
}

void CFoldMap::Rebuild()
{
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
    const auto it = std::upper_bound(m_runFirst.begin(), m_runFirst.end(), line);
    if (it == m_runFirst.begin())
        return -1;
    const int i = static_cast<int>(it - m_runFirst.begin()) - 1;
    return line <= m_runLast[static_cast<std::size_t>(i)] ? i : -1;
}

bool CFoldMap::IsHidden(int line) const
{
    return !m_runFirst.empty() && RunOf(line) >= 0;
}

int CFoldMap::ShownLineOf(int line) const
{
    const int run = RunOf(line);
    return run < 0 ? line : m_runFirst[static_cast<std::size_t>(run)] - 1;
}

int CFoldMap::NextShownLine(int line) const
{
    const int run = RunOf(line + 1);
    return run < 0 ? line + 1 : m_runLast[static_cast<std::size_t>(run)] + 1;
}

int CFoldMap::PrevShownLine(int line) const
{
    return ShownLineOf(line - 1);
}

int CFoldMap::RowOfLine(int line) const
{
    if (m_runFirst.empty())
        return line;
    const auto it = std::upper_bound(m_runFirst.begin(), m_runFirst.end(), line);
    if (it == m_runFirst.begin())
        return line;
    const std::size_t i = static_cast<std::size_t>(it - m_runFirst.begin()) - 1;
    if (line <= m_runLast[i])
        return m_runFirst[i] - 1 - m_hiddenBefore[i];
    return line - m_hiddenBefore[i] - (m_runLast[i] - m_runFirst[i] + 1);
}

int CFoldMap::LineOfRow(int row) const
{
    if (m_runFirst.empty())
        return row;
    // The row just past run i is m_runFirst[i] - m_hiddenBefore[i]; it grows with i.
    std::size_t lo = 0;
    std::size_t hi = m_runFirst.size();
    while (lo < hi)
    {
        const std::size_t mid = (lo + hi) / 2;
        if (m_runFirst[mid] - m_hiddenBefore[mid] <= row)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo == 0)
        return row;
    const std::size_t i = lo - 1;
    return row + m_hiddenBefore[i] + (m_runLast[i] - m_runFirst[i] + 1);
}

void CFoldMap::OnInsertion(TextPos start, TextPos end)
{
    const int added = end.y - start.y;
    if (added == 0 || m_folds.empty())
        return;
    // Text put in at the very start of a header line takes the fold down with it; anywhere
    // else on the header line, or on a hidden line, the new lines join the fold. The order of
    // the folds and the shape of the runs stay, so both are moved in place.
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
    int grown = 0;
    for (std::size_t i = 0; i < m_runFirst.size(); ++i)
    {
        int& first = m_runFirst[i];
        int& last = m_runLast[i];
        m_hiddenBefore[i] += grown;
        if (first > start.y + 1 || (first == start.y + 1 && start.x == 0))
        {
            first += added;
            last += added;
        }
        else if (last >= start.y)
        {
            last += added;
            grown += added;
        }
    }
    m_nHidden += grown;
}

void CFoldMap::OnDeletion(TextPos start, TextPos end, std::vector<FoldRange>* removed)
{
    const int gone = end.y - start.y;
    if (gone == 0 || m_folds.empty())
        return;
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
    // When no hidden line went, the runs only move up.
    bool touched = false;
    for (std::size_t i = 0; i < m_runFirst.size() && !touched; ++i)
        touched = m_runLast[i] >= start.y && m_runFirst[i] <= end.y + 1;
    if (touched)
    {
        Rebuild();
        return;
    }
    for (std::size_t i = 0; i < m_runFirst.size(); ++i)
        if (m_runFirst[i] > end.y)
        {
            m_runFirst[i] -= gone;
            m_runLast[i] -= gone;
        }
}
