/*
 * Shows a folder tree as the rows of a dock pane and turns keys, menu commands and file watch
 * events into changes of the tree, the disk and the open documents. Row numbers shift whenever the
 * tree changes, so the current entry is held as a path and looked up again when a row is needed. A
 * change goes into the tree first; Show then rebuilds the rows, selects the current entry again
 * and brings the watches in line with the folders on view. Follow is called again and again at
 * idle time and does little when nothing has changed, while Rest drops the watches until the next
 * Follow.
 */
#include "app/FilesPane.h"

#include <sys/stat.h>
#include <unistd.h>

#include "app/EditorApp.h"
#include "framework/CmdUI.h"
#include "framework/ContextMenu.h"
#include "framework/Document.h"
#include "framework/Frame.h"
#include "framework/Menu.h"
#include "framework/MessageBoxBatch.h"
#include "framework/WinApp.h"
#include "os/Trash.h"
#include "perl/PerlDoc.h"
#include "platform/Clipboard.h"
#include "resources/CommandIds.h"

// New File, New Folder, Find in Folder and Copy Path have no update handler: without a current row
// they use the tree's root.
BEGIN_MESSAGE_MAP(CFilesPane, CDockPane)
ON_COMMAND(ID_FILES_OPEN, OnOpen)
ON_COMMAND(ID_FILES_NEW_FILE, OnNewFile)
ON_COMMAND(ID_FILES_NEW_FOLDER, OnNewFolder)
ON_COMMAND(ID_FILES_RENAME, OnRename)
ON_COMMAND(ID_FILES_DELETE, OnDelete)
ON_COMMAND(ID_FILES_COPY_PATH, OnCopyPath)
ON_COMMAND(ID_FILES_FIND_IN_FOLDER, OnFindInFolder)
ON_COMMAND(ID_FILES_SHOW_HIDDEN, OnShowHidden)
ON_UPDATE_COMMAND_UI(ID_FILES_OPEN, OnUpdateNeedsFile)
ON_UPDATE_COMMAND_UI(ID_FILES_RENAME, OnUpdateNeedsEntry)
ON_UPDATE_COMMAND_UI(ID_FILES_DELETE, OnUpdateNeedsEntry)
ON_UPDATE_COMMAND_UI(ID_FILES_SHOW_HIDDEN, OnUpdateShowHidden)
END_MESSAGE_MAP()

namespace
{
// "/a/b.pl" gives "/a", "/b.pl" gives "/", and a name without a slash gives an empty string, which
// callers take as no folder.
std::string FolderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The root already ends in a slash, so it is handled apart to give "/b.pl" and not "//b.pl".
std::string Join(const std::string& folder, const std::string& name)
{
    return folder == "/" ? "/" + name : folder + "/" + name;
}

void Tell(const std::string& text)
{
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}
} // namespace

std::string ProjectFolderOf(CFrameWnd* frame)
{
    if (const auto* app = dynamic_cast<const CEditorApp*>(AfxGetApp()))
        if (!app->GetProjectFolder().empty())
            return app->GetProjectFolder();
    if (frame)
        if (CDocument* doc = frame->GetActiveDocument())
        {
            const std::string folder = FolderOf(doc->GetPathName());
            // An untitled document has no folder and a relative path does not name one on its own;
            // both fall through to the current directory.
            if (!folder.empty() && folder[0] == '/')
                return folder;
        }
    // getcwd fails when the directory has been removed or its path does not fit the buffer; the
    // root is then shown.
    char cwd[4096];
    if (::getcwd(cwd, sizeof cwd))
        return cwd;
    return "/";
}

// The exchange runs both ways: a name set before DoModal fills the box, and OK brings the typed
// text back.
void CEntryNameDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ENTRY_NAME, m_strName);
}

CFilesPane::CFilesPane() = default;

CFilesPane::~CFilesPane() = default;

// Destroying the watch objects ends the watching. The tree and the current entry stay, and the
// cleared flag makes the next Follow read the open folders again.
void CFilesPane::Rest()
{
    m_watches.clear();
    m_bAwake = false;
}

