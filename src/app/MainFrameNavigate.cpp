// The main frame's navigation: Go to Definition, Open Module, Back and Forward, Go to Symbol,
// and Perl's @INC as the configured perl reports it.

#include <algorithm>
#include <cstdio>

#include "app/EditorApp.h"
#include "app/MainFrame.h"
#include "app/OpenModuleDialog.h"
#include "app/PerlDocPages.h"
#include "framework/Document.h"
#include "framework/FrameworkStrings.h"
#include "framework/MessageBoxBatch.h"
#include "framework/View.h"
#include "framework/WinApp.h"
#include "os/File.h"
#include "os/PrivateFiles.h"
#include "os/ProjectRoot.h"
#include "perl/PerlDoc.h"
#include "perl/PerlView.h"
#include "platform/HelpWindow.h"
#include "resources/StringTable.h"

namespace
{
// Falls back to the bare argument when the string table has no entry for id, so a message still
// says something. A format that uses only one %s leaves b unread, which printf allows.
std::string FormatString(unsigned id, const std::string& a, const std::string& b = {})
{
    std::string format;
    if (!LoadResourceString(id, format))
        return a;
    // Room for the whole format, both arguments and some spare. Each %s in the format gives way to
    // its argument, so a format that uses each argument once fits: a 20 character format with a 5
    // character name gets 41 bytes.
    std::vector<char> text(format.size() + a.size() + b.size() + 16);
    std::snprintf(text.data(), text.size(), format.c_str(), a.c_str(), b.c_str());
    return text.data();
}

// Serials, not pointers, are what the history and the choice lists keep, because a document may be
// closed before they are used; null then tells the caller that it is gone. A document without
// views counts as gone too, since there would be nothing to activate.
CPerlDoc* FindDocBySerial(int serial)
{
    CPerlDoc* found = nullptr;
    ForEachPerlDoc(
        [&](CPerlDoc& doc)
        {
            if (doc.GetSerial() == serial && !doc.GetViews().empty())
                found = &doc;
        });
    return found;
}

// Null when none of the document's views is a CPerlView, so callers test the result before they
// use it.
CPerlView* FirstPerlView(CDocument& doc)
{
    for (CView* view : doc.GetViews())
        if (auto* perl = dynamic_cast<CPerlView*>(view))
            return perl;
    return nullptr;
}

// Takes what follows the last slash: "/p/lib/A.pm" gives "A.pm", and a name without a slash comes
// back whole.
std::string BaseName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Makes a source line fit for a list item: "\tsub run {\r" becomes "sub run {". The carriage
// return is dropped only at the end, where a CRLF file leaves it. Text of nothing but spaces and
// tabs returns early, before the subtraction below could work with npos.
std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}
} // namespace

// ---- The places jumped from ----

NavigationPlace CMainFrame::PlaceOf(CView* view) const
{
    // A view of another kind, no view at all, or a view without a document gives a default place,
    // which RecordJumpFrom recognises by its serial of 0. Line and column are the caret's y and x,
    // both counted from 0.
    auto* perl = dynamic_cast<CPerlView*>(view);
    if (!perl || !perl->GetDocument())
        return {};
    const TextPos caret = perl->GetCaretTextPos();
    return {perl->GetDocument()->GetSerial(), caret.y, caret.x};
}

// Call this while the view still has its caret at the old place; once the caret has moved, the
// place the user left can no longer be read. A null view is accepted and records nothing.
void CMainFrame::RecordJumpFrom(CView* view)
{
    const NavigationPlace place = PlaceOf(view);
    if (place.nDocSerial != 0)
        m_history.Record(place);
}

