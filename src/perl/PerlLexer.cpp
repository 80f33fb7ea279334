/*
 * Reads Perl one line at a time and yields colour runs, bracket marks and the state in which the
 * next line starts. LexPerlLine and LexPerlLineFacts make a fresh CLineLexer for the line and call
 * Run, which unpacks the start state, hands the text to the reader of the current mode and packs
 * the state again at the end. In code, Code() splits the line into tokens, and m_st.expect tells
 * each reader whether a term or an operator may stand at that point, which is how "/", "?", "<",
 * "%" and "{" get their meaning. A reader must therefore leave m_pos, m_st.expect and m_last right
 * for the token after it, since a wrong value can turn a division into a regex that runs on over
 * later lines.
 */
#include "perl/PerlLexer.h"

#include <cstring>

#include "perl/PerlLexerInternal.h"

using namespace perllex;

namespace
{

// The single-character special variables: $& $` $' $+ $! $@ $/ $\ $, $; $. and the rest.
bool IsPunctuationVariable(unsigned char c)
{
    // strchr also finds the terminating zero of its string, so a zero byte has to be ruled out
    // first.
    return c != 0 && std::strchr("&`'+!@/\\,;.<>()[]|?:=-~^*%\"0", c) != nullptr;
}

// File test operators: -e, -f, -d, -s and the others.
bool IsFileTestLetter(unsigned char c)
{
    return c != 0 && std::strchr("rwxoRWXOezsfdlpSbcugktTBAMC", c) != nullptr;
}

// The width of m_nBraceKinds. Braces nested deeper than this are still counted, but their kind is
// not recorded.
constexpr int kBraceBits = 64;

// The pass over one line, with the readers of code.
class CLineLexer : public CLineScan
{
public:
    using CLineScan::CLineScan;

    ParseCookie Run(ParseCookie start);
    // To be called before Run(), which fills openAt at its end. The pointer may stay null, and the
    // object is not owned.
    void SetFacts(PerlLineFacts* facts) { m_pFacts = facts; }

private:
    void Code();
    void Word();
    void Variable();
    void Number();
    // Past an exponent ("e-5", or "p3" in a hexadecimal float) at p, if there is one.
    int SkipExponent(int p, unsigned char letter) const
    {
        // Setting bit 0x20 folds an ASCII letter to lower case, so "E" and "P" match too.
        if (p >= m_n || (m_s[p] | 0x20) != letter)
            return p;
        int q = p + 1;
        if (q < m_n && (m_s[q] == '+' || m_s[q] == '-'))
            ++q;
        // Without a digit the letter is no exponent, and p comes back unmoved: "1e-5" is read
        // whole, but of "1e+" only the "1" belongs to the number.
        if (q >= m_n || !IsDigit(m_s[q]))
            return p;
        while (q < m_n && (IsDigit(m_s[q]) || m_s[q] == '_'))
            ++q;
        return q;
    }
    // Moves m_pos past word characters and "::" pairs, so "Foo::Bar" is one name. A single colon
    // ends the name, as in "$x ? a:b".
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
    // Whether the word after a quote-like operator's name opens it. "s => 1" was caught before.
    bool IsQuoteDelimiter(int at, int wordEnd, unsigned char d) const
    {
        if (at >= m_n)
            return true; // the delimiter comes on a later line
        // A word character can only get here after a space, since ScanName() would have taken it
        // otherwise. A closing bracket cannot open a quote, so the "y" in "(y)" is a plain name.
        if (IsWordChar(d) || d == ')' || d == ']' || d == '}')
            return false;
        // Directly after the word, "," ";" and "=" are delimiters too, as in "s,a,b,". After a
        // space they mean that the word is a name, as in "y = 3".
        return at == wordEnd || (d != ',' && d != ';' && d != '=');
    }
    // True only when the innermost brace was opened on this line and its bit is clear. For a brace
    // from an earlier line, or one beyond the recorded levels, the answer is false.
    bool InSubscript() const
    {
        return m_nBraces > 0 && m_nBraces <= kBraceBits &&
               ((m_nBraceKinds >> (m_nBraces - 1)) & 1u) == 0;
    }
    void PushBrace(bool block)
    {
        if (m_nBraces < kBraceBits)
        {
            // The bit is written both ways because CloseBrace() leaves old bits standing: in "{ }
            // $h{a}" the second brace reuses the level of the first and must clear its bit.
            const std::uint64_t bit = std::uint64_t{1} << m_nBraces;
            m_nBraceKinds = block ? (m_nBraceKinds | bit) : (m_nBraceKinds & ~bit);
        }
        // Counted even past the last recorded level, so that the closing braces still pair up.
        ++m_nBraces;
    }

