#pragma once
// UTF-8 sequences as bytes: decoding one, checking a whole text, encoding a code point. Pure
// and shared by the buffer (which decides a file's encoding), the view (which steps through
// characters) and the drawing contexts (which show them).

#include <cstddef>
#include <string>

// The length (2 to 4) of the valid multi-byte sequence at s[0, available), its code point in
// `cp`; 0 when s[0] is ASCII or the bytes are no valid sequence (overlong forms, surrogates
// and code points past U+10FFFF are not).
int DecodeUtf8Sequence(const unsigned char* s, std::size_t available, char32_t& cp);

// Whether the bytes are valid UTF-8 (plain ASCII is).
bool IsValidUtf8(const char* s, std::size_t length);

// The multi-byte sequences of a text given in pieces (a file line by line).
struct Utf8Tally
{
    std::size_t m_nValid = 0;   // valid sequences of 2 to 4 bytes
    std::size_t m_nInvalid = 0; // bytes of no valid sequence
    void Add(const char* s, std::size_t length);
    // Read as UTF-8: at most 1 in 1000 of the non-ASCII sequences is a stray byte, as when a
    // UTF-8 file took in a few bytes of another encoding (plain ASCII too). Text in a
    // single-byte code page rarely forms even one valid sequence.
    bool ReadsAsUtf8() const { return m_nInvalid * 1000 <= m_nValid + m_nInvalid; }
};

// Appends the UTF-8 form of a code point (U+FFFD for one that has none).
void AppendUtf8(char32_t cp, std::string& out);

// Shown in place of each byte that is not part of a valid sequence.
constexpr char32_t InvalidByteStandIn = 0xFFFD;
