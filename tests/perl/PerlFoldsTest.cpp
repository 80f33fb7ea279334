// The fold regions of small Perl texts, as the accurate reading finds them.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "perl/PerlFolds.h"

namespace
{

// Lines come back without their newline, and a final newline adds no empty line, so
// "1;\n=pod\n\ntext\n" gives four lines, numbered 0 to 3.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// Regions written "header-last" with a letter for the kind: b block, s sub, p POD,
// h here-document, c comments, d data.
std::string Describe(const std::vector<PerlFoldRegion>& regions)
{
    std::string out;
    // Regions are written in the order they arrive, unsorted, so a case checks their order too:
    // "s0-5 s2-4" wants the outer sub first.
    for (const PerlFoldRegion& r : regions)
    {
        if (!out.empty())
            out += ' ';
        // Stays '?' for a kind the switch doesn't handle, which then shows up as a mismatch in the
        // failure text.
        char kind = '?';
        switch (r.kind)
        {
        case PerlFoldKind::Block:
            kind = r.bSub ? 's' : 'b';
            break;
        case PerlFoldKind::Pod:
            kind = 'p';
            break;
        case PerlFoldKind::Heredoc:
            kind = 'h';
            break;
        case PerlFoldKind::Comment:
            kind = 'c';
            break;
        case PerlFoldKind::Data:
            kind = 'd';
            break;
        }
        // The string operand makes this a concatenation, not arithmetic on the char; line numbers
        // count from 0.
        out += kind + std::to_string(r.header) + "-" + std::to_string(r.last);
    }
    return out;
}

struct FoldCase
{
    const char* name;
    const char* text;
    const char* expected;
};

class PerlFoldRegionsTest : public testing::TestWithParam<FoldCase>
{
};

TEST_P(PerlFoldRegionsTest, FindsTheRegionsOfTheText)
{
    std::vector<PerlFoldRegion> regions;
    FindPerlFoldRegions(SplitLines(GetParam().text), regions);
    // Describe returns a std::string, so this compares characters, not pointers; the Perl text is
    // printed on failure.
    EXPECT_EQ(Describe(regions), GetParam().expected) << GetParam().text;
}

const FoldCase kFoldCases[] = {
    {"NestedSubs", "sub outer {\n    my $x = 1;\n    sub inner {\n        1;\n    }\n}\n",
     "s0-5 s2-4"},
    {"BlockOnOneLineMakesNone", "if ($x) { print 1; }\nprint 2;\n", ""},
    {"ElseKeepsItsHeaderShown", "if ($x) {\n    a();\n} else {\n    b();\n}\n", "b0-1 b2-4"},
    {"CommentAfterTheBrace", "sub f { # the f\n    1;\n}\n", "s0-2"},
    {"BraceInAStringOpensNothing", "my $s = \"{\";\nmy $t = '}';\nsub g {\n    2;\n}\n", "s2-4"},
    {"BraceInARegexOpensNothing", "if ($x =~ /\\{$/) {\n    1;\n}\ns{a}{b};\n", "b0-2"},
    {"QwBracesAreText", "my @w = qw{\n    a b\n};\nsub h {\n    3;\n}\n", "s3-5"},
    {"AnonymousHashSpanningLines", "my %h = (\n    a => {\n        b => 1,\n    },\n);\n", "b1-3"},
    {"HeredocBodyAndItsBraces", "print <<EOT;\n{ not code\nstill }\nEOT\nsub k {\n    4;\n}\n",
     "h1-3 s4-6"},
    {"PodToCut", "=head1 NAME\n\nFoo - a { module\n\n=cut\n\nsub m {\n    5;\n}\n", "p0-4 s6-8"},
    {"PodToTheEnd", "1;\n=pod\n\ntext\n", "p1-3"},
    {"ThreeCommentLines", "# one\n# two\n  # three\ncode();\n# lone\n# pair\n", "c0-2"},
    {"DataToTheEnd", "sub n {\n    6;\n}\n__DATA__\n{\nx\n", "s0-2 d3-5"},
    {"UnbalancedCodeStillFolds", "}\nsub p {\n    7;\n}\nsub q {\n    8;\n", "s1-3"},
    {"PackageBlock", "package Foo {\n    sub r {\n        9;\n    }\n}\n", "b0-4 s1-3"},
    {"BracesInCommentsDoNotCount", "sub s1 {\n    # }\n    1;\n}\n", "s0-3"},
};

// The case name becomes part of the test's name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Texts, PerlFoldRegionsTest, testing::ValuesIn(kFoldCases),
                         [](const testing::TestParamInfo<FoldCase>& info)
                         { return std::string(info.param.name); });

} // namespace
