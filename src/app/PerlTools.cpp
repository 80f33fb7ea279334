/*
 * Starts one tool at a time on a temporary copy of the view's text and deals with its result when
 * it ends. Run notes the document, tool and names, writes the copy and starts the process with a
 * callback to OnFinished. That deletes the copy, then either shows the report and marks its
 * problems in the view or, for Tidy, lets FinishTidy replace the lines. The user may edit or close
 * windows in between, so TargetView looks the document up again and FinishTidy compares the text
 * before touching it. The members describe the latest run, which is why Run refuses while a tool
 * is still going.
 */
#include "app/PerlTools.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "app/AutoChecks.h"
#include "app/OutputPane.h"
#include "framework/WinApp.h"
#include "os/File.h"
#include "os/PrivateFiles.h"
#include "perl/PerlDoc.h"
#include "perl/PerlView.h"
#include "platform/Profile.h"
#include "resources/StringTable.h"
#include "textbuffer/TextSerializer.h"

namespace
{
struct ToolInfo
{
    const char* program;
    const char* package; // the Debian package that brings it
};

ToolInfo InfoOf(PerlTool tool)
{
    switch (tool)
    {
    case PerlTool::Critic:
        return {"perlcritic", "libperl-critic-perl"};
    case PerlTool::Tidy:
        return {"perltidy", "perltidy"};
    default:
        return {"perl", "perl"};
    }
}

std::string FileNameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    // An empty search text is found at every position, so the loop below would not end.
    if (from.empty())
        return;
    // The search goes on behind the inserted text, so a replacement may contain what it replaces.
    // In "a\nb" the break at 1 becomes "\r\n" and the next search starts at 3, past the new "\n".
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Whether the bytes still to come from text are exactly `expected`.
bool HoldsExactly(CTextSerializer&& text, std::string_view expected)
{
    // Compares piece by piece without building the whole text a second time. When expected runs
    // out early, substr gives less than the piece and the comparison fails; when the text runs out
    // early, something is left in expected and the final test fails.
    std::string_view piece;
    while (text.NextPiece(piece))
    {
        if (expected.substr(0, piece.size()) != piece)
            return false;
        expected.remove_prefix(piece.size());
    }
    return expected.empty();
}

int ProfileValue(const char* entry, int nDefault, int low, int high)
{
    CWinApp* app = AfxGetApp();
    const int v = app ? app->GetProfileInt("Settings", entry, nDefault)
                      : GetProfileInt("Settings", entry, nDefault);
    // A stored value out of range gives the default, not the nearest limit: a stored time limit of
    // 0 reads as 10, while SetTimeLimitSeconds(0) stores 1.
    return v < low || v > high ? nDefault : v;
}

void StoreValue(const char* entry, int value)
{
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileInt("Settings", entry, value);
    else
        WriteProfileInt("Settings", entry, value);
}
} // namespace

CPerlTools::CPerlTools(COutputPane& output) : m_output(output) {}

CPerlTools::~CPerlTools()
{
    // The process is let go before its input file is deleted, and before the members its callback
    // uses are gone.
    m_process.reset();
    RemoveTempFile();
}

int CPerlTools::GetTimeLimitSeconds()
{
    return ProfileValue(kToolTimeLimitEntry, kDefaultToolTimeLimit, 1, 3600);
}

void CPerlTools::SetTimeLimitSeconds(int seconds)
{
    StoreValue(kToolTimeLimitEntry, std::clamp(seconds, 1, 3600));
}

int CPerlTools::GetCriticSeverity()
{
    return ProfileValue(kCriticSeverityEntry, kDefaultCriticSeverity, 1, 5);
}

void CPerlTools::SetCriticSeverity(int severity)
{
    StoreValue(kCriticSeverityEntry, std::clamp(severity, 1, 5));
}

bool CPerlTools::IsRunning() const
{
    // m_process is kept after the tool has ended, so the pointer alone does not tell.
    return m_process && m_process->IsRunning();
}

