#pragma once
// The texts the benchmarks edit: about 100 KB of real Perl from the machine's library (CR LF
// line ends), and the same repeated to 100 MB.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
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

} // namespace

// HugeText with `matches` of its lines, spread evenly, starting with the marker "$xMARKx; ":
// every `every`-th line, the first of them line every - 1 (from 0).
inline std::string MarkedHugeText(int matches, std::size_t& every)
{
    const std::string& huge = HugeText();
    std::size_t lines = 1;
    for (char c : huge)
        lines += c == '\n';
    every = lines / static_cast<std::size_t>(matches);
    std::string text;
    text.reserve(huge.size() + static_cast<std::size_t>(matches) * 12);
    std::size_t line = 0;
    for (std::size_t at = 0; at < huge.size();)
    {
        std::size_t eol = huge.find('\n', at);
        eol = eol == std::string::npos ? huge.size() : eol + 1;
        if (++line % every == 0 && line / every <= static_cast<std::size_t>(matches))
            text += "$xMARKx; ";
        text.append(huge, at, eol - at);
        at = eol;
    }
    return text;
}
