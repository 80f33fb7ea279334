#pragma once
// The whole program on the headless backend: a CEditorApp started with a command line, with
// every service the start-up reaches installed as a recording test double, and files in a
// folder of the test's own. Include it in one file per test program.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "../ScopedEnvironment.h"
#include "app/EditorApp.h"
#include "app/MainFrame.h"
#include "app/SplashWindow.h"
#include "framework/Document.h"
#include "framework/Idle.h"
#include "perl/PerlDoc.h"
#include "platform/headless/HeadlessClipboard.h"
#include "platform/headless/HeadlessCommonDialogs.h"
#include "platform/headless/HeadlessDialog.h"
#include "platform/headless/HeadlessDragDrop.h"
#include "platform/headless/HeadlessFrames.h"
#include "platform/headless/HeadlessGraphics.h"
#include "platform/headless/HeadlessHyperLink.h"
#include "platform/headless/HeadlessInstance.h"
#include "platform/headless/HeadlessMsgBox.h"
#include "platform/headless/HeadlessPopupMenu.h"
#include "platform/headless/HeadlessPopupWindow.h"
#include "platform/headless/HeadlessProcess.h"
#include "platform/headless/HeadlessProfile.h"

namespace
{
namespace fs = std::filesystem;

class CEditorAppFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetProfile(&m_profile);
        SetMessageBoxes(&m_boxes);
        SetCommonDialogs(&m_common);
        SetDialogBackend(&m_dialogs);
        SetPopupMenus(&m_menus);
        SetClipboard(&m_clipboard);
        SetDragDrop(&m_dragDrop);
        m_dir = fs::temp_directory_path() /
                ("tarnel-app-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        // Copies of unsaved work go to the test's own folder, never the user's.
        m_pStateHome =
            std::make_unique<CScopedEnvironment>("XDG_STATE_HOME", (m_dir / "state").c_str());
    }

    void TearDown() override
    {
        Stop();
        m_pStateHome.reset();
        fs::remove_all(m_dir);
        SetPopupMenus(nullptr);
        SetDragDrop(nullptr);
        SetClipboard(nullptr);
        SetDialogBackend(nullptr);
        SetCommonDialogs(nullptr);
        SetMessageBoxes(nullptr);
        SetProfile(nullptr);
    }

    // Runs the start-up with these arguments; the answer of InitInstance.
    bool Start(std::vector<std::string> args)
    {
        Stop();
        m_pApp = std::make_unique<CEditorApp>();
        m_pApp->SetCommandLine(std::move(args));
        return m_pApp->InitInstance();
    }

    // Ends the run as the program's entry does, without asking about changes.
    void Stop()
    {
        if (!m_pApp)
            return;
        for (const auto& t : m_pApp->GetDocTemplates())
            for (CDocument* doc : t->GetDocuments())
                doc->SetModifiedFlag(false);
        m_pApp->CloseAllDocuments(true);
        if (m_pApp->m_pMainWnd)
            m_pApp->m_pMainWnd->DestroyWindow();
        RunDeferred();
        m_pApp->ExitInstance();
        m_pApp.reset();
    }

    CMainFrame* Frame() const
    {
        return m_pApp ? dynamic_cast<CMainFrame*>(m_pApp->m_pMainWnd) : nullptr;
    }
    CHeadlessFrameHost* Host() const
    {
        return Frame() ? dynamic_cast<CHeadlessFrameHost*>(Frame()->GetFrameHost()) : nullptr;
    }
    std::string WriteFile(const std::string& name, const std::string& bytes)
    {
        const fs::path p = m_dir / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    // The open Perl document whose path name is path ("" for one never saved), or null.
    CPerlDoc* PerlDocAt(const std::string& path) const
    {
        if (m_pApp)
            for (const auto& t : m_pApp->GetDocTemplates())
                for (CDocument* doc : t->GetDocuments())
                    if (doc->GetPathName() == path)
                        return dynamic_cast<CPerlDoc*>(doc);
        return nullptr;
    }
    std::vector<std::string> OpenPaths() const
    {
        std::vector<std::string> paths;
        if (m_pApp)
            for (const auto& t : m_pApp->GetDocTemplates())
                for (CDocument* doc : t->GetDocuments())
                    paths.push_back(doc->GetPathName());
        return paths;
    }

    CHeadlessGraphicsScope m_graphics;
    CHeadlessProcessScope m_process;
    CHeadlessInstanceScope m_instance;
    CHeadlessPopupScope m_popups;
    CRecordedHyperLinkScope m_links;
    CMemoryProfile m_profile;
    CScriptedMessageBoxes m_boxes;
    CScriptedCommonDialogs m_common;
    CScriptedDialogs m_dialogs;
    CScriptedPopupMenus m_menus;
    CHeadlessClipboard m_clipboard;
    CHeadlessDragDrop m_dragDrop;
    CHeadlessWindowSystem m_system;
    std::unique_ptr<CEditorApp> m_pApp;
    fs::path m_dir;
    std::unique_ptr<CScopedEnvironment> m_pStateHome;
};
} // namespace
