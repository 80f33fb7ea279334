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

// Appends the UTF-8 form of a code point (U+FFFD for one that has none).
void AppendUtf8(char32_t cp, std::string& out);

// Shown in place of each byte that is not part of a valid sequence.
constexpr char32_t InvalidByteStandIn = 0xFFFD;
