/*
 * Drives a perl -d session from the editor. Commands go to m_session, and its answers come back as
 * events that OnTick collects on a timer; OnEvent stores them as frames, variables and watch
 * values, and Refresh rebuilds the pane's rows from that state. Breakpoints live as line flags in
 * the text buffers and their conditions in m_conditions, so SyncConditions has to run before and
 * after each flag change. OnTick also carries the program's output to the output pane and takes
 * the session down once both debugger and program have ended.
 */
#include "app/DebugController.h"

#include <filesystem>

#include "app/OutputPane.h"
#include "app/PerlRunner.h"
#include "framework/Document.h"
#include "framework/MessageBoxBatch.h"
#include "framework/WinApp.h"
#include "framework/Wnd.h"
#include "os/File.h"
#include "os/ProjectRoot.h"
#include "perl/PerlDoc.h"
#include "perl/PerlView.h"
#include "platform/MsgBox.h"
#include "resources/StringTable.h"
#include "textbuffer/TextBuffer.h"

namespace
{
std::string SaveFirstText()
{
    std::string text;
    LoadResourceString(IDS_RUN_SAVE_FIRST, text);
    return text;
}

// A value as a row shows it: on one line, long ones cut with "…".
std::string OneLine(const std::string& text, std::size_t limit = 160)
{
    // Line breaks in a row shrink to one space and leading ones vanish: "a\n\nb" becomes "a b".
    std::string line;
    for (char c : text)
    {
        if (c == '\n')
        {
            if (!line.empty() && line.back() != ' ')
                line += ' ';
            continue;
        }
        line += c == '\t' ? ' ' : c;
    }
    // "0  10": the x command's first index is left out of a single value.
    if (line.size() > 3 && line.compare(0, 3, "0  ") == 0 &&
        line.find("  1  ") == std::string::npos)
        line.erase(0, 3);
    if (line.size() > limit)
    {
        // The limit counts bytes, and the ellipsis comes on top of it. If a two-byte character
        // starts at byte 159, byte 160 is its second half, so the cut moves back to 159 and the
        // character is dropped whole.
        std::size_t cut = limit;
        while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
            --cut; // not inside a UTF-8 character
        line = line.substr(0, cut) + "\xE2\x80\xA6";
    }
    return line;
}

} // namespace

void CDebugPane::SetContent(std::vector<Row> rows)
{
    // The rows are kept in the order of the texts shown, so that OnRowActivated can use a row
    // number as an index into them.
    m_content = std::move(rows);
    std::vector<std::string> texts;
    for (const Row& r : m_content)
        texts.push_back(r.text);
    SetRows(std::move(texts));
}

void CDebugPane::OnRowActivated(int row, bool bActivate)
{
    if (!bActivate || row < 0 || static_cast<std::size_t>(row) >= m_content.size())
        return;
    // A copy, because opening the file may lead to a refresh that replaces m_content while the
    // callback still uses the name. Headings and value rows have no file and do nothing.
    const Row r = m_content[static_cast<std::size_t>(row)];
    if (!r.file.empty() && r.line > 0 && m_onOpenFile)
        m_onOpenFile(r.file, r.line);
}

void CDebugPane::OnPaneInputLine(const std::string& line)
{
    if (!line.empty() && m_onEvaluate)
        m_onEvaluate(line);
}

CDebugController::CDebugController(COutputPane& output, CDebugPane& pane, CWnd& timerWnd)
    : m_output(output), m_pane(pane), m_timerWnd(timerWnd)
{
}

CDebugController::~CDebugController() = default;

// Makes a name from the debugger comparable with a document's path. With the folder "/proj",
// "lib/../A.pm" becomes "/proj/A.pm". The dots are resolved in the text alone; the disk is not
// asked and symbolic links stay as they are.
std::string CDebugController::FullPath(const std::string& file) const
{
    std::filesystem::path path(file);
    if (path.is_relative())
        path = std::filesystem::path(m_strFolder) / path;
    return path.lexically_normal().string();
}

std::string CDebugController::DebuggerName(const std::string& path) const
{
    // The debugger knows a file by the name perl loaded it with: from the program's folder.
    const std::string prefix = m_strFolder + "/";
    // With the folder "/proj", "/proj/lib/A.pm" becomes "lib/A.pm". The slash in the prefix keeps
    // "/project/x.pl" from matching; paths outside the folder are returned whole.
    return path.compare(0, prefix.size(), prefix) == 0 ? path.substr(prefix.size()) : path;
}

