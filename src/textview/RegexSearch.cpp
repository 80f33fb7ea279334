/*
 * Regular expression search and replace over text held as separate lines, built on PCRE2. A
 * CRegexPattern compiles the expression once, with a second code for the plain text its matches
 * begin with. A CRegexSearch runs both over the lines, one line at a time or, for a pattern that
 * names a line break, over a window of lines joined by "\n", and turns window offsets back into
 * text positions. A CRegexReplacement is parsed against the pattern, and Expand fills it from the
 * match data of the latest match, so it has to run before the next search call overwrites that
 * data.
 */
#include "textview/RegexSearch.h"

// Must come before pcre2.h is included: it maps the unsuffixed PCRE2 names to the library for
// 8-bit code units.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <mutex>

#include "platform/Utf8.h"
#include "textview/UnicodeTables.h"

namespace
{
// A match that backtracks without end stops here (steps of PCRE2's matcher, and its
// backtracking depth for the interpreter); a few tenths of a second at most.
constexpr std::uint32_t kMatchLimit = 20'000'000;
constexpr std::uint32_t kDepthLimit = 100'000;
// A window of joined lines for a pattern over lines holds at least this many bytes, so that
// a search through a large file calls PCRE2 once per window rather than per line.
constexpr std::size_t kForwardWindowBytes = 256 * 1024;
// Small, because the backward search loads a new window for each line it steps up to; a match that
// may need more text doubles it.
constexpr std::size_t kBackwardWindowBytes = 256;
// The keep-going callback is asked after about this much work (bytes looked at).
constexpr std::int64_t kPollBytes = 1 << 20;

// Strict order by line, then column. Equal positions are not before each other, so a forward match
// may end exactly at its limit, while a backward match must end short of its start position.
bool Before(TextPos a, TextPos b)
{
    return a.y < b.y || (a.y == b.y && a.x < b.x);
}

pcre2_code* Code(void* p)
{
    return static_cast<pcre2_code*>(p);
}

// Character tables for Windows-1252: the letters beyond ASCII that the literal search folds
// fold here too; which bytes are word characters stays ASCII, as in Perl on bytes.
const std::uint8_t* Windows1252Tables()
{
    // Static because PCRE2 keeps only the pointer to the tables, which must stay valid as long as
    // a code compiled with them is in use.
    static std::uint8_t tables[1088];
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       const std::uint8_t* base = pcre2_maketables(nullptr);
                       std::memcpy(tables, base, sizeof tables);
                       pcre2_maketables_free(nullptr, base);
                       // The first 256 bytes map a character to lower case, the next 256 to its
                       // other case; caseless matching reads both.
                       std::uint8_t* lcc = tables;
                       std::uint8_t* fcc = tables + 256;
                       for (int c = 0x80; c < 256; ++c)
                       {
                           // If 0xE4 folds to 0xC4, for example, each becomes the other's flipped
                           // case and 0xC4 gets 0xE4 as its lower case. Bytes that fold to
                           // themselves keep PCRE2's own entries.
                           const unsigned char upper =
                               FoldSearchByte(static_cast<unsigned char>(c));
                           if (upper == c)
                               continue;
                           fcc[c] = upper;
                           fcc[upper] = static_cast<std::uint8_t>(c);
                           lcc[upper] = static_cast<std::uint8_t>(c);
                       }
                   });
    return tables;
}

// Whether the pattern names a line break: `\n` or `\R` outside `\Q…\E`.
bool NamesLineBreak(std::string_view p)
{
    bool quoted = false;
    for (std::size_t i = 0; i + 1 < p.size(); ++i)
    {
        if (p[i] != '\\')
            continue;
        // Stepping over the escaped character keeps pairs together: in `\\n` the two backslashes
        // form one pair and the n stands alone, so no line break is seen.
        const char c = p[++i];
        if (quoted)
            quoted = c != 'E';
        else if (c == 'Q')
            quoted = true;
        else if (c == 'n' || c == 'R')
            return true;
    }
    return false;
}

