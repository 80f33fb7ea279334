#pragma once
// A profile kept in memory, for tests. Sections arrive normalised (see Profile.h).

#include <map>
#include <utility>

#include "platform/Profile.h"

class CMemoryProfile final : public IProfile
{
public:
    std::optional<std::string> ReadValue(const std::string& section,
                                         const std::string& entry) override;
    bool WriteValue(const std::string& section, const std::string& entry,
                    const std::string& value) override;

    // Everything stored, keyed by (section, entry).
    const std::map<std::pair<std::string, std::string>, std::string>& Values() const
    {
        return m_values;
    }
    // Makes every following write fail, as a store that cannot be written would.
    void SetReadOnly(bool bReadOnly) { m_bReadOnly = bReadOnly; }

private:
    std::map<std::pair<std::string, std::string>, std::string> m_values;
    bool m_bReadOnly = false;
};