void CPerlTools::Report(unsigned id, const std::string& a, const std::string& b, int n)
{
    m_output.AddMessage(FormatResourceString(id, a, b, n));
}

bool CPerlTools::Run(PerlTool tool, CPerlView* view)
{
    CPerlDoc* doc = view ? view->GetDocument() : nullptr;
    if (!doc)
        return false;
    // Tested before any member changes: the tool still going needs m_tool, the names and the line
    // range for its own OnFinished.
    if (IsRunning())
    {
        Report(IDS_TOOL_BUSY);
        return false;
    }
    m_process.reset();
    RemoveTempFile();
    m_output.Clear(doc);
    m_tool = tool;
    m_pView = view;
    m_nDocSerial = doc->GetSerial();
    const ToolInfo info = InfoOf(tool);
    m_strProgramName = info.program;
    const std::string path = doc->GetPathName();
    // The report stays when another document becomes active: it says whose it is.
    Report(IDS_TOOL_RESULTS_FOR, path.empty() ? doc->GetTitle() : path);
    // The heading row gives the full path, the messages only the file name; an unsaved document
    // has just its title for both.
    m_strDisplayName = path.empty() ? doc->GetTitle() : FileNameOf(path);

    const std::string program = FindProgramOnPath(info.program);
    if (program.empty())
    {
        Report(IDS_TOOL_MISSING, info.program, info.package);
        return false;
    }
    IChildProcesses* processes = ChildProcesses();
    if (!processes)
        return false;

    // The text the tool sees, lines joined by "\n" so that its line numbers are the view's.
    CTextBuffer* buffer = doc->GetBuffer();
    const int lineCount = buffer->GetLineCount();
    int first = 0;
    int last = lineCount - 1;
    if (tool == PerlTool::Tidy)
    {
        if (buffer->IsReadOnly())
        {
            Report(IDS_TOOL_READ_ONLY);
            return false;
        }
        TextPos start, end;
        view->GetOrderedSelection(start, end);
        if (start != end)
        {
            // The selected whole lines: a selection ending at a line's start leaves that line.
            first = start.y;
            last = end.x == 0 && end.y > start.y ? end.y - 1 : end.y;
        }
        else if (last > 0 && buffer->GetLineLength(last) == 0)
            --last; // the empty line after the final line break is no line of code
    }
    // Tidy's lines end with a line break each: they are compared with its output.
    const bool bTidy = tool == PerlTool::Tidy;
    // Each call makes a new serializer over the same range, because reading one uses it up.
    const auto copy = [&]() { return CTextSerializer(*buffer, CrlfUnix, first, last, bTidy); };
    if (bTidy)
    {
        m_nFirstLine = first;
        m_nLastLine = last;
        // Kept until the tool ends: FinishTidy compares both the buffer and the tool's output with
        // it.
        copy().Next(m_strTidyInput, SIZE_MAX);
    }

    const std::string folder = path.empty() ? std::string() : FolderOfPath(path);
    // Without a folder of its own the tool runs in the program's.
    m_output.SetSource(folder, m_strDisplayName);
    int error = 0;
    // Tidy's copy is written from the text just kept, so file and comparison agree. For the other
    // tools the buffer is streamed into the file without holding the whole text as one string.
    m_strTempPath = bTidy ? WritePrivateCopy(folder, m_strTidyInput, error)
                          : WritePrivateCopy(
                                folder, [&](CFile& file) { return copy().WriteTo(file); }, error);
    // A second record of the name, since RemoveTempFile clears m_strTempPath before OnFinished
    // looks for the name in the messages.
    m_strCopyName = m_strTempPath;
    if (m_strTempPath.empty())
    {
        Report(IDS_TOOL_NO_TEMP, folder.empty() ? "/tmp" : folder, std::strerror(error));
        return false;
    }

    ChildProcessRequest request;
    request.program = program;
    request.workingDir = folder;
    // The limit is at most 3600 seconds, so the product is at most 3,600,000 and fits an int.
    request.timeoutMs = GetTimeLimitSeconds() * 1000;
    std::string shown;
    switch (tool)
    {
    case PerlTool::CheckSyntax:
        // With -c perl compiles the script without running its main part, though BEGIN blocks and
        // use lines do run. That is why the folder and the copy's place matter even here.
        request.args = {"-c", m_strTempPath};
        shown = "perl -c " + m_strDisplayName;
        break;
    case PerlTool::Critic:
        // The fixed verbosity and --nocolor keep the report in one plain form, whatever the user's
        // own perlcritic settings say; OnFinished also searches it for line numbers.
        request.args = {"--severity", std::to_string(GetCriticSeverity()),
                        "--verbose",  "4",
                        "--nocolor",  m_strTempPath};
        shown =
            "perlcritic --severity " + std::to_string(GetCriticSeverity()) + " " + m_strDisplayName;
        break;
    case PerlTool::Tidy:
        // To standard output, errors to standard error; the user's .perltidyrc applies.
        request.args = {"-st", "-se", m_strTempPath};
        shown = "perltidy " + m_strDisplayName;
        break;
    }
    Report(IDS_TOOL_RUNNING, shown);
    std::string why;
    // The callback holds this, so the object has to stay where it is while a tool runs; copying is
    // deleted in the class.
    m_process = processes->Start(
        request, [this](const ChildProcessResult& result) { OnFinished(result); }, why);
    if (!m_process)
    {
        // With no process there will be no OnFinished, so the copy is removed here.
        Report(IDS_TOOL_START_FAILED, info.program, why);
        RemoveTempFile();
        return false;
    }
    return true;
}

