/*
 * Decides whether a file lies in or below a folder from the user's list, and converts such lists
 * to and from text. Both sides of the comparison go through realpath first, so the prefix test
 * sees only resolved absolute paths. A list has two text forms, one folder per line or a single
 * escaped line with colons, and neither conversion looks at the disk. No state is kept between
 * calls.
 */
#include "os/TrustedFolders.h"

#include <climits>
#include <cstdlib>

#include <sys/stat.h>

#include "os/File.h"

std::string CanonicalFolder(const std::string& folder)
{
    if (folder.empty())
        return {};
    char resolved[PATH_MAX];
    if (::realpath(folder.c_str(), resolved) == nullptr)
        return {};
    struct stat st;
    // realpath also succeeds for a plain file, so the type needs its own test.
    if (::stat(resolved, &st) != 0 || !S_ISDIR(st.st_mode))
        return {};
    std::string out = resolved;
    while (out.size() > 1 && out.back() == '/')
        out.pop_back();
    return out;
}

bool FolderIsWithin(const std::string& folder, const std::string& trusted)
{
    if (folder.empty() || trusted.empty())
        return false;
    // "/" is the one canonical path that ends in a slash, so the boundary test below would fail
    // for it: in "/a" the character at index 1 is 'a'.
    if (trusted == "/")
        return folder[0] == '/';
    // With "/a/b" trusted, "/a/bc" passes the prefix comparison but has 'c' at index 4, so it is
    // refused.
    return folder.compare(0, trusted.size(), trusted) == 0 &&
           (folder.size() == trusted.size() || folder[trusted.size()] == '/');
}

bool IsInTrustedFolder(const std::string& filePath, const std::vector<std::string>& trusted)
{
    if (filePath.empty() || trusted.empty())
        return false;
    const std::string folder = CanonicalFolder(FolderOfPath(filePath));
    if (folder.empty())
        return false;
    // A listed folder that no longer resolves becomes an empty string, which FolderIsWithin
    // refuses.
    for (const std::string& t : trusted)
        if (FolderIsWithin(folder, CanonicalFolder(t)))
            return true;
    return false;
}

std::vector<std::string> ParseFolderList(const std::string& text)
{
    std::vector<std::string> folders;
    std::size_t from = 0;
    while (from <= text.size())
    {
        std::size_t at = text.find('\n', from);
        if (at == std::string::npos)
            at = text.size();
        std::string line = text.substr(from, at - from);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            folders.push_back(line);
        from = at + 1;
    }
    return folders;
}

std::string FormatFolderList(const std::vector<std::string>& folders)
{
    std::string text;
    for (const std::string& f : folders)
        if (!f.empty())
            text += (text.empty() ? "" : "\n") + f;
    return text;
}

std::string JoinFolderField(const std::vector<std::string>& folders)
{
    std::string text;
    for (const std::string& f : folders)
    {
        if (!text.empty())
            text += ':';
        for (char c : f)
        {
            if (c == ':' || c == '\\')
                text += '\\';
            text += c;
        }
    }
    return text;
}

std::vector<std::string> SplitFolderField(const std::string& text)
{
    std::vector<std::string> folders;
    std::string current;
    // Ends the current name: trims spaces and tabs around it and drops it if nothing else is left.
    auto flush = [&]()
    {
        const std::size_t first = current.find_first_not_of(" \t");
        const std::size_t last = current.find_last_not_of(" \t");
        if (first != std::string::npos)
            folders.push_back(current.substr(first, last - first + 1));
        current.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        // The escaped character is taken as it is, so "a\:b" stays one name, "a:b". A lone
        // backslash at the very end is kept.
        if (c == '\\' && i + 1 < text.size())
            current += text[++i];
        else if (c == ':')
            flush();
        else if (c != '\n' && c != '\r')
            current += c;
    }
    // The last name has no ":" after it.
    flush();
    return folders;
}
