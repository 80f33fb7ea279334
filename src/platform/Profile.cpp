/*
 * Reads and writes settings through the installed profile. Numbers travel as decimal text through
 * the string functions, which check the entry name and bring the section to one spelling before
 * the profile sees it. A failed read gives the caller's default, a failed write false.
 */
#include "platform/Profile.h"

#include <charconv>

#include "platform/PlatformServices.h"

namespace
{
// An entry names one value: it may not be empty nor look like a path.
bool IsEntryName(const std::string& entry)
{
    return !entry.empty() && entry.find_first_of("/\\") == std::string::npos;
}
} // namespace

IProfile* Profile()
{
    return Services().pProfile;
}

std::string NormalizeProfileSection(const std::string& section)
{
    // Both kinds of slash become '/', and leading, doubled and trailing ones vanish: "\A\\B/"
    // gives "A/B", and a section of slashes alone gives an empty name.
    std::string out;
    out.reserve(section.size());
    for (char c : section)
    {
        if (c == '\\' || c == '/')
        {
            if (!out.empty() && out.back() != '/')
                out += '/';
        }
        else
            out += c;
    }
    // One removal is enough, since the loop never writes two separators in a row.
    if (!out.empty() && out.back() == '/')
        out.pop_back();
    return out;
}

int GetProfileInt(const std::string& section, const std::string& entry, int nDefault)
{
    const std::string text = GetProfileString(section, entry);
    int value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    auto [end, ec] = std::from_chars(first, last, value);
    // The whole text must be one number that fits an int: "-5" is read, while "12x", " 12", "+5"
    // and an overflowing value give the default.
    if (text.empty() || ec != std::errc() || end != last)
        return nDefault;
    return value;
}

std::string GetProfileString(const std::string& section, const std::string& entry,
                             const std::string& strDefault)
{
    if (!Profile() || !IsEntryName(entry))
        return strDefault;
    std::optional<std::string> value =
        Profile()->ReadValue(NormalizeProfileSection(section), entry);
    // A stored empty string is still a value and is returned as such; only a missing one gives the
    // default.
    return value ? *value : strDefault;
}

bool WriteProfileInt(const std::string& section, const std::string& entry, int nValue)
{
    return WriteProfileString(section, entry, std::to_string(nValue));
}

bool WriteProfileString(const std::string& section, const std::string& entry,
                        const std::string& value)
{
    if (!Profile() || !IsEntryName(entry))
        return false;
    return Profile()->WriteValue(NormalizeProfileSection(section), entry, value);
}
