/*
 * Builds documents with their frames and views from three factories, and tracks the open ones in
 * m_docList. CMultiDocTemplate::OpenDocumentFile drives the sequence: make and list the document,
 * make its frame, fill the document from a path or as new, then let the frame do its first update.
 * The list holds plain pointers that CDocument also edits, since a closing or dying document takes
 * itself out through RemoveDocument. Loops that can close or delete documents therefore walk a
 * copy of the list.
 */
#include "framework/DocTemplate.h"

#include <algorithm>
#include <strings.h>

#include "framework/Document.h"
#include "framework/Frame.h"
#include "framework/FrameworkStrings.h"
#include "framework/View.h"
#include "framework/WinApp.h"
#include "os/File.h"
#include "platform/MsgBox.h"
#include "platform/WindowSystem.h"

std::string AfxExtractSubString(const std::string& text, int index, char sep)
{
    if (index < 0)
        return {};
    std::size_t start = 0;
    // Each pass skips one field. For "a\nb\nc" and index 1, the separator at 1 moves start to 2,
    // the next one is at 3, and the result is "b". Running out of separators means the field is
    // missing.
    for (int i = 0; i < index; ++i)
    {
        const auto next = text.find(sep, start);
        if (next == std::string::npos)
            return {};
        start = next + 1;
    }
    const auto end = text.find(sep, start);
    // The last field has no separator after it and runs to the end of the text. When the text ends
    // in a separator, start equals its size, which substr accepts and answers with an empty
    // string.
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

CDocTemplate::CDocTemplate(UINT nIDResource, DocumentFactory docClass, FrameFactory frameClass,
                           ViewFactory viewClass)
    : m_nIDResource(nIDResource), m_pDocClass(std::move(docClass)),
      m_pFrameClass(std::move(frameClass)), m_pViewClass(std::move(viewClass))
{
    LoadResourceString(nIDResource, m_strDocStrings);
    m_menuShared.LoadMenu(static_cast<int>(nIDResource));
    m_hAccelTable = LoadAccelerators(static_cast<int>(nIDResource));
}

CDocTemplate::~CDocTemplate()
{
    // Documents still open at the end are deleted with their template.
    const std::vector<CDocument*> docs = m_docList;
    m_docList.clear();
    for (CDocument* doc : docs)
    {
        // With the pointer cleared, ~CDocument does not call RemoveDocument on a template that is
        // itself being destroyed. Documents without m_bAutoDelete stay alive, now without a
        // template.
        doc->m_pDocTemplate = nullptr;
        if (doc->m_bAutoDelete)
            delete doc;
    }
}

bool CDocTemplate::GetDocString(std::string& out, DocStringIndex index) const
{
    out = AfxExtractSubString(m_strDocStrings, static_cast<int>(index));
    return true;
}

CDocTemplate::Confidence CDocTemplate::MatchDocType(const char* path, CDocument*& rpDocMatch)
{
    rpDocMatch = nullptr;
    const std::string strPath = path ? path : "";
    if ((rpDocMatch = FindOpenDocument(strPath)) != nullptr)
        return yesAlreadyOpen;
    std::string ext;
    if (GetDocString(ext, filterExt) && !ext.empty())
    {
        const auto dot = strPath.find_last_of('.');
        const auto slash = strPath.find_last_of('/');
        // A dot before the last slash belongs to a folder: "/a.b/file" has no extension.
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        {
            // Only the first extension of the list is compared, dot included and ignoring case:
            // ".pl;.cgi" gives ".pl", which "/x/RUN.PL" matches.
            const std::string first = ext.substr(0, ext.find(';'));
            if (strcasecmp(strPath.c_str() + dot, first.c_str()) == 0)
                return yesAttemptNative;
        }
    }
    return yesAttemptForeign;
}

CDocument* CDocTemplate::FindOpenDocument(const std::string& path) const
{
    // The spelling first: cheap, and what most lookups find.
    for (CDocument* doc : m_docList)
        if (doc->GetPathName() == path)
            return doc;
    // One file reached through a linked folder or another link is still one document:
    // two would overwrite each other's changes.
    if (path.empty())
        return nullptr;
    for (CDocument* doc : m_docList)
        if (!doc->GetPathName().empty() && IsSameFile(doc->GetPathName(), path))
            return doc;
    return nullptr;
}

void CDocTemplate::AddDocument(CDocument* doc)
{
    // Null and already listed documents are ignored, so a document is in the list at most once.
    if (!doc || std::find(m_docList.begin(), m_docList.end(), doc) != m_docList.end())
        return;
    m_docList.push_back(doc);
    doc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* doc)
{
    // Erasing a document that is not listed does nothing, so OnCloseDocument and later ~CDocument
    // can both call this. The document keeps its template pointer.
    std::erase(m_docList, doc);
}

CDocument* CDocTemplate::CreateNewDocument()
{
    // Calling an empty std::function would throw, so a missing factory is answered with null.
    if (!m_pDocClass)
        return nullptr;
    CDocument* doc = m_pDocClass();
    if (doc)
        AddDocument(doc);
    return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* doc, CFrameWnd* other)
{
    if (!m_pFrameClass)
        return nullptr;
    CCreateContext context;
    context.m_pCurrentFrame = other;
    context.m_pCurrentDoc = doc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    CFrameWnd* frame = m_pFrameClass();
    if (!frame)
        return nullptr;
    // The context is a local, so the pointer passed here is valid only during LoadFrame.
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context))
    {
        // Its window never came: nothing else knows the object.
        if (frame->GetFrameHost() == nullptr)
            delete frame;
        return nullptr;
    }
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, bool bMakeVisible)
{
    frame->InitialUpdateFrame(doc, bMakeVisible);
}

