/*
 * Stands in for the help viewer by noting each requested path and returning a shell-style code;
 * only ShowHelpWindow consults m_results.
 */
#include "platform/headless/HeadlessHelpWindow.h"

#include <filesystem>
#include <system_error>

#include "platform/Process.h"

int CRecordedHelpWindows::ShowHelpWindow(const std::string& path)
{
    m_shown.push_back(path);
    auto scripted = m_results.find(path);
    if (scripted != m_results.end())
        return scripted->second;
    // With the error_code overload a failed lookup counts as missing instead of throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) ? kShellExecuteSuccess : SE_ERR_FNF;
}

int CRecordedHelpWindows::ShowHelpPage(const std::string& path)
{
    m_pages.push_back(path);
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) ? kShellExecuteSuccess : SE_ERR_FNF;
}
