#pragma once
// A small document/view program for the framework's tests: a document that records its
// saves, a view that paints nothing, a child frame, a main frame with toolbar 111 and the
// main status bar, and an application answering New and Open. Every class answers probe
// command 40001 (and passes it on) so that a test can read the routing order from g_route.
// Include it in one file per test program.

#include <string>
#include <vector>

#include "framework/DocTemplate.h"
#include "framework/Document.h"
#include "framework/Frame.h"
#include "framework/Resources.h"
#include "framework/StatusBar.h"
#include "framework/ToolBar.h"
#include "framework/View.h"
#include "framework/WinApp.h"
#include "resources/CommandIds.h"

namespace
{
constexpr UINT kProbeCommand = 40001;
constexpr UINT kDocOnlyCommand = 40002;
constexpr UINT kCaretPane = ID_INDICATOR_POSITION;
std::vector<std::string> g_route;
int g_liveDocs = 0;
int g_liveViews = 0;

class CTestDoc : public CDocument
{
public:
    CTestDoc() { ++g_liveDocs; }
    ~CTestDoc() override { --g_liveDocs; }

    bool OnSaveDocument(const std::string& path) override
    {
        m_saves.push_back(path);
        if (m_bFailSave)
            return false;
        SetModifiedFlag(false);
        return true;
    }
    bool OnProbe(UINT)
    {
        g_route.push_back("doc");
        return false;
    }
    void OnDocOnly() { g_route.push_back("doc only"); }

    std::vector<std::string> m_saves;
    bool m_bFailSave = false;

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestDoc, CDocument)
ON_COMMAND_EX(kProbeCommand, OnProbe)
ON_COMMAND(kDocOnlyCommand, OnDocOnly)
END_MESSAGE_MAP()

class CTestView : public CView
{
public:
    CTestView() { ++g_liveViews; }
    ~CTestView() override { --g_liveViews; }
    void OnDraw(CDC*) override { ++m_nDraws; }
    void OnInitialUpdate() override
    {
        ++m_nInitialUpdates;
        CView::OnInitialUpdate();
    }
    void OnUpdate(CView*, LPARAM hint, CObject*) override { m_hints.push_back(hint); }
    void OnActivateView(bool bActivate, CView* a, CView* d) override
    {
        m_activations.push_back(bActivate);
        CView::OnActivateView(bActivate, a, d);
    }
    bool OnProbe(UINT)
    {
        g_route.push_back("view");
        return false;
    }
    void OnUpdateCaretPane(CCmdUI* ui)
    {
        ui->Enable(true);
        ui->SetText("Ln 1, Col 1");
    }

    int m_nDraws = 0;
    int m_nInitialUpdates = 0;
    std::vector<LPARAM> m_hints;
    std::vector<bool> m_activations;

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestView, CView)
ON_COMMAND_EX(kProbeCommand, OnProbe)
ON_UPDATE_COMMAND_UI(kCaretPane, OnUpdateCaretPane)
END_MESSAGE_MAP()

class CTestChildFrame : public CMDIChildWnd
{
public:
    bool OnProbe(UINT)
    {
        g_route.push_back("child");
        return false;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestChildFrame, CMDIChildWnd)
ON_COMMAND_EX(kProbeCommand, OnProbe)
END_MESSAGE_MAP()

class CTestMainFrame : public CMDIFrameWndEx
{
public:
    int OnCreate() override
    {
        if (CMDIFrameWndEx::OnCreate() == -1)
            return -1;
        if (!m_wndToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP) ||
            !m_wndToolBar.LoadToolBar(111))
            return -1;
        const StatusBarResource& panes = MainStatusBarResource();
        if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM) ||
            !m_wndStatusBar.SetIndicators(panes.indicators, panes.count))
            return -1;
        m_wndToolBar.SetBarStyle(m_wndToolBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY |
                                 CBRS_SIZE_DYNAMIC);
        m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
        EnableDocking(CBRS_ALIGN_ANY);
        DockControlBar(&m_wndToolBar);
        return 0;
    }
    bool OnProbe(UINT)
    {
        g_route.push_back("main");
        return false;
    }
    void OnDocOnlyFallback() { g_route.push_back("main only"); }

    CToolBarEx m_wndToolBar;
    CStatusBar m_wndStatusBar;

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestMainFrame, CMDIFrameWndEx)
ON_COMMAND_EX(kProbeCommand, OnProbe)
ON_COMMAND(kDocOnlyCommand, OnDocOnlyFallback)
END_MESSAGE_MAP()

class CTestApp : public CWinApp
{
public:
    bool OnProbe(UINT)
    {
        g_route.push_back("app");
        return false;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
ON_COMMAND(ID_FILE_NEW, OnFileNew)
ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
ON_COMMAND_EX(kProbeCommand, OnProbe)
END_MESSAGE_MAP()

// Brings the program up as a start-up would: profile, recent files, the template of
// document resource 112, and the main frame from resource 111. Null when it fails.
inline CTestMainFrame* StartTestProgram(CTestApp& app)
{
    app.SetRegistryKey("Kestrin");
    app.LoadStdProfileSettings(8);
    app.AddDocTemplate(new CMultiDocTemplate(
        112, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CTestChildFrame), RUNTIME_CLASS(CTestView)));
    auto* frame = new CTestMainFrame;
    if (!frame->LoadFrame(111, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE))
    {
        delete frame;
        return nullptr;
    }
    app.m_pMainWnd = frame;
    frame->DragAcceptFiles(true);
    frame->ShowWindow(SW_SHOW);
    return frame;
}

// Takes the program down without asking: documents closed, main frame destroyed.
inline void StopTestProgram(CTestApp& app)
{
    app.CloseAllDocuments(true);
    if (app.m_pMainWnd)
        app.m_pMainWnd->DestroyWindow();
    RunDeferred();
}
} // namespace
