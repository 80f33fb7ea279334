/*
 * Checks a document's text by running perl -c on a temporary copy of it and, when the setting is
 * on, perlcritic afterwards, and turns their output into problems on a view. Start cancels the
 * document's earlier run and launches the first tool; OnFinished takes the run out of the map,
 * hands the parsed report to a view and may launch the second tool. Runs are keyed by document
 * serial, not by pointer, so a result that comes after its document has closed finds no view and
 * is dropped. A run's process and temporary file have to be released together.
 */
#include "app/AutoChecks.h"

#include <cctype>

#include <unistd.h>

#include "app/OutputPane.h"
#include "app/PerlTools.h"
#include "framework/WinApp.h"
#include "os/File.h"
#include "os/PrivateFiles.h"
#include "os/TrustedFolders.h"
#include "perl/PerlDoc.h"
#include "perl/PerlView.h"
#include "platform/Profile.h"
#include "textbuffer/TextSerializer.h"

namespace
{
// Reading and StoreString choose between the application's profile and the plain functions by the
// same test, so a value is looked for by the route it was written through.
std::string SettingString(const char* entry)
{
    if (CWinApp* app = AfxGetApp())
        return app->GetProfileString("Settings", entry);
    return GetProfileString("Settings", entry);
}

void StoreString(const char* entry, const std::string& value)
{
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileString("Settings", entry, value);
    else
        WriteProfileString("Settings", entry, value);
}

// The `preferred` pointer is only compared, never followed, so it may belong to a view that has
// been closed since. Otherwise the document's first CPerlView is taken; null means that no open
// document has the serial or that it has no such view.
CPerlView* ViewOfSerial(int serial, const CPerlView* preferred)
{
    CPerlView* target = nullptr;
    ForEachPerlDoc(
        [&](CPerlDoc& doc)
        {
            if (doc.GetSerial() != serial)
                return;
            for (CView* v : doc.GetViews())
                if (v == preferred || !target)
                    if (auto* view = dynamic_cast<CPerlView*>(v))
                        target = view;
        });
    return target;
}

// Turns the tool's 1-based column into a 0-based one: "column 5." gives 4. No digits, a zero or a
// number above a million gives -1, which stands for no known column.
int ColumnIn(const std::string& line)
{
    const std::size_t at = line.find("column ");
    if (at == std::string::npos)
        return -1;
    int n = 0;
    std::size_t p = at + 7;
    bool digits = false;
    for (; p < line.size() && std::isdigit(static_cast<unsigned char>(line[p])); ++p)
    {
        n = n * 10 + (line[p] - '0');
        digits = true;
        // Checked at each digit, so that a long run of digits cannot overflow `n`.
        if (n > 1000000)
            return -1;
    }
    return digits && n > 0 ? n - 1 : -1;
}
} // namespace

std::vector<std::string> ReadTrustedFolders()
{
    return ParseFolderList(SettingString(kTrustedFoldersEntry));
}

void WriteTrustedFolders(const std::vector<std::string>& folders)
{
    StoreString(kTrustedFoldersEntry, FormatFolderList(folders));
}

bool IsCriticAsYouType()
{
    // Only the exact text "1" means on; anything else, an empty string included, is off.
    return SettingString(kCriticAsYouTypeEntry) == "1";
}

void SetCriticAsYouType(bool on)
{
    StoreString(kCriticAsYouTypeEntry, on ? "1" : "0");
}

std::vector<Problem> ProblemsOfReport(ProblemSource source, const std::string& report,
                                      const std::string& copyName, const std::string& shownName)
{
    std::vector<Problem> problems;
    std::size_t from = 0;
    while (from < report.size())
    {
        std::size_t end = report.find('\n', from);
        if (end == std::string::npos)
            end = report.size();
        const std::string line = report.substr(from, end - from);
        // For a last line without a line end this passes the report's size and ends the loop.
        from = end + 1;
        const MessagePlace place = FindMessagePlace(line);
        if (place.line <= 0)
            continue;
        // perl names the copy it checked; perlcritic names no file.
        if (!place.file.empty() && place.file != copyName)
            continue;
        Problem p;
        p.line = place.line - 1;
        p.source = source;
        p.severity =
            source == ProblemSource::Critic ? ProblemSeverity::Warning : ProblemSeverity::Error;
        p.column = source == ProblemSource::Critic ? ColumnIn(line) : -1;
        p.length = 1;
        p.message = line;
        // The copy's name means nothing to the user.
        if (!copyName.empty())
            for (std::size_t at = p.message.find(copyName); at != std::string::npos;
                 at = p.message.find(copyName, at))
            {
                p.message.replace(at, copyName.size(), shownName);
                // The search goes on behind the inserted name; otherwise a shown name that
                // contains the copy's name would be replaced again without end.
                at += shownName.size();
            }
        problems.push_back(std::move(p));
    }
    return problems;
}

CAutoChecks::CAutoChecks() = default;

CAutoChecks::~CAutoChecks()
{
    for (auto& [serial, run] : m_runs)
    {
        // The process goes before its file, so the copy is not taken from under a tool still
        // reading it. The callback holds `this`, so no process may outlive the object.
        run.process.reset();
        RemoveTemp(run);
    }
}

