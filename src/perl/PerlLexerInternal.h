#pragma once
// Pieces of the accurate Perl colourer shared by its source files: the line state's layout,
// the table of states with pending here-documents, and the word table.

#include <cstdint>
#include <string>
#include <vector>

#include "textview/ColorScheme.h"

namespace perllex
{

// What a line starts inside.
enum Mode : unsigned
{
    ModeCode = 0,
    ModePod = 1,    // to a line starting "=cut"
    ModeData = 2,   // after __END__ or __DATA__, to the end of the text
    ModeQuote = 3,  // inside delimited text: a string, a quote-like operator, a regex
    ModeGap = 4,    // waiting for a quote-like operator's opening delimiter
    ModeFormat = 5, // a format's picture lines, to a line holding only "."
};

// What the code expects next; decides whether "/" starts a regex, "<<" a here-document, "%"
// a hash, and whether a line starting with "=" starts POD.
enum Expect : unsigned
{
    ExpectStatement = 0,
    ExpectTerm = 1,
    ExpectOperator = 2, // after a value: a variable, a number, a closing bracket
    ExpectBareword = 3, // after a word Perl would have to look up: mostly an operator
};

// Which part of a quote-like construct the delimited text is.
enum QuoteKind : unsigned
{
    QuoteString = 0,     // no flags follow: q qq qw qx and the quotes
    QuoteRegex = 1,      // flags follow: m qr and bare /.../ ?...?
    QuoteFirstOfTwo = 2, // the pattern of s, or the search list of tr and y
    QuoteSecond = 3,     // the replacement; flags follow
};

// A state that fits the 31 low bits: mode in bits 0-2, expect in 3-4, quote kind in 5-6, the
// opening delimiter in 8-15 and the nesting depth in 16-30. Bit 31 marks an id of the
// here-document table instead.
struct CInlineState
{
    unsigned mode = ModeCode;
    unsigned expect = ExpectStatement;
    unsigned kind = QuoteString;
    unsigned open = 0;
    unsigned depth = 0;
};

constexpr ParseCookie InternedBit = 0x80000000u;
constexpr unsigned MaxDepth = 0x7FFF;

inline ParseCookie PackState(const CInlineState& s)
{
    const unsigned depth = s.depth > MaxDepth ? MaxDepth : s.depth;
    return (s.mode & 7u) | ((s.expect & 3u) << 3) | ((s.kind & 3u) << 5) | ((s.open & 0xFFu) << 8) |
           (depth << 16);
}

inline CInlineState UnpackState(ParseCookie c)
{
    CInlineState s;
    s.mode = c & 7u;
    s.expect = (c >> 3) & 3u;
    s.kind = (c >> 5) & 3u;
    s.open = (c >> 8) & 0xFFu;
    s.depth = (c >> 16) & MaxDepth;
    return s;
}

struct CPendingHeredoc
{
    std::string terminator;
    bool indented = false; // <<~: the terminator may be indented
};

// The lines after a line with here-documents: their bodies in order, then `resume`, the
// state the code had at the end of the line that introduced them.
struct CHeredocState
{
    ParseCookie resume = 0;
    std::vector<CPendingHeredoc> pending; // never empty
};

// The id of this state, made on first use and kept for the life of the process (ids must
// stay valid in every view's cache). Returns `resume` alone when the table is full.
ParseCookie InternHeredocState(ParseCookie resume, const CPendingHeredoc* first, std::size_t count);

// The state behind an id, or null for a value that is no id of the table.
const CHeredocState* FindHeredocState(ParseCookie id);

// What a word is to the colourer.
enum WordFlags : unsigned
{
    WordKeyword = 0x01,   // coloured as a keyword
    WordThenTerm = 0x02,  // a term follows (a named operator taking arguments)
    WordQuote = 0x04,     // q qq qw qx m qr s tr y; the quote kind is in bits 8-9
    WordNameNext = 0x08,  // sub, package, use, no, require: a name follows
    WordEndsCode = 0x10,  // __END__, __DATA__
    WordFormat = 0x20,    // format
    WordInfixOnly = 0x40, // x: an operator only where an operator may stand
};

constexpr unsigned QuoteKindOfWord(unsigned flags)
{
    return (flags >> 8) & 3u;
}

// The flags of a word, 0 for a word the table does not hold.
unsigned LookUpWord(const char* text, int length);

} // namespace perllex