    // ---- the tokens of code that start with punctuation, one reader each. Code() passes
    // what it saw before the token: `arrow` (just after "->"), `term` (a term may stand here)
    // and `next`, the character after this one.

    // What Code() does once a reader is done.
    enum Step : unsigned char
    {
        StepNext,     // the token is read: go on with the next
        StepLeave,    // a quote or regex opened: Run() reads the rest of the line
        StepOperator, // m_pos is at an operator's last character; a term follows it
    };
    Step ArraySigil(bool arrow, unsigned char next);
    Step HashCodeOrGlobSigil(unsigned char c, bool arrow, bool term, unsigned char next);
    Step SlashOrRegex(bool term, unsigned char next);
    Step QuestionOrPattern(bool term);
    Step AngleBracket(bool term, unsigned char next);
    Step MinusSign(bool term, unsigned char next);
    Step PlusSign(unsigned char next);
    Step FullStop(bool term, unsigned char next);
    Step EqualsSign(unsigned char next);
    Step Bang(unsigned char next);
    Step PackageColons(unsigned char next);
    void Semicolon();
    void OpenBrace();
    void CloseBrace();
    void CloseBracket(unsigned char c);

    // Braces opened on this line: a bit per level, set for a block (after which a statement
    // starts) and clear for a subscript or an anonymous hash (after which an operator comes).
    std::uint64_t m_nBraceKinds = 0;
    // Starts at zero on each line, because the state passed between lines does not include it.
    int m_nBraces = 0;
};

ParseCookie CLineLexer::Run(ParseCookie start)
{
    // An interned state is an id into a table, not packed fields, so it must be sorted out before
    // UnpackState().
    if (start & InternedBit)
        return HeredocLine(start);
    m_st = UnpackState(start);
    // A mode outside the known range comes from a foreign state value. It is read as a fresh start
    // instead of being used in the switches below.
    if (m_st.mode > ModeFormat)
        m_st = CInlineState{};
    // An empty line adds no run and hands its state on, so an open quote or an unfinished
    // expression continues on the line after it.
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
    // The test of expect keeps a continued assignment as code: when "$x" ends one line and the
    // next begins "=foo()", an operator is expected and no POD opens.
    case ModeCode:
        // POD starts where a statement may: a line beginning with "=" and a letter.
        if (m_st.expect <= ExpectTerm && m_s[0] == '=' && m_n > 1 && IsIdStart(m_s[1]) &&
            m_s[1] < 0x80)
        {
            m_st = CInlineState{};
            m_st.mode = ModePod;
            return PodLine();
        }
        Mark(0, ColorNormalText);
        break;
    case ModeQuote:
        // The state holds only the opening delimiter, so the closing one is worked out again on
        // each line.
        m_close = ClosingDelimiter(static_cast<unsigned char>(m_st.open));
        // A line that starts inside a quote has at least one delimiter open, so a depth of 0 is
        // raised to 1.
        if (m_st.depth == 0)
            m_st.depth = 1;
        Mark(0, ColorString);
        break;
    default:
        Mark(0, ColorNormalText);
        break;
    }

    // Each reader returns when the mode changes or the line ends. A line such as f("a", "b")
    // passes from Code() to Quote() and back for each string.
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
    // A here-document takes precedence over an open quote. The early returns above do not come
    // here, so openAt then keeps the -1 set by LexPerlLineFacts.
    if (m_pFacts != nullptr)
        m_pFacts->openAt = m_nHeredocs > 0                                  ? m_nHeredocAt
                           : m_st.mode == ModeQuote || m_st.mode == ModeGap ? m_nOpenAt
                                                                            : -1;
    if (m_nHeredocs > 0)
    {
        // The terminators were noted as offsets into this line, whose text is not at hand when
        // later lines are read, so they are copied out as strings.
        CPendingHeredoc pending[kMaxHeredocsPerLine];
        for (int i = 0; i < m_nHeredocs; ++i)
        {
            pending[i].terminator.assign(reinterpret_cast<const char*>(m_s) + m_aHeredocs[i].from,
                                         static_cast<std::size_t>(m_aHeredocs[i].length));
            pending[i].indented = m_aHeredocs[i].indented;
        }
        // The state packed above goes into the table together with the terminators, and the id
        // returned stands for both.
        end = InternHeredocState(end, pending, static_cast<std::size_t>(m_nHeredocs));
    }
    return end;
}

