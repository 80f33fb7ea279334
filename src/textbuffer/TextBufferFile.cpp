// Loading a file into CTextBuffer and saving it back, byte for byte.

#include "textbuffer/TextBuffer.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__SSE2__) || defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "os/File.h"
#include "os/SafeSave.h"
#include "platform/Utf8.h"
#include "textbuffer/TextSerializer.h"

namespace
{
constexpr std::size_t kDetectBlock = 32768; // the line-ending style is read from this much
constexpr std::size_t kReadPiece = 131072;  // bytes asked for per read
// Each scan of a piece asks for a record per byte it holds; this much beyond the estimate
// keeps the last pieces of a typical file within the reserved room.
constexpr std::size_t kRecordSlack = kReadPiece + 4096;
constexpr std::int64_t kReserveFrom = 4 << 20; // smaller files cut in a step or two anyway
constexpr std::int64_t kPrefaultFrom = 16 << 20;
constexpr std::size_t kGrowStep = 1 << 20; // least growth of a file that grows meanwhile

// The first CR or LF in [from, size), or size.
std::size_t FirstBreak(const char* data, std::size_t from, std::size_t size)
{
    const void* lf = std::memchr(data + from, '\n', size - from);
    const std::size_t crEnd =
        lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - data) : size;
    const void* cr = std::memchr(data + from, '\r', crEnd - from);
    return cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - data) : crEnd;
}

// Cutting lines is most of a load's work: Perl lines average about 22 bytes, so a 100 MB
// file has some five million of them. The bytes are compared 64 at a time into a bit mask
// whose set bits are then walked; a memchr per line costs twice as much on such short lines.

#if defined(__SSE2__)
// Bit i set where byte i of the 64 at p equals c.
inline std::uint64_t MatchMask64(const char* p, char c)
{
    const __m128i pattern = _mm_set1_epi8(c);
    std::uint64_t mask = 0;
    for (int k = 0; k < 4; ++k)
    {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        auto bits = static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, pattern)));
        mask |= static_cast<std::uint64_t>(bits) << (16 * k);
    }
    return mask;
}
#else
// Bit i set where byte i of the eight at p equals the byte repeated in pattern.
inline std::uint64_t MatchMask8(const char* p, std::uint64_t pattern)
{
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    if constexpr (std::endian::native == std::endian::big)
    {
        std::uint64_t swapped = 0;
        for (int i = 0; i < 8; ++i, word >>= 8)
            swapped = (swapped << 8) | (word & 0xFF);
        word = swapped;
    }
    std::uint64_t x = word ^ pattern;
    std::uint64_t high = ~(((x & kLow7) + kLow7) | x | kLow7); // 0x80 in each matching byte
    return ((high >> 7) * 0x0102040810204080ull) >> 56;        // gathered into one byte
}

inline std::uint64_t MatchMask64(const char* p, char c)
{
    const std::uint64_t pattern = 0x0101010101010101ull * static_cast<unsigned char>(c);
    std::uint64_t mask = 0;
    for (int k = 0; k < 8; ++k)
        mask |= MatchMask8(p + 8 * k, pattern) << (8 * k);
    return mask;
}
#endif

// Calls found(p + i) for each bit i set in mask, lowest first.
template <class F> inline void ForEachBit(const char* p, std::uint64_t mask, F& found)
{
    while (mask)
    {
        found(p + std::countr_zero(mask));
        mask &= mask - 1;
    }
}

template <class F> inline void ForEachByteTail(const char* p, const char* end, char c, F& found)
{
    for (; p < end; ++p)
        if (*p == c)
            found(p);
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define TARNEL_SCAN_AVX2 1
// The same with 32-byte compares, where the processor has them: it takes a tenth off the
// time of loading a large file. Chosen at run time, so the program runs on any x86-64.
template <class F>
__attribute__((target("avx2"))) F ForEachByteAvx2(const char* p, const char* end, char c, F found)
{
    const __m256i pattern = _mm256_set1_epi8(c);
    while (end - p >= 64)
    {
        __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
        auto lowBits =
            static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, pattern)));
        auto highBits =
            static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, pattern)));
        ForEachBit(p, lowBits | (static_cast<std::uint64_t>(highBits) << 32), found);
        p += 64;
    }
    ForEachByteTail(p, end, c, found);
    return found;
}