void CPerlTools::Stop()
{
    // Only the kill happens here. The message and the removal of the copy belong to OnFinished,
    // which gets the result as Killed.
    if (IsRunning())
        m_process->Kill();
}

CPerlView* CPerlTools::TargetView() const
{
    // The first Perl view found is taken for the time being and gives way to m_pView if that turns
    // up later. With views A and B and a tool started from B, A is taken and then B; if B was
    // closed, A remains. Null means that the document is closed or has no Perl view left.
    CPerlView* target = nullptr;
    ForEachPerlDoc(
        [&](CPerlDoc& doc)
        {
            if (doc.GetSerial() != m_nDocSerial)
                return;
            // The window the tool ran from, or another of the same document when that
            // one was closed meanwhile.
            for (CView* view : doc.GetViews())
                if (view == m_pView || !target)
                    if (auto* perlView = dynamic_cast<CPerlView*>(view))
                        target = perlView;
        });
    return target;
}

std::string CPerlTools::ForDisplay(const std::string& text) const
{
    std::string shown = text;
    ReplaceAll(shown, m_strCopyName, m_strDisplayName);
    return shown;
}

void CPerlTools::OnFinished(const ChildProcessResult& result)
{
    // Done first so that each return below leaves no copy behind.
    RemoveTempFile();
    switch (result.exit)
    {
    case ChildExit::TimedOut:
        // What the tool had complained of before the limit may explain why it hung.
        m_output.AddText(ForDisplay(result.err));
        Report(IDS_TOOL_TIMED_OUT, m_strProgramName, {}, GetTimeLimitSeconds());
        return;
    case ChildExit::Killed:
        Report(IDS_TOOL_STOPPED);
        return;
    default:
        break;
    }
    // Tidy's standard output is the new code, not a report, so it must not reach the pane.
    if (m_tool == PerlTool::Tidy)
    {
        FinishTidy(result);
        return;
    }
    m_output.AddText(ForDisplay(result.out));
    m_output.AddText(ForDisplay(result.err));
    // The messages that name a line of the text become its problems.
    if (CPerlView* view = TargetView())
    {
        const ProblemSource source =
            m_tool == PerlTool::Critic ? ProblemSource::Critic : ProblemSource::SyntaxCheck;
        // Both streams are searched, as perl -c reports on standard error and perlcritic on
        // standard output. The line break between them keeps an unfinished last line of one from
        // running into the first line of the other.
        view->SetDocumentCheckProblems(source,
                                       ProblemsOfReport(source, result.out + "\n" + result.err,
                                                        m_strCopyName, m_strDisplayName));
    }
    // perl -c says "syntax OK" or names the errors itself; perlcritic exits 2 for findings.
    const bool expected =
        result.exit == ChildExit::Normal &&
        (result.exitCode == 0 || (m_tool == PerlTool::Critic && result.exitCode == 2) ||
         (m_tool == PerlTool::CheckSyntax && result.exitCode == 255));
    // 255 is perl's status when the script does not compile, and those errors are already in the
    // pane. The row shows -1 when the process did not exit normally and so has no code of its own.
    if (!expected)
        Report(IDS_TOOL_EXIT_CODE, m_strProgramName, {},
               result.exit == ChildExit::Normal ? result.exitCode : -1);
}

