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
#include "../TestHarness.h"
#include "app/EditorApp.h"
#include "app/MainFrame.h"
#include "app/SplashWindow.h"
#include "framework/Document.h"
#include "framework/Idle.h"
#include "perl/PerlDoc.h"

namespace
{
namespace fs = std::filesystem;

class CEditorAppFixture : public CTwinsFixture
{
protected:
    void SetUp() override
    {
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
        EndRun(*m_pApp);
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
        return m_pApp ? OpenPathsOf(*m_pApp) : std::vector<std::string>();
    }

    std::unique_ptr<CEditorApp> m_pApp;
    fs::path m_dir;
    std::unique_ptr<CScopedEnvironment> m_pStateHome;
};
} // namespace
