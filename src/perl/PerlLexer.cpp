/*
 * Colours Perl source one line at a time. A call takes the state cookie that the line before ended
 * in, appends colour runs for its own line and returns the cookie for the next, so lines have to
 * be lexed in order. Heredoc bodies, POD, trailing data and format pictures are handled as whole
 * lines; otherwise Run loops over Code, Quote and Gap, which advance m_pos and pass control to one
 * another by changing m_st.mode. There is no parser: m_st.expect, set by one token for the next,
 * decides whether "/" divides or opens a pattern. Brace kinds, m_last and the arrow flag start
 * afresh on every line.
 */
#include "perl/PerlLexer.h"

#include <cstring>

#include "perl/PerlLexerInternal.h"

using namespace perllex;

namespace
{

// Character classes, ASCII only; bytes from 0x80 up are identifier characters, so names
// written in UTF-8 stay whole.
enum : unsigned char
{
    // The order counts: IsWordChar accepts everything from ClassIdStart up, so a class that cannot
    // be part of a name has to come before it.
    ClassOther = 0,
    ClassSpace = 1,
    ClassIdStart = 2, // letters, "_", bytes from 0x80
    ClassDigit = 3,
};

struct CClassTable
{
    unsigned char c[256] = {};
    // Bytes not set here stay zero, which is ClassOther. A carriage return is a space, so one left
    // at the end of a line is skipped like a blank.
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

constexpr CClassTable kClass;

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

// A character that is no opening bracket closes itself. Quote compares the two delimiters to tell
// whether nesting has to be counted.
unsigned char ClosingDelimiter(unsigned char open)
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

// The single-character special variables: $& $` $' $+ $! $@ $/ $\ $, $; $. and the rest.
bool IsPunctuationVariable(unsigned char c)
{
    // strchr also finds the terminating zero of its string, so a zero byte must be ruled out
    // first.
    return c != 0 && std::strchr("&`'+!@/\\,;.<>()[]|?:=-~^*%\"0", c) != nullptr;
}

// File test operators: -e, -f, -d, -s and the others.
bool IsFileTestLetter(unsigned char c)
{
    return c != 0 && std::strchr("rwxoRWXOezsfdlpSbcugktTBAMC", c) != nullptr;
}

// Markers beyond this number are still coloured but not queued, so their bodies are not expected
// on the lines that follow.
constexpr int kMaxHeredocsPerLine = 16;
// One bit per level in m_nBraceKinds. Deeper levels are counted without a kind and close as
// blocks.
constexpr int kBraceBits = 64;

// One line's pass. Keeps the colour of the run being built and appends a run only where the
// colour changes.
class CLineLexer
{
public:
    // The text is viewed as unsigned bytes so that values from 0x80 up index the class table
    // correctly. With a null runs pointer nothing is drawn and just the end state is worked out.
    CLineLexer(const char* chars, int length, TextBlock* runs, int& runCount)
        : m_s(reinterpret_cast<const unsigned char*>(chars)), m_n(length), m_pRuns(runs),
          m_nCount(runCount)
    {
        if (m_pRuns != nullptr && m_nCount < 0)
            m_nCount = 0;
        // Runs already in the array belong to the caller; Mark neither recolours nor removes
        // anything below this index.
        m_nBase = m_nCount;
    }

    ParseCookie Run(ParseCookie start);

private:
    // ---- runs
    void Mark(int pos, int color)
    {
        // A mark at or past the end is dropped, so handlers may mark the position after a token
        // without asking whether the line ends there.
        if (m_pRuns == nullptr || color == m_nColor || pos >= m_n)
            return;
        m_nColor = color;
        // Example with 'a''b' on an empty run list: the first literal gives a string run at 0 and
        // its end a normal run at 3. The second literal marks 3 as string again, so the run at 3
        // is removed and both literals share one run.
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
        // Starts must ascend: a position before the last run adds nothing.
        if (m_nCount == 0 || m_pRuns[m_nCount - 1].start <= pos)
            m_pRuns[m_nCount++] = TextBlock{pos, color};
    }

    // ---- whole-line modes
    ParseCookie HeredocLine(ParseCookie start);
    ParseCookie PodLine();
    ParseCookie FormatLine();

