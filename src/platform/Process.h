#pragma once
// Process services: the program's own file and resources, its version block, and handing a
// file or address to the desktop's default program. The backend (installed once) answers
// what the system knows; the program decides what to do with it.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Types.h"

class CWnd;

using HINSTANCE = std::uintptr_t;
using HICON = std::uintptr_t;
using HCURSOR = std::uintptr_t;

// The program's module handle. The program is one module loaded nowhere in particular, so
// its handle is a fixed value, the one a program file of the original platform loads at.
constexpr HINSTANCE kProgramInstance = 0x400000;

// Results of ShellExecute: above 32 means the file was handed on.
constexpr int SE_ERR_FNF = 2;          // the file does not exist
constexpr int SE_ERR_PNF = 3;          // its folder does not exist
constexpr int SE_ERR_ACCESSDENIED = 5; // this user may not read it
constexpr int SE_ERR_NOASSOC = 31;     // no program takes it
constexpr int kShellExecuteSuccess = 42;

// The standard arrow cursor's resource id.
constexpr int IDC_ARROW = 32512;

enum class ResourceKind
{
    Icon,
    Cursor,
    Bitmap,
};

class IProcessServices
{
public:
    IProcessServices() = default;
    IProcessServices(const IProcessServices&) = delete;
    IProcessServices& operator=(const IProcessServices&) = delete;
    virtual ~IProcessServices() = default;

    // The absolute path of the running program file; empty when it cannot be told.
    virtual std::string GetModuleFileName() = 0;
    // Whether the program file holds resource `id` of this kind.
    virtual bool HasResource(ResourceKind kind, int id) = 0;
    // The version-information block of the file at path; false when it has none.
    virtual bool ReadVersionBlock(const std::string& path, std::vector<std::uint8_t>& block) = 0;
    // Opens a local file (an absolute path) or an address ("https:", "mailto:") with the
    // desktop's default program. Answers as ShellExecute: above 32 on success, else an
    // SE_ERR_ code (SE_ERR_FNF for a file that does not exist).
    virtual int OpenWithDesktop(const std::string& fileOrUrl) = 0;
    // Whether the desktop has a program that opens this kind of file (an HTML help file);
    // false when handing it on would show nothing.
    virtual bool HasDesktopProgramFor(const std::string& path)
    {
        (void)path;
        return true;
    }
};

// The installed backend, or null.
IProcessServices* ProcessServices();

// The program's module handle (kProgramInstance).
HINSTANCE AfxGetInstanceHandle();

// The full name of the module's file: module 0 or kProgramInstance is the program. Empty
// for any other module or without a backend.
std::string GetModuleFileName(HINSTANCE module);

// A handle of the program's icon or cursor `id`; 0 when the module does not hold it. The
// handle only tells that the resource is there; the backends load the pictures themselves.
HICON LoadIcon(HINSTANCE module, int id);
HCURSOR LoadCursor(HINSTANCE module, int id);

// Hands `file` to the desktop with its default verb, shown normally. owner is the window
// the desktop may put its own messages over (may be null). Answers as
// IProcessServices::OpenWithDesktop; SE_ERR_NOASSOC without a backend.
int ShellExecute(CWnd* owner, const std::string& file);
// IProcessServices::HasDesktopProgramFor; false without a backend.
bool HasDesktopProgramFor(const std::string& file);

// The size of the version block of the file at path, 0 when it has none.
DWORD GetFileVersionInfoSize(const char* path);
// Copies the block into data (size bytes, at least the block's size).
bool GetFileVersionInfo(const char* path, DWORD size, void* data);
