// Speed of the Perl colourer over a few MB of real Perl, line by line as the view calls it.

#include "perl/PerlParser.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

constexpr std::size_t WantedBytes = 4u << 20;

// The machine's Perl files, or a generated script when it has none.
std::string LoadPerlText()
{
    std::string text;
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(
             "/usr/share/perl", std::filesystem::directory_options::skip_permission_denied, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec) &&
            (it->path().extension() == ".pm" || it->path().extension() == ".pl"))
            files.push_back(it->path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files)
    {
        if (text.size() >= WantedBytes)
            break;
        std::ifstream in(file, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        text += s.str();
        text += '\n';
    }
    const char* sample = "sub handler {\n"
                         "    my ($self, %args) = @_;  # options\n"
                         "    foreach my $key (sort keys %args) {\n"
                         "        print \"$key => $args{$key}\\n\" if defined $args{$key};\n"
                         "    }\n"
                         "    /* not really Perl */ return 0x1F + 3.14;\n"
                         "}\n";
    while (text.size() < WantedBytes)
        text += sample;
    return text;
}

const std::vector<std::string>& Lines()
{
    static const std::vector<std::string> s_lines = []
    {
        std::vector<std::string> lines;
        const std::string text = LoadPerlText();
        std::size_t from = 0;
        for (std::size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1)
            lines.push_back(text.substr(from, at - from));
        lines.push_back(text.substr(from));
        return lines;
    }();
    return s_lines;
}

std::size_t TotalBytes(const std::vector<std::string>& lines)
{
    std::size_t bytes = 0;
    for (const std::string& line : lines)
        bytes += line.size() + 1;
    return bytes;
}

// A drawing call per line, with the run array the view gives (3 * length entries).
void BM_PerlParseLinesWithRuns(benchmark::State& state)
{
    const std::vector<std::string>& lines = Lines();
    std::size_t longest = 0;
    for (const std::string& line : lines)
        longest = std::max(longest, line.size());
    std::vector<TextBlock> runs(3 * longest + 3);
    for (auto _ : state)
    {
        ParseCookie cookie = 0;
        for (const std::string& line : lines)
        {
            int count = 0;
            cookie = ParsePerlLine(cookie, line.data(), static_cast<int>(line.size()), runs.data(),
                                   count);
            benchmark::DoNotOptimize(count);
        }
        benchmark::DoNotOptimize(cookie);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * TotalBytes(lines)));
}
BENCHMARK(BM_PerlParseLinesWithRuns)->Unit(benchmark::kMillisecond);

// The cache fill: state only, no runs and no word lookup.
void BM_PerlParseLinesStateOnly(benchmark::State& state)
{
    const std::vector<std::string>& lines = Lines();
    for (auto _ : state)
    {
        ParseCookie cookie = 0;
        for (const std::string& line : lines)
        {
            int count = 0;
            cookie =
                ParsePerlLine(cookie, line.data(), static_cast<int>(line.size()), nullptr, count);
        }
        benchmark::DoNotOptimize(cookie);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * TotalBytes(lines)));
}
BENCHMARK(BM_PerlParseLinesStateOnly)->Unit(benchmark::kMillisecond);

} // namespace