    // ---- inside one line
    void Code();
    void Quote();
    void Gap();
    void EndOfPart();
    void StartQuote(int at, unsigned kind, unsigned char open);
    void Word();
    void QuoteOperator(int wordStart, unsigned kind);
    void Variable();
    void Number();
    bool Heredoc();
    // Past an exponent ("e-5", or "p3" in a hexadecimal float) at p, if there is one.
    int SkipExponent(int p, unsigned char letter) const
    {
        // Setting bit 0x20 folds an ASCII capital to its small letter, so "E" and "P" match too.
        if (p >= m_n || (m_s[p] | 0x20) != letter)
            return p;
        int q = p + 1;
        if (q < m_n && (m_s[q] == '+' || m_s[q] == '-'))
            ++q;
        // Without a digit the letter is not an exponent and p comes back unchanged: in "1eq $x"
        // the number ends after 1 and "eq" is read as a word.
        if (q >= m_n || !IsDigit(m_s[q]))
            return p;
        while (q < m_n && (IsDigit(m_s[q]) || m_s[q] == '_'))
            ++q;
        return q;
    }
    bool FormatStart(int wordEnd);
    void SkipFlags();
    void CommentToEnd()
    {
        Mark(m_pos, ColorComment);
        m_pos = m_n;
    }
    // Takes word characters and pairs of colons, so Foo::Bar is one name and a trailing "::"
    // belongs to it. A single colon ends the name, as in the second half of "? a:b". The caller
    // has already checked the first character.
    void ScanName()
    {
        for (;;)
        {
            while (m_pos < m_n && IsWordChar(m_s[m_pos]))
                ++m_pos;
            if (m_pos + 1 < m_n && m_s[m_pos] == ':' && m_s[m_pos + 1] == ':')
                m_pos += 2;
            else
                return;
        }
    }
    // Returns m_n when nothing but spaces is left, so the result has to be compared with m_n
    // before it is used as an index.
    int SkipSpaces(int p) const
    {
        while (p < m_n && IsSpace(m_s[p]))
            ++p;
        return p;
    }
    // Whether the word after a quote-like operator's name opens it. "s => 1" was caught before.
    bool IsQuoteDelimiter(int at, int wordEnd, unsigned char d) const
    {
        if (at >= m_n)
            return true; // the delimiter comes on a later line
        // A word character here is the start of the next word, and a closing bracket ends the
        // expression the word stands in, as in "(y)".
        if (IsWordChar(d) || d == ')' || d == ']' || d == '}')
            return false;
        // Directly after the word any other character delimits: "s,a,b," is a substitution. After
        // a space these three do not, so "y = 1" leaves y a plain name.
        return at == wordEnd || (d != ',' && d != ';' && d != '=');
    }
    bool InSubscript() const
    {
        // Looks at the innermost brace opened on this line. A brace from an earlier line is not
        // known here and gives false.
        return m_nBraces > 0 && m_nBraces <= kBraceBits &&
               ((m_nBraceKinds >> (m_nBraces - 1)) & 1u) == 0;
    }
    void PushBrace(bool block)
    {
        if (m_nBraces < kBraceBits)
        {
            const std::uint64_t bit = std::uint64_t{1} << m_nBraces;
            // The bit must be cleared as well as set, because a closed brace leaves its old bit
            // behind: in "{ } $h{a}" both pairs use bit 0.
            m_nBraceKinds = block ? (m_nBraceKinds | bit) : (m_nBraceKinds & ~bit);
        }
        // Counted beyond the limit too, so that closing braces still pair up with their opening
        // ones.
        ++m_nBraces;
    }

    const unsigned char* m_s;
    int m_n;
    int m_pos = 0;
    TextBlock* m_pRuns;
    int& m_nCount;
    int m_nBase = 0;
    int m_nColor = -1;

    CInlineState m_st;
    // Derived from m_st.open and not part of the cookie, so Run works it out again for a line that
    // begins inside a quote.
    unsigned char m_close = 0;
    // What the token before was, for the few words whose meaning depends on it.
    unsigned char m_last = 0; // last significant character: ')', '{', '-' of "->", 'w' word...
    bool m_bArrow = false;    // just after "->": a method name, never a keyword
    bool m_bNameNext = false; // just after sub, package, use, no, require
    // Braces opened on this line: a bit per level, set for a block (after which a statement
    // starts) and clear for a subscript or an anonymous hash (after which an operator comes).
    std::uint64_t m_nBraceKinds = 0;
    int m_nBraces = 0;