// Brings the remembered lines and conditions into step with the buffer's flags. While the number
// of breakpoints is unchanged, conditions are matched by position: if text inserted above moves
// breakpoints 10 and 20 to 11 and 21, each keeps its own.
void CDebugController::SyncConditions(CPerlDoc& doc) const
{
    CTextBuffer* buffer = doc.GetBuffer();
    if (!buffer || doc.GetPathName().empty())
        return;
    std::vector<int> lines;
    for (int line = 0; line < buffer->GetLineCount(); ++line)
        if (buffer->GetLineFlags(line) & LineBreakpoint)
            lines.push_back(line + 1);
    FileConditions& known = m_conditions[doc.GetPathName()];
    if (lines.size() != known.lines.size())
    {
        // A breakpoint came or went (each such step is looked at here before and after it):
        // the others keep their conditions by their lines.
        std::vector<std::string> conditions;
        // With 10 and 20 known and a new flag on 15, the lines are 10, 15 and 20: the outer two
        // find their conditions and 15 gets an empty one. This works only if the known lines were
        // up to date just before the flag changed.
        for (int line : lines)
        {
            std::string condition;
            for (std::size_t i = 0; i < known.lines.size(); ++i)
                if (known.lines[i] == line)
                    condition = known.conditions[i];
            conditions.push_back(condition);
        }
        known.conditions = std::move(conditions);
    }
    // From here on both lists have the same length and the lines ascend, which the index loops
    // elsewhere rely on.
    known.lines = std::move(lines);
}

// Names depend on m_strFolder, so it has to be set first. Documents without a path are passed
// over.
std::vector<DebugBreakpoint> CDebugController::CollectBreakpoints() const
{
    // Every open Perl document's red dots, with the file named as the debugger will see it.
    std::vector<DebugBreakpoint> breakpoints;
    ForEachPerlDoc(
        [&](CPerlDoc& doc)
        {
            const std::string& path = doc.GetPathName();
            CTextBuffer* buffer = doc.GetBuffer();
            if (path.empty() || !buffer)
                return;
            SyncConditions(doc);
            const FileConditions& known = m_conditions[path];
            for (std::size_t i = 0; i < known.lines.size(); ++i)
                breakpoints.push_back({DebuggerName(path), known.lines[i], known.conditions[i]});
        });
    return breakpoints;
}

// True means that a session is under way, also when it was already running and nothing had to be
// sent. False means that none was started.
bool CDebugController::StartOrContinue(CPerlDoc* doc)
{
    if (m_session && !m_session->IsOver())
    {
        if (m_session->IsPaused())
        {
            ClearPlace();
            m_session->Continue();
        }
        return true;
    }
    if (!doc || doc->GetPathName().empty())
        return false;
    // As with Run: nothing is saved behind the user's back.
    if (doc->IsModified())
    {
        CWinApp* app = AfxGetApp();
        const bool bSave = app && app->GetProfileInt("Settings", kSaveBeforeRunEntry, 0) != 0;
        // With the setting on, the document is saved without asking. After "No" the debugger runs
        // the file as it is on disk, without the unsaved edits; Cancel or a failed save starts
        // nothing.
        const int answer =
            bSave ? IDYES : AfxMessageBox(SaveFirstText(), MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL || (answer == IDYES && !doc->DoFileSave()))
            return false;
    }
    const std::string path = doc->GetPathName();
    // Set before CollectBreakpoints, FullPath and the title row below, which all build on this
    // folder.
    m_strFolder = FolderOfPath(path);
    const std::string perl = CPerlRunner::PerlProgram();
    if (perl.empty())
        return false;
    const RunSettings settings = RunSettings::Read(FindProjectRoot(m_strFolder));
    ProgramRunRequest request = CPerlRunner::ProgramRequest(perl, path, settings);
    m_session = std::make_unique<CPerlDebugSession>();
    m_output.Clear(nullptr);
    m_output.SetSource(m_strFolder, std::string());
    m_output.AddRunRow("perl -d " + path.substr(m_strFolder.size() + 1) + "    (in " + m_strFolder +
                           ")",
                       RGB(0x60, 0x60, 0x60));
    std::string error;
    if (!m_session->Start(request, CollectBreakpoints(), false, error))
    {
        // The timer and the input fields are not yet switched on at this point, so dropping the
        // session is all the cleanup a failed start needs.
        m_output.AddRunRow("perl -d could not be started: " + error, kErrorRowColor);
        m_session.reset();
        return false;
    }
    m_bEnded = false;
    // The zero time means that the session has not been seen to be over; OnTick starts its waiting
    // period from that.
    m_overAt = {};
    m_frames.clear();
    m_evaluated.clear();
    // Watches outlive a session, their values do not. Both lists must keep the same length, since
    // Refresh reads them by one index.
    m_watchValues.assign(m_watches.size(), std::string());
    m_pane.ShowInputField(true, "An expression to evaluate where the program stands (Enter)");
    m_output.ShowInput(true);
    m_timerWnd.SetTimer(kDebugTimerId, kDebugTickMs);
    Refresh();
    return true;
}

