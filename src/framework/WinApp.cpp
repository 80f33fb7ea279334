/*
 * Holds the application object: start-up, command line, idle work, profile settings, recent files
 * and the opening of documents. The constructor registers the object in s_pApp, through which the
 * free functions and the idle handler reach it. Files from the command line, the Open dialog and
 * the recent list come together in OpenDocumentFile, which picks a document template or brings an
 * already open document forward. LoadStdProfileSettings creates the recent file list, and until
 * then the code here treats the list as absent.
 */
#include "framework/WinApp.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "framework/DocTemplate.h"
#include "framework/Document.h"
#include "framework/Frame.h"
#include "framework/FrameworkStrings.h"
#include "framework/Idle.h"
#include "framework/MessageBoxBatch.h"
#include "framework/Print.h"
#include "framework/RecentFileList.h"
#include "framework/View.h"
#include "os/File.h"
#include "platform/CommonDialogs.h"
#include "platform/Profile.h"
#include "platform/WindowSystem.h"

namespace
{
CWinApp* s_pApp = nullptr;

// Shows the window of a document that is already open.
void ActivateDocument(CDocument* doc)
{
    // Uses the frame of the document's first view; a document without views or without a frame is
    // left as it is.
    if (!doc->GetViews().empty())
        if (CFrameWnd* frame = doc->GetViews().front()->GetParentFrame())
            frame->ActivateFrame();
}

// "The file … could not be opened." with the system's reason.
void ReportOpenFailure(const std::string& path, int error)
{
    AfxMessageBox(FormatFileFailure(IDS_OPEN_FAILED, path, error), MB_OK | MB_ICONEXCLAMATION);
}

constexpr const char* kRecentFileSection = "Recent File List";
constexpr const char* kRecentFileEntry = "File%d";
constexpr const char* kSettingsSection = "Settings";
// Both ends of the id range are usable, hence the + 1.
constexpr int kMaxRecentFiles = static_cast<int>(ID_FILE_MRU_LAST - ID_FILE_MRU_FIRST + 1);
} // namespace

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
ON_COMMAND_EX_RANGE(ID_FILE_MRU_FIRST, ID_FILE_MRU_LAST, OnOpenRecentFile)
ON_UPDATE_COMMAND_UI_RANGE(ID_FILE_MRU_FIRST, ID_FILE_MRU_LAST, OnUpdateRecentFileMenu)
ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

CWinApp* AfxGetApp()
{
    return s_pApp;
}

CFrameWnd* AfxGetMainWnd()
{
    return s_pApp ? s_pApp->m_pMainWnd : nullptr;
}

// Offers a message to the application first and then to the target window. True means it was
// consumed and must not be handled further.
bool AfxPreTranslateMessage(CWnd* target, MSG& msg)
{
    // Every key press passes here first: a passing notice ends with it.
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN)
        if (CFrameWnd* main = AfxGetMainWnd())
            main->EndPassingMessage();
    if (s_pApp && s_pApp->PreTranslateMessage(msg))
        return true;
    return target && target->PreTranslateMessage(msg);
}

// Takes an argument with its dashes already removed when bFlag is set; unknown flags are ignored.
// A file name turns the default FileNew into FileOpen but leaves FilePrint alone, so "-p a.pl" and
// "a.pl -p" both end as FilePrint.
void CCommandLineInfo::ParseParam(const char* param, bool bFlag, bool bLast)
{
    (void)bLast;
    if (!param)
        return;
    const std::string p = param;
    if (bFlag)
    {
        if (p == "nologo")
            m_bShowSplash = false;
        else if (p == "new")
            m_bNewDocument = true;
        else if (p == "no-session")
            m_bNoSession = true;
        else if (p == "p")
            m_nShellCommand = FilePrint;
        else if (p == "embedding")
            m_bRunEmbedded = true;
        else if (p == "automation")
            m_bRunAutomated = true;
        return;
    }
    if (m_files.empty())
        m_strFileName = p;
    m_files.push_back(p);
    if (m_nShellCommand == FileNew)
        m_nShellCommand = FileOpen;
}

