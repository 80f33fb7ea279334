#pragma once
// CLineStore keeps the lines of one text: one 8-byte record per line, held in leaves of at
// most kLeafCapacity records, with a small index of the line each leaf starts at. Adding or
// removing a line moves records inside one leaf only, so its cost does not grow with the
// text; reading a line by index costs two compares while it lies in the leaf read last, so a
// walk over the lines stays a plain loop.
//
// A line's text is either a block of its own, sized by the capacity rule (a multiple of 16
// strictly above the length it was made for), or, after loading, a run inside the block the
// file was read into, or, after inserting many lines at once, a place in one block shared by
// the lines of that insertion. A loaded or shared line gets its own block when it first grows.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

// Most characters a line may hold (and most bytes a loaded file may have), chosen so that a
// capacity rounded up to the next 16 still fits in 32 bits.
constexpr std::int32_t kMaxLineLength = 0x7FFFFFEF;

class CLineStore
{
public:
    // A loaded line: bit 0 set, its length in bits 1 to 31 and its offset in the load block
    // in bits 32 to 63. Otherwise the address of the line's own block, whose header holds
    // its capacity and length in front of the text.
    using Record = std::uint64_t;

    CLineStore() = default;
    CLineStore(const CLineStore&) = delete;
    CLineStore& operator=(const CLineStore&) = delete;
    ~CLineStore();

    static std::int32_t CapacityFor(std::int32_t length) { return (length / 16 + 1) * 16; }

    int Count() const { return m_nCount; }
    int Length(int line) const { return LengthOf(At(line)); }
    const char* Chars(int line) const { return CharsOf(At(line)); }
    std::uint32_t Flags(int line) const;
    void SetFlags(int line, std::uint32_t flags);
    // Size of the line's own block; 0 while its text still lies in the load block or a
    // shared one.
    int Capacity(int line) const;

    // A new record with a block of its own, before the record at index (index == Count()
    // appends).
    void Insert(int index, const char* text, int length);
    // New records for the lines, before the record at index; the records are placed leaf by
    // leaf, so many lines cost one lookup, and their texts share a block or a few.
    void InsertLines(int index, const std::vector<std::string_view>& lines);
    // Lines handed over one at a time, in order, each read once.
    class ILineSource
    {
    public:
        // False once every line was fetched.
        virtual bool Next(const char*& chars, std::size_t& length) = 0;

    protected:
        ~ILineSource() = default;
    };
    // Room a line of that length takes in a shared block, and most room the lines of one
    // block may take together.
    static std::size_t SharedPlace(std::size_t length)
    {
        return (sizeof(OwnHeader) + length + kSharedUnit - 1) / kSharedUnit * kSharedUnit;
    }
    static constexpr std::size_t kSharedBlockRoom = (std::size_t{1} << 30) - 32;
    // InsertLines for n lines read from source, whose SharedPlace add up to room or less
    // (room at most kSharedBlockRoom): all their texts go into one shared block, copied as
    // they are read, without a list of the lines first.
    void InsertLines(int index, int n, std::size_t room, ILineSource& source);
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

    // Loading, into an empty store: the file's bytes go into one block the store owns, and
    // each line refers to its run there by offset, so the block may move while it grows.
    // Returns the block, resized to `size` with its bytes kept; null when memory runs out.
    char* ResizeLoadBlock(std::size_t size);
    // Room for at least n records appended at the end; null when memory runs out. The
    // records are filled in by the caller with LoadedRecord and taken in with CommitAppend.
    Record* AppendSpace(std::size_t n);
    // Records that fit before AppendSpace has to move them.
    std::size_t AppendRoom() const
    {
        return m_loadRecords.m_nSize / sizeof(Record) - m_nLoadRecords;
    }
    void CommitAppend(std::size_t n) { m_nLoadRecords += n; }
    // Ends loading: gives back unused room and makes the records the lines, which were cut
    // at `separator`.
    void FinishLoad(const char* separator, int separatorLength);
    static Record LoadedRecord(std::size_t offset, std::size_t length)
    {
        return (static_cast<Record>(offset) << 32) | (static_cast<Record>(length) << 1) | 1;
    }

