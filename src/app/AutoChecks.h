#pragma once
// CAutoChecks: Check Syntax and, when switched on, Perl::Critic run by themselves on the
// documents of trusted folders, a second after typing stops. Each sees the text as it is
// through a private copy beside the file, as the tools asked for do; typing cancels a running
// check (its report is dropped) and the next pause starts it anew; a document has at most one
// running. Their messages become the view's problems.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "perl/PerlProblems.h"
#include "platform/ChildProcess.h"

class CPerlView;

// Settings: whether Perl::Critic runs by itself too (0 or 1), and the trusted folders, one a
// line; and the folders whose one-time notice about perl -c was shown.
constexpr const char* kCriticAsYouTypeEntry = "CriticAsYouType";
constexpr const char* kTrustedFoldersEntry = "TrustedFolders";
constexpr const char* kTrustNoticeShownEntry = "TrustNoticeShown";

std::vector<std::string> ReadTrustedFolders();
void WriteTrustedFolders(const std::vector<std::string>& folders);
bool IsCriticAsYouType();
void SetCriticAsYouType(bool on);

// The problems in a tool's report: perl -c's "... at FILE line N, ..." lines about the checked
// copy (`copyName`), errors; perlcritic's "... at line N, column C." lines, warnings. Lines
// about other files, and lines naming no line, are left out.
// The copy's name is given as `shownName` (the document's own).
std::vector<Problem> ProblemsOfReport(ProblemSource source, const std::string& report,
                                      const std::string& copyName, const std::string& shownName);

class CAutoChecks
{
public:
    CAutoChecks();
    ~CAutoChecks();
    CAutoChecks(const CAutoChecks&) = delete;
    CAutoChecks& operator=(const CAutoChecks&) = delete;

    // Starts the checks on the view's document now, cancelling one that runs for it.
    void Start(CPerlView* view);
    // Cancels the document's running check, if any: nothing of it is reported.
    void Cancel(CPerlView* view);
    bool IsRunning(const CPerlView* view) const;
    // How many checks were started and how many finished and were reported: for tests.
    int GetStartedCount() const { return m_nStarted; }
    int GetReportedCount() const { return m_nReported; }

private:
    struct Run
    {
        std::unique_ptr<IChildProcess> process;
        std::string tempPath;
        ProblemSource source = ProblemSource::SyntaxCheck;
        const CPerlView* view = nullptr;
    };
    bool StartTool(int serial, CPerlView* view, ProblemSource source);
    void OnFinished(int serial, const ChildProcessResult& result);
    static void RemoveTemp(Run& run);

    std::map<int, Run> m_runs; // by document serial
    std::vector<std::unique_ptr<IChildProcess>> m_done;
    int m_nStarted = 0;
    int m_nReported = 0;
};