void CFilesPane::Follow(CFrameWnd* frame)
{
    const std::string folder = ProjectFolderOf(frame);
    if (!m_bAwake)
    {
        m_bAwake = true;
        // Changes made while the pane was hidden went unseen, so each open folder is read again.
        // With a different root this is skipped, as ShowFolder below replaces the tree.
        if (folder == m_tree.GetRoot())
        {
            for (const std::string& shown : m_tree.ShownFolders())
                m_tree.Refresh(shown);
            Show();
        }
    }
    ShowFolder(folder);
    CDocument* doc = frame ? frame->GetActiveDocument() : nullptr;
    const std::string path = doc ? doc->GetPathName() : std::string();
    // The selection moves only when the active document's path changes; otherwise each idle call
    // would undo the user's own choice of row.
    if (path == m_strFollowed)
        return;
    const int row = m_tree.FindRow(path);
    if (row < 0 && !path.empty())
        return; // not shown yet: chosen once its folder is opened
    // An empty path is recorded too, so going from a file to an untitled document and back selects
    // the file's row again.
    m_strFollowed = path;
    if (row >= 0)
        SetCurrentRow(row);
}

// The early return matters because Follow calls this at every idle. Clearing m_strFollowed lets
// the active document be looked for in the new tree.
void CFilesPane::ShowFolder(const std::string& folder)
{
    if (folder == m_tree.GetRoot())
        return;
    m_tree.SetRoot(folder);
    m_strCurrent.clear();
    m_strFollowed.clear();
    Show();
}

// Gives a negative row when the current entry has none, for instance inside a closed folder.
int CFilesPane::GetCurrentRow() const
{
    return m_tree.FindRow(m_strCurrent);
}

void CFilesPane::SetCurrentRow(int row)
{
    m_strCurrent = m_tree.PathAt(row);
    SelectRow(row);
}

// The folder watches call this. The rows are rebuilt only when the tree reports a difference.
void CFilesPane::RefreshFolder(const std::string& folder)
{
    if (m_tree.Refresh(folder))
        Show();
}

// Call this after any change to the tree; until then the rows and watches describe its former
// state. The texts and dimmed flags are built in step, so index i means the same entry in both.
void CFilesPane::Show()
{
    std::vector<std::string> rows;
    std::vector<bool> dimmed;
    const int count = m_tree.GetRowCount();
    rows.reserve(static_cast<std::size_t>(count));
    dimmed.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        const CFilesTree::Node* node = m_tree.NodeAt(i);
        std::string text = m_tree.RowText(i);
        // A folder that was opened but could not be read says why on its own row.
        if (node->bExpanded && !node->error.empty())
            text += "  (" + node->error + ")";
        rows.push_back(std::move(text));
        dimmed.push_back(node->bSkipped);
    }
    SetRows(std::move(rows));
    SetDimmedRows(std::move(dimmed));
    // Selecting by path keeps the same entry chosen: if a file appears above row 3, the entry is
    // found again at row 4.
    if (const int row = m_tree.FindRow(m_strCurrent); row >= 0)
        SelectRow(row);
    SyncWatches();
}

// If A and B are watched and B and C now show, B's watch is moved over, C gets a new one and A's
// is destroyed with the old map. Moving a watch avoids a gap in which changes would be missed.
void CFilesPane::SyncWatches()
{
    IFileWatchService* service = FileWatchService();
    if (!service)
        return;
    const std::vector<std::string> shown = m_tree.ShownFolders();
    std::map<std::string, std::unique_ptr<IFileWatch>> kept;
    for (const std::string& folder : shown)
    {
        auto it = m_watches.find(folder);
        if (it != m_watches.end())
        {
            kept[folder] = std::move(it->second);
            continue;
        }
        // The folder is captured by value because the callback outlives the loop. A watch that
        // could not be made is not stored, so the next Show tries again.
        if (auto watch = service->WatchFolder(folder, [this, folder] { RefreshFolder(folder); }))
            kept[folder] = std::move(watch);
    }
    // Folders closed since are watched no more.
    m_watches = std::move(kept);
}

// The path is recorded before Open, which may change the row numbers. A plain selection stops
// there.
void CFilesPane::OnRowActivated(int row, bool bActivate)
{
    m_strCurrent = m_tree.PathAt(row);
    if (bActivate)
        Open(row);
}

