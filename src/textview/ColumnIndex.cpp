/*
 * Finds the stored mark from which a caller can walk the short rest to an offset or column in a
 * long line. Both queries first grow the list through ExtendOne up to the place asked for, then
 * bisect it; edits cut it with ForgetFrom or move its later part in Edit. The mark at offset 0 is
 * kept throughout, so back() needs no check. Marks hold only for the encoding and tab width they
 * were made with, so later calls must pass the same ones.
 */
#include "textview/ColumnIndex.h"

#include <algorithm>
#include <climits>

#include "textview/TextLayout.h"

namespace
{
// The longest UTF-8 sequence: bytes this far before a change may form a character with it.
constexpr int kSequenceReach = 4;
} // namespace

bool CColumnIndex::ExtendOne(const CCharStep& step, const char* chars, int length, int tabWidth)
{
    const Mark last = m_marks.back();
    if (m_bComplete || last.offset >= length)
    {
        m_bComplete = true;
        return false;
    }
    // Subtracting avoids overflow for a length near INT_MAX. With one-byte characters, 2500 bytes
    // get marks at 1024, 2048 and 2500, the last one setting m_bComplete.
    int next = length - last.offset > Spacing ? last.offset + Spacing : length;
    if (next < length && step.IsUtf8())
    {
        next = step.Snap(chars, length, next);
        // A character longer than the spacing (a base with a great many marks) is taken whole.
        if (next <= last.offset)
            next = step.Next(chars, length, last.offset);
    }
    // The walk goes on from the last mark's column, because a tab's width depends on the column it
    // starts at.
    const int column =
        ColumnAfter(step, chars + last.offset, next - last.offset, last.column, tabWidth);
    const int count =
        last.count + step.CountChars(chars + last.offset, next - last.offset, next - last.offset);
    m_marks.push_back(Mark{next, column, count});
    m_bComplete = next >= length;
    return true;
}

CColumnIndex::Mark CColumnIndex::BeforeOffset(const CCharStep& step, const char* chars, int length,
                                              int tabWidth, int offset)
{
    offset = std::clamp(offset, 0, std::max(length, 0));
    while (!m_bComplete && m_marks.back().offset + Spacing <= offset)
        if (!ExtendOne(step, chars, length, tabWidth))
            break;
    const auto after = std::upper_bound(m_marks.begin(), m_marks.end(), offset,
                                        [](int o, const Mark& m) { return o < m.offset; });
    return *(after - 1);
}

CColumnIndex::Mark CColumnIndex::BeforeColumn(const CCharStep& step, const char* chars, int length,
                                              int tabWidth, int column)
{
    while (!m_bComplete && m_marks.back().column < column)
        if (!ExtendOne(step, chars, length, tabWidth))
            break;
    // Strictly below: with marks at columns 0, 1024 and 2048, asking for 2048 returns the one at
    // 1024.
    const auto reaching = std::lower_bound(m_marks.begin(), m_marks.end(), column,
                                           [](const Mark& m, int c) { return m.column < c; });
    return reaching == m_marks.begin() ? m_marks.front() : *(reaching - 1);
}

void CColumnIndex::ForgetFrom(int offset)
{
    // The search starts after the first mark, which thus stays. A change at 1026 also drops a mark
    // at 1024, as beyond the first only offsets up to 1022 are kept.
    const auto from = std::upper_bound(m_marks.begin() + 1, m_marks.end(), offset - kSequenceReach,
                                       [](int o, const Mark& m) { return o < m.offset; });
    if (from == m_marks.end())
        return;
    m_marks.erase(from, m_marks.end());
    m_bComplete = false;
}