// Where Back and Forward both end. The place may be older than the latest edits, so its line and
// column are treated as wishes and fitted to the text as it is now.
void CMainFrame::ShowPlace(const NavigationPlace& place)
{
    CPerlDoc* doc = FindDocBySerial(place.nDocSerial);
    if (!doc)
        return;
    CPerlView* view = FirstPerlView(*doc);
    // When the document has several views and the user is already in one of them, that view is
    // used, so the keyboard doesn't move to the first view.
    if (auto* active = dynamic_cast<CPerlView*>(GetActiveView());
        active && active->GetDocument() == doc)
        view = active;
    if (!view)
        return;
    // Set only after the early returns above, so none of them can leave it on. It covers the
    // activation and both caret moves, which would otherwise count as jumps of their own and
    // disturb the history being walked.
    m_bNavigating = true;
    if (auto* child = dynamic_cast<CMDIChildWnd*>(view->GetParentFrame()))
        MDIActivate(child);
    view->JumpToLine(place.line);
    // The line is read back from the caret instead of taken from place, so the column is limited
    // by the line the view really stands on. With column 30 remembered and that line now 12
    // characters long, the caret goes to 12, its end.
    const int line = view->GetCaretTextPos().y;
    const TextPos caret(std::clamp(place.column, 0, view->GetLineLength(line)), line);
    // All four positions are the caret, and the scroll position is passed back as JumpToLine left
    // it, so only the column changes here.
    view->RestorePlace(caret, caret, caret, caret, view->GetFirstVisibleLine(),
                       view->GetLeftColumn());
    view->SetFocus();
    m_bNavigating = false;
}

void CMainFrame::OnNavigateBack()
{
    // The history gets the present place along with the request, and a test that tells it which
    // serials still belong to a document that can be shown. It is the same lookup ShowPlace makes.
    // The value in `to` is used only when Back returns true; otherwise the status bar says there
    // is no place.
    NavigationPlace to;
    if (m_history.Back(
            PlaceOf(GetActiveView()), [](int serial) { return FindDocBySerial(serial) != nullptr; },
            to))
        ShowPlace(to);
    else
        ShowStatus(IDS_NO_PLACE, {});
}

void CMainFrame::OnNavigateForward()
{
    // Mirrors OnNavigateBack with the same open-document test, walking the other way.
    NavigationPlace to;
    if (m_history.Forward(
            PlaceOf(GetActiveView()), [](int serial) { return FindDocBySerial(serial) != nullptr; },
            to))
        ShowPlace(to);
    else
        ShowStatus(IDS_NO_PLACE, {});
}

void CMainFrame::OnUpdateNavigateBack(CCmdUI* pCmdUI)
{
    // Asked without the open-document test, which is left to the command itself; the status bar
    // tells the user if it then finds no place.
    pCmdUI->Enable(m_history.CanGoBack());
}

void CMainFrame::OnUpdateNavigateForward(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_history.CanGoForward());
}

void CMainFrame::OnUpdateNeedsPerlView(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(dynamic_cast<CPerlView*>(GetActiveView()) != nullptr);
}

void CMainFrame::ShowStatus(unsigned id, const std::string& arg)
{
    SetMessageText(FormatString(id, arg));
}

// ---- Perl's @INC ----

void CMainFrame::WithPerlInc(std::function<void()> then)
{
    // Once the answer is known, `then` runs before this call returns. Callers must therefore have
    // their own state in place beforehand, and must not count on the callback coming later.
    if (m_bPerlIncKnown)
    {
        if (then)
            then();
        return;
    }
    // An empty `then` is allowed and merely gets the question started.
    if (then)
        m_afterPerlInc.push_back(std::move(then));
    // A process is already asking, so the callback queued above waits for its answer and no second
    // perl is started.
    if (m_pIncProcess)
        return;
    const auto finish = [this]
    {
        // The flag is set and the queue moved out before any callback runs. A callback that calls
        // WithPerlInc again is then served at once, and can't add to the vector this loop is
        // walking.
        m_bPerlIncKnown = true;
        std::vector<std::function<void()>> waiting = std::move(m_afterPerlInc);
        m_afterPerlInc.clear();
        for (auto& each : waiting)
            each();
    };
    // The answer is asked for once per run of the program, whatever the outcome: a missing perl, a
    // failed start or a bad exit also ends in finish, with no folders known, and isn't tried
    // again.
    const std::string perl = FindProgramOnPath("perl");
    IChildProcesses* processes = ChildProcesses();
    std::string error;
    if (!perl.empty() && processes)
        m_pIncProcess = processes->Start(
            {perl, {"-e", "print join \"\\n\", @INC"}, {}, 10000},
            [this, finish](const ChildProcessResult& result)
            {
                m_perlInc.clear();
                if (result.exit == ChildExit::Normal && result.exitCode == 0)
                {
                    // Splits the output at newlines; the last folder has none after it, so the end
                    // of the text closes it. For "/a\n.\n/b" the pieces are "/a" (0 to 2), "." (3
                    // to 4, dropped) and "/b" (5 to 7); then from is 8, past the size of 7, and
                    // the loop ends.
                    std::size_t from = 0;
                    while (from < result.out.size())
                    {
                        std::size_t to = result.out.find('\n', from);
                        if (to == std::string::npos)
                            to = result.out.size();
                        const std::string folder = result.out.substr(from, to - from);
                        // A relative folder would depend on where the program was started.
                        if (!folder.empty() && folder.front() == '/')
                            m_perlInc.push_back(folder);
                        from = to + 1;
                    }
                }
                finish();
            },
            error);
    // Without perl no folder is known; the searches that need them report what they searched.
    if (!m_pIncProcess)
        finish();
}

