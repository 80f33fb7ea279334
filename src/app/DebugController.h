#pragma once
// CDebugController: Start Debugging, stepping and breakpoints in the editor's windows. It runs
// the active document's program under the debugger session, shows the program's own output
// in the Output pane (its input from the pane's line field, as with Run), opens the file where
// the program pauses and marks the line, and fills the Debug pane: the call stack, the
// watches and the answers of Evaluate. The session is pumped at each tick of a timer; nothing
// waits for the debugger.

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/DockPane.h"
#include "perl/PerlDebugger.h"

class CDocument;
class COutputPane;
class CPerlDoc;
class CPerlView;
class CWnd;

constexpr unsigned kDebugTimerId = 1051;
constexpr unsigned kDebugTickMs = 40;

// The Debug pane: one list in parts (Call Stack, Variables, Watch, Evaluate); its line field evaluates.
class CDebugPane : public CDockPane
{
public:
    struct Row
    {
        std::string text;
        std::string file; // a frame's place, full path
        int line = 0;
    };
    void SetContent(std::vector<Row> rows);
    const std::vector<Row>& Content() const { return m_content; }
    void OnRowActivated(int row, bool bActivate) override;
    void OnPaneInputLine(const std::string& line) override;
    void OnPaneStop() override
    {
        if (m_onStop)
            m_onStop();
    }
    std::function<void()> m_onStop;

    std::function<void(const std::string&, int)> m_onOpenFile;
    std::function<void(const std::string&)> m_onEvaluate;

private:
    std::vector<Row> m_content;
};

class CDebugController
{
public:
    CDebugController(COutputPane& output, CDebugPane& pane, CWnd& timerWnd);
    ~CDebugController();

    // F5: starts the document's program under the debugger, or runs on when paused.
    bool StartOrContinue(CPerlDoc* doc);
    void StepOver();
    void StepInto();
    void StepOut();
    void RunToCursor(CPerlView* view);
    void Stop();
    void Evaluate(const std::string& expression);
    // The program's standard input, from the Output pane's line field.
    void SendInputLine(const std::string& line);
    void EndInput();
    void AddWatch(const std::string& expression);

    // F9 on the view's caret line; a condition for it (empty: none), which makes the line a
    // breakpoint. A condition stays with its breakpoint as edits move the line.
    void ToggleBreakpoint(CPerlView* view);
    void SetCondition(CPerlDoc* doc, int line, const std::string& condition);
    std::string GetCondition(CPerlDoc* doc, int line) const;

    bool IsActive() const { return m_session != nullptr; }
    bool IsPaused() const { return m_session && m_session->IsPaused(); }
    // The timer's tick; false once the session and its program have ended.
    bool OnTick();

    // Where it is paused: the full path and the line from 1 (empty while running).
    const std::string& PausedFile() const { return m_strPausedFile; }
    int PausedLine() const { return m_nPausedLine; }

private:
    void OnEvent(const DebugEvent& e);
    void ShowPlace(const std::string& path, int line);
    void ClearPlace();
    void Refresh();
    std::string FullPath(const std::string& file) const;
    std::string DebuggerName(const std::string& path) const;
    std::vector<DebugBreakpoint> CollectBreakpoints() const;

    COutputPane& m_output;
    CDebugPane& m_pane;
    CWnd& m_timerWnd;
    std::unique_ptr<CPerlDebugSession> m_session;
    std::string m_strFolder; // where the program runs
    std::string m_strPausedFile;
    int m_nPausedLine = 0;
    std::vector<DebugFrame> m_frames;
    std::vector<DebugVariable> m_variables; // the paused frame's
    std::vector<std::string> m_watches;
    std::vector<std::string> m_watchValues;
    std::vector<std::pair<std::string, std::string>> m_evaluated;
    // Each file's breakpoint lines (from 1) when last looked at, and their conditions ("" for
    // none). The red dots move with the text; the conditions go with them in order.
    struct FileConditions
    {
        std::vector<int> lines;
        std::vector<std::string> conditions;
    };
    void SyncConditions(CPerlDoc& doc) const;
    mutable std::map<std::string, FileConditions> m_conditions;
    bool m_bEnded = false;
    std::chrono::steady_clock::time_point m_overAt;

public:
    // Shows the document's line (from 1) in its window, with the caret there.
    std::function<void(CDocument*, int)> m_onJump;
};
