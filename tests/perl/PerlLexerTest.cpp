// The accurate Perl colourer: example files with their expected colours, the contract of its
// runs and states, and every Perl file on the machine coloured in both modes.

#include "perl/PerlLexer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "perl/PerlLexerInternal.h"
#include "perl/PerlParser.h"

namespace
{

namespace fs = std::filesystem;

std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1)
        lines.push_back(text.substr(from, at - from));
    lines.push_back(text.substr(from));
    return lines;
}

bool Slurp(const fs::path& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

// Colours one line; the runs come back checked against the contract the view relies on.
std::vector<TextBlock> Lex(ParseCookie& state, std::string_view line)
{
    std::vector<TextBlock> runs(3 * line.size() + 1);
    int count = 0;
    state = LexPerlLine(state, line.data(), static_cast<int>(line.size()), runs.data(), count);
    runs.resize(static_cast<std::size_t>(count));
    return runs;
}

// The line with every stretch of one or more characters marked by its colour.
std::string Styled(std::string_view line, const std::vector<TextBlock>& runs)
{
    std::string out(line.substr(0, runs.empty() ? line.size() : runs[0].start));
    for (std::size_t i = 0; i < runs.size(); ++i)
    {
        const std::size_t end = i + 1 < runs.size() ? runs[i + 1].start : line.size();
        if (end > static_cast<std::size_t>(runs[i].start))
            out += "{" + std::to_string(runs[i].color) + "}" +
                   std::string(line.substr(runs[i].start, end - runs[i].start));
    }
    return out;
}

// Why these runs break the contract, or empty when they keep it.
std::string RunFault(std::string_view line, const std::vector<TextBlock>& runs)
{
    if (runs.size() > line.size() + 1)
        return "more runs than characters";
    for (std::size_t i = 0; i < runs.size(); ++i)
    {
        if (runs[i].start < 0 || static_cast<std::size_t>(runs[i].start) > line.size())
            return "run outside the line";
        if (i > 0 && runs[i].start < runs[i - 1].start)
            return "starts go back";
        if (runs[i].color < ColorNormalText || runs[i].color > ColorString)
            return "colour " + std::to_string(runs[i].color);
    }
    return {};
}

fs::path ExamplesDir()
{
    return fs::path(TARNEL_TEST_DATA) / "perl" / "examples" / "accurate";
}

std::vector<fs::path> Examples()
{
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(ExamplesDir(), ec))
        if (entry.path().extension() == ".pl")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// The machine's Perl modules and scripts.
std::vector<fs::path> MachinePerlFiles()
{
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(
             "/usr/share/perl", fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec) &&
            (it->path().extension() == ".pm" || it->path().extension() == ".pl"))
            files.push_back(it->path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(PerlLexerExamples, MatchTheirStyledFiles)
{
    const std::vector<fs::path> files = Examples();
    ASSERT_GE(files.size(), 10u) << "examples missing under " << ExamplesDir();
    for (const fs::path& file : files)
    {
        std::string text;
        ASSERT_TRUE(Slurp(file, text)) << file;
        std::vector<std::string> actual;
        ParseCookie state = 0;
        for (const std::string& line : LinesOf(text))
            actual.push_back(Styled(line, Lex(state, line)));
        std::string expectedText;
        const bool haveExpected = Slurp(file.string() + ".styled", expectedText);
        const std::vector<std::string> expected = LinesOf(expectedText);
        if (haveExpected && actual == expected)
        {
            fs::remove(file.string() + ".new");
            continue;
        }
        std::ofstream out(file.string() + ".new", std::ios::binary);
        for (std::size_t i = 0; i < actual.size(); ++i)
            out << (i ? "\n" : "") << actual[i];
        std::size_t line = 0;
        while (line < actual.size() && line < expected.size() && actual[line] == expected[line])
            ++line;
        ADD_FAILURE() << file.filename().string() << ":" << line + 1 << ": expected \""
                      << (line < expected.size() ? expected[line] : "<end>") << "\", got \""
                      << (line < actual.size() ? actual[line] : "<end>") << "\" (written to "
                      << file.filename().string() << ".new)";
    }
}

// The class gives the same colours and states as the function, from a fresh start per text.
TEST(PerlLexer, ClassColoursATextFromItsFirstLine)
{
    const std::vector<std::string> lines = {"print <<EOF;", "body", "EOF", "my $x = q{a",
                                            "b} / 2;"};
    for (int pass = 0; pass < 2; ++pass)
    {
        CPerlLexer lexer;
        EXPECT_EQ(lexer.GetState(), 0u);
        ParseCookie state = 0;
        for (const std::string& line : lines)
        {
            std::vector<TextBlock> runs(3 * line.size());
            int count = 0;
            lexer.ColorizeLine(line.data(), static_cast<int>(line.size()), runs.data(), count);
            runs.resize(static_cast<std::size_t>(count));
            const std::vector<TextBlock> expected = Lex(state, line);
            EXPECT_EQ(Styled(line, runs), Styled(line, expected)) << line;
            EXPECT_EQ(lexer.GetState(), state) << line;
        }
        EXPECT_TRUE(IsPerlCodeState(lexer.GetState()));
    }
}

// A line is coloured from the state of the line above alone: the states that carry a
// here-document's terminators or a quote's delimiters across lines hold all that is needed.
TEST(PerlLexer, LineStatesCarryWhatTheNextLineNeeds)
{
    struct Case
    {
        std::vector<std::string> before; // lines coloured first
        std::string line;                // then this one, from their end state
        std::string styled;
    };
    const Case cases[] = {
        {{"print <<A, <<~B;", "a"}, "A", "{10}A"},
        {{"print <<A, <<~B;", "a", "A"}, "  B", "{10}  B"},
        {{"print <<A, <<~B;", "a", "A", "  B"}, "1 / 2;", "{8}1{2} / {8}2{2};"},
        {{"print <<A;", "A "}, "A", "{10}A"}, // "A " is not the terminator
        {{"$x = q{a {b", "c}"}, "} / 2;", "{10}}{2} / {8}2{2};"},
        {{"s{a}", "  # between"}, "{b}g / 2;", "{10}{b}g{2} / {8}2{2};"},
        {{"tr[a-z]"}, "[A-Z] / 2;", "{10}[A-Z]{2} / {8}2{2};"},
        {{"foo(<<EOF, q{", "body", "EOF"}, "x} / 2);", "{10}x}{2} / {8}2{2});"},
        {{"=head1 X", "if"}, "=cut", "{7}=cut"},
        {{"=head1 X", "=cut"}, "if 1;", "{6}if{2} {8}1{2};"},
        {{"__END__"}, "=cut", "{7}=cut"},
        {{"my @a = qw"}, "(a b);", "{10}(a b){2};"},
        {{"$h{x}"}, "/ 2;", "{2}/ {8}2{2};"}, // a value at the end of a line: division
        {{"split"}, "/,/;", "{10}/,/{2};"},
    };
    for (const Case& c : cases)
    {
        ParseCookie state = 0;
        for (const std::string& line : c.before)
            Lex(state, line);
        EXPECT_EQ(Styled(c.line, Lex(state, c.line)), c.styled) << c.before.back();
    }
}

// States from elsewhere (another colourer, a stale cache) are taken as a fresh start and
// never produce the cache's "unknown" marker or runs outside the contract.
TEST(PerlLexer, ForeignStatesAndOddBytesAreHarmless)
{
    std::mt19937 rng(18);
    const std::string alphabet = "ab$#@%&*/?<>{}()[]'\"`\\=~;:,.x019 \t\x80\xff";
    for (int i = 0; i < 20000; ++i)
    {
        std::string line(rng() % 24, ' ');
        for (char& c : line)
            c = alphabet[rng() % alphabet.size()];
        ParseCookie state = i % 3 == 0 ? static_cast<ParseCookie>(rng()) : ParseCookieUnknown;
        ParseCookie stateOnly = state;
        const std::vector<TextBlock> runs = Lex(state, line);
        int count = 0;
        stateOnly =
            LexPerlLine(stateOnly, line.data(), static_cast<int>(line.size()), nullptr, count);
        ASSERT_NE(state, ParseCookieUnknown) << line;
        ASSERT_EQ(state, stateOnly) << line;
        ASSERT_EQ(count, 0);
        ASSERT_EQ(RunFault(line, runs), "") << line;
    }
    int count = 0;
    EXPECT_EQ(LexPerlLine(0, nullptr, 5, nullptr, count), 0u);
}

// Runs go after the caller's, under the rule the view's other colourer follows.
TEST(PerlLexer, AppendsAfterTheCallersRuns)
{
    const std::string line = "print 1;";
    TextBlock runs[32] = {{0, ColorComment}};
    int count = 1;
    LexPerlLine(0, line.data(), static_cast<int>(line.size()), runs, count);
    ASSERT_GE(count, 2);
    EXPECT_EQ(runs[0].color, ColorComment);
    EXPECT_EQ(runs[1].start, 0);
    EXPECT_EQ(runs[1].color, ColorKeyword);
}

// Every Perl file on the machine, in both modes: no crash, runs within the contract, the
// state-only pass agreeing with the drawing pass, and nothing left open at the end.
TEST(PerlLexerMachine, EveryPerlFileColoursInBothModes)
{
    const std::vector<fs::path> files = MachinePerlFiles();
    if (files.empty())
        GTEST_SKIP() << "no Perl files under /usr/share/perl";
    std::vector<TextBlock> runs;
    for (const fs::path& file : files)
    {
        std::string text;
        if (!Slurp(file, text))
            continue;
        ParseCookie drawn = 0;
        ParseCookie stateOnly = 0;
        ParseCookie lexical = 0;
        int lineNo = 0;
        for (const std::string& line : LinesOf(text))
        {
            ++lineNo;
            const int length = static_cast<int>(line.size());
            runs.resize(3 * line.size() + 1);
            int count = 0;
            drawn = LexPerlLine(drawn, line.data(), length, runs.data(), count);
            runs.resize(static_cast<std::size_t>(count));
            const std::string fault = RunFault(line, runs);
            int none = 0;
            stateOnly = LexPerlLine(stateOnly, line.data(), length, nullptr, none);
            count = 0;
            runs.resize(3 * line.size() + 1);
            lexical = ParsePerlLine(lexical, line.data(), length, runs.data(), count);
            if (!fault.empty() || drawn != stateOnly)
            {
                ADD_FAILURE() << file.string() << ":" << lineNo << ": "
                              << (fault.empty() ? "state-only pass differs" : fault);
                return;
            }
        }
        // A module ends in code, in POD or in its __END__ section: never inside a string,
        // a regex or a here-document.
        const unsigned mode = perllex::UnpackState(drawn).mode;
        EXPECT_TRUE(
            (drawn & perllex::InternedBit) == 0 &&
            (mode == perllex::ModeCode || mode == perllex::ModePod || mode == perllex::ModeData))
            << file.string() << " ends in state " << std::hex << drawn;
    }
}

} // namespace
