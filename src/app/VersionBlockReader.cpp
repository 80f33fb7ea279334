/*
 * Loads the version block of the program's own file in the constructor and looks up the product
 * version text in it on request.
 */
#include "app/VersionBlockReader.h"

#include "os/VersionInfo.h"
#include "platform/Process.h"

namespace
{
constexpr const char* kProductVersionPath = "\\StringFileInfo\\040904b0\\ProductVersion";
} // namespace

VersionBlockReader::VersionBlockReader() : m_strFileName(GetModuleFileName(0))
{
    const DWORD size = GetFileVersionInfoSize(m_strFileName.c_str());
    // Size 0 means no block: m_bRead stays false and GetProductVersion answers an empty string.
    if (size == 0)
        return;
    m_block.resize(size);
    m_bRead = GetFileVersionInfo(m_strFileName.c_str(), size, m_block.data());
}

std::string VersionBlockReader::GetProductVersion() const
{
    if (!m_bRead)
        return std::string();
    const void* value = nullptr;
    UINT length = 255;
    if (!VerQueryValue(m_block.data(), m_block.size(), kProductVersionPath, &value, &length))
        return std::string();
    return VersionTextToString(value, length);
}
