/*
 * Stores values in a map by exact section and entry; writing an existing pair replaces its value,
 * and read-only mode refuses writes while reads still work.
 */
#include "platform/headless/HeadlessProfile.h"

std::optional<std::string> CMemoryProfile::ReadValue(const std::string& section,
                                                     const std::string& entry)
{
    auto it = m_values.find({section, entry});
    if (it == m_values.end())
        return std::nullopt;
    return it->second;
}

bool CMemoryProfile::WriteValue(const std::string& section, const std::string& entry,
                                const std::string& value)
{
    if (m_bReadOnly)
        return false;
    m_values[{section, entry}] = value;
    return true;
}
