/*
 * Runs the main window: it builds the bars and panes, wires them to the editor's services, and
 * answers the menu commands that concern more than one view. OnCreate makes the panes, restores
 * their places and hands them callbacks that lead back into this frame; OnDestroy takes back the
 * handlers registered outside it. Background work such as searches, runs and debugging is driven
 * by timers, which OnTimer passes on by id. Most commands start from the active view and do
 * nothing when it is not a Perl view. Jumps go through a shared history, and m_bNavigating keeps
 * the frame's own moves out of it.
 */
#include "app/MainFrame.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "app/EditorApp.h"
#include "app/FindInFilesDialog.h"
#include "app/PerlDocPages.h"
#include "app/PreferencesDialog.h"
#include "app/RunSettingsDialog.h"
#include "app/SplashWindow.h"
#include "framework/Document.h"
#include "framework/MessageBoxBatch.h"
#include "framework/Resources.h"
#include "framework/View.h"
#include "framework/WinApp.h"
#include "os/TrustedFolders.h"
#include "os/File.h"
#include "os/ProjectRoot.h"
#include "perl/EditorSettings.h"
#include "perl/PerlDoc.h"
#include "perl/PerlView.h"
#include "platform/HelpWindow.h"
#include "platform/Profile.h"
#include "resources/CommandIds.h"
#include "textview/RegexSearch.h"

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWndEx)
// The Output, Workspace and Files panes, and the keyboard's way through them.
ON_COMMAND_EX(ID_VIEW_OUTPUT, OnPaneCheck)
ON_UPDATE_COMMAND_UI(ID_VIEW_OUTPUT, OnUpdateControlBarMenu)
ON_COMMAND_EX(ID_VIEW_WORKSPACE, OnPaneCheck)
ON_UPDATE_COMMAND_UI(ID_VIEW_WORKSPACE, OnUpdateControlBarMenu)
ON_COMMAND_EX(ID_VIEW_FILES, OnPaneCheck)
ON_UPDATE_COMMAND_UI(ID_VIEW_FILES, OnUpdateControlBarMenu)
ON_COMMAND_EX(ID_VIEW_PROBLEMS, OnPaneCheck)
ON_UPDATE_COMMAND_UI(ID_VIEW_PROBLEMS, OnUpdateControlBarMenu)
ON_COMMAND(ID_PROBLEMS_ALL_DOCUMENTS, OnProblemsAllDocuments)
ON_UPDATE_COMMAND_UI(ID_PROBLEMS_ALL_DOCUMENTS, OnUpdateProblemsAllDocuments)
ON_COMMAND(ID_INDICATOR_PROBLEMS, OnShowProblems)
ON_COMMAND(ID_TRUST_FOLDER, OnTrustFolder)
ON_UPDATE_COMMAND_UI(ID_TRUST_FOLDER, OnUpdateTrustFolder)
ON_COMMAND(ID_DISTRUST_FOLDER, OnDistrustFolder)
ON_UPDATE_COMMAND_UI(ID_DISTRUST_FOLDER, OnUpdateDistrustFolder)
ON_COMMAND_EX(ID_VIEW_SEARCH_RESULTS, OnPaneCheck)
ON_UPDATE_COMMAND_UI(ID_VIEW_SEARCH_RESULTS, OnUpdateControlBarMenu)
ON_COMMAND(ID_SEARCH_FIND_IN_FILES, OnFindInFiles)
ON_COMMAND(ID_NEXT_RESULT, OnNextResult)
ON_COMMAND(ID_PREV_RESULT, OnPrevResult)
ON_UPDATE_COMMAND_UI(ID_NEXT_RESULT, OnUpdateResultStep)
ON_UPDATE_COMMAND_UI(ID_PREV_RESULT, OnUpdateResultStep)
ON_COMMAND(ID_REPLACE_IN_FILES_APPLY, OnReplaceInFilesApply)
ON_COMMAND(ID_FILE_SAVE_ALL, OnSaveAll)
ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_ALL, OnUpdateSaveAll)
ON_COMMAND(ID_WINDOW_CLOSE_ALL, OnCloseAll)
ON_COMMAND(ID_NEXT_PANE, OnNextPane)
ON_COMMAND(ID_PREV_PANE, OnPrevPane)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditWithoutView)
ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateEditWithoutView)
ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditWithoutView)
ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, OnUpdateEditWithoutView)
ON_COMMAND(ID_CHECK_SYNTAX, OnCheckSyntax)
ON_COMMAND(ID_PERL_CRITIC, OnPerlCritic)
ON_COMMAND(ID_TIDY, OnTidy)
ON_COMMAND(ID_STOP_TOOL, OnStopTool)
ON_COMMAND(ID_PREFERENCES, OnPreferences)
ON_COMMAND(ID_RUN_PROGRAM, OnRunProgram)
ON_COMMAND(ID_RUN_TESTS, OnRunTests)
ON_COMMAND(ID_RUN_TESTS_FILE, OnRunTestsFile)
ON_COMMAND(ID_RUN_STOP, OnRunStop)
ON_COMMAND(ID_RUN_SETTINGS, OnRunSettings)
ON_UPDATE_COMMAND_UI(ID_RUN_PROGRAM, OnUpdateRun)
ON_UPDATE_COMMAND_UI(ID_RUN_TESTS, OnUpdateRun)
ON_UPDATE_COMMAND_UI(ID_RUN_TESTS_FILE, OnUpdateRun)
ON_UPDATE_COMMAND_UI(ID_RUN_SETTINGS, OnUpdateRun)
ON_UPDATE_COMMAND_UI(ID_RUN_STOP, OnUpdateRunStop)
ON_COMMAND(ID_DEBUG_START, OnDebugStart)
ON_COMMAND(ID_DEBUG_STEP_OVER, OnDebugStepOver)
ON_COMMAND(ID_DEBUG_STEP_INTO, OnDebugStepInto)
ON_COMMAND(ID_DEBUG_STEP_OUT, OnDebugStepOut)
ON_COMMAND(ID_DEBUG_RUN_TO_CURSOR, OnDebugRunToCursor)
ON_COMMAND(ID_DEBUG_TOGGLE_BREAKPOINT, OnDebugToggleBreakpoint)
ON_COMMAND(ID_DEBUG_BREAKPOINT_CONDITION, OnDebugBreakpointCondition)
ON_COMMAND(ID_DEBUG_ADD_WATCH, OnDebugAddWatch)
ON_UPDATE_COMMAND_UI(ID_DEBUG_START, OnUpdateDebugStart)
ON_UPDATE_COMMAND_UI(ID_DEBUG_STEP_OVER, OnUpdateDebugPaused)
ON_UPDATE_COMMAND_UI(ID_DEBUG_STEP_INTO, OnUpdateDebugPaused)
ON_UPDATE_COMMAND_UI(ID_DEBUG_STEP_OUT, OnUpdateDebugPaused)
ON_UPDATE_COMMAND_UI(ID_DEBUG_RUN_TO_CURSOR, OnUpdateDebugPaused)
ON_UPDATE_COMMAND_UI(ID_DEBUG_TOGGLE_BREAKPOINT, OnUpdateDebugView)
ON_UPDATE_COMMAND_UI(ID_DEBUG_BREAKPOINT_CONDITION, OnUpdateDebugView)
ON_UPDATE_COMMAND_UI(ID_DEBUG_ADD_WATCH, OnUpdateDebugView)
ON_COMMAND_EX(ID_VIEW_DEBUG, OnPaneCheck)
ON_UPDATE_COMMAND_UI(ID_VIEW_DEBUG, OnUpdateControlBarMenu)
ON_UPDATE_COMMAND_UI(ID_CHECK_SYNTAX, OnUpdatePerlTool)
ON_UPDATE_COMMAND_UI(ID_PERL_CRITIC, OnUpdatePerlTool)
ON_UPDATE_COMMAND_UI(ID_TIDY, OnUpdatePerlTool)
ON_UPDATE_COMMAND_UI(ID_STOP_TOOL, OnUpdateStopTool)
ON_COMMAND(ID_VIEW_DOCUMENT_TABS, OnViewDocumentTabs)
ON_UPDATE_COMMAND_UI(ID_VIEW_DOCUMENT_TABS, OnUpdateViewDocumentTabs)
ON_COMMAND(ID_VIEW_LINE_NUMBERS, OnViewLineNumbers)
ON_UPDATE_COMMAND_UI(ID_VIEW_LINE_NUMBERS, OnUpdateViewLineNumbers)
ON_COMMAND(ID_GOTO_DEFINITION, OnGotoDefinition)
ON_COMMAND(ID_OPEN_MODULE, OnOpenModule)
ON_COMMAND(ID_PERL_DOCUMENTATION, OnPerlDocumentation)
ON_UPDATE_COMMAND_UI(ID_PERL_DOCUMENTATION, OnUpdateNeedsPerlView)
ON_COMMAND(ID_NAVIGATE_BACK, OnNavigateBack)
ON_COMMAND(ID_NAVIGATE_FORWARD, OnNavigateForward)
ON_COMMAND(ID_GOTO_SYMBOL, OnGotoSymbol)
ON_UPDATE_COMMAND_UI(ID_GOTO_DEFINITION, OnUpdateNeedsPerlView)
ON_UPDATE_COMMAND_UI(ID_GOTO_SYMBOL, OnUpdateNeedsPerlView)
ON_UPDATE_COMMAND_UI(ID_NAVIGATE_BACK, OnUpdateNavigateBack)
ON_UPDATE_COMMAND_UI(ID_NAVIGATE_FORWARD, OnUpdateNavigateForward)
END_MESSAGE_MAP()

