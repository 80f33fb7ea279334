#include "textbuffer/LineStore.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/File.h"

namespace
{
// An own block holds its capacity in front of the text.
constexpr std::size_t kHeader = sizeof(std::int32_t);
// From this size on, file images and line tables come from the system's large blocks.
constexpr std::size_t kLargeBlock = 8 << 20;

char* NewOwnBlock(std::int32_t capacity)
{
    char* block = static_cast<char*>(std::malloc(kHeader + static_cast<std::size_t>(capacity)));
    if (!block)
        std::abort(); // no recovery path: the text cannot be kept consistent without memory
    std::memcpy(block, &capacity, kHeader);
    return block + kHeader;
}

std::int32_t OwnCapacity(const char* text)
{
    std::int32_t capacity;
    std::memcpy(&capacity, text - kHeader, kHeader);
    return capacity;
}

void FreeOwnBlock(char* text)
{
    std::free(text - kHeader);
}
} // namespace

CLineStore::~CLineStore()
{
    Clear();
}

void CLineStore::SetFlags(int line, std::uint32_t flags)
{
    LineInfo& r = At(line);
    r.m_dwFlags = (r.m_dwFlags & kLineOwnsBlock) | (flags & ~kLineOwnsBlock);
    auto it = std::lower_bound(m_vFlagged.begin(), m_vFlagged.end(), line);
    const bool listed = it != m_vFlagged.end() && *it == line;
    if ((flags & ~kLineOwnsBlock) && !listed)
        m_vFlagged.insert(it, line);
    else if (!(flags & ~kLineOwnsBlock) && listed)
        m_vFlagged.erase(it);
}

void CLineStore::ShiftFlagged(int at, int delta)
{
    // Bookmarked lines are few; everything after the edit point moves by the same amount.
    auto it = std::lower_bound(m_vFlagged.begin(), m_vFlagged.end(), at);
    if (delta < 0)
    {
        auto gone = std::lower_bound(it, m_vFlagged.end(), at - delta);
        it = m_vFlagged.erase(it, gone);
    }
    for (; it != m_vFlagged.end(); ++it)
        *it += delta;
}

int CLineStore::Capacity(int line) const
{
    const LineInfo& r = At(line);
    return (r.m_dwFlags & kLineOwnsBlock) ? OwnCapacity(r.m_pcText) : 0;
}

void CLineStore::Insert(int index, const char* text, int length)
{
    assert(index >= 0 && index <= m_nCount && length >= 0 && length <= kMaxLineLength);
    MoveGap(index);
    if (m_nGapLength == 0 && !Grow(1))
        std::abort();
    char* block = NewOwnBlock(CapacityFor(length));
    if (length > 0)
        std::memcpy(block, text, static_cast<std::size_t>(length));
    m_pRecords[m_nGapStart++] = LineInfo{block, length, kLineOwnsBlock};
    --m_nGapLength;
    ++m_nCount;
    ++m_nOwnBlocks;
    ShiftFlagged(index, 1);
}

void CLineStore::Append(int line, const char* text, int length)
{
    if (length <= 0)
        return;
    LineInfo& r = At(line);
    std::int32_t newLength = r.m_nLength + length;
    assert(length <= kMaxLineLength - r.m_nLength);
    bool owns = (r.m_dwFlags & kLineOwnsBlock) != 0;
    if (!owns || newLength > OwnCapacity(r.m_pcText))
    {
        char* block = NewOwnBlock(CapacityFor(newLength));
        if (r.m_nLength > 0)
            std::memcpy(block, r.m_pcText, static_cast<std::size_t>(r.m_nLength));
        if (owns)
            FreeOwnBlock(r.m_pcText);
        else
            ++m_nOwnBlocks;
        r.m_pcText = block;
        r.m_dwFlags |= kLineOwnsBlock;
    }
    std::memcpy(r.m_pcText + r.m_nLength, text, static_cast<std::size_t>(length));
    r.m_nLength = newLength;
}

void CLineStore::InsertChars(int line, int pos, const char* text, int length)
{
    if (length <= 0)
        return;
    const int oldLength = At(line).m_nLength;
    assert(pos >= 0 && pos <= oldLength);
    // The text cannot lie in this line: callers pass text of their own or of the history.
    Append(line, text, length); // makes the room, in this line's own block
    LineInfo& r = At(line);
    if (pos < oldLength)
    {
        std::memmove(r.m_pcText + pos + length, r.m_pcText + pos,
                     static_cast<std::size_t>(oldLength - pos));
        std::memcpy(r.m_pcText + pos, text, static_cast<std::size_t>(length));
    }
}