// The text every match of a case-sensitive pattern begins with, when the pattern starts
// with plain characters and has no alternation; empty when there is none.
std::string LiteralPrefix(std::string_view p)
{
    // Even an escaped or bracketed bar gives up here. That costs only speed, since the prefix
    // merely narrows down the lines to try.
    if (p.find('|') != std::string_view::npos)
        return {};
    std::string out;
    std::size_t i = 0;
    // The anchor adds no text; the full pattern checks it later on the lines the scan has picked.
    if (!p.empty() && p[0] == '^')
        ++i;
    // Collects characters until one is not plain or is followed by a quantifier. `foo\.ba*r` gives
    // "foo.b": the escaped dot counts as itself, and the a is left out because the star allows
    // none of it.
    while (i < p.size())
    {
        const auto c = static_cast<unsigned char>(p[i]);
        std::size_t next = i + 1;
        char literal = 0;
        if (std::isalnum(c) || c == '_' || c == ' ' || c == '-' || c == '=' || c == ',' ||
            c == ';' || c == ':')
            literal = static_cast<char>(c);
        if (c == '\\')
        {
            // An escaped punctuation character stands for itself; \d, \s and the rest do not.
            if (i + 1 >= p.size() || std::isalnum(static_cast<unsigned char>(p[i + 1])) ||
                static_cast<unsigned char>(p[i + 1]) >= 0x80)
                break;
            literal = p[i + 1];
            next = i + 2;
        }
        if (!literal)
            break;
        if (next < p.size() && std::strchr("*+?{", p[next]) != nullptr)
            break; // the character may be left out or repeated
        out += literal;
        i = next;
    }
    return out;
}

// Counts the characters in the first `end` bytes. In UTF-8 the continuation bytes (binary
// 10xxxxxx) are skipped, so a two-byte letter followed by "(" counts as 2 for end = 3.
int CountCodePoints(std::string_view s, std::size_t end, bool utf8)
{
    end = std::min(end, s.size());
    if (!utf8)
        return static_cast<int>(end);
    int n = 0;
    for (std::size_t i = 0; i < end; ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
            ++n;
    return n;
}

// Case mapping for the replacement: a code point in UTF-8, a byte in Windows-1252.
char32_t UpperOf(char32_t cp, bool utf8)
{
    if (cp < 0x80)
        return cp >= 'a' && cp <= 'z' ? cp - 32 : cp;
    if (!utf8)
        return cp < 256 ? FoldSearchByte(static_cast<unsigned char>(cp)) : cp;
    // The one upper-case letter whose lower case is cp: the pairs are sorted by `from`.
    static std::vector<CodePair> reverse;
    static std::once_flag once;
    std::call_once(
        once,
        []
        {
            // Turns the upper-to-lower table round: `from` now holds the lower-case letter and
            // `to` the upper-case one.
            for (std::size_t i = 0; i < UnicodeLower.count; ++i)
                reverse.push_back({UnicodeLower.pairs[i].to, UnicodeLower.pairs[i].from});
            // Stable, so that when several capitals share a lower-case letter the lower_bound
            // below finds the one that stands first in the table.
            std::stable_sort(reverse.begin(), reverse.end(),
                             [](const CodePair& a, const CodePair& b) { return a.from < b.from; });
        });
    auto it = std::lower_bound(reverse.begin(), reverse.end(), cp,
                               [](const CodePair& a, char32_t c) { return a.from < c; });
    return it != reverse.end() && it->from == cp ? it->to : cp;
}

char32_t LowerOfChar(char32_t cp, bool utf8)
{
    if (cp < 0x80)
        return cp >= 'A' && cp <= 'Z' ? cp + 32 : cp;
    if (!utf8)
    {
        // FoldSearchByte only goes from lower to upper case, so the lower-case byte is found by
        // trying which other byte folds to cp; the lowest such byte wins.
        for (int c = 0x80; c < 256; ++c)
            if (c != static_cast<int>(cp) && FoldSearchByte(static_cast<unsigned char>(c)) == cp)
                return static_cast<char32_t>(c);
        return cp;
    }
    return LowerOf(cp);
}
} // namespace

// ---- The pattern ----

