#pragma once
// Process services on Qt: the program file is the running executable, its resources are the
// pictures built into the backend, its version block is the one the build made, and the
// desktop opens files and addresses through QDesktopServices.

#include "platform/Process.h"

class CQtProcessServices final : public IProcessServices
{
public:
    std::string GetModuleFileName() override;
    bool HasResource(ResourceKind kind, int id) override;
    bool ReadVersionBlock(const std::string& path, std::vector<std::uint8_t>& block) override;
    int OpenWithDesktop(const std::string& fileOrUrl) override;
    // A desktop program for HTML files: xdg-open with a default program for the file's
    // type (or a $BROWSER for it to use).
    bool HasDesktopProgramFor(const std::string& path) override;
};