void CDebugController::SendInputLine(const std::string& line)
{
    if (m_session && m_session->Program())
    {
        // The line is echoed among the output, so the user sees what was sent.
        m_output.AddRunRow(line, RGB(0, 0x60, 0xC0));
        m_session->Program()->WriteInput(line + "\n");
    }
}

void CDebugController::EndInput()
{
    if (m_session && m_session->Program())
        m_session->Program()->CloseInput();
}

void CDebugController::StepOver()
{
    if (IsPaused())
    {
        // The mark and the variables belong to the pause being left; the next Paused event brings
        // new ones. The other step commands do the same.
        ClearPlace();
        m_session->StepOver();
    }
}

void CDebugController::StepInto()
{
    if (IsPaused())
    {
        ClearPlace();
        m_session->StepInto();
    }
}

void CDebugController::StepOut()
{
    if (IsPaused())
    {
        ClearPlace();
        m_session->StepOut();
    }
}

void CDebugController::RunToCursor(CPerlView* view)
{
    if (!IsPaused() || !view || !view->GetDocument())
        return;
    ClearPlace();
    // The caret's line counts from 0 and the debugger's from 1.
    m_session->RunToLine(DebuggerName(view->GetDocument()->GetPathName()),
                         view->GetCaretTextPos().y + 1);
}

// Only asks the session to stop. The closing rows, the timer and the session itself are left to
// OnTick, so the timer has to go on until then.
void CDebugController::Stop()
{
    if (m_session)
        m_session->Stop();
}

void CDebugController::Evaluate(const std::string& expression)
{
    // The answer comes later, as a Value event; outside a pause the request is dropped.
    if (IsPaused())
        m_session->Evaluate(expression);
}

void CDebugController::AddWatch(const std::string& expression)
{
    if (expression.empty())
        return;
    m_watches.push_back(expression);
    // Grows together with m_watches. A watch added outside a pause stays empty until the next one,
    // when the watches are evaluated.
    m_watchValues.push_back({});
    if (IsPaused())
        m_session->Evaluate(expression);
    Refresh();
}

void CDebugController::ToggleBreakpoint(CPerlView* view)
{
    CPerlDoc* doc = view ? view->GetDocument() : nullptr;
    CTextBuffer* buffer = doc ? doc->GetBuffer() : nullptr;
    if (!buffer)
        return;
    const int line = view->GetCaretTextPos().y;
    const bool bSet = !(buffer->GetLineFlags(line) & LineBreakpoint);
    // Takes in line shifts from edits made since the last look; without it the second call would
    // compare new line numbers with old ones and lose conditions.
    SyncConditions(*doc);
    buffer->ChangeLineFlag(line, LineBreakpoint, bSet, false);
    SyncConditions(*doc);
}

// Lines count from 1 here. A line without a breakpoint gets one, and an empty text removes a
// condition while keeping the breakpoint.
void CDebugController::SetCondition(CPerlDoc* doc, int line, const std::string& condition)
{
    CTextBuffer* buffer = doc ? doc->GetBuffer() : nullptr;
    if (!buffer || line < 1 || line > buffer->GetLineCount())
        return;
    SyncConditions(*doc);
    buffer->ChangeLineFlag(line - 1, LineBreakpoint, true, false);
    SyncConditions(*doc);
    FileConditions& known = m_conditions[doc->GetPathName()];
    for (std::size_t i = 0; i < known.lines.size(); ++i)
        if (known.lines[i] == line)
            known.conditions[i] = condition;
}