void CLineStore::Truncate(int line, int length)
{
    LineInfo& r = At(line);
    assert(length >= 0 && length <= r.m_nLength);
    r.m_nLength = length;
}

void CLineStore::EraseChars(int line, int start, int end)
{
    LineInfo& r = At(line);
    assert(start >= 0 && start <= end && end <= r.m_nLength);
    if (end < r.m_nLength)
        std::memmove(r.m_pcText + start, r.m_pcText + end,
                     static_cast<std::size_t>(r.m_nLength - end));
    r.m_nLength -= end - start;
}

void CLineStore::Remove(int first, int count)
{
    assert(first >= 0 && count >= 0 && first + count <= m_nCount);
    if (count == 0)
        return;
    MoveGap(first);
    LineInfo* removed = m_pRecords + m_nGapStart + m_nGapLength;
    for (int i = 0; i < count; ++i)
        if (removed[i].m_dwFlags & kLineOwnsBlock)
        {
            FreeOwnBlock(removed[i].m_pcText);
            --m_nOwnBlocks;
        }
    m_nGapLength += count;
    m_nCount -= count;
    ShiftFlagged(first, -count);
}

void CLineStore::Clear()
{
    for (int i = 0; m_nOwnBlocks > 0 && i < m_nCount; ++i)
    {
        LineInfo& r = At(i);
        if (r.m_dwFlags & kLineOwnsBlock)
        {
            FreeOwnBlock(r.m_pcText);
            --m_nOwnBlocks;
        }
    }
    FreeRecords();
    m_nCount = m_nGapStart = m_nGapLength = 0;
    for (LoadBlock& b : m_loadBlocks)
    {
        if (b.m_bLarge)
            FreeLargeBlock(b.m_pData, b.m_nSize);
        else
            std::free(b.m_pData);
    }
    m_loadBlocks.clear();
    m_loadBlocks.shrink_to_fit();
    m_vFlagged.clear();
}

void CLineStore::Swap(CLineStore& other) noexcept
{
    std::swap(m_pRecords, other.m_pRecords);
    std::swap(m_nCount, other.m_nCount);
    std::swap(m_nGapStart, other.m_nGapStart);
    std::swap(m_nGapLength, other.m_nGapLength);
    std::swap(m_nOwnBlocks, other.m_nOwnBlocks);
    std::swap(m_bLargeRecords, other.m_bLargeRecords);
    m_loadBlocks.swap(other.m_loadBlocks);
    m_vFlagged.swap(other.m_vFlagged);
}

char* CLineStore::NewLoadBlock(std::size_t size)
{
    m_loadBlocks.reserve(m_loadBlocks.size() + 1);
    bool large = size >= kLargeBlock;
    char* data = static_cast<char*>(large ? AllocateLargeBlock(size)
                                          : std::malloc(std::max<std::size_t>(size, 1)));
    if (data)
        m_loadBlocks.push_back(LoadBlock{data, size, large});
    return data;
}

LineInfo* CLineStore::AppendSpace(int n)
{
    MoveGap(m_nCount);
    if (m_nGapLength < n && !Grow(n))
        return nullptr;
    return m_pRecords + m_nGapStart;
}

void CLineStore::ReleaseSpareRoom(int keep)
{
    if (m_nGapStart != m_nCount || m_nGapLength <= keep || !m_pRecords)
        return;
    std::size_t oldBytes = (static_cast<std::size_t>(m_nCount) + m_nGapLength) * sizeof(LineInfo);
    std::size_t newBytes = (static_cast<std::size_t>(m_nCount) + keep) * sizeof(LineInfo);
    if (m_bLargeRecords)
    {
        void* block = m_pRecords;
        if (!ResizeLargeBlock(block, oldBytes, newBytes))
            return; // keeps the room: still a valid array
        m_pRecords = static_cast<LineInfo*>(block);
    }
    else if (newBytes > 0)
    {
        auto* records = static_cast<LineInfo*>(std::realloc(m_pRecords, newBytes));
        if (!records)
            return;
        m_pRecords = records;
    }
    else
        return;
    m_nGapLength = keep;
}

