#pragma once
// CPerlRunner runs the user's program on the user's command: Run (the active document's file
// under perl, in its folder, with the project folder's Run Settings) and Run Tests (prove -l in
// the project folder, or on the one test file). Its output comes into the Output pane as it
// comes, in slices at each tick of a timer, standard error in red; a line field there sends
// standard input. Stop ends the program's whole process group.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "os/ProgramRun.h"

class COutputPane;
class CPerlDoc;
class CWnd;

// Profile values, section "Settings".
constexpr const char* kSaveBeforeRunEntry = "SaveBeforeRun"; // 1: save without asking
constexpr const char* kPerlProgramEntry = "PerlProgram";     // empty: the first perl on PATH

// What the user set for the programs of one project folder, kept per folder.
struct RunSettings
{
    std::string arguments;    // as typed: words, quotes
    std::string includePaths; // folders for -I, separated by ':'
    std::string environment;  // NAME=value words
    static RunSettings Read(const std::string& projectFolder);
    void Write(const std::string& projectFolder) const;
};

// The timer that takes the output in slices (ids 1050-1059 are the runner's).
constexpr unsigned kRunOutputTimerId = 1050;
constexpr unsigned kRunOutputTickMs = 40;
// What one tick takes from the program's output at most.
constexpr std::size_t kRunSliceBytes = 256u << 10;

enum class RunKind
{
    Program,
    TestsOfProject,
    TestsOfFile,
};

class CPerlRunner
{
public:
    CPerlRunner(COutputPane& output, CWnd& timerWnd);
    ~CPerlRunner();
    CPerlRunner(const CPerlRunner&) = delete;
    CPerlRunner& operator=(const CPerlRunner&) = delete;

    // Starts the document's program or tests. Asks about unsaved changes and about a program
    // still running; false when nothing started (the reason in the Output pane or said).
    bool Run(RunKind kind, CPerlDoc* doc);
    bool IsRunning() const;
    void Stop();
    // Standard input of the running program.
    bool SendInputLine(const std::string& line);
    void EndInput();

    // The timer's tick: takes a slice of the output; reports the end. False once it ended.
    bool OnTick();

    // The perl that runs programs: the configured one, else the first on PATH.
    static std::string PerlProgram();
    // The request Run makes for a script (the file's folder, its name, the settings).
    static ProgramRunRequest ProgramRequest(const std::string& perl, const std::string& path,
                                            const RunSettings& settings);

    const CProgramRun* GetRun() const { return m_run.get(); }

private:
    bool Begin(const ProgramRunRequest& request, const std::string& shown,
               const std::string& folder);
    void Finish();

    COutputPane& m_output;
    CWnd& m_timerWnd;
    std::unique_ptr<CProgramRun> m_run;
    bool m_bInputClosed = false;
    bool m_bStopAsked = false;
    std::size_t m_nDroppedBytes = 0;
};

// "1.25 s", "2 min 3 s": a run's time as the pane shows it.
std::string FormatRunTime(std::chrono::steady_clock::duration time);