std::string CDebugController::GetCondition(CPerlDoc* doc, int line) const
{
    if (!doc)
        return {};
    SyncConditions(*doc);
    const FileConditions& known = m_conditions[doc->GetPathName()];
    for (std::size_t i = 0; i < known.lines.size(); ++i)
        if (known.lines[i] == line)
            return known.conditions[i];
    // An empty answer stands for a line without a breakpoint as well as for one without a
    // condition.
    return {};
}

void CDebugController::ShowPlace(const std::string& path, int line)
{
    // Stored before the file is opened, so the pane can name the place even if no Perl document
    // comes of it.
    m_strPausedFile = path;
    m_nPausedLine = line;
    CWinApp* app = AfxGetApp();
    // Opened even when it is a module outside the project.
    CDocument* doc = app ? app->OpenDocumentFile(path.c_str()) : nullptr;
    auto* perlDoc = dynamic_cast<CPerlDoc*>(doc);
    if (!perlDoc || !perlDoc->GetBuffer())
        return;
    CTextBuffer* buffer = perlDoc->GetBuffer();
    // The text in the editor may be shorter than the file perl loaded.
    if (line - 1 < buffer->GetLineCount())
        buffer->ChangeLineFlag(line - 1, LineExecution, true, true);
    if (m_onJump)
        m_onJump(perlDoc, line);
}

void CDebugController::ClearPlace()
{
    // Goes through the open Perl documents, as the pause may have been in another file than the
    // one in front. The stack frames are kept until the next Stack event or the end of the
    // session.
    ForEachPerlDoc(
        [](CPerlDoc& doc)
        {
            if (CTextBuffer* buffer = doc.GetBuffer())
                buffer->ChangeLineFlag(-1, LineExecution, false);
        });
    m_strPausedFile.clear();
    m_nPausedLine = 0;
    m_variables.clear();
}

void CDebugController::OnEvent(const DebugEvent& e)
{
    switch (e.kind)
    {
    case DebugEventKind::Paused:
        ShowPlace(FullPath(e.place.file), e.place.line);
        // The pane's parts are asked for again at each pause.
        m_session->RequestStack();
        {
            // "Helper::twice" stands in package Helper, "main::" in main.
            const std::size_t colons = e.place.sub.rfind("::");
            // The last "::" divides the name: "A::B::c" gives package "A::B". A name without one,
            // or with "::" only at its start, gives "main".
            const std::string package =
                colons == std::string::npos || colons == 0 ? "main" : e.place.sub.substr(0, colons);
            m_session->RequestVariables(package);
        }
        for (const std::string& w : m_watches)
            m_session->Evaluate(w);
        break;
    case DebugEventKind::Value:
    {
        // An answer is matched by its expression's text. Equal watches are all updated, and an
        // expression typed in the field that is also a watch shows up only under Watch.
        bool bWatch = false;
        for (std::size_t i = 0; i < m_watches.size(); ++i)
            if (m_watches[i] == e.expression)
            {
                m_watchValues[i] = OneLine(e.text);
                bWatch = true;
            }
        if (!bWatch)
            m_evaluated.push_back({e.expression, OneLine(e.text)});
        break;
    }
    case DebugEventKind::Stack:
        m_frames = e.frames;
        break;
    case DebugEventKind::Variables:
        m_variables = e.variables;
        break;
    case DebugEventKind::BreakpointMoved:
        ForEachPerlDoc(
            [&](CPerlDoc& doc)
            {
                if (doc.GetPathName() != FullPath(e.place.file) || !doc.GetBuffer())
                    return;
                CTextBuffer* buffer = doc.GetBuffer();
                SyncConditions(doc);
                // The condition goes along to the line the debugger took.
                const std::string condition = GetCondition(&doc, e.line);
                buffer->ChangeLineFlag(e.line - 1, LineBreakpoint, false, false);
                SyncConditions(doc);
                if (e.place.line - 1 < buffer->GetLineCount())
                    SetCondition(&doc, e.place.line, condition);
            });
        break;
    case DebugEventKind::BreakpointFailed:
    case DebugEventKind::Output:
        // What the debugger said that the editor does not read is shown, not swallowed.
        m_output.AddOutput(e.text + "\n", false);
        break;
    case DebugEventKind::Ended:
    case DebugEventKind::Error:
        if (!e.text.empty())
            m_output.AddRunRow(e.text, kErrorRowColor);
        // The session is not destroyed here, because OnTick is still working with it and has the
        // program's last output to fetch.
        m_bEnded = true;
        ClearPlace();
        break;
    }
}

