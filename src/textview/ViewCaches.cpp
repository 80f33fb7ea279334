/*
 * Keeps parser states and line widths in step with a text whose lines change, come and go. The
 * parser state cache is a known prefix, optionally followed by old entries: Set extends the
 * prefix, while InvalidateFrom and Resize cut it back through Forget. The width cache finds a
 * line's chunk and offset through Locate, which reads a tree of chunk sizes. Its chunks, tree,
 * line count, stale count and count per width describe the same entries, so an operation that
 * changes one has to bring the others along.
 */
#include "textview/ViewCaches.h"

#include <algorithm>
#include <system_error>
#include <thread>

void CCookieCache::Set(int line, ParseCookie cookie)
{
    if (line < 0 || line >= m_nCount || line > m_nValid)
        return;
    if (cookie == ParseCookieUnknown)
    {
        InvalidateFrom(line);
        return;
    }
    const std::size_t at = static_cast<std::size_t>(line);
    // Replacing a known entry leaves the entries after it known; they are not checked against the
    // new value here.
    if (line < m_nValid)
    {
        m_vEntries[at] = cookie;
        return;
    }
    // Past the changed lines, an unchanged state makes every old entry after it hold.
    const bool converged =
        line + 1 >= m_nCleanFrom && at < m_vEntries.size() && m_vEntries[at] == cookie;
    if (at < m_vEntries.size())
        m_vEntries[at] = cookie;
    else
        m_vEntries.push_back(cookie);
    m_nValid = converged ? static_cast<int>(m_vEntries.size()) : line + 1;
    // The mark is cleared because InvalidateFrom and Resize only raise it; one left from a
    // finished edit would delay the comparison after the next.
    if (static_cast<std::size_t>(m_nValid) == m_vEntries.size())
        m_nCleanFrom = 0; // no old entries left
}

void CCookieCache::KeepOldEntries(bool keep)
{
    m_bKeepOld = keep;
    if (!keep)
        m_vEntries.resize(static_cast<std::size_t>(m_nValid));
}

void CCookieCache::Forget(int line)
{
    line = std::max(line, 0);
    if (line >= m_nValid)
        return;
    // Old entries beyond the known ones belong to an earlier edit; mixed with the ones about
    // to become old they would no longer follow from a single comparison.
    if (!m_bKeepOld || static_cast<std::size_t>(m_nValid) < m_vEntries.size())
    {
        m_vEntries.resize(static_cast<std::size_t>(m_bKeepOld ? m_nValid : line));
        m_nCleanFrom = 0;
    }
    m_nValid = line;
}

void CCookieCache::InvalidateFrom(int line)
{
    line = std::max(line, 0);
    Forget(line);
    if (static_cast<std::size_t>(line) < m_vEntries.size())
        m_nCleanFrom = std::max(m_nCleanFrom, line + 1);
}

void CCookieCache::Resize(int count, int keep)
{
    count = std::max(count, 0);
    const int delta = count - m_nCount;
    keep = std::clamp(keep, 0, count);
    Forget(keep);
    const std::size_t at = static_cast<std::size_t>(keep);
    // After Forget the entries from `keep` on are all stale, so dropping them costs only a longer
    // recomputation. In the erasing branch delta is negative, and the unsigned at - delta comes
    // out as the sum: 4 and -2 give 6.
    if (delta != 0 && at < m_vEntries.size())
    {
        if (keep >= m_nCount || m_vEntries.size() - at > MaxShifted)
            m_vEntries.resize(at);
        else if (delta > 0)
            // The new lines come before the old entry of the line that was split: its end is
            // now the end of the last new line.
            m_vEntries.insert(m_vEntries.begin() + static_cast<std::ptrdiff_t>(at),
                              static_cast<std::size_t>(delta), ParseCookieUnknown);
        else
            // The joined line ends where the last of the removed ones did.
            m_vEntries.erase(m_vEntries.begin() + static_cast<std::ptrdiff_t>(at),
                             m_vEntries.begin() + static_cast<std::ptrdiff_t>(
                                                      std::min(m_vEntries.size(), at - delta)));
        if (m_nCleanFrom > keep)
            m_nCleanFrom = std::max(keep, m_nCleanFrom + delta);
    }
    if (m_vEntries.size() > static_cast<std::size_t>(count))
        m_vEntries.resize(static_cast<std::size_t>(count));
    m_nCount = count;
    if (at < m_vEntries.size())
        m_nCleanFrom = std::max(m_nCleanFrom, keep + std::max(delta, 0) + 1);
}

