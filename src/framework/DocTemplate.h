#pragma once
// CDocTemplate: binds a document class, a frame class and a view class to a resource id
// (menu, key table, document string), makes documents with their frames and views, and
// keeps the list of its open documents. CMultiDocTemplate opens each document in its own
// MDI child frame.

#include <functional>
#include <string>
#include <vector>

#include "framework/Accel.h"
#include "framework/CmdTarget.h"
#include "framework/Menu.h"
#include "framework/Object.h"

class CDocument;
class CFrameWnd;
class CView;

using DocumentFactory = std::function<CDocument*()>;
using FrameFactory = std::function<CFrameWnd*()>;
using ViewFactory = std::function<CView*()>;

class CDocTemplate : public CCmdTarget
{
public:
    enum DocStringIndex : int
    {
        windowTitle,     // 0
        docName,         // 1: new documents are titled this plus a number
        fileNewName,     // 2
        filterName,      // 3: "Perl Files (*.pl;*.cgi;*.pm)"
        filterExt,       // 4: ".pl;.cgi;.pm"
        regFileTypeId,   // 5
        regFileTypeName, // 6
    };

    enum Confidence
    {
        noAttempt,
        maybeAttemptForeign,
        maybeAttemptNative,
        yesAttemptForeign,
        yesAttemptNative,
        yesAlreadyOpen,
    };

    CDocTemplate(UINT nIDResource, DocumentFactory docClass, FrameFactory frameClass,
                 ViewFactory viewClass);
    ~CDocTemplate() override;

    UINT GetResourceId() const { return m_nIDResource; }
    // Field index of the document string (fields separated by line feeds); true also when
    // the field is empty or missing.
    virtual bool GetDocString(std::string& out, DocStringIndex index) const;
    // How well this template fits path (absolute, normalised); an open document of the file
    // path names (FindOpenDocument) is yesAlreadyOpen and comes back in rpDocMatch.
    virtual Confidence MatchDocType(const char* path, CDocument*& rpDocMatch);

    // Documents.
    const std::vector<CDocument*>& GetDocuments() const { return m_docList; }
    // The open document of the file path names, or null: the same path, or another path
    // to the same file (IsSameFile).
    CDocument* FindOpenDocument(const std::string& path) const;
    virtual void AddDocument(CDocument* doc);
    virtual void RemoveDocument(CDocument* doc);

    // Opens path (empty: a new document) in a new frame. Null when it fails; the failed
    // document and frame are gone.
    virtual CDocument* OpenDocumentFile(const char* path, bool bMakeVisible = true) = 0;
    virtual CDocument* CreateNewDocument();
    virtual CFrameWnd* CreateNewFrame(CDocument* doc, CFrameWnd* other);
    virtual void InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, bool bMakeVisible = true);
    virtual void SetDefaultTitle(CDocument* doc) = 0;

    // Whether every document may close (each asks about its changes), and closing them.
    virtual bool SaveAllModified();
    virtual void CloseAllDocuments(bool bEndSession);

    // The menu and key table of frames showing this template's documents.
    const CMenu& GetSharedMenu() const { return m_menuShared; }
    HACCEL GetAccelTable() const { return m_hAccelTable; }
    const ViewFactory& GetViewClass() const { return m_pViewClass; }

protected:
    UINT m_nIDResource;
    std::string m_strDocStrings;
    CMenu m_menuShared;
    HACCEL m_hAccelTable = nullptr;
    DocumentFactory m_pDocClass;
    FrameFactory m_pFrameClass;
    ViewFactory m_pViewClass;
    std::vector<CDocument*> m_docList;
};

class CMultiDocTemplate : public CDocTemplate
{
public:
    using CDocTemplate::CDocTemplate;

    CDocument* OpenDocumentFile(const char* path, bool bMakeVisible = true) override;
    void SetDefaultTitle(CDocument* doc) override;

    int m_nUntitledCount = 0;
};

// Field index of a \n-separated string; empty when missing.
std::string AfxExtractSubString(const std::string& text, int index, char sep = '\n');
