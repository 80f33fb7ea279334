#pragma once
// CDocument: the data behind one or more views, made by its document template. It knows
// its title, path and modified state, asks about unsaved changes, saves through the save
// dialog and answers File Close, Save and Save As.

#include <string>
#include <vector>

#include "framework/CmdTarget.h"
#include "framework/Object.h"

class CDocTemplate;
class CFrameWnd;
class CView;

class CDocument : public CCmdTarget
{
public:
    CDocument();
    ~CDocument() override;

    const std::string& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(const std::string& title);
    const std::string& GetPathName() const { return m_strPathName; }
    // Takes the absolute, normalised form of path, retitles the document with its file name
    // and, when bAddToMRU, puts it first in the recent-file list.
    virtual void SetPathName(const std::string& path, bool bAddToMRU = true);
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    virtual bool IsModified() { return m_bModified; }
    // What frame titles show after the title and the modified marker; nothing by default.
    virtual std::string GetCaptionSuffix() { return {}; }
    virtual void SetModifiedFlag(bool bModified = true);

    // Views.
    const std::vector<CView*>& GetViews() const { return m_viewList; }
    void AddView(CView* view);
    // The last view going closes an auto-deleting document.
    void RemoveView(CView* view);
    // OnUpdate of every view but pSender.
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);
    virtual void OnChangedViewList();
    // Retitles every frame showing this document.
    void UpdateFrameCounts();

    // Life.
    virtual bool OnNewDocument();
    virtual bool OnOpenDocument(const std::string& path);
    virtual bool OnSaveDocument(const std::string& path);
    virtual void OnCloseDocument();
    virtual void DeleteContents() {}

    // Asks "Save changes to …?" with Yes, No and Cancel when the document is modified: Yes
    // saves (false when the save fails), No keeps the changes unsaved, Cancel answers false.
    virtual bool SaveModified();
    // Whether the frame may close: the last frame of a document asks SaveModified.
    virtual bool CanCloseFrame(CFrameWnd* pFrame);
    virtual void PreCloseFrame(CFrameWnd* pFrame) { (void)pFrame; }

    // Save (pathName the current path) or Save As (empty pathName): see the .cpp.
    virtual bool DoSave(const std::string& pathName, bool bReplace = true);
    // Saves under the current path; asks for a name when there is none or the file may not
    // be written by this user.
    virtual bool DoFileSave();

    // Command handlers (File Close, Save, Save As).
    void OnFileClose();
    void OnFileSave();
    void OnFileSaveAs();

    bool m_bAutoDelete = true; // deleted when closed (or when its last view goes)
    bool m_bEmbedded = false;

protected:
    friend class CDocTemplate;

    std::string m_strTitle;
    std::string m_strPathName;
    CDocTemplate* m_pDocTemplate = nullptr;
    std::vector<CView*> m_viewList;
    bool m_bModified = false;
    bool m_bClosing = false;

    DECLARE_MESSAGE_MAP()
};

// The absolute, normalised form of a path ("." and ".." resolved by name, doubled and
// trailing separators dropped); relative paths are taken from the current folder.
std::string AfxFullPath(const std::string& path);
// The file-name part of a path.
std::string AfxFileName(const std::string& path);
