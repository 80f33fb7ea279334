#include "platform/qt/QtShellServices.h"

CQtShellServices::CQtShellServices()
{
    SetProcessServices(&m_process);
    SetInstanceBackend(&m_instance);
    SetPopupWindows(&m_popups);
    SetHyperLinks(&m_links);
    SetChildProcesses(&m_children);
    SetHelpWindows(&m_help);
}

CQtShellServices::~CQtShellServices()
{
    SetChildProcesses(nullptr);
    SetHelpWindows(nullptr);
    SetHyperLinks(nullptr);
    SetPopupWindows(nullptr);
    SetInstanceBackend(nullptr);
    SetProcessServices(nullptr);
}