// ---- code

void CLineLexer::Code()
{
    while (m_pos < m_n)
    {
        const unsigned char c = m_s[m_pos];
        const unsigned cls = kClass.c[c];
        // Spaces leave m_bArrow, m_bNameNext and m_nProto alone, so "$x -> y" and "sub   s" still
        // take the word after the gap as a name.
        if (cls == ClassSpace)
        {
            ++m_pos;
            continue;
        }
        if (cls == ClassIdStart)
        {
            Word();
            // Word() may have opened a quote, started a format or met the end of the code. Run()
            // then has to choose the next reader.
            if (m_st.mode != ModeCode)
                return;
            continue;
        }
        if (cls == ClassDigit)
        {
            Number();
            continue;
        }
        // Both are saved before the flags are cleared, because "->" affects only the token right
        // after it.
        const bool arrow = m_bArrow;
        const bool term = m_st.expect <= ExpectTerm;
        m_bArrow = false;
        m_bNameNext = false;
        // m_nProto follows a sub's header: 1 after "sub", its name or an attribute's name, 2
        // inside the parentheses, 3 after a colon. In "sub f : prototype($$) {" it goes 1, 1, 3,
        // 1, 2 and back to 0 at ")", so Variable() takes each "$" there as a bare sigil.
        if (m_nProto == 1)
            m_nProto = c == '(' ? 2 : c == ':' ? 3 : 0;
        else if (m_nProto == 3)
            m_nProto = 0;
        // Zero at the end of the line. The readers test for it before strchr, which would find it
        // in its string.
        const unsigned char next = m_pos + 1 < m_n ? m_s[m_pos + 1] : 0;
        Step step = StepOperator;
        switch (c)
        {
        case '#':
            CommentToEnd();
            return;
        case '$':
            Variable();
            continue;
        case '@':
            step = ArraySigil(arrow, next);
            break;
        case '%':
        case '&':
        case '*':
            step = HashCodeOrGlobSigil(c, arrow, term, next);
            break;
        case '"':
        case '\'':
        case '`':
            // The delimiter itself is stepped over here, so Quote() starts at the first character
            // of the body and does not take the opening quote for the closing one.
            StartQuote(m_pos, QuoteString, c);
            ++m_pos;
            return;
        case '/':
            step = SlashOrRegex(term, next);
            break;
        case '?':
            step = QuestionOrPattern(term);
            break;
        case '<':
            step = AngleBracket(term, next);
            break;
        case '-':
            step = MinusSign(term, next);
            break;
        case '+':
            step = PlusSign(next);
            break;
        case '.':
            step = FullStop(term, next);
            break;
        case '=':
            step = EqualsSign(next);
            break;
        case '!':
            step = Bang(next);
            break;
        case ':':
            step = PackageColons(next);
            break;
        case ';':
            Semicolon();
            continue;
        case '{':
            OpenBrace();
            continue;
        case '}':
            CloseBrace();
            continue;
        case ')':
        case ']':
            CloseBracket(c);
            continue;
        case '(':
        // Both go on to the common end of the loop, since a term follows an opening bracket just
        // as it follows an operator.
        case '[':
            NoteBracket(m_pos);
            break;
        default:
            break;
        }
        if (step == StepNext)
            continue;
        if (step == StepLeave)
            return;
        // Any other operator or punctuation: a term follows.
        ++m_pos;
        m_st.expect = ExpectTerm;
        m_last = c;
    }
}

// @name, @$ref, @{...}, @- and @+, or the postfix dereference ->@*.
CLineLexer::Step CLineLexer::ArraySigil(bool arrow, unsigned char next)
{
    // There is no infix "@" in Perl, so unlike "%" and "&" this sigil does not depend on whether a
    // term may stand here.
    if (IsIdStart(next) || next == '$' || next == '{' || next == ':' ||
        ((next == '-' || next == '+') && !IsWordChar(m_pos + 2 < m_n ? m_s[m_pos + 2] : 0)))
    {
        Variable();
        return StepNext;
    }
    if (arrow && next == '*')
    {
        m_pos += 2;
        m_st.expect = ExpectOperator;
        return StepNext;
    }
    return StepOperator;
}