std::string FormatWindowPos(const WINDOWPLACEMENT& wp)
{
    // Large enough for the worst case: ten ints of at most 11 characters and nine colons make 119,
    // plus the terminating zero.
    char text[160];
    std::snprintf(text, sizeof text, "%i:%i:%i:%i:%i:%i:%i:%i:%i:%i", static_cast<int>(wp.flags),
                  static_cast<int>(wp.showCmd), wp.ptMinPosition.x, wp.ptMinPosition.y,
                  wp.ptMaxPosition.x, wp.ptMaxPosition.y, wp.rcNormalPosition.left,
                  wp.rcNormalPosition.top, wp.rcNormalPosition.right, wp.rcNormalPosition.bottom);
    return text;
}

// Reads back what FormatWindowPos wrote, and fills wp only when all ten numbers are there, so on
// false the caller's value is untouched. "0:1:-1:-1:-1:-1:10:20:810:620" gives showCmd 1 and a
// normal rectangle from (10, 20) to (810, 620).
bool ParseWindowPos(const std::string& text, WINDOWPLACEMENT& wp)
{
    int v[10] = {};
    if (std::sscanf(text.c_str(), "%i:%i:%i:%i:%i:%i:%i:%i:%i:%i", &v[0], &v[1], &v[2], &v[3],
                    &v[4], &v[5], &v[6], &v[7], &v[8], &v[9]) != 10)
        return false;
    WINDOWPLACEMENT read;
    read.flags = static_cast<UINT>(v[0]);
    read.showCmd = static_cast<UINT>(v[1]);
    read.ptMinPosition = CPoint(v[2], v[3]);
    read.ptMaxPosition = CPoint(v[4], v[5]);
    read.rcNormalPosition = CRect(v[6], v[7], v[8], v[9]);
    wp = read;
    return true;
}

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() = default;

bool CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    return CMDIFrameWndEx::PreCreateWindow(cs);
}

bool CMainFrame::OnCreateClient(CREATESTRUCT* cs, CCreateContext* pContext)
{
    // The base call makes the client window, which must exist before it can be subclassed.
    if (!CMDIFrameWndEx::OnCreateClient(cs, pContext))
        return false;
    SubclassMDIClient(&m_wndMdiClient);
    m_wndMdiClient.SetTile(true);
    const auto* app = dynamic_cast<const CEditorApp*>(AfxGetApp());
    // An application object of another class, or none at all, gets the standard background.
    m_wndMdiClient.SetBitmap(app ? app->m_nMdiBitmap : IDB_MDI_BACKGROUND);
    if (CWinApp* winApp = AfxGetApp())
        SetTabbedView(winApp->GetProfileInt(kSettingsSection, kDocumentTabsEntry, 1) != 0);
    return true;
}

