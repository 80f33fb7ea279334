// Patterns against Perl itself: each row's pattern and replacement go through the engine's
// Replace All and through `perl -lpe` (one line at a time) or `perl -0777 -pe` (a pattern
// over lines) on the same text, and the results must be the same bytes. Then the searches
// forward and backward, invalid patterns and replacements, and a pattern that backtracks
// without end.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "SearchLines.h"
#include "textview/RegexSearch.h"

namespace
{
namespace fs = std::filesystem;

// Starts with one empty line, so empty text gives one line and a final "\n" gives an empty last
// line: "a\nb\n" becomes "a", "b" and "". ApplyEdits counts lines the same way.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines(1);
    for (char c : text)
        if (c == '\n')
            lines.emplace_back();
        else
            lines.back() += c;
    return lines;
}

// Reads in binary so that the bytes compare exactly. A file that cannot be opened gives an empty
// string.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Applies the edits (in text order) to the lines joined by "\n".
std::string ApplyEdits(const std::string& text, const std::vector<RegexEdit>& edits)
{
    // Byte offset of each line's start in the unedited text. A position is its line's start plus
    // x, and at() throws for a line the text does not have.
    std::vector<std::size_t> starts{0};
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n')
            starts.push_back(i + 1);
    auto offset = [&](TextPos p) { return starts.at(p.y) + p.x; };
    std::string out = text;
    // Works from the last edit to the first: the line starts are those of the original text, and a
    // replacement of another length would shift the positions of edits after it.
    for (auto it = edits.rbegin(); it != edits.rend(); ++it)
    {
        std::string with;
        // An edit's text may write a line break as "\r\n", while Perl's result has a bare "\n".
        // The "\r" is dropped just before a "\n"; a lone one stays and would show up as a
        // difference.
        for (std::size_t i = 0; i < it->text.size(); ++i)
            if (!(it->text[i] == '\r' && i + 1 < it->text.size() && it->text[i + 1] == '\n'))
                with += it->text[i];
        out.replace(offset(it->start), offset(it->end) - offset(it->start), with);
    }
    return out;
}

// Holds the folder through which text, script and result pass to and from Perl. Each call of
// Perl() overwrites the same file names, so calls must follow one another.
class RegexModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id in the name keeps test processes that run at the same time out of each
        // other's files.
        m_dir = fs::temp_directory_path() / ("tarnel-regex-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // What Perl makes of the text: s/pattern/with/g, one line at a time or over the whole.
    std::string Perl(const std::string& text, const std::string& pattern, std::string with,
                     DWORD flags, bool utf8, bool overLines)
    {
        // Perl names a named group's capture $+{name}.
        for (std::size_t at = 0; (at = with.find("${", at)) != std::string::npos;)
        {
            // A digit after "${" is a numbered group, which Perl writes the same way. So "${val} =
            // ${name}" becomes "$+{val} = $+{name}", while "$11${1}0" stays as it is.
            if (with[at + 2] < '0' || with[at + 2] > '9')
                with.replace(at, 2, "$+{");
            at += 2;
        }
        std::string pat = pattern;
        // The group holds alternatives together: "cat|concat" becomes \b(?:cat|concat)\b. Without
        // it each \b would belong to one alternative only.
        if (flags & SearchWholeWord)
            pat = "\\b(?:" + pat + ")\\b";
        // The "m" makes ^ and $ match at inner line breaks and is needed only when Perl gets the
        // whole text at once; otherwise each line is its own string.
        const std::string mods =
            std::string(flags & SearchMatchCase ? "" : "i") + (overLines ? "m" : "");
        // A pattern with a sigil is read from a file, so that Perl does not interpolate it.
        std::string script;
        // This also catches a plain $ anchor, as in "[ \t]+$". Other patterns stay in the script
        // itself, which \Q…\E needs: Perl handles that in the source, not in a pattern that comes
        // from a variable.
        if (pat.find_first_of("$@") != std::string::npos)
        {
            std::ofstream(m_dir / "pattern.txt", std::ios::binary) << pat;
            // "local $/" makes the read take the whole file rather than a line. The modifiers are
            // given to qr because a compiled pattern keeps its own when it is put into s///.
            script = std::string("BEGIN { local $/; open my $f, '<") +
                     (utf8 ? ":encoding(UTF-8)" : "") + "', '" + (m_dir / "pattern.txt").string() +
                     "' or die; $re = <$f>; $re = qr/$re/" + mods + "; }\n";
            pat = "$re";
        }
        // The byte 0x01 delimits the substitution, so slashes and braces in a pattern or
        // replacement need no escaping. No row may contain that byte.
        script += std::string("s\x01") + pat + "\x01" + with + "\x01g" + mods + ";\n";
        std::ofstream(m_dir / "s.pl", std::ios::binary) << script;
        // In line mode the added "\n" ends the last line, so that Perl also sees an empty last
        // line, as SplitLines does. One "\n" is taken off the result again below.
        std::ofstream(m_dir / "in.txt", std::ios::binary) << text << (overLines ? "" : "\n");
        // For UTF-8 rows, -CSD decodes and encodes the streams and -Mutf8 does so for the script's
        // own literals; without them Perl would match bytes. -l strips each line's end and puts it
        // back, and -0777 reads the whole input as one string.
        const std::string command = std::string("perl ") + (utf8 ? "-CSD -Mutf8 " : "") +
                                    (overLines ? "-0777 -p " : "-lp ") + (m_dir / "s.pl").string() +
                                    " < " + (m_dir / "in.txt").string() + " > " +
                                    (m_dir / "out.txt").string();
        // Needs a perl that the shell can find. The command is shown on failure, but the files it
        // names are removed in TearDown.
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::string out = ReadAll(m_dir / "out.txt");
        if (!overLines && !out.empty() && out.back() == '\n')
            out.pop_back();
        return out;
    }

    fs::path m_dir;
};