void CFilesPane::Open(int row)
{
    const CFilesTree::Node* node = m_tree.NodeAt(row);
    // OnOpen passes a negative row when nothing is current.
    if (!node)
        return;
    if (node->bFolder)
    {
        if (node->bExpanded ? m_tree.Collapse(row) : m_tree.Expand(row))
            Show();
        return;
    }
    const std::string path = m_tree.PathOf(node);
    // Only a file's bytes are a document: a FIFO or a device would hold the open forever.
    struct stat st;
    // stat follows links, so a link to a regular file opens. When it fails the entry has probably
    // gone, and reading its folder again updates the rows.
    if (::stat(path.c_str(), &st) != 0)
    {
        RefreshFolder(FolderOf(path));
        return;
    }
    if (!S_ISREG(st.st_mode))
    {
        Tell(path + " is not a regular file.");
        return;
    }
    if (CWinApp* app = AfxGetApp())
        app->OpenDocumentFile(path.c_str());
}

// The pane's row becomes the current entry first, because the F2 and Delete commands work from
// m_strCurrent. The result tells whether the key was used.
bool CFilesPane::OnPaneKey(int row, int vk)
{
    if (row >= 0)
        m_strCurrent = m_tree.PathAt(row);
    const CFilesTree::Node* node = m_tree.NodeAt(row);
    switch (vk)
    {
    case VK_RIGHT:
        // On a file or an open folder Right changes nothing, yet still counts as used.
        if (node && node->bFolder && !node->bExpanded && m_tree.Expand(row))
            Show();
        return node != nullptr;
    case VK_LEFT:
        // Left closes an open folder; elsewhere it moves to the parent. With root /p, /p/lib/a.pl
        // goes to /p/lib, but /p/lib stays, because its parent is the root node, which has no
        // parent of its own.
        if (node && node->bFolder && node->bExpanded)
        {
            if (m_tree.Collapse(row))
                Show();
        }
        else if (node && node->parent && node->parent->parent)
            SetCurrentRow(m_tree.FindRow(m_tree.PathOf(node->parent)));
        return node != nullptr;
    case VK_F2:
        OnRename();
        return true;
    case VK_DELETE:
        OnDelete();
        return true;
    default:
        return false;
    }
}

// The clicked row becomes current before the menu shows, so both the enabling of items and the
// chosen command apply to it.
void CFilesPane::OnPaneContextMenu(int row)
{
    m_strCurrent = m_tree.PathAt(row);
    CMenu menu;
    if (!menu.LoadMenu(IDR_FILES_CONTEXT_MENU))
        return;
    if (const CMenuItem* popup = menu.GetSubMenu(0))
        TrackPopupMenu(*popup, TPM_RIGHTBUTTON, CPoint(), this);
}

void CFilesPane::OnOpen()
{
    Open(GetCurrentRow());
}

// With /p/lib current the result is /p/lib, with /p/a.pl it is /p, and with no current row it is
// the root.
std::string CFilesPane::TargetFolder() const
{
    const CFilesTree::Node* node = m_tree.NodeAt(GetCurrentRow());
    if (!node)
        return m_tree.GetRoot();
    return node->bFolder ? m_tree.PathOf(node) : FolderOf(m_tree.PathOf(node));
}

void CFilesPane::NewEntry(bool bFolder)
{
    // The folder is settled before the dialog runs, so a change of the current row meanwhile does
    // not redirect the new entry.
    const std::string folder = TargetFolder();
    if (folder.empty())
        return;
    CEntryNameDialog dlg(bFolder ? IDD_FILES_NEW_FOLDER : IDD_FILES_NEW_FILE);
    if (dlg.DoModal() != IDOK)
        return;
    if (!IsValidEntryName(dlg.m_strName))
    {
        Tell("\"" + dlg.m_strName + "\" cannot be the name of a file or folder.");
        return;
    }
    const std::string path = Join(folder, dlg.m_strName);
    std::string error;
    if (!(bFolder ? MakeFolder(path, error) : MakeEmptyFile(path, error)))
    {
        Tell(path + " could not be made: " + error + ".");
        return;
    }
    // The new entry shows in its folder, which opens for it.
    if (const int row = m_tree.FindRow(folder); row >= 0)
        m_tree.Expand(row);
    // The folder is read at once rather than when its watch reports. The path is made current
    // before Show, which then selects the new row.
    m_tree.Refresh(folder);
    m_strCurrent = path;
    Show();
    if (!bFolder)
        if (CWinApp* app = AfxGetApp())
            app->OpenDocumentFile(path.c_str());
}

