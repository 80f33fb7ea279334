#pragma once
// The Perl documents and views inside a small program on the headless backend: the Perl
// template of resource 112, plain child frames, a main frame with the main status bar
// (pane 1: line endings, pane 2: caret position), scripted dialogs, message boxes, common
// dialogs, context menus and a memory profile. Include it in one file per test program.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "../ScopedEnvironment.h"
#include "../TestHarness.h"
#include "framework/Frame.h"
#include "framework/Idle.h"
#include "framework/Resources.h"
#include "framework/StatusBar.h"
#include "framework/WinApp.h"
#include "os/File.h"
#include "perl/PerlDoc.h"
#include "perl/PerlDocTemplate.h"
#include "perl/PerlView.h"

namespace
{
namespace fs = std::filesystem;

class CPerlFixture : public CTwinsFixture
{
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("tarnel-perl-" + std::to_string(getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        // What the program remembers about files stays with the test.
        m_stateDir = m_dir.string() + "-state";
        fs::remove_all(m_stateDir);
        m_pState = std::make_unique<CScopedEnvironment>("XDG_STATE_HOME", m_stateDir.c_str());
        m_pApp = std::make_unique<CPerlTestApp>();
        m_pApp->SetRegistryKey("Kestrin");
        m_pApp->AddDocTemplate(new CPerlDocTemplate(IDR_PERLTYPE, RUNTIME_CLASS(CPerlDoc),
                                                    RUNTIME_CLASS(CMDIChildWnd),
                                                    RUNTIME_CLASS(CPerlView)));
        m_pFrame = new CPerlTestMainFrame;
        ASSERT_TRUE(m_pFrame->LoadFrame(111));
        m_pApp->m_pMainWnd = m_pFrame;
        m_pFrame->ShowWindow(SW_SHOW);
        m_pHost = m_system.MainFrame();
        ASSERT_NE(m_pHost, nullptr);
    }

    void TearDown() override
    {
        ClearFileFaults();
        CloseAllUnasked(*m_pApp); // nothing may ask about changes on the way out
        m_pFrame->DestroyWindow();
        RunDeferred();
        m_pApp.reset();
        m_pState.reset();
        fs::remove_all(m_stateDir);
        fs::remove_all(m_dir);
    }

    CPerlDocTemplate& Template()
    {
        // The cast is unchecked; it holds because SetUp adds a CPerlDocTemplate first.
        return static_cast<CPerlDocTemplate&>(*m_pApp->GetDocTemplates().front());
    }

    std::string WriteFile(const std::string& name, const std::string& bytes)
    {
        const fs::path p = m_dir / name;
        // Binary mode keeps "\r", "\n" and "\r\n" exactly as given, which the line ending tests
        // depend on. The temporary stream closes at the end of the statement, so the bytes are
        // written before the path is returned.
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    static std::string ReadFile(const std::string& path)
    {
        // A file that cannot be opened reads as an empty string.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    CPerlDoc* ActiveDoc()
    {
        CMDIChildWnd* child = m_pFrame->MDIGetActive();
        return child ? dynamic_cast<CPerlDoc*>(child->GetActiveDocument()) : nullptr;
    }
    CPerlView* ActiveView()
    {
        CMDIChildWnd* child = m_pFrame->MDIGetActive();
        return child ? dynamic_cast<CPerlView*>(child->GetActiveView()) : nullptr;
    }
    CHeadlessWindowHost* ActiveViewHost()
    {
        return m_pHost->ActiveChild() ? m_pHost->ActiveChild()->ViewHost() : nullptr;
    }
    CPerlDoc* NewDoc()
    {
        m_pApp->OnFileNew();
        return ActiveDoc();
    }
    CPerlDoc* OpenDoc(const std::string& path)
    {
        // A failed open gives null, which the cast passes on.
        return dynamic_cast<CPerlDoc*>(m_pApp->OpenDocumentFile(path.c_str()));
    }
    // Runs a command as the menu would, with the idle update after it.
    bool Click(UINT id)
    {
        const bool ran = m_pHost->Click(id);
        RunIdle();
        return ran;
    }
    std::string Pane(int index)
    {
        RunIdle();
        return m_pHost->PaneText(index);
    }

    std::unique_ptr<CPerlTestApp> m_pApp;
    CPerlTestMainFrame* m_pFrame = nullptr;
    CHeadlessFrameHost* m_pHost = nullptr;
    fs::path m_dir;
    fs::path m_stateDir; // the program's state folder, beside m_dir
    std::unique_ptr<CScopedEnvironment> m_pState;
};
} // namespace
