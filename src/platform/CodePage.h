#pragma once
// Windows-1252, the code page of documents that are not UTF-8: its one table, for the program
// (which turns typed and pasted characters into a document's bytes) and for the backends (which
// show bytes as characters). Pure.

#include <string>

// The code point of a byte. The five bytes 1252 leaves undefined map to the C1 control with
// the same number, so every byte survives a round trip.
char32_t Windows1252ToCodePoint(unsigned char byte);

// The byte of a code point; false when 1252 has none for it.
bool CodePointToWindows1252(char32_t cp, unsigned char& byte);

// UTF-8 text as Windows-1252 bytes: a character 1252 has no byte for becomes one "?", and the
// first of them (its UTF-8) goes to firstNotHeld, which stays untouched when there is none. A
// byte of no valid sequence stays as it is.
std::string Utf8ToWindows1252(const std::string& utf8, std::string& firstNotHeld);

// Windows-1252 bytes as UTF-8: every byte has its character, so the way back gives the same
// bytes.
std::string Windows1252ToUtf8(const std::string& bytes);