void CFilesPane::OnFindInFolder()
{
    const std::string folder = TargetFolder();
    // Calling an empty std::function would throw, so an unset handler makes the command do
    // nothing.
    if (!folder.empty() && m_onFindInFolder)
        m_onFindInFolder(folder);
}

void CFilesPane::OnNewFile()
{
    NewEntry(false);
}

void CFilesPane::OnNewFolder()
{
    NewEntry(true);
}

void CFilesPane::OnRename()
{
    const std::string path = m_tree.PathAt(GetCurrentRow());
    if (path.empty())
        return;
    CEntryNameDialog dlg(IDD_FILES_RENAME);
    dlg.m_strName = NameOf(path);
    // An unchanged name ends here like Cancel, before any attempt to rename the entry to itself.
    if (dlg.DoModal() != IDOK || dlg.m_strName == NameOf(path))
        return;
    if (!IsValidEntryName(dlg.m_strName))
    {
        Tell("\"" + dlg.m_strName + "\" cannot be the name of a file or folder.");
        return;
    }
    const std::string folder = FolderOf(path);
    const std::string target = Join(folder, dlg.m_strName);
    std::string error;
    if (!RenameEntry(path, target, error))
    {
        Tell(path + " could not be renamed to " + dlg.m_strName + ": " + error + ".");
        return;
    }
    // Documents of the entry, or of files under the folder, follow it to its new name.
    const std::string under = path + "/";
    // The slash in the prefix keeps /p/library/x.pl out when /p/lib is renamed. If /p/lib becomes
    // /p/src, then /p/lib/a.pm keeps its tail "/a.pm" and becomes /p/src/a.pm.
    ForEachPerlDoc(
        [&](CPerlDoc& doc)
        {
            const std::string& name = doc.GetPathName();
            if (name == path)
                doc.SetPathName(target, false);
            else if (name.compare(0, under.size(), under) == 0)
                doc.SetPathName(target + name.substr(path.size()), false);
        });
    m_tree.Refresh(folder);
    m_strCurrent = target;
    Show();
}

void CFilesPane::OnDelete()
{
    const int row = GetCurrentRow();
    const std::string path = m_tree.PathAt(row);
    if (path.empty())
        return;
    std::string trashedAs, error;
    if (!MoveToTrash(path, trashedAs, error))
    {
        Tell(path + " could not be moved to the trash: " + error);
        return;
    }
    // The next entry becomes the current one, as in a list the user works down.
    const std::string next = m_tree.PathAt(row + 1);
    const std::string folder = FolderOf(path);
    m_tree.Refresh(folder);
    // The next path has no row when the last row was trashed, or when it lay inside a trashed open
    // folder; the row above is taken then.
    m_strCurrent = m_tree.FindRow(next) >= 0 ? next : m_tree.PathAt(row - 1);
    Show();
}

void CFilesPane::OnCopyPath()
{
    const int row = GetCurrentRow();
    const std::string path = row >= 0 ? m_tree.PathAt(row) : m_tree.GetRoot();
    if (IClipboard* clipboard = Clipboard(); clipboard && !path.empty())
        clipboard->SetText(ClipboardTarget::Clipboard, path, true);
}

// The current path is kept, so an entry that disappears with the hidden names is selected again
// once they return, unless another was chosen meanwhile.
void CFilesPane::OnShowHidden()
{
    m_tree.SetShowHidden(!m_tree.GetShowHidden());
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileInt("Settings", kFilesShowHiddenEntry, m_tree.GetShowHidden() ? 1 : 0);
    Show();
}

// Open is disabled for folders; they open and close through row activation and the arrow keys.
void CFilesPane::OnUpdateNeedsFile(CCmdUI* pCmdUI)
{
    const CFilesTree::Node* node = m_tree.NodeAt(GetCurrentRow());
    pCmdUI->Enable(node && !node->bFolder);
}

void CFilesPane::OnUpdateNeedsEntry(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetCurrentRow() >= 0);
}

void CFilesPane::OnUpdateShowHidden(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_tree.GetShowHidden() ? 1 : 0);
}
