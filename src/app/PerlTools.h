#pragma once
// CPerlTools runs the Perl programmers' own tools on the active document, in the background,
// only when asked: perl -c (Check Syntax), perlcritic, and perltidy (Tidy). Each sees the
// current text, unsaved changes included, through a private temporary copy beside the file
// (so FindBin and relative "use lib" work), never the document's own file; its report goes
// to the Output pane. One tool runs at a time; it can be stopped, and a run that outlasts the
// time limit is stopped with a message.

#include <memory>
#include <string>

#include "platform/ChildProcess.h"

class COutputPane;
class CPerlView;
class CView;

enum class PerlTool
{
    CheckSyntax,
    Critic,
    Tidy,
};

// Profile values, section "Settings".
constexpr const char* kToolTimeLimitEntry = "ToolTimeLimit";   // seconds, 1 … 3600
constexpr const char* kCriticSeverityEntry = "CriticSeverity"; // 1 (brutal) … 5 (gentle)
constexpr int kDefaultToolTimeLimit = 10;
constexpr int kDefaultCriticSeverity = 5;

class CPerlTools
{
public:
    explicit CPerlTools(COutputPane& output);
    ~CPerlTools();
    CPerlTools(const CPerlTools&) = delete;
    CPerlTools& operator=(const CPerlTools&) = delete;

    // Starts the tool on the view's document (Tidy: on its selected whole lines, or all of
    // it). False, with the reason in the Output pane, when it did not start.
    bool Run(PerlTool tool, CPerlView* view);
    bool IsRunning() const;
    void Stop();

    static int GetTimeLimitSeconds();
    static void SetTimeLimitSeconds(int seconds);
    static int GetCriticSeverity();
    static void SetCriticSeverity(int severity);

private:
    void OnFinished(const ChildProcessResult& result);
    // The view the tool started on, while it and its document are still open; else null.
    CPerlView* TargetView() const;
    void FinishTidy(const ChildProcessResult& result);
    void RemoveTempFile();
    // The tool's output with the temporary file's name replaced by the document's.
    std::string ForDisplay(const std::string& text) const;
    void Report(unsigned id, const std::string& a = {}, const std::string& b = {}, int n = 0);

    COutputPane& m_output;
    std::unique_ptr<IChildProcess> m_process;
    PerlTool m_tool = PerlTool::CheckSyntax;
    // The document is found again by its serial, then the view among that document's own:
    // m_pView is only compared, never followed. So a tool never writes into a document it
    // did not start on, even one made where the closed one was, nor through a closed window.
    int m_nDocSerial = 0;
    const CView* m_pView = nullptr;
    std::string m_strTempPath; // while the copy exists
    std::string m_strCopyName; // its name, as the tool's messages give it
    std::string m_strDisplayName;
    std::string m_strProgramName;
    // Tidy: the lines it reformats and their text when it started.
    int m_nFirstLine = 0;
    int m_nLastLine = 0;
    std::string m_strTidyInput;
};