// %hash, &code, *glob and their postfix dereferences, or the operators % & * && ** %= &= *=.
CLineLexer::Step CLineLexer::HashCodeOrGlobSigil(unsigned char c, bool arrow, bool term,
                                                 unsigned char next)
{
    if (arrow && (next == '*' || (c == '%' && next == '{') || (c == '%' && next == '[')))
    {
        if (next != '*')
            NoteBracket(m_pos + 1);
        m_pos += 2;
        m_st.expect = ExpectOperator;
        return StepNext;
    }
    // The same characters are a variable where a term may stand and an operator elsewhere: "%$y"
    // is a hash in "(%$y)" but a remainder in "$x %$y".
    if (term && (IsIdStart(next) || next == '$' || next == '{' || next == ':' ||
                 (c == '%' && (next == '+' || next == '-' || next == '!' || next == '^'))))
    {
        Variable();
        return StepNext;
    }
    const unsigned char after = m_pos + 2 < m_n ? m_s[m_pos + 2] : 0;
    // In a prototype such as "(*)" the ")" must be left for CloseBracket(), which ends the
    // prototype. Hence the test of m_nProto before "*)" is read as a glob.
    if (c == '*' && term && next != 0 &&
        (std::strchr(",\\\";/.|!@&`'+0^:-=~%?<>", next) ||
         // *( *) *[ *] : globs of $( $) $[ $], before the end of their statement
         (m_nProto != 2 && std::strchr("()[]", next) &&
          (after == 0 || IsSpace(after) || after == ';'))))
    {
        Variable(); // *, *\ *" : globs of punctuation variables
        return StepNext;
    }
    // One more character is enough. "**=" is read as "**" and then "=", and both leave ExpectTerm
    // behind.
    if (next == c || next == '=')
        ++m_pos; // && ** %= *= &=
    return StepOperator;
}

// A regex where a term may stand, else division, defined-or and their assignments.
CLineLexer::Step CLineLexer::SlashOrRegex(bool term, unsigned char next)
{
    // After a value an operator is expected, so "$x / 2" divides, while the "/" in "$x =~ /a/"
    // follows an operator and opens a regex.
    if (term)
    {
        StartQuote(m_pos, QuoteRegex, '/');
        ++m_pos;
        return StepLeave;
    }
    if (next == '/')
        ++m_pos; // defined-or, and //= below
    // Serves "/=" and "//=" alike, because m_pos is already on the second "/" in the latter. It
    // ends on the last character, and Code() steps past that.
    if (m_pos + 1 < m_n && m_s[m_pos + 1] == '=')
        ++m_pos;
    return StepOperator;
}

// Requiring a second "?" on the line keeps a stray one from opening a regex that would swallow the
// lines below. When "?" is the last character the search length is 0 and nothing is found.
CLineLexer::Step CLineLexer::QuestionOrPattern(bool term)
{
    // ?PATTERN? only where a term may stand and only when it closes on the line.
    if (term && std::memchr(m_s + m_pos + 1, '?', static_cast<std::size_t>(m_n - m_pos - 1)))
    {
        StartQuote(m_pos, QuoteRegex, '?');
        ++m_pos;
        return StepLeave;
    }
    return StepOperator;
}

