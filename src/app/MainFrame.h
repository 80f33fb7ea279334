#pragma once
// CMainFrame: the one top-level window. It holds the document windows in front of the tiled
// background, the menu bar, a dockable toolbar and the status bar, remembers where it was
// between runs, hands Copy, Cut, Paste and Undo to the focused control when no view takes
// them, and starts the splash window.

#include <string>

#include "app/DebugController.h"
#include "app/FilesPane.h"
#include "app/MdiClient.h"
#include "app/OutputPane.h"
#include "app/PerlRunner.h"
#include "app/PerlTools.h"
#include "app/WorkspacePane.h"
#include "framework/Frame.h"
#include "framework/StatusBar.h"
#include "framework/ToolBar.h"

// The main frame's resources (menu, key table, icon, title, toolbar).
constexpr UINT IDR_MAINFRAME = 111;

// Where the placement is kept: "Settings", "WindowPos"; the bars' state in "ControlBars\State".
constexpr const char* kSettingsSection = "Settings";
constexpr const char* kWindowPosEntry = "WindowPos";
constexpr const char* kBarStateProfile = "ControlBars\\State";
// The panes' places and visibility, in "Settings".
constexpr const char* kWorkspacePaneEntry = "WorkspacePane";
constexpr const char* kOutputPaneEntry = "OutputPane";
constexpr const char* kFilesPaneEntry = "FilesPane";
constexpr const char* kDebugPaneEntry = "DebugPane";
// Documents as tabs (1, the first start's) or windows (0), kept between runs in "Settings".
constexpr const char* kDocumentTabsEntry = "DocumentTabs";
// The placement and the panes' places are written this long after the user last changed them.
constexpr UINT kLayoutSaveTimerId = 0x4C59;
constexpr UINT kLayoutSaveDelayMs = 1000;

// The ten fields of a placement after its length, "%i:" separated: flags, show command,
// minimised x and y, maximised x and y, normal left, top, right and bottom.
std::string FormatWindowPos(const WINDOWPLACEMENT& wp);
// False (wp untouched) unless all ten integers are there.
bool ParseWindowPos(const std::string& text, WINDOWPLACEMENT& wp);

// Whether the views show line numbers, as last chosen (kept in the profile).
bool ShowLineNumbers();

class CMainFrame : public CMDIFrameWndEx
{
public:
    CMainFrame();
    ~CMainFrame() override;

    bool PreCreateWindow(CREATESTRUCT& cs) override;
    bool OnCreateClient(CREATESTRUCT* cs, CCreateContext* pContext) override;
    int OnCreate() override;
    void OnClose() override;
    // Back from another program: the open documents look at their files.
    void OnActivateApp(bool bActive) override;
    // The user moved or sized the frame or a pane: kept soon, not only at the end.
    void OnLayoutChanged() override;
    // The recovery's timer: copies of unsaved work; the layout's.
    void OnTimer(UINT id) override;
    void OnDestroy() override;
    bool OnCopyData(CWnd* pWnd, const COPYDATASTRUCT* pCopyDataStruct) override;

    CMdiClient& GetMdiClient() { return m_wndMdiClient; }
    CStatusBar& GetStatusBar() { return m_wndStatusBar; }
    CToolBarEx& GetToolBar() { return m_wndToolBar; }
    CWorkspacePane& GetWorkspacePane() { return m_wndWorkspace; }
    COutputPane& GetOutputPane() { return m_wndOutput; }
    CFilesPane& GetFilesPane() { return m_wndFiles; }
    CPerlTools& GetPerlTools() { return m_tools; }
    CPerlRunner& GetRunner() { return m_runner; }
    CDebugController& GetDebugger() { return m_debugger; }
    CDebugPane& GetDebugPane() { return m_wndDebug; }

    // Idle work: the bars, then the Workspace follows the active document.
    void OnIdleUpdateCmdUI() override;
    // Activates the document's window and puts its caret at the start of `line` (from 1).
    void JumpToDocumentLine(CDocument* doc, int line);

protected:
    // The four edit commands when no view answers them (no document is open): disabled.
    void OnUpdateEditWithoutView(CCmdUI* pCmdUI);
    // The Perl tools, on the active document.
    void OnCheckSyntax();
    void OnPerlCritic();
    void OnTidy();
    void OnStopTool();
    void OnPreferences();
    void OnUpdatePerlTool(CCmdUI* pCmdUI);
    void OnUpdateStopTool(CCmdUI* pCmdUI);
    void RunTool(PerlTool tool);
    // Run, Run Tests, Stop and the project folder's Run Settings.
    void OnRunProgram();
    void OnRunTests();
    void OnRunTestsFile();
    void OnRunStop();
    void OnRunSettings();
    void OnUpdateRun(CCmdUI* pCmdUI);
    void OnUpdateRunStop(CCmdUI* pCmdUI);
    void StartRun(RunKind kind);
    // The debugger.
    void OnDebugStart();
    void OnDebugStepOver();
    void OnDebugStepInto();
    void OnDebugStepOut();
    void OnDebugRunToCursor();
    void OnDebugToggleBreakpoint();
    void OnDebugBreakpointCondition();
    void OnDebugAddWatch();
    void OnUpdateDebugStart(CCmdUI* pCmdUI);
    void OnUpdateDebugPaused(CCmdUI* pCmdUI);
    void OnUpdateDebugView(CCmdUI* pCmdUI);

    // View > Workspace, Output and Files: shown, the pane takes the keyboard.
    bool OnPaneCheck(UINT id);
    // F6 and Shift+F6: the keyboard goes from the document through the panes that show.
    void OnNextPane();
    void OnPrevPane();
    void MovePaneFocus(bool bForward);

    // Documents as tabs or windows; line numbers in every view. Both kept in the profile.
    void OnViewDocumentTabs();
    void OnUpdateViewDocumentTabs(CCmdUI* pCmdUI);
    void OnViewLineNumbers();
    void OnUpdateViewLineNumbers(CCmdUI* pCmdUI);

    void RestoreWindowPos();
    void SaveWindowPos();
    void SavePanePlaces();

    CMdiClient m_wndMdiClient;
    CStatusBar m_wndStatusBar;
    CToolBarEx m_wndToolBar;
    CCoolMenuManager m_menuManager;
    CWorkspacePane m_wndWorkspace;
    COutputPane m_wndOutput;
    CFilesPane m_wndFiles;
    CPerlTools m_tools{m_wndOutput};
    CPerlRunner m_runner{m_wndOutput, *this};
    CDebugPane m_wndDebug;
    CDebugController m_debugger{m_wndOutput, m_wndDebug, *this};

    DECLARE_MESSAGE_MAP()
};