// A row of either table. The pattern, flags and text go unchanged to both the engine and Perl;
// with is written in the engine's syntax, and Perl() translates its named groups.
struct ModelRow
{
    const char* name;
    const char* pattern;
    const char* with;
    DWORD flags;
    bool utf8;
    const char* text;
};

constexpr DWORD C = SearchMatchCase;
constexpr DWORD W = SearchWholeWord;

// Each row is parsed, searched and applied by the engine, then run through Perl in line mode. A
// pattern that fails to compile ends the test at once, while a differing result is reported and
// the next row runs.
TEST_F(RegexModelTest, ReplaceAllEqualsPerl)
{
    // The sample has an empty line, leading blanks, a doubled space, a tab, and a last line with
    // no line break.
    const char* code = "my $x = foo($y, 42);\n"
                       "sub parse_line { return $_[0] =~ s/^\\s+//r }\n"
                       "  # Comment: see http://example.com/a?b=1\n"
                       "\n"
                       "print \"Hello, World\" if $count >= 1000;\n"
                       "sub  Parse_Line2 {}\tconcat cat cat.";
    const ModelRow rows[] = {
        {"captures", R"((\w+)\(\$(\w+))", "$2->$1(", C, false, code},
        {"two-digit groups and ${1}", R"((a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k))", "$11${1}0", C, false,
         "xabcdefghijkx"},
        {"named groups", R"((?<name>\w+)\s*=\s*(?<val>\w+))", "${val} = ${name}", C, false, code},
        {"whole match, literal dollar and backslash", R"(\$\w+)", "[$&\\$\\\\]", C, false, code},
        {"case folding without Match case", "sub parse", "SUB", 0, false, code},
        {"(?i) with Match case", "(?i)hello", "bye", C, false, code},
        {"whole word", "cat|concat", "<$&>", C | W, false, code},
        {"whole word with a pattern", R"(\w+_line\d*)", "F", W, false, code},
        {"classes and alternation", R"([aeiou]{2}|\d+)", "#", C, false, code},
        {"lazy quantifier", R"(\(.+?\))", "()", C, false, "f(a) + g(b)"},
        {"possessive quantifier", R"(\d++0)", "N", C, false, "1000 100 10"},
        {"look-ahead and look-behind", R"((?<=\$)\w+(?=\W))", "V", C, false, code},
        {"negative look-behind", R"((?<![\w$])\d+)", "D", C, false, code},
        {"\\Q…\\E", R"(\Q(.*)[x]\E)", "Q", C, false, "a(.*)[x]b"},
        {"empty matches advance", "x*", "-", C, false, "abxxc"},
        {"empty match at the end of a match", "a|", "-", C, false, "baab"},
        {"word boundaries", R"(\b)", "|", C, false, "a bc, d"},
        {"^ and $ on every line", "^|$", "|", C, false, code},
        {"trailing blanks", R"([ \t]+$)", "", C, false, "a  \nb\t\n  c"},
        {"\\U…\\E and \\L…\\E", R"((\w+) (\w+))", "\\U$1\\E-\\L$2\\E!", C, false, "Hello World x"},
        {"\\u and \\l", R"((\w+)=(\w+))", "\\u$1=\\l$2 \\u\\L$2", C, false, "abc=DEF"},
        {"\\t in a replacement", ",", "\\t", C, false, "a,b,c"},
        {"a group that did not take part", "(a)|(b)", "[$1$2]", C, false, "abc"},
        {"UTF-8 words", R"(\w+)", "<$&>", C, true, "héllo wörld — 東京 x"},
        {"UTF-8 case folding", "été", "E", 0, true, "Été ÉTÉ été"},
        {"UTF-8 properties", R"(\p{Lu}\p{Ll}*)", "[$&]", C, true, "Ärger über Ökonomie"},
        {"UTF-8 \\U", R"(\w+)", "\\U$&", C, true, "élan vital ÿ"},
        {"UTF-8 empty matches never split a character", "", "|", C, true, "é東"},
        {"UTF-8 whole word", "über", "X", C | W, true, "über überall üben über"},
        {"Windows-1252 bytes", "\xE9\\w", "<$&>", C, false, "caf\xE9s \xE9t\xE9"},
    };
    for (const ModelRow& row : rows)
    {
        const CRegexPattern pattern(
            row.pattern, row.flags,
            CCharStep(row.utf8 ? TextEncoding::Utf8 : TextEncoding::Windows1252));
        ASSERT_TRUE(pattern.IsValid()) << row.name << ": " << pattern.DescribeError();
        // Patterns here must count as staying within a line, since Perl is given one line at a
        // time; those that cross lines belong in the next test.
        EXPECT_FALSE(pattern.SpansLines()) << row.name;
        CRegexReplacement replacement;
        std::string error;
        ASSERT_TRUE(replacement.Parse(row.with, pattern, error)) << row.name << ": " << error;
        CLines lines(SplitLines(row.text));
        CRegexSearch search(pattern, lines);
        std::vector<RegexEdit> edits;
        // The end lies past the last line and far beyond any column, so the whole text is in
        // range. Found is required, so a row whose pattern matches nothing fails here.
        ASSERT_EQ(search.CollectEdits(TextPos(0, 0), TextPos(INT_MAX / 2, lines.GetLineCount()),
                                      replacement, edits),
                  RegexStatus::Found)
            << row.name;
        EXPECT_EQ(ApplyEdits(row.text, edits),
                  Perl(row.text, row.pattern, row.with, row.flags, row.utf8, false))
            << row.name;
    }
}