// Returning -1 makes the creation of the window fail. The toolbar and the status bar are required
// in this way; a pane that cannot be created is merely left out.
int CMainFrame::OnCreate()
{
    if (CMDIFrameWndEx::OnCreate() == -1)
        return -1;
    if (!m_wndToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR) ||
        !m_wndToolBar.LoadToolBar(IDR_MAINFRAME))
        return -1;
    const StatusBarResource& panes = MainStatusBarResource();
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(panes.indicators, panes.count))
        return -1;

    m_wndToolBar.SetBarStyle(m_wndToolBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY |
                             CBRS_SIZE_DYNAMIC);
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    // Docking has to be enabled on both the bar and the frame before the bar can be docked.
    DockControlBar(&m_wndToolBar);
    EnableDocking(CBRS_ALIGN_ANY);

    m_menuManager.Install(this);
    m_menuManager.LoadToolbar(IDR_MAINFRAME);

    // The panes: Workspace beside the documents, Output under them, where the user left them.
    // A backend without panes leaves the items changing nothing.
    CWinApp* app = AfxGetApp();
    // Without an application object this gives an empty string, so RestorePlace must accept one;
    // the same goes for an entry not stored yet.
    auto place = [app](const char* entry)
    { return app ? app->GetProfileString(kSettingsSection, entry) : std::string(); };
    if (m_wndWorkspace.Create(this, ID_VIEW_WORKSPACE, "Workspace", AFX_IDW_DOCKBAR_LEFT, false))
        m_wndWorkspace.RestorePlace(place(kWorkspacePaneEntry));
    if (m_wndOutput.Create(this, ID_VIEW_OUTPUT, "Output", AFX_IDW_DOCKBAR_BOTTOM, false))
        m_wndOutput.RestorePlace(place(kOutputPaneEntry));
    // Files shares the Workspace's side, as a tab beside it.
    if (m_wndFiles.Create(this, ID_VIEW_FILES, "Files", AFX_IDW_DOCKBAR_LEFT, false))
    {
        m_wndFiles.RestorePlace(place(kFilesPaneEntry));
        if (app)
            m_wndFiles.GetTree().SetShowHidden(
                app->GetProfileInt(kSettingsSection, kFilesShowHiddenEntry, 0) != 0);
    }
    InstallAutoChecks();
    if (m_wndProblems.Create(this, ID_VIEW_PROBLEMS, "Problems", AFX_IDW_DOCKBAR_BOTTOM, false))
        m_wndProblems.RestorePlace(place(kProblemsPaneEntry));
    m_wndProblems.m_onJump = [this](const CDocument* doc, const Problem& problem)
    { JumpToProblem(doc, problem); };
    // Search Results shares the Output's side, as a tab beside it.
    if (m_wndResults.Create(this, ID_VIEW_SEARCH_RESULTS, "Search Results", AFX_IDW_DOCKBAR_BOTTOM,
                            false))
        m_wndResults.RestorePlace(place(kSearchResultsPaneEntry));
    m_wndResults.m_onOpenMatch = [this](const std::string& path, int line, int start, int end)
    { ShowMatch(path, line, start, end); };
    m_wndResults.m_onReplace = [this] { OnReplaceInFilesApply(); };
    m_wndFiles.m_onFindInFolder = [this](const std::string& folder) { FindInFiles(folder); };
    m_wndOutput.m_onJump = [this](CDocument* doc, int line) { JumpToDocumentLine(doc, line); };
    m_wndOutput.m_onOpenFile = [this](const std::string& path, int line)
    {
        // Opens the file, or shows it when it is open already; a failure is told by the open.
        if (CWinApp* app = AfxGetApp())
            JumpToDocumentLine(app->OpenDocumentFile(path.c_str()), line);
    };
    // The line field and the Stop button serve the debugged program while there is one.
    m_wndOutput.m_onInputLine = [this](const std::string& line)
    {
        // Asked anew for each line, so the one input field follows whichever program is active
        // without being rewired when a debugging session starts or ends.
        if (m_debugger.IsActive())
            m_debugger.SendInputLine(line);
        else
            m_runner.SendInputLine(line);
    };
    m_wndOutput.m_onEndOfInput = [this]
    {
        if (m_debugger.IsActive())
            m_debugger.EndInput();
        else
            m_runner.EndInput();
    };
    m_wndOutput.m_onStop = [this] { OnRunStop(); };
    if (m_wndDebug.Create(this, ID_VIEW_DEBUG, "Debug", AFX_IDW_DOCKBAR_RIGHT, false))
        m_wndDebug.RestorePlace(place(kDebugPaneEntry));
    // Copies the handler set on the Output pane above, so it has to stay below that assignment;
    // earlier it would copy an unset one.
    m_wndDebug.m_onOpenFile = m_wndOutput.m_onOpenFile;
    m_wndDebug.m_onEvaluate = [this](const std::string& e) { m_debugger.Evaluate(e); };
    m_wndDebug.m_onStop = [this] { OnRunStop(); };
    m_debugger.m_onJump = [this](CDocument* doc, int line) { JumpToDocumentLine(doc, line); };

    // Every Perl view's jumps go into the history, except those navigation makes itself.
    CPerlView::SetJumpRecorder(
        [this](CPerlView& view, TextPos from)
        {
            // A place is kept as the document's serial, line and column rather than as a pointer,
            // so an entry can outlive its document without dangling.
            if (!m_bNavigating && view.GetDocument())
                m_history.Record({view.GetDocument()->GetSerial(), from.y, from.x});
        });

    // A link in Perl's documentation to a page not made yet makes it.
    if (IHelpWindows* help = HelpWindows())
        help->SetMissingPageHandler(
            [this](const std::string& path)
            {
                // Both are filled in by PerlDocPageTopic when the path is that of a documentation
                // page; a missing page of another kind is left alone.
                char kind = 0;
                std::string topic;
                if (PerlDocPageTopic(path, kind, topic))
                    ShowPerlDoc(kind, topic, topic);
            });

    RestoreWindowPos();
    CSplashWindow::ShowSplash(this);
    return 0;
}

void CMainFrame::RestoreWindowPos()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    WINDOWPLACEMENT wp;
    // A first start, with nothing stored, also ends here, as the empty text does not hold ten
    // numbers.
    if (!ParseWindowPos(app->GetProfileString(kSettingsSection, kWindowPosEntry), wp))
        return; // the default placement stays
    // Closed maximised (or minimised from maximised), it comes back maximised, unless the
    // start asks for a particular state.
    const bool bWasMaximised =
        wp.showCmd == SW_SHOWMAXIMIZED ||
        (wp.showCmd == SW_SHOWMINIMIZED && (wp.flags & WPF_RESTORETOMAXIMIZED) != 0);
    // A window minimised from maximised and then closed comes back maximised on a normal start,
    // while a start that asks for a minimised window still gets one.
    if (bWasMaximised && (app->m_nCmdShow == SW_SHOWNORMAL || app->m_nCmdShow == SW_SHOWDEFAULT))
        app->m_nCmdShow = SW_SHOWMAXIMIZED;
    // The stored state is replaced by the one for this start, so a window closed while minimised
    // does not come back minimised on a normal start. Only the positions are used from the stored
    // text.
    wp.showCmd = static_cast<UINT>(app->m_nCmdShow);
    SetWindowPlacement(&wp);
}

// Setting a timer that already runs starts its delay again, so each change during a drag pushes
// the save back. OnTimer does the writing once the delay passes undisturbed.
void CMainFrame::OnLayoutChanged()
{
    // Kept a moment after the last change, so that a crash does not lose it and a drag
    // writes once.
    if (!IsDestroying())
        SetTimer(kLayoutSaveTimerId, kLayoutSaveDelayMs);
}

void CMainFrame::SaveWindowPos()
{
    WINDOWPLACEMENT wp;
    if (!GetWindowPlacement(&wp))
        return;
    if (IsZoomed())
        wp.flags |= WPF_RESTORETOMAXIMIZED;
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileString(kSettingsSection, kWindowPosEntry, FormatWindowPos(wp));
}

