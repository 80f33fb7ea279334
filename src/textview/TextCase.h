#pragma once
// Upper and lower case by characters: in Windows-1252 the letters that have a partner in the
// code page, in UTF-8 every code point by its simple one-to-one mapping (the bytes of a
// character may change in number); anything else, invalid bytes included, stays as it is.

#include <string>

#include "textview/CharStep.h"

// The uppercase letter of cp (a lowercase letter with exactly one uppercase form), or cp.
char32_t UpperOf(char32_t cp);

// s[0, length) with its case changed, appended to out.
void ChangeTextCase(const CCharStep& step, const char* s, int length, bool upper, std::string& out);
