/*
 * Answers questions about the program and its resources from plain members that a test may change
 * at will. OpenWithDesktop notes each request first, then tries the scripted results, the address
 * rule and the disk, in that order.
 */
#include "platform/headless/HeadlessProcess.h"

#include <filesystem>
#include <system_error>

#include "os/VersionInfo.h"

CHeadlessProcessServices::CHeadlessProcessServices()
    : m_strModuleFileName("/opt/tarnel/tarnel"), m_resources{{ResourceKind::Icon, 111},
                                                             {ResourceKind::Cursor, 22900},
                                                             {ResourceKind::Bitmap, 131},
                                                             {ResourceKind::Bitmap, 132},
                                                             {ResourceKind::Bitmap, 136}},
      m_versionBlock(ProgramVersionBlock())
{
}

bool CHeadlessProcessServices::HasResource(ResourceKind kind, int id)
{
    return m_resources.count({kind, id}) != 0;
}

bool CHeadlessProcessServices::ReadVersionBlock(const std::string& path,
                                                std::vector<std::uint8_t>& block)
{
    if (!m_bHasVersionBlock || path != m_strModuleFileName)
        return false;
    block = m_versionBlock;
    return true;
}

int CHeadlessProcessServices::OpenWithDesktop(const std::string& fileOrUrl)
{
    m_opened.push_back(fileOrUrl);
    auto scripted = m_openResults.find(fileOrUrl);
    if (scripted != m_openResults.end())
        return scripted->second;
    // An empty string has no colon, so front() isn't reached for it. A leading slash marks a path
    // even with a colon in it: "mailto:x" succeeds here, while "/tmp/a:b" is looked up on disk.
    if (fileOrUrl.find(':') != std::string::npos && fileOrUrl.front() != '/')
        return kShellExecuteSuccess; // an address
    std::error_code error;
    // With the error code, exists() reports a failed lookup as false instead of throwing, which
    // ends as SE_ERR_FNF.
    return !fileOrUrl.empty() && std::filesystem::exists(fileOrUrl, error) ? kShellExecuteSuccess
                                                                           : SE_ERR_FNF;
}