// The same steps as for single lines, but SpansLines must be true and Perl gets the whole text
// with the "m" modifier.
TEST_F(RegexModelTest, PatternsOverLinesEqualPerl)
{
    const char* code = "use strict;\nuse warnings;\n\n\nsub a {\n    1;\n}\n\nsub b { 2 }\n";
    // The swap row, for one, matches "use strict;\nuse warnings;" as four captures and turns it
    // into "use warnings;\nuse strict;".
    const ModelRow rows[] = {
        {"a statement and the next line", ";\\n\\s*", "; ", C, false, code},
        {"blank lines squeezed", "\\n{3,}", "\\n\\n", C, false, code},
        {"lines swapped", "^(\\w+) (\\w+);\\n^(\\w+) (\\w+);$", "$3 $4;\\n$1 $2;", C, false, code},
        {"\\R", "\\{\\R", "{ ", C, false, code},
        {"a match from one line into the next", "a \\{\\n\\s+(\\d)", "a { $1", C, false, code},
        {"empty lines", "^\\n", "", C, false, code},
        {"captures spanning lines in \\U", "(sub a \\{\\n.*)", "\\U$1", C, false, code},
        {"UTF-8 over lines", "é\\n(\\w)", "\\u$1", C, true, "café\nété\nxé\n"},
    };
    for (const ModelRow& row : rows)
    {
        const CRegexPattern pattern(
            row.pattern, row.flags,
            CCharStep(row.utf8 ? TextEncoding::Utf8 : TextEncoding::Windows1252));
        ASSERT_TRUE(pattern.IsValid()) << row.name << ": " << pattern.DescribeError();
        EXPECT_TRUE(pattern.SpansLines()) << row.name;
        CRegexReplacement replacement;
        std::string error;
        ASSERT_TRUE(replacement.Parse(row.with, pattern, error)) << row.name;
        CLines lines(SplitLines(row.text));
        CRegexSearch search(pattern, lines);
        std::vector<RegexEdit> edits;
        ASSERT_EQ(search.CollectEdits(TextPos(0, 0), TextPos(INT_MAX / 2, lines.GetLineCount()),
                                      replacement, edits),
                  RegexStatus::Found)
            << row.name;
        EXPECT_EQ(ApplyEdits(row.text, edits),
                  Perl(row.text, row.pattern, row.with, row.flags, row.utf8, true))
            << row.name;
    }
}