// Writes the entries that OnCreate reads. A pane that was not created is skipped, which keeps the
// place stored for it by an earlier run.
void CMainFrame::SavePanePlaces()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    if (m_wndWorkspace.IsCreated())
        app->WriteProfileString(kSettingsSection, kWorkspacePaneEntry, m_wndWorkspace.SavePlace());
    if (m_wndOutput.IsCreated())
        app->WriteProfileString(kSettingsSection, kOutputPaneEntry, m_wndOutput.SavePlace());
    if (m_wndFiles.IsCreated())
        app->WriteProfileString(kSettingsSection, kFilesPaneEntry, m_wndFiles.SavePlace());
    if (m_wndProblems.IsCreated())
        app->WriteProfileString(kSettingsSection, kProblemsPaneEntry, m_wndProblems.SavePlace());
    if (m_wndResults.IsCreated())
        app->WriteProfileString(kSettingsSection, kSearchResultsPaneEntry,
                                m_wndResults.SavePlace());
    if (m_wndDebug.IsCreated())
        app->WriteProfileString(kSettingsSection, kDebugPaneEntry, m_wndDebug.SavePlace());
}

// The base call stays last: it may close documents and destroy the window, after which neither the
// layout nor the session could be read as the user left it.
void CMainFrame::OnClose()
{
    // Kept even when the user then cancels the closing.
    SaveWindowPos();
    SavePanePlaces();
    SaveBarState(kBarStateProfile);
    // The session as the user sees it now, before any document is asked about or closed.
    if (auto* app = dynamic_cast<CEditorApp*>(AfxGetApp()); app && app->m_pMainWnd == this)
        app->SaveSessionAtExit();
    CMDIFrameWndEx::OnClose();
}

// Coming back to the front is the moment to look for files that other programs changed in the
// meantime.
void CMainFrame::OnActivateApp(bool bActive)
{
    if (bActive && !IsDestroying())
        CPerlDoc::CheckAllFilesOnDisk();
}

// Each timer of the frame is told by its id and returns at once. An id that is not among the
// frame's own goes to the base class; the recovery timer is what remains at the end.
void CMainFrame::OnTimer(UINT id)
{
    if (id == kDefinitionTimerId)
    {
        FinishDefinitionSearch();
        return;
    }
    if (id == kFilePollTimerId)
    {
        // False means there is nothing left to poll, so the timer ends itself instead of ticking
        // on for nothing.
        if (!CPerlDoc::PollUnwatchedFiles())
            KillTimer(kFilePollTimerId);
        return;
    }
    if (id == kFindInFilesTimerId)
    {
        // FindInFiles starts this timer with each search. It runs until Poll has nothing more to
        // wait for, which brings the results over in batches on the interface thread.
        if (!m_wndResults.Poll())
            KillTimer(kFindInFilesTimerId);
        return;
    }
    if (id == kRunOutputTimerId)
    {
        m_runner.OnTick();
        return;
    }
    if (id == kDebugTimerId)
    {
        m_debugger.OnTick();
        return;
    }
    if (id == kLayoutSaveTimerId)
    {
        // Window timers repeat; killed first, this one writes once for each burst of changes.
        KillTimer(kLayoutSaveTimerId);
        SaveWindowPos();
        SavePanePlaces();
        return;
    }
    if (id != kRecoveryTimerId)
        return CMDIFrameWndEx::OnTimer(id);
    if (auto* app = dynamic_cast<CEditorApp*>(AfxGetApp()))
        app->GetRecovery().OnTimer();
}

// Ends the background work and removes what points at this frame before the base class takes the
// window down. The jump recorder and the missing page handler both capture this and are held
// outside the frame; left in place, they would later call into a destroyed object.
void CMainFrame::OnDestroy()
{
    m_wndResults.Stop();
    KillTimer(kFindInFilesTimerId);
    // The splash belongs to this window and goes with it, as an owned window does.
    if (CSplashWindow* splash = CSplashWindow::GetSplash())
        splash->HideSplash();
    if (auto* app = dynamic_cast<CEditorApp*>(AfxGetApp()))
        app->GetRecovery().DetachTimerWindow();
    CPerlView::SetJumpRecorder(nullptr);
    m_definitionSearch.Cancel();
    KillTimer(kDefinitionTimerId);
    m_pIncProcess.reset();
    m_pDocProcess.reset();
    if (IHelpWindows* help = HelpWindows())
        help->SetMissingPageHandler(nullptr);
    CMDIFrameWndEx::OnDestroy();
}

// Shows the text another program sent with WM_COPYDATA. The answer is false in every case, also
// after the message has been shown.
bool CMainFrame::OnCopyData(CWnd* pWnd, const COPYDATASTRUCT* pCopyDataStruct)
{
    (void)pWnd;
    if (!pCopyDataStruct || !pCopyDataStruct->lpData)
        return false;
    // At most the stated length, and only up to a terminating zero.
    const char* data = static_cast<const char*>(pCopyDataStruct->lpData);
    // With cbData 10 and the bytes "abc" followed by a zero, the text is "abc"; with no zero among
    // them, all 10 bytes are shown.
    AfxMessageBox(std::string(data, strnlen(data, pCopyDataStruct->cbData)), MB_OK);
    return false;
}

// Commands reach the active view before the frame, so this answers only when no view did, and
// greys the item.
void CMainFrame::OnUpdateEditWithoutView(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(false);
}

// Runs whenever the program is idle, which is how the panes follow the active view without being
// told of each change. It is called often, so work done here must be cheap when nothing has
// changed.
void CMainFrame::OnIdleUpdateCmdUI()
{
    CMDIFrameWndEx::OnIdleUpdateCmdUI();
    // Hidden, the outline is not kept up: it is built when the pane shows again.
    if (m_wndWorkspace.IsCreated() && m_wndWorkspace.IsVisible())
        m_wndWorkspace.ShowOutlineOf(dynamic_cast<CPerlView*>(GetActiveView()));
    // Hidden, the Files pane reads and watches nothing.
    if (m_wndFiles.IsCreated() && m_wndFiles.IsVisible())
        m_wndFiles.Follow(this);
    else if (m_wndFiles.IsCreated())
        m_wndFiles.Rest();
    FollowProblems();
}