CRegexPattern::CRegexPattern(std::string_view pattern, DWORD flags, CCharStep step) : m_step(step)
{
    m_bSpansLines = NamesLineBreak(pattern);
    // Lets ^ and $ match at each "\n" inside a window of joined lines, not just at the window's
    // two ends.
    std::uint32_t options = PCRE2_MULTILINE;
    if (!(flags & SearchMatchCase))
        options |= PCRE2_CASELESS;
    // Matching invalid UTF keeps a stray byte in the text from failing the whole call, which
    // MatchAt would report as too complex. UCP makes \w, \d and \b follow Unicode properties.
    if (step.IsUtf8())
        options |= PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF;
    pcre2_compile_context* context = pcre2_compile_context_create(nullptr);
    if (!context)
    {
        m_strError = "out of memory";
        return;
    }
    // The same character LoadWindow joins lines with, so the dot stops at a line's end and the
    // anchors agree with the text's lines.
    pcre2_set_newline(context, PCRE2_NEWLINE_LF);
    // PCRE2 then demands a word boundary at both ends of the match, which also holds for each
    // branch of an alternation.
    if (flags & SearchWholeWord)
        pcre2_set_compile_extra_options(context, PCRE2_EXTRA_MATCH_WORD);
    if (!step.IsUtf8())
        pcre2_set_character_tables(context, Windows1252Tables());
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                     options, &error, &offset, context);
    pcre2_compile_context_free(context);
    if (!code)
    {
        PCRE2_UCHAR message[256];
        if (pcre2_get_error_message(error, message, sizeof message) < 0)
            std::strcpy(reinterpret_cast<char*>(message), "unknown error");
        m_strError = reinterpret_cast<const char*>(message);
        // PCRE2 reports the offset in bytes; the message counts characters.
        m_nErrorOffset = CountCodePoints(pattern, offset, step.IsUtf8());
        m_strPatternShown = std::string(pattern.substr(0, std::min(offset, pattern.size()))) +
                            " <-- HERE " +
                            std::string(pattern.substr(std::min(offset, pattern.size())));
        return;
    }
    // Without the JIT (a machine it does not support) PCRE2 interprets the pattern: slower,
    // the same matches.
    pcre2_jit_compile(code, PCRE2_JIT_COMPLETE | PCRE2_JIT_PARTIAL_HARD);
    std::uint32_t groups = 0;
    pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &groups);
    m_nGroups = static_cast<int>(groups);
    m_pCode = code;
    // The text every match begins with, as a pattern of its own that the search runs over
    // many lines at once to find the lines worth matching.
    const std::string literal = m_bSpansLines ? std::string() : LiteralPrefix(pattern);
    // (A backslash in it could end the quoting early: no such text is looked for.)
    if (!literal.empty() && literal.find('\\') == std::string::npos)
    {
        // The scan code gets the same case and UTF options and the same tables as the pattern, so
        // that it folds letters alike and misses no line. The whole-word option is left out: the
        // scan may pick too many lines, but the full pattern decides.
        pcre2_compile_context* plain = pcre2_compile_context_create(nullptr);
        if (plain && !step.IsUtf8())
            pcre2_set_character_tables(plain, Windows1252Tables());
        // Quoting makes punctuation literal: the prefix "foo.b" is scanned for as `\Qfoo.b\E`,
        // where the dot matches only a dot.
        const std::string quoted = "\\Q" + literal + "\\E";
        pcre2_code* scan =
            plain ? pcre2_compile(reinterpret_cast<PCRE2_SPTR>(quoted.data()), quoted.size(),
                                  options & ~PCRE2_MULTILINE, &error, &offset, plain)
                  : nullptr;
        pcre2_compile_context_free(plain);
        if (scan)
            pcre2_jit_compile(scan, PCRE2_JIT_COMPLETE);
        // Null when the scan code could not be compiled; FindForward then tries the full pattern
        // on the lines without skipping.
        m_pLiteralCode = scan;
    }
}

// Searches match with these codes, so the pattern has to outlive each CRegexSearch made from it.
// PCRE2 accepts null here, as after a failed compile.
CRegexPattern::~CRegexPattern()
{
    pcre2_code_free(Code(m_pLiteralCode));
    pcre2_code_free(Code(m_pCode));
}

// For the pattern `a(b`, with the error at offset 3, the text ends in "at character 3, marked by
// <-- HERE in m/a(b <-- HERE /".
std::string CRegexPattern::DescribeError() const
{
    return "The regular expression is not valid: " + m_strError + " at character " +
           std::to_string(m_nErrorOffset) + ", marked by <-- HERE in m/" + m_strPatternShown + "/";
}

int CRegexPattern::GroupNumber(std::string_view name) const
{
    if (!m_pCode)
        return -1;
    // PCRE2 wants a terminated string, which a string_view does not promise.
    const std::string n(name);
    const int number =
        pcre2_substring_number_from_name(Code(m_pCode), reinterpret_cast<PCRE2_SPTR>(n.c_str()));
    // An unknown name and a name shared by several groups both come back negative and become -1.
    return number > 0 ? number : -1;
}

// ---- The replacement ----