bool HasAvx2()
{
    static const bool s_bAvx2 = __builtin_cpu_supports("avx2");
    return s_bAvx2;
}
#endif

// Calls found(p) for every byte equal to c in [p, end), in order, and returns found. It is
// taken and given back by value so that its state stays in registers through the loop.
template <class F> F ForEachByte(const char* p, const char* end, char c, F found)
{
#ifdef TARNEL_SCAN_AVX2
    if (HasAvx2())
        return ForEachByteAvx2(p, end, c, found);
#endif
    while (end - p >= 64)
    {
        ForEachBit(p, MatchMask64(p, c), found);
        p += 64;
    }
    ForEachByteTail(p, end, c, found);
    return found;
}

// Where cutting a piece into lines has got to.
struct CCutState
{
    const char* m_pBase;         // the load block
    std::size_t m_nLineStart;    // offset of the line being cut
    CLineStore::Record* m_pNext; // the next record to fill in

    void Cut(const char* eol, std::size_t eolLength)
    {
        const auto at = static_cast<std::size_t>(eol - m_pBase);
        *m_pNext++ = CLineStore::LoadedRecord(m_nLineStart, at - m_nLineStart);
        m_nLineStart = at + eolLength;
    }
};

// A line ends at each byte the scan finds.
struct CCutAtByte : CCutState
{
    void operator()(const char* eol) { Cut(eol, 1); }
};

// A line ends at CR LF, but not where that CR is itself the mismatch after an earlier CR:
// of a run of CRs before the LF, an odd count ends the line.
struct CCutAtCrLf : CCutState
{
    void operator()(const char* lf)
    {
        const char* lineStart = m_pBase + m_nLineStart;
        const char* r = lf;
        while (r > lineStart && r[-1] == '\r')
            --r;
        if ((lf - r) & 1)
            Cut(lf - 1, 2);
    }
};

// Whether the LF at lf ends a CR LF line: an odd run of CRs before it. The run cannot reach
// back past the LF that ended the line before, so the start of the block bounds it as well
// as that line's start does; a scan that starts in the middle of the block needs no more.
inline bool EndsCrLf(const char* base, const char* lf)
{
    const char* r = lf;
    while (r > base && r[-1] == '\r')
        --r;
    return ((lf - r) & 1) != 0;
}

// Counts the line ends in a part of the block, and where the line after the last of them
// starts.
struct CCountAtByte
{
    const char* m_pBase;
    std::size_t m_nCount = 0;
    std::size_t m_nNextStart = 0;
    void operator()(const char* eol)
    {
        ++m_nCount;
        m_nNextStart = static_cast<std::size_t>(eol - m_pBase) + 1;
    }
};

struct CCountAtCrLf : CCountAtByte
{
    void operator()(const char* lf)
    {
        if (EndsCrLf(m_pBase, lf))
            CCountAtByte::operator()(lf);
    }
};

// A line ends at CR LF, found as CCutAtCrLf does, from any point of the block.
struct CCutAtCrLfAnywhere : CCutState
{
    void operator()(const char* lf)
    {
        if (EndsCrLf(m_pBase, lf))
            Cut(lf - 1, 2);
    }
};

// Large files are read and cut by several threads, each over its own part of the file: the
// reads, the line scan and the records all split, and the parts are joined before anything
// else looks at them. Below CTextBuffer::s_nLoadInPartsFrom one thread does it all.
unsigned PartsFor(std::size_t size)
{
    const unsigned cores = CTextBuffer::s_nLoadThreads > 0
                               ? CTextBuffer::s_nLoadThreads
                               : std::min(std::max(1u, std::thread::hardware_concurrency()), 8u);
    const std::size_t least = std::max<std::size_t>(CTextBuffer::s_nLeastLoadPart, 1);
    const auto bySize = static_cast<unsigned>(std::clamp<std::size_t>(size / least, 1, 64));
    return std::min(cores, bySize);
}

