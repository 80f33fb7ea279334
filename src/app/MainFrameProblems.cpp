// The main frame's part in problems: the Problems pane follows the active document (or every
// open one), the status bar's count opens it, and the checks that run code run by themselves
// in the folders the user trusts, only on F7 elsewhere.

#include "app/MainFrame.h"

#include <algorithm>

#include "framework/MessageBoxBatch.h"
#include "framework/WinApp.h"
#include "os/File.h"
#include "os/TrustedFolders.h"
#include "perl/PerlDoc.h"
#include "perl/PerlView.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"

namespace
{
// Reads the setting afresh on every call, so the command, its check mark and the pane can't
// disagree. Without an application or a stored value it is false: the active document only.
bool ProblemsOfAllDocuments()
{
    CWinApp* app = AfxGetApp();
    return app && app->GetProfileInt(kSettingsSection, kProblemsAllDocumentsEntry, 0) != 0;
}

// The active Perl document's folder, canonical; empty for a document without a file.
std::string ActiveFolder(CFrameWnd* frame)
{
    auto* view = dynamic_cast<CPerlView*>(frame->GetActiveView());
    CPerlDoc* doc = view ? view->GetDocument() : nullptr;
    if (!doc || doc->GetPathName().empty())
        return {};
    return CanonicalFolder(FolderOfPath(doc->GetPathName()));
}

// A trusted folder covers what lies below it: with "/p" trusted, "/p/lib" is too. The folder must
// come in canonical form, as ActiveFolder gives it; the stored ones are made canonical here.
bool IsTrusted(const std::string& folder, const std::vector<std::string>& trusted)
{
    for (const std::string& t : trusted)
        if (FolderIsWithin(folder, CanonicalFolder(t)))
            return true;
    return false;
}
} // namespace

void CMainFrame::InstallAutoChecks()
{
    // Loads the list without raising m_nTrustGeneration, so it has to run before FollowProblems
    // first stores a document's trust. A state stored earlier would stay as it was until the path
    // or the list changed.
    m_trustedFolders = ReadTrustedFolders();
    // The hooks hold this frame's address, so they may be called only while the frame exists.
    CPerlView::SetAutoCheckHooks([this](CPerlView* view) { m_autoChecks.Cancel(view); },
                                 [this](CPerlView* view) { m_autoChecks.Start(view); });
}

void CMainFrame::FollowProblems()
{
    auto* active = dynamic_cast<CPerlView*>(GetActiveView());
    // A hidden pane isn't filled; the trust of each document is still brought up to date below.
    if (m_wndProblems.IsCreated() && m_wndProblems.IsVisible())
        m_wndProblems.Follow(active, ProblemsOfAllDocuments());
    // Each document's first view runs its checks by itself while its folder is trusted.
    ForEachPerlDoc(
        [&](CPerlDoc& doc)
        {
            const std::string& path = doc.GetPathName();
            TrustState& state = m_trustStates[doc.GetSerial()];
            // The trust is worked out again only when the document's path changed, as after Save
            // As, or the list did. A new entry has generation ~0u, which differs from the
            // counter's starting 0, so the first visit works it out.
            if (state.path != path || state.generation != m_nTrustGeneration)
            {
                state.path = path;
                state.generation = m_nTrustGeneration;
                state.trusted = IsInTrustedFolder(path, m_trustedFolders);
            }
            bool first = true;
            for (CView* v : doc.GetViews())
                if (auto* view = dynamic_cast<CPerlView*>(v))
                {
                    // One view per document checks, so a document with three Perl views in a
                    // trusted folder gets true, false, false and isn't checked three times. The
                    // others are switched off explicitly, as an earlier pass may have switched
                    // them on.
                    view->SetAutoCheck(first && state.trusted);
                    first = false;
                }
        });
}

void CMainFrame::JumpToProblem(const CDocument* doc, const Problem& problem)
{
    // The problem may come from a document closed since, so the pointer is only compared with
    // those of the open ones and never followed unless it matches.
    CPerlDoc* open = nullptr;
    ForEachPerlDoc(
        [&](CPerlDoc& d)
        {
            if (&d == doc)
                open = &d;
        });
    if (!open)
        return;
    // Problem lines count from 0, JumpToDocumentLine from 1. The view is asked for only after the
    // jump, which is what makes it the active one.
    JumpToDocumentLine(open, problem.line + 1);
    if (auto* view = dynamic_cast<CPerlView*>(GetActiveView()); view && view->GetDocument() == open)
        view->ShowProblem(problem);
}