// The order is the search order: the project's own folders, the document's folder, then Perl's. It
// uses m_perlInc as it stands, so callers that need the Perl folders go through WithPerlInc first.
// An empty documentFolder, from a document without a file, leaves only Perl's folders.
std::vector<std::string> CMainFrame::ModuleFolders(const std::string& documentFolder) const
{
    std::vector<std::string> folders;
    if (!documentFolder.empty())
    {
        const std::string root = FindProjectRoot(documentFolder);
        // For the root "/p" this gives "/p/lib", "/p/blib/lib" and "/p/t/lib". The root "/"
        // already ends in the slash that each sub begins with, so it is left out to avoid "//lib".
        for (const char* sub : {"/lib", "/blib/lib", "/t/lib"})
            folders.push_back(root == "/" ? std::string(sub) : root + sub);
        folders.push_back(documentFolder);
    }
    // A Perl folder already listed keeps its earlier, stronger position.
    for (const std::string& folder : m_perlInc)
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    return folders;
}

// ---- Go to Definition ----

void CMainFrame::OnGotoDefinition()
{
    // Looks in three widening circles and stops at the first that has an answer: the document
    // itself, the other open documents, then files on disk in the background. The open documents
    // are read through their views, so unsaved text counts.
    auto* view = dynamic_cast<CPerlView*>(GetActiveView());
    if (!view || !view->GetDocument())
        return;
    // An earlier search is dropped before anything else, so its late result can't move the user
    // after a newer request.
    m_definitionSearch.Cancel();
    KillTimer(kDefinitionTimerId);
    const PerlName name = view->ReadNameAtCaret();
    if (name.kind == PerlNameKind::None)
    {
        if (!name.name.empty())
            ShowStatus(IDS_NO_DEFINITION, name.Display());
        return;
    }
    CPerlDoc* here = view->GetDocument();
    std::vector<int> lines;
    // The caret's line goes along for the document's own search; the other documents below get 0,
    // as the caret has no position in them.
    view->FindDefinitions(name, view->GetCaretTextPos().y, lines);
    std::vector<DefinitionCandidate> candidates;
    // Each candidate carries both serial and path, so GoToCandidate can still open the file if the
    // document is closed while the list shows.
    for (int line : lines)
        candidates.push_back({here->GetSerial(), here->GetPathName(), line,
                              std::string(view->GetLineChars(line),
                                          static_cast<std::size_t>(view->GetLineLength(line)))});
    // A variable is declared in its own text or not at all.
    if (candidates.empty() && name.kind != PerlNameKind::Variable)
        ForEachPerlDoc(
            [&](CPerlDoc& doc)
            {
                CPerlView* other = &doc == here ? nullptr : FirstPerlView(doc);
                if (!other)
                    return;
                other->FindDefinitions(name, 0, lines);
                for (int line : lines)
                    candidates.push_back(
                        {doc.GetSerial(), doc.GetPathName(), line,
                         std::string(other->GetLineChars(line),
                                     static_cast<std::size_t>(other->GetLineLength(line)))});
            });
    // A variable ends here even with nothing found, so the background search is never started for
    // one.
    if (!candidates.empty() || name.kind == PerlNameKind::Variable)
    {
        if (candidates.empty())
            ShowStatus(IDS_NO_DEFINITION, name.Display());
        else
            OfferCandidates(view, std::move(candidates));
        return;
    }
    // The files of the project and the module's own, read in the background.
    std::vector<std::string> open;
    // The paths of the documents open now are handed to the search along with the name. Documents
    // never saved have no path and are left out.
    ForEachPerlDoc(
        [&](CPerlDoc& doc)
        {
            if (!doc.GetPathName().empty())
                open.push_back(doc.GetPathName());
        });
    const std::string path = here->GetPathName();
    const std::string folder = path.empty() ? std::string() : FolderOfPath(path);
    const std::string root = folder.empty() ? std::string() : FindProjectRoot(folder);
    // Must be set before WithPerlInc, whose callback may run at once and compares this serial with
    // its own.
    m_nDefinitionDocSerial = here->GetSerial();
    ShowStatus(IDS_SEARCHING_DEFINITION, name.Display());
    // Everything is captured by value because perl may answer long after this function has
    // returned. ModuleFolders is called inside the callback, not here, as m_perlInc is filled only
    // by then.
    WithPerlInc(
        [this, name, root, folder, open, serial = here->GetSerial()]
        {
            // Another request, or the document gone, makes this one moot.
            if (m_nDefinitionDocSerial != serial || !FindDocBySerial(serial))
                return;
            m_definitionSearch.Start(name, root, open, ModuleFolders(folder));
            SetTimer(kDefinitionTimerId, kDefinitionPollMs);
        });
}