void CAutoChecks::RemoveTemp(Run& run)
{
    if (!run.tempPath.empty())
        ::unlink(run.tempPath.c_str());
    // Emptying the path makes a second call for the same run do nothing.
    run.tempPath.clear();
}

bool CAutoChecks::IsRunning(const CPerlView* view) const
{
    const CPerlDoc* doc = view ? view->GetDocument() : nullptr;
    if (!doc)
        return false;
    auto it = m_runs.find(doc->GetSerial());
    return it != m_runs.end() && it->second.process && it->second.process->IsRunning();
}

void CAutoChecks::Cancel(CPerlView* view)
{
    const CPerlDoc* doc = view ? view->GetDocument() : nullptr;
    if (!doc)
        return;
    // Both tools are stored under the document's serial, so this finds whichever of the two is
    // running.
    auto it = m_runs.find(doc->GetSerial());
    if (it == m_runs.end())
        return;
    // Destroyed, the process stops without calling back.
    it->second.process.reset();
    RemoveTemp(it->second);
    m_runs.erase(it);
}

void CAutoChecks::Start(CPerlView* view)
{
    CPerlDoc* doc = view ? view->GetDocument() : nullptr;
    if (!doc)
        return;
    Cancel(view);
    // OnFinished chains to StartTool and not to Start, so this does not destroy the process whose
    // callback is still on the stack. For the same reason Start must not be called from within
    // OnFinished.
    m_done.clear();
    StartTool(doc->GetSerial(), view, ProblemSource::SyntaxCheck);
}

// Needs a view with a document. On false no run is stored and no copy is left behind.
bool CAutoChecks::StartTool(int serial, CPerlView* view, ProblemSource source)
{
    CPerlDoc* doc = view->GetDocument();
    const std::string path = doc->GetPathName();
    IChildProcesses* processes = ChildProcesses();
    const std::string program =
        FindProgramOnPath(source == ProblemSource::Critic ? "perlcritic" : "perl");
    if (path.empty() || !processes || program.empty())
        return false;
    const std::string folder = FolderOfPath(path);
    CTextBuffer* buffer = doc->GetBuffer();
    const int last = buffer->GetLineCount() - 1;
    int error = 0;
    Run run;
    run.source = source;
    run.view = view;
    // The copy holds the buffer's lines from first to last, unsaved edits included, so the line
    // numbers in the report fit the buffer.
    run.tempPath = WritePrivateCopy(
        folder,
        [&](CFile& file)
        { return CTextSerializer(*buffer, CrlfUnix, 0, last, false).WriteTo(file); },
        error);
    if (run.tempPath.empty())
        return false;
    ChildProcessRequest request;
    request.program = program;
    request.workingDir = folder;
    request.timeoutMs = CPerlTools::GetTimeLimitSeconds() * 1000;
    // ColumnIn looks for the word "column" in the report, so another --verbose format has to keep
    // it. --nocolor keeps escape codes out of the messages.
    if (source == ProblemSource::Critic)
        request.args = {"--severity", std::to_string(CPerlTools::GetCriticSeverity()),
                        "--verbose",  "4",
                        "--nocolor",  run.tempPath};
    else
        request.args = {"-c", run.tempPath};
    std::string why;
    // The callback carries the serial, as the view may be gone when it fires. OnFinished finds the
    // run only after it is stored below, so the callback must not come before that.
    run.process = processes->Start(
        request, [this, serial](const ChildProcessResult& result) { OnFinished(serial, result); },
        why);
    if (!run.process)
    {
        RemoveTemp(run);
        return false;
    }
    ++m_nStarted;
    // The slot is free here, since Start cancels and OnFinished erases first. Overwriting a live
    // run would lose the path of its copy and leave the file on disk.
    m_runs[serial] = std::move(run);
    return true;
}

void CAutoChecks::OnFinished(int serial, const ChildProcessResult& result)
{
    auto it = m_runs.find(serial);
    if (it == m_runs.end())
        return;
    // What is needed later is copied out first, because erasing the entry ends the life of the
    // run.
    const std::string copy = it->second.tempPath;
    const ProblemSource source = it->second.source;
    const CPerlView* preferred = it->second.view;
    RemoveTemp(it->second);
    // The callback runs from the process's own report: it is dropped at the next start.
    m_done.push_back(std::move(it->second.process));
    m_runs.erase(it);
    CPerlView* view = ViewOfSerial(serial, preferred);
    // A check that did not exit normally leaves the view's problems as they were.
    if (!view || (result.exit != ChildExit::Normal))
        return;
    ++m_nReported;
    const std::string path = view->GetDocument()->GetPathName();
    // The line break between the two streams keeps an unfinished last line of output from merging
    // with the first error line. The copy's name gives way to the bare file name: "/home/a/x.pl"
    // is shown as "x.pl".
    view->SetDocumentCheckProblems(source,
                                   ProblemsOfReport(source, result.out + "\n" + result.err, copy,
                                                    path.substr(path.rfind('/') + 1)));
    if (source == ProblemSource::SyntaxCheck && IsCriticAsYouType())
        StartTool(serial, view, ProblemSource::Critic);
}