bool CRegexReplacement::Parse(std::string_view text, const CRegexPattern& pattern,
                              std::string& error)
{
    // Pieces from an earlier call are dropped first. After a failure the list holds what was
    // parsed up to the bad group name, so it must not be expanded.
    m_pieces.clear();
    auto literal = [this](char c)
    {
        // Neighbouring characters go into one piece. This matters for UTF-8: the text arrives here
        // byte by byte, and Expand can only decode a character whose bytes lie in the same piece.
        if (m_pieces.empty() || m_pieces.back().kind != Literal)
            m_pieces.push_back({Literal, 0, {}});
        m_pieces.back().text += c;
    };
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        // A backslash that ends the text has nothing to escape and is taken literally further
        // down, as is a final dollar sign.
        if (c == '\\' && i + 1 < text.size())
        {
            const char e = text[++i];
            switch (e)
            {
            case 'n':
                m_pieces.push_back({NewLine, 0, {}});
                break;
            case 't':
                literal('\t');
                break;
            case 'U':
                m_pieces.push_back({Upper, 0, {}});
                break;
            case 'L':
                m_pieces.push_back({Lower, 0, {}});
                break;
            case 'E':
                m_pieces.push_back({End, 0, {}});
                break;
            case 'u':
                m_pieces.push_back({UpperNext, 0, {}});
                break;
            case 'l':
                m_pieces.push_back({LowerNext, 0, {}});
                break;
            default:
                literal(e);
                break; // \$, \\ and the rest: the character itself
            }
            continue;
        }
        if (c == '$' && i + 1 < text.size())
        {
            const char d = text[i + 1];
            if (d == '&')
            {
                m_pieces.push_back({Group, 0, {}});
                ++i;
                continue;
            }
            // At most two digits are read: "$12" is group 12 and "$123" is group 12 followed by
            // the character 3. To put a digit after group 1, write "${1}0". The number is not
            // checked against the pattern; Group yields empty text for one that is too high.
            if (d >= '0' && d <= '9')
            {
                int n = d - '0';
                ++i;
                if (i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9')
                    n = n * 10 + (text[++i] - '0');
                m_pieces.push_back({Group, n, {}});
                continue;
            }
            if (d == '{')
            {
                const std::size_t close = text.find('}', i + 2);
                // Without a closing brace the dollar sign is an ordinary character and the rest is
                // parsed as usual.
                if (close != std::string_view::npos)
                {
                    const std::string_view name = text.substr(i + 2, close - i - 2);
                    int n = -1;
                    // An all-digit name is a group number of one or two digits; a longer one is
                    // refused, which also keeps stoi in range. Other names, the empty one
                    // included, are looked up in the pattern.
                    if (!name.empty() && std::all_of(name.begin(), name.end(),
                                                     [](char x) { return x >= '0' && x <= '9'; }))
                        n = name.size() <= 2 ? std::stoi(std::string(name)) : -1;
                    else
                        n = pattern.GroupNumber(name);
                    if (n < 0)
                    {
                        error = "The replacement names ${" + std::string(name) +
                                "}, which is no group of the regular expression.";
                        return false;
                    }
                    m_pieces.push_back({Group, n, {}});
                    i = close;
                    continue;
                }
            }
        }
        literal(c);
    }
    return true;
}

// ---- The search ----

CRegexSearch::CRegexSearch(const CRegexPattern& pattern, ISearchLines& lines)
    : m_pattern(pattern), m_lines(lines), m_nLineTotal(lines.GetLineCount())
{
    // Without match data MatchAt reports that nothing was found. The line total is taken once and
    // windows are kept between calls, so the text must not change while the search lives.
    if (!pattern.IsValid())
        return;
    m_pMatchData = pcre2_match_data_create_from_pattern(Code(pattern.m_pCode), nullptr);
    // The literal scan has its own match data with room for one pair of offsets, so it never
    // overwrites the groups of the real match.
    if (pattern.m_pLiteralCode)
        m_pScanData = pcre2_match_data_create(1, nullptr);
    pcre2_match_context* context = pcre2_match_context_create(nullptr);
    m_pContext = context;
    if (context)
    {
        pcre2_set_match_limit(context, kMatchLimit);
        pcre2_set_depth_limit(context, kDepthLimit);
        // Compiled patterns otherwise run on a small fixed piece of the machine stack; this one
        // starts at 32 KB and may grow to 8 MB before a match gives up.
        pcre2_jit_stack* stack = pcre2_jit_stack_create(32 * 1024, 8 * 1024 * 1024, nullptr);
        m_pJitStack = stack;
        if (stack)
            pcre2_jit_stack_assign(context, nullptr, stack);
    }
}

CRegexSearch::~CRegexSearch()
{
    pcre2_jit_stack_free(static_cast<pcre2_jit_stack*>(m_pJitStack));
    pcre2_match_context_free(static_cast<pcre2_match_context*>(m_pContext));
    pcre2_match_data_free(static_cast<pcre2_match_data*>(m_pScanData));
    pcre2_match_data_free(static_cast<pcre2_match_data*>(m_pMatchData));
}

// Asks the callback whether to go on, once enough work has piled up. False means the caller must
// return at once with m_status, which is Stopped by then. With no callback set the search runs on.
bool CRegexSearch::Poll()
{
    if (m_nWorkSincePoll < kPollBytes)
        return true;
    m_nWorkSincePoll = 0;
    if (m_keepGoing && !m_keepGoing())
    {
        m_status = RegexStatus::Stopped;
        return false;
    }
    return true;
}