// A here-document, <FH>, <$fh>, <*.c>, <<>>, or the operators < << <= <=> <<=.
CLineLexer::Step CLineLexer::AngleBracket(bool term, unsigned char next)
{
    // Tried first whatever is expected. The tests below need m_pos still on the first "<" when
    // Heredoc() returns false.
    if (next == '<' && Heredoc())
        return StepNext;
    if (term && next != '<' && next != '=')
    {
        // <FH>, <$fh>, <*.c>: a readline or a glob, closed on the same line.
        const void* end =
            std::memchr(m_s + m_pos + 1, '>', static_cast<std::size_t>(m_n - m_pos - 1));
        // With no ">" on the line the "<" is read as an operator below, so the colour of a string
        // never runs past the line from here.
        if (end != nullptr)
        {
            Mark(m_pos, ColorString);
            m_pos = static_cast<int>(static_cast<const unsigned char*>(end) - m_s) + 1;
            Mark(m_pos, ColorNormalText);
            m_st.expect = ExpectOperator;
            m_last = '"';
            return StepNext;
        }
    }
    if (term && next == '<' && m_pos + 3 < m_n && m_s[m_pos + 2] == '>' && m_s[m_pos + 3] == '>')
    {
        Mark(m_pos, ColorString); // <<>>
        m_pos += 4;
        Mark(m_pos, ColorNormalText);
        m_st.expect = ExpectOperator;
        return StepNext;
    }
    // A ">" is taken only after "=". For "<=>" m_pos moves from "<" to "=" and then to ">", while
    // in "<>" it stays on the "<".
    while (m_pos + 1 < m_n && (m_s[m_pos + 1] == '<' || m_s[m_pos + 1] == '=' ||
                               (m_s[m_pos + 1] == '>' && m_s[m_pos] == '=')))
        ++m_pos;
    return StepOperator;
}

// "->", a file test (-e $file), -bareword, or the operators - -- -=.
CLineLexer::Step CLineLexer::MinusSign(bool term, unsigned char next)
{
    if (next == '>')
    {
        // ExpectOperator with m_last at '>' makes OpenBrace() treat the "{" of "$r->{s}" as a
        // subscript, and m_bArrow makes Word() take the "y" of "$r->y" as a method name, not as an
        // operator that opens a quote.
        m_pos += 2;
        m_bArrow = true;
        m_st.expect = ExpectOperator;
        m_last = '>';
        // ->$#* and ->@* are postfix dereferences.
        if (m_pos + 2 < m_n && m_s[m_pos] == '$' && m_s[m_pos + 1] == '#' && m_s[m_pos + 2] == '*')
        {
            // Variable() would stop after "$#" and the "*" would then count as multiplication,
            // with a term expected after it.
            m_pos += 3;
            m_bArrow = false;
        }
        return StepNext;
    }
    if (term && IsIdStart(next) && next < 0x80)
    {
        const unsigned char after = m_pos + 2 < m_n ? m_s[m_pos + 2] : 0;
        // Only a single letter is a file test: "-e $file" is one, but in "-exec" the "x" makes it
        // a bareword.
        if (IsFileTestLetter(next) && !IsWordChar(after))
        {
            m_pos += 2; // -e $file
            m_st.expect = ExpectTerm;
            m_last = 'w';
            return StepNext;
        }
        // -bareword is a string.
        ++m_pos;
        // The word does not pass through Word(), so "-tr" opens no quote and "-values" is not
        // coloured as a keyword.
        ScanName();
        m_st.expect = ExpectOperator;
        m_last = 'w';
        return StepNext;
    }
    if (next == '-')
    {
        m_pos += 2; // ++ and -- leave what was expected
        return StepNext;
    }
    if (next == '=')
        ++m_pos;
    return StepOperator;
}

// "++" keeps both m_st.expect and m_last. After "$i++" an operator is still expected, so a
// following "/" divides, and before "++$i" a term is still allowed.
CLineLexer::Step CLineLexer::PlusSign(unsigned char next)
{
    if (next == '+')
    {
        m_pos += 2;
        return StepNext;
    }
    if (next == '=')
        ++m_pos;
    return StepOperator;
}

// A number such as .5 where a term may stand, or the operators . .. ... .=
CLineLexer::Step CLineLexer::FullStop(bool term, unsigned char next)
{
    if (term && IsDigit(next))
    {
        // Number() finds no digits before the point and takes ".5" in its branch for the decimal
        // point.
        Number();
        return StepNext;
    }
    while (m_pos + 1 < m_n && (m_s[m_pos + 1] == '.' || m_s[m_pos + 1] == '='))
        ++m_pos;
    return StepOperator;
}

// = == =~ =>
CLineLexer::Step CLineLexer::EqualsSign(unsigned char next)
{
    // The pair is read as one operator and Code() then sets ExpectTerm, so the "/" in "=~ /a/"
    // opens a regex.
    if (next == '=' || next == '~' || next == '>')
        ++m_pos;
    return StepOperator;
}

// ! != !~
CLineLexer::Step CLineLexer::Bang(unsigned char next)
{
    if (next == '=' || next == '~')
        ++m_pos;
    return StepOperator;
}

