/*
 * Fills a services set with pointers to this object's own members, so the object must outlive
 * their use there.
 */
#include "platform/qt/QtShellServices.h"

#include "platform/PlatformServices.h"

void CQtShellServices::AddTo(PlatformServices& services)
{
    services.pProcess = &m_process;
    services.pInstance = &m_instance;
    services.pPopupWindows = &m_popups;
    services.pHyperLinks = &m_links;
    services.pChildProcesses = &m_children;
    services.pFileWatch = &m_fileWatch;
    services.pHelpWindows = &m_help;
}
