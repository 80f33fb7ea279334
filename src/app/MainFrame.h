#pragma once
// CMainFrame: the one top-level window. It holds the document windows in front of the tiled
// background, the menu bar, a dockable toolbar and the status bar, remembers where it was
// between runs, hands Copy, Cut, Paste and Undo to the focused control when no view takes
// them, and starts the splash window.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/AutoChecks.h"
#include "app/DefinitionSearch.h"
#include "app/DebugController.h"
#include "app/FilesPane.h"
#include "app/MdiClient.h"
#include "app/NavigationHistory.h"
#include "app/OutputPane.h"
#include "app/PerlRunner.h"
#include "app/PerlTools.h"
#include "app/ProblemsPane.h"
#include "app/SearchResultsPane.h"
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
constexpr const char* kSearchResultsPaneEntry = "SearchResultsPane";
// While Find in Files runs, its results are taken this often.
constexpr UINT kFindInFilesTimerId = 1010;
constexpr UINT kFindInFilesPollMs = 40;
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

class CPerlView;

// Go to Definition's background search is looked at this often while it runs.
constexpr UINT kDefinitionTimerId = 1020;
constexpr UINT kDefinitionPollMs = 20;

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
    CProblemsPane& GetProblemsPane() { return m_wndProblems; }
    CSearchResultsPane& GetSearchResultsPane() { return m_wndResults; }

    // Find in Files: the dialog, starting in `folder` (empty: the active document's folder,
    // else the project's), then the search into the Search Results pane.
    void FindInFiles(const std::string& folder);
    // Opens the file (or activates it) with bytes [start, end) of `line` (from 0) selected.
    void ShowMatch(const std::string& path, int line, int start, int end);
    // Replace in Files after its preview: each checked file opened as a document and changed
    // there, one undo group per document, nothing written. The number of documents changed.
    int ReplaceInCheckedFiles();
    CPerlTools& GetPerlTools() { return m_tools; }
    CPerlRunner& GetRunner() { return m_runner; }
    CDebugController& GetDebugger() { return m_debugger; }
    CDebugPane& GetDebugPane() { return m_wndDebug; }

    // Idle work: the bars, then the Workspace follows the active document.
    void OnIdleUpdateCmdUI() override;
    // Activates the document's window and puts its caret at the start of `line` (from 1).
    void JumpToDocumentLine(CDocument* doc, int line);
    // The same, at a problem of the document: its line and column.
    void JumpToProblem(const CDocument* doc, const Problem& problem);

    // Navigation (MainFrameNavigate.cpp). Every jump to another place records the place the
    // active view leaves in the history of Back and Forward: JumpToDocumentLine does so
    // itself; code that moves a caret by other means calls RecordJumpFrom first.
    void RecordJumpFrom(CView* view);
    CNavigationHistory& GetHistory() { return m_history; }
    // The folders Perl searches for modules, as the configured perl tells them: asked once,
    // in the background; `then` runs when they are known (at once when they are).
    void WithPerlInc(std::function<void()> then);
    const std::vector<std::string>& GetPerlInc() const { return m_perlInc; }
    // The folders Open Module searches for a document in `documentFolder`, in order.
    std::vector<std::string> ModuleFolders(const std::string& documentFolder) const;
    bool IsDefinitionSearchRunning() const { return m_definitionSearch.IsRunning(); }

protected:
    // The four edit commands when no view answers them (no document is open): disabled.
    void OnUpdateEditWithoutView(CCmdUI* pCmdUI);
    // The Perl tools, on the active document.
    void OnCheckSyntax();
    void OnPerlCritic();
    void OnTidy();
    void OnStopTool();
    void OnPreferences();
    void OnFindInFiles();
    void OnNextResult();
    void OnPrevResult();
    void OnUpdateResultStep(CCmdUI* pCmdUI);
    void OnReplaceInFilesApply();
    void OnSaveAll();
    void OnUpdateSaveAll(CCmdUI* pCmdUI);
    void OnCloseAll();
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

    // Problems and trusted folders (MainFrameProblems.cpp).
    void FollowProblems();
    void OnProblemsAllDocuments();
    void OnUpdateProblemsAllDocuments(CCmdUI* pCmdUI);
    // A click on the status bar's count: the list shows.
    void OnShowProblems();
    void OnTrustFolder();
    void OnUpdateTrustFolder(CCmdUI* pCmdUI);
    void OnDistrustFolder();
    void OnUpdateDistrustFolder(CCmdUI* pCmdUI);
    void InstallAutoChecks();
    // Before F7 or Shift+F7 in a folder not trusted: the one-time notice; false to not run.
    bool ConfirmCheckThatRunsCode();

public:
    const std::vector<std::string>& GetTrustedFolders() const { return m_trustedFolders; }
    // Keeps the list in the settings and follows it at once.
    void SetTrustedFolders(std::vector<std::string> folders);
    CAutoChecks& GetAutoChecks() { return m_autoChecks; }

protected:
    void OnGotoDefinition();
    void OnOpenModule();
    void OnPerlDocumentation();
    void OnNavigateBack();
    void OnNavigateForward();
    void OnGotoSymbol();
    void OnUpdateNeedsPerlView(CCmdUI* pCmdUI);
    void OnUpdateNavigateBack(CCmdUI* pCmdUI);
    void OnUpdateNavigateForward(CCmdUI* pCmdUI);

    struct DefinitionCandidate
    {
        int nDocSerial = 0; // an open document's, else 0 and the file at path
        std::string path;
        int line = 0;
        std::string text;
    };
    // One candidate: goes there; several: the list under the caret of `view`.
    void OfferCandidates(CPerlView* view, std::vector<DefinitionCandidate> candidates);
    void GoToCandidate(const DefinitionCandidate& candidate);
    void FinishDefinitionSearch();
    void OpenModuleNamed(const std::string& module, const std::string& documentFolder);
    // The Open Module dialog, for when no module is named at the caret.
    void AskModuleName(const std::string& documentFolder);
    // Shows Perl's documentation of the topic in the help window, made first when needed.
    void ShowPerlDoc(char kind, const std::string& topic, const std::string& word);
    void ShowPlace(const NavigationPlace& place);
    NavigationPlace PlaceOf(CView* view) const;
    void ShowStatus(unsigned id, const std::string& arg);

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
    CProblemsPane m_wndProblems;
    CAutoChecks m_autoChecks;
    std::vector<std::string> m_trustedFolders;
    unsigned m_nTrustGeneration = 0;
    struct TrustState
    {
        std::string path;
        unsigned generation = ~0u;
        bool trusted = false;
    };
    std::map<int, TrustState> m_trustStates; // by document serial
    CSearchResultsPane m_wndResults;
    CPerlTools m_tools{m_wndOutput};
    CNavigationHistory m_history;
    bool m_bNavigating = false; // while navigation moves carets, views record nothing
    CDefinitionSearch m_definitionSearch;
    int m_nDefinitionDocSerial = 0; // the document Go to Definition started in
    std::vector<std::string> m_perlInc;
    bool m_bPerlIncKnown = false;
    std::unique_ptr<IChildProcess> m_pIncProcess;
    std::vector<std::function<void()>> m_afterPerlInc;
    std::unique_ptr<IChildProcess> m_pDocProcess;
    CPerlRunner m_runner{m_wndOutput, *this};
    CDebugPane m_wndDebug;
    CDebugController m_debugger{m_wndOutput, m_wndDebug, *this};

    DECLARE_MESSAGE_MAP()
};