void CMainFrame::FinishDefinitionSearch()
{
    std::vector<DefinitionPlace> places;
    // No result means either that the search is still at work, and the timer keeps looking, or
    // that nothing runs any more, as after a Cancel, and the timer stops.
    if (!m_definitionSearch.TakeResult(places))
    {
        if (!m_definitionSearch.IsRunning())
            KillTimer(kDefinitionTimerId);
        return;
    }
    KillTimer(kDefinitionTimerId);
    const PerlName name = m_definitionSearch.GetName();
    if (places.empty())
    {
        ShowStatus(IDS_NO_DEFINITION, name.Display());
        return;
    }
    // Clears the searching message, which would otherwise stay after the jump.
    SetMessageText(std::string());
    std::vector<DefinitionCandidate> candidates;
    // Serial 0 marks these as files on disk, so GoToCandidate goes by the path.
    for (DefinitionPlace& place : places)
        candidates.push_back({0, place.path, place.line, std::move(place.text)});
    // The list shows under the caret of the document the search began in, when it is active.
    auto* view = dynamic_cast<CPerlView*>(GetActiveView());
    // If the user has moved to another document meanwhile, a list there would belong to the wrong
    // caret. A null view makes OfferCandidates go straight to the first place.
    if (view &&
        (!view->GetDocument() || view->GetDocument()->GetSerial() != m_nDefinitionDocSerial))
        view = nullptr;
    OfferCandidates(view, std::move(candidates));
}

void CMainFrame::OfferCandidates(CPerlView* view, std::vector<DefinitionCandidate> candidates)
{
    if (candidates.empty())
        return;
    // A single candidate needs no choice, and without a view there is nowhere to show a list, so
    // the first one is taken.
    if (candidates.size() == 1 || !view)
    {
        GoToCandidate(candidates.front());
        return;
    }
    std::vector<std::string> items;
    for (const DefinitionCandidate& c : candidates)
    {
        std::string name = c.path.empty() ? std::string("(new)") : BaseName(c.path);
        if (CPerlDoc* doc = c.nDocSerial ? FindDocBySerial(c.nDocSerial) : nullptr;
            doc && c.path.empty())
            name = doc->GetTitle();
        items.push_back(name + ":" + std::to_string(c.line + 1) + ": " + Trimmed(c.text));
    }
    // The items are in the order of the candidates, so the chosen index fits both. The lambda
    // keeps its own copy of the candidates, as the choice can come after this function has
    // returned.
    view->ShowChoiceList(std::move(items), [this, candidates](int item)
                         { GoToCandidate(candidates[static_cast<std::size_t>(item)]); });
}