bool CDocTemplate::SaveAllModified()
{
    const std::vector<CDocument*> docs = m_docList;
    for (CDocument* doc : docs)
        if (!doc->SaveModified())
            return false;
    return true;
}

void CDocTemplate::CloseAllDocuments(bool bEndSession)
{
    (void)bEndSession;
    // OnCloseDocument removes the document from m_docList, which would invalidate a loop over the
    // list itself.
    const std::vector<CDocument*> docs = m_docList;
    for (CDocument* doc : docs)
        doc->OnCloseDocument();
}

CDocument* CMultiDocTemplate::OpenDocumentFile(const char* path, bool bMakeVisible)
{
    CDocument* doc = CreateNewDocument();
    if (!doc)
        return nullptr;
    // The document must survive a frame that fails half-way.
    const bool bAutoDelete = doc->m_bAutoDelete;
    // With the flag set, the last view leaving through RemoveView would close the document and
    // queue its deletion, and the delete below would then free it a second time.
    doc->m_bAutoDelete = false;
    CFrameWnd* frame = CreateNewFrame(doc, nullptr);
    doc->m_bAutoDelete = bAutoDelete;
    if (!frame)
    {
        RemoveDocument(doc);
        delete doc;
        return nullptr;
    }
    if (!path || !*path)
    {
        SetDefaultTitle(doc);
        if (!bMakeVisible)
            doc->m_bEmbedded = true;
        if (!doc->OnNewDocument())
        {
            // There is no delete here: the flag is restored, so the document closes and deletes
            // itself once its last view leaves through RemoveView.
            frame->DestroyWindow();
            return nullptr;
        }
        // The number is used up only when the new document succeeds; after a failure the next one
        // may take it.
        ++m_nUntitledCount;
    }
    else
    {
        CWaitCursor wait;
        if (!doc->OnOpenDocument(path))
        {
            frame->DestroyWindow();
            return nullptr;
        }
        // This comes after a successful open, so a file that fails to open does not reach the
        // recent-file list.
        doc->SetPathName(path);
    }
    InitialUpdateFrame(frame, doc, bMakeVisible);
    return doc;
}

void CMultiDocTemplate::SetDefaultTitle(CDocument* doc)
{
    std::string name;
    if (!GetDocString(name, docName) || name.empty())
    {
        doc->SetTitle("Untitled");
        return;
    }
    // A document that kept its number (one recovered after a crash) keeps it to itself.
    auto inUse = [&](const std::string& title)
    {
        for (CDocument* other : m_docList)
            if (other != doc && other->GetTitle() == title)
                return true;
        return false;
    };
    // If the count is 0 and another document is titled "Perl1", the count becomes 1 and this one
    // gets "Perl2". OpenDocumentFile then raises the count to 2, so the next search starts at 3.
    while (inUse(name + std::to_string(m_nUntitledCount + 1)))
        ++m_nUntitledCount;
    doc->SetTitle(name + std::to_string(m_nUntitledCount + 1));
}
