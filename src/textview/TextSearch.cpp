#include "textview/TextSearch.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>

#include "textview/WordRule.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
using ByteTable = std::array<unsigned char, 256>;

// Each byte starts as its own fold, then the lower-case letters are redirected to upper case. Most
// pairs lie 0x20 apart, as 'a' (0x61) and 'A' (0x41); the four bytes set singly do not.
constexpr ByteTable MakeFoldTable()
{
    ByteTable t{};
    for (int c = 0; c < 256; ++c)
        t[c] = static_cast<unsigned char>(c);
    for (int c = 'a'; c <= 'z'; ++c)
        t[c] = static_cast<unsigned char>(c - 0x20);
    // Windows-1252: s, oe and z with caron or ligature, y with diaeresis, and the Latin-1
    // letters from a-grave to thorn (the division sign is no letter).
    t[0x9A] = 0x8A;
    t[0x9C] = 0x8C;
    t[0x9E] = 0x8E;
    t[0xFF] = 0x9F;
    // Without the exception 0xF7 would fold to 0xD7, the multiplication sign.
    for (int c = 0xE0; c <= 0xFE; ++c)
        if (c != 0xF7)
            t[c] = static_cast<unsigned char>(c - 0x20);
    return t;
}

constexpr ByteTable kFold = MakeFoldTable();

// The other member of a byte's case pair; the byte itself when it has none.
constexpr ByteTable MakePartnerTable()
{
    ByteTable t{};
    for (int c = 0; c < 256; ++c)
        t[c] = static_cast<unsigned char>(c);
    // One fold entry fills both directions: 'a' gets 'A' and 'A' gets 'a'. This relies on no two
    // lower-case bytes sharing an upper-case form, or the later one would overwrite the earlier.
    for (int c = 0; c < 256; ++c)
        if (kFold[c] != c)
        {
            t[c] = kFold[c];
            t[kFold[c]] = static_cast<unsigned char>(c);
        }
    return t;
}

constexpr ByteTable kPartner = MakePartnerTable();

// How often a byte turns up in Perl source, roughly: the scan looks for the rarest byte of
// the search text, so that it stops as seldom as possible on a byte that leads nowhere.
int ByteFrequency(unsigned char c)
{
    // The loop below has no end test, so this string must hold all 26 letters. 'e' at place 0
    // scores 60, 'z' at place 25 scores 10.
    constexpr const char* kLower = "etaoinsrhldcumfpgwybvkxjqz"; // most frequent first
    if (c == ' ')
        return 100;
    if (c >= 'a' && c <= 'z')
    {
        int rank = 0;
        while (kLower[rank] != static_cast<char>(c))
            ++rank;
        return 60 - 2 * rank;
    }
    if (c >= 'A' && c <= 'Z')
        return 12;
    if (c >= '0' && c <= '9')
        return 15;
    if (c == '\t')
        return 40;
    // strchr also finds the terminating NUL, so without the second test a zero byte would score as
    // punctuation; as it is, it falls through and scores 1.
    if (std::strchr("$;(){}=,\"'->_.#/", c) != nullptr && c != 0)
        return 30;
    if (c < 0x20 || c >= 0x80)
        return 1;
    return 10;
}

#if defined(__SSE2__)
// Bit k of the result is set when at[k] equals a or b. It reads 16 bytes, so callers keep that
// many inside their range.
inline unsigned Hits(const char* at, __m128i a, __m128i b)
{
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, a), _mm_cmpeq_epi8(block, b))));
}
#endif

// The first byte in [p, end) equal to a or b.
const char* FindEither(const char* p, const char* end, unsigned char a, unsigned char b)
{
#if defined(__SSE2__)
    if (end - p >= 16)
    {
        const __m128i va = _mm_set1_epi8(static_cast<char>(a));
        const __m128i vb = _mm_set1_epi8(static_cast<char>(b));
        for (; end - p >= 16; p += 16)
            if (const unsigned m = Hits(p, va, vb))
                return p + __builtin_ctz(m);
        if (p == end)
            return nullptr;
        // The rest as the last 16 bytes, without the ones already looked at.
        const char* last = end - 16;
        // With 20 bytes the loop has covered 16, last lies 4 bytes in and p - last is 12: the mask
        // drops bits 0 to 11 and keeps 12 to 15, the four bytes not yet seen.
        if (const unsigned m = Hits(last, va, vb) & (0xFFFFu << (p - last)))
            return last + __builtin_ctz(m);
        return nullptr;
    }
#endif
    for (; p < end; ++p)
    {
        const auto c = static_cast<unsigned char>(*p);
        if (c == a || c == b)
            return p;
    }
    return nullptr;
}