void CMainFrame::GoToCandidate(const DefinitionCandidate& candidate)
{
    // An open document is preferred over its path. If it was closed since the list was made, the
    // path opens it again; without a path there is nothing to go to and the call does nothing.
    CDocument* doc = candidate.nDocSerial ? FindDocBySerial(candidate.nDocSerial) : nullptr;
    if (!doc && !candidate.path.empty())
    {
        // A file that is not open opens, at its definition.
        RecordJumpFrom(GetActiveView());
        // The place left was recorded above, while the old view was still active. The flag then
        // spans the opening and the jump, so the fresh document's first caret position isn't taken
        // for a place the user left.
        m_bNavigating = true;
        if (CWinApp* app = AfxGetApp())
            doc = app->OpenDocumentFile(candidate.path.c_str());
        // Candidate lines count from 0, JumpToDocumentLine from 1.
        if (doc)
            JumpToDocumentLine(doc, candidate.line + 1);
        m_bNavigating = false;
        return;
    }
    if (doc)
        JumpToDocumentLine(doc, candidate.line + 1);
}

// ---- Open Module ----

void CMainFrame::OnOpenModule()
{
    auto* view = dynamic_cast<CPerlView*>(GetActiveView());
    std::string module;
    std::string folder;
    // Without a Perl view both strings stay empty, and the user is asked for a name, to be looked
    // up in Perl's own folders only.
    if (view && view->GetDocument())
    {
        const TextPos caret = view->GetCaretTextPos();
        module = view->ReadModuleNameAt(caret.y, caret.x);
        const std::string path = view->GetDocument()->GetPathName();
        folder = path.empty() ? std::string() : FolderOfPath(path);
    }
    if (module.empty())
    {
        // Even the dialog waits for @INC, because a partly typed name is completed from those
        // folders too.
        WithPerlInc([this, folder] { AskModuleName(folder); });
        return;
    }
    WithPerlInc([this, module, folder] { OpenModuleNamed(module, folder); });
}

void CMainFrame::AskModuleName(const std::string& documentFolder)
{
    COpenModuleDialog dlg;
    if (dlg.DoModal() != IDOK)
        return;
    const std::string typed = Trimmed(dlg.m_strModule);
    if (typed.empty())
        return;
    const std::vector<std::string> folders = ModuleFolders(documentFolder);
    // A name typed whole opens; a part of one is completed from what the folders hold.
    std::vector<std::string> modules;
    // The list of modules is read only when the name as typed has no file, so it stays empty for a
    // full name and the last line opens what was typed.
    if (FindModuleFile(typed, folders).empty())
        modules = ListModulesStartingWith(typed, folders);
    // More than one match needs a view to show the list in; without one the first match opens.
    // With one match that one opens, and with none the typed name goes on to OpenModuleNamed,
    // which reports it as not found.
    auto* view = dynamic_cast<CPerlView*>(GetActiveView());
    if (modules.size() > 1 && view)
    {
        view->ShowChoiceList(
            modules,
            [this, modules, documentFolder](int item)
            { OpenModuleNamed(modules[static_cast<std::size_t>(item)], documentFolder); },
            true);
        return;
    }
    OpenModuleNamed(modules.empty() ? typed : modules.front(), documentFolder);
}

void CMainFrame::OpenModuleNamed(const std::string& module, const std::string& documentFolder)
{
    const std::vector<std::string> folders = ModuleFolders(documentFolder);
    const std::string path = FindModuleFile(module, folders);
    if (path.empty())
    {
        // The message names every folder searched, one to a line, so the user can see why the
        // module wasn't found.
        std::string list;
        for (const std::string& folder : folders)
            list += folder + "\n";
        AfxMessageBox(FormatString(IDS_MODULE_NOT_FOUND, module, list), MB_OK | MB_ICONINFORMATION);
        return;
    }
    CView* from = GetActiveView();
    if (CWinApp* app = AfxGetApp())
    {
        // Recorded before the file opens, since opening it changes the active view. No line is
        // sought: a module is opened, not a definition in it.
        RecordJumpFrom(from);
        m_bNavigating = true;
        app->OpenDocumentFile(path.c_str());
        m_bNavigating = false;
    }
}

// ---- Go to Symbol ----

