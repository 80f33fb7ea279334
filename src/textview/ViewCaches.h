#pragma once
// The two per-line caches of a text view. Both are sized to the buffer's line count and react
// to an edit in time that does not depend on the length of the file.

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "textview/ColorScheme.h"

// Parser state at the end of each line. Line i's state depends on every line above it, so the
// known entries always form a prefix: "valid up to line N". Marking entries from a line on as
// stale, or changing the number of lines there, only moves that mark.
//
// On request the stale entries are kept as they were: once the recomputation below an edit
// reaches a line past the changed ones whose new state equals its old one, every old entry
// after it holds again and the mark moves back to where it was, so an edit costs re-parsing
// only as far as the states change.
class CCookieCache
{
public:
    explicit CCookieCache(int count) : m_nCount(count < 0 ? 0 : count) {}

    int GetCount() const { return m_nCount; }
    // Entries below this one are known; the rest read as ParseCookieUnknown.
    int GetValidCount() const { return m_nValid; }
    ParseCookie Get(int line) const
    {
        return line >= 0 && line < m_nValid ? m_vEntries[static_cast<std::size_t>(line)]
                                            : ParseCookieUnknown;
    }
    // Stores an entry. Storing past the first stale entry keeps nothing: such an entry would
    // be recomputed from the same states anyway. With old entries kept, storing the first
    // stale entry may make the old entries after it known again (see above).
    void Set(int line, ParseCookie cookie);
    // Whether stale entries are kept for that comparison (off at first).
    void KeepOldEntries(bool keep);
    // Entries from `line` on become stale (the text of `line` changed); the count stays.
    void InvalidateFrom(int line);
    // New line count after lines were added after `keep` or lines after it were joined onto
    // it; the first `keep` entries stay, the others are stale.
    void Resize(int count, int keep);

private:
    // Makes the entries from `line` on stale.
    void Forget(int line);

    // Old entries moved per change of line count at most; past it they are dropped, so an
    // edit's cost stays bounded in a huge file.
    static constexpr std::size_t MaxShifted = 1u << 20;

    int m_nCount;
    int m_nValid = 0;
    // Known entries, then the old ones kept for the comparison.
    std::vector<ParseCookie> m_vEntries;
    // Lines from here on have the text their old entry was computed from.
    int m_nCleanFrom = 0;
    bool m_bKeepOld = false;
};

// Width of each line in screen columns (-1 while not computed). The entries are held in chunks
// of at most a thousand with a Fenwick tree over the chunk sizes, so that finding a line and
// inserting or removing lines anywhere costs time logarithmic in the file, and a count of lines
// per width tells the widest line without looking at every line.
class CLineWidthCache
{
public:
    // `chunkFill` entries go into each chunk; a chunk is cut up once it holds twice as many.
    explicit CLineWidthCache(int count, std::size_t chunkFill = 512);

    int GetCount() const { return m_nCount; }
    int Get(int line) const;
    // width -1 marks the entry stale.
    void Set(int line, int width);
    // Inserts `count` stale entries before `at`.
    void Insert(int at, int count);
    void Erase(int at, int count);
    // Computes every stale entry with compute(line), in line order.
    template <class Compute> void FillStale(Compute compute)
    {
        int line = 0;
        for (std::vector<int>& chunk : m_chunks)
        {
            if (m_nStale == 0)
                return;
            for (int& w : chunk)
            {
                if (w < 0)
                {
                    w = compute(line);
                    --m_nStale;
                    Remember(w);
                }
                ++line;
            }
        }
    }