// ::name, a name in the main package; else a colon.
CLineLexer::Step CLineLexer::PackageColons(unsigned char next)
{
    if (next == ':' && IsIdStart(m_pos + 2 < m_n ? m_s[m_pos + 2] : 0))
    {
        const int from = m_pos;
        // Word() is only reached from a letter or the like, so a name with leading colons is read
        // here and gets the same ExpectBareword as other plain names.
        m_pos += 2;
        ScanName();
        Mark(from, ColorNormalText);
        m_st.expect = ExpectBareword;
        m_last = 'w';
        return StepNext;
    }
    return StepOperator;
}

void CLineLexer::Semicolon()
{
    ++m_pos;
    // ExpectStatement is the state in which Word() accepts a format header. It also lets a
    // following line open POD.
    m_st.expect = ExpectStatement;
    m_last = ';';
}

void CLineLexer::OpenBrace()
{
    NoteBracket(m_pos);
    ++m_pos;
    // A brace right after a value is a subscript, except after ")". "$h{" pushes a clear bit,
    // while "if ($x) {" pushes a set one although an operator is expected there.
    const bool block = m_st.expect != ExpectOperator || m_last == ')';
    PushBrace(block);
    m_st.expect = block ? ExpectStatement : ExpectTerm;
    m_last = '{';
}

void CLineLexer::CloseBrace()
{
    NoteBracket(m_pos);
    ++m_pos;
    if (m_nBraces > 0)
    {
        --m_nBraces;
        // After the decrement m_nBraces is the index of the brace being closed. "$h{a} / 2" finds
        // a clear bit and expects an operator, so the "/" divides. Levels beyond the recorded ones
        // count as blocks.
        const bool block = m_nBraces >= kBraceBits || ((m_nBraceKinds >> m_nBraces) & 1u) != 0;
        m_st.expect = block ? ExpectStatement : ExpectOperator;
    }
    else
        m_st.expect = ExpectStatement;
    m_last = '}';
}

// ")" or "]": a value ends.
void CLineLexer::CloseBracket(unsigned char c)
{
    NoteBracket(m_pos);
    ++m_pos;
    if (c == ')')
        m_nProto = 0;
    // Setting m_last to ")" is what lets OpenBrace() tell the block of "if (...) {" from a
    // subscript.
    m_st.expect = ExpectOperator;
    m_last = c;
}

void CLineLexer::Variable()
{
    const int from = m_pos;
    const unsigned char sigil = m_s[m_pos++];
    Mark(from, ColorNormalText);
    // Set before anything else is looked at, so that each early return below leaves a finished
    // value behind. Only the "${" branch changes them again.
    m_st.expect = ExpectOperator;
    m_last = '$';
    if (m_pos >= m_n)
        return;
    unsigned char c = m_s[m_pos];
    if (m_nProto == 2 && !IsIdStart(c))
        return; // ($;$) and ($$): sigils of a prototype
    if (sigil == '$' && c == '#')
    {
        // $#array, $#{expr}, $#$ref: never a comment.
        const unsigned char after = m_pos + 1 < m_n ? m_s[m_pos + 1] : 0;
        ++m_pos;
        if (after != '{' && after != '$' && !IsIdStart(after) && after != ':')
            return; // $# itself
        c = after;
    }
    // Steps over the sigils of a dereference, leaving the last one if no name follows. In "$$ref"
    // c becomes "r" and the name is scanned, but in "$$ + 1" the loop does not run and the last
    // test of this method takes "$$" as a variable.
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
        NoteBracket(m_pos);
        ++m_pos;
        // The clear bit and m_last at '{' make Word() see the "y" of "${y}" as a plain name
        // instead of a quote-like operator.
        PushBrace(false);
        m_st.expect = ExpectTerm;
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
    // A "$^" not followed by one of these characters is a variable of its own and is taken by the
    // last test below.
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
    // Taking the character here keeps it from being read as code: the ")" of "$)" is not noted as
    // a bracket, the quote in $" opens no string and the ";" of "$;" ends no statement.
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
        // The point counts only with a hexadecimal digit after it, so in "0x1..5" it is left for
        // the range operator.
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
        // For "1..10" the digits stop at the first full stop, the test below sees the second one,
        // and the number is just "1". FullStop() then reads "..".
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
    // Code() calls this method before it clears these flags itself, so they are cleared here.
    // Otherwise an arrow would reach past the number.
    m_bArrow = false;
    m_bNameNext = false;
}