CWinApp::CWinApp(const char* appName)
{
    // The name comes from the argument, else from the string resource, else from the literal.
    if (appName)
        m_strAppName = appName;
    else if (!LoadResourceString(IDS_APP_TITLE, m_strAppName))
        m_strAppName = "Tarnel";
    s_pApp = this;
    std::error_code ec;
    // Remembered now because the current directory may change later. The error_code form does not
    // throw for a missing directory; the folder is then empty.
    m_strStartFolder = std::filesystem::current_path(ec).string();
    // One idle handler for the whole run, never removed: the application object is usually
    // a global whose destructor may run after the handler list's.
    static const int s_nIdleHandler = AddIdleHandler(
        []
        {
            // Goes through s_pApp instead of capturing this, so the handler does nothing once the
            // application object is gone.
            if (s_pApp)
                s_pApp->OnIdle(0);
        });
    m_nIdleHandler = s_nIdleHandler;
}

CWinApp::~CWinApp()
{
    RunDeferred();
    // Templates delete the documents they still hold.
    m_templates.clear();
    // The first run did the waiting work while the documents still existed; this one picks up
    // whatever their destruction queued.
    RunDeferred();
    // Leaves the pointer alone if another application object has taken over since.
    if (s_pApp == this)
        s_pApp = nullptr;
}

int CWinApp::Run()
{
    IWindowSystem* system = WindowSystem();
    if (!system)
        return ExitInstance();
    system->RunMessageLoop();
    return ExitInstance();
}

int CWinApp::ExitInstance()
{
    // Runs before the list is written, so that a recent file added by deferred work is still
    // stored.
    RunDeferred();
    if (m_pRecentFileList)
        m_pRecentFileList->WriteList();
    return m_nExitCode;
}

bool CWinApp::OnIdle(long lCount)
{
    (void)lCount;
    // Deferred work goes first, so the command states refreshed below already show its effects.
    RunDeferred();
    if (m_pMainWnd && !m_pMainWnd->IsDestroying())
        m_pMainWnd->OnIdleUpdateCmdUI();
    return false;
}

bool CWinApp::PreTranslateMessage(MSG& msg)
{
    (void)msg;
    return false;
}

// Opens the profile under this key and the application name. Call it before
// LoadStdProfileSettings, which reads the recent files from the profile.
void CWinApp::SetRegistryKey(const char* company)
{
    m_strRegistryKey = company ? company : "";
    if (IWindowSystem* system = WindowSystem())
        system->OpenProfile(m_strRegistryKey, m_strAppName);
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU)
{
    // Limited to the number of menu ids reserved for recent files. A size of 0 drops the list
    // altogether.
    const int size = std::min(static_cast<int>(nMaxMRU), kMaxRecentFiles);
    if (size > 0)
    {
        m_pRecentFileList = std::make_unique<CRecentFileList>(ID_FILE_MRU_FIRST, kRecentFileSection,
                                                              kRecentFileEntry, size);
        m_pRecentFileList->ReadList();
    }
    else
        m_pRecentFileList.reset();
    if (m_pMainWnd)
        m_pMainWnd->RecalcMenu();
}

int CWinApp::GetProfileInt(const char* section, const char* entry, int nDefault)
{
    // The leading :: selects the free function; without it the method would call itself without
    // end. The same holds for the three methods below.
    return ::GetProfileInt(section ? section : kSettingsSection, entry ? entry : "", nDefault);
}

std::string CWinApp::GetProfileString(const char* section, const char* entry,
                                      const char* defaultValue)
{
    return ::GetProfileString(section ? section : kSettingsSection, entry ? entry : "",
                              defaultValue ? defaultValue : "");
}

bool CWinApp::WriteProfileInt(const char* section, const char* entry, int nValue)
{
    return ::WriteProfileInt(section ? section : kSettingsSection, entry ? entry : "", nValue);
}

bool CWinApp::WriteProfileString(const char* section, const char* entry, const std::string& value)
{
    return ::WriteProfileString(section ? section : kSettingsSection, entry ? entry : "", value);
}

// Takes ownership: the template is deleted with the application object, or earlier when the list
// is cleared.
void CWinApp::AddDocTemplate(CDocTemplate* pTemplate)
{
    if (pTemplate)
        m_templates.emplace_back(pTemplate);
}

CDocument* CWinApp::OpenDocumentFile(const char* path)
{
    if (!path || !*path)
        return nullptr;
    const std::string full = AfxFullPath(path);
    CDocTemplate* best = nullptr;
    CDocTemplate::Confidence bestMatch = CDocTemplate::noAttempt;
    CDocument* open = nullptr;
    for (const auto& t : m_templates)
    {
        CDocument* match = nullptr;
        const CDocTemplate::Confidence c = t->MatchDocType(full.c_str(), match);
        // Strictly greater, so among equally confident templates the one added first wins, and a
        // template answering noAttempt is never chosen.
        if (c > bestMatch)
        {
            bestMatch = c;
            best = t.get();
        }
        if (c == CDocTemplate::yesAlreadyOpen)
        {
            open = match;
            break;
        }
    }
    if (open)
    {
        // Show the document's window instead of opening the file a second time.
        ActivateDocument(open);
        return open;
    }
    if (!best)
        return nullptr;
    return best->OpenDocumentFile(full.c_str());
}