void CPerlTools::FinishTidy(const ChildProcessResult& result)
{
    // Any complaint, or an output that is no text, leaves the document as it is.
    if (result.exit != ChildExit::Normal || result.exitCode != 0 || !result.err.empty() ||
        result.out.empty())
    {
        m_output.AddText(ForDisplay(result.err));
        Report(IDS_TIDY_FAILED);
        return;
    }
    // With its document closed there is nothing to change and the result is dropped.
    CPerlView* view = TargetView();
    if (!view)
        return;
    CTextBuffer* buffer = view->GetDocument()->GetBuffer();
    if (m_nLastLine >= buffer->GetLineCount() ||
        !HoldsExactly(CTextSerializer(*buffer, CrlfUnix, m_nFirstLine, m_nLastLine, true),
                      m_strTidyInput))
    {
        Report(IDS_TIDY_TEXT_CHANGED);
        return;
    }
    // Asked again although Run asked already, because the buffer may have become read-only while
    // the tool ran.
    if (buffer->IsReadOnly())
    {
        Report(IDS_TOOL_READ_ONLY);
        return;
    }
    // Leaving here keeps a step without effect out of the undo list.
    if (result.out == m_strTidyInput)
    {
        Report(IDS_TIDY_UNCHANGED);
        return;
    }
    // The buffer splits inserted text at CR LF: perltidy's lines are given to it so.
    std::string tidied = result.out;
    // The deletion below stops at the end of the last line and leaves its line break, so the
    // output's final one has to go or an empty line would be added: "a\nb\n" is inserted as
    // "a\r\nb".
    if (!tidied.empty() && tidied.back() == '\n')
        tidied.pop_back();
    ReplaceAll(tidied, "\n", "\r\n");

    int endLine = 0, endChar = 0;
    // The group makes deletion and insertion one step for Undo. It is closed even when one of them
    // fails.
    buffer->OpenUndoGroup();
    bool ok = buffer->DeleteText(view, m_nFirstLine, 0, m_nLastLine,
                                 buffer->GetLineLength(m_nLastLine), EditReplace);
    ok = ok &&
         buffer->InsertText(view, m_nFirstLine, 0, tidied.c_str(), endLine, endChar, EditReplace);
    buffer->CloseUndoGroup(view);
    // TextPos takes the column first, then the line. The old caret and selection may lie in text
    // that is gone, so all of them are set to the start of the reformatted lines.
    const TextPos caret(0, m_nFirstLine);
    view->SetSelectionRange(caret, caret);
    view->SetAnchorPos(caret);
    view->MoveCaretTo(caret);
    view->ScrollIntoView(caret);
    Report(ok ? IDS_TIDY_DONE : IDS_TIDY_FAILED);
}

void CPerlTools::RemoveTempFile()
{
    // An empty path means that there is no copy. Clearing it below lets Run, OnFinished and the
    // destructor each call this without deleting twice.
    if (!m_strTempPath.empty())
        ::unlink(m_strTempPath.c_str());
    m_strTempPath.clear();
}
