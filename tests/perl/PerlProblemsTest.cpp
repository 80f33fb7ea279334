// The problems the reading of a Perl text finds without running it: tables of small texts with
// what must be found and what must not, every Perl file of the machine read without an error,
// and the incremental reading agreeing with a fresh one after edits.

#include "perl/PerlProblems.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "MachinePerlFiles.h"

namespace
{

// Checks CPerlProblemReader against texts held in memory. CLines hands the reader its lines,
// ReadAll drives it until it has finished, and ProblemsOf does both with a new reader, so its
// result depends on the text alone. The table test compares such results through Matches, while
// the tests of edits keep one reader alive, change the vector in CLines directly and then tell the
// reader which lines changed. That notice has to come before the next ReadAll, since the reader
// and the lines are separate objects.
class CLines : public IProblemLines
{
public:
    // Splits at '\n' only, so a '\r' stays in its line as a byte the reader sees. What follows the
    // last '\n' is a line too: "a\nb\n" gives "a", "b" and "", and an empty text gives one empty
    // line.
    explicit CLines(const std::string& text)
    {
        std::size_t from = 0;
        for (std::size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1)
            lines.push_back(text.substr(from, at - from));
        lines.push_back(text.substr(from));
    }
    int GetLineCount() override { return static_cast<int>(lines.size()); }
    // The view points into the stored string, so it holds only until that line or the vector is
    // changed.
    std::string_view GetLine(int line) override { return lines[static_cast<std::size_t>(line)]; }
    std::vector<std::string> lines;
};

// One call of Read may stop before the end of the text; it is repeated until it returns true, and
// only then are the problems taken. The reader keeps its state afterwards, so a caller can edit
// and call this again.
std::vector<Problem> ReadAll(CPerlProblemReader& reader, CLines& lines)
{
    while (!reader.Read(lines, 1000))
    {
    }
    return reader.GetProblems();
}

std::vector<Problem> ProblemsOf(const std::string& text, bool crlf = false)
{
    CLines lines(text);
    CPerlProblemReader reader;
    // CLines has already cut the text at '\n', so CR LF line ends are told to the reader as a
    // setting, not put into the text.
    reader.SetLinesEndInCrLf(crlf);
    return ReadAll(reader, lines);
}

// "E3:5 message" / "W1:0 message": severity, line and column from 1 and 0.
std::string Describe(const std::vector<Problem>& problems)
{
    std::string out;
    for (const Problem& p : problems)
    {
        out += p.severity == ProblemSeverity::Error ? 'E' : 'W';
        out += std::to_string(p.line + 1) + ":" + std::to_string(p.column) + " " + p.message + "\n";
    }
    return out;
}

struct Case
{
    const char* name;
    const char* text;
    const char*
        expected; // lines of Describe's form, severity line:column and a part of the message
};

// An empty expectation means that no problem may be found. Otherwise the counts must agree and the
// problems must come in the listed order, with severity and position exact and the rest of the
// line found anywhere in the message.
bool Matches(const std::vector<Problem>& problems, const std::string& expected)
{
    std::vector<std::string> want;
    std::istringstream in(expected);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            want.push_back(line);
    if (want.size() != problems.size())
        return false;
    for (std::size_t i = 0; i < want.size(); ++i)
    {
        const Problem& p = problems[i];
        // The closing space belongs to the compared prefix: without it, a problem at column 1
        // ("E1:1") would also match an expected "E1:10".
        std::string head = std::string(1, p.severity == ProblemSeverity::Error ? 'E' : 'W') +
                           std::to_string(p.line + 1) + ":" + std::to_string(p.column) + " ";
        if (want[i].compare(0, head.size(), head) != 0 ||
            p.message.find(want[i].substr(head.size())) == std::string::npos)
            return false;
    }
    return true;
}

TEST(PerlProblems, FindsWhatTheReadingSees)
{
    // An unfinished construct is expected where it opens, not where the text runs out: in "string"
    // the quote is at column 6 of the second line, hence E2:6. One mistake may give two problems,
    // as in "wrong closer", where both the '(' at 8 and the ']' at 13 are left without a partner.
    const Case cases[] = {
        {"string", "my $x = 1;\nprint \"abc;\nmore;\n", "E2:6 opened with \" on line 2"},
        {"single quote", "my $x = 'abc;\n", "E1:8 opened with ' on line 1"},
        {"qq", "my $x = qq{abc\n  { nested }\n", "E1:8 string opened with { on line 1"},
        {"regex", "if ($x =~ /abc\n) {}\n", "E1:10 regular expression opened on line 1"},
        {"substitution second part", "$x =~ s{a}\n\n  {b\n", "E1:6 substitution"},
        {"substitution", "$x =~ s/a/b\n", "E1:6 substitution"},
        {"no delimiter", "my $x = q\n", "E1:8 has no delimiter"},
        {"heredoc", "print <<EOT;\nline\nEOT \n", "E1:6 never finds its terminator \"EOT\""},
        {"indented heredoc", "print <<~\"END\";\n  body\n", "E1:6 terminator \"END\""},
        {"format", "format STDOUT =\n@<<<\n$x\n", "E1:0 format on line 1"},
        {"pod before code", "=head1 NAME\n\nx\n\nsub foo {\n    1;\n}\n",
         "W5:0 POD opened on line 1"},
        {"cut without pod", "my $x;\n\n=cut\n\nprint 1;\n", "W3:0 =cut with no POD open"},
        {"closing without opening", "foo();\n}\n", "E2:0 Closing '}' without an opening '{'"},
        {"opening never closed", "sub f {\n    if (1) {\n    }\n",
         "E1:6 Opening '{' is never closed"},
        {"wrong closer", "my @a = (1, 2];\n",
         "E1:8 Opening '(' is never closed\nE1:13 Closing ']' without an opening '['"},
        {"closed over an open one", "{ foo(1; }\n", "E1:5 Opening '(' is closed by '}' on line 1"},
        {"cr inside a line", "print 1;\r\nprint 2;\n", "W1:8 CR byte"},
        {"bom before shebang", "\xEF\xBB\xBF#!/usr/bin/perl\nprint 1;\n", "W1:0 byte order mark"},
        {"crlf shebang", "#!/usr/bin/perl\r\nprint 1;\n", "W1:0 #! line ends in CR LF"},
        // Valid Perl that must not be reported.
        {"prototype", "sub f($) { 1 }\nsub g($$;$) { 2 }\nsub h(\\@) { 3 }\n", ""},
        {"prototype attribute", "*l = sub :prototype(*) {};\n*s = sub :prototype(\\[$@%]) {};\n",
         ""},
        {"punctuation variables", "my @x = ($), $(, $], $;);\nprint \"$)\";\n", ""},
        {"globs of punctuation variables", "*GID = *(\t;\n*X = *]\t;\n*Y = *[;\n", ""},
        {"braces of variables", "print ${x}, @{$y}, %{$z}, $#{$w}, ${^WARNING_BITS};\n", ""},
        {"postfix slice", "my @v = $h->%{'a', 'b'};\nmy @w = $r->@[0, 1];\n", ""},
        {"brackets in strings", "my $s = '(' . \"[\" . q{\\}} . qr/\\{/ . \"}\";\n", ""},
        {"brackets in pod", "=pod\n\n  sub x {\n\n=cut\n\nprint 1;\n", ""},
        {"brackets in a heredoc", "print <<EOT;\n{ ( [\nEOT\nprint 2;\n", ""},
        {"brackets in comments", "# }\nprint 1; # (\n", ""},
        {"pod to the end", "1;\n\n=head1 NAME\n\nFoo\n", ""},
        {"data section", "1;\n__END__\n{ \"unclosed\n", ""},
        {"substitution with braces", "s{a}{b}g;\ns{a}\n  {b}x;\ntr/a-z/A-Z/;\n", ""},
        {"heredoc terminated", "print <<\"A\", <<'B';\na\nA\nb\nB\n", ""},
        {"shebang unix", "#!/usr/bin/perl\nprint 1;\n", ""},
    };
    for (const Case& c : cases)
    {
        const std::vector<Problem> problems = ProblemsOf(c.text);
        // EXPECT rather than ASSERT, so one failing case does not hide those after it.
        EXPECT_TRUE(Matches(problems, c.expected)) << c.name << ":\n"
                                                   << Describe(problems) << "expected:\n"
                                                   << c.expected;
    }
}

TEST(PerlProblems, LineEndsOfTheDocumentDecide)
{
    // A DOS document saves "#!" with CR LF; a MAC document's lines end in CR by themselves.
    const std::vector<Problem> dos = ProblemsOf("#!/usr/bin/perl\nprint 1;\n", true);
    // Must stop the test on failure, because dos[0] is read next.
    ASSERT_EQ(dos.size(), 1u);
    EXPECT_NE(dos[0].message.find("CR LF"), std::string::npos);
    // The '\r' does not split here, so the reader gets "print 1;\rprint 2;" as a single line.
    CLines lines("print 1;\rprint 2;\n");
    CPerlProblemReader mac;
    mac.SetLinesEndInCr(true);
    EXPECT_TRUE(ReadAll(mac, lines).empty());
}

TEST(PerlProblems, EveryPerlFileOfTheMachineReadsWithoutAnError)
{
    int files = 0;
    std::string failures;
    for (const auto& path : MachinePerlFiles())
    {
        const std::string ext = path.extension().string();
        if (ext != ".pm" && ext != ".pl")
            continue;
        // Binary mode keeps the bytes as they are on disk, CRs included.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        CLines lines(s.str());
        CPerlProblemReader reader;
        ++files;
        // Warnings are passed over. The size is checked before each append, so the list stops
        // growing once it reaches 4000 characters, though the last message may run past that.
        for (const Problem& p : ReadAll(reader, lines))
            if (p.severity == ProblemSeverity::Error && failures.size() < 4000)
                failures +=
                    path.string() + ":" + std::to_string(p.line + 1) + ": " + p.message + "\n";
    }
    // Keeps the test from passing because hardly any files were found; a machine with 500 or fewer
    // .pm and .pl files fails here.
    EXPECT_GT(files, 500);
    EXPECT_EQ(failures, "");
}

TEST(PerlProblems, EditsAreReadAgainOnlyWhereTheyMatter)
{
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += "sub f" + std::to_string(i) + " { return \"x\" . $_[0]; }\n";
    CLines lines(text);
    CPerlProblemReader reader;
    EXPECT_TRUE(ReadAll(reader, lines).empty());
    // The counter runs on over the reader's life, so this first value is the cost of one full read
    // and the later checks use differences.
    const std::int64_t first = reader.GetLinesLexed();

    // A here-document never ended runs to the end; taking it back reads only a few lines.
    lines.lines[10] = "print <<EOT;";
    reader.OnLineChanged(10);
    std::vector<Problem> p = ReadAll(reader, lines);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].line, 10);
    lines.lines[10] = "print 1;";
    reader.OnLineChanged(10);
    const std::int64_t before = reader.GetLinesLexed();
    EXPECT_TRUE(ReadAll(reader, lines).empty());
    EXPECT_LT(reader.GetLinesLexed() - before, first);

    // A line inserted and one removed: the problems follow the lines.
    lines.lines.insert(lines.lines.begin() + 5, "}");
    // The first argument is the line above the inserted one: the new line has index 5, so 4 is
    // passed. The removal below counts the same way.
    reader.OnLinesInserted(4, 1);
    p = ReadAll(reader, lines);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].line, 5);
    // "before" was taken ahead of the previous read, so this difference covers two reads: taking
    // back the here-document and the insertion.
    EXPECT_LE(reader.GetLinesLexed() - before, first + 10);
    lines.lines.erase(lines.lines.begin() + 5);
    reader.OnLinesRemoved(4, 1);
    EXPECT_TRUE(ReadAll(reader, lines).empty());

    // Characters deleted within a line (no line removed) read that line alone again.
    const std::int64_t beforeDelete = reader.GetLinesLexed();
    lines.lines[7].pop_back();
    reader.OnLinesRemoved(7, 0);
    EXPECT_FALSE(ReadAll(reader, lines).empty()); // line 8 lost its closing brace
    EXPECT_LT(reader.GetLinesLexed() - beforeDelete, 10);
}

