#pragma once
// CEditorApp: the application object. Its start-up keeps the program to one instance, opens
// the profile, makes the Perl document template and the main frame, opens what the command
// line names and lets the splash show while the frame comes up. It answers the Help menu,
// New, Open and Print Setup.

#include <functional>
#include <string>
#include <vector>

#include "app/RecoveryManager.h"
#include "app/Session.h"
#include "app/SingleInstanceApp.h"
#include "framework/WinApp.h"

// The program's icon, given to the instance's window class.
constexpr UINT IDR_APP_ICON = 111;
// The company key of the profile.
constexpr const char* kRegistryCompany = "Kestrin";
constexpr UINT kRecentFileCount = 8;
// Settings/RestoreSession: a plain start reopens the last session (1, the default) or not.
constexpr const char* kRestoreSessionEntry = "RestoreSession";
// Settings/ProjectFolder: the project folder of the last run.
constexpr const char* kProjectFolderEntry = "ProjectFolder";

class CEditorApp : public CSingleInstanceApp
{
public:
    CEditorApp();
    ~CEditorApp() override;

    bool InitInstance() override;
    // A clean end: this run's copies of unsaved work go (not after an end signal).
    int ExitInstance() override;
    // SIGTERM, SIGHUP or SIGINT: every modified document's copy is written at once and kept
    // for the next start to offer, the session is kept as at a normal exit, and the program
    // ends without asking about unsaved work.
    void OnEndSignal(int signal);
    // A key press or click that only takes the splash away goes no further.
    bool PreTranslateMessage(MSG& msg) override;

    // The picture behind the document windows; set during start-up.
    UINT m_nMdiBitmap = 0;

    CRecoveryManager& GetRecovery() { return m_recovery; }

    // The project folder (File > Open Folder): an absolute path, or empty for none. It is
    // kept in the settings store for the next start; each one has a session of its own.
    const std::string& GetProjectFolder() const { return m_strProjectFolder; }
    // Remembers the folder and tells every listener (the listeners run when it changes only).
    void SetProjectFolder(const std::string& folder);
    // Called with the new folder after each change; for panes that show the folder.
    void AddProjectFolderListener(std::function<void(const std::string&)> listener);

    // The session of the documents open now: those with files, in tab order, with their
    // places and bookmarks.
    SessionData CaptureSession() const;
    // Opens the session's documents as they were and activates the one that was active; a
    // file that has gone is skipped, and all such are named in one message. The paths
    // skipped are returned.
    std::vector<std::string> RestoreSession(const SessionData& session);
    // Puts the places and bookmarks of the session's documents that are open back, as after
    // a copy of unsaved work replaced a document's text.
    void ApplySessionPlaces(const SessionData& session);
    // A normal exit: the session is written for the project folder, unless this run started
    // with files or with --no-session (then the remembered one stays for the next start).
    void SaveSessionAtExit();
    // Whether this run's session is written at exit.
    bool IsKeepingSession() const { return m_bKeepSession; }
    // Where sessions are kept; empty for the user's state folder (tests set their own).
    std::string m_strSessionFolder;

protected:
    void OnAppAbout();
    void OnHelpFinder();
    void OnHelpPerl();
    // File > Open Folder: the current session is kept for the old folder, the documents
    // close (asking about unsaved changes) and the new folder's session opens.
    void OnFileOpenFolder();
    std::string SessionFolder() const;

    CRecoveryManager m_recovery;
    bool m_bEndedBySignal = false;
    std::string m_strProjectFolder;
    bool m_bKeepSession = false;
    std::vector<std::function<void(const std::string&)>> m_projectFolderListeners;

    DECLARE_MESSAGE_MAP()
};

// The command-line options the program answers itself, before any window is made.
enum class CommandLineAction
{
    Run,         // start the editor
    ShowHelp,    // --help, -h
    ShowVersion, // --version
    BadOption,   // an option neither the program nor the toolkit knows: usage, status 2
};
// Looks at the options before "--"; the first unknown one is put in badOption when given.
CommandLineAction ClassifyCommandLine(int argc, const char* const* argv,
                                      std::string* badOption = nullptr);
// "Tarnel 1.2.2.25"
std::string VersionLine();
std::string UsageText(const std::string& programName);
