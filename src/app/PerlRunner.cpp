/*
 * Starts a script under perl, or tests under prove, as a child process and follows it to its end.
 * Run settles every question first, builds a request and hands it to Begin, which starts the
 * process and the timer. From then on OnTick moves output to the pane until the process has ended
 * and its queue is empty, and Finish then writes the closing row. The shared state is m_run: it is
 * set by a successful Begin and cleared by Finish or by a new Run, and the other methods test it
 * before doing anything. Stop only asks for the end, so the last rows still come through OnTick.
 */
#include "app/PerlRunner.h"

#include <cstdio>

#include "app/OutputPane.h"
#include "framework/MessageBoxBatch.h"
#include "framework/WinApp.h"
#include "framework/Wnd.h"
#include "os/File.h"
#include "os/PrivateFiles.h"
#include "os/ProjectRoot.h"
#include "perl/PerlDoc.h"
#include "platform/MsgBox.h"
#include "platform/Profile.h"
#include "resources/StringTable.h"

namespace
{
std::string Text(unsigned id)
{
    std::string text;
    LoadResourceString(id, text);
    return text;
}

std::string FileNameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ProfileText(const std::string& section, const char* entry)
{
    // Without an application object the free profile functions are used, so these helpers also
    // work outside a running CWinApp. An absent entry reads as empty text.
    CWinApp* app = AfxGetApp();
    return app ? app->GetProfileString(section.c_str(), entry, "")
               : GetProfileString(section, entry, "");
}

int ProfileNumber(const char* entry, int nDefault)
{
    CWinApp* app = AfxGetApp();
    return app ? app->GetProfileInt("Settings", entry, nDefault)
               : GetProfileInt("Settings", entry, nDefault);
}

void StoreText(const std::string& section, const char* entry, const std::string& value)
{
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileString(section.c_str(), entry, value.c_str());
    else
        WriteProfileString(section, entry, value);
}

// A folder's settings live in a section of their own, named by the folder's bytes in hex: a
// path may hold the store's separators.
std::string SectionOf(const std::string& folder)
{
    // Two digits per byte: the folder "/a" gives "Run Settings\2f61". The loop takes unsigned char
    // because a signed byte above 0x7f would give a negative index into kHex.
    static const char kHex[] = "0123456789abcdef";
    std::string section = "Run Settings\\";
    for (unsigned char c : folder)
    {
        section += kHex[c >> 4];
        section += kHex[c & 15];
    }
    return section;
}

// A shown command line: words with spaces or quotes in quotes.
std::string ShowCommand(const std::string& program, const std::vector<std::string>& args)
{
    std::string shown = program;
    for (const std::string& a : args)
    {
        shown += ' ';
        // An empty argument is quoted too, or it would not be visible in the row. A quote inside
        // closes the quoted part, adds an escaped quote and opens it again: it's becomes
        // 'it'\''s'. This text is for display only; the process gets the separate words of the
        // request.
        if (a.empty() || a.find_first_of(" \t'\"\\") != std::string::npos)
        {
            shown += '\'';
            for (char c : a)
                shown += c == '\'' ? std::string("'\\''") : std::string(1, c);
            shown += '\'';
        }
        else
            shown += a;
    }
    return shown;
}

bool IsTestFile(const std::string& path)
{
    // At least one character must stand before the suffix: "a.t" passes, a bare ".t" does not.
    return path.size() > 2 && path.compare(path.size() - 2, 2, ".t") == 0;
}
} // namespace

RunSettings RunSettings::Read(const std::string& projectFolder)
{
    // A folder that was never configured has no section, so all three fields come back empty and
    // the program runs without extras.
    const std::string section = SectionOf(projectFolder);
    RunSettings s;
    s.arguments = ProfileText(section, "Arguments");
    s.includePaths = ProfileText(section, "IncludePaths");
    s.environment = ProfileText(section, "Environment");
    return s;
}

void RunSettings::Write(const std::string& projectFolder) const
{
    const std::string section = SectionOf(projectFolder);
    StoreText(section, "Arguments", arguments);
    StoreText(section, "IncludePaths", includePaths);
    StoreText(section, "Environment", environment);
}

std::string FormatRunTime(std::chrono::steady_clock::duration time)
{
    // Fractions of a millisecond are dropped. 123456 ms is past the minute limit: 123456 / 60000
    // is 2, and 123 whole seconds modulo 60 leave 3, so it shows "2 min 3 s".
    const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(time).count();
    char text[64];
    if (ms < 60000)
        std::snprintf(text, sizeof text, "%.2f s", static_cast<double>(ms) / 1000.0);
    else
        std::snprintf(text, sizeof text, "%lld min %lld s", ms / 60000, ms / 1000 % 60);
    return text;
}

CPerlRunner::CPerlRunner(COutputPane& output, CWnd& timerWnd)
    : m_output(output), m_timerWnd(timerWnd)
{
}

CPerlRunner::~CPerlRunner() = default;

