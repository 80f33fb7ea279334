#pragma once
// A sequence of per-line values held in chunks of at most a few thousand, so that putting in or
// taking out lines anywhere moves one chunk's entries and the chunks' start indexes, not every
// entry after the change: in a file of millions of lines a line break stays cheap.

#include <algorithm>
#include <cstddef>
#include <vector>

template <class T> class CChunkedVector
{
public:
    static constexpr std::size_t kFill = 2048; // a chunk is cut in two past twice this

    std::size_t size() const { return m_nSize; }
    bool empty() const { return m_nSize == 0; }
    void clear()
    {
        m_chunks.clear();
        m_starts.clear();
        m_nSize = 0;
    }
    void assign(std::size_t count, const T& value)
    {
        clear();
        for (std::size_t done = 0; done < count; done += kFill)
            m_chunks.emplace_back(std::min(kFill, count - done), value);
        m_nSize = count;
        Restart(0);
    }
    T& operator[](std::size_t i)
    {
        const std::size_t c = ChunkOf(i);
        return m_chunks[c][i - m_starts[c]];
    }
    // Puts `count` copies of value before index `at` (at == size(): at the end).
    void insert(std::size_t at, std::size_t count, const T& value)
    {
        if (count == 0)
            return;
        if (m_chunks.empty())
        {
            assign(count, value);
            return;
        }
        const std::size_t c = at >= m_nSize ? m_chunks.size() - 1 : ChunkOf(at);
        std::vector<T>& chunk = m_chunks[c];
        chunk.insert(chunk.begin() + static_cast<std::ptrdiff_t>(at - m_starts[c]), count, value);
        m_nSize += count;
        Split(c);
    }
    // Takes out the entries [first, first + count).
    void erase(std::size_t first, std::size_t count)
    {
        count = std::min(count, m_nSize - std::min(first, m_nSize));
        while (count > 0)
        {
            const std::size_t c = ChunkOf(first);
            std::vector<T>& chunk = m_chunks[c];
            const std::size_t offset = first - m_starts[c];
            const std::size_t n = std::min(count, chunk.size() - offset);
            chunk.erase(chunk.begin() + static_cast<std::ptrdiff_t>(offset),
                        chunk.begin() + static_cast<std::ptrdiff_t>(offset + n));
            m_nSize -= n;
            count -= n;
            if (chunk.empty())
                m_chunks.erase(m_chunks.begin() + static_cast<std::ptrdiff_t>(c));
            Restart(c);
        }
    }
    // Calls f(index, value) for every entry in order.
    template <class F> void ForEach(F f)
    {
        std::size_t i = 0;
        for (std::vector<T>& chunk : m_chunks)
            for (T& value : chunk)
                f(i++, value);
    }

private:
    std::size_t ChunkOf(std::size_t i) const
    {
        const auto it = std::upper_bound(m_starts.begin(), m_starts.end(), i);
        return static_cast<std::size_t>(it - m_starts.begin()) - 1;
    }
    void Split(std::size_t c)
    {
        std::vector<T>& chunk = m_chunks[c];
        if (chunk.size() > 2 * kFill)
        {
            std::vector<T> tail(chunk.begin() + static_cast<std::ptrdiff_t>(kFill), chunk.end());
            chunk.resize(kFill);
            m_chunks.insert(m_chunks.begin() + static_cast<std::ptrdiff_t>(c) + 1, std::move(tail));
            Split(c + 1);
        }
        Restart(c);
    }
    // The start indexes from chunk c on.
    void Restart(std::size_t c)
    {
        m_starts.resize(m_chunks.size());
        std::size_t start = c == 0 ? 0 : m_starts[c - 1] + m_chunks[c - 1].size();
        for (std::size_t i = c; i < m_chunks.size(); ++i)
        {
            m_starts[i] = start;
            start += m_chunks[i].size();
        }
    }

    std::vector<std::vector<T>> m_chunks;
    std::vector<std::size_t> m_starts;
    std::size_t m_nSize = 0;
};
