// The accurate Perl colourer's delimited text: strings, quote-like operators and regexes,
// here-documents, POD and formats.

#include "perl/PerlLexerInternal.h"

#include <cstring>

namespace perllex
{

// ---- whole-line modes

ParseCookie CLineScan::HeredocLine(ParseCookie start)
{
    const CHeredocState* h = FindHeredocState(start);
    if (h == nullptr)
        return 0;
    Mark(0, ColorString);
    const CPendingHeredoc& current = h->pending.front();
    int from = 0;
    if (current.indented)
        from = SkipSpaces(0);
    const std::size_t rest = static_cast<std::size_t>(m_n - from);
    if (rest != current.terminator.size() ||
        (rest > 0 && std::memcmp(m_s + from, current.terminator.data(), rest) != 0))
        return start;
    if (h->pending.size() == 1)
        return h->resume;
    return InternHeredocState(h->resume, h->pending.data() + 1, h->pending.size() - 1);
}

ParseCookie CLineScan::PodLine()
{
    Mark(0, ColorComment);
    if (m_n >= 4 && std::memcmp(m_s, "=cut", 4) == 0 && (m_n == 4 || !IsIdStart(m_s[4])))
    {
        CInlineState code;
        return PackState(code);
    }
    return PackState(m_st);
}

ParseCookie CLineScan::FormatLine()
{
    Mark(0, ColorString);
    if (m_n >= 1 && m_s[0] == '.' && SkipSpaces(1) == m_n)
    {
        CInlineState code;
        return PackState(code);
    }
    return PackState(m_st);
}

// ---- delimited text

void CLineScan::Quote()
{
    const unsigned char open = static_cast<unsigned char>(m_st.open);
    const unsigned char close = m_close;
    int p = m_pos;
    const int n = m_n;
    unsigned depth = m_st.depth;
    if (open == close)
    {
        for (; p < n; ++p)
        {
            const unsigned char c = m_s[p];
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
    m_pos = p + 1;
    m_st.depth = 0;
    EndOfPart();
}

void CLineScan::SkipFlags()
{
    while (m_pos < m_n && IsIdStart(m_s[m_pos]) && m_s[m_pos] < 0x80)
        ++m_pos;
}

void CLineScan::EndOfPart()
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
        m_st.open = 0;
        return;
    case QuoteRegex:
    case QuoteSecond:
        SkipFlags();
        break;
    default:
        break;
    }
    Mark(m_pos, ColorNormalText);
    m_st = CInlineState{};
    m_st.expect = ExpectOperator;
    m_last = '"';
}

void CLineScan::Gap()
{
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

// ---- constructs that start in code

bool CLineScan::Heredoc()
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
        length = end - 1 - from;
    }
    else if (q == p && q < m_n &&
             (IsIdStart(m_s[q]) || (m_s[q] == '\\' && q + 1 < m_n && IsIdStart(m_s[q + 1]))))
    {
        if (m_s[q] == '\\')
            ++q;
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
    if (m_nHeredocs == 0)
        m_nHeredocAt = m_pos;
    if (m_nHeredocs < kMaxHeredocsPerLine)
        m_aHeredocs[m_nHeredocs++] = CHeredocMark{from, length, indented};
    Mark(m_pos, ColorString);
    m_pos = end;
    Mark(m_pos, ColorNormalText);
    m_st.expect = ExpectOperator;
    m_last = '"';
    return true;
}

bool CLineScan::FormatStart(int wordEnd)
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

void CLineScan::QuoteOperator(int wordStart, unsigned kind)
{
    Mark(wordStart, ColorString);
    m_bArrow = false;
    m_bNameNext = false;
    const int p = SkipSpaces(m_pos);
    if (p >= m_n)
    {
        // The delimiter comes on a later line.
        m_nOpenAt = wordStart;
        m_pos = p;
        m_st.mode = ModeGap;
        m_st.kind = kind;
        return;
    }
    if (p > m_pos && m_s[p] == '#')
    {
        // After a space, "#" starts a comment; the delimiter follows later.
        m_nOpenAt = wordStart;
        m_pos = p;
        CommentToEnd();
        m_st.mode = ModeGap;
        m_st.kind = kind;
        return;
    }
    StartQuote(wordStart, kind, m_s[p]);
    m_nOpenAt = wordStart;
    m_pos = p + 1;
}

} // namespace perllex