// Runs work(0) ... work(parts - 1), each on a thread of its own where one can be had, the
// first on the calling thread, and returns once all have finished.
template <class Work> void RunParts(unsigned parts, const Work& work)
{
    std::vector<std::thread> threads;
    threads.reserve(parts);
    unsigned inline_from = parts;
    for (unsigned i = 1; i < parts; ++i)
    {
        try
        {
            threads.emplace_back(work, i);
        }
        catch (const std::system_error&)
        {
            inline_from = i; // no thread to spare: the rest run here, only later
            break;
        }
    }
    work(0u);
    for (unsigned i = inline_from; i < parts; ++i)
        work(i);
    for (std::thread& t : threads)
        t.join();
}

// The tally of the loaded bytes, in parts that start and end at ASCII bytes (no sequence
// spans one), so that it equals the tally of the lines: their ends are ASCII.
Utf8Tally TallyBlock(const char* block, std::size_t size)
{
    const unsigned parts = size >= CTextBuffer::s_nLoadInPartsFrom ? PartsFor(size) : 1;
    std::vector<std::size_t> bounds(parts + 1, size);
    bounds[0] = 0;
    for (unsigned i = 1; i < parts; ++i)
    {
        std::size_t at = std::max(bounds[i - 1], size / parts * i);
        while (at < size && static_cast<unsigned char>(block[at]) >= 0x80)
            ++at;
        bounds[i] = at;
    }
    std::vector<Utf8Tally> tallies(parts);
    RunParts(parts,
             [&](unsigned i) { tallies[i].Add(block + bounds[i], bounds[i + 1] - bounds[i]); });
    Utf8Tally total;
    for (const Utf8Tally& t : tallies)
    {
        total.m_nValid += t.m_nValid;
        total.m_nInvalid += t.m_nInvalid;
    }
    return total;
}

// Reads a file into the load block of a line store and cuts it into lines.
class CLineReader
{
public:
    CLineReader(CFile& file, CLineStore& lines) : m_file(file), m_lines(lines) {}
    ~CLineReader() { StopPrefault(); }
    CLineReader(const CLineReader&) = delete;
    CLineReader& operator=(const CLineReader&) = delete;

    bool Read(std::int64_t sizeHint, CrlfStyle& style)
    {
        if (!Resize(static_cast<std::size_t>(sizeHint) + 1)) // + 1: room to see the end
            return false;
        // Room for the records at once, from a generous estimate (Perl lines average about
        // 22 bytes): growing the array step by step while cutting costs copies and remaps,
        // and its first steps come from small pages. The unused part is never touched and
        // is given back at the end; a file of shorter lines still grows the array as needed.
        // A large file on a machine of several cores is read in parts at once; the parts
        // then count their lines, so that the records are made once, at their place.
        const auto size = static_cast<std::size_t>(sizeHint);
        const bool inParts = size >= CTextBuffer::s_nLoadInPartsFrom && PartsFor(size) > 1;
        CLineStore::Record* records = nullptr;
        const std::size_t reserved = static_cast<std::size_t>(sizeHint / 16) + kRecordSlack;
        if (!inParts && sizeHint >= kReserveFrom && !(records = m_lines.AppendSpace(reserved)))
            return false;
        // Fresh memory is zeroed by the system page by page as it is first written, which
        // would take a third of the time of loading a large file: another core does it ahead
        // of the reads, for the bytes and for the records of lines of the usual length.
        if (!inParts && sizeHint >= kPrefaultFrom)
        {
            try
            {
                m_prefault =
                    std::thread(Prefault, m_pBlock, m_nBlockSize, records,
                                static_cast<std::size_t>(sizeHint / 20) * sizeof(*records));
            }
            catch (const std::system_error&)
            {
                // No thread to spare: the file loads the same, only later.
            }
        }
        if (style == CrlfDetect && !DetectStyle(style))
            return false;
        m_nStyle = style;
        if (inParts && !ReadInParts(size))
            return false;
        for (;;)
        {
            if (!Scan())
                return false;
            if (m_bEnd)
                break;
            if (!ReadPiece())
                return false;
        }
        // What follows the last line ending (maybe nothing) is the last line.
        StopPrefault(); // the records may move
        CLineStore::Record* out = m_lines.AppendSpace(1);
        if (!out)
            return false;
        *out = CLineStore::LoadedRecord(m_nLineStart, m_nUsed - m_nLineStart);
        m_lines.CommitAppend(1);
        const std::string_view eol = LineEndingOf(m_nStyle);
        m_lines.FinishLoad(eol.data(), static_cast<int>(eol.size()));
        return true;
    }

