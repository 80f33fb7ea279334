#pragma once
// The one place that knows how a line's bytes form characters: every "next / previous
// character" step and every character-to-column rule of the view goes through it. In
// Windows-1252 a byte is a character. In UTF-8 a valid sequence is one character together with
// the combining marks after it, every byte of an invalid sequence is a character of its own,
// an East Asian wide character takes two columns and a lone mark none.

#include "textbuffer/TextEncoding.h"

class CCharStep
{
public:
    constexpr explicit CCharStep(TextEncoding encoding = TextEncoding::Windows1252)
        : m_encoding(encoding)
    {
    }
    TextEncoding GetEncoding() const { return m_encoding; }
    bool IsUtf8() const { return m_encoding == TextEncoding::Utf8; }

    // The index after the character at i; i < length.
    int Next(const char* s, int length, int i) const
    {
        // An ASCII byte is a whole character unless a mark (U+0300 on: lead byte 0xCC on)
        // follows it.
        if (IsUtf8() && (static_cast<unsigned char>(s[i]) >= 0x80 ||
                         (i + 1 < length && static_cast<unsigned char>(s[i + 1]) >= 0xCC)))
            return NextUtf8(s, length, i);
        return i + 1;
    }
    // The start of the character that ends at i; 0 < i <= length.
    int Prev(const char* s, int length, int i) const
    {
        return IsUtf8() ? PrevUtf8(s, length, i) : i - 1;
    }
    // i, moved back to the start of the character it lies in; clamped to 0 ... length.
    int Snap(const char* s, int length, int i) const;

    // How many characters lie before index i.
    int CountChars(const char* s, int length, int i) const
    {
        if (!IsUtf8())
            return i;
        int count = 0;
        for (int at = 0; at < i && at < length; at = Next(s, length, at))
            ++count;
        return count;
    }

    // The code point at i (a byte of Windows-1252 as its own value, an invalid byte as
    // InvalidByteStandIn with `invalid` set) and the index after its bytes, marks not included.
    char32_t CodePointAt(const char* s, int length, int i, int& next,
                         bool* invalid = nullptr) const;
    // Screen columns of a code point that is not a tab: 0, 1 or 2.
    static int Columns(char32_t cp);

    // The character classes of the word rule, for the character at i: ASCII letters, digits
    // and "_" and, in UTF-8, letters and digits of every script; ASCII whitespace; the rest
    // (invalid bytes included) is punctuation.
    bool IsWordCharAt(const char* s, int length, int i) const;
    bool IsWhitespaceAt(const char* s, int i) const;

    // A code point's lowercase form (ASCII and, beyond it, every script's simple pairs).
    static char32_t FoldCase(char32_t cp);

private:
    int NextUtf8(const char* s, int length, int i) const;
    int PrevUtf8(const char* s, int length, int i) const;

    TextEncoding m_encoding;
};