    // The same, the chunks split into `parts` runs measured at once, each on a thread of its
    // own (the first on this one): measure(first, last, widths) puts the widths of the lines
    // [first, last] into widths[0 ...], and must be safe to run beside itself.
    template <class Measure> void FillStaleInParts(unsigned parts, Measure measure)
    {
        if (m_nStale == 0 || m_chunks.empty())
            return;
        parts = std::clamp<unsigned>(parts, 1, static_cast<unsigned>(m_chunks.size()));
        std::vector<int> firstLine(m_chunks.size() + 1, 0);
        for (std::size_t c = 0; c < m_chunks.size(); ++c)
            firstLine[c + 1] = firstLine[c] + static_cast<int>(m_chunks[c].size());
        struct Part
        {
            std::vector<int> tally; // widths below kTallied
            std::vector<int> wide;  // the others
            int filled = 0;
        };
        std::vector<Part> results(parts);
        const auto run = [&](unsigned i)
        {
            Part& part = results[i];
            part.tally.assign(kTallied, 0);
            std::vector<int> widths;
            const std::size_t from = m_chunks.size() * i / parts;
            const std::size_t to = m_chunks.size() * (i + 1) / parts;
            for (std::size_t c = from; c < to; ++c)
            {
                std::vector<int>& chunk = m_chunks[c];
                if (std::none_of(chunk.begin(), chunk.end(), [](int w) { return w < 0; }))
                    continue;
                widths.resize(chunk.size());
                measure(firstLine[c], firstLine[c + 1] - 1, widths.data());
                for (std::size_t k = 0; k < chunk.size(); ++k)
                    if (chunk[k] < 0 && widths[k] >= 0)
                    {
                        chunk[k] = widths[k];
                        ++part.filled;
                        if (widths[k] < kTallied)
                            ++part.tally[static_cast<std::size_t>(widths[k])];
                        else
                            part.wide.push_back(widths[k]);
                    }
            }
        };
        RunInParts(parts, run);
        for (const Part& part : results)
        {
            m_nStale -= part.filled;
            for (std::size_t w = 0; w < part.tally.size(); ++w)
                if (part.tally[w] != 0)
                    m_widthCounts[static_cast<int>(w)] += part.tally[w];
            for (int w : part.wide)
                ++m_widthCounts[w];
        }
    }

    // Sets the entries [first, first + count) to compute(line), walking the chunks once.
    template <class Compute> void SetRun(int first, int count, Compute compute)
    {
        first = std::max(first, 0);
        count = std::min(count, m_nCount - first);
        if (count <= 0)
            return;
        std::size_t chunk = 0;
        std::size_t offset = 0;
        Locate(first, chunk, offset);
        // Widths are tallied first: one map update per distinct width instead of per line.
        std::vector<int> tally;
        for (int i = 0; i < count; ++chunk, offset = 0)
        {
            std::vector<int>& entries = m_chunks[chunk];
            for (; offset < entries.size() && i < count; ++offset, ++i)
            {
                const int width = std::max(compute(first + i), -1);
                int& slot = entries[offset];
                if (slot == width)
                    continue;
                Forget(slot);
                slot = width;
                if (width < 0 || width >= kTallied)
                    Remember(width);
                else
                {
                    if (tally.size() <= static_cast<std::size_t>(width))
                        tally.resize(static_cast<std::size_t>(width) + 1);
                    ++tally[static_cast<std::size_t>(width)];
                }
            }
        }
        for (std::size_t w = 0; w < tally.size(); ++w)
            if (tally[w] != 0)
                m_widthCounts[static_cast<int>(w)] += tally[w];
    }

    int GetStaleCount() const { return m_nStale; }
    // The largest computed width, 0 when none is computed.
    int GetLargest() const { return m_widthCounts.empty() ? 0 : m_widthCounts.rbegin()->first; }
    // How many computed entries have this width (for checks).
    int CountOfWidth(int width) const;

private:
    static constexpr int kTallied = 4096; // widths below this are tallied in SetRun
    // Runs run(0) ... run(parts - 1) on threads of their own where they can be had, the first
    // on this one, and returns when all have finished.
    static void RunInParts(unsigned parts, const std::function<void(unsigned)>& run);
    std::size_t m_nChunkFill;

    // The chunk holding `line` and the line's offset in it; for line == count, the end of
    // the last chunk.
    void Locate(int line, std::size_t& chunk, std::size_t& offset) const;
    void AddToSize(std::size_t chunk, int delta);
    void Rebuild(); // re-chunks the entries and remakes the tree
    void Forget(int width);
    void Remember(int width);

    std::vector<std::vector<int>> m_chunks;
    std::vector<int> m_tree; // 1-based Fenwick tree of the chunk sizes
    int m_nCount = 0;
    int m_nStale = 0;
    std::map<int, int> m_widthCounts;
};