// Unlike OpenDocumentFile, accepts a path that does not exist yet: it makes an empty document that
// already carries the path. Null means nothing was opened; a folder that cannot take the file is
// reported to the user here.
CDocument* CWinApp::OpenCommandLineFile(const char* path)
{
    if (!path || !*path || m_templates.empty())
        return nullptr;
    const std::string full = AfxFullPath(path);
    std::error_code ec;
    // A dangling link counts as existing: opening it says why it fails.
    if (std::filesystem::symlink_status(full, ec).type() != std::filesystem::file_type::not_found)
        return OpenDocumentFile(full.c_str());
    // The file is not on disk, but a document may already have its path: naming the same new file
    // twice on the command line finds the first one's document here.
    for (const auto& t : m_templates)
        if (CDocument* doc = t->FindOpenDocument(full))
        {
            ActivateDocument(doc);
            return doc;
        }
    // The first Save must be able to create the file.
    const std::string folder = FolderOfPath(full);
    // Stays 0 when the folder is usable. Otherwise it takes the system's reason, with ENOTDIR or
    // EACCES when none was given. errno is cleared before MayWriteFile so that an older failure is
    // not reported as the cause.
    int error = 0;
    if (!std::filesystem::is_directory(folder, ec))
        error = ec && ec.value() != 0 ? ec.value() : ENOTDIR;
    else if (errno = 0; !MayWriteFile(folder.c_str()))
        error = errno != 0 ? errno : EACCES;
    if (error != 0)
    {
        ReportOpenFailure(full, error);
        return nullptr;
    }
    CDocument* doc = m_templates.front()->OpenDocumentFile(nullptr);
    if (doc)
        doc->SetPathName(full, false); // in the recent files once it is saved
    return doc;
}

void CWinApp::AddToRecentFileList(const std::string& path)
{
    if (!m_pRecentFileList)
        return;
    m_pRecentFileList->Add(AfxFullPath(path));
    // Kept in the profile at once: a crash must not lose the list.
    m_pRecentFileList->WriteList();
    if (m_pMainWnd)
        m_pMainWnd->RecalcMenu();
}

// Builds the dialog's filter from one template, or from all of them when pTemplate is null.
// fileName supplies the initial name and is changed only when the user confirms.
bool CWinApp::DoPromptFileName(std::string& fileName, UINT nIDSTitle, DWORD flags,
                               bool bOpenFileDialog, CDocTemplate* pTemplate)
{
    std::string filter;
    std::string defExt;
    auto addTemplate = [&](const CDocTemplate* t)
    {
        std::string name;
        std::string ext;
        t->GetDocString(name, CDocTemplate::filterName);
        t->GetDocString(ext, CDocTemplate::filterExt);
        if (name.empty() || ext.empty())
            return;
        filter += DocTemplateFilter(name, ext);
        if (defExt.empty())
        {
            // The default extension is the first one of the first usable template, without its
            // dot: ".pl;.pm" gives "pl".
            defExt = ext.substr(0, ext.find(';'));
            if (!defExt.empty() && defExt.front() == '.')
                defExt.erase(0, 1);
        }
    };
    if (pTemplate)
        addTemplate(pTemplate);
    else
        for (const auto& t : m_templates)
            addTemplate(t.get());
    std::string allFiles;
    if (!LoadResourceString(IDS_ALL_FILES_FILTER, allFiles))
        allFiles = "All Files (*.*)";
    // The catch-all entry comes last, and the double bar ends the filter string.
    filter += allFiles + "|*.*||";

    CFileDialog dialog(bOpenFileDialog, defExt.empty() ? nullptr : defExt.c_str(),
                       fileName.empty() ? nullptr : fileName.c_str(),
                       flags | (bOpenFileDialog ? 0 : OFN_OVERWRITEPROMPT), filter.c_str());
    LoadResourceString(nIDSTitle, dialog.m_strTitle);
    // A name with a slash brings its own folder; only a bare or empty name needs a starting
    // folder.
    if (fileName.find('/') == std::string::npos)
        dialog.m_strInitialDir = GetFileDialogFolder();
    if (dialog.DoModal() != IDOK)
        return false;
    fileName = dialog.GetPathName();
    return true;
}

