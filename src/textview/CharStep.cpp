/*
 * Walks a line's UTF-8 bytes by code point and joins the zero-width marks that follow to their
 * base, so that an accent is not parted from its letter. DecodeAt reads forward and PrevCodePoint
 * backward, both taking an invalid byte as one step; NextUtf8, PrevUtf8 and Snap add the same mark
 * test on top, which keeps their boundaries in agreement. Width, word and case questions go to
 * sorted tables that are searched by halving.
 */
#include "textview/CharStep.h"

#include <algorithm>

#include "platform/Utf8.h"
#include "textview/UnicodeTables.h"

namespace
{
// Plain char may be signed; without the cast a byte such as 0xC3 could turn negative and fail the
// range tests below.
const unsigned char* Bytes(const char* s)
{
    return reinterpret_cast<const unsigned char*>(s);
}

// The code point at i in UTF-8 and the index after it; an invalid byte is one of its own.
char32_t DecodeAt(const char* s, int length, int i, int& next, bool& invalid)
{
    const unsigned char b = Bytes(s)[i];
    invalid = false;
    if (b < 0x80)
    {
        next = i + 1;
        return b;
    }
    char32_t cp = 0;
    const int n = DecodeUtf8Sequence(Bytes(s) + i, static_cast<std::size_t>(length - i), cp);
    if (n == 0)
    {
        invalid = true;
        next = i + 1;
        return InvalidByteStandIn;
    }
    next = i + n;
    return cp;
}

// The start of the code point (or invalid byte) that ends at i; i > 0.
int PrevCodePoint(const char* s, int i)
{
    // A sequence has at most four bytes, so its lead is sought no further back.
    for (int k = 1; k <= 4 && i - k >= 0; ++k)
    {
        const unsigned char b = Bytes(s)[i - k];
        if (b >= 0x80 && b <= 0xBF)
            continue; // a continuation byte: look further back for its lead
        char32_t cp;
        // The sequence must end exactly at i. For C3 A9 A9 and i = 3 the lead is found at k = 3
        // but decodes to 2 bytes, so the last A9 is an invalid byte and the result is 2.
        if (b >= 0xC2 && DecodeUtf8Sequence(Bytes(s) + i - k, static_cast<std::size_t>(k), cp) == k)
            return i - k;
        break;
    }
    return i - 1;
}

bool IsZeroWidth(char32_t cp)
{
    return cp >= 0x300 && InRanges(UnicodeZeroWidth, cp);
}
} // namespace

bool InRanges(const CodeRangeTable& table, char32_t cp)
{
    const CodeRange* end = table.ranges + table.count;
    // Finds the first range that starts after cp; only the one before it can hold cp. If there is
    // none before it, cp lies below the whole table.
    const CodeRange* it = std::upper_bound(
        table.ranges, end, cp, [](char32_t v, const CodeRange& r) { return v < r.first; });
    return it != table.ranges && cp <= (it - 1)->last;
}

char32_t LowerOf(char32_t cp)
{
    const CodePair* end = UnicodeLower.pairs + UnicodeLower.count;
    const CodePair* it = std::lower_bound(UnicodeLower.pairs, end, cp,
                                          [](const CodePair& p, char32_t v) { return p.from < v; });
    return it != end && it->from == cp ? it->to : cp;
}

int CCharStep::NextUtf8(const char* s, int length, int i) const
{
    int next = i;
    bool invalid = false;
    DecodeAt(s, length, i, next, invalid);
    // The marks after a character belong to it.
    while (next < length && Bytes(s)[next] >= 0xCC)
    {
        // For "e" CC 81 the letter ends at 1, then the mark U+0301 moves next to 3.
        int after = next;
        const char32_t cp = DecodeAt(s, length, next, after, invalid);
        if (invalid || !IsZeroWidth(cp))
            break;
        next = after;
    }
    return next;
}

int CCharStep::PrevUtf8(const char* s, int length, int i) const
{
    int start = PrevCodePoint(s, i);
    // A mark at index 0 has no base, so the walk ends there and the mark stands alone.
    while (start > 0)
    {
        int after = start;
        bool invalid = false;
        const char32_t cp = DecodeAt(s, length, start, after, invalid);
        if (invalid || !IsZeroWidth(cp))
            break;
        start = PrevCodePoint(s, start);
    }
    return start;
}

int CCharStep::Snap(const char* s, int length, int i) const
{
    i = std::clamp(i, 0, std::max(length, 0));
    // Both ends are boundaries already, and leaving here keeps the loops below from reading
    // s[length].
    if (!IsUtf8() || i == 0 || i == length)
        return i;
    // First the start of the code point holding i, then back over marks to their base.
    int at = i;
    for (int k = 1; k <= 3 && i - k >= 0 && Bytes(s)[at] >= 0x80 && Bytes(s)[at] <= 0xBF; ++k)
    {
        const unsigned char b = Bytes(s)[i - k];
        if (b >= 0x80 && b <= 0xBF)
            continue;
        char32_t cp;
        const int n =
            DecodeUtf8Sequence(Bytes(s) + i - k, static_cast<std::size_t>(length - (i - k)), cp);
        // Moves only if the sequence reaches past i. For E2 82 AC and i = 2 the lead is at k = 2
        // and n is 3, so at becomes 0; a stray continuation byte stays where it is.
        if (n > k)
            at = i - k;
        break;
    }
    while (at > 0)
    {
        int after = at;
        bool invalid = false;
        const char32_t cp = DecodeAt(s, length, at, after, invalid);
        if (invalid || !IsZeroWidth(cp))
            break;
        at = PrevCodePoint(s, at);
    }
    return at;
}

char32_t CCharStep::CodePointAt(const char* s, int length, int i, int& next, bool* invalid) const
{
    if (!IsUtf8())
    {
        next = i + 1;
        if (invalid)
            *invalid = false;
        return Bytes(s)[i];
    }
    bool bad = false;
    const char32_t cp = DecodeAt(s, length, i, next, bad);
    if (invalid)
        *invalid = bad;
    return cp;
}

int CCharStep::Columns(char32_t cp)
{
    if (cp < 0x300)
        return 1;
    // Zero width is asked before wide, so a code point in both tables takes no column.
    if (InRanges(UnicodeZeroWidth, cp))
        return 0;
    return cp >= 0x1100 && InRanges(UnicodeWide, cp) ? 2 : 1;
}

bool CCharStep::IsWordCharAt(const char* s, int length, int i) const
{
    const unsigned char b = Bytes(s)[i];
    // In Windows-1252 a byte from 0x80 on is no word character, accented letters included.
    if (b < 0x80 || !IsUtf8())
        return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') ||
               b == '_';
    int next = i;
    bool invalid = false;
    const char32_t cp = DecodeAt(s, length, i, next, invalid);
    return !invalid && InRanges(UnicodeWord, cp);
}

bool CCharStep::IsWhitespaceAt(const char* s, int i) const
{
    const unsigned char c = Bytes(s)[i];
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

char32_t CCharStep::FoldCase(char32_t cp)
{
    if (cp < 0x80)
        return cp >= 'A' && cp <= 'Z' ? cp + 32 : cp;
    return LowerOf(cp);
}