std::string CPerlRunner::PerlProgram()
{
    // A configured name without a slash is looked up on PATH; one with a slash is returned as it
    // stands, so a wrong path shows only when Begin fails to start it. An empty result means that
    // nothing was found, and Run tests for that.
    const std::string configured = ProfileText("Settings", kPerlProgramEntry);
    if (!configured.empty())
        return configured.find('/') == std::string::npos ? FindProgramOnPath(configured)
                                                         : configured;
    return FindProgramOnPath("perl");
}

ProgramRunRequest CPerlRunner::ProgramRequest(const std::string& perl, const std::string& path,
                                              const RunSettings& settings)
{
    ProgramRunRequest request;
    request.program = perl;
    request.workingDir = FolderOfPath(path);
    std::size_t start = 0;
    const std::string& inc = settings.includePaths;
    // Each part between colons becomes one -I word and empty parts are skipped. For "lib:t" the
    // first round ends at 3 and adds -Ilib; the second finds no colon, ends at 5 and adds -It;
    // start is then 6, past the size, and the loop stops.
    while (start <= inc.size() && !inc.empty())
    {
        std::size_t end = inc.find(':', start);
        if (end == std::string::npos)
            end = inc.size();
        if (end > start)
            request.args.push_back("-I" + inc.substr(start, end - start));
        start = end + 1;
    }
    // The bare name is enough because the working folder is the script's own. It must follow the
    // -I words and precede the user's arguments: perl hands whatever comes after the script's name
    // to the script.
    request.args.push_back(FileNameOf(path));
    for (const std::string& a : SplitArguments(settings.arguments))
        request.args.push_back(a);
    request.environment = SplitArguments(settings.environment);
    return request;
}

bool CPerlRunner::IsRunning() const
{
    // This stays true after the process itself has ended, until Finish has shown the rest of its
    // output.
    return m_run != nullptr;
}