CLineWidthCache::CLineWidthCache(int count, std::size_t chunkFill)
    : m_nChunkFill(chunkFill < 1 ? 1 : chunkFill)
{
    m_nCount = count < 0 ? 0 : count;
    m_nStale = m_nCount;
    for (std::size_t done = 0; done < static_cast<std::size_t>(m_nCount); done += m_nChunkFill)
        m_chunks.emplace_back(std::min(m_nChunkFill, static_cast<std::size_t>(m_nCount) - done),
                              -1);
    Rebuild();
}

void CLineWidthCache::Rebuild()
{
    // Oversized chunks are cut and empty ones dropped; sizes stay between 1 and twice the fill.
    std::vector<std::vector<int>> chunks;
    chunks.reserve(m_chunks.size() + 1);
    for (std::vector<int>& chunk : m_chunks)
    {
        if (chunk.size() <= 2 * m_nChunkFill)
        {
            if (!chunk.empty())
                chunks.push_back(std::move(chunk));
            continue;
        }
        for (std::size_t i = 0; i < chunk.size(); i += m_nChunkFill)
            chunks.emplace_back(chunk.begin() + static_cast<std::ptrdiff_t>(i),
                                chunk.begin() + static_cast<std::ptrdiff_t>(
                                                    std::min(chunk.size(), i + m_nChunkFill)));
    }
    m_chunks.swap(chunks);
    m_tree.assign(m_chunks.size() + 1, 0);
    // Each node passes its finished sum on to its parent, so the tree is made in one pass; i & (~i
    // + 1) is the lowest set bit of i. Chunk sizes 3, 5, 2, 4 give the nodes 3, 8, 2, 14.
    for (std::size_t i = 1; i <= m_chunks.size(); ++i)
    {
        m_tree[i] += static_cast<int>(m_chunks[i - 1].size());
        const std::size_t parent = i + (i & (~i + 1));
        if (parent <= m_chunks.size())
            m_tree[parent] += m_tree[i];
    }
}

void CLineWidthCache::AddToSize(std::size_t chunk, int delta)
{
    for (std::size_t i = chunk + 1; i < m_tree.size(); i += i & (~i + 1))
        m_tree[i] += delta;
}

void CLineWidthCache::Locate(int line, std::size_t& chunk, std::size_t& offset) const
{
    // Insert relies on this to append at the end; Get, Set and Erase do not ask for a line past
    // the last one.
    if (line >= m_nCount)
    {
        chunk = m_chunks.empty() ? 0 : m_chunks.size() - 1;
        offset = m_chunks.empty() ? 0 : m_chunks.back().size();
        return;
    }
    // Descend the tree to the first chunk whose running total passes `line`.
    std::size_t pos = 0;
    int rest = line;
    std::size_t step = 1;
    while (step * 2 < m_tree.size())
        step *= 2;
    for (; step > 0; step /= 2)
    {
        if (pos + step < m_tree.size() && m_tree[pos + step] <= rest)
        {
            pos += step;
            rest -= m_tree[pos];
        }
    }
    chunk = pos;
    offset = static_cast<std::size_t>(rest);
}

int CLineWidthCache::Get(int line) const
{
    if (line < 0 || line >= m_nCount)
        return -1;
    std::size_t chunk = 0;
    std::size_t offset = 0;
    Locate(line, chunk, offset);
    return m_chunks[chunk][offset];
}

