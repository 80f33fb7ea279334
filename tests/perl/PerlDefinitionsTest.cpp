// Reading the name at the caret and finding its definition in one text: small Perl texts with
// the caret marked by '|' and the line (from 0) the definition is expected on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "perl/PerlDefinitions.h"

namespace
{
// Checks what the Perl reader makes of a caret position: the definition of the name there, the
// module it belongs to, or the topic to look up in the documentation. Unmark turns each marked
// text into plain text with a line and column counted from 0, and CPerlTextLines offers that text
// to the functions under test. Definitions then follows one of two paths: a variable is searched
// for from the caret's line, and any other name is matched against an outline of the whole text.
// Most tests are tables of such texts with the expected answer.
struct Marked
{
    std::string text;
    int line = 0;
    int column = 0;
};

Marked Unmark(const std::string& marked)
{
    Marked m;
    // The first bar is the caret, so the Perl text before it cannot contain one.
    const std::size_t bar = marked.find('|');
    m.text = marked.substr(0, bar) + marked.substr(bar + 1);
    for (std::size_t i = 0; i < bar; ++i)
    {
        if (marked[i] == '\n')
        {
            ++m.line;
            m.column = 0;
        }
        else
            ++m.column;
    }
    return m;
}

// The definition lines of the name at the caret in the text itself; {-2} when no name is read.
std::vector<int> Definitions(const std::string& marked)
{
    const Marked m = Unmark(marked);
    CPerlTextLines text(m.text);
    const PerlName name = ReadPerlNameAt(text, m.line, m.column);
    if (name.kind == PerlNameKind::None)
        return {-2};
    // A variable gives exactly one number, -1 when no declaration is found. This stays apart from
    // -2, where no name was read, and from an empty list, where a name was read but nothing
    // defines it.
    if (name.kind == PerlNameKind::Variable)
        return {FindVariableDeclaration(text, name, m.line)};
    std::vector<OutlineEntry> outline;
    ReadPerlOutline(text, outline);
    std::vector<int> lines;
    FindOutlineDefinitions(outline, name, lines);
    return lines;
}

struct Case
{
    const char* what;
    const char* text;
    std::vector<int> lines;
};

TEST(PerlDefinitionsTest, DefinitionInTheSameText)
{
    const Case cases[] = {
        {"a call", "sub foo { 1 }\nfo|o(2);\n", {0}},
        {"caret just after the name", "sub foo { 1 }\nfoo|(2);\n", {0}},
        {"an & call", "sub foo { 1 }\nmy $r = \\&f|oo;\n", {0}},
        {"a method", "package A;\nsub new { }\nsub run { }\n$obj->r|un;\n", {2}},
        {"a class method", "package A;\nsub new { }\npackage B;\nsub new { }\nB->n|ew;\n", {3}},
        {"an inherited method: any sub of the name", "package A;\nsub go { }\nB->g|o;\n", {1}},
        {"a qualified call", "package A;\nsub x { }\npackage B;\nsub x { }\nA::|x();\n", {1}},
        {"a sub declared qualified", "sub A::x { }\nA::x|();\n", {0}},
        {"a package", "package Foo::Bar;\n1;\npackage main;\nFoo::Ba|r->new;\n", {0}},
        {"a package after use", "package Foo;\nuse F|oo;\n", {0}},
        {"two candidates", "package A;\nsub f { }\npackage B;\nsub f { }\nf|();\n", {1, 3}},
        {"no definition", "sub foo { }\nba|r();\n", {}},
        {"a sub in POD is none", "=pod\n\nsub foo { }\n\n=cut\nfo|o();\n", {}},
        {"a sub in a here-document is none", "print <<E;\nsub foo { }\nE\nfo|o();\n", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Definitions(c.text), c.lines) << c.what;
}

TEST(PerlDefinitionsTest, NamesInStringsCommentsAndPodGiveNoName)
{
    const Case cases[] = {
        {"a string", "sub foo { }\nprint \"fo|o\";\n", {-2}},
        {"a single-quoted string", "sub foo { }\nmy $s = 'fo|o';\n", {-2}},
        {"a comment", "sub foo { }\n# call fo|o here\n", {-2}},
        {"POD", "sub foo { }\n=head1 NAME\n\nfo|o\n\n=cut\n", {-2}},
        {"a hash key", "sub foo { }\n$h{fo|o} = 1;\n", {-2}},
        {"before a fat comma", "sub foo { }\nf(fo|o => 1);\n", {-2}},
        {"a built-in", "sub foo { }\npri|nt 1;\n", {-2}},
        {"no word at all", "sub foo { }\n  |  \n", {-2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Definitions(c.text), c.lines) << c.what;
}

TEST(PerlDefinitionsTest, VariablesFindTheNearestEnclosingDeclaration)
{
    const Case cases[] = {
        {"a my above", "my $x = 1;\nprint $|x;\n", {0}},
        {"shadowed in an inner block", "my $x = 1;\n{\n    my $x = 2;\n    print $|x;\n}\n", {2}},
        {"after the inner block the outer one",
         "my $x = 1;\n{\n    my $x = 2;\n}\nprint $|x;\n",
         {0}},
        {"a sibling block's does not reach",
         "sub a {\n    my $y;\n}\nsub b {\n    $|y;\n}\n",
         {-1}},
        {"a list declaration", "my ($a, $b, @rest) = @_;\nprint @|rest;\n", {0}},
        {"an element of an array", "my @list;\nmy $list;\n$|list[0] = 1;\n", {0}},
        {"an element of a hash", "my %h;\nmy @h;\nprint $|h{k};\n", {0}},
        {"a hash slice", "my %h;\nmy @h;\nprint @|h{qw(a b)};\n", {0}},
        {"the last index", "my @a;\nmy $a;\nprint $#|a;\n", {0}},
        {"our and local", "our $V;\nsub f {\n    local $V = 2;\n    $|V;\n}\n", {2}},
        {"a loop variable", "for my $i (1 .. 3) {\n    print $|i;\n}\n", {0}},
        {"the declaration itself", "my $|z = 1;\n", {0}},
        {"a declaration in a string is none", "my $q;\nprint \"my $q\";\n{\n    $|q;\n}\n", {0}},
        {"braces in a string do not count", "my $w;\nprint \"}\";\n$|w;\n", {0}},
        {"undeclared", "print $|nope;\n", {-1}},
        {"Perl's own", "my $x;\nprint $|_;\n", {-1}},
        {"a capture", "my $x;\nprint $|1;\n", {-1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Definitions(c.text), c.lines) << c.what;
}

TEST(PerlDefinitionsTest, ModuleFileNames)
{
    EXPECT_EQ(ModuleFileName("File::Temp"), "File/Temp.pm");
    EXPECT_EQ(ModuleFileName("strict"), "strict.pm");
    EXPECT_EQ(ModuleFileName("A::B::C"), "A/B/C.pm");
    // Text that is not a well-formed module name gives an empty string, so no path leading out of
    // the library folders can come from it.
    EXPECT_EQ(ModuleFileName("../etc"), "");
    EXPECT_EQ(ModuleFileName("Foo::"), "");
    EXPECT_EQ(ModuleFileName(""), "");
}

TEST(PerlDefinitionsTest, ModuleNameAtTheCaret)
{
    // A caret on the method in File::Temp->new gives the class before the arrow, while a method on
    // $obj gives nothing. Inside qw only the word under the caret counts. Quoted names are read
    // after use parent and use base but not after print, and the -norequire option is not a
    // module.
    const std::pair<const char*, const char*> cases[] = {
        {"use File::T|emp;", "File::Temp"},
        {"use stri|ct;", "strict"},
        {"require Foo::B|ar;", "Foo::Bar"},
        {"my $t = File::Te|mp->new;", "File::Temp"},
        {"my $t = File::Temp->ne|w;", "File::Temp"},
        {"my $t = Foo::Bar::|baz();", ""},
        {"Foo::B|ar::baz;", "Foo::Bar::baz"},
        {"use parent 'Base::Cl|ass';", "Base::Class"},
        {"use parent -norequire, 'A::|B', \"C\";", "A::B"},
        {"use base qw(One T|wo);", "Two"},
        {"use parent -noreq|uire, 'A';", ""},
        {"print 'File::T|emp';", ""},
        {"my $x|;", ""},
        {"$obj->me|thod;", ""},
    };
    for (const auto& [marked, module] : cases)
    {
        const Marked m = Unmark(marked);
        CPerlTextLines text(m.text);
        EXPECT_EQ(ModuleNameAt(text, m.line, m.column), module) << marked;
    }
}

TEST(PerlDefinitionsTest, DocumentationTopicAtTheCaret)
{
    // Each expectation is a kind, the topic to open and the word it came from. They can differ:
    // "eq" leads to a section of perlop, and $ENV{HOME} is looked up as %ENV because one element
    // belongs to the whole hash. An unknown name such as frobnicate still gives kind 'f', while
    // strings, comments and blanks leave the topic empty.
    const std::pair<const char*, PerlDocTopic> cases[] = {
        {"my @f = sp|lit /,/, $s;", {'f', "split", "split"}},
        {"print for @|ARGV;", {'v', "@ARGV", "@ARGV"}},
        {"s/a/b/ for $|_;", {'v', "$_", "$_"}},
        {"print $ENV|{HOME};", {'v', "%ENV", "%ENV"}},
        {"die $|@ if $@;", {'v', "$@", "$@"}},
        {"use File::T|emp;", {'m', "File::Temp", "File::Temp"}},
        {"my $t = File::Temp->ne|w;", {'m', "File::Temp", "File::Temp"}},
        {"i|f ($x) { }", {'s', "perlsyn/Compound Statements", "if"}},
        {"$a e|q $b;", {'s', "perlop/Equality Operators", "eq"}},
        {"$s =|~ /x/;", {'s', "perlop/Binding Operators", "=~"}},
        {"frobnicate|();", {'f', "frobnicate", "frobnicate"}},
        {"print 'spl|it';", {}},
        {"# spl|it here", {}},
        {"   |   ", {}},
    };
    for (const auto& [marked, expected] : cases)
    {
        const Marked m = Unmark(marked);
        CPerlTextLines text(m.text);
        const PerlDocTopic topic = PerlDocTopicAt(text, m.line, m.column);
        EXPECT_EQ(topic.kind, expected.kind) << marked;
        EXPECT_EQ(topic.topic, expected.topic) << marked;
        EXPECT_EQ(topic.word, expected.word) << marked;
    }
}

TEST(PerlDefinitionsTest, CrLfLinesAndTheLastLineWithoutAnEnd)
{
    CPerlTextLines text("sub a { }\r\nsub b { }");
    // Two lines, although the second has no line break at its end; the carriage return of the
    // first is not part of its text.
    ASSERT_EQ(text.GetLineCount(), 2);
    EXPECT_EQ(text.GetLine(0), "sub a { }");
    EXPECT_EQ(text.GetLine(1), "sub b { }");
    // A line number past the end gives an empty line.
    EXPECT_EQ(text.GetLine(2), "");
    std::vector<OutlineEntry> outline;
    ReadPerlOutline(text, outline);
    ASSERT_EQ(outline.size(), 2U);
    EXPECT_EQ(outline[1].line, 1);
}
} // namespace
