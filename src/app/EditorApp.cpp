#include "app/EditorApp.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/ChildFrame.h"
#include "app/HelpCommands.h"
#include "app/MainFrame.h"
#include "app/MdiClient.h"
#include "app/SplashWindow.h"
#include "framework/Frame.h"
#include "os/SafeSave.h"
#include "perl/PerlDoc.h"
#include "perl/PerlDocTemplate.h"
#include "perl/PerlView.h"
#include "platform/EndSignal.h"
#include "platform/WindowSystem.h"

BEGIN_MESSAGE_MAP(CEditorApp, CSingleInstanceApp)
ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
ON_COMMAND(ID_HELP_FINDER, OnHelpFinder)
ON_COMMAND(ID_HELP_PERL, OnHelpPerl)
ON_COMMAND(ID_FILE_NEW, OnFileNew)
ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
ON_COMMAND(ID_FILE_PRINT_SETUP, OnFilePrintSetup)
ON_COMMAND(ID_FILE_OPEN_FOLDER, OnFileOpenFolder)
END_MESSAGE_MAP()

CEditorApp::CEditorApp() = default;

CEditorApp::~CEditorApp() = default;

bool CEditorApp::InitInstance()
{
    if (!RegisterInstance(IDR_APP_ICON))
        return false;
    // What saves of a killed run left beside their files goes now.
    CSafeSave::RemoveLeftoversOfEndedSaves();

    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    CSplashWindow::EnableSplash(cmdInfo.m_bShowSplash);

    AfxEnableControlContainer();
    Enable3dControls();
    SetRegistryKey(kRegistryCompany);
    LoadStdProfileSettings(kRecentFileCount);
    m_strProjectFolder = GetProfileString("Settings", kProjectFolderEntry, "");
    // A project folder that has gone since is none: the start takes the folder-less session.
    if (std::error_code ec;
        !m_strProjectFolder.empty() && !std::filesystem::is_directory(m_strProjectFolder, ec))
        m_strProjectFolder.clear();
    m_nMdiBitmap = IDB_MDI_BACKGROUND;

    AddDocTemplate(new CPerlDocTemplate(IDR_PERLTYPE, RUNTIME_CLASS(CPerlDoc),
                                        RUNTIME_CLASS(CChildFrame), RUNTIME_CLASS(CPerlView)));

    auto* pMainFrame = new CMainFrame;
    if (!pMainFrame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE))
    {
        delete pMainFrame;
        m_nExitCode = 1;
        return false;
    }
    m_pMainWnd = pMainFrame;
    // Without a recovery folder the program still runs; nothing is kept then, and the user
    // is told once the window shows.
    CFolderProblem recoveryProblem;
    const bool bRecovery =
        m_recovery.Start(DefaultRecoveryFolder(&recoveryProblem), pMainFrame, &recoveryProblem);

    // Logout or shutdown ends the program a moment after this signal: no edit may be lost.
    if (IEndSignalWatch* watch = EndSignalWatch())
        watch->Watch([this](int signal) { OnEndSignal(signal); });

    pMainFrame->DragAcceptFiles();
    EnableShellOpen();

    // Nothing named: the program starts without an empty document.
    if (cmdInfo.m_nShellCommand == CCommandLineInfo::FileNew)
        cmdInfo.m_nShellCommand = CCommandLineInfo::FileNothing;
    if (!ProcessShellCommand(cmdInfo))
    {
        m_nExitCode = 1;
        return false;
    }
    if (cmdInfo.m_bNewDocument)
        OnFileNew();

    pMainFrame->ShowWindow(m_nCmdShow);
    pMainFrame->UpdateWindow();
    if (!bRecovery)
        CRecoveryManager::ReportRefusedFolder(recoveryProblem);
    // A plain start reopens the last session; one with files, or --no-session, keeps it
    // for the next. The copies of unsaved work are offered after it, into the windows it
    // opened, whose places are then put back once more.
    m_bKeepSession = cmdInfo.m_files.empty() && !cmdInfo.m_bNoSession;
    SessionData session;
    if (m_bKeepSession && GetProfileInt("Settings", kRestoreSessionEntry, 1) != 0 &&
        ReadSession(SessionFolder(), m_strProjectFolder, session))
        RestoreSession(session);
    m_recovery.OfferRecovery(this);
    ApplySessionPlaces(session);
    return true;
}

int CEditorApp::ExitInstance()
{
    if (!m_bEndedBySignal)
        m_recovery.Stop(true);
    return CSingleInstanceApp::ExitInstance();
}

void CEditorApp::OnEndSignal(int signal)
{
    if (m_bEndedBySignal)
        return;
    m_bEndedBySignal = true;
    if (!m_recovery.WriteAllNow())
        std::fputs("Tarnel: a copy of unsaved work could not be written.\n", stderr);
    // A logout ends the run for the user: the next start picks up where this one was.
    SaveSessionAtExit();
    // Kept for the next start: closing the documents on the way out must not remove them.
    m_recovery.Stop(false);
    m_nExitCode = 128 + signal;
    if (IWindowSystem* system = WindowSystem())
        system->Quit(m_nExitCode);
}