// The last byte in [begin, end) equal to a or b.
const char* FindEitherBackward(const char* begin, const char* end, unsigned char a, unsigned char b)
{
#if defined(__SSE2__)
    if (end - begin >= 16)
    {
        const __m128i va = _mm_set1_epi8(static_cast<char>(a));
        const __m128i vb = _mm_set1_epi8(static_cast<char>(b));
        // Blocks are taken from the back, and the highest set bit is the hit nearest the end. Of
        // 20 bytes, 4 remain at the front; the mask below is then 0xF and keeps just those.
        for (; end - begin >= 16; end -= 16)
            if (const unsigned m = Hits(end - 16, va, vb))
                return end - 16 + (31 - __builtin_clz(m));
        if (end == begin)
            return nullptr;
        // The rest as the first 16 bytes, without the ones already looked at.
        if (const unsigned m = Hits(begin, va, vb) & ((1u << (end - begin)) - 1))
            return begin + (31 - __builtin_clz(m));
        return nullptr;
    }
#endif
    while (end > begin)
    {
        const auto c = static_cast<unsigned char>(*--end);
        if (c == a || c == b)
            return end;
    }
    return nullptr;
}

bool ComesBefore(TextPos a, TextPos b)
{
    return a.y < b.y || (a.y == b.y && a.x < b.x);
}

constexpr int kNoLimit = INT_MAX;

// Stretches of lines scanned in one piece: at least this many lines (fewer go line by line),
// at most so many, so that asking for a stretch costs little beside scanning it.
constexpr int kLeastRun = 8;
constexpr int kRunLines = 65536;
constexpr int kRunFound = 1;

// The last line of [lo, hi) that starts at or before q, in a stretch whose lines lie in order.
int LineHolding(ISearchLines& lines, int lo, int hi, const char* q)
{
    while (hi - lo > 1)
    {
        const int mid = lo + (hi - lo) / 2;
        int length = 0;
        if (lines.GetLine(mid, length) <= q)
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}

// Searches the lines [p.y, runEnd) of one stretch downward from p: kRunFound with the first
// match in found, as the lines one by one would give it, or 0.
int SearchRun(ISearchLines& lines, const CSearchPattern& pattern, TextPos p, int runEnd,
              TextPos& found)
{
    const auto n = static_cast<std::ptrdiff_t>(pattern.GetLength());
    int length = 0;
    const char* chars = lines.GetLine(p.y, length);
    const char* from = chars + std::min(p.x, length);
    int lastLength = 0;
    const char* lastChars = lines.GetLine(runEnd - 1, lastLength);
    const char* const end = lastChars + lastLength;
    int lo = p.y;
    while (end - from >= n)
    {
        const char* q = pattern.NextCandidate(from, end - n + 1);
        if (!q)
            return 0;
        const int line = LineHolding(lines, lo, runEnd, q);
        chars = lines.GetLine(line, length);
        const int x = line == p.y ? p.x : 0;
        if (q < chars + x || q + n > chars + length)
        {
            from = q + 1; // between lines, or across a line's end: no match
            lo = line;
            continue;
        }
        const int m = pattern.FindFirst(chars, length, x);
        if (m >= 0)
        {
            found = TextPos(m, line);
            return kRunFound;
        }
        from = chars + length;
        lo = line;
    }
    return 0;
}
} // namespace

unsigned char FoldSearchByte(unsigned char c)
{
    return kFold[c];
}

