#pragma once
// CFilesPane: the pane beside the documents that shows the project folder as a tree. Enter or
// a double-click opens a file or opens and closes a folder; the context menu makes, renames,
// trashes and copies the path of entries. Only the folders whose entries show are read and
// watched, so it follows what other programs do there.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/FilesTree.h"
#include "framework/Dialog.h"
#include "framework/DockPane.h"
#include "platform/FileWatch.h"

class CFrameWnd;

// The Files pane's menu and its three name dialogs.
constexpr int IDR_FILES_CONTEXT_MENU = 38690;
constexpr int IDD_FILES_NEW_FILE = 38691;
constexpr int IDD_FILES_NEW_FOLDER = 38692;
constexpr int IDD_FILES_RENAME = 38693;
constexpr int IDC_ENTRY_NAME = 1000;
// Settings/FilesShowHidden: whether the pane shows names starting with a dot (0 or 1).
constexpr const char* kFilesShowHiddenEntry = "FilesShowHidden";

// The folder the pane shows: the project folder (File > Open Folder); without one, the folder
// of the active document's file, else the current folder.
std::string ProjectFolderOf(CFrameWnd* frame);

// Asks for the name of an entry (New File, New Folder or Rename, by template).
class CEntryNameDialog : public CDialog
{
public:
    explicit CEntryNameDialog(int idd) : CDialog(idd) {}
    std::string m_strName;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CFilesPane : public CDockPane
{
public:
    CFilesPane();
    ~CFilesPane() override;

    // Idle work while the pane shows: the project folder, and the active document's file
    // chosen when its row shows.
    void Follow(CFrameWnd* frame);
    // The pane was hidden: nothing is watched until it shows again, when its open folders
    // are read afresh.
    void Rest();
    // Shows `folder` (its entries read) unless it is shown already.
    void ShowFolder(const std::string& folder);
    CFilesTree& GetTree() { return m_tree; }
    // Called by "Find in This Folder" with the chosen folder (a file's own folder).
    std::function<void(const std::string&)> m_onFindInFolder;
    // The row the pane's commands act on (-1: the project folder itself).
    int GetCurrentRow() const;
    void SetCurrentRow(int row);
    // Reads a folder again after a change in it, showing what changed.
    void RefreshFolder(const std::string& folder);

    void OnRowActivated(int row, bool bActivate) override;
    bool OnPaneKey(int row, int vk) override;
    void OnPaneContextMenu(int row) override;

    // The context menu's commands, on the current row.
    void OnOpen();
    void OnNewFile();
    void OnNewFolder();
    void OnFindInFolder();
    void OnRename();
    void OnDelete();
    void OnCopyPath();
    void OnShowHidden();

protected:
    void OnUpdateNeedsFile(CCmdUI* pCmdUI);
    void OnUpdateNeedsEntry(CCmdUI* pCmdUI);
    void OnUpdateShowHidden(CCmdUI* pCmdUI);

private:
    void Show();
    void SyncWatches();
    // The folder a new entry goes in: the current folder, or the current file's.
    std::string TargetFolder() const;
    void NewEntry(bool bFolder);
    void Open(int row);

    CFilesTree m_tree;
    std::string m_strCurrent;  // the current entry's path, kept over re-reads
    std::string m_strFollowed; // the active document's path last chosen
    std::map<std::string, std::unique_ptr<IFileWatch>> m_watches; // by folder
    bool m_bAwake = false;

    DECLARE_MESSAGE_MAP()
};