void CColumnIndex::Edit(const CCharStep& step, const char* chars, int length, int tabWidth, int at,
                        int removed, int inserted)
{
    const int delta = inserted - removed;
    const auto byOffset = [](const Mark& m, int o) { return m.offset < o; };
    // The checkpoints beyond the changed bytes (and the few after them that new bytes may
    // join), as they were.
    const auto tailStart = std::lower_bound(m_marks.begin() + 1, m_marks.end(),
                                            at + removed + kSequenceReach, byOffset);
    // Copied before ForgetFrom erases them; their offsets and columns still refer to the text
    // before the edit.
    const std::vector<Mark> tail(tailStart, m_marks.end());
    const bool complete = m_bComplete;
    ForgetFrom(at);
    // Each early return below leaves a shorter but usable list, which the queries extend again
    // because this is false.
    m_bComplete = false;
    const long long stop = std::max(tabWidth, 1);
    for (std::size_t i = 0; i < tail.size(); ++i)
    {
        const Mark last = m_marks.back();
        const int offset = tail[i].offset + delta;
        // A place that is no longer a character's start (or a column past counting) ends
        // the checkpoints here; the rest is made again when it is needed.
        if (offset <= last.offset || offset > length || tail[i].column == INT_MAX ||
            step.Snap(chars, length, offset) != offset)
            return;
        const int column =
            ColumnAfter(step, chars + last.offset, offset - last.offset, last.column, tabWidth);
        const int count = last.count + step.CountChars(chars + last.offset, offset - last.offset,
                                                       offset - last.offset);
        if (column == INT_MAX)
            return;
        m_marks.push_back(Mark{offset, column, count});
        const long long shift = static_cast<long long>(column) - tail[i].column;
        // A shift that is a multiple of the tab width keeps each later tab's width: at width 8 a
        // tab at column 10 fills 6 columns, and so it does at 18. After another shift the next
        // mark has to be walked to as well.
        if (shift % stop != 0)
            continue;
        // Tab stops fall where they fell: every later checkpoint moves by the same amounts.
        const int counted = count - tail[i].count;
        for (std::size_t j = i + 1; j < tail.size(); ++j)
        {
            const long long moved = tail[j].column + shift;
            if (tail[j].column == INT_MAX || moved < 0 || moved >= INT_MAX)
                return;
            m_marks.push_back(
                Mark{tail[j].offset + delta, static_cast<int>(moved), tail[j].count + counted});
        }
        break;
    }
    // A non-empty tail of a complete list ended in the line's end mark, which has now moved to the
    // new end.
    m_bComplete = complete && !tail.empty();
}

CColumnIndex* CLongLineIndexes::Find(int line)
{
    for (Entry& e : m_entries)
        if (e.line == line)
            return &e.index;
    return nullptr;
}

// The pointer goes into m_entries, so it is good only until the next call that adds, reorders or
// removes entries.
CColumnIndex* CLongLineIndexes::Get(int line, int length)
{
    if (length < LongLine)
        return nullptr;
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [&](const Entry& e) { return e.line == line; });
    if (it != m_entries.end())
    {
        // Moves the entry to the back and keeps the others' order: asking for B in A, B, C, D
        // gives A, C, D, B.
        std::rotate(it, it + 1, m_entries.end());
        return &m_entries.back().index;
    }
    if (m_entries.size() >= MaxLines)
        m_entries.erase(m_entries.begin());
    m_entries.push_back(Entry{line, CColumnIndex()});
    return &m_entries.back().index;
}

void CLongLineIndexes::OnLineEdit(int line, const CCharStep& step, const char* chars, int length,
                                  int tabWidth, int at, int removed, int inserted)
{
    if (CColumnIndex* index = Find(line))
        index->Edit(step, chars, length, tabWidth, at, removed, inserted);
}

void CLongLineIndexes::OnEdit(int line, int offset, int lineDelta)
{
    for (auto it = m_entries.begin(); it != m_entries.end();)
    {
        if (it->line == line)
            it->index.ForgetFrom(offset);
        else if (it->line > line)
        {
            if (lineDelta < 0 && it->line <= line - lineDelta)
            {
                it = m_entries.erase(it);
                continue;
            }
            it->line += lineDelta;
        }
        ++it;
    }
}