void CMainFrame::OnGotoSymbol()
{
    auto* view = dynamic_cast<CPerlView*>(GetActiveView());
    if (!view || !view->GetDocument())
        return;
    // Holds a serial instead of a document pointer, because the document may be closed before the
    // user chooses; the lookup on choice then finds nothing and no jump is made.
    struct Symbol
    {
        int nDocSerial;
        int line;
    };
    std::vector<std::string> items;
    std::vector<Symbol> symbols;
    // Fills items and symbols in step, one of each per entry, since the list reports a choice only
    // by its index. Symbols of other documents carry the title, as in "package Foo  (b.pl)".
    const auto add = [&](CPerlDoc& doc, CPerlView& from, bool other)
    {
        for (const OutlineEntry& entry : from.GetOutline())
        {
            std::string item = (entry.bPackage ? "package " : "") + entry.name;
            if (other)
                item += "  (" + doc.GetTitle() + ")";
            items.push_back(std::move(item));
            symbols.push_back({doc.GetSerial(), entry.line});
        }
    };
    CPerlDoc* here = view->GetDocument();
    add(*here, *view, false);
    // Taken after the active document's own symbols and before the others, so it is the number of
    // leading items that are local: with 3 here and 2 elsewhere it is 3.
    const int local = static_cast<int>(items.size());
    ForEachPerlDoc(
        [&](CPerlDoc& doc)
        {
            if (&doc != here)
                if (CPerlView* other = FirstPerlView(doc))
                    add(doc, *other, true);
        });
    if (items.empty())
    {
        ShowStatus(IDS_NO_SYMBOLS, {});
        return;
    }
    view->ShowChoiceList(
        std::move(items),
        [this, symbols](int item)
        {
            const Symbol& s = symbols[static_cast<std::size_t>(item)];
            if (CPerlDoc* doc = FindDocBySerial(s.nDocSerial))
                JumpToDocumentLine(doc, s.line + 1);
        },
        true, local);
}

// ---- Perl Documentation ----

void CMainFrame::OnPerlDocumentation()
{
    auto* view = dynamic_cast<CPerlView*>(GetActiveView());
    if (!view)
        return;
    const PerlDocTopic topic = view->ReadDocTopicAtCaret();
    // Kind 0 means that no topic was recognised. The word, if there was one, is named in the
    // message; on blank text nothing is said.
    if (topic.kind == 0)
    {
        if (!topic.word.empty())
            ShowStatus(IDS_NO_DOCUMENTATION, topic.word);
        return;
    }
    ShowPerlDoc(topic.kind, topic.topic, topic.word);
}

void CMainFrame::ShowPerlDoc(char kind, const std::string& topic, const std::string& word)
{
    const std::string state = UserStateFolder();
    const std::string folder = state.empty() ? std::string() : state + "/perldoc";
    IHelpWindows* help = HelpWindows();
    if (folder.empty() || !MakePrivateFolder(folder) || !help)
        return;
    // The page's path depends on folder, kind and topic alone, so the same request finds the page
    // made earlier and neither perl nor perldoc has to be there for it.
    const std::string page = PerlDocPagePath(folder, kind, topic);
    // A page made once shows again at once.
    CFileInfo info;
    // Only a regular file counts as a finished page; a folder of that name, for instance, doesn't.
    if (GetFileInfo(page.c_str(), info) && info.m_bRegular)
    {
        help->ShowHelpPage(page);
        return;
    }
    const std::string perl = FindProgramOnPath("perl");
    const std::string perldoc = FindProgramOnPath("perldoc");
    IChildProcesses* processes = ChildProcesses();
    if (perldoc.empty() || perl.empty())
    {
        AfxMessageBox(FormatString(IDS_PERLDOC_MISSING, {}), MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!processes)
        return;
    std::string error;
    // The member owns the process while it runs. A new request replaces the one before it.
    m_pDocProcess = processes->Start(
        {perl, PerlDocPageCommand(kind, topic, page, perldoc), {}, 30000},
        [this, page, word](const ChildProcessResult& result)
        {
            // An end that wasn't a normal exit becomes -1, so its exitCode is never taken for one
            // of the page command's own codes.
            const int code = result.exit == ChildExit::Normal ? result.exitCode : -1;
            if (code == kPerlDocWritten)
            {
                // Fetched again instead of captured, as this runs later, when the page has been
                // written.
                if (IHelpWindows* windows = HelpWindows())
                    windows->ShowHelpPage(page);
            }
            else if (code == kPerlDocMissing)
                AfxMessageBox(FormatString(IDS_PERLDOC_MISSING, {}), MB_OK | MB_ICONINFORMATION);
            else
                ShowStatus(IDS_NO_DOCUMENTATION, word);
        },
        error);
    // A start that failed gets the same message as a topic without documentation.
    if (!m_pDocProcess)
        ShowStatus(IDS_NO_DOCUMENTATION, word);
}
