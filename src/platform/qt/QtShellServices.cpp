/*
 * Registers the addresses of its own members as the program's services, and passes null for each
 * in the destructor, before those members are destroyed.
 */
#include "platform/qt/QtShellServices.h"

CQtShellServices::CQtShellServices()
{
    SetProcessServices(&m_process);
    SetInstanceBackend(&m_instance);
    SetPopupWindows(&m_popups);
    SetHyperLinks(&m_links);
    SetChildProcesses(&m_children);
    SetFileWatchService(&m_fileWatch);
    SetHelpWindows(&m_help);
}

CQtShellServices::~CQtShellServices()
{
    SetChildProcesses(nullptr);
    SetFileWatchService(nullptr);
    SetHelpWindows(nullptr);
    SetHyperLinks(nullptr);
    SetPopupWindows(nullptr);
    SetInstanceBackend(nullptr);
    SetProcessServices(nullptr);
}
