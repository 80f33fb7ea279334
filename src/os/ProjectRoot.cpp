/*
 * Climbs from a folder towards "/" and returns the first one holding a name in kMarkers, the list
 * both public functions share.
 */
#include "os/ProjectRoot.h"

#include <array>
#include <string_view>
#include <sys/stat.h>

namespace
{
constexpr std::array<std::string_view, 5> kMarkers = {".git", "Makefile.PL", "Build.PL",
                                                      "cpanfile", "dist.ini"};

bool Exists(const std::string& path)
{
    // lstat, so a marker that is a dangling link counts too.
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

std::string WithoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}
} // namespace

bool IsProjectMarkerName(const std::string& name)
{
    for (std::string_view marker : kMarkers)
        if (name == marker)
            return true;
    return false;
}

std::string FindProjectRoot(const std::string& documentFolder)
{
    const std::string start = WithoutTrailingSlashes(documentFolder);
    // An empty or relative path is not climbed and comes back without its trailing slashes.
    if (start.empty() || start.front() != '/')
        return start;
    std::string folder = start;
    for (;;)
    {
        const std::string prefix = folder == "/" ? "/" : folder + "/";
        for (std::string_view marker : kMarkers)
            if (Exists(prefix + std::string(marker)))
                return folder;
        if (folder == "/")
            return start;
        const size_t slash = folder.find_last_of('/');
        // For "/a" the slash is at 0, where substr would give an empty name instead of "/".
        folder = slash == 0 ? "/" : folder.substr(0, slash);
    }
}
