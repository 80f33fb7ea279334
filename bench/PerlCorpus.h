#pragma once
// The machine's Perl library as benchmark text: its .pm files in name order, and Perl text of
// a given size made of them (repeated as often as needed), or of generated Perl-like lines
// where the library is missing.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "BenchPerlText.h"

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
        return text.size() >= (64u << 10) ? text : MakePerlText(32u << 20, 2024u);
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
