// The application's sessions: what is open at a normal exit, and opening it again at the next
// plain start, one session per project folder.

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/EditorApp.h"
#include "framework/Document.h"
#include "framework/Frame.h"
#include "framework/FrameworkStrings.h"
#include "framework/MessageBoxBatch.h"
#include "os/File.h"
#include "platform/CommonDialogs.h"
#include "platform/MsgBox.h"
#include "platform/WindowSystem.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"
#include "textview/TextView.h"

namespace
{
// Null comes back for a missing child as well as for an active view that is not a text view, so
// callers need one test only.
CTextView* TextViewOf(CMDIChildWnd* child)
{
    return child ? dynamic_cast<CTextView*>(child->GetActiveView()) : nullptr;
}

// A document can have several views, and the first text view in its list stands for it. A null
// document gives null, so the result of a failed open can be passed straight in.
CTextView* FirstTextView(CDocument* doc)
{
    if (!doc)
        return nullptr;
    for (CView* view : doc->GetViews())
        if (auto* text = dynamic_cast<CTextView*>(view))
            return text;
    return nullptr;
}

SessionPos ToSession(TextPos pos)
{
    return {pos.y, pos.x};
}

TextPos FromSession(SessionPos pos)
{
    return TextPos(pos.column, pos.line);
}

// The caret, selection and scroll position go last, so that they are set with the folds already in
// place.
void ApplyPlace(CTextView* view, const SessionDocument& entry)
{
    view->SetBookmarks(entry.m_aBookmarks, entry.m_aNumbered);
    // An entry without folds leaves the view's present folds alone; it does not open them.
    if (!entry.m_aFolds.empty())
    {
        std::vector<FoldRange> folds;
        for (const auto& [header, last] : entry.m_aFolds)
            folds.push_back(FoldRange{header, last});
        view->SetFolds(folds);
    }
    view->RestorePlace(FromSession(entry.m_caret), FromSession(entry.m_anchor),
                       FromSession(entry.m_selStart), FromSession(entry.m_selEnd), entry.m_nTopLine,
                       entry.m_nLeftColumn);
}
} // namespace

// Reading and writing both ask here, so a session is looked for where it was stored.
std::string CEditorApp::SessionFolder() const
{
    return m_strSessionFolder.empty() ? UserStateFolder() : m_strSessionFolder;
}

// Each document with a file gives one entry, taken from its first window in tab order. Without an
// MDI main frame the result holds the project folder and no documents.
SessionData CEditorApp::CaptureSession() const
{
    SessionData session;
    session.m_strFolder = m_strProjectFolder;
    auto* frame = dynamic_cast<CMDIFrameWnd*>(m_pMainWnd);
    if (!frame)
        return session;
    // The active document is remembered rather than its window, because the entry may come from
    // another window of the same document.
    CDocument* active = nullptr;
    if (CMDIChildWnd* child = frame->MDIGetActive())
        if (CView* view = child->GetActiveView())
            active = view->GetDocument();
    // With windows A:1, B and A:2 the entries are A and B, and A's caret and folds are those of
    // A:1 even when A:2 is active.
    std::vector<CDocument*> seen;
    for (CMDIChildWnd* child : frame->GetChildrenInViewOrder())
    {
        CTextView* view = TextViewOf(child);
        CDocument* doc = view ? view->GetDocument() : nullptr;
        // Untitled documents are not part of it: their work is kept by the recovery.
        if (!doc || doc->GetPathName().empty() ||
            std::find(seen.begin(), seen.end(), doc) != seen.end())
            continue;
        seen.push_back(doc);
        SessionDocument entry;
        entry.m_strPath = doc->GetPathName();
        entry.m_caret = ToSession(view->GetCaretTextPos());
        entry.m_anchor = ToSession(view->GetAnchorPos());
        TextPos start, end;
        view->GetSelectionRange(start, end);
        entry.m_selStart = ToSession(start);
        entry.m_selEnd = ToSession(end);
        entry.m_nTopLine = view->GetFirstVisibleLine();
        entry.m_nLeftColumn = view->GetLeftColumn();
        view->GetBookmarks(entry.m_aBookmarks, entry.m_aNumbered);
        for (const FoldRange& f : view->GetFolds())
            entry.m_aFolds.emplace_back(f.header, f.last);
        // When there is no placement, or its rectangle is empty, the entry's window fields keep
        // their initial values.
        if (WINDOWPLACEMENT wp;
            child->GetWindowPlacement(&wp) && !wp.rcNormalPosition.IsRectEmpty())
        {
            const CRect& r = wp.rcNormalPosition;
            entry.m_aWindow = {r.left, r.top, r.right, r.bottom};
            entry.m_nWindowShow = static_cast<int>(wp.showCmd);
            // Only 1 to 3 (normal, minimized, maximized) are stored with a rectangle. A hidden
            // window's 0 becomes 1, since RestoreSession takes 0 to mean that no placement was
            // kept.
            if (entry.m_nWindowShow < SW_SHOWNORMAL || entry.m_nWindowShow > SW_SHOWMAXIMIZED)
                entry.m_nWindowShow = SW_SHOWNORMAL;
        }
        // The size before the push is the index this entry is about to get: with two entries
        // stored, the third is 2. An active untitled document is never reached here, so m_nActive
        // keeps its initial value.
        if (doc == active)
            session.m_nActive = static_cast<int>(session.m_aDocuments.size());
        session.m_aDocuments.push_back(std::move(entry));
    }
    return session;
}

