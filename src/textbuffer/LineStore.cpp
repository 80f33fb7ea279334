/*
 * Keeps a text as a sequence of lines. Each line is a 64-bit record that holds either an offset
 * into the block the file was read into or the address of a header with the text behind it.
 * Records sit in leaves, m_starts gives each leaf's first line, and lookups go through FindLeaf
 * and a remembered leaf. Loading fills the block and the records through ResizeLoadBlock and
 * AppendSpace, then FinishLoad cuts the records into leaves. Later edits copy a leaf or a line out
 * of the load only when it must change in a way its place cannot take.
 */
#include "textbuffer/LineStore.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "os/File.h"

namespace
{
// From this size on, file images and record arrays come from the system's large blocks.
constexpr std::size_t kLargeBlock = 8 << 20;
// Leaves made at loading hold this many records; a leaf of its own holds twice as many, so
// that an insertion moves at most 16 KB of records.
constexpr int kLoadedLeaf = 1024;
// That is 2048 records. A full leaf splits into two of 1024, and a merge yields at most 1024, so a
// leaf fresh from either takes another 1024 lines before it splits.
constexpr int kLeafCapacity = 2 * kLoadedLeaf;
// A leaf this small joins a neighbour when the two fit in half a leaf.
constexpr int kSmallLeaf = kLeafCapacity / 8;

// The buffer has no recovery path when memory runs out: its text could not stay consistent.
void* MustAllocate(std::size_t size)
{
    void* p = std::malloc(size);
    if (!p)
        std::abort();
    return p;
}

// The array has the full leaf capacity whatever the leaf holds at first, and its contents are not
// initialised: only the first m_nCount records of a leaf may be read.
CLineStore::Record* NewRecords()
{
    return static_cast<CLineStore::Record*>(
        MustAllocate(sizeof(CLineStore::Record) * static_cast<std::size_t>(kLeafCapacity)));
}

// Zeroed memory means "no flags", so a new array can be attached to a leaf without visiting its
// lines.
std::uint32_t* NewFlags(int capacity)
{
    void* p = std::calloc(static_cast<std::size_t>(capacity), sizeof(std::uint32_t));
    if (!p)
        std::abort();
    return static_cast<std::uint32_t*>(p);
}
} // namespace

// On failure the fields stay as they were, so the caller can go on with the old block. On success
// the block may have moved, and pointers into it are no longer valid.
bool CLineStore::RawBlock::Resize(std::size_t size)
{
    if (size == m_nSize && m_pData)
        return true;
    // realloc with size 0 may free the block and return null, which would look like a failure.
    size = std::max<std::size_t>(size, 1);
    // A block that has become large stays large even when it shrinks below kLargeBlock, so the
    // flag names the allocator it came from.
    if (m_bLarge)
    {
        void* block = m_pData;
        if (!ResizeLargeBlock(block, m_nSize, size))
            return false;
        m_pData = block;
    }
    else if (size >= kLargeBlock)
    {
        // The two allocators cannot extend each other's blocks, so growing past the limit takes a
        // new block, a copy and a free, in that order: the old text is still there if the
        // allocation fails.
        void* block = AllocateLargeBlock(size);
        if (!block)
            return false;
        if (m_nSize > 0)
            std::memcpy(block, m_pData, std::min(m_nSize, size));
        std::free(m_pData);
        m_pData = block;
        m_bLarge = true;
    }
    else
    {
        void* block = std::realloc(m_pData, size);
        if (!block)
            return false;
        m_pData = block;
    }
    m_nSize = size;
    return true;
}

// m_nSize must still be the size of the block, because the release of a large block is given it.
void CLineStore::RawBlock::Free()
{
    if (m_bLarge)
        FreeLargeBlock(m_pData, m_nSize);
    else
        std::free(m_pData);
    *this = RawBlock();
}

CLineStore::~CLineStore()
{
    Clear();
}

// The text follows the header directly, and the record is the header's address. The capacity must
// be at least the length. The caller keeps m_nOwnBlocks, since a new block may replace one already
// counted.
CLineStore::Record CLineStore::NewOwnBlock(std::int32_t capacity, const char* text, int length)
{
    auto* header = static_cast<OwnHeader*>(
        MustAllocate(sizeof(OwnHeader) + static_cast<std::size_t>(capacity)));
    header->m_nCapacity = capacity;
    header->m_nLength = length;
    if (length > 0)
        std::memcpy(header + 1, text, static_cast<std::size_t>(length));
    return static_cast<Record>(reinterpret_cast<std::uintptr_t>(header));
}

// Remembers the leaf it finds, so that neighbouring lines are reached without a search. The hint
// is written even for const callers, so threads sharing a store need a lock for reading too.
int CLineStore::Seek(int line) const
{
    const std::size_t k = FindLeaf(line);
    const Leaf& leaf = m_leaves[k];
    m_nHintLeaf = k;
    m_nHintStart = StartOf(k);
    m_nHintCount = leaf.m_nCount;
    m_pHintRecords = leaf.m_pRecords;
    return line - m_nHintStart;
}