    // Of the bytes read: the same as the tally of the lines, whose ends are ASCII.
    Utf8Tally Tally() const { return TallyBlock(m_pBlock, m_nUsed); }

private:
    // The style of the first line break. A CR that ends the first 32768 bytes counts as a
    // lone CR; past them the file is read on to the first break, so that a long first line
    // does not hide it. No break at all: CrlfDos.
    bool DetectStyle(CrlfStyle& style)
    {
        std::size_t from = 0;
        for (;;)
        {
            const std::size_t at = FirstBreak(m_pBlock, from, m_nUsed);
            const char* p = m_pBlock + at;
            if (at == m_nUsed && m_bEnd)
                style = CrlfDos;
            else if (at < m_nUsed && *p == '\n')
                style = CrlfUnix;
            else if (at < m_nUsed && (at + 1 == kDetectBlock || (at + 1 == m_nUsed && m_bEnd)))
                style = CrlfMac;
            else if (at + 1 < m_nUsed)
                style = p[1] == '\n' ? CrlfDos : CrlfMac;
            else
            {
                from = at; // nothing yet, or a CR whose next byte is still unread
                if (!ReadPiece())
                    return false;
                continue;
            }
            return true;
        }
    }

    // Bytes and records in turn, so that both stay ahead of the reads.
    static void Prefault(char* bytes, std::size_t byteCount, CLineStore::Record* records,
                         std::size_t recordBytes)
    {
        constexpr std::size_t kStep = 8 << 20;
        auto* recordBlock = reinterpret_cast<char*>(records);
        const std::size_t recordStep = byteCount > 0 ? kStep * recordBytes / byteCount + 1 : 0;
        for (std::size_t b = 0, r = 0; b < byteCount || (recordBlock && r < recordBytes);)
        {
            if (b < byteCount)
            {
                PrefaultLargeBlock(bytes + b, std::min(kStep, byteCount - b));
                b += kStep;
            }
            if (recordBlock && r < recordBytes)
            {
                PrefaultLargeBlock(recordBlock + r, std::min(recordStep, recordBytes - r));
                r += recordStep;
            }
        }
    }

    void StopPrefault()
    {
        if (m_prefault.joinable())
            m_prefault.join();
    }

    bool Resize(std::size_t size)
    {
        StopPrefault(); // the block may move
        char* block = m_lines.ResizeLoadBlock(size);
        if (!block)
            return false;
        m_pBlock = block;
        m_nBlockSize = size;
        return true;
    }

    bool ReadPiece()
    {
        // The file grew while being read: the block grows too. Lines refer to their text by
        // offset, so the block may move.
        if (m_nUsed == m_nBlockSize &&
            !Resize(m_nBlockSize + std::max(m_nBlockSize / 2, kGrowStep)))
            return false;
        std::int64_t n =
            m_file.ReadAt(m_pBlock + m_nUsed, std::min(kReadPiece, m_nBlockSize - m_nUsed),
                          static_cast<std::int64_t>(m_nUsed));
        if (n < 0)
            return false;
        if (n == 0)
            m_bEnd = true;
        m_nUsed += static_cast<std::size_t>(n);
        return m_nUsed <= static_cast<std::size_t>(kMaxLineLength);
    }

