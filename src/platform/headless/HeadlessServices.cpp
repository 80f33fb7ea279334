/*
 * Builds a full set of services from the scope's own twins, lets the caller's services replace
 * some of them, and installs the result in place of the current set. The destructor puts the
 * former set back, so nested scopes must end in the reverse order of their creation.
 */
#include "platform/headless/HeadlessServices.h"

namespace
{
template <class T> void Prefer(T*& twin, T* other)
{
    if (other)
        twin = other;
}
} // namespace

CHeadlessServicesScope::CHeadlessServicesScope(const PlatformServices& others)
{
    // Twins() hands out addresses of members, which are all constructed by the time this body
    // runs.
    PlatformServices services = Twins();
    Prefer(services.pGraphics, others.pGraphics);
    Prefer(services.pWindowSystem, others.pWindowSystem);
    Prefer(services.pProfile, others.pProfile);
    Prefer(services.pMessageBoxes, others.pMessageBoxes);
    Prefer(services.pCommonDialogs, others.pCommonDialogs);
    Prefer(services.pDialogs, others.pDialogs);
    Prefer(services.pPopupMenus, others.pPopupMenus);
    Prefer(services.pClipboard, others.pClipboard);
    Prefer(services.pDragDrop, others.pDragDrop);
    Prefer(services.pPrintSystem, others.pPrintSystem);
    Prefer(services.pProcess, others.pProcess);
    Prefer(services.pInstance, others.pInstance);
    Prefer(services.pPopupWindows, others.pPopupWindows);
    Prefer(services.pHyperLinks, others.pHyperLinks);
    Prefer(services.pChildProcesses, others.pChildProcesses);
    Prefer(services.pFileWatch, others.pFileWatch);
    Prefer(services.pHelpWindows, others.pHelpWindows);
    m_previous = InstallServices(services);
}

CHeadlessServicesScope::~CHeadlessServicesScope()
{
    // Runs before the members are destroyed, so the installed set no longer points at the twins
    // when they go.
    InstallServices(m_previous);
}

PlatformServices CHeadlessServicesScope::Twins()
{
    // A service added to PlatformServices needs a line here, and a Prefer line in the constructor
    // for a caller to replace it.
    PlatformServices services;
    services.pGraphics = &m_graphics;
    services.pWindowSystem = &m_windows;
    services.pProfile = &m_profile;
    services.pMessageBoxes = &m_boxes;
    services.pCommonDialogs = &m_commonDialogs;
    services.pDialogs = &m_dialogs;
    services.pPopupMenus = &m_menus;
    services.pClipboard = &m_clipboard;
    services.pDragDrop = &m_dragDrop;
    services.pPrintSystem = &m_print;
    services.pProcess = &m_process;
    services.pInstance = &m_instance;
    services.pPopupWindows = &m_popups;
    services.pHyperLinks = &m_links;
    services.pChildProcesses = &m_children;
    services.pFileWatch = &m_fileWatch;
    services.pHelpWindows = &m_help;
    return services;
}
