#pragma once
// CWinApp: the one application object. It starts the program (InitInstance), runs the
// backend's event loop with idle-time command updates, keeps the profile, the document
// templates and the recent-file list, and answers New, Open, the recent files and Exit.

#include <memory>
#include <string>
#include <vector>

#include "framework/CmdTarget.h"
#include "framework/CmdUI.h"
#include "framework/FrameworkIds.h"
#include "framework/Wnd.h"
#include "platform/WindowSystem.h" // CWaitCursor, show commands

class CDocTemplate;
class CDocument;
class CFrameWnd;
class CRecentFileList;

// Mouse messages, as offered to PreTranslateMessage with the key messages of Wnd.h.
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
constexpr UINT WM_NCRBUTTONDOWN = 0x00A4;
constexpr UINT WM_NCMBUTTONDOWN = 0x00A7;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_XBUTTONDOWN = 0x020B; // the back (XBUTTON1) and forward (XBUTTON2) buttons
constexpr UINT WM_XBUTTONUP = 0x020C;
constexpr UINT XBUTTON1 = 1;
constexpr UINT XBUTTON2 = 2;

// What the command line asks for. ParseParam sees each argument; a subclass adds its own
// options.
class CCommandLineInfo
{
public:
    enum ShellCommand
    {
        FileNew,
        FileOpen,
        FilePrint,
        FilePrintTo,
        FileDDE,
        AppUnregister,
        FileNothing = -1,
    };

    CCommandLineInfo() = default;
    virtual ~CCommandLineInfo() = default;

    // param without its leading "-" or "--" when bFlag. Plain arguments are files to open
    // (the first also in m_strFileName); "nologo" turns the splash off, "p" prints, "new"
    // asks for a new document besides the files, "no-session" leaves the last session closed.
    virtual void ParseParam(const char* param, bool bFlag, bool bLast);

    bool m_bShowSplash = true;
    bool m_bNewDocument = false;
    bool m_bNoSession = false;
    bool m_bRunEmbedded = false;
    bool m_bRunAutomated = false;
    ShellCommand m_nShellCommand = FileNew;
    std::string m_strFileName;
    std::vector<std::string> m_files; // every file named, in order
};

class CWinApp : public CCmdTarget
{
public:
    // appName null: the title string 57344. The object registers itself as AfxGetApp().
    explicit CWinApp(const char* appName = nullptr);
    ~CWinApp() override;

    // Start-up: false ends the program. The default does nothing and succeeds.
    virtual bool InitInstance() { return true; }
    // The event loop; answers the exit code. The idle work runs whenever it waits.
    virtual int Run();
    // After the loop: writes the recent-file list; answers the exit code.
    virtual int ExitInstance();
    // Idle-time work: the main frame's command updates and title. More when true.
    virtual bool OnIdle(long lCount);
    // Every key press and mouse click of every window of the program comes here first;
    // true swallows it. The default takes nothing.
    virtual bool PreTranslateMessage(MSG& msg);

    // Profile: the store is opened for company and the application's name.
    void SetRegistryKey(const char* company);
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    int GetProfileInt(const char* section, const char* entry, int nDefault);
    std::string GetProfileString(const char* section, const char* entry,
                                 const char* defaultValue = "");
    bool WriteProfileInt(const char* section, const char* entry, int nValue);
    bool WriteProfileString(const char* section, const char* entry, const std::string& value);

    // Document templates (owned).
    void AddDocTemplate(CDocTemplate* pTemplate);
    const std::vector<std::unique_ptr<CDocTemplate>>& GetDocTemplates() const
    {
        return m_templates;
    }
    // Opens path with the best-fitting template, or activates the document already open
    // under it. Null when it fails.
    virtual CDocument* OpenDocumentFile(const char* path);
    // A file named on the command line: opened when it exists; when it does not, a new,
    // empty document under that name, written there on the first Save. Null (the reason
    // shown) when it fails or the name's folder is missing or may not be written.
    virtual CDocument* OpenCommandLineFile(const char* path);
    virtual void AddToRecentFileList(const std::string& path);
    CRecentFileList* GetRecentFileList() const { return m_pRecentFileList.get(); }
    // A file dialog over the templates' filters; true with the chosen path in fileName. A
    // fileName without a folder is proposed in GetFileDialogFolder().
    virtual bool DoPromptFileName(std::string& fileName, UINT nIDSTitle, DWORD flags,
                                  bool bOpenFileDialog, CDocTemplate* pTemplate);
    // Where the file dialogs start: the active document's folder, or without one the folder
    // the program was started from.
    std::string GetFileDialogFolder() const;
    // Each template's documents asked about their changes; false when the user cancels.
    virtual bool SaveAllModified();
    virtual void CloseAllDocuments(bool bEndSession);
    int GetOpenDocumentCount() const;

    // Command line: the arguments after the program's name (the backend's own options
    // already taken out).
    void SetCommandLine(std::vector<std::string> args) { m_args = std::move(args); }
    const std::vector<std::string>& GetCommandLine() const { return m_args; }
    void ParseCommandLine(CCommandLineInfo& info);
    // New, Open (every file named, OpenCommandLineFile; false when none of them opens) or
    // nothing.
    virtual bool ProcessShellCommand(CCommandLineInfo& info);

    // Kept for the start-up sequence; nothing to do on this platform.
    void EnableShellOpen() {}
    void Enable3dControls() {}

    // Command handlers.
    void OnFileNew();
    void OnFileOpen();
    // The print dialog in its setup form: the printer for the next jobs.
    virtual void OnFilePrintSetup();
    bool OnOpenRecentFile(UINT nID);
    void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);
    void OnAppExit();

    std::string m_strAppName;     // "Tarnel"
    std::string m_strRegistryKey; // company, after SetRegistryKey
    CFrameWnd* m_pMainWnd = nullptr;
    int m_nCmdShow = 1; // SW_SHOWNORMAL
    int m_nExitCode = 0;

protected:
    std::vector<std::unique_ptr<CDocTemplate>> m_templates;
    std::unique_ptr<CRecentFileList> m_pRecentFileList;
    std::vector<std::string> m_args;
    std::string m_strStartFolder; // the current folder when the program started
    int m_nIdleHandler = 0;

    DECLARE_MESSAGE_MAP()
};

// The application object, or null.
CWinApp* AfxGetApp();
// The main frame of the application, or null.
CFrameWnd* AfxGetMainWnd();
// Offers msg to the application's PreTranslateMessage, then to target's: true when taken.
bool AfxPreTranslateMessage(CWnd* target, MSG& msg);
inline void AfxEnableControlContainer() {}

// The program's entry with the Qt backend: installs the backend, runs AfxGetApp()'s
// InitInstance, Run and ExitInstance. Answers the exit code.
int AfxWinMain(int& argc, char** argv);
