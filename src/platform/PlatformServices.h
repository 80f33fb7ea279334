#pragma once
// Every service a backend provides, installed together: the Qt program installs one set at
// its start, a test one set of headless twins. A service left null is not provided (a getter
// then answers null, except Graphics(), which needs one). The dialog, print and link services
// are the framework's interfaces: named here only, so the platform needs no framework header.

class IChildProcesses;
class IClipboard;
class ICommonDialogs;
class IDialogBackend;
class IDragDrop;
class IEndSignalWatch;
class IFileWatchService;
class IGraphics;
class IHelpWindows;
class IHyperLinks;
class IInstanceBackend;
class IMessageBoxes;
class IPopupMenus;
class IPopupWindows;
class IPrintSystem;
class IProcessServices;
class IProfile;
class IWindowSystem;

struct PlatformServices
{
    IGraphics* pGraphics = nullptr;
    IWindowSystem* pWindowSystem = nullptr;
    IProfile* pProfile = nullptr;
    IMessageBoxes* pMessageBoxes = nullptr;
    ICommonDialogs* pCommonDialogs = nullptr;
    IDialogBackend* pDialogs = nullptr;
    IPopupMenus* pPopupMenus = nullptr;
    IClipboard* pClipboard = nullptr;
    IDragDrop* pDragDrop = nullptr;
    IPrintSystem* pPrintSystem = nullptr;
    IProcessServices* pProcess = nullptr;
    IInstanceBackend* pInstance = nullptr;
    IPopupWindows* pPopupWindows = nullptr;
    IHyperLinks* pHyperLinks = nullptr;
    IChildProcesses* pChildProcesses = nullptr;
    IFileWatchService* pFileWatch = nullptr;
    IHelpWindows* pHelpWindows = nullptr;
    IEndSignalWatch* pEndSignalWatch = nullptr;

    bool operator==(const PlatformServices&) const = default;
};

// The set in use (all null before a backend installs one).
const PlatformServices& Services();
// Puts `services` in use and returns the set it replaces, so that the caller can put that
// back.
PlatformServices InstallServices(const PlatformServices& services);

// Takes a window system that goes, and the profile it owns (may be null), out of the set in
// use, so that nothing reaches them once they are gone.
void WithdrawWindowSystem(const IWindowSystem* system, const IProfile* profile);

// Installs a set for the lifetime of the object, then puts back the set it found.
class CServicesScope
{
public:
    explicit CServicesScope(const PlatformServices& services)
        : m_previous(InstallServices(services))
    {
    }
    ~CServicesScope() { InstallServices(m_previous); }
    CServicesScope(const CServicesScope&) = delete;
    CServicesScope& operator=(const CServicesScope&) = delete;

private:
    PlatformServices m_previous;
};
