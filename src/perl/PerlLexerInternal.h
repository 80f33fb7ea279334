#pragma once
// Pieces of the accurate Perl colourer shared by its source files: the line state's layout,
// the table of states with pending here-documents, the word table, the character classes and
// the pass over one line.

#include <cstdint>
#include <string>
#include <vector>

#include "perl/PerlLexer.h"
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

// Character classes, ASCII only; bytes from 0x80 up are identifier characters, so names
// written in UTF-8 stay whole.
enum : unsigned char
{
    ClassOther = 0,
    ClassSpace = 1,
    ClassIdStart = 2, // letters, "_", bytes from 0x80
    ClassDigit = 3,
};

struct CClassTable
{
    unsigned char c[256] = {};
    constexpr CClassTable()
    {
        c[static_cast<unsigned char>(' ')] = ClassSpace;
        c[static_cast<unsigned char>('\t')] = ClassSpace;
        c[static_cast<unsigned char>('\r')] = ClassSpace;
        c[static_cast<unsigned char>('\f')] = ClassSpace;
        c[static_cast<unsigned char>('\v')] = ClassSpace;
        for (int i = 'a'; i <= 'z'; ++i)
            c[i] = ClassIdStart;
        for (int i = 'A'; i <= 'Z'; ++i)
            c[i] = ClassIdStart;
        c[static_cast<unsigned char>('_')] = ClassIdStart;
        for (int i = 0x80; i < 256; ++i)
            c[i] = ClassIdStart;
        for (int i = '0'; i <= '9'; ++i)
            c[i] = ClassDigit;
    }
};

inline constexpr CClassTable kClass;

inline bool IsSpace(unsigned char c)
{
    return kClass.c[c] == ClassSpace;
}
inline bool IsIdStart(unsigned char c)
{
    return kClass.c[c] == ClassIdStart;
}
inline bool IsDigit(unsigned char c)
{
    return kClass.c[c] == ClassDigit;
}
inline bool IsWordChar(unsigned char c)
{
    return kClass.c[c] >= ClassIdStart;
}
inline bool IsHexDigit(unsigned char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

inline unsigned char ClosingDelimiter(unsigned char open)
{
    switch (open)
    {
    case '(':
        return ')';
    case '[':
        return ']';
    case '{':
        return '}';
    case '<':
        return '>';
    default:
        return open;
    }
}

constexpr int kMaxHeredocsPerLine = 16;

// One line's pass: its text, the runs it appends and the state it carries, with the readers of
// delimited text, here-documents, POD and formats (PerlLexerQuotes.cpp). CLineLexer in
// PerlLexer.cpp adds the reading of code; it is local to that file so that the compiler keeps
// the hot loop of code in line. Keeps the colour of the run being built and appends a run only
// where the colour changes.
class CLineScan
{
public:
    CLineScan(const char* chars, int length, TextBlock* runs, int& runCount)
        : m_s(reinterpret_cast<const unsigned char*>(chars)), m_n(length), m_pRuns(runs),
          m_nCount(runCount)
    {
        if (m_pRuns != nullptr && m_nCount < 0)
            m_nCount = 0;
        m_nBase = m_nCount;
    }

protected:
    // ---- runs
    void Mark(int pos, int color)
    {
        if (m_pRuns == nullptr || color == m_nColor || pos >= m_n)
            return;
        m_nColor = color;
        if (m_nCount > m_nBase && m_pRuns[m_nCount - 1].start == pos)
        {
            // Nothing was drawn in the previous colour: replace it, and merge with the run
            // before when that has the same colour.
            if (m_nCount - 1 > m_nBase && m_pRuns[m_nCount - 2].color == color)
                --m_nCount;
            else
                m_pRuns[m_nCount - 1].color = color;
            return;
        }
        if (m_nCount == 0 || m_pRuns[m_nCount - 1].start <= pos)
            m_pRuns[m_nCount++] = TextBlock{pos, color};
    }

    // ---- facts, when asked for
    void NoteBracket(int pos)
    {
        if (m_pFacts != nullptr)
            m_pFacts->brackets.push_back(PerlBracketMark{pos, static_cast<char>(m_s[pos])});
    }

    // ---- whole-line modes
    ParseCookie HeredocLine(ParseCookie start);
    ParseCookie PodLine();
    ParseCookie FormatLine();

    // ---- inside one line
    void Quote();
    void Gap();
    inline void EndOfPart(); // only Quote() ends a part: kept in line there
    void StartQuote(int at, unsigned kind, unsigned char open)
    {
        Mark(at, ColorString);
        if (kind != QuoteSecond)
            m_nOpenAt = at;
        m_st.mode = ModeQuote;
        m_st.kind = kind;
        m_st.open = open;
        m_st.depth = 1;
        m_close = ClosingDelimiter(open);
    }
    void QuoteOperator(int wordStart, unsigned kind);
    bool Heredoc();
    bool FormatStart(int wordEnd);
    void SkipFlags();
    void CommentToEnd()
    {
        Mark(m_pos, ColorComment);
        m_pos = m_n;
    }
    int SkipSpaces(int p) const
    {
        while (p < m_n && IsSpace(m_s[p]))
            ++p;
        return p;
    }

    const unsigned char* m_s;
    int m_n;
    int m_pos = 0;
    TextBlock* m_pRuns;
    int& m_nCount;
    int m_nBase = 0;
    int m_nColor = -1;

    CInlineState m_st;
    unsigned char m_close = 0;
    // What the token before was, for the few words whose meaning depends on it.
    unsigned char m_last = 0; // last significant character: ')', '{', '-' of "->", 'w' word...
    bool m_bArrow = false;    // just after "->": a method name, never a keyword
    bool m_bNameNext = false; // just after sub, package, use, no, require

    struct CHeredocMark
    {
        int from;
        int length;
        bool indented;
    };
    CHeredocMark m_aHeredocs[kMaxHeredocsPerLine];
    int m_nHeredocs = 0;
    int m_nHeredocAt = -1; // the first "<<" of the line
    int m_nOpenAt = -1;    // the last construct opened on the line

    // Set for LexPerlLineFacts only.
    PerlLineFacts* m_pFacts = nullptr;
    // Around a sub's prototype or signature: 1 after "sub" (and its name), 2 inside the
    // parentheses, where "$)" is a sigil and a bracket, not a variable; 3 after the ":" of
    // an attribute (sub f :prototype($) {...}).
    unsigned char m_nProto = 0;
};

} // namespace perllex