// Makes the lines from firstLine on the subject of the next MatchAt; false when that line is
// outside the text. Positions, groups and offsets all refer to the window loaded last.
bool CRegexSearch::LoadWindow(int firstLine, int minBytes)
{
    const int count = m_nLineTotal;
    if (firstLine < 0 || firstLine >= count)
        return false;
    m_nFirstLine = firstLine;
    if (!m_pattern.SpansLines())
    {
        int length = 0;
        const char* chars = m_lines.GetLine(firstLine, length);
        // The line is matched in place without a copy, so its characters must stay readable until
        // Expand has taken the groups from them.
        m_pSubject = chars ? chars : "";
        m_nSubjectLength = static_cast<std::size_t>(std::max(length, 0));
        m_nLineCount = 1;
        m_bWindowAtEnd = firstLine == count - 1;
        m_lineStarts.resize(1);
        m_lineStarts[0] = 0;
        m_nLoadedBytes = 0;
        // The added 16 make empty lines count as work too: 65,536 of them reach the polling
        // threshold of 1,048,576.
        m_nWorkSincePoll += length + 16;
        return true;
    }
    m_strJoined.clear();
    m_lineStarts.clear();
    int y = firstLine;
    for (; y < count &&
           (y < firstLine + 2 || m_strJoined.size() < static_cast<std::size_t>(minBytes));
         ++y)
    {
        if (y > firstLine)
            m_strJoined += '\n';
        m_lineStarts.push_back(m_strJoined.size());
        int length = 0;
        const char* chars = m_lines.GetLine(y, length);
        if (chars && length > 0)
            m_strJoined.append(chars, static_cast<std::size_t>(length));
    }
    m_nLineCount = y - firstLine;
    m_bWindowAtEnd = y == count;
    // The size asked for, not the size reached: a window cut short by the end of the text still
    // counts as large enough for reuse.
    m_nLoadedBytes = static_cast<std::size_t>(minBytes);
    // Taken only now, since appending may move the string's buffer.
    m_pSubject = m_strJoined.data();
    m_nSubjectLength = m_strJoined.size();
    m_nWorkSincePoll += static_cast<std::int64_t>(m_strJoined.size());
    return true;
}

// The first line from y on that holds the literal text, looking from column `at` on line y; a
// value above lastLine when there is none, -1 when the callback stopped the search. The joined
// lines are kept, so later calls within them scan on without copying again.
int CRegexSearch::NextCandidate(int y, int at, int lastLine)
{
    while (y <= lastLine)
    {
        if (m_nScanFirst < 0 || y < m_nScanFirst || y >= m_nScanFirst + m_nScanCount)
        {
            // The lines from y on, joined by "\n", which the text never holds.
            m_strScan.clear();
            m_scanStarts.clear();
            m_nScanFirst = y;
            int end = y;
            for (; end <= lastLine && m_strScan.size() < kForwardWindowBytes; ++end)
            {
                if (end > y)
                    m_strScan += '\n';
                m_scanStarts.push_back(m_strScan.size());
                int length = 0;
                const char* chars = m_lines.GetLine(end, length);
                if (chars && length > 0)
                    m_strScan.append(chars, static_cast<std::size_t>(length));
            }
            m_nScanCount = end - y;
            m_nWorkSincePoll += static_cast<std::int64_t>(m_strScan.size());
            if (!Poll())
                return -1;
        }
        const std::size_t index = static_cast<std::size_t>(y - m_nScanFirst);
        const std::size_t lineEnd =
            index + 1 < m_scanStarts.size() ? m_scanStarts[index + 1] - 1 : m_strScan.size();
        // The column is held to the line's end, so a start past the end of a short line does not
        // slip into a later one.
        const std::size_t offset =
            std::min(m_scanStarts[index] + static_cast<std::size_t>(std::max(at, 0)), lineEnd);
        const int rc = pcre2_match(Code(m_pattern.m_pLiteralCode),
                                   reinterpret_cast<PCRE2_SPTR>(m_strScan.data()), m_strScan.size(),
                                   offset, 0, static_cast<pcre2_match_data*>(m_pScanData),
                                   static_cast<pcre2_match_context*>(m_pContext));
        if (rc >= 0)
        {
            const std::size_t hit =
                pcre2_get_ovector_pointer(static_cast<pcre2_match_data*>(m_pScanData))[0];
            // The line is the last one starting at or before the hit: with starts 0, 6 and 12, a
            // hit at 7 gives index 1.
            const auto it = std::upper_bound(m_scanStarts.begin(), m_scanStarts.end(), hit);
            return m_nScanFirst + static_cast<int>(it - m_scanStarts.begin()) - 1;
        }
        // Nothing in these lines: go on after them, from column 0, because `at` applied only to
        // the first line.
        y = m_nScanFirst + m_nScanCount;
        at = 0;
    }
    return y;
}