// Accepts line == m_nCount as well, which gives the last leaf: an insertion at the end of the text
// needs it.
std::size_t CLineStore::FindLeaf(int line) const
{
    assert(!m_leaves.empty() && line >= 0 && line <= m_nCount);
    // One unsigned comparison tests both ends: a line before the hinted leaf gives a negative
    // difference, which turns into a huge number. A count of 0 matches no line.
    if (static_cast<unsigned>(line - m_nHintStart) < static_cast<unsigned>(m_nHintCount))
        return m_nHintLeaf;
    // The last leaf whose start is not after the line; no leaf is empty.
    std::size_t lo = 1, hi = m_leaves.size();
    while (lo < hi)
    {
        std::size_t mid = (lo + hi) / 2;
        if (StartOf(mid) <= line)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo - 1;
}

// Records that the leaves after this one have moved by delta lines, without touching their starts.
// Repeated edits in one leaf only add to m_nShift: three new lines in leaf 5 leave a shift of 3
// waiting after leaf 5. Until FlushShift, m_starts is out of date for the later leaves.
void CLineStore::Shifted(std::size_t leaf, int delta)
{
    // Only one shift can wait at a time, so one that belongs after another leaf is written out
    // first.
    if (m_nShift != 0 && m_nShiftAfter != static_cast<std::ptrdiff_t>(leaf))
        FlushShift();
    m_nShiftAfter = static_cast<std::ptrdiff_t>(leaf);
    m_nShift += delta;
    m_nCount += delta;
    InvalidateHint();
}

// Must run before leaves are inserted or erased, because m_nShiftAfter is a leaf index, and before
// m_starts is read or recomputed directly.
void CLineStore::FlushShift()
{
    if (m_nShift != 0)
    {
        int* starts = m_starts.data();
        const std::size_t n = m_starts.size();
        for (std::size_t j = static_cast<std::size_t>(m_nShiftAfter) + 1; j < n; ++j)
            starts[j] += m_nShift;
    }
    m_nShift = 0;
    m_nShiftAfter = 0;
}

// Builds each start from the leaf before it, so the starts below from must already be right.
void CLineStore::RecomputeStarts(std::size_t from)
{
    assert(m_nShift == 0);
    for (std::size_t j = from; j < m_leaves.size(); ++j)
        m_starts[j] = j == 0 ? 0 : m_starts[j - 1] + m_leaves[j - 1].m_nCount;
}

// The reference points into the leaf's record array and is good only until that array is moved or
// freed. Writing through it changes a loaded leaf's slice in place, which is fine as long as the
// number of records stays the same.
CLineStore::Record& CLineStore::Mutable(int line)
{
    const int place = Seek(line);
    return m_leaves[m_nHintLeaf].m_pRecords[place];
}

// A leaf without an array has no flags at all, so a text without flags costs no memory for them.
std::uint32_t CLineStore::Flags(int line) const
{
    unsigned place = static_cast<unsigned>(line - m_nHintStart);
    if (place >= static_cast<unsigned>(m_nHintCount))
        place = static_cast<unsigned>(Seek(line));
    const std::uint32_t* flags = m_leaves[m_nHintLeaf].m_pFlags;
    return flags ? flags[place] : 0;
}

// Creates the leaf's array with its first nonzero flag and frees it when the last one is cleared,
// keeping the summary in step if it is current. An array can still be all zeros when Remove took
// the flagged lines; searches then find nothing in it and go on.
void CLineStore::SetFlags(int line, std::uint32_t flags)
{
    const int place = Seek(line);
    Leaf& leaf = m_leaves[m_nHintLeaf];
    if (!leaf.m_pFlags)
    {
        if (flags == 0)
            return;
        FlagsOf(leaf);
        if (!m_bFlagSummaryStale)
            MarkFlagLeaf(m_nHintLeaf, true);
    }
    // Only a change from nonzero to zero can empty the array, so other calls skip the scan of the
    // leaf.
    const bool bCleared = flags == 0 && leaf.m_pFlags[place] != 0;
    leaf.m_pFlags[place] = flags;
    if (!bCleared)
        return;
    // The leaf's last flag gone: the leaf leaves the summary.
    for (int i = 0; i < leaf.m_nCount; ++i)
        if (leaf.m_pFlags[i] != 0)
            return;
    std::free(leaf.m_pFlags);
    leaf.m_pFlags = nullptr;
    if (!m_bFlagSummaryStale)
        MarkFlagLeaf(m_nHintLeaf, false);
}

// Does not touch the summary: a caller that may create an array here has to mark the leaf or
// declare the summary stale.
std::uint32_t* CLineStore::FlagsOf(Leaf& leaf)
{
    // A loaded leaf cannot grow, so its count is enough. MakeOwnLeaf enlarges the array when the
    // leaf gets room.
    if (!leaf.m_pFlags)
        leaf.m_pFlags = NewFlags(leaf.m_nCapacity > 0 ? leaf.m_nCapacity : leaf.m_nCount);
    return leaf.m_pFlags;
}

// Loaded lines and lines in shared blocks give 0: neither can grow where it lies. The header of a
// shared line holds a negative number here, hence the max.
int CLineStore::Capacity(int line) const
{
    const Record r = At(line);
    return IsLoaded(r) ? 0 : std::max(HeaderOf(r)->m_nCapacity, 0);
}

void CLineStore::SetLength(Record& r, int length)
{
    // In a loaded record, bits 1 to 31 are the length and the upper 32 bits the offset, so only
    // the length field is replaced. No range check is made: a negative length would spill into the
    // offset.
    if (IsLoaded(r))
        r = (r & ~(static_cast<Record>(0x7FFFFFFF) << 1)) | (static_cast<Record>(length) << 1);
    else
        HeaderOf(r)->m_nLength = length;
}

// Releases the text of one line that is not loaded. m_nOwnBlocks is left alone, since Append puts
// another own block in its place.
void CLineStore::FreeOwnText(Record r)
{
    OwnHeader* header = HeaderOf(r);
    if (header->m_nCapacity >= 0)
    {
        std::free(header);
        return;
    }
    // A shared block lives until its last line has let go of it, so one remaining line keeps the
    // whole block.
    SharedHeader* shared = SharedOf(header);
    if (--shared->m_nLines == 0)
        FreeShared(shared);
}

void CLineStore::FreeShared(SharedHeader* shared)
{
    if (shared->m_bLarge)
        FreeLargeBlock(shared, shared->m_nSize);
    else
        std::free(shared);
}

// Releases the texts of n records and takes them off m_nOwnBlocks, which counts lines with text
// outside the load, not allocations. The records themselves keep their old values, so the caller
// must drop or overwrite them.
void CLineStore::FreeRecordTexts(const Record* records, int n)
{
    for (int i = 0; i < n;)
    {
        const Record r = records[i];
        if (IsLoaded(r))
        {
            ++i;
            continue;
        }
        --m_nOwnBlocks;
        if (!IsShared(r))
        {
            std::free(HeaderOf(r));
            ++i;
            continue;
        }
        // The records that follow and point into the same block are lines of it: no own
        // block lies inside a shared one.
        SharedHeader* shared = SharedOf(HeaderOf(r));
        // Both ends are taken before the count goes down, as the block may be freed at the end of
        // this pass.
        const auto from = reinterpret_cast<std::uintptr_t>(shared);
        const std::uintptr_t to = from + shared->m_nSize;
        int k = i + 1;
        // The address alone settles it, so the headers of the following lines need not be read.
        // For three lines of one block at i = 5, k ends at 8, the counter has dropped by 1 and
        // then 2, and the block loses 3 lines at once.
        while (k < n && !IsLoaded(records[k]) && records[k] > from && records[k] < to)
            ++k;
        m_nOwnBlocks -= k - i - 1;
        const auto lines = static_cast<std::size_t>(k - i);
        i = k;
        if ((shared->m_nLines -= lines) == 0)
            FreeShared(shared);
    }
}

void CLineStore::Insert(int index, const char* text, int length)
{
    assert(index >= 0 && index <= m_nCount && length >= 0 && length <= kMaxLineLength);
    InsertRecord(index, NewOwnBlock(CapacityFor(length), text, length));
    ++m_nOwnBlocks;
}

namespace
{
// A stretch of a list of lines, as a source.
class CListSource : public CLineStore::ILineSource
{
public:
    CListSource(const std::string_view* lines) : m_pLines(lines) {}
    // Has no end of its own: the caller must ask for no more lines than the list has left. The
    // characters stay those of the list and are only borrowed.
    bool Next(const char*& chars, std::size_t& length) override
    {
        chars = m_pLines->data();
        length = m_pLines->size();
        ++m_pLines;
        return true;
    }

private:
    const std::string_view* m_pLines;
};
} // namespace

void CLineStore::InsertLines(int index, const std::vector<std::string_view>& lines)
{
    // The lines go in by blocks of at most kSharedBlockRoom (one longer line has a block to
    // itself), so that the distances fit the headers.
    for (std::size_t i = 0; i < lines.size();)
    {
        // The do loop takes the first line whatever its size, so every round makes progress. A
        // line too long for a shared block comes out alone and, with n = 1, takes the one-by-one
        // path, which gives it its own block.
        std::size_t room = 0;
        std::size_t end = i;
        do
            room += SharedPlace(lines[end].size());
        while (++end < lines.size() && room + SharedPlace(lines[end].size()) <= kSharedBlockRoom);
        CListSource source(lines.data() + i);
        InsertLines(index, static_cast<int>(end - i), room, source);
        index += static_cast<int>(end - i);
        i = end;
    }
}

// Takes n lines from source and puts them before line index. In the bulk path the source must
// deliver all n and room must cover their places; in the one-by-one path a source that ends early
// just ends the insertion.
void CLineStore::InsertLines(int index, int n, std::size_t room, ILineSource& source)
{
    assert(index >= 0 && index <= m_nCount && n >= 0);
    const char* chars;
    std::size_t length;
    // For fewer than 256 lines, moving records within a leaf is cheap enough. An empty store has
    // no leaf to cut, so it goes this way too.
    if (n < kSmallLeaf || m_leaves.empty())
    {
        for (int i = 0; i < n && source.Next(chars, length); ++i)
            Insert(index + i, chars, static_cast<int>(length));
        return;
    }
    // m_starts is read directly below and leaves are inserted, so no shift may be waiting.
    FlushShift();
    std::size_t k = FindLeaf(index);
    if (m_leaves[k].m_nCapacity == 0)
        MakeOwnLeaf(m_leaves[k], kLeafCapacity);
    const int place = index - m_starts[k];
    // The records after the insertion point go after the new ones.
    Leaf& first = m_leaves[k];
    const int tailCount = first.m_nCount - place;
    std::vector<Record> tail(first.m_pRecords + place, first.m_pRecords + first.m_nCount);
    std::vector<std::uint32_t> tailFlags;
    if (first.m_pFlags)
        tailFlags.assign(first.m_pFlags + place, first.m_pFlags + first.m_nCount);
    // With place 0 the leaf is empty for a moment. It does not stay so: n is at least kSmallLeaf,
    // and put fills this leaf first.
    first.m_nCount = place;
    if (first.m_pFlags)
        std::memset(first.m_pFlags + place, 0,
                    static_cast<std::size_t>(kLeafCapacity - place) * sizeof(std::uint32_t));

    // New leaves are filled to three quarters, so that later edits do not split at once.
    constexpr int kFill = kLeafCapacity / 4 * 3;
    std::vector<Leaf> added;
    Leaf* leaf = &first;
    // Appends a record to the current leaf and opens a new one at 1536. Example: 4000 lines at
    // place 500 of a leaf of 1000 leave a tail of 500. The first leaf takes 1036 lines, and the
    // other 3464 records make leaves of 1536, 1536 and 392.
    auto put = [&](Record r, std::uint32_t flags)
    {
        if (leaf->m_nCount >= kFill)
        {
            added.push_back(Leaf{NewRecords(), nullptr, 0, kLeafCapacity});
            leaf = &added.back();
        }
        leaf->m_pRecords[leaf->m_nCount] = r;
        if (flags != 0)
            FlagsOf(*leaf)[leaf->m_nCount] = flags;
        else if (leaf->m_pFlags)
            leaf->m_pFlags[leaf->m_nCount] = 0;
        ++leaf->m_nCount;
    };
    added.reserve(static_cast<std::size_t>((n + tailCount) / kFill + 2));
    // The texts go one after another into one shared block, each line behind its header, so
    // that a large paste costs one allocation rather than one per line, and its lines lie in
    // order as loaded ones do.
    assert(room <= kSharedBlockRoom);
    const std::size_t size = sizeof(SharedHeader) + room;
    // A large block from the system's large blocks: huge pages save most page faults.
    auto* block = static_cast<char*>(size >= kLargeBlock ? AllocateLargeBlock(size) : nullptr);
    // If the system has no large block to give, the ordinary allocator serves. The choice is kept
    // in the header, because FreeShared must release the block the same way.
    const bool large = block != nullptr;
    if (!large)
        block = static_cast<char*>(MustAllocate(size));
    auto* shared = reinterpret_cast<SharedHeader*>(block);
    shared->m_nLines = static_cast<std::size_t>(n);
    shared->m_nSize = size;
    shared->m_bLarge = large;
    std::size_t offset = sizeof(SharedHeader);
    for (int i = 0; i < n; ++i)
    {
        [[maybe_unused]] const bool got = source.Next(chars, length);
        assert(got && length <= static_cast<std::size_t>(kMaxLineLength));
        const std::size_t place = SharedPlace(length);
        assert(offset + place <= size);
        auto* header = reinterpret_cast<OwnHeader*>(block + offset);
        // The negative capacity marks the line as shared and gives its distance from the block's
        // start in units of kSharedUnit. The offset must therefore be a nonzero multiple of that
        // unit: 0 would read as a block of its own, and a remainder would lead back to the wrong
        // address.
        header->m_nCapacity = -static_cast<std::int32_t>(offset / kSharedUnit);
        header->m_nLength = static_cast<std::int32_t>(length);
        auto* text = reinterpret_cast<char*>(header + 1);
        if (length != 0)
            std::memcpy(text, chars, length);
        // The padding too is written: a scan over the block reads it.
        std::memset(text + length, 0, place - sizeof(OwnHeader) - length);
        put(static_cast<Record>(reinterpret_cast<std::uintptr_t>(header)), 0);
        offset += place;
    }
    assert(offset <= size); // room may be a bound; the rest of the block stays unused
    for (int i = 0; i < tailCount; ++i)
        put(tail[static_cast<std::size_t>(i)],
            tailFlags.empty() ? 0 : tailFlags[static_cast<std::size_t>(i)]);
    m_nOwnBlocks += n;
    m_nCount += n;
    // The added leaves pass their arrays on to m_leaves by plain copy. The insertion may move the
    // vector, so first and leaf must not be used after it.
    const auto at = static_cast<std::ptrdiff_t>(k) + 1;
    m_leaves.insert(m_leaves.begin() + at, added.begin(), added.end());
    m_starts.insert(m_starts.begin() + at, added.size(), 0);
    FlagSummaryChanged();
    RecomputeStarts(k);
    InvalidateHint();
    // Only the last leaf written can be small; the ones before it were filled to 1536 or were
    // already fuller.
    const std::size_t last = k + added.size();
    if (last < m_leaves.size())
        MergeSmallLeaf(last);
}

// Takes over the record but does not count its text: Insert does that. A line at the border of two
// leaves goes to the front of the later one.
void CLineStore::InsertRecord(int index, Record r)
{
    if (m_leaves.empty())
    {
        m_leaves.push_back(Leaf{NewRecords(), nullptr, 0, kLeafCapacity});
        m_starts.push_back(0);
        FlagSummaryChanged();
        m_nShift = 0;
        m_nShiftAfter = 0;
        InvalidateHint();
    }
    std::size_t k = FindLeaf(index);
    int place = index - StartOf(k);
    if (m_leaves[k].m_nCapacity == 0)
        MakeOwnLeaf(m_leaves[k], kLeafCapacity); // a loaded leaf is at most half as large
    else if (m_leaves[k].m_nCount == m_leaves[k].m_nCapacity)
    {
        // A full leaf of 2048 becomes two of 1024. Place 1500 then turns into place 476 of the
        // second, while place 1024 stays at the end of the first.
        SplitLeaf(k);
        if (place > m_leaves[k].m_nCount)
        {
            place -= m_leaves[k].m_nCount;
            ++k;
        }
    }
    // Taken only now, because a split inserts into m_leaves and can move all leaves.
    Leaf& leaf = m_leaves[k];
    const std::size_t tail = static_cast<std::size_t>(leaf.m_nCount - place);
    std::memmove(leaf.m_pRecords + place + 1, leaf.m_pRecords + place, tail * sizeof(Record));
    leaf.m_pRecords[place] = r;
    if (leaf.m_pFlags)
    {
        std::memmove(leaf.m_pFlags + place + 1, leaf.m_pFlags + place,
                     tail * sizeof(std::uint32_t));
        // Entries past the leaf's count may hold old flags, so a new line's flag has to be written
        // even when it is 0.
        leaf.m_pFlags[place] = 0;
    }
    ++leaf.m_nCount;
    Shifted(k, 1);
}

// Loaded leaves are neighbouring slices of one array: adding a record in place would overwrite the
// first record of the next leaf. The copy gives the leaf room of its own. The capacity must not
// exceed kLeafCapacity, which is what NewRecords allocates.
void CLineStore::MakeOwnLeaf(Leaf& leaf, int capacity)
{
    assert(leaf.m_nCapacity == 0 && leaf.m_nCount <= capacity);
    Record* records = NewRecords();
    std::memcpy(records, leaf.m_pRecords, static_cast<std::size_t>(leaf.m_nCount) * sizeof(Record));
    leaf.m_pRecords = records; // the slice stays in the loaded records, unused
    if (leaf.m_pFlags)
    {
        std::uint32_t* flags = NewFlags(capacity);
        std::memcpy(flags, leaf.m_pFlags,
                    static_cast<std::size_t>(leaf.m_nCount) * sizeof(std::uint32_t));
        std::free(leaf.m_pFlags);
        leaf.m_pFlags = flags;
    }
    leaf.m_nCapacity = capacity;
    InvalidateHint();
}

// Frees the arrays, not the texts, so FreeRecordTexts must have run unless the records were copied
// elsewhere. A leaf with capacity 0 only borrows its records from m_loadRecords. The count of 0
// left behind is what Remove looks for.
void CLineStore::FreeLeaf(Leaf& leaf)
{
    if (leaf.m_nCapacity > 0)
        std::free(leaf.m_pRecords);
    std::free(leaf.m_pFlags);
    leaf = Leaf{nullptr, nullptr, 0, 0};
}

// Moves the upper half into a new leaf behind this one. The lines keep their numbers, so neither
// m_nCount nor the later starts change.
void CLineStore::SplitLeaf(std::size_t i)
{
    FlushShift();
    Leaf& a = m_leaves[i];
    const int half = a.m_nCount / 2;
    Leaf b{NewRecords(), nullptr, a.m_nCount - half, kLeafCapacity};
    std::memcpy(b.m_pRecords, a.m_pRecords + half,
                static_cast<std::size_t>(b.m_nCount) * sizeof(Record));
    if (a.m_pFlags)
    {
        b.m_pFlags = NewFlags(kLeafCapacity);
        std::memcpy(b.m_pFlags, a.m_pFlags + half,
                    static_cast<std::size_t>(b.m_nCount) * sizeof(std::uint32_t));
    }
    a.m_nCount = half;
    // Worked out before the insertions, after which the reference a may point to freed memory.
    const int startB = m_starts[i] + half;
    m_leaves.insert(m_leaves.begin() + static_cast<std::ptrdiff_t>(i) + 1, b);
    m_starts.insert(m_starts.begin() + static_cast<std::ptrdiff_t>(i) + 1, startB);
    FlagSummaryChanged();
    InvalidateHint();
}

// Keeps many removals from leaving a long row of tiny leaves. Of two neighbours that fit, the
// smaller is taken: with 200 lines here, 700 before and 600 after, the next leaf joins and makes
// 800. If neither fits, the leaf stays small.
void CLineStore::MergeSmallLeaf(std::size_t i)
{
    if (i >= m_leaves.size() || m_leaves[i].m_nCount >= kSmallLeaf)
        return;
    const int count = m_leaves[i].m_nCount;
    const auto fits = [&](std::size_t j)
    { return count + m_leaves[j].m_nCount <= kLeafCapacity / 2; };
    std::size_t lo;
    if (i > 0 && fits(i - 1) &&
        (i + 1 >= m_leaves.size() || m_leaves[i - 1].m_nCount <= m_leaves[i + 1].m_nCount))
        lo = i - 1;
    else if (i + 1 < m_leaves.size() && fits(i + 1))
        lo = i;
    else
        return;
    // Erasing a leaf shifts the indices after it, so a waiting shift would land on the wrong
    // leaves.
    FlushShift();
    Leaf& a = m_leaves[lo];
    Leaf& b = m_leaves[lo + 1];
    if (a.m_nCapacity == 0)
        MakeOwnLeaf(a, kLeafCapacity);
    std::memcpy(a.m_pRecords + a.m_nCount, b.m_pRecords,
                static_cast<std::size_t>(b.m_nCount) * sizeof(Record));
    if (a.m_pFlags || b.m_pFlags)
    {
        std::uint32_t* flags = FlagsOf(a);
        if (b.m_pFlags)
            std::memcpy(flags + a.m_nCount, b.m_pFlags,
                        static_cast<std::size_t>(b.m_nCount) * sizeof(std::uint32_t));
        else
            std::memset(flags + a.m_nCount, 0,
                        static_cast<std::size_t>(b.m_nCount) * sizeof(std::uint32_t));
    }
    a.m_nCount += b.m_nCount;
    // The texts now belong to the records copied into a, so only the arrays of b go.
    FreeLeaf(b);
    m_leaves.erase(m_leaves.begin() + static_cast<std::ptrdiff_t>(lo) + 1);
    m_starts.erase(m_starts.begin() + static_cast<std::ptrdiff_t>(lo) + 1);
    FlagSummaryChanged();
    InvalidateHint();
}

// text must not point into this same line: when the line grows, its old block is freed before text
// is copied.
void CLineStore::Append(int line, const char* text, int length)
{
    if (length <= 0)
        return;
    Record& r = Mutable(line);
    const int oldLength = LengthOf(r);
    const int newLength = oldLength + length;
    assert(length <= kMaxLineLength - oldLength);
    // A shared line has a negative capacity and so always moves to a block of its own, as a loaded
    // line does. Writing on in place would run into the text of the next line.
    if (IsLoaded(r) || newLength > HeaderOf(r)->m_nCapacity)
    {
        // Copies the old text while its block still exists. The own-block count rises only for a
        // loaded line, as any other was counted already.
        Record grown = NewOwnBlock(CapacityFor(newLength), CharsOf(r), oldLength);
        if (IsLoaded(r))
            ++m_nOwnBlocks;
        else
            FreeOwnText(r);
        r = grown;
    }
    std::memcpy(TextOf(r) + oldLength, text, static_cast<std::size_t>(length));
    HeaderOf(r)->m_nLength = newLength;
}

void CLineStore::InsertChars(int line, int pos, const char* text, int length)
{
    if (length <= 0)
        return;
    const int oldLength = Length(line);
    assert(pos >= 0 && pos <= oldLength);
    // The text cannot lie in this line: callers pass text of their own or of the history.
    Append(line, text, length); // makes the room, in this line's own block
    // The appended text serves only to get room and length. For "cd" at 2 in "abef", Append gives
    // "abefcd", the move gives "abefef" and the copy "abcdef".
    if (pos < oldLength)
    {
        char* chars = TextOf(At(line));
        std::memmove(chars + pos + length, chars + pos, static_cast<std::size_t>(oldLength - pos));
        std::memcpy(chars + pos, text, static_cast<std::size_t>(length));
    }
}

// The text and its room stay as they are, so a later Append to a line with its own block can reuse
// the space.
void CLineStore::Truncate(int line, int length)
{
    Record& r = Mutable(line);
    assert(length >= 0 && length <= LengthOf(r));
    SetLength(r, length);
}

// Works in place for all kinds of lines, since text that shrinks never leaves its room. Erasing 1
// to 3 of "abcdef" moves "def" to position 1 and sets the length to 4. In a loaded line this
// changes the load block itself.
void CLineStore::EraseChars(int line, int start, int end)
{
    Record& r = Mutable(line);
    const int length = LengthOf(r);
    assert(start >= 0 && start <= end && end <= length);
    if (end < length)
    {
        char* chars = TextOf(r);
        std::memmove(chars + start, chars + end, static_cast<std::size_t>(length - end));
    }
    SetLength(r, length - (end - start));
}

void CLineStore::Remove(int first, int count)
{
    assert(first >= 0 && count >= 0 && first + count <= m_nCount);
    if (count == 0)
        return;
    std::size_t k = FindLeaf(first);
    int place = first - StartOf(k);
    // Taking a whole leaf, even a single one, is left to the general path, because no leaf may
    // stay empty. With 1024 lines in the leaf, 24 from place 1000 are handled here, 25 are not.
    if (place + count < m_leaves[k].m_nCount ||
        (place > 0 && place + count == m_leaves[k].m_nCount))
    {
        // Within one leaf, which keeps some of its lines.
        Leaf& leaf = m_leaves[k];
        if (leaf.m_nCapacity == 0)
            MakeOwnLeaf(leaf, kLeafCapacity);
        // Before the move below, which overwrites these records.
        FreeRecordTexts(leaf.m_pRecords + place, count);
        const std::size_t tail = static_cast<std::size_t>(leaf.m_nCount - place - count);
        std::memmove(leaf.m_pRecords + place, leaf.m_pRecords + place + count,
                     tail * sizeof(Record));
        if (leaf.m_pFlags)
            std::memmove(leaf.m_pFlags + place, leaf.m_pFlags + place + count,
                         tail * sizeof(std::uint32_t));
        leaf.m_nCount -= count;
        Shifted(k, -count);
        MergeSmallLeaf(k);
        return;
    }
    FlushShift();
    const std::size_t firstLeaf = k;
    // Only the first leaf can start at a place above 0. Leaves are emptied but not erased inside
    // the loop, so the indices hold until the end.
    for (int left = count; left > 0; ++k, place = 0)
    {
        Leaf& leaf = m_leaves[k];
        const int n = std::min(left, leaf.m_nCount - place);
        FreeRecordTexts(leaf.m_pRecords + place, n);
        left -= n;
        // This can only be so with place 0. Testing it before MakeOwnLeaf saves copying a loaded
        // leaf that goes away entirely.
        if (n == leaf.m_nCount)
        {
            FreeLeaf(leaf); // an empty leaf, taken out below
            continue;
        }
        if (leaf.m_nCapacity == 0)
            MakeOwnLeaf(leaf, kLeafCapacity);
        const std::size_t tail = static_cast<std::size_t>(leaf.m_nCount - place - n);
        std::memmove(leaf.m_pRecords + place, leaf.m_pRecords + place + n, tail * sizeof(Record));
        if (leaf.m_pFlags)
            std::memmove(leaf.m_pFlags + place, leaf.m_pFlags + place + n,
                         tail * sizeof(std::uint32_t));
        leaf.m_nCount -= n;
    }
    const auto begin = m_leaves.begin() + static_cast<std::ptrdiff_t>(firstLeaf);
    const auto end = m_leaves.begin() + static_cast<std::ptrdiff_t>(k);
    m_leaves.erase(std::remove_if(begin, end, [](const Leaf& l) { return l.m_nCount == 0; }), end);
    // Only the size matters here; RecomputeStarts fills in the values from firstLeaf on.
    m_starts.resize(m_leaves.size());
    FlagSummaryChanged();
    m_nCount -= count;
    RecomputeStarts(firstLeaf);
    InvalidateHint();
    if (firstLeaf < m_leaves.size())
        MergeSmallLeaf(firstLeaf);
    if (firstLeaf > 0)
        MergeSmallLeaf(firstLeaf - 1);
}

// The load parts go last, because the records of loaded leaves are read from them in the loop.
void CLineStore::Clear()
{
    for (Leaf& leaf : m_leaves)
    {
        // A text with loaded lines only has nothing to free line by line, so its records need not
        // be walked. The counter reaches 0 through FreeRecordTexts itself.
        if (m_nOwnBlocks > 0)
            FreeRecordTexts(leaf.m_pRecords, leaf.m_nCount);
        FreeLeaf(leaf);
    }
    m_leaves.clear();
    m_leaves.shrink_to_fit();
    m_starts.clear();
    m_starts.shrink_to_fit();
    FlagSummaryChanged();
    m_nShift = 0;
    m_nShiftAfter = 0;
    m_nCount = 0;
    InvalidateHint();
    FreeLoadParts();
}

void CLineStore::FreeLoadParts()
{
    m_loadBlock.Free();
    m_pLoadBlock = nullptr;
    m_loadRecords.Free();
    m_nLoadRecords = 0;
    m_nLoadSeparatorLength = 0;
}

// Exchanges owners without copying text, so the remembered leaves stay right along with their
// vectors. The flag summaries are not exchanged but rebuilt at the next search. A new member that
// describes the lines has to be added here.
void CLineStore::Swap(CLineStore& other) noexcept
{
    m_leaves.swap(other.m_leaves);
    m_starts.swap(other.m_starts);
    std::swap(m_nShiftAfter, other.m_nShiftAfter);
    std::swap(m_nShift, other.m_nShift);
    std::swap(m_nCount, other.m_nCount);
    std::swap(m_nOwnBlocks, other.m_nOwnBlocks);
    std::swap(m_pHintRecords, other.m_pHintRecords);
    std::swap(m_nHintStart, other.m_nHintStart);
    std::swap(m_nHintCount, other.m_nHintCount);
    std::swap(m_nHintLeaf, other.m_nHintLeaf);
    std::swap(m_loadBlock, other.m_loadBlock);
    std::swap(m_pLoadBlock, other.m_pLoadBlock);
    std::swap(m_loadRecords, other.m_loadRecords);
    std::swap(m_nLoadRecords, other.m_nLoadRecords);
    std::swap(m_aLoadSeparator, other.m_aLoadSeparator);
    std::swap(m_nLoadSeparatorLength, other.m_nLoadSeparatorLength);
    FlagSummaryChanged();
    other.FlagSummaryChanged();
}

// Only for use before there are leaves. The block may move when it grows, which the records
// survive because they hold offsets; pointers from earlier calls do not. On null, m_pLoadBlock
// still names the old block.
char* CLineStore::ResizeLoadBlock(std::size_t size)
{
    assert(m_leaves.empty());
    if (!m_loadBlock.Resize(size))
        return nullptr;
    m_pLoadBlock = static_cast<char*>(m_loadBlock.m_pData);
    return m_pLoadBlock;
}

// Gives room for n records behind those counted in m_nLoadRecords but does not count them. The
// pointer is good until the next call, which may move the array. A full room of 4096 grows to 6144
// for one more record.
CLineStore::Record* CLineStore::AppendSpace(std::size_t n)
{
    assert(m_leaves.empty());
    const std::size_t room = m_loadRecords.m_nSize / sizeof(Record);
    if (m_nLoadRecords + n > room)
    {
        // Grow by half (at least 4096 records), so that records added one piece at a time
        // cost a constant amount each.
        std::size_t grown = std::max({m_nLoadRecords + n, room + room / 2, std::size_t{4096}});
        if (!m_loadRecords.Resize(grown * sizeof(Record)))
            return nullptr;
    }
    return static_cast<Record*>(m_loadRecords.m_pData) + m_nLoadRecords;
}

// Turns the loaded records into leaves without copying them. Capacity 0 marks each leaf as a slice
// of m_loadRecords. 2500 records give three leaves of 1024, 1024 and 452; none give an empty
// store.
void CLineStore::FinishLoad(const char* separator, int separatorLength)
{
    assert(separatorLength >= 1 && separatorLength <= 2);
    std::memcpy(m_aLoadSeparator, separator, static_cast<std::size_t>(separatorLength));
    m_nLoadSeparatorLength = separatorLength;
    assert(m_leaves.empty() && m_nLoadRecords <= static_cast<std::size_t>(kMaxLineLength));
    // Untouched room takes no memory, but a large block keeps its address space: give it back.
    if (m_nLoadRecords > 0)
        m_loadRecords.Resize(m_nLoadRecords * sizeof(Record)); // a failure keeps the room
    // Read after the resize, which may have moved the array: the leaves keep pointers into it.
    auto* records = static_cast<Record*>(m_loadRecords.m_pData);
    const std::size_t leaves = (m_nLoadRecords + kLoadedLeaf - 1) / kLoadedLeaf;
    m_leaves.reserve(leaves);
    m_starts.reserve(leaves);
    for (std::size_t i = 0; i < m_nLoadRecords; i += kLoadedLeaf)
    {
        const int n = static_cast<int>(std::min<std::size_t>(kLoadedLeaf, m_nLoadRecords - i));
        m_leaves.push_back(Leaf{records + i, nullptr, n, 0});
        m_starts.push_back(static_cast<int>(i));
    }
    m_nCount = static_cast<int>(m_nLoadRecords);
    FlagSummaryChanged();
    InvalidateHint();
}

// Returns the first line from line on, up to limit, that is not known to be unchanged and followed
// by the separator. The lines before it can be taken from the load block as one stretch, endings
// included. The last line of the text is never among them, having no next line to prove its
// ending.
int CLineStore::LoadedRunEnd(int line, const char* separator, int separatorLength, int limit) const
{
    // Loaded lines only shrink in place, and the bytes between two lines that were read one
    // after the other are the separator they were cut at. So a loaded line whose next line
    // begins exactly that separator after its end is unchanged and followed by its ending.
    if (!WasLoadedWith(separator, separatorLength) || line + 1 >= m_nCount)
        return line;
    std::size_t k = FindLeaf(line);
    int place = line - StartOf(k);
    Record r = m_leaves[k].m_pRecords[place];
    for (int i = line;; ++i)
    {
        if (i >= limit)
            return i;
        if (++place == m_leaves[k].m_nCount)
        {
            if (++k == m_leaves.size())
                return i;
            place = 0;
        }
        const Record next = m_leaves[k].m_pRecords[place];
        // With a two-byte separator, a line at offset 100 of length 10 needs its next line at 112.
        // Cut to 8 characters, it would need 110, so the run ends there. A removed line between
        // the two breaks the match as well.
        if (!IsLoaded(r) || !IsLoaded(next) ||
            (next >> 32) != (r >> 32) + static_cast<std::size_t>(LengthOf(r) + separatorLength))
            return i;
        r = next;
    }
}

namespace
{
// The first of flags[from, to) sharing a bit with mask, or -1; eight at a time where none does.
int FirstFlagged(const std::uint32_t* flags, int from, int to, std::uint32_t mask)
{
    int i = from;
    for (; i + 8 <= to; i += 8)
    {
        std::uint32_t any = 0;
        for (int j = 0; j < 8; ++j)
            any |= flags[i + j];
        if (any & mask)
            break;
    }
    for (; i < to; ++i)
        if (flags[i] & mask)
            return i;
    return -1;
}

// The last of flags[0, from] sharing a bit with mask, or -1.
int LastFlagged(const std::uint32_t* flags, int from, std::uint32_t mask)
{
    // i is one past the group to test. From 9, the group 9 to 2 is tested at once, and 1 and 0
    // singly.
    int i = from + 1;
    for (; i >= 8; i -= 8)
    {
        std::uint32_t any = 0;
        for (int j = 1; j <= 8; ++j)
            any |= flags[i - j];
        if (any & mask)
            break;
    }
    for (int j = i - 1; j >= 0; --j)
        if (flags[j] & mask)
            return j;
    return -1;
}
} // namespace

// Makes two levels of bits: one per leaf with a flag array, and one per nonzero word of the first
// level. Leaf 70 is bit 6 of word 1, and word 1 is bit 1 of the upper word 0. One upper word
// covers 4096 leaves, so long stretches without flags are skipped quickly.
void CLineStore::RebuildFlagSummary() const
{
    const std::size_t n = m_leaves.size();
    m_flagLeaves.assign((n + 63) / 64, 0);
    m_flagWords.assign((m_flagLeaves.size() + 63) / 64, 0);
    for (std::size_t k = 0; k < n; ++k)
        if (m_leaves[k].m_pFlags)
            m_flagLeaves[k / 64] |= std::uint64_t{1} << (k % 64);
    for (std::size_t w = 0; w < m_flagLeaves.size(); ++w)
        if (m_flagLeaves[w])
            m_flagWords[w / 64] |= std::uint64_t{1} << (w % 64);
    m_bFlagSummaryStale = false;
}

// Valid only while the summary is current, as its vectors are otherwise sized for other leaves.
// The upper bit is cleared only when no leaf of the word is left.
void CLineStore::MarkFlagLeaf(std::size_t k, bool bFlagged) const
{
    std::uint64_t& word = m_flagLeaves[k / 64];
    const std::uint64_t bit = std::uint64_t{1} << (k % 64);
    word = bFlagged ? word | bit : word & ~bit;
    const std::size_t w = k / 64;
    const std::uint64_t wordBit = std::uint64_t{1} << (w % 64);
    m_flagWords[w / 64] = word ? m_flagWords[w / 64] | wordBit : m_flagWords[w / 64] & ~wordBit;
}

// Gives the first leaf from k on with a flag array, or the number of leaves if there is none; k
// may lie past the end. From 5 with only leaf 70 flagged, word 0 is empty, the upper word leads to
// word 1, and its bit 6 gives 64 + 6.
std::size_t CLineStore::NextFlagLeaf(std::size_t k) const
{
    if (m_bFlagSummaryStale)
        RebuildFlagSummary();
    const std::size_t n = m_leaves.size();
    if (k >= n)
        return n;
    std::size_t w = k / 64;
    std::uint64_t bits = m_flagLeaves[w] & (~std::uint64_t{0} << (k % 64));
    if (!bits)
    {
        // The next word holding a leaf with flags, through the words' own bits.
        const std::size_t next = w + 1;
        std::size_t v = next / 64;
        if (v >= m_flagWords.size())
            return n;
        std::uint64_t words = m_flagWords[v] & (~std::uint64_t{0} << (next % 64));
        while (!words)
        {
            if (++v >= m_flagWords.size())
                return n;
            words = m_flagWords[v];
        }
        w = v * 64 + static_cast<std::size_t>(std::countr_zero(words));
        bits = m_flagLeaves[w];
    }
    return w * 64 + static_cast<std::size_t>(std::countr_zero(bits));
}

// The mirror image, with k itself included. "None" is again the number of leaves, as the index is
// unsigned and has no -1.
std::size_t CLineStore::PrevFlagLeaf(std::size_t k) const
{
    if (m_bFlagSummaryStale)
        RebuildFlagSummary();
    const std::size_t n = m_leaves.size();
    if (k >= n)
        return n;
    std::size_t w = k / 64;
    // Keeps bits 0 to k % 64: for k = 5 the shift by 58 leaves the six lowest.
    std::uint64_t bits = m_flagLeaves[w] & (~std::uint64_t{0} >> (63 - k % 64));
    if (!bits)
    {
        if (w == 0)
            return n;
        const std::size_t prev = w - 1;
        std::size_t v = prev / 64;
        std::uint64_t words = m_flagWords[v] & (~std::uint64_t{0} >> (63 - prev % 64));
        while (!words)
        {
            if (v == 0)
                return n;
            words = m_flagWords[--v];
        }
        w = v * 64 + 63 - static_cast<std::size_t>(std::countl_zero(words));
        bits = m_flagLeaves[w];
    }
    return w * 64 + 63 - static_cast<std::size_t>(std::countl_zero(bits));
}

// Returns the end, exclusive, of the lines whose texts lie in one block in rising order with gaps
// of at most kRunGap, so that they can be scanned in one pass. Bytes in the gaps belong to no
// line, so a hit there does not count. A line in a block of its own is a run by itself.
int CLineStore::ContiguousRunEnd(int line, int limit) const
{
    if (line + 1 >= limit || line + 1 >= m_nCount)
        return line + 1;
    std::size_t k = FindLeaf(line);
    int place = line - StartOf(k);
    Record r = m_leaves[k].m_pRecords[place];
    if (!IsLoaded(r) && !IsShared(r))
        return line + 1;
    const SharedHeader* block = IsLoaded(r) ? nullptr : SharedOf(HeaderOf(r));
    const char* end = CharsOf(r) + LengthOf(r);
    for (int i = line + 1;; ++i)
    {
        if (i >= limit)
            return i;
        if (++place == m_leaves[k].m_nCount)
        {
            if (++k == m_leaves.size())
                return i;
            place = 0;
        }
        const Record next = m_leaves[k].m_pRecords[place];
        // Loaded lines all share the load block, so being loaded is enough for them; shared lines
        // must also come from the same block.
        if (block ? IsLoaded(next) || !IsShared(next) || SharedOf(HeaderOf(next)) != block
                  : !IsLoaded(next))
            return i;
        const char* chars = CharsOf(next);
        if (chars < end || chars - end > kRunGap)
            return i;
        end = chars + LengthOf(next);
    }
}

int CLineStore::NextWithFlags(int from, std::uint32_t mask) const
{
    if (from < 0 || from >= m_nCount)
        return -1;
    const std::size_t n = m_leaves.size();
    for (std::size_t k = NextFlagLeaf(FindLeaf(from)); k < n; k = NextFlagLeaf(k + 1))
    {
        const Leaf& leaf = m_leaves[k];
        const int start = StartOf(k);
        const int found =
            FirstFlagged(leaf.m_pFlags, std::max(from - start, 0), leaf.m_nCount, mask);
        if (found >= 0)
            return start + found;
    }
    return -1;
}

int CLineStore::PrevWithFlags(int from, std::uint32_t mask) const
{
    if (from < 0 || from >= m_nCount)
        return -1;
    const std::size_t n = m_leaves.size();
    // From leaf 0 there is nothing further back, and k - 1 would wrap around, so n ends the loop.
    for (std::size_t k = PrevFlagLeaf(FindLeaf(from)); k<n; k = k> 0 ? PrevFlagLeaf(k - 1) : n)
    {
        const Leaf& leaf = m_leaves[k];
        const int start = StartOf(k);
        // In earlier leaves from lies beyond the end, so the search begins at their last line;
        // entries past the count may be old.
        const int found =
            LastFlagged(leaf.m_pFlags, std::min(from - start, leaf.m_nCount - 1), mask);
        if (found >= 0)
            return start + found;
    }
    return -1;
}

// Walks all lines and recounts what the edits keep up step by step: starts, line count, own texts,
// capacities and the flag summary. Its cost grows with the text. A leaf with an array of zeros
// passes, since only the array's presence has to match.
bool CLineStore::CheckInvariants() const
{
    if (m_nCount < 0 || m_starts.size() != m_leaves.size() || (m_nCount > 0) != !m_leaves.empty())
        return false;
    int own = 0;
    int line = 0;
    for (std::size_t k = 0; k < m_leaves.size(); ++k)
    {
        const Leaf& leaf = m_leaves[k];
        if (StartOf(k) != line || leaf.m_nCount <= 0 || !leaf.m_pRecords ||
            (leaf.m_nCapacity > 0 && leaf.m_nCount > leaf.m_nCapacity) ||
            (leaf.m_nCapacity == 0 && leaf.m_nCount > kLoadedLeaf))
            return false;
        for (int i = 0; i < leaf.m_nCount; ++i)
        {
            const Record r = leaf.m_pRecords[i];
            const int length = LengthOf(r);
            if (length < 0 || length > kMaxLineLength)
                return false;
            if (IsLoaded(r))
            {
                // Adding in std::size_t keeps offset plus length from wrapping at 32 bits.
                if (!m_pLoadBlock ||
                    (r >> 32) + static_cast<std::size_t>(length) > m_loadBlock.m_nSize)
                    return false;
                continue;
            }
            ++own;
            const std::int32_t capacity = HeaderOf(r)->m_nCapacity;
            if (capacity < 0)
                continue; // in a shared block, as long as it was made
            if (capacity < 16 || capacity % 16 != 0 || capacity < length)
                return false;
        }
        line += leaf.m_nCount;
        // The summary, when made, names exactly the leaves with flags.
        if (!m_bFlagSummaryStale &&
            (k / 64 >= m_flagLeaves.size() ||
             ((m_flagLeaves[k / 64] >> (k % 64)) & 1) != (leaf.m_pFlags != nullptr)))
            return false;
    }
    if (!m_bFlagSummaryStale)
        for (std::size_t w = 0; w < m_flagLeaves.size(); ++w)
            if (((m_flagWords[w / 64] >> (w % 64)) & 1) != (m_flagLeaves[w] != 0))
                return false;
    return line == m_nCount && own == m_nOwnBlocks;
}