void CMainFrame::JumpToDocumentLine(CDocument* doc, int line)
{
    if (!doc || line < 1)
        return;
    // The document may have been closed since its line was listed.
    CPerlView* view = nullptr;
    ForEachPerlDoc(
        [&](CPerlDoc& open)
        {
            if (&open == doc && !open.GetViews().empty())
                view = dynamic_cast<CPerlView*>(open.GetViews().front());
        });
    // Of a document in several windows, the active one when it shows it.
    if (auto* active = dynamic_cast<CPerlView*>(GetActiveView());
        view && active && active->GetDocument() == doc)
        view = active;
    if (!view)
        return;
    // The place left is the active view's, wherever the jump lands.
    const bool navigating = m_bNavigating;
    // When the jump leads to another view, the recorder would note that view's old caret, not the
    // place the user left. So the place left is recorded here, and the flag below silences the
    // recorder for the jump itself. Within the same view the recorder does the job alone.
    if (!navigating && view != GetActiveView())
        RecordJumpFrom(GetActiveView());
    // Worked out before MDIActivate, which changes the active view and with it the answer.
    m_bNavigating = navigating || view != GetActiveView();
    if (auto* child = dynamic_cast<CMDIChildWnd*>(view->GetParentFrame()))
        MDIActivate(child);
    view->JumpToLine(line - 1);
    view->SetFocus();
    // Goes back to the value found on entry, not to false, so that a caller already navigating
    // stays silent for the rest of its work.
    m_bNavigating = navigating;
}

// Shared by the menu items of all the panes, told apart by id. A bar that is not a dock pane goes
// to the frame's ordinary show and hide.
bool CMainFrame::OnPaneCheck(UINT id)
{
    auto* pane = dynamic_cast<CDockPane*>(GetControlBar(id));
    if (!pane)
        return OnBarCheck(id);
    const bool bShow = !pane->IsVisible();
    // Read before the pane is hidden, since a hidden pane no longer has the focus to ask about.
    const bool bHadFocus = pane->HasFocus();
    ShowControlBar(pane, bShow);
    // Shown from its key, the pane is where the user goes next; hidden, it hands the
    // keyboard back to the document.
    if (bShow)
        pane->Focus();
    else if (bHadFocus)
        if (CView* view = GetActiveView())
            view->SetFocus();
    return true;
}

void CMainFrame::MovePaneFocus(bool bForward)
{
    // The stops, in order: the document (each pane of a split window, from the top), then
    // each pane that shows, as the panes were made.
    struct Stop
    {
        CView* view = nullptr;
        CDockPane* pane = nullptr;
    };
    std::vector<Stop> stops;
    CView* view = GetActiveView();
    // Index of the stop the user is at: the active view's at first, then replaced when a pane
    // turns out to have the focus.
    std::size_t at = 0;
    if (view)
    {
        CFrameWnd* frame = view->GetParentFrame();
        // A view without a frame is the only stop of its document.
        const std::vector<CView*> views = frame ? frame->GetViews() : std::vector<CView*>{view};
        for (CView* v : views)
        {
            if (v == view)
                at = stops.size();
            stops.push_back({v, nullptr});
        }
    }
    for (CControlBar* bar : m_listControlBars)
        if (auto* pane = dynamic_cast<CDockPane*>(bar); pane && pane->IsVisible())
            stops.push_back({nullptr, pane});
    if (stops.empty())
        return;
    const std::size_t count = stops.size();
    bool bFound = false;
    // A view stays the active one while a pane has the keyboard, so a focused pane has to override
    // the view's position.
    for (std::size_t i = 0; i < count; ++i)
        if (stops[i].pane && stops[i].pane->HasFocus())
        {
            at = i;
            bFound = true;
        }
    // Chosen so that the step below lands on an end of the list. With three panes, forward gives
    // at 2 and next (2 + 1) % 3 = 0; backward gives at 0 and next (0 + 3 - 1) % 3 = 2.
    if (!bFound && !view)
        at = bForward ? count - 1 : 0; // nothing focused: the first or the last pane next
    // Wraps round at both ends. The count is added before the 1 is taken off because the index is
    // unsigned: 0 - 1 would become a huge number.
    const std::size_t next = bForward ? (at + 1) % count : (at + count - 1) % count;
    if (stops[next].pane)
        stops[next].pane->Focus();
    else
        stops[next].view->SetFocus();
}

void CMainFrame::OnNextPane()
{
    MovePaneFocus(true);
}

void CMainFrame::OnPrevPane()
{
    MovePaneFocus(false);
}

// Works on the active Perl view and does nothing without one. The Output pane is shown before the
// tool starts, so its report has a visible place to appear.
void CMainFrame::RunTool(PerlTool tool)
{
    auto* view = dynamic_cast<CPerlView*>(GetActiveView());
    if (!view)
        return;
    if (m_wndOutput.IsCreated())
        ShowControlBar(&m_wndOutput, true);
    m_tools.Run(tool, view);
}

void CMainFrame::OnCheckSyntax()
{
    // Perl runs BEGIN blocks and the modules a file uses even when it only checks syntax, hence
    // the question. A refusal ends the command before the Output pane shows or a tool starts.
    if (!ConfirmCheckThatRunsCode())
        return;
    RunTool(PerlTool::CheckSyntax);
}

void CMainFrame::OnPerlCritic()
{
    RunTool(PerlTool::Critic);
}

void CMainFrame::OnTidy()
{
    RunTool(PerlTool::Tidy);
}

void CMainFrame::OnStopTool()
{
    m_tools.Stop();
}

void CMainFrame::StartRun(RunKind kind)
{
    auto* view = dynamic_cast<CPerlView*>(GetActiveView());
    if (!view)
        return;
    if (m_wndOutput.IsCreated())
        ShowControlBar(&m_wndOutput, true);
    m_runner.Run(kind, view->GetDocument());
}

void CMainFrame::OnRunProgram()
{
    StartRun(RunKind::Program);
}

void CMainFrame::OnRunTests()
{
    StartRun(RunKind::TestsOfProject);
}

void CMainFrame::OnRunTestsFile()
{
    StartRun(RunKind::TestsOfFile);
}

void CMainFrame::OnRunStop()
{
    // Serves the menu and the Stop buttons of both the Output and Debug panes. The debugger is
    // asked first; only without a session does the stop go to the plain run.
    if (m_debugger.IsActive())
        m_debugger.Stop();
    else
        m_runner.Stop();
}

// One command both starts and continues. The view and the free runner are needed only for a start;
// a session under way goes on even when no Perl view is active, and then a null document is
// passed.
void CMainFrame::OnDebugStart()
{
    auto* view = dynamic_cast<CPerlView*>(GetActiveView());
    if (!m_debugger.IsActive())
    {
        if (!view)
            return;
        if (m_runner.IsRunning())
            return; // one program at a time
        if (m_wndOutput.IsCreated())
            ShowControlBar(&m_wndOutput, true);
        if (m_wndDebug.IsCreated())
            ShowControlBar(&m_wndDebug, true);
    }
    m_debugger.StartOrContinue(view ? view->GetDocument() : nullptr);
}

void CMainFrame::OnDebugStepOver()
{
    m_debugger.StepOver();
}

void CMainFrame::OnDebugStepInto()
{
    m_debugger.StepInto();
}

void CMainFrame::OnDebugStepOut()
{
    m_debugger.StepOut();
}