    // The first line from `line` on that is not followed in the load block by `separator`
    // and directly by the next line's text: the lines [line, result) lie there as they were
    // read, each with that separator after it, and saving may write them in one piece.
    // The search stops at limit, so that its cost can be bounded.
    int LoadedRunEnd(int line, const char* separator, int separatorLength,
                     int limit = INT32_MAX) const;
    // The first line from `line` on (line + 1 at least, limit at most) that does not lie in
    // the same block as the line before it, in order and at most kRunGap bytes after its end:
    // the lines [line, result) are then one stretch of memory, to be scanned in one piece,
    // loaded lines and lines of one insertion alike. Bytes between the lines are no text.
    static constexpr int kRunGap = 16;
    int ContiguousRunEnd(int line, int limit) const;
    // The loaded lines were cut at this separator; false when nothing was loaded.
    bool WasLoadedWith(const char* separator, int separatorLength) const
    {
        return separatorLength == m_nLoadSeparatorLength &&
               std::memcmp(separator, m_aLoadSeparator,
                           static_cast<std::size_t>(separatorLength)) == 0;
    }

    // The first line from `from` on, or the last one from `from` down, whose flags share a
    // bit with mask; -1 when there is none. Leaves without flags are passed over whole, and
    // found through the summary of the leaves that have flags: a search does not walk the
    // list of leaves.
    int NextWithFlags(int from, std::uint32_t mask) const;
    int PrevWithFlags(int from, std::uint32_t mask) const;

    // Calls each(chars, length) for the lines [first, last] in order, leaf by leaf: a walk
    // over many lines without a lookup per line.
    template <class Each> void ForEachLine(int first, int last, Each each) const
    {
        if (first > last)
            return;
        int line = first;
        for (std::size_t k = FindLeaf(first); line <= last; ++k)
        {
            const Leaf& leaf = m_leaves[k];
            const int start = StartOf(k);
            const int end = std::min(last - start + 1, leaf.m_nCount);
            for (int i = line - start; i < end; ++i)
            {
                const Record r = leaf.m_pRecords[i];
                each(CharsOf(r), LengthOf(r));
            }
            line = start + end;
        }
    }

    bool CheckInvariants() const;

private:
    struct Leaf
    {
        Record* m_pRecords;
        std::uint32_t* m_pFlags; // null while every line of the leaf has flags 0
        int m_nCount;
        int m_nCapacity; // 0: a slice of the loaded records, not owned
    };
    // In front of a line's text, in its own block or in a shared one. In a shared block the
    // capacity is negative: minus the header's distance from the block's start, in units of
    // kSharedUnit bytes, so that the line can let go of its share.
    struct OwnHeader
    {
        std::int32_t m_nCapacity;
        std::int32_t m_nLength;
    };
    // The start of a block shared by the lines of one insertion: how many of them still
    // have their text there.
    struct SharedHeader
    {
        std::size_t m_nLines;
        std::size_t m_nSize; // bytes, this header included
        bool m_bLarge;       // from the system's large blocks, not from malloc
    };
    static void FreeShared(SharedHeader* shared);
    static constexpr std::size_t kSharedUnit = alignof(OwnHeader);
    static bool IsShared(Record r) { return HeaderOf(r)->m_nCapacity < 0; }
    // Frees a line's own block, or gives up its share of a shared one.
    static void FreeOwnText(Record r);
    static SharedHeader* SharedOf(const OwnHeader* header)
    {
        return reinterpret_cast<SharedHeader*>(
            const_cast<char*>(reinterpret_cast<const char*>(header)) -
            static_cast<std::size_t>(-static_cast<std::int64_t>(header->m_nCapacity)) *
                kSharedUnit);
    }

    static bool IsLoaded(Record r) { return (r & 1) != 0; }
    static OwnHeader* HeaderOf(Record r)
    {
        return reinterpret_cast<OwnHeader*>(static_cast<std::uintptr_t>(r));
    }
    static Record NewOwnBlock(std::int32_t capacity, const char* text, int length);
    int LengthOf(Record r) const
    {
        return IsLoaded(r) ? static_cast<int>((r >> 1) & 0x7FFFFFFF) : HeaderOf(r)->m_nLength;
    }
    const char* CharsOf(Record r) const
    {
        return IsLoaded(r) ? m_pLoadBlock + (r >> 32)
                           : reinterpret_cast<const char*>(HeaderOf(r) + 1);
    }

