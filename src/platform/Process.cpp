/*
 * Puts plain functions in front of the installed process service and gives a fixed failure answer
 * where there is none. Icon and cursor loads share one helper, which checks the module, asks
 * whether the resource exists and then computes a number instead of loading anything.
 */
#include "platform/Process.h"

#include <cstring>

#include "platform/PlatformServices.h"

namespace
{
bool IsProgramModule(HINSTANCE module)
{
    return module == 0 || module == kProgramInstance;
}

// A handle that is not null and differs by kind and id.
std::uintptr_t ResourceHandle(ResourceKind kind, int id)
{
    // Adding 1 to the kind keeps the first kind with id 0 from giving 0, which means failure.
    // Cursor 32512 gives 0x02007F00. Only the low 16 bits of the id count.
    return (static_cast<std::uintptr_t>(kind) + 1) << 24 | static_cast<std::uint16_t>(id);
}

std::uintptr_t LoadResource(HINSTANCE module, ResourceKind kind, int id)
{
    if (!ProcessServices() || !IsProgramModule(module) || !ProcessServices()->HasResource(kind, id))
        return 0;
    return ResourceHandle(kind, id);
}
} // namespace

IProcessServices* ProcessServices()
{
    return Services().pProcess;
}

HINSTANCE AfxGetInstanceHandle()
{
    return kProgramInstance;
}

std::string GetModuleFileName(HINSTANCE module)
{
    if (!ProcessServices() || !IsProgramModule(module))
        return std::string();
    return ProcessServices()->GetModuleFileName();
}

HICON LoadIcon(HINSTANCE module, int id)
{
    return LoadResource(module, ResourceKind::Icon, id);
}

HCURSOR LoadCursor(HINSTANCE module, int id)
{
    return LoadResource(module, ResourceKind::Cursor, id);
}

int ShellExecute(CWnd* owner, const std::string& file)
{
    (void)owner; // the desktop places its own windows
    if (!ProcessServices())
        return SE_ERR_NOASSOC;
    return ProcessServices()->OpenWithDesktop(file);
}

bool HasDesktopProgramFor(const std::string& file)
{
    return ProcessServices() && ProcessServices()->HasDesktopProgramFor(file);
}

// Reads the whole block just to measure it; an empty block answers 0, like none at all.
DWORD GetFileVersionInfoSize(const char* path)
{
    std::vector<std::uint8_t> block;
    IProcessServices* services = ProcessServices();
    if (!path || !services || !services->ReadVersionBlock(path, block))
        return 0;
    return static_cast<DWORD>(block.size());
}

bool GetFileVersionInfo(const char* path, DWORD size, void* data)
{
    // Reads the block afresh, so size is checked against the file as it is now. A larger buffer is
    // accepted, and its bytes past the block stay unwritten.
    std::vector<std::uint8_t> block;
    IProcessServices* services = ProcessServices();
    if (!path || !data || !services || !services->ReadVersionBlock(path, block) || block.empty() ||
        size < block.size())
        return false;
    std::memcpy(data, block.data(), block.size());
    return true;
}
