/*
 * Checks the line-by-line Perl colourer ParsePerlLine and the word tests IsPerlKeyword and
 * IsPerlNumber against fixed tables, guarded memory, random bytes and real Perl files. A line goes
 * in with the state the line above left, and comes back as a list of coloured runs plus the state
 * for the line below. ParseRuns makes the drawing call and Styled turns its runs into readable
 * text, while StateOnly makes the same call without a run array; the tests demand that both end in
 * the same state. The file-based tests at the end chain that state from the first line to the
 * last, starting from 0.
 */
#include "perl/PerlParser.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "MachinePerlFiles.h"

namespace
{

using namespace std::string_literals;

// A run stores no length: it reaches to the start of the next run, or to the end of the line for
// the last one. The defaulted comparison lets EXPECT_EQ compare whole vectors of runs.
struct ParsedRun
{
    int start;
    int color;
    bool operator==(const ParsedRun&) const = default;
};

// GoogleTest finds this operator through the namespace of ParsedRun, so a failed comparison prints
// runs as {5,2} instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const ParsedRun& r)
{
    return os << "{" << r.start << "," << r.color << "}";
}

// Colours one line with a run array as large as the view gives a drawing call.
std::vector<ParsedRun> ParseRuns(ParseCookie& state, std::string_view line)
{
    // The extra element keeps the array non-empty for an empty line. Without it data() could be
    // null, and a null array asks for the state-only call.
    std::vector<TextBlock> blocks(3 * line.size() + 1);
    // The parser appends after the runs already counted, so the count has to start at 0.
    int count = 0;
    // The state is both input and output: passing the same variable for the next line carries an
    // open comment or string onward.
    state = ParsePerlLine(state, line.data(), static_cast<int>(line.size()), blocks.data(), count);
    std::vector<ParsedRun> runs;
    for (int i = 0; i < count; ++i)
        runs.push_back({blocks[i].start, blocks[i].color});
    return runs;
}

// The line with each run of one or more characters marked by its colour: {6}print{2} ...
std::string Styled(std::string_view line, const std::vector<ParsedRun>& runs)
{
    // Text in front of the first run is copied without a mark, so a line whose colouring does not
    // begin at 0 shows up as a mismatch. With no runs the whole line stays unmarked.
    const int length = static_cast<int>(line.size());
    std::string out(line.substr(0, runs.empty() ? line.size() : runs[0].start));
    for (std::size_t i = 0; i < runs.size(); ++i)
    {
        // Empty runs leave no mark: for a line starting with "print" the runs {0,2} and {0,6}
        // share a start, so the first has no characters and the text begins with {6}. Neighbouring
        // runs of the same colour are not merged, which is why "foo.bar print.x" gives
        // {2}foo.bar{2} print.x.
        const int end = i + 1 < runs.size() ? runs[i + 1].start : length;
        if (end > runs[i].start)
            out += "{" + std::to_string(runs[i].color) + "}" +
                   std::string(line.substr(runs[i].start, end - runs[i].start));
    }
    return out;
}

std::string StyledLine(ParseCookie& state, std::string_view line)
{
    return Styled(line, ParseRuns(state, line));
}

ParseCookie StateOnly(ParseCookie start, std::string_view line)
{
    // An arbitrary value that a parser resetting or counting runs would change, so the check below
    // notices a write to the count.
    int count = 12345;
    const ParseCookie end =
        ParsePerlLine(start, line.data(), static_cast<int>(line.size()), nullptr, count);
    EXPECT_EQ(count, 12345) << "the state-only call must not touch the count";
    return end;
}

// Nothing open, or one open construct; ParseCookieUnknown is deliberately absent. Besides checking
// end states, the set supplies the start states for the empty-line and guarded-memory tests.
const std::set<ParseCookie> ValidStates = {0, CookieLineComment, CookieBlockComment,
                                           CookieDoubleQuoted, CookieSingleQuoted};
// ColorPreprocessor is not in this set, which lets another test use it to mark a run that belongs
// to the caller.
const std::set<int> ParserColors = {ColorNormalText, ColorKeyword, ColorComment, ColorNumber,
                                    ColorString};

// What every call must satisfy, whatever the text.
void CheckRunsSound(std::string_view line, const std::vector<ParsedRun>& runs, ParseCookie end)
{
    const int length = static_cast<int>(line.size());
    // The limit stays within three runs per character for non-empty lines. For 2 characters 2 * 2
    // + 2 is 6, equal to 3 * 2, but for 1 character the formula would give 4 where only 3 fit, so
    // that length has its own limit of 2.
    EXPECT_LE(static_cast<int>(runs.size()), length == 1 ? 2 : 2 * length + 2);
    for (std::size_t i = 0; i < runs.size(); ++i)
    {
        EXPECT_GE(runs[i].start, 0);
        // A start equal to the length is legal: a closing quote in the last column leaves an empty
        // run there, as {3,2} does for a quoted x.
        EXPECT_LE(runs[i].start, length);
        if (i > 0)
        {
            // Equal starts are allowed and make the earlier run empty; a start that goes backwards
            // is not.
            EXPECT_LE(runs[i - 1].start, runs[i].start);
        }
        EXPECT_TRUE(ParserColors.count(runs[i].color)) << runs[i].color;
    }
    EXPECT_TRUE(ValidStates.count(end)) << end;
}

// Bytes placed against an inaccessible page, so reading one byte too far (or too early)
// crashes the test instead of passing by luck.
class CGuardedMemory
{
public:
    // Maps one block laid out as guard page, data pages, guard page. After construction the caller
    // must test Ok() before using Tail or Head, since both compute from the base pointer.
    explicit CGuardedMemory(std::size_t size)
    {
        m_nPage = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        // Rounds up to whole pages, because protection works by page: with 4096-byte pages, 5
        // bytes take 4096 and 4097 take 8192. A size of 0 rounds to 0 and is raised to one page
        // below.
        m_nData = (size + m_nPage - 1) / m_nPage * m_nPage;
        if (m_nData == 0)
            m_nData = m_nPage;
        m_nTotal = m_nData + 2 * m_nPage;
        void* p =
            mmap(nullptr, m_nTotal, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        // A failed mmap returns MAP_FAILED, which is not null, so it is translated here to give
        // Ok() and the destructor a plain null test.
        m_pBase = p == MAP_FAILED ? nullptr : static_cast<char*>(p);
        if (m_pBase != nullptr)
        {
            // The first page catches reads before Head(), and the page after the data catches
            // reads past the end of Tail().
            mprotect(m_pBase, m_nPage, PROT_NONE);
            mprotect(m_pBase + m_nPage + m_nData, m_nPage, PROT_NONE);
        }
    }
    ~CGuardedMemory()
    {
        if (m_pBase != nullptr)
            munmap(m_pBase, m_nTotal);
    }
    // The object owns its mapping; a copy would unmap the same addresses a second time.
    CGuardedMemory(const CGuardedMemory&) = delete;
    CGuardedMemory& operator=(const CGuardedMemory&) = delete;

    bool Ok() const { return m_pBase != nullptr; }
    // `size` bytes that end where the guard page begins.
    char* Tail(std::size_t size) { return m_pBase + m_nPage + m_nData - size; }
    // `size` bytes that begin where the guard page ends.
    char* Head() { return m_pBase + m_nPage; }

private:
    std::size_t m_nPage = 0;
    // Bytes between the two guard pages, a multiple of the page size and at least one page.
    std::size_t m_nData = 0;
    // Length of the whole mapping, guards included, as munmap needs it.
    std::size_t m_nTotal = 0;
    // Start of the front guard page, not of the usable bytes; null when the mapping failed.
    char* m_pBase = nullptr;
};

// ---------------------------------------------------------------------------------------------

TEST(PerlKeyword, EveryTableWordAndNothingNearIt)
{
    // The set drops repeated entries, so 250 counts distinct spellings. Adding or removing a word
    // in the table means changing this number too.
    const std::set<std::string> table(std::begin(PerlKeywordTable), std::end(PerlKeywordTable));
    EXPECT_EQ(table.size(), 250u);
    auto isKeyword = [](const std::string& w)
    { return IsPerlKeyword(w.data(), static_cast<int>(w.size())); };
    // Shortened and case-flipped forms are looked up in the set instead of being expected to fail,
    // because some are words themselves: "my" cut by one letter is "m", and "index" with its first
    // letter flipped is "Index".
    for (const std::string& w : table)
    {
        EXPECT_TRUE(isKeyword(w)) << w;
        // Neither a prefix, an extension nor a change of case matches by accident.
        EXPECT_EQ(isKeyword(w.substr(0, w.size() - 1)), table.count(w.substr(0, w.size() - 1)) > 0)
            << w;
        EXPECT_FALSE(isKeyword(w + "_")) << w;
        for (std::size_t i = 0; i < w.size(); ++i)
        {
            // One letter is flipped at a time, starting from a fresh copy. Digits and underscores
            // have no other case and are skipped; 32 is the distance between the two cases in
            // ASCII.
            std::string other = w;
            const unsigned char c = static_cast<unsigned char>(other[i]);
            if (c >= 'a' && c <= 'z')
                other[i] = static_cast<char>(c - 32);
            else if (c >= 'A' && c <= 'Z')
                other[i] = static_cast<char>(c + 32);
            else
                continue;
            EXPECT_EQ(isKeyword(other), table.count(other) > 0) << other;
        }
    }
}

TEST(PerlKeyword, CaseAndOddEntries)
{
    struct Case
    {
        std::string text;
        bool keyword;
    };
    // The table is pinned as it stands, odd spellings included: "Miscellaeous" is a word and
    // "Miscellaneous" is not. The s suffix keeps embedded NULs, so "print\0"s has six characters
    // and must be refused: the length decides where a word ends, not a terminator.
    const Case cases[] = {
        {"print", true},
        {"Print", false},
        {"PRINT", false},
        {"m", true},
        {"s", true},
        {"y", true},
        {"tr", true},
        {"q", false},
        {"qw", false},
        {"my", true},
        {"sub", true},
        {"EXPORT_OK", true},
        {"Miscellaeous", true},
        {"rewindir", true},
        {"npt", true},
        {"Miscellaneous", false},
        {"rewinddir", true},
        {"not", true},
        {"Not", false},
        {"Index", true},
        {"index", true},
        {"INDEX", false},
        {"PERL5LIB", true},
        {"", false},
        {"pri\0nt"s, false},
        {"print\0"s, false},
        {"\xE9", false},
        {"ObjectOrientedProgramming", true},
        {"ObjectOrientedProgrammingX", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPerlKeyword(c.text.data(), static_cast<int>(c.text.size())), c.keyword)
            << "\"" << c.text << "\"";
    // A null pointer with length 0 and a negative length are both answered with false.
    EXPECT_FALSE(IsPerlKeyword(nullptr, 0));
    EXPECT_FALSE(IsPerlKeyword("print", -1));
}

TEST(PerlNumber, FormsAcceptedAndRefused)
{
    struct Case
    {
        std::string text;
        bool number;
    };
    // The accepted shape is loose: after a leading digit, "1.2.3" and "1-2" pass although neither
    // is a single Perl number. The hexadecimal form is stricter: a lower-case x, at least one
    // hexadecimal digit and no point. Signs in front, a leading point and underscores are refused.
    const Case cases[] = {
        {"0", true},      {"7", true},     {"3.14", true},   {"1e10", true},   {"1.2.3", true},
        {"0xFF", true},   {"0xff", true},  {"0x0", true},    {"0xaBc9", true}, {"1E+5", true},
        {"2e-3", true},   {"1-2", true},   {"1.", true},     {"00", true},     {"0X1F", false},
        {"0x", false},    {"0xG", false},  {"0x1.5", false}, {"1_000", false}, {".5", false},
        {"12abc", false}, {"x1", false},   {"-1", false},    {"", false},      {"1\0"s, false},
        {"1\xB2", false}, {"\xB2", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPerlNumber(c.text.data(), static_cast<int>(c.text.size())), c.number)
            << "\"" << c.text << "\"";
    EXPECT_FALSE(IsPerlNumber(nullptr, 3));
    EXPECT_FALSE(IsPerlNumber("1", -1));
}

// One line each: the incoming state, the text, its colouring and the state it leaves.
TEST(PerlParser, LinesColourAsTheRulesSay)
{
    // The styled text holds the colour numbers in braces. The table shows their roles: 2 is normal
    // text, 6 a keyword, 7 a comment, 8 a number and 10 a string.
    struct Case
    {
        ParseCookie start;
        std::string line;
        std::string styled;
        ParseCookie end;
    };
    // A trailing backslash carries a line comment or an open string to the next line, and without
    // it both end with the line. A block comment carries over regardless, until its closing mark.
    const Case cases[] = {
        // words, keywords and numbers
        {0, R"(print "hi";)", R"({6}print{2} {10}"hi"{2};)", 0},
        {0, "$if = 1;", "{2}${6}if{2} = {8}1{2};", 0},
        {0, "s/a/b/", "{6}s{2}/a{2}/b{2}/", 0},
        {0, "Print x", "{2}Print{2} x", 0},
        {0, "return", "{6}return", 0},
        {0, "my $x = shift;", "{6}my{2} $x{2} = {6}shift{2};", 0},
        {0, "foo.bar print.x", "{2}foo.bar{2} print.x", 0},
        {0, "3.14 1e10 1.2.3 0xFF 0xff ;",
         "{8}3.14{2} {8}1e10{2} {8}1.2.3{2} {8}0xFF{2} {8}0xff{2} ;", 0},
        {0, "0X1F 0x 1_000 .5 12abc ;", "{2}0X1F{2} 0x{2} 1_000{2} .5{2} 12abc{2} ;", 0},
        {0, "$a-1", "{2}$a{2}-{8}1", 0},
        // comments
        {0, "$#list", "{2}${7}#list", 0},
        {0, "# all comment", "{7}# all comment", 0},
        {0, "print#x", "{2}print{7}#x", 0},
        {0, "x = 1; # note \\", "{2}x{2} = {8}1{2}; {7}# note \\", CookieLineComment},
        {CookieLineComment, "print \"a\"", "{7}print \"a\"", 0},
        {CookieLineComment, "more \\", "{7}more \\", CookieLineComment},
        // strings
        {0, "print\"x\"", "{2}print{10}\"x\"", 0},
        {0, R"("a\\" print)", R"({10}"a\\" print)", 0},
        {0, R"('a\'b' x)", R"({10}'a\'b'{2} x)", 0},
        {0, R"('say "hi"' print)", R"({10}'say "hi"'{2} {6}print)", 0},
        {0, R"("it's" print)", R"({10}"it's"{2} {6}print)", 0},
        {0, R"("a#b" print)", R"({10}"a#b"{2} {6}print)", 0},
        {0, R"("a/*b" print)", R"({10}"a/*b"{2} {6}print)", 0},
        {0, R"("open print)", R"({10}"open print)", 0},
        {0, "\"open \\", "{10}\"open \\", CookieDoubleQuoted},
        {0, "'open \\", "{10}'open \\", CookieSingleQuoted},
        {CookieDoubleQuoted, R"(" print)", R"({10}"{2} {6}print)", 0},
        {CookieDoubleQuoted, R"(still" print)", R"({10}still"{2} {6}print)", 0},
        {CookieDoubleQuoted, "still 'x' \\", "{10}still 'x' \\", CookieDoubleQuoted},
        {CookieSingleQuoted, R"(a"b' if)", R"({10}a"b'{2} {6}if)", 0},
        // block comments
        {0, "/*/ print", "{7}/*/{2} {6}print", 0},
        {0, "x /* a", "{2}x{2} {7}/* a", CookieBlockComment},
        {0, "x /* a *", "{2}x{2} {7}/* a *", CookieBlockComment},
        {CookieBlockComment, "/ b */ if", "{7}/ b */{2} {6}if", 0},
        {CookieBlockComment, "# \" ' print", "{7}# \" ' print", CookieBlockComment},
        {CookieBlockComment, "*/*", "{7}*/{2}*", CookieBlockComment},
        {0, "print/* x */", "{6}print{7}/* x */", 0},
        {0, "a/**/b", "{2}a{7}/**/{2}b", 0},
        // a comment reopened right after "*/" keeps the normal colour: its run would start
        // before the last one stored
        {0, "/* a */* b */ print", "{7}/* a */{2}* b */{2} {6}print", 0},
        {0, "/* a */*", "{7}/* a */{2}*", CookieBlockComment},
        // a trailing backslash in plain text carries nothing
        {0, "print \\", "{6}print{2} \\", 0},
        // bytes from 0x80 up and NUL are other characters, never letters
        {0, "\xE9print\xE9", "{2}\xE9{6}print{2}\xE9", 0},
        {0, "caf\xE9 if", "{2}caf{2}\xE9 {6}if", 0},
        {0, "print\0x"s, "{6}print{2}\0x"s, 0},
        {0, "\0# c"s, "{2}\0{7}# c"s, 0},
        {0, "\"a\0\" if"s, "{10}\"a\0\"{2} {6}if"s, 0},
    };
    for (const Case& c : cases)
    {
        // A copy, because ParseRuns overwrites the state while the state-only call below must
        // begin from the same start.
        ParseCookie state = c.start;
        const std::vector<ParsedRun> runs = ParseRuns(state, c.line);
        EXPECT_EQ(Styled(c.line, runs), c.styled) << "line: " << c.line;
        EXPECT_EQ(state, c.end) << "line: " << c.line;
        EXPECT_EQ(StateOnly(c.start, c.line), c.end) << "line: " << c.line;
        CheckRunsSound(c.line, runs, state);
    }
}

// The exact runs, empty ones included, where the run-append rule shows.
TEST(PerlParser, RunListsIncludingEmptyAndDroppedRuns)
{
    // Styled hides empty runs, so these cases compare the raw list.
    struct Case
    {
        ParseCookie start;
        std::string line;
        std::vector<ParsedRun> runs;
    };
    // In the first case the opening normal run at 0 is emptied by the keyword run at 0. Normal
    // text resumes at the space in column 5, the string covers 6 to 9, and normal text returns at
    // 10. A line that continues a comment or string opens in that colour instead, and a run equal
    // to the one before is still stored, as "abc" shows.
    const Case cases[] = {
        {0, R"(print "hi";)", {{0, 2}, {0, 6}, {5, 2}, {6, 10}, {10, 2}}},
        // the keyword run for "print" would start before the comment's: dropped
        {0, "print#x", {{0, 2}, {5, 7}}},
        // a closing quote at the end leaves a last run at the line's length
        {0, R"("x")", {{0, 2}, {0, 10}, {3, 2}}},
        {CookieLineComment, "abc", {{0, 7}, {0, 7}}},
        {CookieBlockComment, "a*/", {{0, 7}, {3, 2}}},
        {0, "/* a */*", {{0, 2}, {0, 7}, {7, 2}}},
        {0, "s", {{0, 2}, {0, 6}}},
        {0, "#", {{0, 2}, {0, 7}}},
        {CookieDoubleQuoted, "\"", {{0, 10}, {1, 2}}},
    };
    for (const Case& c : cases)
    {
        ParseCookie state = c.start;
        EXPECT_EQ(ParseRuns(state, c.line), c.runs) << "line: " << c.line;
    }
}

TEST(PerlParser, EmptyLineKeepsOnlyTheBlockComment)
{
    // An empty line has no trailing backslash, so a carried string or line comment ends there:
    // from CookieDoubleQuoted the result is 0, while CookieBlockComment stays.
    for (ParseCookie start : ValidStates)
    {
        // The -7 values are markers that show whether the parser wrote to the array although the
        // line has no characters.
        TextBlock runs[1] = {{-7, -7}};
        int count = 0;
        EXPECT_EQ(ParsePerlLine(start, "", 0, runs, count), start & CookieBlockComment);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(runs[0].start, -7);
        EXPECT_EQ(ParsePerlLine(start, nullptr, 0, nullptr, count), start & CookieBlockComment);
    }
}

TEST(PerlParser, AppendsAfterTheCallersRunsUnderTheSameRule)
{
    // The caller's run has a colour the parser does not produce, so it can be told apart from the
    // new ones.
    TextBlock runs[32] = {{5, ColorPreprocessor}};
    int count = 1;
    const std::string line = "ab cd efg";
    ParsePerlLine(0, line.data(), static_cast<int>(line.size()), runs, count);
    // Everything before position 5 is dropped; the run after "cd" starts at 5.
    ASSERT_EQ(count, 2);
    EXPECT_EQ(runs[0].start, 5);
    EXPECT_EQ(runs[0].color, ColorPreprocessor);
    EXPECT_EQ(runs[1].start, 5);
    EXPECT_EQ(runs[1].color, ColorNormalText);

    count = -3; // nonsense count: taken as an empty array, never written before it
    // With the array passed from runs + 4, an index of -3 would still fall inside it, at runs[1].
    ParsePerlLine(0, "if", 2, runs + 4, count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(runs[4].start, 0);
    EXPECT_EQ(runs[5].color, ColorKeyword);
}

// States not made by this parser (a stale marker, foreign bits, several bits) still give a
// state with at most one known bit, never ParseCookieUnknown.
TEST(PerlParser, ForeignStatesNeverLeakOut)
{
    const ParseCookie starts[] = {ParseCookieUnknown,
                                  0x02,
                                  0x20,
                                  0x80000000u,
                                  CookieBlockComment | CookieDoubleQuoted,
                                  CookieLineComment | CookieSingleQuoted,
                                  0x1D};
    // Several of these end in a backslash, the case in which a state is carried over and a stray
    // bit could travel with it.
    const std::string lines[] = {"", "x", "x\\", "\"\\", "*/ \\", "'a' \\"};
    for (ParseCookie start : starts)
        for (const std::string& line : lines)
        {
            ParseCookie state = start;
            const std::vector<ParsedRun> runs = ParseRuns(state, line);
            // The leak check happens in here: the end state has to be a member of ValidStates.
            CheckRunsSound(line, runs, state);
            EXPECT_EQ(StateOnly(start, line), state);
        }
    // The view's cache uses this marker for a line whose state is not known yet, so a line that
    // really ended in it could not be told from one not parsed.
    ParseCookie state = ParseCookieUnknown;
    ParseRuns(state, "x\\");
    EXPECT_NE(state, ParseCookieUnknown);
}

TEST(PerlParser, NeverReadsOutsideTheLineNorWritesPastTheViewsArray)
{
    // Many of these end in a character whose meaning depends on a neighbour, such as a slash,
    // star, quote or backslash, which tempts a parser to look one byte too far. None is empty, so
    // the run memory below has room for at least three runs.
    const std::string lines[] = {"print \"x\\", "s",     "#",     "\"",    "'",
                                 "*",           "/",     "\\",    "ab",    "x /* y *",
                                 "0x",          "print", "\"a\"", "a\xFF", "/*/"};
    for (const std::string& line : lines)
        for (ParseCookie start : ValidStates)
        {
            // The same text is placed twice: in one block it ends at a guard page, in the other it
            // begins right after one.
            CGuardedMemory tail(line.size());
            CGuardedMemory head(line.size());
            // Exactly three runs per character, without the spare element ParseRuns adds, so
            // writing one run more faults.
            CGuardedMemory runMemory(3 * line.size() * sizeof(TextBlock));
            ASSERT_TRUE(tail.Ok() && head.Ok() && runMemory.Ok());
            char* atTail = tail.Tail(line.size());
            char* atHead = head.Head();
            std::memcpy(atTail, line.data(), line.size());
            std::memcpy(atHead, line.data(), line.size());
            // The array ends on a page boundary and its size is a multiple of sizeof(TextBlock),
            // so its start is properly aligned for the cast.
            auto* runs =
                reinterpret_cast<TextBlock*>(runMemory.Tail(3 * line.size() * sizeof(TextBlock)));
            const int length = static_cast<int>(line.size());
            int count = 0;
            const ParseCookie a = ParsePerlLine(start, atTail, length, runs, count);
            // Without the reset the second call would append behind the first call's runs and
            // could reach the guard page.
            count = 0;
            const ParseCookie b = ParsePerlLine(start, atHead, length, runs, count);
            EXPECT_EQ(a, b);
            EXPECT_TRUE(IsPerlKeyword(atTail, length) == IsPerlKeyword(atHead, length));
            EXPECT_TRUE(IsPerlNumber(atTail, length) == IsPerlNumber(atHead, length));
        }
}

// Random bytes drawn mostly from the characters the parser reacts to.
TEST(PerlParser, RandomLinesKeepTheContract)
{
    // The seed differs from run to run. The trace adds it to failure messages, and putting that
    // number here repeats the same lines.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    // The s suffix is needed: built from a plain literal, the string would stop at the NUL and
    // lose it and the two bytes after it.
    const std::string alphabet = "\"'\\#/*_. \t09aexsyimpr\0\x80\xFF"s;
    const ParseCookie starts[] = {0, CookieLineComment, CookieBlockComment, CookieDoubleQuoted,
                                  CookieSingleQuoted};
    for (int round = 0; round < 20000; ++round)
    {
        // Lengths run from 0 to 11. Short lines put the special characters next to each other and
        // at the line ends often.
        std::string line(rng() % 12, ' ');
        // About one character in eight is an arbitrary byte; the rest come from the alphabet.
        for (char& c : line)
            c = rng() % 8 == 0 ? static_cast<char>(rng() % 256) : alphabet[rng() % alphabet.size()];
        // The 5 is the number of entries in starts and must change with it.
        const ParseCookie start = starts[rng() % 5];
        ParseCookie state = start;
        const std::vector<ParsedRun> runs = ParseRuns(state, line);
        CheckRunsSound(line, runs, state);
        ASSERT_EQ(StateOnly(start, line), state) << "line: " << line;
        if (!line.empty())
        {
            // This has to stop the test when it fails, because the next line reads runs[0]. A
            // first run beyond column 0 would leave the beginning of the line without a colour.
            ASSERT_FALSE(runs.empty());
            EXPECT_EQ(runs[0].start, 0);
        }
        // EXPECT failures do not end the loop, so this stops at the first bad line and names it
        // instead of reporting up to 20000.
        if (::testing::Test::HasFailure())
            FAIL() << "line: " << line << " start " << start;
    }
}

// ---------------------------------------------------------------------------------------------
// Example files: tests/perl/examples/NAME.pl beside NAME.pl.styled.

std::vector<std::string> SplitAt(const std::string& text, const std::string& ending)
{
    // The pieces exclude the ending, and a text that finishes with one yields a last empty piece:
    // "a\nb\n" gives "a", "b" and "". Join relies on this to rebuild the text exactly. The ending
    // must not be empty, or the search would not advance.
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(ending, from)) != std::string::npos;
         from = at + ending.size())
        lines.push_back(text.substr(from, at - from));
    lines.push_back(text.substr(from));
    return lines;
}

std::string Join(const std::vector<std::string>& lines, const std::string& ending)
{
    std::string out;
    // The ending goes between lines and not after the last, which makes this the inverse of
    // SplitAt.
    for (std::size_t i = 0; i < lines.size(); ++i)
        out += (i ? ending : "") + lines[i];
    return out;
}

// Colours the lines in order, each starting in the state the one before left.
std::vector<std::string> StyleLines(const std::vector<std::string>& lines)
{
    std::vector<std::string> styled;
    // A file begins outside any comment or string.
    ParseCookie state = 0;
    for (const std::string& line : lines)
        styled.push_back(StyledLine(state, line));
    return styled;
}

bool ReadFile(const std::filesystem::path& path, std::string& text)
{
    // Binary mode keeps carriage returns and other bytes as they are on disk. If the file cannot
    // be opened, text is left unchanged.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

std::vector<std::filesystem::path> ExampleFiles()
{
    std::vector<std::filesystem::path> files;
    // With an error code a missing directory yields an empty list instead of an exception;
    // MatchTheirStyledFiles then reports it. Subdirectories are not entered, and "x.pl.styled" has
    // the extension ".styled", so it is not picked up.
    std::error_code ec;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(TARNEL_TEST_DATA) + "/perl/examples", ec))
        if (entry.path().extension() == ".pl")
            files.push_back(entry.path());
    // Directory order is unspecified; sorting keeps the order of failures stable.
    std::sort(files.begin(), files.end());
    return files;
}

TEST(PerlParserExamples, MatchTheirStyledFiles)
{
    const std::vector<std::filesystem::path> files = ExampleFiles();
    ASSERT_FALSE(files.empty()) << "no examples under " << TARNEL_TEST_DATA;
    for (const auto& file : files)
    {
        std::string text;
        ASSERT_TRUE(ReadFile(file, text)) << file;
        const std::vector<std::string> actual = StyleLines(SplitAt(text, "\n"));
        std::string expectedText;
        // A missing .styled file counts as a failure, so a new example is reported and its result
        // written out until an expected file exists.
        const bool haveExpected = ReadFile(file.string() + ".styled", expectedText);
        const std::vector<std::string> expected = SplitAt(expectedText, "\n");
        if (haveExpected && actual == expected)
        {
            // Removes the output of an earlier failed run, so a .new file left over does not
            // suggest a mismatch that is gone.
            std::filesystem::remove(file.string() + ".new");
            continue;
        }
        // Written in the same form as the .styled file, so the two can be compared directly.
        std::ofstream(file.string() + ".new", std::ios::binary) << Join(actual, "\n");
        // Finds the first differing line. When one list is the beginning of the other, the index
        // stops at the shorter length and the message shows <end> for that side. The message adds
        // 1 because editors count lines from 1.
        std::size_t line = 0;
        while (line < actual.size() && line < expected.size() && actual[line] == expected[line])
            ++line;
        ADD_FAILURE() << file.filename().string() << ":" << line + 1 << ": expected \""
                      << (line < expected.size() ? expected[line] : "<end>") << "\", got \""
                      << (line < actual.size() ? actual[line] : "<end>") << "\" (written to "
                      << file.filename().string() << ".new)";
    }
}

// A file loaded with DOS or Mac endings reaches the parser as the same lines without their
// endings, so it must colour exactly as the UNIX one.
TEST(PerlParserExamples, LineEndingsDoNotChangeTheColours)
{
    for (const auto& file : ExampleFiles())
    {
        std::string text;
        ASSERT_TRUE(ReadFile(file, text));
        // The same lines are joined with the other ending and split at it again, so the parser
        // should receive identical input.
        const std::vector<std::string> lines = SplitAt(text, "\n");
        const std::vector<std::string> unix = StyleLines(lines);
        EXPECT_EQ(StyleLines(SplitAt(Join(lines, "\r\n"), "\r\n")), unix) << file;
        EXPECT_EQ(StyleLines(SplitAt(Join(lines, "\r"), "\r")), unix) << file;
    }
}

// The cache fill makes state-only calls and painting makes drawing calls; both must agree
// line for line, or a line's colours would depend on whether the lines above were painted.
void ExpectStateOnlyMatchesDrawing(const std::string& name, const std::string& text)
{
    // Two separate chains of state: one fed by drawing calls, the other by state-only calls.
    // Neither is corrected from the other, so a difference cannot be masked.
    ParseCookie drawn = 0;
    ParseCookie stateOnly = 0;
    int lineNo = 0;
    for (const std::string& line : SplitAt(text, "\n"))
    {
        ++lineNo;
        // Saved before ParseRuns moves drawn on to the end of this line.
        const ParseCookie before = drawn;
        const std::vector<ParsedRun> runs = ParseRuns(drawn, line);
        stateOnly = StateOnly(stateOnly, line);
        CheckRunsSound(line, runs, drawn);
        // Starting again from the carried state gives the same runs: the parser keeps no
        // memory of its own between lines.
        ParseCookie again = before;
        // The order matters: ParseRuns advances again first, and only then is it compared with
        // drawn.
        const bool sameAgain = ParseRuns(again, line) == runs && again == drawn;
        if (stateOnly != drawn || !sameAgain)
        {
            ADD_FAILURE() << name << ":" << lineNo << ": drawing call gives " << drawn
                          << ", state-only call " << stateOnly;
            // Later lines would inherit the differing state and fail as well, so one report per
            // text is enough.
            return;
        }
    }
}

TEST(PerlParserExamples, StateOnlyCallAgreesOnEveryExampleLine)
{
    for (const auto& file : ExampleFiles())
    {
        std::string text;
        ASSERT_TRUE(ReadFile(file, text));
        ExpectStateOnlyMatchesDrawing(file.filename().string(), text);
    }
}

TEST(PerlParserExamples, StateOnlyCallAgreesOnTheMachinesPerlFiles)
{
    const std::vector<std::filesystem::path> files = MachinePerlFiles();
    // A machine without these files skips the test rather than failing it.
    if (files.empty())
        GTEST_SKIP() << "no Perl files under /usr/share/perl";
    std::size_t bytes = 0;
    for (const auto& file : files)
    {
        // A file that cannot be read is passed over, unlike an example file, which must open.
        std::string text;
        if (!ReadFile(file, text))
            continue;
        bytes += text.size();
        ExpectStateOnlyMatchesDrawing(file.string(), text);
        // One failing file ends the test.
        if (HasFailure())
            return;
    }
    // Stored in the GoogleTest report to show how much text the run covered.
    RecordProperty("bytes", std::to_string(bytes));
}

} // namespace
