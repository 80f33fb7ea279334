#pragma once
// The machine's Perl library as benchmark text: its .pm files in name order, and Perl text of
// a given size made of them (repeated as often as needed), or of generated Perl-like lines
// where the library is missing.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <system_error>
#include <vector>

inline std::vector<std::filesystem::path> PerlLibraryFiles()
{
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator("/usr/share/perl", ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".pm")
            files.push_back(it->path());
    std::sort(files.begin(), files.end());
    return files;
}

namespace bench
{
// Sizes every file benchmark runs at, side by side.
constexpr std::size_t kCorpusSizes[] = {100u << 10, 10u << 20, 100u << 20};
inline const char* CorpusLabel(int size)
{
    static const char* const kLabels[] = {"100KB", "10MB", "100MB"};
    return kLabels[size];
}

// Perl-looking lines averaging about 22 bytes with their line ending.
inline std::string GeneratedPerlText(std::size_t target, unsigned seed)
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

// About `bytes` of the machine's Perl files with their own line ends, ending on a whole line.
inline std::string MachinePerlText(std::size_t bytes)
{
    static const std::string library = []
    {
        std::string text;
        for (const auto& path : PerlLibraryFiles())
        {
            std::ifstream in(path, std::ios::binary);
            text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            if (!text.empty() && text.back() != '\n')
                text += '\n';
        }
        return text.size() >= (64u << 10) ? text : GeneratedPerlText(32u << 20, 2024u);
    }();
    std::string text;
    text.reserve(bytes + library.size());
    while (text.size() < bytes)
        text += library;
    std::size_t cut = text.rfind('\n', bytes);
    text.resize(cut == std::string::npos ? bytes : cut + 1);
    return text;
}
} // namespace bench