// A window of joined lines far smaller than the text: matches across its edges are found
// whole, as in a text of one window.
TEST(RegexSearch, PatternsOverLinesAcrossManyWindows)
{
    std::vector<std::string> text;
    for (int i = 0; i < 40000; ++i)
        text.push_back(i % 1000 == 999 ? "tail" : "line " + std::to_string(i) + " of the text");
    CLines lines(text);
    const CRegexPattern pattern("text\\ntail\\n(\\w+)", SearchMatchCase);
    CRegexSearch search(pattern, lines);
    CRegexReplacement with;
    std::string error;
    ASSERT_TRUE(with.Parse("[$1]", pattern, error));
    std::vector<RegexEdit> edits;
    ASSERT_EQ(search.CollectEdits(TextPos(0, 0), TextPos(0, 40000), with, edits),
              RegexStatus::Found);
    ASSERT_EQ(edits.size(), 39u); // the last line has no line after it
    EXPECT_EQ(edits[0].start, TextPos(16, 998));
    EXPECT_EQ(edits[0].end, TextPos(4, 1000));
    EXPECT_EQ(edits[0].text, "[line]");
    EXPECT_EQ(edits[38].start, TextPos(18, 38998));
}

// Find Next and Find Previous over lines: positions, the empty match at the start skipped,
// the upward rule, the range and wrapping.
TEST(RegexSearch, ForwardAndBackward)
{
    CLines lines({"foo = 1;", "bar = 22;", "", "foo = 333;"});
    // The start, flags and wrap go into the search; the last two positions are compared only when
    // a match is expected, so rows without one leave them empty.
    struct Row
    {
        const char* name;
        const char* pattern;
        TextPos start;
        DWORD flags;
        bool wrap;
        RegexStatus status;
        TextPos foundStart, foundEnd;
    };
    // The end of the last line, "foo = 333;", which is ten bytes long. With (0, 0) it makes the
    // whole text the range for the rows.
    const TextPos end(10, 3);
    // clang-format off
    const Row rows[] = {
        {"down", R"(\d+)", {0, 0}, C, false, RegexStatus::Found, {6, 0}, {7, 0}},
        {"down from inside a match", R"(\d+)", {7, 1}, C, false, RegexStatus::Found, {7, 1}, {8, 1}},
        {"an empty match at the start counts", "^", {0, 1}, C, false, RegexStatus::Found, {0, 1}, {0, 1}},
        {"but not from the end of an empty match", "^", {0, 1}, C | SearchNotEmptyAtStart, false,
         RegexStatus::Found, {0, 2}, {0, 2}},
        {"an empty line matches ^$", "^$", {0, 0}, C, false, RegexStatus::Found, {0, 2}, {0, 2}},
        {"down without wrap", "foo", {1, 3}, C, false, RegexStatus::NotFound, {}, {}},
        {"down with wrap", "foo", {1, 3}, C, true, RegexStatus::Found, {0, 0}, {3, 0}},
        {"up: the match ending at the start is skipped", R"(\d+)", {9, 3}, C | SearchUp, false,
         RegexStatus::Found, {6, 1}, {8, 1}},
        {"up: the matches Find Next finds", R"(\d+)", {9, 1}, C | SearchUp, false,
         RegexStatus::Found, {6, 1}, {8, 1}},
        {"up: empty matches", R"(\b)", {3, 0}, C | SearchUp, false, RegexStatus::Found, {0, 0}, {0, 0}},
        {"up with wrap", "foo", {0, 0}, C | SearchUp, true, RegexStatus::Found, {0, 3}, {3, 3}},
        {"up over lines", R"(;\n\n)", {1, 3}, C | SearchUp, false, RegexStatus::Found, {8, 1}, {0, 3}},
        {"down over lines", R"(\d;\n\w)", {0, 0}, C, false, RegexStatus::Found, {6, 0}, {1, 1}},
    };
    // clang-format on
    for (const Row& row : rows)
    {
        // The row's flags go to the pattern and to the search alike: the pattern takes its case
        // rule from them, the search its direction and the empty-match rule.
        const CRegexPattern pattern(row.pattern, row.flags);
        ASSERT_TRUE(pattern.IsValid()) << row.name;
        RegexMatch m;
        // Direction matters for where a match begins: down from (7, 1), inside "22", finds the
        // second digit alone, while up from (9, 1) finds the whole "22" from 6 to 8.
        EXPECT_EQ(SearchRegexInRange(lines, pattern, row.start, TextPos(0, 0), end, row.flags,
                                     row.wrap, m),
                  row.status)
            << row.name;
        if (row.status == RegexStatus::Found)
        {
            EXPECT_EQ(m.start, row.foundStart) << row.name;
            EXPECT_EQ(m.end, row.foundEnd) << row.name;
        }
    }
    // A range: a match that goes past its end counts as none.
    const CRegexPattern digits(R"(\d+)", C);
    RegexMatch m;
    // The digits run from 6 to 9 and the range ends at 7. The match is not cut down to "3", and
    // although wrap is on, the "1" of the first line stays out of reach, because wrapping keeps to
    // the range.
    EXPECT_EQ(
        SearchRegexInRange(lines, digits, TextPos(0, 3), TextPos(0, 3), TextPos(7, 3), C, true, m),
        RegexStatus::NotFound);
}