TEST(PerlProblems, IncrementalReadingAgreesWithAFreshOne)
{
    const char* pieces[] = {"{",   "}",        "(",    ")",    "\"",  "'",          "print <<EOT;",
                            "EOT", "=head1 X", "=cut", "s{a}", "{b}", "my $x = 1;", "# c",
                            "q",   "[",        "]",    "\r"};
    // A fixed seed makes each run repeat the same edits, so the step named in a failure is enough
    // to reproduce it.
    std::mt19937 rng(29);
    CLines lines("my $a = 1;\n");
    CPerlProblemReader reader;
    for (int step = 0; step < 400; ++step)
    {
        const int count = lines.GetLineCount();
        const int at = static_cast<int>(rng() % static_cast<unsigned>(count));
        const char* piece = pieces[rng() % (sizeof pieces / sizeof pieces[0])];
        switch (rng() % 3)
        {
        case 0:
            lines.lines[static_cast<std::size_t>(at)] += piece;
            reader.OnLineChanged(at);
            break;
        case 1:
            lines.lines.insert(lines.lines.begin() + at + 1, piece);
            reader.OnLinesInserted(at, 1);
            break;
        default:
            if (count > 1 && at + 1 < count)
            {
                lines.lines.erase(lines.lines.begin() + at + 1);
                reader.OnLinesRemoved(at, 1);
            }
            break;
        }
        // About three steps in four skip the comparison, so several notices can pile up before the
        // reader reads again.
        if (rng() % 4 != 0)
            continue;
        std::string whole;
        // No '\n' follows the last line, otherwise splitting the text again would add an empty
        // line that the edited lines do not have.
        for (std::size_t i = 0; i < lines.lines.size(); ++i)
            whole += lines.lines[i] + (i + 1 < lines.lines.size() ? "\n" : "");
        ASSERT_EQ(Describe(ReadAll(reader, lines)), Describe(ProblemsOf(whole)))
            << "seed 29, step " << step;
    }
}

} // namespace