void CMainFrame::OnProblemsAllDocuments()
{
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileInt(kSettingsSection, kProblemsAllDocumentsEntry,
                             ProblemsOfAllDocuments() ? 0 : 1);
    FollowProblems();
}

void CMainFrame::OnUpdateProblemsAllDocuments(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(true);
    pCmdUI->SetCheck(ProblemsOfAllDocuments() ? 1 : 0);
}

void CMainFrame::OnShowProblems()
{
    if (!m_wndProblems.IsCreated())
        return;
    // The order matters: FollowProblems fills the pane only when it is visible.
    ShowControlBar(&m_wndProblems, true);
    FollowProblems();
}

void CMainFrame::SetTrustedFolders(std::vector<std::string> folders)
{
    m_trustedFolders = std::move(folders);
    WriteTrustedFolders(m_trustedFolders);
    // Makes every stored TrustState out of date, so the FollowProblems call right after it judges
    // all open documents by the new list.
    ++m_nTrustGeneration;
    FollowProblems();
}

void CMainFrame::OnTrustFolder()
{
    const std::string folder = ActiveFolder(this);
    if (folder.empty() || IsTrusted(folder, m_trustedFolders))
        return;
    if (folder.find('\n') != std::string::npos)
    {
        AfxMessageBox(IDS_TRUST_BAD_NAME, MB_OK | MB_ICONWARNING);
        return;
    }
    // Works on a copy and hands it to SetTrustedFolders, which saves it and applies it to the open
    // documents together.
    std::vector<std::string> folders = m_trustedFolders;
    folders.push_back(folder);
    SetTrustedFolders(std::move(folders));
}

void CMainFrame::OnUpdateTrustFolder(CCmdUI* pCmdUI)
{
    const std::string folder = ActiveFolder(this);
    // Opposite of the test for Distrust, so with a saved Perl document active exactly one of the
    // two commands is enabled.
    pCmdUI->Enable(!folder.empty() && !IsTrusted(folder, m_trustedFolders));
}

void CMainFrame::OnDistrustFolder()
{
    const std::string folder = ActiveFolder(this);
    if (folder.empty())
        return;
    // Every trusted folder that holds this one: it is trusted through any of them.
    std::vector<std::string> folders;
    // With "/p", "/p/lib" and "/q" trusted and the document in "/p/lib/A", both "/p" and "/p/lib"
    // go and "/q" stays. Other folders below "/p" lose their trust with it.
    for (const std::string& t : m_trustedFolders)
        if (!FolderIsWithin(folder, CanonicalFolder(t)))
            folders.push_back(t);
    SetTrustedFolders(std::move(folders));
}

void CMainFrame::OnUpdateDistrustFolder(CCmdUI* pCmdUI)
{
    const std::string folder = ActiveFolder(this);
    pCmdUI->Enable(!folder.empty() && IsTrusted(folder, m_trustedFolders));
}

bool CMainFrame::ConfirmCheckThatRunsCode()
{
    const std::string folder = ActiveFolder(this);
    // No question for a document without a file, or in a folder already trusted.
    if (folder.empty() || IsTrusted(folder, m_trustedFolders))
        return true;
    CWinApp* app = AfxGetApp();
    std::vector<std::string> shown =
        ParseFolderList(app ? app->GetProfileString(kSettingsSection, kTrustNoticeShownEntry) : "");
    // The notice is remembered by exact folder, so a subfolder of one already shown gets its own.
    if (std::find(shown.begin(), shown.end(), folder) != shown.end())
        return true;
    // Yes runs the check and trusts the folder, No runs it this once, Cancel doesn't run it. No is
    // the default button, so a hasty Enter doesn't grant trust.
    const int answer = AfxMessageBox(FormatResourceString(IDS_TRUST_NOTICE, folder),
                                     MB_YESNOCANCEL | MB_ICONWARNING | MB_DEFBUTTON2);
    // Returns before the folder is remembered, so the next try asks again.
    if (answer == IDCANCEL)
        return false;
    if (folder.find('\n') == std::string::npos && app)
    {
        shown.push_back(folder);
        app->WriteProfileString(kSettingsSection, kTrustNoticeShownEntry, FormatFolderList(shown));
    }
    if (answer == IDYES)
        OnTrustFolder();
    return true;
}