void CDebugController::Refresh()
{
    std::vector<CDebugPane::Row> rows;
    rows.push_back({"Call Stack", {}, 0});
    for (const DebugFrame& f : m_frames)
        rows.push_back({"  " + f.call + "    " + f.file + " line " + std::to_string(f.line),
                        FullPath(f.file), f.line});
    // The place of the pause goes right under the heading, above the frames. With no pause there
    // is no such row.
    if (!m_strPausedFile.empty())
        rows.insert(rows.begin() + 1,
                    {"  > " + m_strPausedFile + " line " + std::to_string(m_nPausedLine),
                     m_strPausedFile, m_nPausedLine});
    rows.push_back({"Variables", {}, 0});
    for (const DebugVariable& v : m_variables)
        rows.push_back({"  " + v.name + " = " + OneLine(v.value), {}, 0});
    rows.push_back({"Watch", {}, 0});
    for (std::size_t i = 0; i < m_watches.size(); ++i)
        rows.push_back({"  " + m_watches[i] + " = " + m_watchValues[i], {}, 0});
    rows.push_back({"Evaluate (type an expression in the field below)", {}, 0});
    for (const auto& [expression, value] : m_evaluated)
        rows.push_back({"  " + expression + " = " + value, {}, 0});
    m_pane.SetContent(std::move(rows));
}

// Returns true as long as further ticks are needed. Events are handled before output, and the
// closing steps come last.
bool CDebugController::OnTick()
{
    if (!m_session)
    {
        m_timerWnd.KillTimer(kDebugTimerId);
        return false;
    }
    for (const DebugEvent& e : m_session->Pump(0))
        OnEvent(e);
    CProgramRun* program = m_session->Program();
    if (program)
    {
        // Takes a limited slice at each tick, so a program that prints a lot does not hold up the
        // window.
        for (const ProgramOutput& piece : program->Take(kRunSliceBytes))
            m_output.AddOutput(piece.text, piece.bError);
        // Shows text without a line end too, such as a prompt waiting for input.
        m_output.FlushPartialLines();
    }
    Refresh();
    // A program the debugger let go that does not end by itself is stopped.
    if (m_session->IsOver() && program && !program->IsFinished())
    {
        // The first tick that finds the session over notes the time; a later one, more than three
        // seconds on, stops the program.
        if (m_overAt == std::chrono::steady_clock::time_point{})
            m_overAt = std::chrono::steady_clock::now();
        else if (std::chrono::steady_clock::now() - m_overAt > std::chrono::seconds(3))
            program->Stop();
    }
    if (m_session->IsOver() && (!program || program->IsFinished()))
    {
        // The limit is large here because no later tick will fetch what is left.
        for (const ProgramOutput& piece :
             program ? program->Take(1u << 30) : std::vector<ProgramOutput>())
            m_output.AddOutput(piece.text, piece.bError);
        m_output.FlushPartialLines();
        if (program)
            m_output.AddRunRow(program->ExitSignal() != 0
                                   ? "Debugging ended by signal " +
                                         std::to_string(program->ExitSignal()) + "."
                                   : "Debugging ended with exit status " +
                                         std::to_string(program->ExitCode()) + ".",
                               RGB(0x60, 0x60, 0x60));
        m_output.ShowInput(false);
        m_pane.ShowInputField(false);
        m_timerWnd.KillTimer(kDebugTimerId);
        ClearPlace();
        m_frames.clear();
        Refresh();
        // Comes last, since `program` belongs to the session and its exit status is read above.
        // Watch values and evaluated expressions stay in the pane until the next start.
        m_session.reset();
        return false;
    }
    return true;
}