TEST(RegexSearch, InvalidPatternsSayWhatAndWhere)
{
    struct Row
    {
        const char* pattern;
        bool utf8;
        const char* message;
        int offset;
    };
    // Offsets count characters, not bytes: in "é*+*" the é takes two bytes, yet the second * is
    // reported at 3, after é, * and +.
    const Row rows[] = {
        {"a(b", false, "missing closing parenthesis", 3},
        {"x[a-", false, "missing terminating ] for character class", 4},
        {"ab)", false, "unmatched closing parenthesis", 2},
        {"é*+*", true, "quantifier does not follow a repeatable item", 3},
        {"(?<n>a)(?<n>b)", false,
         "two named subpatterns have the same name (PCRE2_DUPNAMES not set)", 12},
        {"\\", false, "\\ at end of pattern", 1},
    };
    for (const Row& row : rows)
    {
        const CRegexPattern p(row.pattern, 0,
                              CCharStep(row.utf8 ? TextEncoding::Utf8 : TextEncoding::Windows1252));
        EXPECT_FALSE(p.IsValid()) << row.pattern;
        EXPECT_EQ(p.GetError(), row.message) << row.pattern;
        EXPECT_EQ(p.GetErrorOffset(), row.offset) << row.pattern;
    }
    const CRegexPattern p("a(b", 0);
    // The mark goes in at the error's offset. Here that is 3, the end of the pattern, so it
    // follows the "b".
    EXPECT_EQ(p.DescribeError(), "The regular expression is not valid: missing closing "
                                 "parenthesis at character 3, marked by <-- HERE in m/a(b <-- "
                                 "HERE /");
    // A search with an invalid pattern finds nothing and does not crash.
    CLines lines({"a(b"});
    RegexMatch m;
    // The line holds the very text "a(b", so a fall back to a plain text search would find it and
    // fail this check.
    EXPECT_EQ(SearchRegexInRange(lines, p, TextPos(0, 0), TextPos(0, 0), TextPos(3, 0), 0, true, m),
              RegexStatus::NotFound);

    // A replacement naming a group the pattern lacks.
    const CRegexPattern named("(?<word>\\w+)", 0);
    CRegexReplacement r;
    std::string error;
    EXPECT_TRUE(r.Parse("${word}", named, error));
    // An unknown name fails in Parse, before any search, and the message repeats the name as it
    // was typed.
    EXPECT_FALSE(r.Parse("${wrod}", named, error));
    EXPECT_EQ(error, "The replacement names ${wrod}, which is no group of the regular expression.");
}

