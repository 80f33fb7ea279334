#pragma once
// Perl's own debugger (perl -d) driven over a private channel: the debugger connects to a
// loopback port of the editor (its RemotePort option), so the program's own standard input
// and output stay with the editor's Output pane. CPerlDebugSession sends one command at a
// time and reads the debugger's answer up to its next prompt ("  DB<3> "); what it learns
// becomes events (paused at a place, a value, the program's end). Nothing here blocks: Pump
// looks at what came and returns.

#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "os/LoopbackListener.h"
#include "os/ProgramRun.h"

// Where the debugger stands, from its "Pkg::sub(file:12):" line; line 0 when the text has none.
struct DebugPlace
{
    std::string sub; // "main::", "Helper::twice"
    std::string file;
    int line = 0;
};
DebugPlace FindDebugPlace(const std::string& reply);

// The length of the text before a prompt that ends `text` ("  DB<3> ", "  DB<<3>> "); npos
// when it does not end with one.
std::size_t FindDebuggerPrompt(const std::string& text);

// One frame of the debugger's T command: "$ = Helper::twice(5) called from file 'x.pl' line 7".
struct DebugFrame
{
    std::string call; // "Helper::twice(5)"
    std::string file;
    int line = 0;
};
std::vector<DebugFrame> ParseCallStack(const std::string& reply);

// The variables of the debugger's y (a frame's my variables) and V (a package's) commands:
// one entry per variable, its value flattened onto one line. bPackage: V's answer, from which
// the special variables, the file handles and the debugger's own are left out.
struct DebugVariable
{
    std::string name; // "$x", "%h"
    std::string value;
};
std::vector<DebugVariable> ParseVariables(const std::string& reply, bool bPackage);

struct DebugBreakpoint
{
    std::string file; // as the session's program names it (relative to its folder, or full)
    int line = 0;     // from 1
    std::string condition;
};

enum class DebugEventKind
{
    Paused,           // place: where it stands
    Value,            // text: an evaluation's answer; expression: what was evaluated
    Stack,            // frames
    Variables,        // variables: the current frame's
    BreakpointMoved,  // place: where it went; line: where it was asked for
    BreakpointFailed, // text: why
    Output,           // text: debugger output the session did not understand
    Ended,            // the program ended; the session is over
    Error,            // text: what went wrong; the session is over
};

struct DebugEvent
{
    DebugEventKind kind = DebugEventKind::Output;
    DebugPlace place;
    std::string text;
    std::string expression;
    int line = 0;
    std::vector<DebugFrame> frames;
    std::vector<DebugVariable> variables;
};

class CPerlDebugSession
{
public:
    // A command other than running on must be answered within this time.
    static constexpr int kAnswerLimitMs = 10000;

    CPerlDebugSession() = default;
    ~CPerlDebugSession();
    CPerlDebugSession(const CPerlDebugSession&) = delete;
    CPerlDebugSession& operator=(const CPerlDebugSession&) = delete;

    // Starts `request` (perl and its arguments; "-d" is put first) with the channel's options
    // in its environment. The breakpoints are set before the program's first statement runs;
    // then it runs on to the first of them, or stops at its first statement.
    bool Start(ProgramRunRequest request, const std::vector<DebugBreakpoint>& breakpoints,
               bool bStopAtFirstStatement, std::string& error);

    // Stepping and running on, when paused.
    void Continue();
    void RunToLine(const std::string& file, int line);
    void StepOver();
    void StepInto();
    void StepOut();
    // Breakpoints while paused.
    void SetBreakpoint(const DebugBreakpoint& breakpoint);
    void ClearBreakpoint(const std::string& file, int line);
    // Answers come as Value events, x-style.
    void Evaluate(const std::string& expression);
    void RequestStack();
    // The current frame's my variables (y, which needs PadWalker); without PadWalker, the
    // package variables of `package` (V). They come as a Variables event.
    void RequestVariables(const std::string& package);
    // Ends the program and the debugger.
    void Stop();

    // Reads what came, waiting at most waitMs; returns the events since the last call.
    std::vector<DebugEvent> Pump(int waitMs = 0);

    bool IsPaused() const;
    bool IsOver() const { return m_bOver; }
    // The program's own output (its standard output and error) and its input.
    CProgramRun* Program() { return m_program.get(); }

private:
    enum class Want
    {
        Greeting,
        Place,
        Value,
        Stack,
        Variables,
        Breakpoint,
        Quiet,
    };
    struct Command
    {
        std::string text;
        Want want = Want::Quiet;
        std::string expression; // Value: what is evaluated
        DebugBreakpoint breakpoint;
        int tries = 0; // Breakpoint: lines tried after the asked one
    };
    void Queue(Command command);
    void SendNext();
    void OnReply(const std::string& reply);
    // bStopProgram false: the program is ending by itself (its output still to be flushed).
    void Finish(DebugEventKind kind, const std::string& text, bool bStopProgram = true);

    std::unique_ptr<CProgramRun> m_program;
    CLoopbackListener m_listener;
    int m_fd = -1;
    std::string m_strIn;
    std::deque<Command> m_queue;
    bool m_bWaiting = false; // a command was sent and its answer has not come
    Command m_current;
    std::chrono::steady_clock::time_point m_sentAt;
    bool m_bLimited = false; // the current command must be answered in time
    bool m_bOver = false;
    bool m_bEndedSeen = false;
    bool m_bStopAtStart = false;
    bool m_bPaused = false;
    std::vector<DebugEvent> m_events;
    std::chrono::steady_clock::time_point m_started;
};
