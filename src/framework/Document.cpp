/*
 * Runs a document's life from its first view to its deletion, and the saving in between. Views
 * register through AddView and RemoveView, and the departure of the last one closes an
 * auto-deleting document. Title and modified-state changes go through UpdateFrameCounts, which
 * refreshes the frames. The save commands meet in DoSave, which settles the name and calls
 * OnSaveDocument; derived classes supply the real reading and writing. m_bClosing keeps a close
 * from starting again while its own steps remove views.
 */
#include "framework/Document.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "framework/DocTemplate.h"
#include "framework/Frame.h"
#include "framework/FrameworkStrings.h"
#include "framework/MessageBoxBatch.h"
#include "framework/View.h"
#include "framework/WinApp.h"
#include "os/File.h"
#include "platform/CommonDialogs.h"
#include "platform/WindowSystem.h"

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
ON_COMMAND(ID_FILE_SAVE, OnFileSave)
ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

std::string AfxFullPath(const std::string& path)
{
    if (path.empty())
        return {};
    std::error_code ec;
    std::filesystem::path p(path);
    if (p.is_relative())
    {
        // If the current folder cannot be read, the path stays relative and is only normalised.
        const std::filesystem::path cwd = std::filesystem::current_path(ec);
        if (!ec)
            p = cwd / p;
    }
    std::string out = p.lexically_normal().string();
    // "/a/./b//../c/" normalises to "/a/c/" and ends as "/a/c". The size test keeps the root "/"
    // whole.
    while (out.size() > 1 && out.back() == '/')
        out.pop_back();
    return out;
}

