#pragma once
// Process services for tests: the program's path, its resources, its version block and the
// desktop's answers are set by the test; every file handed to the desktop is recorded.

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/Process.h"

class CHeadlessProcessServices final : public IProcessServices
{
public:
    // Starts as the program at /opt/tarnel/tarnel with icon 111, cursor 22900, bitmaps 131,
    // 132 and 136 and the program's own version block.
    CHeadlessProcessServices();

    std::string GetModuleFileName() override { return m_strModuleFileName; }
    bool HasResource(ResourceKind kind, int id) override;
    bool ReadVersionBlock(const std::string& path, std::vector<std::uint8_t>& block) override;
    // The scripted answer for the file when there is one; otherwise success for a file or
    // folder that exists on disk or an address with a scheme, SE_ERR_FNF for anything else.
    int OpenWithDesktop(const std::string& fileOrUrl) override;
    bool HasDesktopProgramFor(const std::string&) override { return m_bDesktopHasProgram; }

    std::string m_strModuleFileName;
    std::set<std::pair<ResourceKind, int>> m_resources;
    bool m_bHasVersionBlock = true;
    std::vector<std::uint8_t> m_versionBlock; // answered for the program's own path
    std::map<std::string, int> m_openResults;
    bool m_bDesktopHasProgram = true;
    std::vector<std::string> m_opened; // every file or address handed on, in order
};