void CLineStore::MoveGap(int index)
{
    if (index == m_nGapStart)
        return;
    if (m_nGapLength > 0)
    {
        if (index < m_nGapStart)
            std::memmove(m_pRecords + index + m_nGapLength, m_pRecords + index,
                         static_cast<std::size_t>(m_nGapStart - index) * sizeof(LineInfo));
        else
            std::memmove(m_pRecords + m_nGapStart, m_pRecords + m_nGapStart + m_nGapLength,
                         static_cast<std::size_t>(index - m_nGapStart) * sizeof(LineInfo));
    }
    m_nGapStart = index;
}

bool CLineStore::Grow(int needed)
{
    // Grow by half the count (at least 4096 records), so that adding lines one by one
    // costs a constant amount per line.
    std::size_t oldTotal = static_cast<std::size_t>(m_nCount) + m_nGapLength;
    std::size_t gap = std::max<std::size_t>(
        {static_cast<std::size_t>(needed), 4096, static_cast<std::size_t>(m_nCount) / 2});
    std::size_t newTotal = static_cast<std::size_t>(m_nCount) + gap;
    std::size_t oldBytes = oldTotal * sizeof(LineInfo);
    std::size_t newBytes = newTotal * sizeof(LineInfo);
    LineInfo* records;
    // A large array stays one, even where giving back room after a load made it smaller.
    if (m_bLargeRecords)
    {
        void* block = m_pRecords;
        if (!ResizeLargeBlock(block, oldBytes, newBytes))
            return false;
        records = static_cast<LineInfo*>(block);
    }
    else if (newBytes < kLargeBlock)
    {
        records = static_cast<LineInfo*>(std::realloc(m_pRecords, newBytes));
        if (!records)
            return false;
    }
    else
    {
        records = static_cast<LineInfo*>(AllocateLargeBlock(newBytes));
        if (!records)
            return false;
        if (oldBytes > 0)
            std::memcpy(records, m_pRecords, oldBytes);
        std::free(m_pRecords);
        m_bLargeRecords = true;
    }
    std::size_t tail = oldTotal - m_nGapStart - m_nGapLength;
    if (tail > 0)
        std::memmove(records + newTotal - tail, records + m_nGapStart + m_nGapLength,
                     tail * sizeof(LineInfo));
    m_pRecords = records;
    m_nGapLength = static_cast<int>(newTotal - m_nCount);
    return true;
}

void CLineStore::FreeRecords()
{
    if (m_bLargeRecords)
        FreeLargeBlock(m_pRecords,
                       (static_cast<std::size_t>(m_nCount) + m_nGapLength) * sizeof(LineInfo));
    else
        std::free(m_pRecords);
    m_pRecords = nullptr;
    m_bLargeRecords = false;
}

bool CLineStore::InLoadBlock(const char* p, std::size_t length) const
{
    for (const LoadBlock& b : m_loadBlocks)
        if (p >= b.m_pData && p + length <= b.m_pData + b.m_nSize)
            return true;
    return false;
}

bool CLineStore::CheckInvariants() const
{
    if (m_nCount < 0 || m_nGapStart < 0 || m_nGapLength < 0 || m_nGapStart > m_nCount)
        return false;
    if ((m_nCount > 0 || m_nGapLength > 0) && !m_pRecords)
        return false;
    int own = 0;
    std::size_t flagged = 0;
    for (int i = 0; i < m_nCount; ++i)
    {
        const LineInfo& r = At(i);
        if (r.m_dwFlags & ~kLineOwnsBlock)
        {
            if (flagged >= m_vFlagged.size() || m_vFlagged[flagged] != i)
                return false;
            ++flagged;
        }
        if (!r.m_pcText || r.m_nLength < 0 || r.m_nLength > kMaxLineLength)
            return false;
        if (r.m_dwFlags & kLineOwnsBlock)
        {
            ++own;
            std::int32_t capacity = OwnCapacity(r.m_pcText);
            if (capacity < 16 || capacity % 16 != 0 || capacity < r.m_nLength)
                return false;
        }
        else if (!InLoadBlock(r.m_pcText, static_cast<std::size_t>(r.m_nLength)))
            return false;
    }
    return own == m_nOwnBlocks && flagged == m_vFlagged.size();
}
