/*
 * Decodes, checks and encodes UTF-8 on raw bytes. Validation and tallying share one walker,
 * ForEachNonAscii, which skips ASCII and passes the verdict of DecodeUtf8Sequence to a callback;
 * the callback decides whether the walk goes on. AppendUtf8 is the reverse direction and keeps no
 * state.
 */
#include "platform/Utf8.h"

#include <cstdint>
#include <cstring>

// cp is written only on success, so a caller must look at the result before using it.
int DecodeUtf8Sequence(const unsigned char* s, std::size_t available, char32_t& cp)
{
    if (available == 0)
        return 0;
    const unsigned char b0 = s[0];
    int length = 0;
    char32_t value = 0;
    // The second byte's range excludes overlong forms, surrogates and values past U+10FFFF.
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    // C0 and C1 could only start overlong forms, and F5 and above only values past the last code
    // point, so they fall through to 0 like ASCII and stray continuation bytes.
    if (b0 >= 0xC2 && b0 <= 0xDF)
    {
        length = 2;
        value = b0 & 0x1F;
    }
    else if (b0 >= 0xE0 && b0 <= 0xEF)
    {
        length = 3;
        value = b0 & 0x0F;
        if (b0 == 0xE0)
            lo = 0xA0;
        else if (b0 == 0xED)
            hi = 0x9F;
    }
    else if (b0 >= 0xF0 && b0 <= 0xF4)
    {
        length = 4;
        value = b0 & 0x07;
        if (b0 == 0xF0)
            lo = 0x90;
        else if (b0 == 0xF4)
            hi = 0x8F;
    }
    else
        return 0;
    // The length test comes first, so a sequence cut off at the end of the data is rejected before
    // s[1] is read.
    if (available < static_cast<std::size_t>(length) || s[1] < lo || s[1] > hi)
        return 0;
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    value = (value << 6) | (s[1] & 0x3F);
    for (int i = 2; i < length; ++i)
    {
        if ((s[i] & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (s[i] & 0x3F);
    }
    cp = value;
    return length;
}

namespace
{
// Walks the text's non-ASCII sequences: each valid one, each byte of none, in order. Stops
// early when `each` returns false.
template <class Each> void ForEachNonAscii(const char* text, std::size_t length, Each each)
{
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    std::size_t i = 0;
    while (i < length)
    {
        // Eight ASCII bytes at a time: most of a Perl file.
        if (length - i >= 8)
        {
            std::uint64_t word;
            // memcpy because s + i may be unaligned. The mask tests the top bit of every byte, so
            // byte order does not matter.
            std::memcpy(&word, s + i, 8);
            if ((word & 0x8080808080808080ull) == 0)
            {
                i += 8;
                continue;
            }
        }
        if (s[i] < 0x80)
        {
            ++i;
            continue;
        }
        char32_t cp;
        const int n = DecodeUtf8Sequence(s + i, length - i, cp);
        if (!each(n != 0))
            return;
        // After a bad byte the walk moves on by just one, so E2 41 reports E2 and still reads 41
        // as ASCII.
        i += n != 0 ? static_cast<std::size_t>(n) : 1;
    }
}
} // namespace

bool IsValidUtf8(const char* text, std::size_t length)
{
    bool valid = true;
    // The assignment is also the return value, so the first bad byte ends the walk.
    ForEachNonAscii(text, length, [&](bool ok) { return valid = ok; });
    return valid;
}

void Utf8Tally::Add(const char* s, std::size_t length)
{
    // No state is carried between calls: a sequence split across two pieces counts as invalid
    // bytes, E2 82 then AC as three.
    ForEachNonAscii(s, length,
                    [this](bool ok)
                    {
                        ++(ok ? m_nValid : m_nInvalid);
                        return true;
                    });
}

void AppendUtf8(char32_t cp, std::string& out)
{
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = InvalidByteStandIn;
    if (cp < 0x80)
        out.push_back(static_cast<char>(cp));
    else if (cp < 0x800)
    {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    else if (cp < 0x10000)
    {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    else
    {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}
