#pragma once
// Unicode properties the view needs for code points from U+0080 on, as sorted tables written
// by tools/make_unicode_tables.py (ASCII is answered by the callers' own rules).

#include <cstddef>

struct CodeRange
{
    char32_t first;
    char32_t last;
};
struct CodeRangeTable
{
    const CodeRange* ranges;
    std::size_t count;
};
struct CodePair
{
    char32_t from;
    char32_t to;
};
struct CodePairTable
{
    const CodePair* pairs;
    std::size_t count;
};

// East Asian wide and full-width characters: two screen columns.
extern const CodeRangeTable UnicodeWide;
// Combining marks and joiners: no column of their own.
extern const CodeRangeTable UnicodeZeroWidth;
// Letters, decimal digits, marks and connector punctuation of every script.
extern const CodeRangeTable UnicodeWord;
// Upper- and title-case letters with their one lowercase letter, by `from`.
extern const CodePairTable UnicodeLower;

bool InRanges(const CodeRangeTable& table, char32_t cp);
// The lowercase letter of cp, or cp itself.
char32_t LowerOf(char32_t cp);
