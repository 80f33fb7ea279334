/*
 * Finds the line ranges of a Perl text that can be folded: runs of comments, POD, heredoc bodies,
 * brace blocks and data sections. It works in one pass from the top: ReadPerlFoldLine lexes a line
 * from the state the line before it ended in and sums up its braces, and CPerlFoldBuilder turns
 * that summary and the states at both ends of the line into regions. Lines must be added in order
 * and without gaps, because the builder numbers them itself and carries what is still open from
 * one call to the next. Finish closes what runs to the end of the text and hands over the sorted
 * regions.
 */
#include "perl/PerlFolds.h"

#include <algorithm>
#include <cstring>

#include "perl/PerlLexer.h"
#include "perl/PerlLexerInternal.h"

namespace
{
// Other gathers the lexer modes that have no kind of region of their own.
enum class LineMode
{
    Code,
    Pod,
    Data,
    Heredoc,
    Other,
};

LineMode ModeOf(ParseCookie state)
{
    // Heredoc states are looked up before the mode is unpacked; an interned state that is not
    // found as a heredoc still goes by its mode.
    if ((state & perllex::InternedBit) != 0 && perllex::FindHeredocState(state))
        return LineMode::Heredoc;
    switch (perllex::UnpackState(state).mode)
    {
    case perllex::ModeCode:
        return LineMode::Code;
    case perllex::ModePod:
        return LineMode::Pod;
    case perllex::ModeData:
        return LineMode::Data;
    default:
        return LineMode::Other;
    }
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\f' || c == '\r';
}

bool IsWordChar(char c)
{
    return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
} // namespace

ParseCookie ReadPerlFoldLine(ParseCookie start, const char* chars, int length,
                             std::vector<TextBlock>& runs, PerlFoldLine& out)
{
    out = PerlFoldLine();
    int runCount = 0;
    const bool code = IsPerlCodeState(start);
    int first = 0;
    while (first < length && IsBlank(chars[first]))
        ++first;
    // A "#" counts only where the line starts in code; in POD or a heredoc it is plain text. The
    // line is still lexed, since the next one needs its end state.
    if (code && first < length && chars[first] == '#')
    {
        out.bComment = true;
        return LexPerlLine(start, chars, length, nullptr, runCount);
    }
    // "sub {" and "sub foo" count, "subtotal" does not, nor does "my $f = sub {", where the word
    // is not first.
    out.bSub = code && length - first >= 3 && std::memcmp(chars + first, "sub", 3) == 0 &&
               (length - first == 3 || !IsWordChar(chars[first + 3]));
    const bool braces = length > 0 && (std::memchr(chars, '{', static_cast<std::size_t>(length)) ||
                                       std::memchr(chars, '}', static_cast<std::size_t>(length)));
    if (!braces)
        return LexPerlLine(start, chars, length, nullptr, runCount);
    runs.resize(3 * static_cast<std::size_t>(length) + 3);
    const ParseCookie end = LexPerlLine(start, chars, length, runs.data(), runCount);
    runCount = std::clamp(runCount, 0, static_cast<int>(runs.size()));
    // Walk the runs of code; the unmatched "{" are counted, and whether the last thing of code
    // on the line is one.
    int depth = 0;
    bool lastIsOpen = false;
    for (int r = 0; r < runCount; ++r)
    {
        const TextBlock& run = runs[static_cast<std::size_t>(r)];
        const int from = std::clamp(run.start, 0, length);
        const int to = r + 1 < runCount
                           ? std::clamp(runs[static_cast<std::size_t>(r) + 1].start, from, length)
                           : length;
        // Skipped without touching lastIsOpen, so "if ($x) { # why" still ends with its open
        // brace.
        if (run.color == ColorComment)
            continue;
        if (run.color == ColorString)
        {
            if (to > from)
                lastIsOpen = false;
            continue;
        }
        for (int i = from; i < to; ++i)
        {
            const char c = chars[i];
            if (c == '{')
            {
                ++depth;
                lastIsOpen = true;
            }
            else if (c == '}')
            {
                // A "}" with no "{" before it on this line closes a block of an earlier line. "}
                // else {" thus gives closes 1 and opens 1, while "{ }" gives neither.
                if (depth > 0)
                    --depth;
                else if (out.closes < UINT16_MAX)
                    ++out.closes;
                lastIsOpen = false;
            }
            else if (!IsBlank(c))
                lastIsOpen = false;
        }
    }
    out.opens = static_cast<std::uint16_t>(std::min(depth, int{UINT16_MAX}));
    out.bEndsWithOpen = lastIsOpen && depth > 0;
    return end;
}

void CPerlFoldBuilder::Add(int header, int last, PerlFoldKind kind, bool sub)
{
    // A region needs a line to hide below its header, so one that starts and ends on the same line
    // is dropped.
    if (last > header)
        m_regions.push_back(PerlFoldRegion{header, last, kind, sub});
}

void CPerlFoldBuilder::AddLine(ParseCookie start, ParseCookie end, const PerlFoldLine& line)
{
    const int i = m_nLine++;
    const LineMode from = ModeOf(start);
    const LineMode to = ModeOf(end);

    if (from == LineMode::Code && line.bComment)
    {
        if (m_nCommentCount++ == 0)
            m_nCommentStart = i;
    }
    else
    {
        if (m_nCommentCount >= 3)
            Add(m_nCommentStart, m_nCommentStart + m_nCommentCount - 1, PerlFoldKind::Comment);
        m_nCommentCount = 0;
    }

    // The header is the line that switches to POD, and the line that leaves POD still belongs to
    // the region.
    if (from != LineMode::Pod && to == LineMode::Pod && m_nPodStart < 0)
        m_nPodStart = i;
    else if (from == LineMode::Pod && to != LineMode::Pod && m_nPodStart >= 0)
    {
        Add(m_nPodStart, i, PerlFoldKind::Pod);
        m_nPodStart = -1;
    }

    // Unlike POD, the header is the first line that starts inside the heredoc, not the line that
    // introduces it.
    if (from == LineMode::Heredoc && m_nHeredocStart < 0)
        m_nHeredocStart = i;
    if (from == LineMode::Heredoc && to != LineMode::Heredoc)
    {
        Add(m_nHeredocStart, i, PerlFoldKind::Heredoc);
        m_nHeredocStart = -1;
    }

    if (from != LineMode::Data && to == LineMode::Data && m_nDataStart < 0)
        m_nDataStart = i;

    // Closes go before opens, because the unmatched "}" of a line stand before its unmatched "{".
    // A "}" too many finds the stack empty and is ignored.
    for (int c = 0; c < line.closes && !m_stack.empty(); ++c)
    {
        const Open open = m_stack.back();
        m_stack.pop_back();
        if (!open.bHeader)
            continue;
        // "} else {": the block above ends on the line before, so that the next one keeps
        // its own header shown.
        Add(open.line, line.bEndsWithOpen ? i - 1 : i, PerlFoldKind::Block, open.bSub);
    }
    // Each open brace is pushed so that later closes pair up, but only the last one on a line that
    // ends with it can head a region: "f({ a => {" pushes two, and the second is the header.
    for (int o = 0; o < line.opens; ++o)
        m_stack.push_back(Open{i, line.bEndsWithOpen && o + 1 == line.opens, line.bSub});
}

void CPerlFoldBuilder::Finish(std::vector<PerlFoldRegion>& out)
{
    // Blocks still on the stack here give no region, as their end was never found.
    const int last = m_nLine - 1;
    if (m_nCommentCount >= 3)
        Add(m_nCommentStart, m_nCommentStart + m_nCommentCount - 1, PerlFoldKind::Comment);
    if (m_nPodStart >= 0)
        Add(m_nPodStart, last, PerlFoldKind::Pod);
    if (m_nHeredocStart >= 0)
        Add(m_nHeredocStart, last, PerlFoldKind::Heredoc);
    if (m_nDataStart >= 0)
        Add(m_nDataStart, last, PerlFoldKind::Data);
    // Regions are found where they end; one header keeps the first region found for it, the
    // innermost.
    std::stable_sort(m_regions.begin(), m_regions.end(),
                     [](const PerlFoldRegion& a, const PerlFoldRegion& b)
                     { return a.header < b.header; });
    m_regions.erase(std::unique(m_regions.begin(), m_regions.end(),
                                [](const PerlFoldRegion& a, const PerlFoldRegion& b)
                                { return a.header == b.header; }),
                    m_regions.end());
    // The old contents of out go into m_regions and vanish with the reset, which leaves the
    // builder ready for another text.
    out.swap(m_regions);
    *this = CPerlFoldBuilder();
}

void FindPerlFoldRegions(const std::vector<std::string>& lines, std::vector<PerlFoldRegion>& out)
{
    CPerlFoldBuilder builder;
    // Shared by the lines so that its memory is reused.
    std::vector<TextBlock> runs;
    ParseCookie state = 0;
    for (const std::string& text : lines)
    {
        PerlFoldLine line;
        const ParseCookie end =
            ReadPerlFoldLine(state, text.data(), static_cast<int>(text.size()), runs, line);
        builder.AddLine(state, end, line);
        state = end;
    }
    builder.Finish(out);
}