    Record At(int line) const
    {
        unsigned offset = static_cast<unsigned>(line - m_nHintStart);
        if (offset < static_cast<unsigned>(m_nHintCount))
            return m_pHintRecords[offset];
        const int place = Seek(line);
        return m_pHintRecords[place];
    }
    // Points the hint at the leaf holding line and returns the line's place in it.
    int Seek(int line) const;
    // The leaf a line is in (the last leaf for line == Count()), and where it starts.
    std::size_t FindLeaf(int line) const;
    int StartOf(std::size_t leaf) const
    {
        return m_starts[leaf] + (static_cast<std::ptrdiff_t>(leaf) > m_nShiftAfter ? m_nShift : 0);
    }
    // Records that the lines of leaf changed in number by delta.
    void Shifted(std::size_t leaf, int delta);
    void FlushShift();
    void RecomputeStarts(std::size_t from);
    void InvalidateHint() const { m_nHintCount = 0; }
    Record& Mutable(int line);

    char* TextOf(Record r) const { return const_cast<char*>(CharsOf(r)); }
    void SetLength(Record& r, int length);
    // Frees the texts of n records in a row that are going: the lines of one shared block let
    // go of it at once, without each reading its header.
    void FreeRecordTexts(const Record* records, int n);
    void MakeOwnLeaf(Leaf& leaf, int capacity);
    void FreeLeaf(Leaf& leaf);
    std::uint32_t* FlagsOf(Leaf& leaf);
    void InsertRecord(int index, Record r);
    // Leaf i gives its upper half to a new leaf after it.
    void SplitLeaf(std::size_t i);
    // A small leaf joins a neighbour, so that many deletions do not leave many tiny leaves.
    void MergeSmallLeaf(std::size_t i);

    void FreeLoadParts();

    // The summary of the leaves with flags: bit k of m_flagLeaves is set while leaf k has a
    // flags array (a line of it has or had flags), bit w of m_flagWords while word w of
    // m_flagLeaves is not 0. SetFlags keeps it; a change to the list of leaves (split, merged,
    // removed, loaded) marks it stale, and the next search makes it again.
    void FlagSummaryChanged() { m_bFlagSummaryStale = true; }
    void RebuildFlagSummary() const;
    void MarkFlagLeaf(std::size_t k, bool bFlagged) const;
    // The first leaf from k on, or the last one from k down, with flags; m_leaves.size() when
    // there is none.
    std::size_t NextFlagLeaf(std::size_t k) const;
    std::size_t PrevFlagLeaf(std::size_t k) const;

    std::vector<Leaf> m_leaves;
    std::vector<int> m_starts; // the first line of each leaf, before the pending shift
    // The leaves after m_nShiftAfter start m_nShift lines later than m_starts says: edits in
    // one place add up there instead of touching every later start.
    std::ptrdiff_t m_nShiftAfter = 0;
    int m_nShift = 0;
    int m_nCount = 0;
    int m_nOwnBlocks = 0; // lines with a block of their own: none right after loading

    // The leaf read last: lines [m_nHintStart, m_nHintStart + m_nHintCount).
    mutable const Record* m_pHintRecords = nullptr;
    mutable int m_nHintStart = 0;
    mutable int m_nHintCount = 0;
    mutable std::size_t m_nHintLeaf = 0;

    // Memory from malloc, or from the system's large blocks from a size on.
    struct RawBlock
    {
        void* m_pData = nullptr;
        std::size_t m_nSize = 0;
        bool m_bLarge = false;
        bool Resize(std::size_t size);
        void Free();
    };
    RawBlock m_loadBlock;
    char* m_pLoadBlock = nullptr; // m_loadBlock's bytes
    RawBlock m_loadRecords;       // the leaves made at loading are slices of these records
    std::size_t m_nLoadRecords = 0;
    char m_aLoadSeparator[2] = {};
    int m_nLoadSeparatorLength = 0; // 0: nothing was loaded

    mutable std::vector<std::uint64_t> m_flagLeaves;
    mutable std::vector<std::uint64_t> m_flagWords;
    mutable bool m_bFlagSummaryStale = true;
};
