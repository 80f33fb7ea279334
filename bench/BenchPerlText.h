/*
 * Builds repeatable text by drawing weighted line templates and filling their placeholders from
 * one seeded generator, so the same target and seed give the same text.
 */
#pragma once
// The generated Perl-like text of the 100 KB and 100 MB benchmark files, shared by the
// benchmarks that load, edit and colour them.

#include <random>
#include <string>

// Perl-looking lines averaging about 22 bytes with their line ending.
inline std::string MakePerlText(std::size_t target, unsigned seed)
{
    static const char* const kWords[] = {"self", "args", "name", "value", "count", "list",
                                         "item", "key",  "line", "file",  "data",  "i",
                                         "x",    "res",  "opts", "fh",    "buf",   "n"};
    struct Template
    {
        const char* text; // W: a word, N: a number
        int weight;
    };
    // A capital W or N anywhere in a template is replaced, so neither can stand in one as literal
    // text.
    static const Template kTemplates[] = {
        {"", 2},
        {"}", 3},
        {"    }", 5},
        {"    my $W = $W->{W} || N;", 4},
        {"    $W = join(', ', map { $_->{W} } @W);", 3},
        {"sub W {", 3},
        {"    my ($self, %args) = @_;", 2},
        {"    my $W = shift;", 6},
        {"    return $W;", 5},
        {"# W the W of W", 6},
        {"    if ($W) {", 6},
        {"        $W->{W} = N;", 7},
        {"    print \"W W\\n\";", 5},
        {"    foreach my $W (@W) {", 3},
        {"        $W =~ s/W/W/g;", 3},
        {"    push @W, $W;", 5},
        {"    my %W = (W => N);", 3},
        {"        die \"no $W: $!\" unless $W;", 2},
        {"use strict;", 1},
        {"1;", 1},
    };
    int total = 0;
    for (const Template& t : kTemplates)
        total += t.weight;
    std::mt19937 rng(seed);
    std::string out;
    // The loop stops only after a whole line, so the text can pass target; the longest line, 53
    // bytes with its LF, fits in the spare 64.
    out.reserve(target + 64);
    while (out.size() < target)
    {
        // The weights add up to 75, so pick is 0 to 74 and the walk below stays inside the table.
        // A pick of 6 drops to 4, then 1, and lands on the indented brace.
        int pick = static_cast<int>(rng() % static_cast<unsigned>(total));
        const Template* t = kTemplates;
        while (pick >= t->weight)
            pick -= (t++)->weight;
        for (const char* p = t->text; *p; ++p)
        {
            if (*p == 'W')
                out += kWords[rng() % (sizeof(kWords) / sizeof(kWords[0]))];
            else if (*p == 'N')
                out += std::to_string(rng() % 1000);
            else
                out += *p;
        }
        out += '\n';
    }
    return out;
}
