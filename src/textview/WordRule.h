#pragma once
// The character classes and the word rule that word movement, word selection and whole-word
// search share. In Windows-1252 a byte is a character and every byte that is neither a word
// character nor whitespace (all of 0x80 … 0xFF included) is punctuation; the forms taking a
// CCharStep step by its characters and take its classes (letters and digits of every script
// are word characters in UTF-8).

#include "textview/CharStep.h"

// ASCII letters, digits and "_".
bool IsWordChar(unsigned char c);
// Space, tab, line feed, vertical tab, form feed, carriage return.
bool IsWhitespaceChar(unsigned char c);

// From `i`, back over the word characters before it; `i` itself when none precedes it.
int WordStartIn(const char* chars, int i);
// From `i`, forward over the word characters from it; `i` itself when it is not on one.
int WordEndIn(const char* chars, int length, int i);

// Ctrl+Left within a line: back over whitespace, then over one run of word characters or of
// punctuation. Returns where that run starts (0 from the start of the line).
int PrevRunStartIn(const char* chars, int i);
// Ctrl+Right within a line: over the run at `i` (word or punctuation; nothing when on
// whitespace), then over the whitespace behind it.
int NextRunStartIn(const char* chars, int length, int i);

// The same rules over the characters `step` forms; indices lie on character boundaries.
int WordStartIn(const CCharStep& step, const char* chars, int length, int i);
int WordEndIn(const CCharStep& step, const char* chars, int length, int i);
int PrevRunStartIn(const CCharStep& step, const char* chars, int length, int i);
int NextRunStartIn(const CCharStep& step, const char* chars, int length, int i);