void CLineLexer::Word()
{
    const int from = m_pos;
    ScanName();
    const int to = m_pos;
    const int length = to - from;
    const char* text = reinterpret_cast<const char*>(m_s) + from;
    // Kept before the flags are cleared and m_last is overwritten, since the decisions below
    // depend on what stood before this word.
    const bool arrow = m_bArrow;
    const bool nameNext = m_bNameNext;
    const unsigned char last = m_last;
    const unsigned expect = m_st.expect;
    m_bArrow = false;
    m_bNameNext = false;
    m_last = 'w';
    // Inside a prototype's parentheses the value stays 2. Elsewhere only the sub's name or an
    // attribute's name keeps the header going, and another word ends it.
    if (m_nProto != 2)
        m_nProto = (m_nProto == 1 && nameNext) || m_nProto == 3 ? 1 : 0;

    const int after = SkipSpaces(to);
    const unsigned char next = after < m_n ? m_s[after] : 0;
    const bool fatComma = next == '=' && after + 1 < m_n && m_s[after + 1] == '>';
    // {word} in a subscript is a string; in a block ({ shift }) it is code.
    const bool hashKey = last == '{' && next == '}' && InSubscript();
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
            // ScanName() stopped at the first full stop, so for "v5.36.0" the word is "v5" and the
            // loop adds ".36" and ".0".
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
            // Goes back to just after the "x", so that Code() reads the "3" of "x3" as a number.
            m_pos = from + 1;
            Mark(m_pos, ColorNormalText);
            m_st.expect = ExpectTerm;
            return;
        }
    }
    const unsigned flags = LookUpWord(text, length);
    if (flags & WordQuote)
    {
        // A quote-like operator's name without a delimiter after it is an ordinary name, and the
        // code goes on.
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
        // Nothing of the code's state is kept. Run() returns ModeData unchanged for each later
        // line, so the section lasts to the end of the text.
        m_st = CInlineState{};
        m_st.mode = ModeData;
        return;
    }
    if (flags & WordKeyword)
    {
        Mark(from, ColorKeyword);
        Mark(to, ColorNormalText);
        // Only at the start of a statement can the word open a format. If FormatStart() declines,
        // it is treated like other keywords.
        if ((flags & WordFormat) && expect == ExpectStatement && FormatStart(to))
            return;
        // Decides how a "/" after the keyword is read: as a regex with ExpectTerm, as a division
        // with ExpectOperator.
        m_st.expect = (flags & WordThenTerm) ? ExpectTerm : ExpectOperator;
        m_bNameNext = (flags & WordNameNext) != 0;
        if (length == 3 && std::memcmp(text, "sub", 3) == 0)
            m_nProto = 1;
        return;
    }
    Mark(from, ColorNormalText);
    m_st.expect = ExpectBareword;
}

} // namespace

ParseCookie LexPerlLine(ParseCookie start, const char* chars, int length, TextBlock* runs,
                        int& runCount)
{
    // An unknown state is read as the start of a text: plain code at the beginning of a statement.
    if (start == ParseCookieUnknown)
        start = 0;
    if (chars == nullptr)
        length = 0;
    CLineLexer lexer(chars, length, runs, runCount);
    return lexer.Run(start);
}

ParseCookie LexPerlLineFacts(ParseCookie start, const char* chars, int length, PerlLineFacts& facts)
{
    // Cleared here and not in Run(), whose early returns for empty lines and for POD or data would
    // leave the marks of an earlier call in place.
    facts.brackets.clear();
    facts.openAt = -1;
    if (start == ParseCookieUnknown)
        start = 0;
    if (chars == nullptr)
        length = 0;
    // Only there to satisfy the constructor: with null runs nothing is coloured and the count is
    // dropped.
    int runCount = 0;
    CLineLexer lexer(chars, length, nullptr, runCount);
    lexer.SetFacts(&facts);
    return lexer.Run(start);
}

bool IsPerlCodeState(ParseCookie state)
{
    // The interned bit is tested first because an id has no mode to unpack. Such a state means
    // that a here-document's body comes next.
    return (state & InternedBit) == 0 && UnpackState(state).mode == ModeCode;
}