// A pattern that backtracks without end stops at PCRE2's bound and says so, and a long search
// stops when asked to.
TEST(RegexSearch, RunawayPatternsAndLongSearchesStop)
{
    // The "!" keeps $ from matching after the run of a's, and sixty of them can be split between
    // the inner and the outer + in 2^59 ways. The result must be TooComplex, which tells the user
    // more than NotFound would.
    CLines lines({std::string(60, 'a') + "!"});
    const CRegexPattern runaway("(a+)+$", C);
    ASSERT_TRUE(runaway.IsValid());
    RegexMatch m;
    EXPECT_EQ(SearchRegexInRange(lines, runaway, TextPos(0, 0), TextPos(0, 0), TextPos(61, 0), C,
                                 true, m),
              RegexStatus::TooComplex);

    std::vector<std::string> many(200000, "some text without the word");
    CLines big(many);
    const CRegexPattern nothing("\\d{3,}", C);
    int asked = 0;
    // The callback says go on the first time and stop the second. No line has a digit, so the
    // search cannot end early by a match, and a count of exactly 2 shows that it asked again and
    // then obeyed at once.
    EXPECT_EQ(SearchRegexInRange(big, nothing, TextPos(0, 0), TextPos(0, 0), TextPos(0, 200000), C,
                                 true, m, [&] { return ++asked < 2; }),
              RegexStatus::Stopped);
    EXPECT_EQ(asked, 2);
}
} // namespace

namespace
{
// Bytes that are not UTF-8 in a UTF-8 document match nothing and split no character; the
// characters around them match as ever.
TEST(RegexSearch, InvalidBytesInUtf8Documents)
{
    // The bytes are "a" at 0, an invalid 0xFF at 1, é at 2 and 3, "z" at 4 and a cut-off sequence
    // at 5 and 6. The dot matches three times, and é is one match from 2 to 4.
    CLines lines({"a\xFF\xC3\xA9z\xE2\x82"});
    const CRegexPattern any(".", C, CCharStep(TextEncoding::Utf8));
    CRegexSearch search(any, lines);
    CRegexReplacement with;
    std::string error;
    ASSERT_TRUE(with.Parse("<$&>", any, error));
    std::vector<RegexEdit> edits;
    ASSERT_EQ(search.CollectEdits(TextPos(0, 0), TextPos(INT_MAX / 2, 0), with, edits),
              RegexStatus::Found);
    std::vector<std::string> texts;
    for (const RegexEdit& e : edits)
        texts.push_back(e.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"<a>", "<\xC3\xA9>", "<z>"}));
    EXPECT_EQ(edits[1].start, TextPos(2, 0));
    EXPECT_EQ(edits[1].end, TextPos(4, 0));
}
} // namespace

namespace
{
// The lines worth matching are found many lines at a time by the text every match begins
// with, in either case: none is missed at the edges of those runs of lines.
TEST(RegexSearch, LeadingTextFindsEveryLine)
{
    std::vector<std::string> text;
    for (int i = 0; i < 40000; ++i)
        text.push_back("line " + std::to_string(i) + " of the text, padded to be longer");
    CLines lines(text);
    for (DWORD flags : {DWORD{0}, SearchMatchCase})
    {
        // Without Match case the pattern is in capitals while the text is in small letters, so the
        // quick search for the leading text has to ignore case too.
        const CRegexPattern pattern(flags ? "line 9\\d* of" : "LINE 9\\d* OF", flags);
        CRegexSearch search(pattern, lines);
        CRegexReplacement with;
        std::string error;
        // An empty replacement is valid: each match still gives an edit, one that deletes it, so
        // the edits can be counted.
        ASSERT_TRUE(with.Parse("", pattern, error));
        std::vector<RegexEdit> edits;
        ASSERT_EQ(search.CollectEdits(TextPos(0, 0), TextPos(INT_MAX / 2, 39999), with, edits),
                  RegexStatus::Found);
        EXPECT_EQ(edits.size(), 1111u) << flags; // 9, 90-99, 900-999, 9000-9999
        ASSERT_FALSE(edits.empty());
        EXPECT_EQ(edits.back().start, TextPos(0, 9999));
    }
}
} // namespace