CSearchPattern::CSearchPattern(std::string_view what, DWORD flags, CCharStep step)
    : m_what(what), m_step(step), m_bMatchCase((flags & SearchMatchCase) != 0),
      m_bWholeWord((flags & SearchWholeWord) != 0)
{
    if (m_step.IsUtf8() && !m_bMatchCase)
        for (char c : m_what)
            if (static_cast<unsigned char>(c) >= 0x80)
                m_bFoldUnicode = true;
    int best = INT_MAX;
    int second = INT_MAX;
    m_nAnchor2 = -1;
    for (int i = 0; i < GetLength(); ++i)
    {
        const auto c = static_cast<unsigned char>(m_what[i]);
        // Beyond ASCII the other case of a letter may have other bytes: only an ASCII byte
        // is sure to be found as one of its two forms.
        if (m_bFoldUnicode && c >= 0x80)
            continue;
        int score = ByteFrequency(c);
        if (!m_bMatchCase && kPartner[c] != c)
            score += ByteFrequency(kPartner[c]);
        if (score < best)
        {
            second = best;
            m_nAnchor2 = best == INT_MAX ? -1 : m_nAnchor;
            best = score;
            m_nAnchor = i;
        }
        else if (score < second)
        {
            second = score;
            m_nAnchor2 = i;
        }
    }
    // Folding beyond ASCII may pair characters of different lengths, so that a match
    // shifts against the text: only the first anchor is sure to sit at its place then.
    if (m_nAnchor2 < 0 || m_bFoldUnicode)
        m_nAnchor2 = m_nAnchor;
    m_bScanAll = m_bFoldUnicode && best == INT_MAX;
    if (!m_bMatchCase)
        for (char c : m_what)
            m_strFolded += static_cast<char>(kFold[static_cast<unsigned char>(c)]);
    if (!m_what.empty() && !m_bScanAll)
    {
        const auto c = static_cast<unsigned char>(m_what[m_nAnchor]);
        m_cAnchor[0] = c;
        m_cAnchor[1] = m_bMatchCase ? c : kPartner[c];
        const auto c2 = static_cast<unsigned char>(m_what[m_nAnchor2]);
        m_cAnchor2[0] = c2;
        m_cAnchor2[1] = m_bMatchCase ? c2 : kPartner[c2];
    }
}

const char* CSearchPattern::NextCandidate(const char* first, const char* last) const
{
    const char* p = first;
#if defined(__SSE2__)
    // Both anchors compared 32 places at a time: a place passes only where both bytes are
    // one of their forms, which in source text is rare enough to be checked one by one.
    if (last - p >= 32)
    {
        const __m128i a0 = _mm_set1_epi8(static_cast<char>(m_cAnchor[0]));
        const __m128i a1 = _mm_set1_epi8(static_cast<char>(m_cAnchor[1]));
        const __m128i b0 = _mm_set1_epi8(static_cast<char>(m_cAnchor2[0]));
        const __m128i b1 = _mm_set1_epi8(static_cast<char>(m_cAnchor2[1]));
        const auto both = [&](const char* at)
        {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + m_nAnchor));
            const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + m_nAnchor2));
            const __m128i hit =
                _mm_and_si128(_mm_or_si128(_mm_cmpeq_epi8(x, a0), _mm_cmpeq_epi8(x, a1)),
                              _mm_or_si128(_mm_cmpeq_epi8(y, b0), _mm_cmpeq_epi8(y, b1)));
            return static_cast<unsigned>(_mm_movemask_epi8(hit));
        };
        for (; last - p >= 32; p += 32)
        {
            unsigned mask = both(p) | (both(p + 16) << 16);
            while (mask)
            {
                const char* q = p + __builtin_ctz(mask);
                if (Matches(q))
                    return q;
                mask &= mask - 1;
            }
        }
    }
#endif
    for (; p < last; ++p)
    {
        const auto x = static_cast<unsigned char>(p[m_nAnchor]);
        const auto y = static_cast<unsigned char>(p[m_nAnchor2]);
        if ((x == m_cAnchor[0] || x == m_cAnchor[1]) &&
            (y == m_cAnchor2[0] || y == m_cAnchor2[1]) && Matches(p))
            return p;
    }
    return nullptr;
}

// Decodes both sides one code point at a time. The indices are separate because a letter and its
// other case can differ in byte length; a match needs both to arrive at n together.
bool CSearchPattern::MatchesFolded(const char* at) const
{
    const int n = GetLength();
    int i = 0; // in the text
    int j = 0; // in the search text
    while (i < n && j < n)
    {
        int nextI = i;
        int nextJ = j;
        bool badI = false;
        bool badJ = false;
        const char32_t a = m_step.CodePointAt(at, n, i, nextI, &badI);
        const char32_t b = m_step.CodePointAt(m_what.data(), n, j, nextJ, &badJ);
        // An invalid byte matches only itself.
        if (badI || badJ ? !(badI && badJ && at[i] == m_what[j])
                         : CCharStep::FoldCase(a) != CCharStep::FoldCase(b))
            return false;
        i = nextI;
        j = nextJ;
    }
    return i == n && j == n;
}

