#pragma once
// VersionBlockReader: reads the running program file's version block once and answers its
// product version text.

#include <cstdint>
#include <string>
#include <vector>

class VersionBlockReader
{
public:
    VersionBlockReader();
    VersionBlockReader(const VersionBlockReader&) = delete;
    VersionBlockReader& operator=(const VersionBlockReader&) = delete;
    ~VersionBlockReader() = default;

    // The "ProductVersion" text of the US English Unicode table, as stored (trailing spaces
    // included); empty when the program has no version block or the text is missing.
    std::string GetProductVersion() const;
    bool IsRead() const { return m_bRead; }

private:
    std::string m_strFileName;
    std::vector<std::uint8_t> m_block; // empty when there is none
    bool m_bRead = false;
};
