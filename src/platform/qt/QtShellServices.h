#pragma once
// The Qt backends of the process services, the single-instance service, pop-up windows,
// dialog links, help windows and file watching, made together (the program's entry makes one
// after its QApplication) and handed to the services set with AddTo.

#include "platform/PlatformServices.h"
#include "platform/qt/QtChildProcess.h"
#include "platform/qt/QtFileWatch.h"
#include "platform/qt/QtHelpWindow.h"
#include "platform/qt/QtHyperLink.h"
#include "platform/qt/QtInstance.h"
#include "platform/qt/QtPopupWindow.h"
#include "platform/qt/QtProcess.h"

class CQtShellServices
{
public:
    CQtShellServices() = default;
    CQtShellServices(const CQtShellServices&) = delete;
    CQtShellServices& operator=(const CQtShellServices&) = delete;

    // Names each of these services in `services`.
    void AddTo(PlatformServices& services);

private:
    CQtProcessServices m_process;
    CQtInstanceBackend m_instance;
    CQtPopupWindows m_popups;
    CQtHyperLinks m_links;
    CQtChildProcesses m_children;
    CQtFileWatchService m_fileWatch;
    CQtHelpWindows m_help;
};