void CMainFrame::OnDebugRunToCursor()
{
    m_debugger.RunToCursor(dynamic_cast<CPerlView*>(GetActiveView()));
}

void CMainFrame::OnDebugToggleBreakpoint()
{
    m_debugger.ToggleBreakpoint(dynamic_cast<CPerlView*>(GetActiveView()));
}

void CMainFrame::OnDebugBreakpointCondition()
{
    auto* view = dynamic_cast<CPerlView*>(GetActiveView());
    CPerlDoc* doc = view ? view->GetDocument() : nullptr;
    if (!doc || !doc->GetBuffer())
        return;
    const int line = view->GetCaretTextPos().y;
    CBreakpointConditionDialog dlg;
    dlg.m_strCondition = m_debugger.GetCondition(doc, line + 1);
    if (dlg.DoModal() != IDOK)
        return;
    m_debugger.SetCondition(doc, line + 1, dlg.m_strCondition);
    // A condition makes a breakpoint of the line.
    doc->GetBuffer()->ChangeLineFlag(line, LineBreakpoint, true, false);
}

void CMainFrame::OnDebugAddWatch()
{
    auto* view = dynamic_cast<CPerlView*>(GetActiveView());
    if (!view)
        return;
    TextPos start, end;
    view->GetOrderedSelection(start, end);
    std::string expression;
    // Only a selection within one line is taken as the expression; with none, or one across lines,
    // the word at the caret is used.
    if (start != end && start.y == end.y)
        view->GetText(start, end, expression);
    else
    {
        // The variable at the caret: its sigil and name.
        const TextPos caret = view->GetCaretTextPos();
        const char* chars = view->GetLineChars(caret.y);
        const int length = view->GetLineLength(caret.y);
        // The caret may stand beyond the end of the line, so it is brought back to the length
        // before the characters are indexed. In "my $count = 1;" with the caret at 6, from goes
        // back to 4 and to runs on to 9; the sigil step below then moves from to 3, which gives
        // "$count".
        int from = std::min(caret.x, length), to = from;
        const auto word = [&](int i)
        {
            // The cast is needed because isalnum is undefined for negative values, which bytes
            // above 127 are where char is signed. The colon keeps a package name whole, as in
            // "$Foo::bar".
            return std::isalnum(static_cast<unsigned char>(chars[i])) || chars[i] == '_' ||
                   chars[i] == ':';
        };
        while (from > 0 && word(from - 1))
            --from;
        while (to < length && word(to))
            ++to;
        // Takes one sigil at most: with the caret in the name, "@$list" gives "$list".
        if (from > 0 &&
            (chars[from - 1] == '$' || chars[from - 1] == '@' || chars[from - 1] == '%'))
            --from;
        expression.assign(chars + from, static_cast<std::size_t>(to - from));
    }
    if (m_wndDebug.IsCreated())
        ShowControlBar(&m_wndDebug, true);
    m_debugger.AddWatch(expression);
}

void CMainFrame::OnUpdateDebugStart(CCmdUI* pCmdUI)
{
    auto* view = dynamic_cast<CPerlView*>(GetActiveView());
    // Enabled in two cases: a paused session can continue, and a document with a path can start
    // one while neither the debugger nor the runner is busy. A debugged program that is running,
    // not paused, leaves it grey.
    pCmdUI->Enable(m_debugger.IsPaused() || (!m_debugger.IsActive() && !m_runner.IsRunning() &&
                                             view && !view->GetDocument()->GetPathName().empty()));
}

void CMainFrame::OnUpdateDebugPaused(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_debugger.IsPaused());
}

void CMainFrame::OnUpdateDebugView(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(dynamic_cast<CPerlView*>(GetActiveView()) != nullptr);
}

void CMainFrame::OnRunSettings()
{
    auto* view = dynamic_cast<CPerlView*>(GetActiveView());
    CPerlDoc* doc = view ? view->GetDocument() : nullptr;
    if (!doc || doc->GetPathName().empty())
        return;
    // The settings belong to the project folder, not to the file, so documents under the same
    // project root share them. That is why a document without a path is turned away above.
    const std::string project = FindProjectRoot(FolderOfPath(doc->GetPathName()));
    RunSettings settings = RunSettings::Read(project);
    CRunSettingsDialog dlg;
    dlg.m_strFolder = project;
    dlg.m_strArguments = settings.arguments;
    dlg.m_strIncludePaths = settings.includePaths;
    dlg.m_strEnvironment = settings.environment;
    if (dlg.DoModal() != IDOK)
        return;
    // The dialog's fields are put into the settings read before, not into a fresh object, so any
    // other value those settings hold survives the write.
    settings.arguments = dlg.m_strArguments;
    settings.includePaths = dlg.m_strIncludePaths;
    settings.environment = dlg.m_strEnvironment;
    settings.Write(project);
}

void CMainFrame::OnUpdateRun(CCmdUI* pCmdUI)
{
    auto* view = dynamic_cast<CPerlView*>(GetActiveView());
    // An untitled document has no file for Perl to run, so the path is required here.
    pCmdUI->Enable(view && !view->GetDocument()->GetPathName().empty());
}

void CMainFrame::OnUpdateRunStop(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_runner.IsRunning() || m_debugger.IsActive());
}