// With lines starting at 0, 101 and 202, offset 150 is column 49 of the second line. Offset 100,
// the line break itself, is the end of the first line, and 101 is column 0 of the second.
TextPos CRegexSearch::PosOf(std::size_t offset) const
{
    auto it = std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), offset);
    const int index = static_cast<int>(it - m_lineStarts.begin()) - 1;
    return TextPos(static_cast<int>(offset - m_lineStarts[index]), m_nFirstLine + index);
}

// The reverse of PosOf, for a line inside the window. The column is clamped to the line, which
// lets callers pass a huge one to mean the line's end.
std::size_t CRegexSearch::OffsetOf(TextPos p) const
{
    const int index = p.y - m_nFirstLine;
    const std::size_t start = m_lineStarts[index];
    const std::size_t end =
        index + 1 < m_nLineCount ? m_lineStarts[index + 1] - 1 : m_nSubjectLength;
    return std::min(start + static_cast<std::size_t>(std::max(p.x, 0)), end);
}

// Runs the pattern on the window from offset: 1 for a match, 0 for none, 2 when the window ended
// before the outcome was certain, -1 for a failure, with m_status set.
int CRegexSearch::MatchAt(std::size_t offset, std::uint32_t options)
{
    if (!m_pMatchData)
    {
        m_status = RegexStatus::NotFound;
        return -1;
    }
    if (offset > m_nSubjectLength)
        return 0;
    // When more text follows the window, a match that reaches its end must be reported as partial
    // even if it could count as complete, because the next line might lengthen it. At the end of
    // the text nothing can follow, so an ordinary result is wanted.
    if (!m_bWindowAtEnd && m_pattern.SpansLines())
        options |= PCRE2_PARTIAL_HARD;
    const int rc =
        pcre2_match(Code(m_pattern.m_pCode), reinterpret_cast<PCRE2_SPTR>(m_pSubject),
                    m_nSubjectLength, offset, options, static_cast<pcre2_match_data*>(m_pMatchData),
                    static_cast<pcre2_match_context*>(m_pContext));
    if (rc >= 0)
        return 1;
    if (rc == PCRE2_ERROR_NOMATCH)
        return 0;
    if (rc == PCRE2_ERROR_PARTIAL)
        return 2;
    m_status = RegexStatus::TooComplex; // the match limit, the depth limit or memory
    return -1;
}

RegexStatus CRegexSearch::FindForward(TextPos from, TextPos limit, bool notEmptyAtFrom,
                                      RegexMatch& found)
{
    m_status = RegexStatus::NotFound;
    const int count = m_lines.GetLineCount();
    const int lastLine = std::min(limit.y, count - 1);
    if (from.y < 0)
        from = TextPos(0, 0);
    const bool spans = m_pattern.SpansLines();
    std::size_t windowBytes = kForwardWindowBytes;
    for (int y = from.y; y <= lastLine;)
    {
        if (!Poll())
            return m_status;
        if (m_pattern.m_pLiteralCode)
        {
            // Lines without the text every match begins with are passed over quickly.
            y = NextCandidate(y, y == from.y ? std::max(from.x, 0) : 0, lastLine);
            if (y < 0)
                return m_status;
            if (y > lastLine)
                break;
        }
        // A pattern over lines sees the line before too, for its look-behind. The window
        // loaded last serves again while it holds that line, y and as many bytes.
        const int first = spans && y > 0 ? y - 1 : y;
        const bool reuse = spans && m_nLoadedBytes >= windowBytes && m_nFirstLine <= first &&
                           y < m_nFirstLine + m_nLineCount;
        if (!reuse && !LoadWindow(first, static_cast<int>(windowBytes)))
            break;
        // The start column applies only to the line the search began on; later lines are searched
        // from their beginning, after the look-behind line if there is one.
        const std::size_t offset =
            y == from.y ? OffsetOf(from) : m_lineStarts[static_cast<std::size_t>(y - m_nFirstLine)];
        // Forbids an empty match only at the offset itself, so a search repeated after an empty
        // match moves on instead of finding it for ever.
        const std::uint32_t options = y == from.y && notEmptyAtFrom ? PCRE2_NOTEMPTY_ATSTART : 0;
        const int rc = MatchAt(offset, options);
        if (rc < 0)
            return m_status;
        if (rc == 2)
        {
            // The same line is tried again, and the larger size rules out reuse of the old window.
            // This ends at the latest when the window reaches the end of the text, where MatchAt
            // no longer asks for partial matches.
            windowBytes *= 2; // a match may go on past the window: widen it
            continue;
        }
        if (rc == 1)
        {
            const PCRE2_SIZE* ov =
                pcre2_get_ovector_pointer(static_cast<pcre2_match_data*>(m_pMatchData));
            const std::size_t s = ov[0];
            // A \K inside a lookahead can put the start after the end; such a match is treated as
            // empty.
            const std::size_t e = std::max(ov[0], ov[1]);
            found.start = PosOf(s);
            found.end = PosOf(e);
            if (Before(limit, found.end))
                return RegexStatus::NotFound; // beyond the range: as if nothing were found
            return m_status = RegexStatus::Found;
        }
        windowBytes = kForwardWindowBytes;
        // One call has searched the whole window, so go on after its last line. A pattern over
        // lines loads that last line again as its look-behind.
        y = m_nFirstLine + m_nLineCount;
    }
    return m_status;
}