std::string AfxFileName(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

CDocument::CDocument() = default;

CDocument::~CDocument()
{
    // Views outliving their document (a test's) must not call back into it.
    for (CView* view : m_viewList)
        view->m_pDocument = nullptr;
    // Null when the template is being destroyed, which clears it before deleting its documents.
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(const std::string& title)
{
    m_strTitle = title;
    UpdateFrameCounts();
}

void CDocument::SetPathName(const std::string& path, bool bAddToMRU)
{
    m_strPathName = AfxFullPath(path);
    SetTitle(AfxFileName(m_strPathName));
    if (bAddToMRU)
        if (CWinApp* app = AfxGetApp())
            app->AddToRecentFileList(m_strPathName);
}

void CDocument::SetModifiedFlag(bool bModified)
{
    // Setting the same state again costs nothing, so callers may do it on each edit without
    // redrawing titles.
    if (m_bModified == bModified)
        return;
    m_bModified = bModified;
    UpdateFrameCounts(); // the frames' titles carry the marker
}

void CDocument::AddView(CView* view)
{
    if (!view || std::find(m_viewList.begin(), m_viewList.end(), view) != m_viewList.end())
        return;
    m_viewList.push_back(view);
    view->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* view)
{
    // Only the pointer is compared, so a view that has already left, or even been destroyed, can
    // be passed and is ignored.
    auto it = std::find(m_viewList.begin(), m_viewList.end(), view);
    if (it == m_viewList.end())
        return;
    m_viewList.erase(it);
    // The view keeps its document pointer until it goes: it may still be drawn or asked.
    OnChangedViewList();
}

void CDocument::OnChangedViewList()
{
    if (m_viewList.empty() && m_bAutoDelete && !m_bClosing)
    {
        // The document may be on its way to deletion after this call, so nothing more is done with
        // it here.
        OnCloseDocument();
        return;
    }
    UpdateFrameCounts();
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint)
{
    // A copy, because an OnUpdate may add or remove views. A null pSender updates all of them.
    const std::vector<CView*> views = m_viewList;
    for (CView* view : views)
        if (view != pSender)
            view->OnUpdate(pSender, lHint, pHint);
}

void CDocument::UpdateFrameCounts()
{
    // The document's windows are numbered in the order their views came, while there is
    // more than one of them.
    std::vector<CFrameWnd*> frames;
    for (CView* view : m_viewList)
        if (CFrameWnd* frame = view->GetParentFrame())
            if (std::find(frames.begin(), frames.end(), frame) == frames.end())
                frames.push_back(frame);
    // Views in frames A, B and A give A number 1 and B number 2; a lone frame gets 0, meaning no
    // number.
    for (std::size_t i = 0; i < frames.size(); ++i)
        frames[i]->SetWindowNumber(frames.size() > 1 ? static_cast<int>(i) + 1 : 0);
    CFrameWnd* main = AfxGetMainWnd();
    bool bMainDone = false;
    for (CView* view : m_viewList)
    {
        CFrameWnd* frame = view->GetParentFrame();
        if (!frame)
            continue;
        frame->OnUpdateFrameTitle(true);
        CFrameWnd* top = frame->GetTopLevelFrame();
        if (top && top != frame)
        {
            top->OnUpdateFrameTitle(true);
            bMainDone = bMainDone || top == main;
        }
    }
    // The window list of the Window menu shows the titles too.
    if (main && !m_viewList.empty())
    {
        // The main window is retitled here only if it was not already reached as the top-level
        // frame of some view.
        if (!bMainDone)
            main->OnUpdateFrameTitle(true);
        main->RecalcMenu();
    }
}

bool CDocument::OnNewDocument()
{
    DeleteContents();
    // Cleared directly, since SetPathName would also replace the title that SetDefaultTitle has
    // just given.
    m_strPathName.clear();
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnOpenDocument(const std::string& path)
{
    // The contents are the derived class's to read; here the file must at least be readable.
    CFile file;
    if (!file.OpenForReading(path.c_str()))
    {
        // Read at once, before other calls can change errno. The old contents are still intact, as
        // DeleteContents runs only after the file has opened.
        const int err = errno;
        AfxMessageBox(FormatResourceString(IDS_OPEN_FAILED, path, std::strerror(err)),
                      MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    file.Close();
    DeleteContents();
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnSaveDocument(const std::string& path)
{
    (void)path;
    // Writes nothing and ignores the path: storing the data is left to an override.
    SetModifiedFlag(false);
    return true;
}

void CDocument::OnCloseDocument()
{
    if (m_bClosing)
        return;
    m_bClosing = true;
    // Closing the frames takes the views away without closing the document again.
    while (!m_viewList.empty())
    {
        CView* view = m_viewList.front();
        CFrameWnd* frame = view->GetParentFrame();
        // Such a view has no frame left to destroy, so it is only taken off the list.
        if (!frame || frame->IsDestroying())
        {
            RemoveView(view);
            continue;
        }
        PreCloseFrame(frame);
        frame->DestroyWindow();
        // Each turn must shorten the list, or the loop would not end.
        RemoveView(view); // a frame that kept its view lets go of it here
    }
    // Leaving the template's list now keeps FindOpenDocument from returning a document that awaits
    // deletion.
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
    if (m_bAutoDelete)
    {
        // The views go first (they let go of the contents), then the contents, then this.
        DeferAction(
            [this]
            {
                DeleteContents();
                delete this;
            });
        return;
    }
    DeleteContents();
    // A document that is not auto-deleted lives on and can be closed again later.
    m_bClosing = false;
}

bool CDocument::SaveModified()
{
    if (!IsModified())
        return true;
    const int answer = AfxMessageBox(FormatResourceString(IDS_ASK_TO_SAVE, m_strTitle),
                                     MB_YESNOCANCEL | MB_ICONQUESTION);
    switch (answer)
    {
    case IDCANCEL:
        return false;
    case IDYES:
        // A failed save or a cancelled file dialog answers false, so the document stays open with
        // its changes.
        return DoFileSave();
    default:
        return true; // No: close without saving
    }
}

bool CDocument::CanCloseFrame(CFrameWnd* pFrame)
{
    // Another frame still showing this document keeps it open: nothing to ask.
    for (CView* view : m_viewList)
        if (view->GetParentFrame() != pFrame)
            return true;
    return SaveModified();
}

bool CDocument::DoSave(const std::string& pathName, bool bReplace)
{
    std::string newName = pathName;
    if (newName.empty())
    {
        CDocTemplate* pTemplate = GetDocTemplate();
        newName = m_strPathName;
        // A never-saved document gets a suggested name: the title cut at the first unsuitable
        // character plus the template's first extension, so "My file" becomes "My.pl" where that
        // extension is ".pl".
        if (bReplace && newName.empty())
        {
            newName = m_strTitle;
            const auto bad = newName.find_first_of(" #%;/\\");
            if (bad != std::string::npos)
                newName.resize(bad);
            std::string ext;
            if (pTemplate && pTemplate->GetDocString(ext, CDocTemplate::filterExt) && !ext.empty())
                newName += ext.substr(0, ext.find(';'));
        }
        CWinApp* app = AfxGetApp();
        // newName goes in as the suggestion and is then used as the chosen name. A cancelled
        // dialog ends the save before anything is written.
        if (!app ||
            !app->DoPromptFileName(newName, bReplace ? IDS_SAVE_FILE_TITLE : IDS_SAVE_COPY_TITLE,
                                   OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, false, pTemplate))
            return false;
    }
    CWaitCursor wait;
    if (!OnSaveDocument(newName))
        return false;
    // Saving a copy (bReplace false) leaves the document's own path and title alone.
    if (bReplace)
        SetPathName(newName);
    return true;
}

bool CDocument::DoFileSave()
{
    CFileInfo info;
    // Only an existing file that may not be written counts as read-only. The empty name then makes
    // DoSave ask, with the current path as its suggestion. A path whose file is gone is saved to
    // directly.
    const bool bReadOnly = !m_strPathName.empty() && GetFileInfo(m_strPathName.c_str(), info) &&
                           !MayWriteFile(m_strPathName.c_str());
    return DoSave(bReadOnly ? std::string() : m_strPathName);
}

void CDocument::OnFileClose()
{
    // Cancel or a failed save leaves the document open.
    if (!SaveModified())
        return;
    OnCloseDocument();
}

void CDocument::OnFileSave()
{
    DoFileSave();
}

void CDocument::OnFileSaveAs()
{
    DoSave(std::string());
}