    struct CHeredocMark
    {
        // An offset into the line being lexed. Run copies the terminator text out before the state
        // is interned, since the state outlives the line.
        int from;
        int length;
        bool indented;
    };
    CHeredocMark m_aHeredocs[kMaxHeredocsPerLine];
    int m_nHeredocs = 0;
};

// The front of the pending list is the body being read. Until its terminator turns up, the same
// cookie is returned for line after line.
ParseCookie CLineLexer::HeredocLine(ParseCookie start)
{
    const CHeredocState* h = FindHeredocState(start);
    // A cookie with no entry behind it falls back to 0, the value LexPerlLine also uses for an
    // unknown start.
    if (h == nullptr)
        return 0;
    Mark(0, ColorString);
    const CPendingHeredoc& current = h->pending.front();
    int from = 0;
    if (current.indented)
        from = SkipSpaces(0);
    const std::size_t rest = static_cast<std::size_t>(m_n - from);
    // The rest of the line must be the terminator and nothing more: "EOF " with a trailing space
    // has length 4, not 3, and the body goes on. An empty terminator is met by an empty line.
    if (rest != current.terminator.size() ||
        (rest > 0 && std::memcmp(m_s + from, current.terminator.data(), rest) != 0))
        return start;
    // The last body is done, so lexing goes on in the state that the line with the marker ended
    // in.
    if (h->pending.size() == 1)
        return h->resume;
    // For <<A, <<B the line "A" leaves a state in which B alone is pending, with the same state to
    // resume afterwards.
    return InternHeredocState(h->resume, h->pending.data() + 1, h->pending.size() - 1);
}

ParseCookie CLineLexer::PodLine()
{
    Mark(0, ColorComment);
    // The length is tested before m_s[4] is read. "=cute" does not end the POD; "=cut" alone or
    // followed by a space does, and that line is still drawn as a comment.
    if (m_n >= 4 && std::memcmp(m_s, "=cut", 4) == 0 && (m_n == 4 || !IsIdStart(m_s[4])))
    {
        CInlineState code;
        return PackState(code);
    }
    return PackState(m_st);
}

ParseCookie CLineLexer::FormatLine()
{
    Mark(0, ColorString);
    // Spaces may follow the full stop, but with other text after it the line is still part of the
    // picture.
    if (m_n >= 1 && m_s[0] == '.' && SkipSpaces(1) == m_n)
    {
        CInlineState code;
        return PackState(code);
    }
    return PackState(m_st);
}

ParseCookie CLineLexer::Run(ParseCookie start)
{
    // This has to come before UnpackState: an interned cookie refers to a stored heredoc state and
    // does not hold the packed fields.
    if (start & InternedBit)
        return HeredocLine(start);
    m_st = UnpackState(start);
    // A mode outside the known range is replaced by the default state.
    if (m_st.mode > ModeFormat)
        m_st = CInlineState{};
    // An empty line changes nothing. Heredocs were handled above because there an empty line can
    // be the terminator.
    if (m_n <= 0)
        return PackState(m_st);
    switch (m_st.mode)
    {
    case ModePod:
        return PodLine();
    case ModeData:
        Mark(0, ColorComment);
        return PackState(m_st);
    case ModeFormat:
        return FormatLine();
    // The expect test keeps assignments apart from POD: after a line "my $x" an operator is
    // expected, so "=foo" on the next line stays code.
    case ModeCode:
        // POD starts where a statement may: a line beginning with "=" and a letter.
        if (m_st.expect <= ExpectTerm && m_s[0] == '=' && m_n > 1 && IsIdStart(m_s[1]) &&
            m_s[1] < 0x80)
        {
            // The old state is dropped first, since PodLine packs m_st again for every line of the
            // POD.
            m_st = CInlineState{};
            m_st.mode = ModePod;
            return PodLine();
        }
        Mark(0, ColorNormalText);
        break;
    case ModeQuote:
        m_close = ClosingDelimiter(static_cast<unsigned char>(m_st.open));
        // Quote decrements this unsigned count at a closing bracket and looks for zero, so it must
        // start from at least 1.
        if (m_st.depth == 0)
            m_st.depth = 1;
        Mark(0, ColorString);
        break;
    default:
        Mark(0, ColorNormalText);
        break;
    }

    // Each handler uses up characters or changes the mode before it returns, so the loop comes to
    // an end.
    while (m_pos < m_n)
    {
        switch (m_st.mode)
        {
        case ModeCode:
            Code();
            break;
        case ModeQuote:
            Quote();
            break;
        case ModeGap:
            Gap();
            break;
        default:
            // __END__ or a format header: the rest of the line belongs to the new mode.
            m_pos = m_n;
            break;
        }
    }

    ParseCookie end = PackState(m_st);
    // Heredoc bodies start on the next line, ahead of whatever this line left open. The packed
    // state is therefore wrapped as the one to resume: after a line ending in an unclosed string,
    // the bodies are read first and the string goes on behind them.
    if (m_nHeredocs > 0)
    {
        CPendingHeredoc pending[kMaxHeredocsPerLine];
        for (int i = 0; i < m_nHeredocs; ++i)
        {
            pending[i].terminator.assign(reinterpret_cast<const char*>(m_s) + m_aHeredocs[i].from,
                                         static_cast<std::size_t>(m_aHeredocs[i].length));
            pending[i].indented = m_aHeredocs[i].indented;
        }
        end = InternHeredocState(end, pending, static_cast<std::size_t>(m_nHeredocs));
    }
    return end;
}

// ---- delimited text

void CLineLexer::StartQuote(int at, unsigned kind, unsigned char open)
{
    // The position "at" may lie before the delimiter, as at the q of "q(", so that the operator's
    // name shares the colour. m_pos is not moved; the caller has to step over the opening
    // delimiter.
    Mark(at, ColorString);
    m_st.mode = ModeQuote;
    m_st.kind = kind;
    m_st.open = open;
    m_st.depth = 1;
    m_close = ClosingDelimiter(open);
}

void CLineLexer::Quote()
{
    const unsigned char open = static_cast<unsigned char>(m_st.open);
    const unsigned char close = m_close;
    int p = m_pos;
    const int n = m_n;
    unsigned depth = m_st.depth;
    // With equal delimiters nothing nests and the first unescaped one closes.
    if (open == close)
    {
        for (; p < n; ++p)
        {
            const unsigned char c = m_s[p];
            // Skipping the escaped character can leave p at n + 1 when the backslash ends the
            // line, which is why the test after the loops is p >= n.
            if (c == '\\')
                ++p;
            else if (c == close)
            {
                depth = 0;
                break;
            }
        }
    }
    else
    {
        // Brackets of the same kind nest: q(a(b)c) goes through depths 1, 2, 1 and 0, and ends at
        // the last bracket. The depth is kept in the state, so nesting may span lines.
        for (; p < n; ++p)
        {
            const unsigned char c = m_s[p];
            if (c == '\\')
                ++p;
            else if (c == close)
            {
                if (--depth == 0)
                    break;
            }
            else if (c == open && depth < MaxDepth)
                ++depth;
        }
    }
    if (p >= n)
    {
        // Open at the end of the line; a backslash at the very end escapes the line break.
        m_pos = n;
        m_st.depth = depth == 0 ? 1 : depth;
        return;
    }
    // Step over the closing delimiter first: EndOfPart reads flags, or lets the second part begin,
    // from m_pos.
    m_pos = p + 1;
    m_st.depth = 0;
    EndOfPart();
}

void CLineLexer::SkipFlags()
{
    while (m_pos < m_n && IsIdStart(m_s[m_pos]) && m_s[m_pos] < 0x80)
        ++m_pos;
}

void CLineLexer::EndOfPart()
{
    switch (m_st.kind)
    {
    case QuoteFirstOfTwo:
        if (m_st.open == m_close)
        {
            // s/a/b/: the middle delimiter closes one part and opens the next.
            m_st.kind = QuoteSecond;
            m_st.depth = 1;
            return;
        }
        // s{a}{b}, tr[a][b]: the second part has its own delimiters, maybe after spaces
        // and comments, maybe on a later line.
        m_st.mode = ModeGap;
        m_st.kind = QuoteSecond;
        // No delimiter is known yet. Gap finds it and passes the kind kept here on to StartQuote.
        m_st.open = 0;
        return;
    case QuoteRegex:
    case QuoteSecond:
        // Flags such as the "gi" of s/a/b/gi keep the string colour, because the normal colour is
        // marked after them.
        SkipFlags();
        break;
    default:
        break;
    }
    Mark(m_pos, ColorNormalText);
    m_st = CInlineState{};
    // A finished literal is a value, so a "/" after it divides.
    m_st.expect = ExpectOperator;
    m_last = '"';
}

void CLineLexer::Gap()
{
    // When the line runs out here or in a comment, the mode stays ModeGap and the search goes on:
    // after "s{a}" the next line may hold "  {b}".
    m_pos = SkipSpaces(m_pos);
    if (m_pos >= m_n)
        return;
    const unsigned char c = m_s[m_pos];
    if (c == '#')
    {
        CommentToEnd();
        return;
    }
    if (IsWordChar(c) || c == ')' || c == ']' || c == '}' || c == '>')
    {
        // Not a delimiter after all: give up on the construct rather than swallow code.
        Mark(m_pos, ColorNormalText);
        m_st = CInlineState{};
        m_st.expect = ExpectOperator;
        return;
    }
    StartQuote(m_pos, m_st.kind, c);
    ++m_pos;
}

// ---- code

void CLineLexer::Code()
{
    while (m_pos < m_n)
    {
        const unsigned char c = m_s[m_pos];
        const unsigned cls = kClass.c[c];
        if (cls == ClassSpace)
        {
            // Spaces leave the arrow and name flags alone, so in "-> y" the y is still a method
            // name.
            ++m_pos;
            continue;
        }
        if (cls == ClassIdStart)
        {
            Word();
            // Word may have opened a quote, a gap, trailing data or a format; Run then picks the
            // handler for the new mode.
            if (m_st.mode != ModeCode)
                return;
            continue;
        }
        if (cls == ClassDigit)
        {
            Number();
            continue;
        }
        // Any punctuation ends the effect of an arrow, so the flag is cleared here and the copy
        // serves the postfix dereferences below.
        const bool arrow = m_bArrow;
        // True where a value may begin. In "$x / 2" the variable has set ExpectOperator and the
        // slash divides; after "(" a term is expected and the slash opens a pattern.
        const bool term = m_st.expect <= ExpectTerm;
        m_bArrow = false;
        m_bNameNext = false;
        // Zero at the end of the line, so the tests below need no bounds check of their own for
        // one character of lookahead.
        const unsigned char next = m_pos + 1 < m_n ? m_s[m_pos + 1] : 0;
        switch (c)
        {
        case '#':
            // What was expected stays as it was: after "$x = # note" the next line still begins
            // with a term.
            CommentToEnd();
            return;
        case '$':
            Variable();
            continue;
        case '@':
            if (IsIdStart(next) || next == '$' || next == '{' || next == ':' ||
                ((next == '-' || next == '+') && !IsWordChar(m_pos + 2 < m_n ? m_s[m_pos + 2] : 0)))
            {
                Variable();
                continue;
            }
            if (arrow && next == '*')
            {
                m_pos += 2;
                m_st.expect = ExpectOperator;
                continue;
            }
            break;
        case '%':
        case '&':
        case '*':
            if (arrow && (next == '*' || (c == '%' && next == '{') || (c == '%' && next == '[')))
            {
                m_pos += 2;
                m_st.expect = ExpectOperator;
                continue;
            }
            // The same characters are operators after a value: in "10 %$n" the number has set
            // ExpectOperator and "%" is the modulus, while in "(%$n" it starts a hash.
            if (term && (IsIdStart(next) || next == '$' || next == '{' || next == ':' ||
                         (c == '%' && (next == '+' || next == '-' || next == '!' || next == '^'))))
            {
                Variable();
                continue;
            }
            if (c == '*' && term && next != 0 && std::strchr(",\\\";/.|!@&`'+0^:-=~%?<>", next))
            {
                Variable(); // *, *\ *" : globs of punctuation variables
                continue;
            }
            if (next == c || next == '=')
                ++m_pos; // && ** %= *= &=
            break;
        case '"':
        case '\'':
        case '`':
            StartQuote(m_pos, QuoteString, c);
            ++m_pos;
            return;
        case '/':
            if (term)
            {
                StartQuote(m_pos, QuoteRegex, '/');
                ++m_pos;
                return;
            }
            // Both slashes must go as one token. After the first alone a term would be expected,
            // and the second slash in "$a // $b" would open a pattern.
            if (next == '/')
                ++m_pos; // defined-or, and //= below
            if (m_pos + 1 < m_n && m_s[m_pos + 1] == '=')
                ++m_pos;
            break;
        case '?':
            // ?PATTERN? only where a term may stand and only when it closes on the line.
            if (term &&
                std::memchr(m_s + m_pos + 1, '?', static_cast<std::size_t>(m_n - m_pos - 1)))
            {
                StartQuote(m_pos, QuoteRegex, '?');
                ++m_pos;
                return;
            }
            break;
        case '<':
            // The heredoc is tried first; when Heredoc refuses, m_pos has not moved and the tests
            // below see the same "<<".
            if (next == '<' && Heredoc())
                continue;
            if (term && next != '<' && next != '=')
            {
                // <FH>, <$fh>, <*.c>: a readline or a glob, closed on the same line.
                const void* end =
                    std::memchr(m_s + m_pos + 1, '>', static_cast<std::size_t>(m_n - m_pos - 1));
                if (end != nullptr)
                {
                    Mark(m_pos, ColorString);
                    m_pos = static_cast<int>(static_cast<const unsigned char*>(end) - m_s) + 1;
                    Mark(m_pos, ColorNormalText);
                    m_st.expect = ExpectOperator;
                    m_last = '"';
                    continue;
                }
            }
            // Heredoc has refused this already, as ">" cannot begin a terminator.
            if (term && next == '<' && m_pos + 3 < m_n && m_s[m_pos + 2] == '>' &&
                m_s[m_pos + 3] == '>')
            {
                Mark(m_pos, ColorString); // <<>>
                m_pos += 4;
                Mark(m_pos, ColorNormalText);
                m_st.expect = ExpectOperator;
                continue;
            }
            // Takes <<, <=, <<= and <=> whole. The ">" counts only after "=", so "<=>" is one
            // operator.
            while (m_pos + 1 < m_n && (m_s[m_pos + 1] == '<' || m_s[m_pos + 1] == '=' ||
                                       (m_s[m_pos + 1] == '>' && m_s[m_pos] == '=')))
                ++m_pos;
            break;
        case '-':
            if (next == '>')
            {
                m_pos += 2;
                m_bArrow = true;
                // Expecting an operator with ">" as the last character makes a following "{" a
                // subscript and not a block.
                m_st.expect = ExpectOperator;
                m_last = '>';
                // ->$#* and ->@* are postfix dereferences.
                if (m_pos + 2 < m_n && m_s[m_pos] == '$' && m_s[m_pos + 1] == '#' &&
                    m_s[m_pos + 2] == '*')
                {
                    m_pos += 3;
                    m_bArrow = false;
                }
                continue;
            }
            if (term && IsIdStart(next) && next < 0x80)
            {
                const unsigned char after = m_pos + 2 < m_n ? m_s[m_pos + 2] : 0;
                // "-e $file" is a file test because no word character follows the letter; "-exec"
                // goes on below as a string.
                if (IsFileTestLetter(next) && !IsWordChar(after))
                {
                    m_pos += 2; // -e $file
                    m_st.expect = ExpectTerm;
                    m_last = 'w';
                    continue;
                }
                // -bareword is a string.
                ++m_pos;
                ScanName();
                m_st.expect = ExpectOperator;
                m_last = 'w';
                continue;
            }
            // In "$i++ / 2" an operator is still expected after "++", so the slash divides; in
            // "++$i" a term still is.
            if (next == '-')
            {
                m_pos += 2; // ++ and -- leave what was expected
                continue;
            }
            if (next == '=')
                ++m_pos;
            break;
        case '+':
            if (next == '+')
            {
                m_pos += 2;
                continue;
            }
            if (next == '=')
                ++m_pos;
            break;
        case '.':
            // After a value the full stop joins strings, so "$a .5" is not read as a number here.
            if (term && IsDigit(next))
            {
                Number();
                continue;
            }
            while (m_pos + 1 < m_n && (m_s[m_pos + 1] == '.' || m_s[m_pos + 1] == '='))
                ++m_pos;
            break;
        case '=':
            if (next == '=' || next == '~' || next == '>')
                ++m_pos;
            break;
        case '!':
            if (next == '=' || next == '~')
                ++m_pos;
            break;
        case ':':
            if (next == ':' && IsIdStart(m_pos + 2 < m_n ? m_s[m_pos + 2] : 0))
            {
                const int from = m_pos;
                m_pos += 2;
                ScanName();
                Mark(from, ColorNormalText);
                m_st.expect = ExpectBareword;
                m_last = 'w';
                continue;
            }
            break;
        case ';':
            ++m_pos;
            m_st.expect = ExpectStatement;
            m_last = ';';
            continue;
        case '{':
            ++m_pos;
            {
                // A brace is a subscript where an operator was expected, as in "$h{". The ")" is
                // the exception: it also leaves an operator expected, but the brace in "if ($x) {"
                // opens a block.
                const bool block = m_st.expect != ExpectOperator || m_last == ')';
                PushBrace(block);
                m_st.expect = block ? ExpectStatement : ExpectTerm;
            }
            m_last = '{';
            continue;
        case '}':
            ++m_pos;
            if (m_nBraces > 0)
            {
                // Reduced before the bit is read, since the brace at level n was stored in bit n -
                // 1. After a subscript "$h{a} / 2" divides; after a block a slash may open a
                // pattern. A brace opened on an earlier line is taken as a block.
                --m_nBraces;
                const bool block =
                    m_nBraces >= kBraceBits || ((m_nBraceKinds >> m_nBraces) & 1u) != 0;
                m_st.expect = block ? ExpectStatement : ExpectOperator;
            }
            else
                m_st.expect = ExpectStatement;
            m_last = '}';
            continue;
        case ')':
        case ']':
            ++m_pos;
            // A bracketed expression is a value: the slash in "($a + $b) / 2" divides.
            m_st.expect = ExpectOperator;
            m_last = c;
            continue;
        default:
            break;
        }
        // Any other operator or punctuation: a term follows.
        ++m_pos;
        m_st.expect = ExpectTerm;
        m_last = c;
    }
}

void CLineLexer::Variable()
{
    const int from = m_pos;
    const unsigned char sigil = m_s[m_pos++];
    Mark(from, ColorNormalText);
    // Set ahead of the branches because a variable is a value in all of them but one; the "{"
    // branch replaces it.
    m_st.expect = ExpectOperator;
    m_last = '$';
    if (m_pos >= m_n)
        return;
    unsigned char c = m_s[m_pos];
    if (sigil == '$' && c == '#')
    {
        // $#array, $#{expr}, $#$ref: never a comment.
        const unsigned char after = m_pos + 1 < m_n ? m_s[m_pos + 1] : 0;
        ++m_pos;
        if (after != '{' && after != '$' && !IsIdStart(after) && after != ':')
            return; // $# itself
        c = after;
    }
    // Steps to the last "$" before a name: "$$ref" arrives at r. In "$$;" nothing that can be a
    // name follows, so the second "$" is taken as the variable's name at the end of this method.
    while (c == '$' && m_pos + 1 < m_n &&
           (IsIdStart(m_s[m_pos + 1]) || m_s[m_pos + 1] == '$' || m_s[m_pos + 1] == '{' ||
            m_s[m_pos + 1] == ':' || m_s[m_pos + 1] == '_'))
        c = m_s[++m_pos]; // $$ref, $$$ref
    if (IsIdStart(c) || (c == ':' && m_pos + 1 < m_n && m_s[m_pos + 1] == ':'))
    {
        ScanName();
        return;
    }
    if (c == '{')
    {
        // ${name}, ${^NAME}, @{$ref}: the braces hold code and close to an operator.
        ++m_pos;
        PushBrace(false);
        m_st.expect = ExpectTerm;
        // With this and a clear brace bit, Word sees the s in "${s}" as a key and not as the
        // substitution operator.
        m_last = '{';
        return;
    }
    if (sigil == '*')
    {
        ++m_pos;
        return;
    }
    if (sigil != '$' && sigil != '@')
    {
        // %+ %- %! %^H
        if (c == '^' && m_pos + 1 < m_n && IsIdStart(m_s[m_pos + 1]))
            m_pos += 2;
        else if (c == '+' || c == '-' || c == '!')
            ++m_pos;
        return;
    }
    if (IsDigit(c))
    {
        while (m_pos < m_n && IsDigit(m_s[m_pos]))
            ++m_pos;
        return;
    }
    if (c == '^' && m_pos + 1 < m_n &&
        ((m_s[m_pos + 1] >= 'A' && m_s[m_pos + 1] <= 'Z') ||
         std::strchr("[]^_?\\", m_s[m_pos + 1])))
    {
        m_pos += 2; // $^W
        return;
    }
    if (sigil == '@')
    {
        if (c == '-' || c == '+')
            ++m_pos;
        return;
    }
    // The character belongs to the name and must be used up here, or the slash in "$/" or the
    // quote in "$'" would be lexed as a token of its own.
    if (IsPunctuationVariable(c) || c == '$')
        ++m_pos;
}

void CLineLexer::Number()
{
    const int from = m_pos;
    Mark(from, ColorNumber);
    const unsigned char* s = m_s;
    const int n = m_n;
    int p = m_pos;
    const unsigned char second = p + 1 < n ? s[p + 1] : 0;
    if (s[p] == '0' && (second == 'x' || second == 'X'))
    {
        p += 2;
        while (p < n && (IsHexDigit(s[p]) || s[p] == '_'))
            ++p;
        // The point needs a hexadecimal digit behind it. 0x1.8p3 is one number: "0x1", then ".8",
        // then the exponent "p3". The exponent letter is p because e is itself a digit here.
        if (p + 1 < n && s[p] == '.' && IsHexDigit(s[p + 1]))
            for (++p; p < n && (IsHexDigit(s[p]) || s[p] == '_');)
                ++p;
        p = SkipExponent(p, 'p');
    }
    else if (s[p] == '0' && (second == 'b' || second == 'B'))
    {
        p += 2;
        while (p < n && (s[p] == '0' || s[p] == '1' || s[p] == '_'))
            ++p;
    }
    else if (s[p] == '0' && (second == 'o' || second == 'O'))
    {
        p += 2;
        while (p < n && ((s[p] >= '0' && s[p] <= '7') || s[p] == '_'))
            ++p;
    }
    else
    {
        // In "1..10" the number ends after the 1; Code then takes ".." as one operator and 10
        // becomes a number of its own.
        while (p < n && (IsDigit(s[p]) || s[p] == '_'))
            ++p;
        // A full stop is a decimal point unless a second one makes it the range "..".
        if (p < n && s[p] == '.' && !(p + 1 < n && s[p + 1] == '.'))
        {
            ++p;
            while (p < n && (IsDigit(s[p]) || s[p] == '_'))
                ++p;
            // 1.2.3 is a version string.
            while (p + 1 < n && s[p] == '.' && IsDigit(s[p + 1]))
                for (++p; p < n && IsDigit(s[p]);)
                    ++p;
        }
        p = SkipExponent(p, 'e');
    }
    m_pos = p;
    Mark(p, ColorNormalText);
    m_st.expect = ExpectOperator;
    m_last = '0';
    // Code calls this for a digit before it clears the two flags itself. In "use 5.010;" the
    // version uses up the flag, and the next word is looked up as usual.
    m_bArrow = false;
    m_bNameNext = false;
}

// Reads the marker and queues it for Run. When it returns false, m_pos, the colours and the state
// are untouched, so the caller can still treat "<<" as a shift.
bool CLineLexer::Heredoc()
{
    // m_pos is at "<<". After a value only the unmistakable forms count ($x << 2 is a shift,
    // print $fh <<"EOF" is not).
    const bool afterValue = m_st.expect == ExpectOperator;
    int p = m_pos + 2;
    bool indented = false;
    if (p < m_n && m_s[p] == '~')
    {
        indented = true;
        ++p;
    }
    // Spaces are allowed before a quoted terminator; a bare one has to follow at once, which the
    // test q == p checks below.
    int q = SkipSpaces(p);
    int from = 0;
    int length = 0;
    int end = 0;
    if (q < m_n && (m_s[q] == '"' || m_s[q] == '\'' || m_s[q] == '`'))
    {
        const void* close = std::memchr(m_s + q + 1, m_s[q], static_cast<std::size_t>(m_n - q - 1));
        if (close == nullptr)
            return false;
        from = q + 1;
        end = static_cast<int>(static_cast<const unsigned char*>(close) - m_s) + 1;
        // For <<"EOF" at position 0, from is 3 and end is 7, just past the closing quote, so the
        // length is 7 - 1 - 3 = 3.
        length = end - 1 - from;
    }
    else if (q == p && q < m_n &&
             (IsIdStart(m_s[q]) || (m_s[q] == '\\' && q + 1 < m_n && IsIdStart(m_s[q + 1]))))
    {
        if (m_s[q] == '\\')
            ++q;
        // After a value a bare terminator must begin with a capital or "_", unless "~" was given:
        // "print $fh <<EOF" is a heredoc and "$x <<n" a shift.
        if (afterValue && !indented && !(m_s[q] >= 'A' && m_s[q] <= 'Z') && m_s[q] != '_')
            return false;
        from = q;
        end = q;
        while (end < m_n && IsWordChar(m_s[end]))
            ++end;
        length = end - from;
    }
    else
        return false;
    if (m_nHeredocs < kMaxHeredocsPerLine)
        m_aHeredocs[m_nHeredocs++] = CHeredocMark{from, length, indented};
    Mark(m_pos, ColorString);
    // Just the marker is used up. The rest of the line is lexed as code, and the body starts on
    // the next line.
    m_pos = end;
    Mark(m_pos, ColorNormalText);
    m_st.expect = ExpectOperator;
    m_last = '"';
    return true;
}

// Succeeds when nothing but a comment follows the "=". On false nothing has changed, and Word goes
// on with format as an ordinary keyword.
bool CLineLexer::FormatStart(int wordEnd)
{
    // format NAME =, alone on its line
    int p = SkipSpaces(wordEnd);
    while (p < m_n && (IsWordChar(m_s[p]) || m_s[p] == ':'))
        ++p;
    p = SkipSpaces(p);
    if (p >= m_n || m_s[p] != '=')
        return false;
    p = SkipSpaces(p + 1);
    if (p < m_n && m_s[p] != '#')
        return false;
    if (p < m_n)
        Mark(p, ColorComment);
    m_pos = m_n;
    m_st = CInlineState{};
    m_st.mode = ModeFormat;
    return true;
}

void CLineLexer::QuoteOperator(int wordStart, unsigned kind)
{
    Mark(wordStart, ColorString);
    m_bArrow = false;
    m_bNameNext = false;
    const int p = SkipSpaces(m_pos);
    if (p >= m_n)
    {
        // The delimiter comes on a later line.
        m_pos = p;
        // The kind travels in the state, so that Gap can open the quote on whichever line the
        // delimiter is found.
        m_st.mode = ModeGap;
        m_st.kind = kind;
        return;
    }
    // The gap makes the difference: in "q#a#" the "#" follows at once and is the delimiter.
    if (p > m_pos && m_s[p] == '#')
    {
        // After a space, "#" starts a comment; the delimiter follows later.
        m_pos = p;
        CommentToEnd();
        m_st.mode = ModeGap;
        m_st.kind = kind;
        return;
    }
    StartQuote(wordStart, kind, m_s[p]);
    m_pos = p + 1;
}

// The order of the tests matters. Names are sorted out before LookUpWord, so the s in "$h{s}",
// "->s" or "s => 1" does not start a substitution.
void CLineLexer::Word()
{
    const int from = m_pos;
    ScanName();
    const int to = m_pos;
    const int length = to - from;
    const char* text = reinterpret_cast<const char*>(m_s) + from;
    // The marks left by the token before are copied first, because they are reset for the next
    // token while the tests below still need them.
    const bool arrow = m_bArrow;
    const bool nameNext = m_bNameNext;
    const unsigned char last = m_last;
    const unsigned expect = m_st.expect;
    m_bArrow = false;
    m_bNameNext = false;
    m_last = 'w';

    const int after = SkipSpaces(to);
    const unsigned char next = after < m_n ? m_s[after] : 0;
    const bool fatComma = next == '=' && after + 1 < m_n && m_s[after + 1] == '>';
    // {word} in a subscript is a string; in a block ({ shift }) it is code.
    const bool hashKey = last == '{' && next == '}' && InSubscript();
    // ScanName takes colons in pairs, so one colon is proof of a "::" in the name.
    const bool packaged = std::memchr(text, ':', static_cast<std::size_t>(length)) != nullptr;
    // A version string: v5.36.0
    if (!fatComma && !arrow && text[0] == 'v' && length > 1 &&
        IsDigit(static_cast<unsigned char>(text[1])))
    {
        bool digits = true;
        for (int i = 1; i < length; ++i)
            digits = digits && IsDigit(static_cast<unsigned char>(text[i]));
        if (digits)
        {
            Mark(from, ColorNumber);
            // The word itself ends at the first full stop: for v5.36.0 it is "v5", and the loop
            // adds ".36" and ".0".
            while (m_pos + 1 < m_n && m_s[m_pos] == '.' && IsDigit(m_s[m_pos + 1]))
                for (++m_pos; m_pos < m_n && IsDigit(m_s[m_pos]);)
                    ++m_pos;
            Mark(m_pos, ColorNormalText);
            m_st.expect = ExpectOperator;
            return;
        }
    }
    // A name, whatever the word: a method, a declared name, a hash key, a "key =>".
    if (arrow || nameNext || hashKey || fatComma || packaged)
    {
        Mark(from, ColorNormalText);
        if (fatComma)
            m_st.expect = ExpectTerm;
        else if (arrow || hashKey)
            m_st.expect = ExpectOperator;
        else
            m_st.expect = ExpectBareword;
        return;
    }
    // x3 repeats three times where an operator stands.
    const bool infix = expect >= ExpectOperator;
    if (infix && text[0] == 'x' && length > 1)
    {
        bool digits = true;
        for (int i = 1; i < length; ++i)
            digits = digits && IsDigit(static_cast<unsigned char>(text[i]));
        if (digits)
        {
            Mark(from, ColorKeyword);
            // Go back to just behind the x, so that the digits are lexed next as a number: "$s x3"
            // gives the keyword x and the number 3.
            m_pos = from + 1;
            Mark(m_pos, ColorNormalText);
            m_st.expect = ExpectTerm;
            return;
        }
    }
    const unsigned flags = LookUpWord(text, length);
    if (flags & WordQuote)
    {
        // With no usable delimiter the word is a plain name, like the y in "y = 1".
        if (IsQuoteDelimiter(after, to, next))
        {
            QuoteOperator(from, QuoteKindOfWord(flags));
            return;
        }
        Mark(from, ColorNormalText);
        m_st.expect = ExpectBareword;
        return;
    }
    if ((flags & WordInfixOnly) && !infix)
    {
        Mark(from, ColorNormalText); // x as a name
        m_st.expect = ExpectBareword;
        return;
    }
    if (flags & WordEndsCode)
    {
        Mark(from, ColorKeyword);
        if (to < m_n)
            Mark(to, ColorComment);
        m_pos = m_n;
        m_st = CInlineState{};
        // There is no way back from this mode: Run returns the same state for every line that
        // follows.
        m_st.mode = ModeData;
        return;
    }
    if (flags & WordKeyword)
    {
        Mark(from, ColorKeyword);
        Mark(to, ColorNormalText);
        // Tried at the start of a statement only. On success FormatStart has already set the
        // position and the new state, so nothing below may overwrite them.
        if ((flags & WordFormat) && expect == ExpectStatement && FormatStart(to))
            return;
        m_st.expect = (flags & WordThenTerm) ? ExpectTerm : ExpectOperator;
        // Makes Word treat the next word as a name, so that "sub s" declares a function and opens
        // no substitution.
        m_bNameNext = (flags & WordNameNext) != 0;
        return;
    }
    Mark(from, ColorNormalText);
    m_st.expect = ExpectBareword;
}

} // namespace

// Runs are appended behind the runCount entries already there, and runCount is updated. No
// capacity is checked, so the array needs room for one more run per character of the line, which
// is the most that can be added.
ParseCookie LexPerlLine(ParseCookie start, const char* chars, int length, TextBlock* runs,
                        int& runCount)
{
    if (start == ParseCookieUnknown)
        start = 0;
    if (chars == nullptr)
        length = 0;
    CLineLexer lexer(chars, length, runs, runCount);
    return lexer.Run(start);
}

bool IsPerlCodeState(ParseCookie state)
{
    // The interned test comes first because such a cookie cannot be unpacked. A line inside a
    // heredoc is not code, whatever state resumes after it.
    return (state & InternedBit) == 0 && UnpackState(state).mode == ModeCode;
}