RegexStatus CRegexSearch::FindBackward(TextPos before, TextPos floor, RegexMatch& found)
{
    m_status = RegexStatus::NotFound;
    const int count = m_lines.GetLineCount();
    // A position below the text means its very end; the column is larger than a line's length and
    // is clamped or compared accordingly.
    if (before.y >= count)
        before = TextPos(INT_MAX / 2, count - 1);
    const bool spans = m_pattern.SpansLines();
    std::size_t windowBytes = kBackwardWindowBytes;
    for (int y = before.y; y >= std::max(floor.y, 0);)
    {
        if (!Poll())
            return m_status;
        const int first = spans && y > 0 ? y - 1 : y;
        if (!LoadWindow(first, static_cast<int>(windowBytes)))
            return m_status;
        const std::size_t lineStart = m_lineStarts[static_cast<std::size_t>(y - first)];
        const std::size_t lineEnd = y - first + 1 < m_nLineCount
                                        ? m_lineStarts[static_cast<std::size_t>(y - first + 1)] - 1
                                        : m_nSubjectLength;
        // On the topmost line, matches may not start before the floor column.
        std::size_t offset = y == floor.y ? OffsetOf(floor) : lineStart;
        bool have = false;
        bool widen = false;
        RegexMatch last;
        // The matches starting on the line in Perl's order (each from the end of the one
        // before): the last one that ends before `before` wins, so that Find Previous steps
        // through the same matches as Find Next.
        std::uint32_t options = 0;
        while (offset <= lineEnd)
        {
            const int rc = MatchAt(offset, options);
            if (rc < 0)
                return m_status;
            if (rc == 2)
            {
                widen = true;
                break;
            }
            if (rc == 0)
                break;
            const PCRE2_SIZE* ov =
                pcre2_get_ovector_pointer(static_cast<pcre2_match_data*>(m_pMatchData));
            const std::size_t s = ov[0];
            const std::size_t e = std::max(ov[0], ov[1]);
            // The search runs on into later lines of the window, but a match starting there
            // belongs to a line already dealt with.
            if (s > lineEnd)
                break;
            const RegexMatch m{PosOf(s), PosOf(e)};
            if (!Before(m.end, before))
                break;
            last = m;
            have = true;
            offset = e;
            // For `a*` on "baa" this walks through the empty match at 0, "aa" from 1 to 3 and the
            // empty match at 3. With `before` at column 3, "aa" ends too late and the empty match
            // at 0 is the result.
            options = s == e ? PCRE2_NOTEMPTY_ATSTART : 0;
        }
        // The line is gone through again from its start with a larger window; what was found so
        // far is dropped, since a longer window may change the matches.
        if (widen && !m_bWindowAtEnd)
        {
            windowBytes *= 2;
            continue;
        }
        if (have)
        {
            // The last call in the loop usually failed or found a later match and overwrote the
            // offsets, so the chosen match is made once more, anchored at its start.
            found = last;
            // Leave the match data describing it, for Expand.
            if (MatchAt(OffsetOf(last.start),
                        PCRE2_ANCHORED | (last.start == last.end ? 0 : PCRE2_NOTEMPTY_ATSTART)) !=
                1)
                return m_status;
            return m_status = RegexStatus::Found;
        }
        windowBytes = kBackwardWindowBytes;
        --y;
    }
    return m_status;
}

// A view into the current window, valid until another one is loaded. Empty for a group that took
// no part in the match or that the pattern does not have.
std::string_view CRegexSearch::Group(int n) const
{
    if (!m_pMatchData || n < 0)
        return {};
    auto* data = static_cast<pcre2_match_data*>(m_pMatchData);
    if (static_cast<std::uint32_t>(n) >= pcre2_get_ovector_count(data))
        return {};
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data);
    const std::size_t s = ov[2 * n];
    const std::size_t e = ov[2 * n + 1];
    if (s == PCRE2_UNSET || e == PCRE2_UNSET || e < s || e > m_nSubjectLength)
        return {};
    return std::string_view(m_pSubject + s, e - s);
}