bool CPerlRunner::Run(RunKind kind, CPerlDoc* doc)
{
    if (!doc)
        return false;
    const std::string path = doc->GetPathName();
    if (path.empty())
    {
        // Tests need a saved file as well, since the project folder is found from its path.
        AfxMessageBox(Text(IDS_RUN_NO_FILE), MB_OK | MB_ICONINFORMATION);
        return false;
    }
    // Checked before the running program is touched, so a refused request leaves that program
    // going.
    if (kind == RunKind::TestsOfFile && !IsTestFile(path))
    {
        AfxMessageBox(Text(IDS_RUN_NOT_TEST), MB_OK | MB_ICONINFORMATION);
        return false;
    }
    if (IsRunning())
    {
        if (AfxMessageBox(Text(IDS_RUN_STOP_FIRST), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
        // Ended at once: the user asked for the new run.
        m_run.reset();
        // Finish is not reached for a run dropped this way, so the timer and the input field are
        // put back here.
        m_timerWnd.KillTimer(kRunOutputTimerId);
        m_output.ShowInput(false);
    }
    // Nothing is saved behind the user's back: asked, unless the user chose saving first.
    if (doc->IsModified())
    {
        if (ProfileNumber(kSaveBeforeRunEntry, 0) != 0)
        {
            // A save that fails or is cancelled ends the attempt; otherwise the older text on disk
            // would run without the user having chosen it.
            if (!doc->DoFileSave())
                return false;
        }
        else
            switch (AfxMessageBox(Text(IDS_RUN_SAVE_FIRST), MB_YESNOCANCEL | MB_ICONQUESTION))
            {
            case IDYES:
                if (!doc->DoFileSave())
                    return false;
                break;
            case IDNO:
                break; // the text on disk runs
            default:
                return false;
            }
    }
    const std::string folder = FolderOfPath(path);
    const std::string project = FindProjectRoot(folder);
    // Read again at each run, so a changed setting counts from the next start.
    const RunSettings settings = RunSettings::Read(project);
    // Cleared only after the last question, so a cancelled start keeps the previous run's output
    // in the pane.
    m_output.Clear(nullptr);
    if (kind == RunKind::Program)
    {
        const std::string perl = PerlProgram();
        if (perl.empty())
        {
            m_output.AddRunRow(FormatResourceString(IDS_RUN_MISSING, "perl", "perl"),
                               kErrorRowColor);
            return false;
        }
        const ProgramRunRequest request = ProgramRequest(perl, path, settings);
        // The row says plain "perl" even when another path is configured; request.program holds
        // the path that is started.
        return Begin(request, ShowCommand("perl", request.args), folder);
    }
    const std::string prove = FindProgramOnPath("prove");
    if (prove.empty())
    {
        m_output.AddRunRow(FormatResourceString(IDS_RUN_MISSING, "prove", "perl"), kErrorRowColor);
        return false;
    }
    ProgramRunRequest request;
    request.program = prove;
    request.workingDir = project;
    // With -l prove adds the lib folder below its working folder to the module path, which is why
    // it has to start in the project folder.
    request.args = {"-l"};
    if (kind == RunKind::TestsOfFile)
    {
        // Named from the project folder, as the failures will name it.
        std::string relative = path;
        // The slash is part of the comparison: with project "/p", "/p/t/a.t" becomes "t/a.t",
        // while "/pq/a.t" does not match and keeps its full path.
        if (path.compare(0, project.size() + 1, project + "/") == 0)
            relative = path.substr(project.size() + 1);
        request.args.push_back(relative);
    }
    // Of the run settings only the environment goes to prove; the arguments and include folders
    // are for Program runs.
    request.environment = SplitArguments(settings.environment);
    return Begin(request, ShowCommand("prove", request.args), project);
}

bool CPerlRunner::Begin(const ProgramRunRequest& request, const std::string& shown,
                        const std::string& folder)
{
    // What the program prints names files from where it runs.
    m_output.SetSource(folder, std::string());
    m_output.AddRunRow(FormatResourceString(IDS_RUN_STARTED, shown, folder), RGB(0x60, 0x60, 0x60));
    auto run = std::make_unique<CProgramRun>();
    std::string why;
    if (!run->Start(request, why))
    {
        m_output.AddRunRow(FormatResourceString(IDS_RUN_START_FAILED, request.program, why),
                           kErrorRowColor);
        return false;
    }
    // m_run is set only once the start has succeeded. A failed start therefore leaves IsRunning
    // false and no timer going.
    m_run = std::move(run);
    m_bInputClosed = false;
    m_bStopAsked = false;
    m_nDroppedBytes = 0;
    m_output.ShowInput(true);
    m_timerWnd.SetTimer(kRunOutputTimerId, kRunOutputTickMs);
    return true;
}

void CPerlRunner::Stop()
{
    if (!m_run)
        return;
    // Set for Finish, which then reports a stop asked for rather than a signal. m_run is kept,
    // because the process may take a moment to end and up to one slice of queued output is still
    // shown.
    m_bStopAsked = true;
    m_run->Stop();
    // A flood still queued would keep the pane scrolling long after the user said stop.
    if (m_run->QueuedBytes() > kRunSliceBytes)
        m_run->DiscardQueued();
}

bool CPerlRunner::SendInputLine(const std::string& line)
{
    if (!m_run || m_bInputClosed)
        return false;
    m_output.AddRunRow(line, RGB(0, 0x60, 0xC0)); // what the user typed, in the order it went
    // The line break is added here because the field gives the line without one, and a program
    // reading by lines would wait for it.
    return m_run->WriteInput(line + "\n");
}

void CPerlRunner::EndInput()
{
    if (!m_run || m_bInputClosed)
        return;
    // Set first so that a second call adds no further row and SendInputLine refuses later lines.
    m_bInputClosed = true;
    m_output.AddRunRow(Text(IDS_RUN_INPUT_ENDED), RGB(0, 0x60, 0xC0));
    m_run->CloseInput();
}

bool CPerlRunner::OnTick()
{
    // A tick can find the run already gone; it then only ends the timer.
    if (!m_run)
    {
        m_timerWnd.KillTimer(kRunOutputTimerId);
        return false;
    }
    // Whether it ended is asked before the output is taken: what it printed before is there.
    const bool bFinished = m_run->IsFinished();
    const std::vector<ProgramOutput> slice = m_run->Take(kRunSliceBytes);
    // Told once, at the end: a row per slice would only add to the flood.
    m_nDroppedBytes += m_run->TakeDropped();
    for (const ProgramOutput& piece : slice)
        m_output.AddOutput(piece.text, piece.bError);
    // Flushed only when nothing came in this tick. Flushing after each slice would break a line in
    // two wherever a slice happens to end.
    if (slice.empty())
        m_output.FlushPartialLines(); // a prompt waiting for input shows
    // Both conditions are needed: a program may exit with much still queued. With 600 KB left, at
    // least three ticks of at most 256 KB bring it out, and a later empty one calls Finish.
    if (bFinished && slice.empty())
    {
        Finish();
        return false;
    }
    return true;
}

void CPerlRunner::Finish()
{
    m_timerWnd.KillTimer(kRunOutputTimerId);
    m_output.FlushPartialLines();
    m_nDroppedBytes += m_run->TakeDropped();
    if (m_nDroppedBytes > 0)
        m_output.AddRunRow(FormatResourceString(IDS_RUN_DROPPED, std::to_string(m_nDroppedBytes)),
                           kErrorRowColor);
    const std::string time = FormatRunTime(m_run->RunTime());
    // The stop is tested before the signal, since a program ended by Stop may well have died of
    // one and would otherwise be shown in the error colour.
    if (m_bStopAsked)
        m_output.AddRunRow(FormatResourceString(IDS_RUN_STOPPED, time), RGB(0x60, 0x60, 0x60));
    else if (m_run->ExitSignal() != 0)
        m_output.AddRunRow(FormatResourceString(IDS_RUN_SIGNALLED, time, {}, m_run->ExitSignal()),
                           kErrorRowColor);
    else
        m_output.AddRunRow(FormatResourceString(IDS_RUN_EXITED, time, {}, m_run->ExitCode()),
                           m_run->ExitCode() == 0 ? RGB(0, 0x80, 0) : kErrorRowColor);
    m_output.ShowInput(false);
    // Comes last because the rows above still read the time, signal and exit code from m_run. From
    // here IsRunning is false and a new run may start.
    m_run.reset();
}
