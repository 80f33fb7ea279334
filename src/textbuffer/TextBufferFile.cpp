// Loading a file into CTextBuffer and saving it back, byte for byte.

#include "textbuffer/TextBuffer.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>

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
        CLineStore::Record* records = nullptr;
        const std::size_t reserved = static_cast<std::size_t>(sizeHint / 16) + kRecordSlack;
        if (sizeHint >= kReserveFrom && !(records = m_lines.AppendSpace(reserved)))
            return false;
        // Fresh memory is zeroed by the system page by page as it is first written, which
        // would take a third of the time of loading a large file: another core does it ahead
        // of the reads, for the bytes and for the records of lines of the usual length.
        if (sizeHint >= kPrefaultFrom)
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
            m_file.Read(m_pBlock + m_nUsed, std::min(kReadPiece, m_nBlockSize - m_nUsed));
        if (n < 0)
            return false;
        if (n == 0)
            m_bEnd = true;
        m_nUsed += static_cast<std::size_t>(n);
        return m_nUsed <= static_cast<std::size_t>(kMaxLineLength);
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
    Utf8Tally tally;
    for (int i = 0; i < lines.Count(); ++i)
        tally.Add(lines.Chars(i), static_cast<std::size_t>(lines.Length(i)));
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
