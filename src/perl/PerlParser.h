#pragma once
// The Perl colourer: splits one line into coloured runs and carries the state to the next
// line. Works on bytes with an explicit length and knows nothing of drawing.

#include "textview/ColorScheme.h"

// State bits; at most one is set at a time and no other bit is ever set.
constexpr ParseCookie CookieLineComment = 0x01;  // inside a comment begun with '#'
constexpr ParseCookie CookieBlockComment = 0x04; // inside a comment begun with "/*"
constexpr ParseCookie CookieDoubleQuoted = 0x08; // inside a "..." string
constexpr ParseCookie CookieSingleQuoted = 0x10; // inside a '...' string

constexpr int PerlKeywordCount = 250;

// Every word coloured as a keyword, sorted without regard to case.
extern const char* const PerlKeywordTable[PerlKeywordCount];

// Colours one line that starts in state `start` and returns the state the next line starts
// in. With `runs` given, appends runs at runs[runCount] and advances runCount; the array must
// hold runCount + 2 * length + 2 entries (the view's 3 * length for a drawing call of a
// non-empty line is enough). With `runs` null nothing is appended, words are not looked up,
// and the returned state is the same. A null `chars` is an empty line; a NUL byte is an ordinary
// character; bytes from 0x80 up are never word characters. Never returns ParseCookieUnknown.
ParseCookie ParsePerlLine(ParseCookie start, const char* chars, int length, TextBlock* runs,
                          int& runCount);

// True when some word of PerlKeywordTable equals the text, case-sensitively.
bool IsPerlKeyword(const char* text, int length);

// True for decimal words (digit first, then digits, '+', '-', '.', 'E', 'e') and for "0x"
// followed by one or more hexadecimal digits. False for an empty text.
bool IsPerlNumber(const char* text, int length);