    // Reads [m_nUsed, size) in parts at once, then cuts [m_nScanned, size) into lines in
    // the same parts: each part counts its line ends, and with the counts before it knows
    // where its records go and where its first line starts. A file that turns out shorter
    // is left to the plain reads, from the first byte not read.
    bool ReadInParts(std::size_t size)
    {
        if (m_nUsed >= size || m_nScanned != 0)
            return true;
        const unsigned parts = PartsFor(size);
        std::vector<std::size_t> bounds(parts + 1, size);
        for (unsigned i = 0; i < parts; ++i)
            bounds[i] = size / parts * i;
        constexpr std::size_t kPartRead = 4 << 20;
        std::vector<std::size_t> reached(parts);
        std::vector<char> failed(parts, 0);
        RunParts(parts,
                 [&](unsigned i)
                 {
                     std::size_t at = std::max(bounds[i], m_nUsed);
                     while (at < bounds[i + 1])
                     {
                         const std::int64_t n =
                             m_file.ReadAt(m_pBlock + at, std::min(kPartRead, bounds[i + 1] - at),
                                           static_cast<std::int64_t>(at));
                         if (n <= 0)
                         {
                             failed[i] = n < 0;
                             break;
                         }
                         at += static_cast<std::size_t>(n);
                     }
                     reached[i] = at;
                 });
        for (unsigned i = 0; i < parts; ++i)
        {
            if (failed[i])
                return false;
            m_nUsed = std::max(m_nUsed, reached[i]);
            if (reached[i] < bounds[i + 1])
                return true; // shorter than it was: the plain reads go on from here
        }

        std::vector<CCountAtByte> counts(parts, CCountAtByte{m_pBlock});
        const char eol = m_nStyle == CrlfMac ? '\r' : '\n';
        RunParts(parts,
                 [&](unsigned i)
                 {
                     const char* from = m_pBlock + bounds[i];
                     const char* to = m_pBlock + bounds[i + 1];
                     if (m_nStyle == CrlfDos)
                         counts[i] = ForEachByte(from, to, eol, CCountAtCrLf{{m_pBlock}});
                     else
                         counts[i] = ForEachByte(from, to, eol, CCountAtByte{m_pBlock});
                 });
        std::vector<std::size_t> firstRecord(parts + 1, 0);
        std::vector<std::size_t> lineStart(parts + 1, m_nLineStart);
        for (unsigned i = 0; i < parts; ++i)
        {
            firstRecord[i + 1] = firstRecord[i] + counts[i].m_nCount;
            lineStart[i + 1] = counts[i].m_nCount > 0 ? counts[i].m_nNextStart : lineStart[i];
        }
        const std::size_t total = firstRecord[parts];
        CLineStore::Record* out = m_lines.AppendSpace(total + 1);
        if (!out)
            return false;
        RunParts(parts,
                 [&](unsigned i)
                 {
                     const char* from = m_pBlock + bounds[i];
                     const char* to = m_pBlock + bounds[i + 1];
                     const CCutState start{m_pBlock, lineStart[i], out + firstRecord[i]};
                     if (m_nStyle == CrlfDos)
                         ForEachByte(from, to, eol, CCutAtCrLfAnywhere{start});
                     else
                         ForEachByte(from, to, eol, CCutAtByte{start});
                 });
        m_lines.CommitAppend(total);
        m_nLineStart = lineStart[parts];
        m_nScanned = size;
        return true;
    }

    // Cuts the lines that end in the bytes read since the last scan.
    bool Scan()
    {
        const char* from = m_pBlock + m_nScanned;
        const char* to = m_pBlock + m_nUsed;
        const std::size_t most = static_cast<std::size_t>(to - from) + 1;
        if (most > m_lines.AppendRoom())
            StopPrefault(); // the records may move
        CLineStore::Record* out = m_lines.AppendSpace(most);
        if (!out)
            return false;
        const CCutState start{m_pBlock, m_nLineStart, out};
        CCutState end;
        if (m_nStyle == CrlfDos)
            end = ForEachByte(from, to, '\n', CCutAtCrLf{start});
        else
            end = ForEachByte(from, to, m_nStyle == CrlfUnix ? '\n' : '\r', CCutAtByte{start});
        m_lines.CommitAppend(static_cast<std::size_t>(end.m_pNext - out));
        m_nLineStart = end.m_nLineStart;
        m_nScanned = m_nUsed;
        return true;
    }

    CFile& m_file;
    CLineStore& m_lines;
    CrlfStyle m_nStyle = CrlfDos;
    char* m_pBlock = nullptr;
    std::size_t m_nBlockSize = 0;
    std::size_t m_nUsed = 0;
    std::size_t m_nScanned = 0;
    std::size_t m_nLineStart = 0;
    bool m_bEnd = false;
    std::thread m_prefault;
};
} // namespace

