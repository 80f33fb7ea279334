/*
 * Keeps a small text file of path and encoding pairs, ordered from oldest to newest. Lookups and
 * updates both parse the whole file first; an update then changes the list in memory and writes
 * the file anew, so lines the parser skipped are gone after the next update.
 */
#include "perl/EncodingMemory.h"

#include <string_view>
#include <vector>

#include "os/File.h"
#include "os/PrivateFiles.h"

namespace
{
constexpr std::size_t kMaxStoreBytes = 4u << 20;
constexpr std::string_view kUtf8Name = "utf-8";
constexpr std::string_view k1252Name = "windows-1252";

std::string StorePath()
{
    const std::string folder = UserStateFolder();
    return folder.empty() ? std::string() : folder + "/encodings";
}

struct Entry
{
    TextEncoding encoding;
    std::string path;
};

// The store's entries in order; lines it does not understand are left out.
std::vector<Entry> ReadStore(const std::string& store)
{
    std::vector<Entry> entries;
    std::string text;
    if (store.empty() || !ReadSmallFile(store, text, kMaxStoreBytes))
        return entries;
    std::string_view rest(text);
    while (!rest.empty())
    {
        const std::size_t end = rest.find('\n');
        // Without a final newline end is npos, and substr then takes all that is left as the last
        // line.
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        const std::size_t tab = line.find('\t');
        // Only the first tab splits the line, so a path may contain tabs itself. A line with no
        // path, or one not starting at the root, is skipped.
        if (tab == std::string_view::npos || tab + 1 >= line.size() || line[tab + 1] != '/')
            continue;
        const std::string_view name = line.substr(0, tab);
        if (name != kUtf8Name && name != k1252Name)
            continue;
        entries.push_back({name == kUtf8Name ? TextEncoding::Utf8 : TextEncoding::Windows1252,
                           std::string(line.substr(tab + 1))});
    }
    return entries;
}
} // namespace

bool FindRememberedEncoding(const std::string& fullPath, TextEncoding& encoding)
{
    if (fullPath.empty())
        return false;
    const std::vector<Entry> entries = ReadStore(StorePath());
    // Searched from the newest end, so the later line wins if a path stands there twice. With no
    // match, encoding is left untouched.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (it->path == fullPath)
        {
            encoding = it->encoding;
            return true;
        }
    return false;
}

bool RememberEncoding(const std::string& fullPath, TextEncoding encoding)
{
    // A line of the store holds one path that starts at the root.
    if (fullPath.empty() || fullPath[0] != '/' || fullPath.find('\n') != std::string::npos)
        return false;
    const std::string store = StorePath();
    if (store.empty())
        return false;
    std::vector<Entry> entries = ReadStore(store);
    // The old line goes before the new one is added, so a repeated choice moves to the newest end
    // instead of standing twice.
    std::erase_if(entries, [&](const Entry& e) { return e.path == fullPath; });
    entries.push_back({encoding, fullPath});
    const std::size_t keep = static_cast<std::size_t>(kMaxRememberedEncodings);
    // Cuts from the front, where the oldest are: 1001 entries lose the first one.
    if (entries.size() > keep)
        entries.erase(entries.begin(), entries.end() - static_cast<std::ptrdiff_t>(keep));
    std::string text;
    for (const Entry& e : entries)
    {
        text += e.encoding == TextEncoding::Utf8 ? kUtf8Name : k1252Name;
        text += '\t';
        text += e.path;
        text += '\n';
    }
    return WriteFileAtomically(store, text);
}