// Fills the dialog from the stored settings, and on OK writes everything back before it updates
// the open views. Cancel returns before anything is stored.
void CMainFrame::OnPreferences()
{
    EditorSettings settings = EditorSettings::Read();
    CPreferencesDialog dlg;
    dlg.m_lfFont = settings.font;
    dlg.m_nTabWidth = static_cast<UINT>(settings.tabWidth);
    dlg.m_bInsertSpaces = settings.insertSpaces;
    dlg.m_bLineNumbers = settings.lineNumbers;
    dlg.m_bFoldMargin = settings.foldMargin;
    dlg.m_bShowWhitespace = settings.showWhitespace;
    dlg.m_bHighlightCaretLine = settings.highlightCaretLine;
    dlg.m_bRightMargin = settings.rightMargin;
    dlg.m_nRightMarginColumn = static_cast<UINT>(settings.rightMarginColumn);
    dlg.m_nColorScheme = static_cast<int>(settings.scheme);
    dlg.m_bRestoreSession = GetProfileInt(kSettingsSection, kRestoreSessionEntry, 1) != 0;
    dlg.m_nTimeLimit = static_cast<UINT>(CPerlTools::GetTimeLimitSeconds());
    dlg.m_nSeverity = static_cast<UINT>(CPerlTools::GetCriticSeverity());
    dlg.m_strTrustedFolders = JoinFolderField(m_trustedFolders);
    dlg.m_bCriticAsYouType = IsCriticAsYouType();
    dlg.m_bSaveBeforeRun = GetProfileInt(kSettingsSection, kSaveBeforeRunEntry, 0) != 0;
    dlg.m_strPerlProgram = GetProfileString(kSettingsSection, kPerlProgramEntry, "");
    if (dlg.DoModal() != IDOK)
        return;
    // Has to be compared before the next line overwrites the old font. The result decides whether
    // fonts chosen for single documents are replaced at the end.
    const bool fontChanged = std::memcmp(&dlg.m_lfFont, &settings.font, sizeof(LOGFONT)) != 0;
    settings.font = dlg.m_lfFont;
    settings.tabWidth = static_cast<int>(dlg.m_nTabWidth);
    settings.insertSpaces = dlg.m_bInsertSpaces;
    settings.lineNumbers = dlg.m_bLineNumbers;
    settings.foldMargin = dlg.m_bFoldMargin;
    settings.showWhitespace = dlg.m_bShowWhitespace;
    settings.highlightCaretLine = dlg.m_bHighlightCaretLine;
    settings.rightMargin = dlg.m_bRightMargin;
    settings.rightMarginColumn = static_cast<int>(dlg.m_nRightMarginColumn);
    settings.scheme = static_cast<ColorSchemeChoice>(dlg.m_nColorScheme);
    settings.Write();
    WriteProfileInt(kSettingsSection, kRestoreSessionEntry, dlg.m_bRestoreSession ? 1 : 0);
    CPerlTools::SetTimeLimitSeconds(static_cast<int>(dlg.m_nTimeLimit));
    CPerlTools::SetCriticSeverity(static_cast<int>(dlg.m_nSeverity));
    SetCriticAsYouType(dlg.m_bCriticAsYouType);
    // The field is split first and compared as a list with the folders now in force, so
    // SetTrustedFolders runs only when the list differs.
    if (const std::vector<std::string> folders = SplitFolderField(dlg.m_strTrustedFolders);
        folders != m_trustedFolders)
        SetTrustedFolders(folders);
    WriteProfileInt(kSettingsSection, kSaveBeforeRunEntry, dlg.m_bSaveBeforeRun ? 1 : 0);
    WriteProfileString(kSettingsSection, kPerlProgramEntry, dlg.m_strPerlProgram);
    // Every open view follows at once. A font chosen with Set Font for one document stays
    // until the Preferences' font itself changes.
    if (fontChanged)
        CPerlDoc::ApplyStoredFontToAll();
    // Must follow settings.Write, because the views take their values from the store, not from
    // this dialog.
    CPerlView::ApplyStoredSettingsToAll();
}

void CMainFrame::OnUpdatePerlTool(CCmdUI* pCmdUI)
{
    // One tool at a time: the checks and Tidy stay grey while any of them runs, and only Stop is
    // enabled.
    pCmdUI->Enable(dynamic_cast<CPerlView*>(GetActiveView()) != nullptr && !m_tools.IsRunning());
}

void CMainFrame::OnUpdateStopTool(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_tools.IsRunning());
}

void CMainFrame::OnViewDocumentTabs()
{
    SetTabbedView(!IsTabbedView());
    // Stores what the frame reports after the switch, not what was asked for, so the setting
    // matches what is on the screen.
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileInt(kSettingsSection, kDocumentTabsEntry, IsTabbedView() ? 1 : 0);
}

void CMainFrame::OnUpdateViewDocumentTabs(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(IsTabbedView() ? 1 : 0);
}

void CMainFrame::OnViewLineNumbers()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    const bool bShow = !ShowLineNumbers();
    app->WriteProfileInt(kSettingsSection, kLineNumbersEntry, bShow ? 1 : 0);
    // Every open view follows; new ones read the setting when they are made.
    ForEachPerlDoc(
        [bShow](CPerlDoc& doc)
        {
            for (CView* view : doc.GetViews())
                if (auto* textView = dynamic_cast<CPerlView*>(view))
                    textView->SetShowLineNumbers(bShow);
        });
}

void CMainFrame::OnUpdateViewLineNumbers(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(ShowLineNumbers() ? 1 : 0);
}

// Reads the profile at each call rather than a cached value, so the menu's check mark and the
// toggle work from the same stored state. Off when nothing is stored or there is no application
// object.
bool ShowLineNumbers()
{
    CWinApp* app = AfxGetApp();
    return app && app->GetProfileInt(kSettingsSection, kLineNumbersEntry, 0) != 0;
}

void CMainFrame::OnFindInFiles()
{
    FindInFiles({});
}

// Picks the starting folder in this order: the one given, the folder of the active document
// ("/p/lib/A.pm" gives "/p/lib"), the one remembered from last time, the project folder. The first
// that is not empty fills the dialog, where the user can still change it.
void CMainFrame::FindInFiles(const std::string& startFolder)
{
    std::string folder = startFolder;
    if (folder.empty())
        if (CView* view = GetActiveView();
            view && view->GetDocument() && !view->GetDocument()->GetPathName().empty())
            folder =
                std::filesystem::path(view->GetDocument()->GetPathName()).parent_path().string();
    CFindInFilesDialog dlg;
    dlg.LoadRemembered(folder);
    if (dlg.m_strFolder.empty())
        dlg.m_strFolder = ProjectFolderOf(this);
    if (dlg.DoModal() != IDOK)
        return;
    // Open documents are searched as they stand, unsaved changes included.
    std::vector<OpenDocumentText> open;
    ForEachPerlDoc(
        [&](CPerlDoc& doc)
        {
            // An untitled document has no path, so it cannot stand in for a file of the folder
            // tree and is left out.
            if (doc.GetPathName().empty())
                return;
            OpenDocumentText text;
            text.path = doc.GetPathName();
            const CTextBuffer& buffer = *doc.GetBuffer();
            text.encoding = buffer.GetEncoding();
            const int count = buffer.GetLineCount();
            text.lines.reserve(static_cast<std::size_t>(count));
            // The text is copied line by line because the search's threads read it while the user
            // types on; they must not touch the live buffer. Each line is taken by its length, so
            // it need not end in a zero.
            for (int i = 0; i < count; ++i)
                text.lines.emplace_back(buffer.GetLineChars(i),
                                        static_cast<std::size_t>(buffer.GetLineLength(i)));
            open.push_back(std::move(text));
        });
    // A search that did not start leaves the pane as it is and sets no timer.
    if (!m_wndResults.IsCreated() || !m_wndResults.Start(dlg.GetQuery(), std::move(open)))
        return;
    ShowControlBar(&m_wndResults, true);
    SetTimer(kFindInFilesTimerId, kFindInFilesPollMs);
}