std::string CRegexSearch::Expand(const CRegexReplacement& replacement) const
{
    const bool utf8 = m_pattern.IsUtf8();
    const bool spans = m_pattern.SpansLines();
    enum
    {
        None,
        ToUpper,
        ToLower
    } mode = None,
      next = None;
    std::string out;
    auto append = [&](std::string_view text)
    {
        for (std::size_t i = 0; i < text.size();)
        {
            // In a window of joined lines "\n" stands for a line break of the text, which is
            // written as "\r\n" in the result.
            if (spans && text[i] == '\n')
            {
                out += "\r\n";
                ++i;
                continue;
            }
            char32_t cp = static_cast<unsigned char>(text[i]);
            std::size_t length = 1;
            if (utf8 && cp >= 0x80)
            {
                char32_t decoded = 0;
                const int n =
                    DecodeUtf8Sequence(reinterpret_cast<const unsigned char*>(text.data() + i),
                                       text.size() - i, decoded);
                if (n <= 0)
                {
                    out += text[i++]; // an invalid byte stays as it is
                    next = None;
                    continue;
                }
                cp = decoded;
                length = static_cast<std::size_t>(n);
            }
            const auto how = next != None ? next : mode;
            next = None;
            const char32_t mapped = how == ToUpper   ? UpperOf(cp, utf8)
                                    : how == ToLower ? LowerOfChar(cp, utf8)
                                                     : cp;
            // An unchanged character is copied byte for byte; only a changed one is encoded anew,
            // and it may then take a different number of bytes.
            if (mapped == cp)
                out.append(text.data() + i, length);
            else if (utf8)
                AppendUtf8(mapped, out);
            else
                out += static_cast<char>(mapped);
            i += length;
        }
    };
    for (const CRegexReplacement::Piece& piece : replacement.m_pieces)
    {
        switch (piece.kind)
        {
        case CRegexReplacement::Literal:
            append(piece.text);
            break;
        case CRegexReplacement::Group:
            append(Group(piece.group));
            break;
        case CRegexReplacement::Upper:
            mode = ToUpper;
            break;
        case CRegexReplacement::Lower:
            mode = ToLower;
            break;
        case CRegexReplacement::End:
            mode = None;
            break;
        // Stays pending over empty groups until a character uses it up; \E ends only the lasting
        // mode.
        case CRegexReplacement::UpperNext:
            next = ToUpper;
            break;
        case CRegexReplacement::LowerNext:
            next = ToLower;
            break;
        case CRegexReplacement::NewLine:
            out += "\r\n";
            break;
        }
    }
    return out;
}

// Gathers an edit for each match in order without touching the text, so the positions all refer to
// the text as it was searched. Found means the range was searched to its end, even with no edit
// added; after Stopped or TooComplex the edits gathered so far remain in the list.
RegexStatus CRegexSearch::CollectEdits(TextPos from, TextPos limit,
                                       const CRegexReplacement& replacement,
                                       std::vector<RegexEdit>& edits)
{
    bool notEmpty = false;
    RegexMatch m;
    for (;;)
    {
        const RegexStatus status = FindForward(from, limit, notEmpty, m);
        if (status != RegexStatus::Found)
            return status == RegexStatus::NotFound ? RegexStatus::Found : status;
        // Expanded right away, because the next FindForward overwrites the match data and perhaps
        // the window.
        edits.push_back({m.start, m.end, Expand(replacement)});
        // After an empty match the next one may not be empty at the same place (Perl's rule).
        notEmpty = m.start == m.end;
        from = m.end;
    }
}

RegexStatus SearchRegexInRange(ISearchLines& lines, const CRegexPattern& pattern, TextPos start,
                               TextPos rangeStart, TextPos rangeEnd, DWORD flags, bool wrap,
                               RegexMatch& found, const RegexKeepGoing& keepGoing,
                               const CRegexReplacement* replacement, std::string* expanded)
{
    if (rangeStart == rangeEnd || !pattern.IsValid() || lines.GetLineCount() <= 0)
        return RegexStatus::NotFound;
    CRegexSearch search(pattern, lines);
    search.SetKeepGoing(keepGoing);
    TextPos p = start;
    if (Before(p, rangeStart))
        p = rangeStart;
    RegexStatus status;
    if (!(flags & SearchUp))
    {
        // Only NotFound leads to the second pass, not a stop or a failure. That pass covers the
        // whole range again, so it may return a match lying at or after the start.
        status = search.FindForward(p, rangeEnd, (flags & SearchNotEmptyAtStart) != 0, found);
        if (status == RegexStatus::NotFound && wrap)
            status = search.FindForward(rangeStart, rangeEnd, false, found);
    }
    else
    {
        status = search.FindBackward(p, rangeStart, found);
        if (status == RegexStatus::NotFound && wrap)
            status = search.FindBackward(TextPos(INT_MAX / 2, lines.GetLineCount() - 1), rangeStart,
                                         found);
    }
    // Has to happen here: the window and match data belong to `search` and are gone once this
    // function returns.
    if (status == RegexStatus::Found && replacement && expanded)
        *expanded = search.Expand(*replacement);
    return status;
}
