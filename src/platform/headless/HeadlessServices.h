#pragma once
// Every headless twin, installed as one set for the lifetime of the object; the set it found
// comes back when it goes. Tests script and inspect the twins through the accessors.

#include "platform/PlatformServices.h"
#include "platform/headless/HeadlessChildProcess.h"
#include "platform/headless/HeadlessClipboard.h"
#include "platform/headless/HeadlessCommonDialogs.h"
#include "platform/headless/HeadlessDialog.h"
#include "platform/headless/HeadlessDragDrop.h"
#include "platform/headless/HeadlessFileWatch.h"
#include "platform/headless/HeadlessFrames.h"
#include "platform/headless/HeadlessGraphics.h"
#include "platform/headless/HeadlessHelpWindow.h"
#include "platform/headless/HeadlessHyperLink.h"
#include "platform/headless/HeadlessInstance.h"
#include "platform/headless/HeadlessMsgBox.h"
#include "platform/headless/HeadlessPopupMenu.h"
#include "platform/headless/HeadlessPopupWindow.h"
#include "platform/headless/HeadlessPrint.h"
#include "platform/headless/HeadlessProcess.h"
#include "platform/headless/HeadlessProfile.h"

class CHeadlessServicesScope
{
public:
    CHeadlessServicesScope() : CHeadlessServicesScope(PlatformServices()) {}
    // Each service that `others` names stands in for its twin (a Qt window system, say).
    // Each service that `others` names stands in for its twin (a Qt window system, say). A
    // test that needs a service absent installs Services() less that one in a CServicesScope.
    explicit CHeadlessServicesScope(const PlatformServices& others);
    ~CHeadlessServicesScope();
    CHeadlessServicesScope(const CHeadlessServicesScope&) = delete;
    CHeadlessServicesScope& operator=(const CHeadlessServicesScope&) = delete;

    CHeadlessGraphics& Graphics() { return m_graphics; }
    CHeadlessWindowSystem& Windows() { return m_windows; }
    CMemoryProfile& Profile() { return m_profile; }
    CScriptedMessageBoxes& Boxes() { return m_boxes; }
    CScriptedCommonDialogs& CommonDialogs() { return m_commonDialogs; }
    CScriptedDialogs& Dialogs() { return m_dialogs; }
    CScriptedPopupMenus& Menus() { return m_menus; }
    CHeadlessClipboard& Clipboard() { return m_clipboard; }
    CHeadlessDragDrop& DragDrop() { return m_dragDrop; }
    CScriptedPrintSystem& Print() { return m_print; }
    CHeadlessProcessServices& Process() { return m_process; }
    CHeadlessInstanceBackend& Instance() { return m_instance; }
    CHeadlessPopupWindows& Popups() { return m_popups; }
    CRecordedHyperLinks& Links() { return m_links; }
    CHeadlessChildProcesses& Children() { return m_children; }
    CRecordingFileWatchService& FileWatch() { return m_fileWatch; }
    CRecordedHelpWindows& Help() { return m_help; }

private:
    PlatformServices Twins();

    CHeadlessGraphics m_graphics;
    CMemoryProfile m_profile;
    CScriptedMessageBoxes m_boxes;
    CScriptedCommonDialogs m_commonDialogs;
    CScriptedDialogs m_dialogs;
    CScriptedPopupMenus m_menus;
    CHeadlessClipboard m_clipboard;
    CHeadlessDragDrop m_dragDrop;
    CScriptedPrintSystem m_print;
    CHeadlessProcessServices m_process;
    CHeadlessInstanceBackend m_instance;
    CHeadlessPopupWindows m_popups;
    CRecordedHyperLinks m_links;
    CHeadlessChildProcesses m_children;
    CRecordingFileWatchService m_fileWatch;
    CRecordedHelpWindows m_help;
    CHeadlessWindowSystem m_windows; // last: its frames may use the others as they go
    PlatformServices m_previous;
};