// Prefers the folder of the active document; with no document, or one that was never given a path,
// it falls back to the folder the program started in.
std::string CWinApp::GetFileDialogFolder() const
{
    if (m_pMainWnd)
        if (CDocument* doc = m_pMainWnd->GetActiveDocument(); doc && !doc->GetPathName().empty())
            return FolderOfPath(doc->GetPathName());
    return m_strStartFolder;
}

// Stops at the first template that refuses, so false means the caller must not go on closing.
// Documents saved before that stay saved.
bool CWinApp::SaveAllModified()
{
    for (const auto& t : m_templates)
        if (!t->SaveAllModified())
            return false;
    return true;
}

void CWinApp::CloseAllDocuments(bool bEndSession)
{
    for (const auto& t : m_templates)
        t->CloseAllDocuments(bEndSession);
}

int CWinApp::GetOpenDocumentCount() const
{
    int n = 0;
    for (const auto& t : m_templates)
        n += static_cast<int>(t->GetDocuments().size());
    return n;
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info)
{
    const int count = static_cast<int>(m_args.size());
    bool bOptionsEnded = false;
    for (int i = 0; i < count; ++i)
    {
        const std::string& arg = m_args[static_cast<std::size_t>(i)];
        const bool bLast = i == count - 1;
        // Everything after the first "--" is a file name, even if it starts with a dash.
        if (!bOptionsEnded && arg == "--")
        {
            bOptionsEnded = true;
            continue;
        }
        // "/" starts a path here, never an option; a lone "-" is a file name.
        if (!bOptionsEnded && arg.size() > 1 && arg[0] == '-')
        {
            // One or two dashes mean the same: "-new" and "--new" both arrive as "new", and "-p"
            // as "p".
            const std::size_t skip = arg.size() > 2 && arg[1] == '-' ? 2 : 1;
            info.ParseParam(arg.c_str() + skip, true, bLast);
        }
        else
            info.ParseParam(arg.c_str(), false, bLast);
    }
}

bool CWinApp::ProcessShellCommand(CCommandLineInfo& info)
{
    switch (info.m_nShellCommand)
    {
    case CCommandLineInfo::FileNew:
        OnFileNew();
        return true;
    case CCommandLineInfo::FileOpen:
    {
        std::vector<std::string> files = info.m_files;
        // Covers an info whose file name was set directly and not through ParseParam.
        if (files.empty() && !info.m_strFileName.empty())
            files.push_back(info.m_strFileName);
        bool bAny = files.empty();
        for (const std::string& f : files)
            bAny = OpenCommandLineFile(f.c_str()) != nullptr || bAny;
        return bAny;
    }
    default:
        return true;
    }
}

void CWinApp::OnFileNew()
{
    if (m_templates.empty())
        return;
    m_templates.front()->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen()
{
    std::string path;
    if (!DoPromptFileName(path, IDS_OPEN_FILE_TITLE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, true,
                          nullptr))
        return;
    OpenDocumentFile(path.c_str());
}

bool CWinApp::OnOpenRecentFile(UINT nID)
{
    if (!m_pRecentFileList)
        return false;
    const int index = static_cast<int>(nID - ID_FILE_MRU_FIRST);
    if (index < 0 || index >= m_pRecentFileList->GetCount())
        return false;
    // A copy, because opening a file may reorder the list.
    const std::string path = (*m_pRecentFileList)[index];
    if (!OpenDocumentFile(path.c_str()))
    {
        // A file that cannot be opened any more leaves the list.
        m_pRecentFileList->Remove(index);
        m_pRecentFileList->WriteList();
        if (m_pMainWnd)
            m_pMainWnd->RecalcMenu();
    }
    // Handled even when the open failed; false is kept for an id with no entry behind it.
    return true;
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI)
{
    const int index = static_cast<int>(pCmdUI->m_nID - ID_FILE_MRU_FIRST);
    // Entries beyond the current count are disabled, as are all of them while there is no list.
    pCmdUI->Enable(m_pRecentFileList && index < m_pRecentFileList->GetCount());
}

void CWinApp::OnFilePrintSetup()
{
    CPrintDialog dlg(true);
    dlg.DoModal();
}

void CWinApp::OnAppExit()
{
    // Leaves through the main window's close handling, so Exit and closing the window take the
    // same path.
    if (m_pMainWnd)
        m_pMainWnd->OnClose();
}
