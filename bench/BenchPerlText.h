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
    out.reserve(target + 64);
    while (out.size() < target)
    {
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

// Perl text for the benchmarks: real Perl from the machine's library, in a small and a huge
// (100 MB) size, with CR LF line ends.

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace bench_text
{
// Real Perl from the machine's library, about `bytes` long, with CR LF line ends. Falls back
// to generated Perl-like text when the library is missing.
inline std::string PerlCorpus(std::size_t bytes)
{
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator("/usr/share/perl", ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".pm")
            files.push_back(it->path());
    std::sort(files.begin(), files.end());
    std::string text;
    for (const auto& path : files)
    {
        std::ifstream in(path, std::ios::binary);
        std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (char c : body)
        {
            if (c == '\n')
                text += "\r\n";
            else if (c != '\r')
                text += c;
        }
        if (text.size() >= bytes)
            break;
    }
    while (text.size() < bytes)
        text += "sub f { my ($x, $y) = @_; # add\r\n\treturn $x + 0x1F + \"str\"; }\r\n";
    // End on a whole line.
    const std::size_t cut = text.rfind("\r\n", bytes);
    text.resize(cut == std::string::npos ? bytes : cut);
    return text;
}

inline const std::string& SmallText()
{
    static const std::string text = PerlCorpus(100 * 1024);
    return text;
}

inline const std::string& HugeText()
{
    static const std::string text = []
    {
        std::string t;
        const std::string& piece = SmallText();
        t.reserve(100u * 1024u * 1024u + piece.size() + 2);
        while (t.size() < 100u * 1024u * 1024u)
        {
            t += piece;
            t += "\r\n";
        }
        return t;
    }();
    return text;
}

} // namespace bench_text