bool CEditorApp::PreTranslateMessage(MSG& msg)
{
    if (CSplashWindow::PreTranslateAppMessage(&msg))
        return true;
    return CSingleInstanceApp::PreTranslateMessage(msg);
}

void CEditorApp::SetProjectFolder(const std::string& folder)
{
    if (folder == m_strProjectFolder)
        return;
    m_strProjectFolder = folder;
    WriteProfileString("Settings", kProjectFolderEntry, folder);
    // A copy: a listener may add another.
    const auto listeners = m_projectFolderListeners;
    for (const auto& listener : listeners)
        listener(m_strProjectFolder);
}

void CEditorApp::AddProjectFolderListener(std::function<void(const std::string&)> listener)
{
    if (listener)
        m_projectFolderListeners.push_back(std::move(listener));
}

void CEditorApp::OnAppAbout()
{
    ShowAboutBox();
}

void CEditorApp::OnHelpFinder()
{
    OpenGeneralHelp();
}

void CEditorApp::OnHelpPerl()
{
    OpenPerlLanguageHelp();
}

namespace
{
struct KnownOption
{
    const char* name;
    // The value may then be the next argument, which must not be taken for a file name or an
    // option.
    bool bTakesValue;
};

// The program's own options, and the toolkit's (taken out of the command line by it before
// the program sees the rest), with or without a second dash.
// clang-format off
constexpr KnownOption kKnownOptions[] = {
    {"help", false},
    {"h", false},
    {"version", false},
    {"nologo", false},
    {"new", false},
    {"no-session", false},
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qmljsdebugger", true},
    {"qwindowgeometry", true},
    {"qwindowicon", true},
    {"qwindowtitle", true},
    {"session", true},
    {"display", true},
    {"geometry", true},
    {"style", true},
    {"stylesheet", true},
    {"name", true},
    {"title", true},
    {"visual", true},
    {"reverse", false},
    {"widgetcount", false},
    {"nograb", false},
    {"dograb", false},
    {"sync", false},
};
// clang-format on

const KnownOption* FindOption(const char* arg)
{
    // Skips one dash or two, so "-style" and "--style" both give "style". Reading arg[1] is in
    // range because the caller passes only arguments with a dash and at least one more character.
    const char* name = arg + (arg[1] == '-' ? 2 : 1);
    // "--style=fusion" names the option before the "=".
    const std::size_t length = std::strcspn(name, "=");
    // Both length and text must match, so no name is taken for a longer one that begins with it:
    // "--style=fusion" has length 5 and cannot match "stylesheet", which has 10.
    for (const KnownOption& option : kKnownOptions)
        if (std::strlen(option.name) == length && std::strncmp(option.name, name, length) == 0)
            return &option;
    return nullptr;
}
} // namespace

// Walks the arguments once, starting after the program name. An unknown option ends the walk at
// once and outranks a help or version request seen earlier: "--help --bogus" gives BadOption, not
// ShowHelp.
CommandLineAction ClassifyCommandLine(int argc, const char* const* argv, std::string* badOption)
{
    CommandLineAction action = CommandLineAction::Run;
    for (int i = 1; i < argc && argv[i]; ++i)
    {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--") == 0)
            break; // file names only from here on
        if (arg[0] != '-' || arg[1] == '\0')
            continue; // a file name, or "-"
        const KnownOption* option = FindOption(arg);
        if (!option)
        {
            if (badOption)
                *badOption = arg;
            return CommandLineAction::BadOption;
        }
        // Steps over a value given separately: in "--style fusion" the word "fusion" is skipped,
        // even if it began with a dash, while "--style=fusion" carries its own value. As the last
        // argument, the option is accepted without one.
        if (option->bTakesValue && !std::strchr(arg, '=') && i + 1 < argc)
            ++i;
        if (action != CommandLineAction::Run)
            continue; // the first of --help and --version wins
        if (std::strcmp(option->name, "help") == 0 || std::strcmp(option->name, "h") == 0)
            action = CommandLineAction::ShowHelp;
        else if (std::strcmp(option->name, "version") == 0)
            action = CommandLineAction::ShowVersion;
    }
    return action;
}

std::string VersionLine()
{
    return std::string("Tarnel ") + TARNEL_VERSION;
}

std::string UsageText(const std::string& programName)
{
    return "Usage: " + programName +
           " [OPTION]... [FILE]...\n"
           "Edit Perl source files. Each FILE opens in its own window; when Tarnel is\n"
           "already running, the files open there instead.\n"
           "\n"
           "  --new         open a new document as well\n"
           "  --nologo      start without the splash picture\n"
           "  --no-session  start without reopening the last session's files\n"
           "  --help        show this help and exit\n"
           "  --version     show the version and exit\n"
           "  --            treat every later argument as a file name\n";
}