// Shows one match selected, with line counted from 0 and start and end as byte offsets in that
// line. It prefers the active view when that shows the document, so a split or second window keeps
// the user's place.
void CMainFrame::ShowMatch(const std::string& path, int line, int start, int end)
{
    // Comes before the open, which can change the active view and so lose the place being left.
    RecordJumpFrom(GetActiveView());
    CWinApp* app = AfxGetApp();
    CDocument* doc = app ? app->OpenDocumentFile(path.c_str()) : nullptr;
    if (!doc)
        return;
    CPerlView* view = nullptr;
    if (auto* active = dynamic_cast<CPerlView*>(GetActiveView());
        active && active->GetDocument() == doc)
        view = active;
    if (!view && !doc->GetViews().empty())
        view = dynamic_cast<CPerlView*>(doc->GetViews().front());
    if (!view || !view->GetBuffer())
        return;
    if (auto* child = dynamic_cast<CMDIChildWnd*>(view->GetParentFrame()))
        MDIActivate(child);
    // The text may have changed since the search: the place is kept inside it.
    CTextBuffer* buffer = view->GetBuffer();
    // The buffer must hold at least one line here: std::clamp requires an upper bound that is not
    // below the lower one.
    line = std::clamp(line, 0, buffer->GetLineCount() - 1);
    const int length = buffer->GetLineLength(line);
    // TextPos takes the column first, then the line. For a match from 10 to 15 in a line now 12
    // long, the selection is 10 to 12; in a line of 8, both ends become 8 and it is empty. The end
    // is held at or after the start, so the selection is not reversed.
    const TextPos from(std::clamp(start, 0, length), line);
    const TextPos to(std::clamp(end, from.x, length), line);
    view->MoveCaretTo(to);
    view->SetSelectionRange(from, to);
    view->SetAnchorPos(from);
    view->ScrollIntoView(from);
    view->ScrollIntoView(to);
    view->SetFocus();
}

void CMainFrame::OnNextResult()
{
    m_wndResults.GoToResult(true);
}

void CMainFrame::OnPrevResult()
{
    m_wndResults.GoToResult(false);
}

// The count covers a search still under way, so stepping is possible as soon as the pane holds a
// first result.
void CMainFrame::OnUpdateResultStep(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_wndResults.GetResultCount() > 0);
}

void CMainFrame::OnReplaceInFilesApply()
{
    ReplaceInCheckedFiles();
}

// Makes the replacements in the files checked in the results pane and returns how many documents
// changed. It edits open documents, opening the others, and saves none of them, so each change can
// still be looked at or undone. Refused while the search is still filling the list, after a
// replacement has been made, and for a plain search.
int CMainFrame::ReplaceInCheckedFiles()
{
    CWinApp* app = AfxGetApp();
    if (!app || m_wndResults.IsSearching() || m_wndResults.WasReplaced())
        return 0;
    const FindInFilesQuery query = m_wndResults.GetQuery();
    if (!query.bReplace)
        return 0;
    // Marked before the work begins, so a second request that arrives meanwhile, for example while
    // a message box is up, stops at the test above instead of replacing twice.
    m_wndResults.SetReplaced();
    // A copy: opening the documents may change what the pane holds.
    const std::vector<FoundFile> files = m_wndResults.GetFiles();
    int documents = 0;
    int replacements = 0;
    int searchedAgain = 0;
    for (std::size_t i = 0; i < files.size(); ++i)
    {
        // The check marks are found by position, so index i must mean the same file in this copy
        // as in the pane.
        if (!m_wndResults.IsFileChecked(static_cast<int>(i)))
            continue;
        const FoundFile& file = files[i];
        bool bOpen = false;
        // Has to be asked before the file is opened below, after which it would count as open.
        // Only a file read from disk can have gone stale: an open document is searched in its own
        // text.
        ForEachPerlDoc([&](CPerlDoc& doc) { bOpen = bOpen || doc.GetPathName() == file.path; });
        // The document is searched again as it is now: a file changed on disk since the
        // preview is read afresh, not changed where the preview saw its matches.
        if (!bOpen && !file.bOpenDocument && FileStampOf(file.path) != file.stamp)
            ++searchedAgain;
        CDocument* doc = app->OpenDocumentFile(file.path.c_str());
        auto* view = doc && !doc->GetViews().empty()
                         ? dynamic_cast<CPerlView*>(doc->GetViews().front())
                         : nullptr;
        // A file that does not open, or opens in something other than a Perl view, is passed over
        // and the rest go on.
        if (!view || !view->GetBuffer())
            continue;
        std::vector<RegexEdit> edits;
        std::string error;
        // A failure ends the whole run. Documents changed before it keep their edits, and the
        // count returned covers just those.
        if (!CollectReplaceEdits(query, *view->GetBuffer(), edits, error))
        {
            AfxMessageBox(error, MB_OK | MB_ICONEXCLAMATION);
            return documents;
        }
        TextPos end;
        // Counted only when edits were really made: a file whose matches have gone since the
        // preview adds nothing to either total.
        if (edits.empty() || !view->ApplyPatternEdits(edits, end))
            continue;
        ++documents;
        replacements += static_cast<int>(edits.size());
    }
    // With 3 replacements, 1 document and 1 file searched again, this reads "3 replacements in 1
    // document, not saved yet; 1 file had changed since the preview and was searched again".
    std::string told = std::to_string(replacements) +
                       (replacements == 1 ? " replacement in " : " replacements in ") +
                       std::to_string(documents) + (documents == 1 ? " document" : " documents") +
                       ", not saved yet";
    if (searchedAgain > 0)
        told += "; " + std::to_string(searchedAgain) +
                (searchedAgain == 1 ? " file had" : " files had") +
                " changed since the preview and " + (searchedAgain == 1 ? "was" : "were") +
                " searched again";
    SetMessageText(told);
    return documents;
}

void CMainFrame::OnSaveAll()
{
    // Collected first and saved afterwards, because a save can show a dialog, and the documents
    // should not be walked while that happens.
    std::vector<CPerlDoc*> modified;
    ForEachPerlDoc(
        [&](CPerlDoc& doc)
        {
            if (doc.IsModified())
                modified.push_back(&doc);
        });
    // Each as Save would: an untitled one asks for its name; a failure is told by the save.
    int saved = 0;
    // A save that is cancelled or fails does not stop the others; it is just missing from the
    // count shown.
    for (CPerlDoc* doc : modified)
        if (doc->DoFileSave())
            ++saved;
    SetMessageText(std::to_string(saved) + (saved == 1 ? " document saved" : " documents saved"));
}

void CMainFrame::OnUpdateSaveAll(CCmdUI* pCmdUI)
{
    bool bAny = false;
    ForEachPerlDoc([&](CPerlDoc& doc) { bAny = bAny || doc.IsModified(); });
    pCmdUI->Enable(bAny);
}

void CMainFrame::OnCloseAll()
{
    // Each modified document asks as Close does; Cancel keeps every document open.
    CWinApp* app = AfxGetApp();
    if (!app || !app->SaveAllModified())
        return;
    // Reached only when SaveAllModified agreed, so the user has already been asked about every
    // modified document before the first one closes.
    app->CloseAllDocuments(false);
}