// A position lies between characters when Snap leaves it where it is. In one-byte text every index
// does.
bool CSearchPattern::OnBoundaries(const char* chars, int length, int start) const
{
    if (!m_step.IsUtf8())
        return true;
    const int end = start + GetLength();
    return m_step.Snap(chars, length, start) == start && m_step.Snap(chars, length, end) == end;
}

bool CSearchPattern::Matches(const char* at) const
{
    if (m_bFoldUnicode)
        return MatchesFolded(at);
    if (m_bMatchCase)
        return std::memcmp(at, m_what.data(), m_what.size()) == 0;
    // This also serves UTF-8 when the search text is pure ASCII: the fold table maps bytes from
    // 0x80 up to bytes from 0x80 up, so no part of a longer character can equal an ASCII byte.
    for (std::size_t i = 0; i < m_strFolded.size(); ++i)
        if (kFold[static_cast<unsigned char>(at[i])] != static_cast<unsigned char>(m_strFolded[i]))
            return false;
    return true;
}

// The ends of the line count as word limits, and so does lookBehindFrom: in "xfoo" searched from
// 1, "foo" is accepted because the x is not consulted. FindLast passes 0, so there the x rules it
// out.
bool CSearchPattern::IsWholeWord(const char* chars, int length, int start, int lookBehindFrom) const
{
    if (!m_bWholeWord)
        return true;
    if (m_step.IsUtf8())
    {
        if (start > lookBehindFrom &&
            m_step.IsWordCharAt(chars, length, m_step.Prev(chars, length, start)))
            return false;
        const int end = start + GetLength();
        return end >= length || !m_step.IsWordCharAt(chars, length, end);
    }
    if (start > lookBehindFrom && IsWordChar(static_cast<unsigned char>(chars[start - 1])))
        return false;
    const int after = start + GetLength();
    return after >= length || !IsWordChar(static_cast<unsigned char>(chars[after]));
}

const char* CSearchPattern::ScanForward(const char* first, const char* last) const
{
    if (m_bScanAll)
        return first < last ? first : nullptr;
    if (m_cAnchor[0] == m_cAnchor[1])
        return static_cast<const char*>(std::memchr(first, m_cAnchor[0], last - first));
    return FindEither(first, last, m_cAnchor[0], m_cAnchor[1]);
}

const char* CSearchPattern::ScanBackward(const char* first, const char* last) const
{
    if (m_bScanAll)
        return first < last ? last - 1 : nullptr;
    if (m_cAnchor[0] == m_cAnchor[1])
        return static_cast<const char*>(memrchr(first, m_cAnchor[0], last - first));
    return FindEitherBackward(first, last, m_cAnchor[0], m_cAnchor[1]);
}

int CSearchPattern::FindFirst(const char* chars, int length, int from) const
{
    from = std::max(from, 0);
    const int n = GetLength();
    if (n == 0)
    {
        for (int s = from; s < length; ++s)
            if (OnBoundaries(chars, length, s) && IsWholeWord(chars, length, s, from))
                return s;
        return -1;
    }
    if (length - from < n)
        return -1;
    // These limits confine the anchor so that the whole text fits around it, which Matches relies
    // on. With length 10, n 3, anchor 1 and from 2, bytes 3 to 8 are scanned, giving starts 2 to
    // 7.
    const char* first = chars + from + m_nAnchor;
    const char* const last = chars + (length - n) + m_nAnchor + 1;
    while (const char* q = ScanForward(first, last))
    {
        const int s = static_cast<int>(q - chars) - m_nAnchor;
        if (Matches(chars + s) && OnBoundaries(chars, length, s) &&
            IsWholeWord(chars, length, s, from))
            return s;
        // Moves one byte past the hit, not past the whole text, so that overlapping candidates are
        // tried too.
        first = q + 1;
    }
    return -1;
}

