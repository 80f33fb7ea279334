#pragma once
// CLineStore keeps the lines of one text: an array of line records with a gap at the last
// edit point, so that adding or removing lines near it moves no other record.
//
// A line's text is either a block of its own, sized by the capacity rule (a multiple of 16
// strictly above the length it was made for), or, after loading, a run inside one of the
// large blocks the file was read into. A loaded line gets its own block when it first grows.

#include <cstddef>
#include <cstdint>
#include <vector>

// Most characters a line may hold (and most bytes a loaded file may have), chosen so that a
// capacity rounded up to the next 16 still fits in 32 bits.
constexpr std::int32_t kMaxLineLength = 0x7FFFFFEF;

struct LineInfo
{
    char* m_pcText;          // not NUL-terminated
    std::int32_t m_nLength;  // characters in use
    std::uint32_t m_dwFlags; // LineFlags, plus kLineOwnsBlock
};

class CLineStore
{
public:
    // Set on a record whose text is a block of its own. Its capacity is stored in front of it.
    static constexpr std::uint32_t kLineOwnsBlock = 0x80000000;

    CLineStore() = default;
    CLineStore(const CLineStore&) = delete;
    CLineStore& operator=(const CLineStore&) = delete;
    ~CLineStore();

    static std::int32_t CapacityFor(std::int32_t length) { return (length / 16 + 1) * 16; }

    int Count() const { return m_nCount; }
    int Length(int line) const { return At(line).m_nLength; }
    const char* Chars(int line) const { return At(line).m_pcText; }
    std::uint32_t Flags(int line) const { return At(line).m_dwFlags & ~kLineOwnsBlock; }
    void SetFlags(int line, std::uint32_t flags);
    // The lines whose flags are not all clear, in ascending order: bookmark searches look at
    // these instead of every line. Records enter here only through SetFlags.
    const std::vector<int>& FlaggedLines() const { return m_vFlagged; }
    // Size of the line's own block; 0 while its text still lies in a load block.
    int Capacity(int line) const;

    // A new record with a block of its own, before the record at index (index == Count()
    // appends).
    void Insert(int index, const char* text, int length);
    void Append(int line, const char* text, int length);
    // Puts characters in at pos; the line grows by the same rule as when appending.
    void InsertChars(int line, int pos, const char* text, int length);
    void Truncate(int line, int length);
    // Removes the characters [start, end) of one line.
    void EraseChars(int line, int start, int end);
    // Frees and removes count records from first on.
    void Remove(int first, int count);
    void Clear();
    void Swap(CLineStore& other) noexcept;

    // Loading: the file's bytes go into blocks the store owns, and each line refers to its
    // run in them. Null when memory runs out.
    char* NewLoadBlock(std::size_t size);
    // Room for at least n records appended at the end; null when memory runs out. The
    // records are filled in by the caller and then taken in with CommitAppend.
    LineInfo* AppendSpace(int n);
    void CommitAppend(int n)
    {
        m_nGapStart += n;
        m_nGapLength -= n;
        m_nCount += n;
    }
    // After loading into room reserved from an estimate: gives back the free records at the
    // end beyond `keep` (untouched, they take no memory, but a gap moved later into the text
    // would carry the lines after it out to the end of that room). Only while the gap is at
    // the end, as it is after loading.
    void ReleaseSpareRoom(int keep);

    // The line's text lies in a load block, followed there by `separator` and directly by the
    // next line's text: saving may write the run straight from the block.
    bool IsLoadedRun(int line, const char* separator, int separatorLength) const
    {
        if (line + 1 >= m_nCount)
            return false;
        const LineInfo& r = At(line);
        const LineInfo& next = At(line + 1);
        // Loaded lines only shrink in place, so an unchanged length means unchanged text,
        // and the bytes up to the next line are the ones read from the file.
        const char* end = r.m_pcText + r.m_nLength;
        if (((r.m_dwFlags | next.m_dwFlags) & kLineOwnsBlock) ||
            next.m_pcText != end + separatorLength)
            return false;
        for (int i = 0; i < separatorLength; ++i)
            if (end[i] != separator[i])
                return false;
        return true;
    }

    bool CheckInvariants() const;

private:
    const LineInfo& At(int line) const
    {
        return m_pRecords[line < m_nGapStart ? line : line + m_nGapLength];
    }
    LineInfo& At(int line) { return m_pRecords[line < m_nGapStart ? line : line + m_nGapLength]; }
    void MoveGap(int index);
    bool Grow(int needed);
    bool InLoadBlock(const char* p, std::size_t length) const;

    void FreeRecords();
    // Keeps m_vFlagged in step when records are inserted or removed at `at`.
    void ShiftFlagged(int at, int delta);

    LineInfo* m_pRecords = nullptr;
    int m_nCount = 0;
    int m_nGapStart = 0;
    int m_nGapLength = 0;
    int m_nOwnBlocks = 0;         // lines with a block of their own: none right after loading
    bool m_bLargeRecords = false; // m_pRecords is a large block, not from malloc
    struct LoadBlock
    {
        char* m_pData;
        std::size_t m_nSize;
        bool m_bLarge;
    };
    std::vector<LoadBlock> m_loadBlocks;
    std::vector<int> m_vFlagged;
};
