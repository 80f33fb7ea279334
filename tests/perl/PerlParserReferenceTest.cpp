// The Perl colourer as it was before it was made faster, kept only to compare with: the
// colourer must give exactly its runs and states, line by line, on every Perl file of the
// machine and on random lines.

#include "perl/PerlParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "MachinePerlFiles.h"

namespace
{
bool ReferenceIsPerlKeyword(const char* text, int length);
bool ReferenceIsPerlNumber(const char* text, int length);

constexpr ParseCookie AllCookieBits =
    CookieLineComment | CookieBlockComment | CookieDoubleQuoted | CookieSingleQuoted;

// Bytes are classified as unsigned ASCII: nothing from 0x80 up is a letter or a digit, whatever
// the locale says.
bool IsDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

bool IsLetter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsHexDigit(unsigned char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The full stop counts, so "3.14" and "foo.bar" are single words.
bool IsWordChar(unsigned char c)
{
    return IsLetter(c) || IsDigit(c) || c == '_' || c == '.';
}

// Open-addressed hash of the keyword table, built once on first use, so a lookup costs one
// hash of the word and usually one compare.
class CKeywordSet
{
public:
    CKeywordSet()
    {
        for (int i = 0; i < PerlKeywordCount; ++i)
        {
            const char* word = PerlKeywordTable[i];
            const int length = static_cast<int>(std::strlen(word));
            if (length > m_nMaxLength)
                m_nMaxLength = length;
            std::uint32_t slot = Hash(word, length) & SlotMask;
            while (m_aSlots[slot] != 0)
                slot = (slot + 1) & SlotMask;
            m_aSlots[slot] = static_cast<short>(i + 1);
            m_aLengths[i] = static_cast<unsigned char>(length);
        }
    }

    bool Contains(const char* text, int length) const
    {
        if (length <= 0 || length > m_nMaxLength)
            return false;
        for (std::uint32_t slot = Hash(text, length) & SlotMask; m_aSlots[slot] != 0;
             slot = (slot + 1) & SlotMask)
        {
            const int index = m_aSlots[slot] - 1;
            if (m_aLengths[index] == length &&
                std::memcmp(PerlKeywordTable[index], text, static_cast<std::size_t>(length)) == 0)
                return true;
        }
        return false;
    }

private:
    static constexpr std::uint32_t SlotMask = 1023; // a quarter full: short probe chains

    static std::uint32_t Hash(const char* text, int length)
    {
        std::uint32_t h = 2166136261u;
        for (int i = 0; i < length; ++i)
            h = (h ^ static_cast<unsigned char>(text[i])) * 16777619u;
        return h ^ (h >> 15);
    }

    short m_aSlots[SlotMask + 1] = {};
    unsigned char m_aLengths[PerlKeywordCount] = {};
    int m_nMaxLength = 0;
};

const CKeywordSet& Keywords()
{
    static const CKeywordSet s_keywords;
    return s_keywords;
}

// A state from elsewhere may carry foreign bits or several of ours; keep the one bit the parse
// acts on, so the result never grows bits (and never becomes ParseCookieUnknown).
ParseCookie CleanState(ParseCookie start)
{
    start &= AllCookieBits;
    if (start & CookieLineComment)
        return CookieLineComment;
    if (start & CookieDoubleQuoted)
        return CookieDoubleQuoted;
    if (start & CookieSingleQuoted)
        return CookieSingleQuoted;
    return start;
}

int StateColor(ParseCookie state)
{
    if (state & (CookieLineComment | CookieBlockComment))
        return ColorComment;
    if (state & (CookieDoubleQuoted | CookieSingleQuoted))
        return ColorString;
    return ColorNormalText;
}

// Appends one run to the caller's array. A run that would start before the last stored one is
// dropped, so starts never decrease.
class CRunSink
{
public:
    CRunSink(TextBlock* runs, int& runCount) : m_pRuns(runs), m_nCount(runCount)
    {
        if (m_pRuns != nullptr && m_nCount < 0)
            m_nCount = 0;
    }

    bool Active() const { return m_pRuns != nullptr; }

    void Append(int start, int color)
    {
        if (m_pRuns == nullptr)
            return;
        if (m_nCount == 0 || m_pRuns[m_nCount - 1].start <= start)
            m_pRuns[m_nCount++] = TextBlock{start, color};
    }

private:
    TextBlock* m_pRuns;
    int& m_nCount;
};

void AppendWordRun(CRunSink& sink, const char* chars, int wordStart, int end)
{
    const char* word = chars + wordStart;
    const int length = end - wordStart;
    if (ReferenceIsPerlKeyword(word, length))
        sink.Append(wordStart, ColorKeyword);
    else if (ReferenceIsPerlNumber(word, length))
        sink.Append(wordStart, ColorNumber);
}

bool ReferenceIsPerlKeyword(const char* text, int length)
{
    if (text == nullptr)
        return false;
    return Keywords().Contains(text, length);
}

bool ReferenceIsPerlNumber(const char* text, int length)
{
    if (text == nullptr || length <= 0)
        return false;
    const auto* c = reinterpret_cast<const unsigned char*>(text);
    if (length > 2 && c[0] == '0' && c[1] == 'x')
    {
        for (int i = 2; i < length; ++i)
            if (!IsHexDigit(c[i]))
                return false;
        return true;
    }
    if (!IsDigit(c[0]))
        return false;
    for (int i = 1; i < length; ++i)
        if (!IsDigit(c[i]) && c[i] != '+' && c[i] != '-' && c[i] != '.' && c[i] != 'E' &&
            c[i] != 'e')
            return false;
    return true;
}

ParseCookie ReferenceParsePerlLine(ParseCookie start, const char* chars, int length,
                                   TextBlock* runs, int& runCount)
{
    ParseCookie state = CleanState(start);
    if (chars == nullptr || length <= 0)
        return state & CookieBlockComment;

    const auto* text = reinterpret_cast<const unsigned char*>(chars);
    CRunSink sink(runs, runCount);
    int pos = 0;
    int wordStart = -1;
    int pending = 0; // where the next run in the state colour begins, or -1
    for (;;)
    {
        if (pending >= 0)
        {
            sink.Append(pending, StateColor(state));
            pending = -1;
        }
        if (pos == length)
            break;
        if (state & CookieLineComment)
        {
            sink.Append(pos, ColorComment);
            break;
        }
        const unsigned char c = text[pos];
        if (state & (CookieDoubleQuoted | CookieSingleQuoted))
        {
            // A backslash before the quote always escapes it, even when itself escaped.
            const unsigned char quote = (state & CookieDoubleQuoted) ? '"' : '\'';
            if (c == quote && (pos == 0 || text[pos - 1] != '\\'))
            {
                state = 0;
                pending = pos + 1;
            }
            ++pos;
            continue;
        }
        if (state & CookieBlockComment)
        {
            if (c == '/' && pos > 0 && text[pos - 1] == '*')
            {
                state = 0;
                pending = pos + 1;
            }
            ++pos;
            continue;
        }
        if (c == '#')
        {
            sink.Append(pos, ColorComment);
            state = CookieLineComment;
            break;
        }
        // A quote does not end a word in progress.
        if (c == '"' || c == '\'')
        {
            sink.Append(pos, ColorString);
            state = c == '"' ? CookieDoubleQuoted : CookieSingleQuoted;
            ++pos;
            continue;
        }
        if (c == '*' && pos > 0 && text[pos - 1] == '/')
        {
            sink.Append(pos - 1, ColorComment);
            state = CookieBlockComment;
            ++pos;
            continue;
        }
        if (!sink.Active())
        {
            ++pos;
            continue;
        }
        if (IsWordChar(c))
        {
            if (wordStart < 0)
                wordStart = pos;
        }
        else if (wordStart >= 0)
        {
            AppendWordRun(sink, chars, wordStart, pos);
            wordStart = -1;
            pending = pos;
        }
        ++pos;
    }
    if (wordStart >= 0)
        AppendWordRun(sink, chars, wordStart, pos);

    // A trailing backslash carries a string or comment on into the next line.
    if (text[length - 1] == '\\')
        return state;
    return state & CookieBlockComment;
}

// One call of each colourer on the same line, from the same state and the same caller's runs.
struct CCallResult
{
    ParseCookie m_nState;
    int m_nCount;
    std::vector<TextBlock> m_runs; // the whole array, written or not
    bool operator==(const CCallResult& o) const
    {
        return m_nState == o.m_nState && m_nCount == o.m_nCount &&
               std::equal(m_runs.begin(), m_runs.end(), o.m_runs.begin(), o.m_runs.end(),
                          [](const TextBlock& a, const TextBlock& b)
                          { return a.start == b.start && a.color == b.color; });
    }
};

using ParseFunction = ParseCookie (*)(ParseCookie, const char*, int, TextBlock*, int&);

CCallResult Call(ParseFunction parse, ParseCookie start, const std::string& line, bool withRuns,
                 const std::vector<TextBlock>& callerRuns, int count)
{
    CCallResult r{0, count, callerRuns};
    r.m_runs.resize(callerRuns.size() + 3 * line.size() + 3, TextBlock{-7, -7});
    r.m_nState = parse(start, line.empty() ? nullptr : line.data(), static_cast<int>(line.size()),
                       withRuns ? r.m_runs.data() : nullptr, r.m_nCount);
    return r;
}

std::string Describe(const CCallResult& r)
{
    std::string s = "state " + std::to_string(r.m_nState) + ", runs";
    for (int i = 0; i < r.m_nCount && i < static_cast<int>(r.m_runs.size()); ++i)
        s += " {" + std::to_string(r.m_runs[i].start) + "," + std::to_string(r.m_runs[i].color) +
             "}";
    return s;
}

// Both kinds of call agree with the reference; on a mismatch the failure names the place.
bool SameAsReference(ParseCookie start, const std::string& line, const std::string& where,
                     const std::vector<TextBlock>& callerRuns = {}, int count = 0)
{
    for (bool withRuns : {true, false})
    {
        CCallResult expected =
            Call(ReferenceParsePerlLine, start, line, withRuns, callerRuns, count);
        CCallResult actual = Call(ParsePerlLine, start, line, withRuns, callerRuns, count);
        if (!(actual == expected))
        {
            ADD_FAILURE() << where << (withRuns ? " (drawing call)" : " (state only)")
                          << " from state " << start << ": expected " << Describe(expected)
                          << ", got " << Describe(actual) << "\n  line: " << line;
            return false;
        }
    }
    return true;
}
} // namespace

TEST(PerlParserReference, EveryPerlFileOfTheMachineColoursAsBefore)
{
    const std::vector<std::filesystem::path> files = MachinePerlFiles();
    if (files.empty())
        GTEST_SKIP() << "no Perl files under /usr/share/perl";
    std::size_t lines = 0;
    for (const auto& file : files)
    {
        std::ifstream in(file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        // Cut as a file loaded in the UNIX style is: a CR before the LF stays in the line.
        ParseCookie state = 0;
        int lineNo = 0;
        for (std::size_t from = 0; from <= text.size();)
        {
            std::size_t at = std::min(text.find('\n', from), text.size());
            const std::string line = text.substr(from, at - from);
            ++lineNo;
            if (!SameAsReference(state, line, file.string() + ":" + std::to_string(lineNo)))
                return;
            int count = 0;
            state = ReferenceParsePerlLine(state, line.data(), static_cast<int>(line.size()),
                                           nullptr, count);
            from = at + 1;
            ++lines;
        }
    }
    RecordProperty("lines", std::to_string(lines));
}

// Lines made of the characters the rules turn on, from every state (foreign bits too), after
// runs the caller already holds (whose last start may lie beyond the line's first runs) and
// with a negative count.
TEST(PerlParserReference, RandomLinesColourAsBefore)
{
    static const char* const kPieces[] = {
        "#",     "\"",   "'",         "\\",       "/",  "*",  "/*",   "*/", " ",   "\t",
        "a",     "if",   "my",        "print",    "s",  "0x", "0xFf", "1",  "1e5", ".",
        "3.14",  "_",    "-",         "+",        "E",  "x",  "\xe9", "\0", "$",   "(",
        "Print", "ARGV", "EXPORT_OK", "rewindir", "q{", "}",  ";",    "\r"};
    static const ParseCookie kStates[] = {0,
                                          CookieLineComment,
                                          CookieBlockComment,
                                          CookieDoubleQuoted,
                                          CookieSingleQuoted,
                                          0x02,
                                          0x20 | CookieDoubleQuoted,
                                          CookieLineComment | CookieSingleQuoted,
                                          0xFFFFFFFEu,
                                          ParseCookieUnknown};
    std::mt19937 rng(16);
    for (int i = 0; i < 200000; ++i)
    {
        std::string line;
        for (unsigned n = rng() % 24; n > 0; --n)
            line += kPieces[rng() % std::size(kPieces)];
        const ParseCookie start = kStates[rng() % std::size(kStates)];
        std::vector<TextBlock> caller;
        int count = 0;
        switch (rng() % 4)
        {
        case 0:
            caller = {TextBlock{0, ColorKeyword},
                      TextBlock{static_cast<int>(rng() % 12), ColorString}};
            count = 2;
            break;
        case 1:
            count = -3;
            break;
        default:
            break;
        }
        if (!SameAsReference(start, line, "random line " + std::to_string(i), caller, count))
            return;
    }
}
