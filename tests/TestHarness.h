#pragma once
// What the headless and the Qt test programs share: the template dialogs the dialog tests
// open, the small Perl program (its main frame with the main status bar, its application),
// a fixture of every headless twin, and the steps that end a program's run. A fixture of either
// program builds on these, so that a case on one backend means the same on the other.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/Dialog.h"
#include "framework/DocTemplate.h"
#include "framework/Document.h"
#include "framework/Frame.h"
#include "framework/Idle.h"
#include "framework/Resources.h"
#include "framework/StatusBar.h"
#include "framework/WinApp.h"
#include "platform/headless/HeadlessServices.h"
#include "resources/CommandIds.h"

// In each file's own unnamed namespace, message maps and all; a file that uses only some of
// it leaves the rest unused, which is no fault here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
namespace
{
// ---- Template dialogs ------------------------------------------------------------------

// Go To Line (template 130): a number from 1 to 65500 in edit 1000.
class CLineDialog : public CDialog
{
public:
    CLineDialog() : CDialog(130) {}
    UINT m_nLine = 1;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, 1000, m_nLine);
        DDV_MinMaxUInt(pDX, m_nLine, 1, 65500);
    }
};

// Template 121: one radio group from 1008.
class CStyleDialog : public CDialog
{
public:
    CStyleDialog() : CDialog(121) {}
    int m_nStyle = -1;

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Radio(pDX, 1008, m_nStyle); }
};

// Find's controls: Find Next (OK) is enabled only while there is a text to find.
class CSearchDialog : public CDialog
{
public:
    CSearchDialog() : CDialog(8601) {}
    int m_nDirection = 1;
    int m_bMatchCase = 0;
    std::string m_strFindWhat;
    bool m_bWholeWord = false;
    int m_nChanges = 0;

protected:
    bool OnInitDialog() override
    {
        CDialog::OnInitDialog();
        EnableControl(IDOK, !m_strFindWhat.empty());
        return true;
    }
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Radio(pDX, 8611, m_nDirection);
        DDX_Check(pDX, 8604, m_bMatchCase);
        DDX_Text(pDX, 8605, m_strFindWhat);
        DDX_Check(pDX, 8603, m_bWholeWord);
    }
    void OnChangeFindWhat()
    {
        ++m_nChanges;
        EnableControl(IDOK, !GetDlgItemText(8605).empty());
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSearchDialog, CDialog)
ON_EN_CHANGE(8605, OnChangeFindWhat)
END_MESSAGE_MAP()

// ---- A small Perl program ----------------------------------------------------------------

// The main status bar's panes.
constexpr int kCrlfPane = 1;
constexpr int kCaretPane = 2;

// An MDI main frame with the program's main status bar.
class CPerlTestMainFrame : public CMDIFrameWndEx
{
public:
    int OnCreate() override
    {
        if (CMDIFrameWndEx::OnCreate() == -1)
            return -1;
        const StatusBarResource& panes = MainStatusBarResource();
        if (!m_wndStatusBar.Create(this) ||
            !m_wndStatusBar.SetIndicators(panes.indicators, panes.count))
            return -1;
        return 0;
    }
    CStatusBar m_wndStatusBar;
};

// An application with File New and File Open and nothing else of its own.
class CPerlTestApp : public CWinApp
{
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPerlTestApp, CWinApp)
ON_COMMAND(ID_FILE_NEW, OnFileNew)
ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
END_MESSAGE_MAP()

// A fixture with every headless twin installed, under the names the tests use.
class CTwinsFixture : public ::testing::Test
{
protected:
    CHeadlessServicesScope m_services;
    CHeadlessGraphics& m_graphics = m_services.Graphics();
    CMemoryProfile& m_profile = m_services.Profile();
    CScriptedMessageBoxes& m_boxes = m_services.Boxes();
    CScriptedCommonDialogs& m_common = m_services.CommonDialogs();
    CScriptedDialogs& m_dialogs = m_services.Dialogs();
    CScriptedPopupMenus& m_menus = m_services.Menus();
    CHeadlessClipboard& m_clipboard = m_services.Clipboard();
    CHeadlessDragDrop& m_dragDrop = m_services.DragDrop();
    CHeadlessWindowSystem& m_system = m_services.Windows();
};

// ---- Ending a run --------------------------------------------------------------------------

// Closes every document of the application without asking about changes.
inline void CloseAllUnasked(CWinApp& app)
{
    for (const auto& t : app.GetDocTemplates())
        for (CDocument* doc : t->GetDocuments())
            doc->SetModifiedFlag(false);
    app.CloseAllDocuments(true);
}

// Ends a started run as the program's entry does, without asking about changes.
inline void EndRun(CWinApp& app)
{
    CloseAllUnasked(app);
    if (app.m_pMainWnd)
        app.m_pMainWnd->DestroyWindow();
    RunDeferred();
    app.ExitInstance();
}

// The path names of the open documents, in template order ("" for one never saved).
inline std::vector<std::string> OpenPathsOf(const CWinApp& app)
{
    std::vector<std::string> paths;
    for (const auto& t : app.GetDocTemplates())
        for (CDocument* doc : t->GetDocuments())
            paths.push_back(doc->GetPathName());
    return paths;
}
} // namespace
#pragma GCC diagnostic pop