std::size_t CTextBuffer::s_nLoadInPartsFrom = 32 << 20;
std::size_t CTextBuffer::s_nLeastLoadPart = 8 << 20;
unsigned CTextBuffer::s_nLoadThreads = 0;

bool CTextBuffer::ReadFileLines(const char* path, CrlfStyle& style, CLineStore& lines,
                                bool& readOnly, TextEncoding& encoding)
{
    if (!path || style < CrlfDetect || style > CrlfMac)
        return false;
    // Only a regular file small enough for 32-bit line lengths and counts; a FIFO or device
    // is refused before it is opened.
    // A refusal leaves its reason in errno for the caller to show.
    const auto refuse = [](const CFileInfo& refused)
    {
        errno = !refused.m_bRegular ? ENOTSUP : EFBIG;
        return false;
    };
    CFileInfo info;
    if (!GetFileInfo(path, info))
        return false;
    if (!info.m_bRegular || info.m_nSize > kMaxLineLength)
        return refuse(info);
    CFile file;
    if (!file.OpenForReading(path) || !file.GetInfo(info))
        return false;
    if (!info.m_bRegular || info.m_nSize > kMaxLineLength)
        return refuse(info);

    CLineReader reader(file, lines);
    if (!reader.Read(info.m_nSize, style))
        return false;
    readOnly = !MayWriteFile(path);
    file.Close();

    // Line ends are ASCII, so the lines hold every sequence of the file. A few stray bytes in
    // a UTF-8 file stay as they are, shown as stand-ins.
    const Utf8Tally tally = reader.Tally();
    encoding = tally.ReadsAsUtf8() ? TextEncoding::Utf8 : TextEncoding::Windows1252;
    return true;
}

void CTextBuffer::TakeFileLines(CLineStore& lines, CrlfStyle style, bool readOnly,
                                TextEncoding encoding)
{
    ReleaseText();
    m_lines.Swap(lines);
    m_nLineEndingStyle = style;
    m_nEncoding = encoding;
    m_bReadOnly = readOnly;
    m_bModified = false;
    ResetHistory();
}

bool CTextBuffer::LoadFile(const char* path, CrlfStyle style)
{
    // The text is read aside and replaces the buffer's only once the whole file is in.
    CLineStore lines;
    bool readOnly = false;
    TextEncoding encoding = TextEncoding::Utf8;
    if (!ReadFileLines(path, style, lines, readOnly, encoding))
        return false;
    TakeFileLines(lines, style, readOnly, encoding);
    NotifyViews(nullptr, nullptr, UpdateWholeText, -1);
    return true;
}

bool CTextBuffer::ReloadFile(const char* path, CrlfStyle style)
{
    CLineStore lines;
    bool readOnly = false;
    TextEncoding encoding = TextEncoding::Utf8;
    if (!ReadFileLines(path, style, lines, readOnly, encoding))
        return false;
    // Bookmarks stay on their line numbers; those past the new end go.
    const int count = lines.Count();
    for (int line = m_lines.NextWithFlags(0, LineAnyBookmark); line >= 0 && line < count;
         line = m_lines.NextWithFlags(line + 1, LineAnyBookmark))
        lines.SetFlags(line, m_lines.Flags(line) & LineAnyBookmark);
    TakeFileLines(lines, style, readOnly, encoding);
    ReloadChange change(*this);
    NotifyViews(nullptr, &change, UpdateWholeText | UpdateReload, -1);
    return true;
}

bool CTextBuffer::SaveFile(const char* path, CrlfStyle style, bool clearModified)
{
    // Keeps the system's reason for the user; a failure without one reads as an I/O error.
    auto fail = [this](int error)
    {
        m_nLastSaveError = error != 0 ? error : EIO;
        return false;
    };
    m_nLastSaveError = 0;
    if (!path || style < CrlfDetect || style > CrlfMac)
        return fail(EINVAL);
    CTextSerializer text(*this, style);
    CSafeSave save;
    if (!save.Begin(path))
        return fail(errno);
    if (!text.WriteTo(save.Output()) || !save.Commit())
        return fail(errno);
    if (clearModified)
    {
        SetModified(false);
        m_nSavedPos = m_nUndoPos;
    }
    return true;
}
