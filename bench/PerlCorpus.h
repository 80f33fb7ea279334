#pragma once
// The machine's Perl library as benchmark text: its .pm files in name order.

#include <algorithm>
#include <filesystem>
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