int CSearchPattern::FindLast(const char* chars, int length, int limit) const
{
    const int n = GetLength();
    if (n == 0)
    {
        for (int s = std::min(limit, length) - 1; s >= 0; --s)
            if (OnBoundaries(chars, length, s) && IsWholeWord(chars, length, s, 0))
                return s;
        return -1;
    }
    // The start must lie before limit and leave room for n bytes. A limit of zero or less gives a
    // negative value and so no match.
    const int highest = std::min(limit - 1, length - n);
    if (highest < 0)
        return -1;
    const char* const first = chars + m_nAnchor;
    const char* last = chars + highest + m_nAnchor + 1;
    while (const char* q = ScanBackward(first, last))
    {
        const int s = static_cast<int>(q - chars) - m_nAnchor;
        if (Matches(chars + s) && OnBoundaries(chars, length, s) &&
            IsWholeWord(chars, length, s, 0))
            return s;
        last = q;
    }
    return -1;
}

int FindInLine(std::string_view text, std::string_view pattern, bool wholeWord)
{
    if (pattern.empty())
        return 0;
    const CSearchPattern p(pattern, SearchMatchCase | (wholeWord ? SearchWholeWord : 0));
    return p.FindFirst(text.data(), static_cast<int>(text.size()), 0);
}

bool SearchTextInRange(ISearchLines& lines, std::string_view what, TextPos start,
                       TextPos rangeStart, TextPos rangeEnd, DWORD flags, bool wrap, TextPos& found,
                       CCharStep step)
{
    if (rangeStart == rangeEnd)
        return false;
    const int count = lines.GetLineCount();
    if (count <= 0)
        return false;
    TextPos p = start;
    if (ComesBefore(p, rangeStart))
        p = rangeStart;
    if (p.y < 0)
        p = TextPos(0, 0);
    const CSearchPattern pattern(what, flags, step);

    if (!(flags & SearchUp))
    {
        const int lastLine = std::min(rangeEnd.y, count - 1);
        for (;;)
        {
            // Stretches asked for grow from a few lines, so that a match close by is found
            // without first walking many lines' places.
            int stretch = kLeastRun * 8;
            for (; p.y <= lastLine; p = TextPos(0, p.y + 1))
            {
                // Lines that lie one after another in memory are scanned as one stretch;
                // the first line with a place that could start a match is then searched as
                // on its own, from where the search would look at it.
                if (pattern.ScansBlocks())
                {
                    const int limit = p.y + std::min(stretch, lastLine + 1 - p.y);
                    const int runEnd = lines.GetRunEnd(p.y, limit);
                    if (runEnd == limit)
                        stretch = std::min(stretch * 2, kRunLines);
                    if (runEnd - p.y >= kLeastRun)
                    {
                        const int m = SearchRun(lines, pattern, p, runEnd, found);
                        if (m == kRunFound)
                        {
                            if (found.y == rangeEnd.y && found.x >= rangeEnd.x)
                                break; // outside the range, as below
                            return true;
                        }
                        p = TextPos(0, runEnd - 1); // the loop steps on to runEnd
                        continue;
                    }
                }
                int length = 0;
                const char* chars = lines.GetLine(p.y, length);
                if (length - p.x <= 0)
                    continue;
                const int m = pattern.FindFirst(chars, length, p.x);
                if (m < 0)
                    continue;
                if (p.y == rangeEnd.y && m >= rangeEnd.x)
                    break; // outside the range: as if nothing had been found
                found = TextPos(m, p.y);
                return true;
            }
            if (!wrap)
                return false;
            wrap = false;
            p = rangeStart;
        }
    }

    // Upward. On the start line only matches that end before the start count, so that from
    // the end of the match just found the search goes on to the one before it.
    int y = p.y;
    int limit = p.x;
    if (y > count - 1)
    {
        y = count - 1;
        limit = kNoLimit;
    }
    const int n = pattern.GetLength();
    for (;;)
    {
        for (; y >= 0; --y, limit = kNoLimit)
        {
            int length = 0;
            const char* chars = lines.GetLine(y, length);
            const int m = pattern.FindLast(chars, length, limit == kNoLimit ? kNoLimit : limit - n);
            if (m >= 0)
            {
                found = TextPos(m, y);
                return true;
            }
        }
        if (!wrap)
            return false;
        wrap = false;
        y = count - 1;
        limit = kNoLimit;
    }
}