std::vector<std::string> CEditorApp::RestoreSession(const SessionData& session)
{
    std::vector<std::string> missing;
    CDocument* activeDoc = nullptr;
    auto* frame = dynamic_cast<CMDIFrameWnd*>(m_pMainWnd);
    for (std::size_t i = 0; i < session.m_aDocuments.size(); ++i)
    {
        const SessionDocument& entry = session.m_aDocuments[i];
        std::error_code ec;
        // The link itself is examined, not its target, so a dangling link is not counted as gone
        // and goes on to the open. Errors other than "not found" do the same, and the error_code
        // form does not throw.
        if (std::filesystem::symlink_status(entry.m_strPath, ec).type() ==
            std::filesystem::file_type::not_found)
        {
            missing.push_back(entry.m_strPath);
            continue;
        }
        // A file that cannot be opened says why itself, as at any other open.
        CDocument* doc = OpenDocumentFile(entry.m_strPath.c_str());
        CTextView* view = FirstTextView(doc);
        if (!view)
            continue;
        ApplyPlace(view, entry);
        // Tabs take every document the same way; windows go back where they were.
        auto* child = dynamic_cast<CMDIChildWnd*>(view->GetParentFrame());
        // Without a tabbed view, only entries with a stored placement are moved; the others stay
        // where the open put them.
        if (child && frame && !frame->IsTabbedView() && entry.m_nWindowShow != 0)
        {
            WINDOWPLACEMENT wp;
            wp.rcNormalPosition = CRect(entry.m_aWindow[0], entry.m_aWindow[1], entry.m_aWindow[2],
                                        entry.m_aWindow[3]);
            wp.showCmd = static_cast<UINT>(entry.m_nWindowShow);
            child->SetWindowPlacement(&wp);
        }
        // The index counts skipped entries too, as it did when the session was captured. If entry
        // 0 is missing and m_nActive is 2, the third entry is still the one activated.
        if (static_cast<int>(i) == session.m_nActive)
            activeDoc = doc;
    }
    // Activation waits until every document is open, so that a later open cannot leave another
    // window in front. If the active file was skipped, nothing is activated here.
    if (CTextView* view = FirstTextView(activeDoc))
        if (auto* child = dynamic_cast<CMDIChildWnd*>(view->GetParentFrame()))
            child->MDIActivate();
    if (!missing.empty())
    {
        std::string list;
        for (const std::string& path : missing)
            list += (list.empty() ? "" : "\n") + path;
        AfxMessageBox(FormatResourceString(IDS_SESSION_MISSING, list), MB_OK | MB_ICONEXCLAMATION);
    }
    return missing;
}

// Paths are compared as plain text with every open document. Nothing is opened and no window is
// moved; an entry whose document is not open has no effect.
void CEditorApp::ApplySessionPlaces(const SessionData& session)
{
    for (const SessionDocument& entry : session.m_aDocuments)
        for (const auto& t : GetDocTemplates())
            for (CDocument* doc : t->GetDocuments())
                if (doc->GetPathName() == entry.m_strPath)
                    if (CTextView* view = FirstTextView(doc))
                        ApplyPlace(view, entry);
}

// The documents must still be open at this point, because the session is read from their views.
void CEditorApp::SaveSessionAtExit()
{
    if (m_bKeepSession)
        WriteSession(SessionFolder(), CaptureSession());
}

void CEditorApp::OnFileOpenFolder()
{
    ICommonDialogs* dialogs = CommonDialogs();
    std::string folder;
    std::string title;
    LoadResourceString(IDS_OPEN_FOLDER_TITLE, title);
    const std::string start = m_strProjectFolder.empty() ? m_strStartFolder : m_strProjectFolder;
    if (!dialogs || !dialogs->RunFolderDialog(title, start, folder) || folder.empty())
        return;
    // Resolving links and ".." gives a folder one spelling, so /p/a/../b and /p/b count as the
    // same folder and share a session. If that fails, the path is used as the dialog gave it.
    std::error_code ec;
    const std::filesystem::path canonical = std::filesystem::canonical(folder, ec);
    if (!ec)
        folder = canonical.string();
    if (folder == m_strProjectFolder)
        return;
    // This must come before the documents close and before the folder changes: the capture reads
    // the open views and files them under m_strProjectFolder.
    SaveSessionAtExit();
    if (!SaveAllModified())
        return; // Cancel: everything stays as it was
    CloseAllDocuments(false);
    // From here the run keeps its session even if it was started with files, since what is open
    // now belongs to the chosen folder.
    m_bKeepSession = true;
    SetProjectFolder(folder);
    SessionData session;
    // SetProjectFolder has run, so the new folder's session is the one looked up. If there is
    // none, no documents are opened.
    if (ReadSession(SessionFolder(), m_strProjectFolder, session))
        RestoreSession(session);
}