void CLineWidthCache::Forget(int width)
{
    if (width < 0)
    {
        --m_nStale;
        return;
    }
    // A width whose count falls to 0 has to leave the map, because GetLargest takes the last key
    // as the widest line.
    auto it = m_widthCounts.find(width);
    if (it != m_widthCounts.end() && --it->second == 0)
        m_widthCounts.erase(it);
}

void CLineWidthCache::RunInParts(unsigned parts, const std::function<void(unsigned)>& run)
{
    std::vector<std::thread> threads;
    unsigned here = parts; // parts from here on run on this thread: no thread was to be had
    for (unsigned i = 1; i < parts; ++i)
    {
        try
        {
            threads.emplace_back(run, i);
        }
        catch (const std::system_error&)
        {
            // If the thread for part 3 of 4 cannot be started, parts 1 and 2 keep their threads,
            // and parts 0 and 3 run here.
            here = i;
            break;
        }
    }
    run(0);
    for (unsigned i = here; i < parts; ++i)
        run(i);
    // The threads have to be joined before the vector goes, as destroying a joinable thread ends
    // the program.
    for (std::thread& t : threads)
        t.join();
}

void CLineWidthCache::Remember(int width)
{
    if (width < 0)
        ++m_nStale;
    else
        ++m_widthCounts[width];
}

void CLineWidthCache::Set(int line, int width)
{
    if (line < 0 || line >= m_nCount)
        return;
    // All negative widths become -1, so that marking a stale entry stale again ends at the
    // comparison below and is not counted twice.
    if (width < 0)
        width = -1;
    std::size_t chunk = 0;
    std::size_t offset = 0;
    Locate(line, chunk, offset);
    int& slot = m_chunks[chunk][offset];
    if (slot == width)
        return;
    Forget(slot);
    Remember(width);
    slot = width;
}

int CLineWidthCache::CountOfWidth(int width) const
{
    auto it = m_widthCounts.find(width);
    return it == m_widthCounts.end() ? 0 : it->second;
}

void CLineWidthCache::Insert(int at, int count)
{
    if (count <= 0)
        return;
    at = std::clamp(at, 0, m_nCount);
    // A cache without lines has no chunk for Locate to point at, so an empty one is made, with the
    // unused node 0 and one node for its size.
    if (m_chunks.empty())
    {
        m_chunks.emplace_back();
        m_tree.assign(2, 0);
    }
    std::size_t chunk = 0;
    std::size_t offset = 0;
    Locate(at, chunk, offset);
    std::vector<int>& target = m_chunks[chunk];
    target.insert(target.begin() + static_cast<std::ptrdiff_t>(offset),
                  static_cast<std::size_t>(count), -1);
    m_nCount += count;
    m_nStale += count;
    // A chunk grown past its limit is cut up; that happens once per chunk fill of inserted lines.
    if (target.size() > 2 * m_nChunkFill)
        Rebuild();
    else
        AddToSize(chunk, count);
}

void CLineWidthCache::Erase(int at, int count)
{
    // Lines before the first are taken off the count: at -2 with count 5 removes the three lines
    // from 0 on.
    if (at < 0)
    {
        count += at;
        at = 0;
    }
    count = std::min(count, m_nCount - at);
    if (count <= 0)
        return;
    // Chunks left empty stay until the next re-chunking; lookups step over them.
    while (count > 0)
    {
        std::size_t chunk = 0;
        std::size_t offset = 0;
        // `at` stays the same because the lines after the removed ones move up to it. Locate needs
        // the tree and m_nCount up to date, so both change in each pass; as it steps over empty
        // chunks, each pass removes at least one line.
        Locate(at, chunk, offset);
        std::vector<int>& target = m_chunks[chunk];
        const std::size_t n = std::min(static_cast<std::size_t>(count), target.size() - offset);
        for (std::size_t i = offset; i < offset + n; ++i)
            Forget(target[i]);
        target.erase(target.begin() + static_cast<std::ptrdiff_t>(offset),
                     target.begin() + static_cast<std::ptrdiff_t>(offset + n));
        AddToSize(chunk, -static_cast<int>(n));
        m_nCount -= static_cast<int>(n);
        count -= static_cast<int>(n);
    }
}
