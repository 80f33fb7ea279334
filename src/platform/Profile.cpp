/*
 * Reads and writes settings through one process-wide store pointer. The string functions check the
 * store and entry name, normalise the section and call the store; the integer functions convert to
 * and from text on top of them. Until SetProfile installs a store, reads give the default and
 * writes return false.
 */
#include "platform/Profile.h"

#include <charconv>

namespace
{
IProfile* s_pProfile = nullptr;

// An entry names one value: it may not be empty nor look like a path.
bool IsEntryName(const std::string& entry)
{
    return !entry.empty() && entry.find_first_of("/\\") == std::string::npos;
}
} // namespace

IProfile* Profile()
{
    return s_pProfile;
}

void SetProfile(IProfile* profile)
{
    // The pointer is borrowed: nothing here deletes it, so the store must outlive its use.
    s_pProfile = profile;
}

std::string NormalizeProfileSection(const std::string& section)
{
    std::string out;
    out.reserve(section.size());
    for (char c : section)
    {
        if (c == '\\' || c == '/')
        {
            // Kept only after a name, so "/A//B/" becomes "A/B/" here and loses its last separator
            // below.
            if (!out.empty() && out.back() != '/')
                out += '/';
        }
        else
            out += c;
    }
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
    // The whole text must be a number that fits an int: "12px" stops early and gives nDefault.
    if (text.empty() || ec != std::errc() || end != last)
        return nDefault;
    return value;
}

std::string GetProfileString(const std::string& section, const std::string& entry,
                             const std::string& strDefault)
{
    if (!s_pProfile || !IsEntryName(entry))
        return strDefault;
    std::optional<std::string> value =
        s_pProfile->ReadValue(NormalizeProfileSection(section), entry);
    // A stored empty string counts as a value and is returned as it is.
    return value ? *value : strDefault;
}

bool WriteProfileInt(const std::string& section, const std::string& entry, int nValue)
{
    return WriteProfileString(section, entry, std::to_string(nValue));
}

bool WriteProfileString(const std::string& section, const std::string& entry,
                        const std::string& value)
{
    if (!s_pProfile || !IsEntryName(entry))
        return false;
    return s_pProfile->WriteValue(NormalizeProfileSection(section), entry, value);
}
