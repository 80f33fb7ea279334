#pragma once
// The per-user profile: settings by section and entry. Sections are paths whose parts are
// separated by a backslash ("Editor\Find"); "/" is taken as a separator too. Values are text;
// integers are stored as their decimal text.
//
// The store is a small abstract class; the application installs one at start-up (the Qt one
// on QSettings in the program, the in-memory one in tests).

#include <optional>
#include <string>

class IProfile
{
public:
    IProfile() = default;
    IProfile(const IProfile&) = delete;
    IProfile& operator=(const IProfile&) = delete;
    virtual ~IProfile() = default;

    // section is normalised: parts separated by single "/", none at either end, and may be
    // empty (entries outside any section). entry is never empty and holds no separator.
    virtual std::optional<std::string> ReadValue(const std::string& section,
                                                 const std::string& entry) = 0;
    virtual bool WriteValue(const std::string& section, const std::string& entry,
                            const std::string& value) = 0;
};

// The installed store, or null.
IProfile* Profile();

// The stored integer, or nDefault when the entry is missing, is not a decimal integer or
// there is no store.
int GetProfileInt(const std::string& section, const std::string& entry, int nDefault);
std::string GetProfileString(const std::string& section, const std::string& entry,
                             const std::string& strDefault = std::string());
// False when there is no store, the entry name is empty or holds a separator (\ or /),
// or the store fails.
bool WriteProfileInt(const std::string& section, const std::string& entry, int nValue);
bool WriteProfileString(const std::string& section, const std::string& entry,
                        const std::string& value);

// "Editor\Find" -> "Editor/Find"; doubled and outer separators dropped.
std::string NormalizeProfileSection(const std::string& section);
