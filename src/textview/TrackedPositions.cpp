/*
 * Moves remembered text positions along with each edit. Owners register the address of a position
 * or line number, and Adjust writes the moved value back through that pointer, so an owner must
 * unregister before its variable goes away; CTrackedPos ties both steps to its own lifetime.
 */
#include "textview/TrackedPositions.h"

#include <algorithm>

void CTrackedPositions::Add(TextPos& pos, const BOOL* active)
{
    if (Contains(pos))
        return;
    m_entries.push_back(Entry{&pos, nullptr, active});
}

void CTrackedPositions::AddLine(int& line)
{
    for (const Entry& e : m_entries)
        if (e.m_pLine == &line)
            return;
    m_entries.push_back(Entry{nullptr, &line, nullptr});
}

void CTrackedPositions::Remove(const TextPos& pos)
{
    std::erase_if(m_entries, [&](const Entry& e) { return e.m_pPos == &pos; });
}

void CTrackedPositions::RemoveLine(const int& line)
{
    std::erase_if(m_entries, [&](const Entry& e) { return e.m_pLine == &line; });
}

bool CTrackedPositions::Contains(const TextPos& pos) const
{
    // Entries are matched by address, so two variables holding equal positions are separate
    // entries.
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const Entry& e) { return e.m_pPos == &pos; });
}

void CTrackedPositions::Adjust(const ChangeContext& change) const
{
    for (const Entry& e : m_entries)
    {
        // An inactive position misses this change for good; nothing catches it up later.
        if (e.m_pActive && !*e.m_pActive)
            continue;
        if (e.m_pPos)
        {
            change.AdjustPosition(*e.m_pPos);
        }
        else
        {
            TextPos p(0, *e.m_pLine);
            change.AdjustPosition(p);
            *e.m_pLine = p.y;
        }
    }
}

CTrackedPos::CTrackedPos(CTrackedPositions& list, TextPos pos) : m_list(list), m_pos(pos)
{
    m_list.Add(m_pos);
}

CTrackedPos::~CTrackedPos()
{
    m_list.Remove(m_pos);
}
