// The document/view framework on the headless backend: routing, command states, the recent
// files, matching open documents, the save prompt and the proposed save name.

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <gtest/gtest.h>

#include "DocViewHarness.h"
#include "framework/Idle.h"
#include "framework/RecentFileList.h"
#include "platform/headless/HeadlessServices.h"
#include "resources/CommandIds.h"

namespace
{
namespace fs = std::filesystem;

// Runs a complete small document/view program on simulated windows and checks it from the outside,
// as a user would meet it. SetUp creates a scratch folder, makes it the working folder and starts
// the program; TearDown stops it and checks that no document or view is left alive. The tests act
// through the frame host with clicks, keys, menus and dropped files, and answers to message boxes
// and file dialogs must be queued before the action that asks for them. Results are read from the
// host, the documents, the in-memory profile and the shared g_route log. Two smaller tests need no
// running program and cover the command line and the recent-file list alone.
class DocViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // g_route is global and would otherwise still hold the entries of an earlier test in the
        // same process.
        g_route.clear();
        // The process id keeps test programs that run at the same time out of each other's folder.
        m_dir = fs::temp_directory_path() / ("tarnel-docview-" + std::to_string(getpid()));
        fs::create_directories(m_dir / "sub");
        m_oldCwd = fs::current_path();
        // Relative names such as \"sub/a.pl\" and the shortened texts in the File menu depend on
        // the working folder. It belongs to the whole process, so the old one is remembered first.
        fs::current_path(m_dir);
        m_pApp = std::make_unique<CTestApp>();
        m_pFrame = StartTestProgram(*m_pApp);
        // A fatal failure here makes GoogleTest skip the test body but still call TearDown, which
        // therefore uses only m_pApp and not the frame pointer.
        ASSERT_NE(m_pFrame, nullptr);
        m_pHost = m_system.MainFrame();
        ASSERT_NE(m_pHost, nullptr);
    }

    void TearDown() override
    {
        // Documents and the main frame have to go before the application object they refer to, and
        // the deferred work is run while that object still exists.
        StopTestProgram(*m_pApp);
        m_pApp.reset();
        // The process leaves the scratch folder before it is removed, so that later tests do not
        // start in a folder that no longer exists.
        fs::current_path(m_oldCwd);
        fs::remove_all(m_dir);
        // The constructors and destructors of the test classes keep these counts, so anything but
        // zero means that closing left an object behind.
        EXPECT_EQ(g_liveDocs, 0);
        EXPECT_EQ(g_liveViews, 0);
    }

    std::string MakeFile(const std::string& name)
    {
        const fs::path p = m_dir / name;
        // The temporary stream is closed at the end of the statement, so the contents are written
        // before the path is handed out. The parent folder must already exist; SetUp provides
        // \"sub\".
        std::ofstream(p) << "print 1;\n";
        return p.string();
    }

    // StartTestProgram registers a single template, so the first one is the one all documents here
    // belong to.
    CDocTemplate& Template() { return *m_pApp->GetDocTemplates().front(); }
    // OnFileNew gives nothing back, so the new document is found through the active child frame.
    // The result is null when no child is active, which is why callers assert it.
    CTestDoc* OpenNew()
    {
        m_pApp->OnFileNew();
        auto* child = m_pFrame->MDIGetActive();
        return child ? dynamic_cast<CTestDoc*>(child->GetActiveDocument()) : nullptr;
    }

    // Declared first, so it is built before the references below that point into it and destroyed
    // after the application, whose code uses the installed services.
    CHeadlessServicesScope m_services;
    CMemoryProfile& m_profile = m_services.Profile();
    CScriptedMessageBoxes& m_boxes = m_services.Boxes();
    CScriptedCommonDialogs& m_dialogs = m_services.CommonDialogs();
    CHeadlessWindowSystem& m_system = m_services.Windows();
    std::unique_ptr<CTestApp> m_pApp;
    // Plain pointers to objects the fixture does not delete. After a test that exits the program
    // they must not be used; StopTestProgram looks at the application's m_pMainWnd instead, which
    // is null by then.
    CTestMainFrame* m_pFrame = nullptr;
    CHeadlessFrameHost* m_pHost = nullptr;
    fs::path m_dir;
    fs::path m_oldCwd;
};

TEST_F(DocViewTest, CommandsRunFromTheActiveViewOutward)
{
    ASSERT_NE(OpenNew(), nullptr);
    // From the menu or toolbar (the main frame), from a key in the view: the same order.
    m_pHost->Click(kProbeCommand);
    // Each probe handler logs its name and returns false, so one click passes through the whole
    // chain and records its order.
    EXPECT_EQ(g_route, (std::vector<std::string>{"view", "doc", "child", "main", "app"}));
    g_route.clear();
    m_pFrame->GetActiveView()->OnCommand(kProbeCommand);
    EXPECT_EQ(g_route, (std::vector<std::string>{"view", "doc", "child", "main", "app"}));

    // The first target that has a plain handler takes it.
    g_route.clear();
    // The document and the main frame both have a handler for this id. The document comes earlier
    // and a plain handler ends the routing, so the frame's \"main only\" must not appear.
    EXPECT_TRUE(m_pHost->Click(kDocOnlyCommand));
    EXPECT_EQ(g_route, std::vector<std::string>{"doc only"});

    // Without a document the chain is main frame, application.
    m_pHost->Click(ID_FILE_CLOSE);
    RunIdle();
    g_route.clear();
    m_pHost->Click(kProbeCommand);
    EXPECT_EQ(g_route, (std::vector<std::string>{"main", "app"}));
    g_route.clear();
    // With no document in the chain the same id now reaches the main frame's own handler.
    m_pHost->Click(kDocOnlyCommand);
    EXPECT_EQ(g_route, std::vector<std::string>{"main only"});
}

TEST_F(DocViewTest, MainFrameChildFrameAndViewListTheSameRoute)
{
    CTestDoc* doc = OpenNew();
    ASSERT_NE(doc, nullptr);
    CMDIChildWnd* child = m_pFrame->MDIGetActive();
    CView* view = child->GetActiveView();
    // Compares object addresses, not names, so the entries must be these very objects in this
    // order.
    const std::vector<CCmdTarget*> expected{view, doc, child, m_pFrame, m_pApp.get()};
    std::vector<CCmdTarget*> route;
    m_pFrame->GetRoutingTargets(route);
    EXPECT_EQ(route, expected);
    // The vector is passed again without being cleared; the comparison holds only if
    // GetRoutingTargets replaces the old contents instead of appending.
    child->GetRoutingTargets(route);
    EXPECT_EQ(route, expected);
    view->GetRoutingTargets(route);
    EXPECT_EQ(route, expected);

    m_pHost->Click(ID_FILE_CLOSE);
    RunIdle();
    m_pFrame->GetRoutingTargets(route);
    EXPECT_EQ(route, (std::vector<CCmdTarget*>{m_pFrame, m_pApp.get()}));
}

TEST_F(DocViewTest, FrameKeyTableWorksFromTheViewAndFromTheFrame)
{
    // Ctrl+N with no document: the frame's table, then the application's New.
    EXPECT_TRUE(m_pHost->PressKey('N', true));
    // Stops the test if the first Ctrl+N made no document, since the next step assumes that a view
    // has the focus.
    ASSERT_EQ(Template().GetDocuments().size(), 1u);
    // Ctrl+N again, now with the focus in a view: view, child frame, main frame's table.
    EXPECT_TRUE(m_pHost->PressKey('N', true));
    EXPECT_EQ(Template().GetDocuments().size(), 2u);
    // A key no table names reaches the view as a key press.
    EXPECT_FALSE(m_pHost->PressKey('N'));
    // A key naming a command nothing answers (F6: next pane) is taken and does nothing.
    EXPECT_TRUE(m_pHost->PressKey(VK_F6));
}

TEST_F(DocViewTest, CommandStatesWithAndWithoutADocument)
{
    struct Case
    {
        UINT id;
        bool bWithout;
        bool bWith;
    };
    // The two flags are the expected states without and with a document. Cut stays disabled in
    // both columns because no class in this program handles it.
    const Case cases[] = {
        {ID_FILE_NEW, true, true},          {ID_FILE_OPEN, true, true},
        {ID_FILE_SAVE, false, true},        {ID_BLANK_BUTTON, false, false}, // nothing answers it
        {ID_EDIT_CUT, false, false},        {ID_WINDOW_CASCADE, false, true},
        {ID_WINDOW_TILE_HORZ, false, true}, {ID_FILE_CLOSE, false, true},
    };
    // Checks one column of the table by asking the frame directly, then looks at what the toolbar
    // and status bar show.
    auto check = [&](bool bWithDoc)
    {
        // Idle processing comes first so that the bars have caught up with the current state
        // before the host is read.
        RunIdle();
        for (const Case& c : cases)
        {
            CCmdUI ui(c.id);
            m_pFrame->UpdateCmdUI(ui);
            EXPECT_EQ(ui.m_bEnabled, bWithDoc ? c.bWith : c.bWithout) << c.id << " " << bWithDoc;
        }
        // The toolbar's buttons carry the same states.
        EXPECT_EQ(m_pHost->IsCommandEnabled(ID_FILE_SAVE), bWithDoc);
        EXPECT_FALSE(m_pHost->IsCommandEnabled(ID_BLANK_BUTTON));
        EXPECT_TRUE(m_pHost->Command(ID_FILE_NEW).bKnown);
        // The caret pane shows only what an active view says.
        EXPECT_EQ(m_pHost->PaneText(2), bWithDoc ? "Ln 1, Col 1" : "");
    };
    check(false);
    EXPECT_EQ(m_pHost->PaneText(0), "Ready");
    // Without a document the frame shows menu 111 and its placeholder stays greyed.
    EXPECT_EQ(m_pFrame->GetShownMenu().GetMenuId(), 111);
    // The popup is opened before the states of its entries are read. Its name is accepted with or
    // without the ampersand; other tests ask for \"File\".
    ASSERT_TRUE(m_pHost->OpenMenu("&File"));
    EXPECT_FALSE(m_pHost->IsCommandEnabled(ID_FILE_MRU_FIRST));
    EXPECT_TRUE(m_pHost->IsCommandEnabled(ID_FILE_NEW));
    // A disabled command does not run, whether clicked or sent from a key.
    EXPECT_FALSE(m_pHost->Click(ID_FILE_SAVE));

    ASSERT_NE(OpenNew(), nullptr);
    check(true);
    // The active child brings the menu of its document template, resource 112, in place of the
    // main frame's 111.
    EXPECT_EQ(m_pFrame->GetShownMenu().GetMenuId(), 112);
    ASSERT_TRUE(m_pHost->OpenMenu("Window"));
    EXPECT_TRUE(m_pHost->IsCommandEnabled(ID_WINDOW_CASCADE));
    EXPECT_TRUE(m_pHost->Click(ID_WINDOW_CASCADE));
    EXPECT_TRUE(m_pHost->Click(ID_WINDOW_TILE_HORZ));
    EXPECT_TRUE(m_pHost->Click(ID_WINDOW_ARRANGE));
    // Checks the sum only: three clicks must have led to three layout requests at the host.
    EXPECT_EQ(m_pHost->m_nCascades + m_pHost->m_nTiles + m_pHost->m_nArranges, 3);
}

TEST_F(DocViewTest, ToolbarAndStatusBarComeFromTheResources)
{
    const auto* bar = m_pHost->ToolBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->imageSize, CSize(16, 16));
    // The count includes separators, which have id 0, as entry 4 does. They use up no image, so
    // entry 5 shows image 4.
    ASSERT_EQ(bar->buttons.size(), 27u);
    EXPECT_EQ(bar->buttons[0].id, ID_FILE_NEW);
    EXPECT_EQ(bar->buttons[0].tooltip, "New");
    EXPECT_EQ(bar->buttons[4].id, 0u);
    EXPECT_EQ(bar->buttons[5].image, 4);
    EXPECT_EQ(bar->buttons[5].tooltip, "Cut");
    EXPECT_EQ(bar->dockBarId, AFX_IDW_DOCKBAR_TOP);
    EXPECT_TRUE(bar->style & CBRS_TOOLTIPS);

    const auto* status = m_pHost->StatusBar();
    ASSERT_NE(status, nullptr);
    ASSERT_EQ(status->panes.size(), 8u);
    // The first pane takes the free space; the next ones are sized by a sample text, here the
    // widest position expected.
    EXPECT_TRUE(status->panes[0].bStretch);
    EXPECT_EQ(status->panes[1].widthText, "UNIX");
    EXPECT_EQ(status->panes[2].widthText, "Ln 9999, Col 9999");

    // Prompts while a command is highlighted, the idle text after.
    m_pHost->Hover(ID_FILE_NEW);
    EXPECT_EQ(m_pHost->PaneText(0), "Create a new document");
    // Id 0 means that no command is highlighted any more.
    m_pHost->Hover(0);
    EXPECT_EQ(m_pHost->PaneText(0), "Ready");

    // The View menu's bar toggles.
    ASSERT_TRUE(m_pHost->OpenMenu("View"));
    EXPECT_EQ(m_pHost->Command(ID_VIEW_TOOLBAR).nCheck, 1);
    EXPECT_TRUE(m_pHost->Click(ID_VIEW_TOOLBAR));
    EXPECT_FALSE(bar->bVisible);
    // The popup is opened again because the check mark is brought up to date on opening. The
    // toolbar was hidden by the click, so the mark must be gone.
    m_pHost->OpenMenu("View");
    EXPECT_EQ(m_pHost->Command(ID_VIEW_TOOLBAR).nCheck, 0);
    EXPECT_TRUE(m_pHost->IsCommandEnabled(ID_VIEW_STATUS_BAR));
}

TEST_F(DocViewTest, RecentFilesKeepEightNewestFirstInTheProfile)
{
    std::vector<std::string> paths;
    // Ten files for a list of eight: f0 and f1 drop out, which leaves f9 at index 0 and f2 at
    // index 7.
    for (int i = 0; i < 10; ++i)
        paths.push_back(MakeFile("f" + std::to_string(i) + ".pl"));
    for (const std::string& p : paths)
        ASSERT_NE(m_pApp->OpenDocumentFile(p.c_str()), nullptr);
    CRecentFileList* list = m_pApp->GetRecentFileList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetCount(), 8);
    EXPECT_EQ((*list)[0], paths[9]);
    EXPECT_EQ((*list)[7], paths[2]);
    // Opening a listed file again moves it to the top without a second entry (an open one
    // is only activated).
    m_pApp->OpenDocumentFile(paths[4].c_str());
    // f4 is still open, so opening it again only activated its window and the order of the list
    // did not change.
    EXPECT_EQ((*list)[0], paths[9]);
    m_pApp->CloseAllDocuments(false);
    RunIdle();
    // With the documents closed this is a real open. f4 moves from index 5 to 0, f9 slides to 1,
    // and f2 stays last because nothing was added.
    m_pApp->OpenDocumentFile(paths[4].c_str());
    EXPECT_EQ((*list)[0], paths[4]);
    EXPECT_EQ(list->GetCount(), 8);
    EXPECT_EQ((*list)[1], paths[9]);
    // The profile counts from 1, so index 0 is stored as File1 and index 7 as File8.
    EXPECT_EQ(m_profile.ReadValue("Recent File List", "File1"), paths[4]);
    EXPECT_EQ(m_profile.ReadValue("Recent File List", "File8"), paths[2]);

    // The File menu shows them in place of the placeholder, relative to the current folder.
    const std::vector<std::string> texts = m_pHost->PopupTexts("File");
    // PopupTexts returns the texts without the mnemonic ampersand, hence \"1 f4.pl\" and not \"&1
    // f4.pl\".
    EXPECT_NE(std::find(texts.begin(), texts.end(), "1 f4.pl"), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "Recent File"), texts.end());
    ASSERT_TRUE(m_pHost->OpenMenu("File"));
    EXPECT_TRUE(m_pHost->IsCommandEnabled(ID_FILE_MRU_FIRST + 7));

    // Choosing an entry of a file that is gone drops it from the list.
    fs::remove(paths[9]);
    m_boxes.Clear();
    // Entry ids are consecutive, so the offset 1 means f9, the file just deleted. Click reports
    // true because the command ran, even though opening the file failed.
    EXPECT_TRUE(m_pHost->Click(ID_FILE_MRU_FIRST + 1));
    EXPECT_EQ(list->GetCount(), 7);
    EXPECT_EQ(m_boxes.Shown().size(), 1u); // the open failure was reported

    // A later start reads the list back.
    CRecentFileList again(ID_FILE_MRU_FIRST, "Recent File List", "File%d", 8);
    // Uses the same section and entry format as the application's list, so it must find the seven
    // paths left after the removal.
    again.ReadList();
    EXPECT_EQ(again.Paths(), list->Paths());
}

TEST_F(DocViewTest, AFileOpensOnceWhateverPathNamesIt)
{
    const std::string path = MakeFile("sub/a.pl");
    CDocument* first = m_pApp->OpenDocumentFile("sub/a.pl");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetPathName(), path);
    EXPECT_EQ(first->GetTitle(), "a.pl");
    // Three spellings of one file: through a parent folder, with a doubled slash, and absolute.
    // Each must return the document that is already open, not a second one.
    const char* sameFile[] = {"sub/../sub/a.pl", "./sub//a.pl", path.c_str()};
    for (const char* name : sameFile)
        EXPECT_EQ(m_pApp->OpenDocumentFile(name), first) << name;
    EXPECT_EQ(Template().GetDocuments().size(), 1u);

    // The confidence a path earns.
    CDocument* match = nullptr;
    EXPECT_EQ(Template().MatchDocType(path.c_str(), match), CDocTemplate::yesAlreadyOpen);
    EXPECT_EQ(match, first);
    // The extension is compared without regard to case. The file does not exist, so the answer
    // rests on the name alone, and match must be reset to null.
    const std::string other = (m_dir / "b.PL").string();
    EXPECT_EQ(Template().MatchDocType(other.c_str(), match), CDocTemplate::yesAttemptNative);
    EXPECT_EQ(match, nullptr);
    // Only the first extension of the template counts as native: .cgi is in its list too but earns
    // the weaker answer.
    const std::string cgi = (m_dir / "b.cgi").string();
    EXPECT_EQ(Template().MatchDocType(cgi.c_str(), match), CDocTemplate::yesAttemptForeign);
    // The extension is taken from the last part of the path; the \".pl\" here belongs to a folder
    // and must not count.
    const std::string dotDir = (m_dir / "x.pl" / "noext").string();
    EXPECT_EQ(Template().MatchDocType(dotDir.c_str(), match), CDocTemplate::yesAttemptForeign);

    // A file that cannot be read opens nothing and leaves nothing behind.
    m_boxes.Clear();
    EXPECT_EQ(m_pApp->OpenDocumentFile("missing.pl"), nullptr);
    EXPECT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(Template().GetDocuments().size(), 1u);
    EXPECT_EQ(m_pFrame->GetChildren().size(), 1u);
}

TEST_F(DocViewTest, DocStringFields)
{
    std::string s;
    const std::pair<CDocTemplate::DocStringIndex, const char*> fields[] = {
        {CDocTemplate::windowTitle, ""},
        {CDocTemplate::docName, "Perl"},
        {CDocTemplate::filterName, "Perl Files (*.pl;*.cgi;*.pm)"},
        {CDocTemplate::filterExt, ".pl;.cgi;.pm"},
        {CDocTemplate::regFileTypeName, "Perl Document"},
    };
    for (const auto& [index, text] : fields)
    {
        EXPECT_TRUE(Template().GetDocString(s, index));
        EXPECT_EQ(s, text) << index;
    }
    // An index outside the known fields still succeeds and has to overwrite s, which held \"Perl
    // Document\" from the loop.
    EXPECT_TRUE(Template().GetDocString(s, static_cast<CDocTemplate::DocStringIndex>(9)));
    EXPECT_EQ(s, "");
}

TEST_F(DocViewTest, ClosingAModifiedDocumentAsks)
{
    struct Case
    {
        int answer;
        bool bClosed;
        int nSaves;
    };
    const Case cases[] = {{IDYES, true, 1}, {IDNO, true, 0}, {IDCANCEL, false, 0}};
    for (const Case& c : cases)
    {
        // The same file serves every row. This works only because each row ends with its document
        // closed; otherwise opening would return the old one.
        const std::string path = MakeFile("close.pl");
        CTestDoc* doc = dynamic_cast<CTestDoc*>(m_pApp->OpenDocumentFile(path.c_str()));
        ASSERT_NE(doc, nullptr);
        doc->SetModifiedFlag(true);
        m_boxes.Clear();
        // The answer is queued before the close because the prompt is answered inside CloseByUser.
        m_boxes.QueueAnswer(c.answer);
        const std::size_t saves = doc->m_saves.size();
        CHeadlessFrameHost* child = m_pHost->ActiveChild();
        ASSERT_NE(child, nullptr);
        child->CloseByUser();
        ASSERT_EQ(m_boxes.Shown().size(), 1u);
        EXPECT_EQ(m_boxes.Shown()[0].text, "Save changes to close.pl?");
        // The mask removes the icon and default-button bits, so only the set of buttons is
        // compared.
        EXPECT_EQ(m_boxes.Shown()[0].type & MB_TYPEMASK, MB_YESNOCANCEL);
        // Asks the template and not doc, since doc may no longer exist once the window has closed.
        // It is used again only in the branch where it is still open.
        const bool bOpen = !Template().GetDocuments().empty();
        EXPECT_EQ(bOpen, !c.bClosed) << c.answer;
        if (bOpen)
        {
            EXPECT_EQ(doc->m_saves.size(), saves);
            // Clearing the flag lets the close below go through without a prompt, so the number of
            // boxes stays at 1.
            doc->SetModifiedFlag(false);
            m_pHost->Click(ID_FILE_CLOSE); // unmodified: closes without asking
            EXPECT_EQ(m_boxes.Shown().size(), 1u);
        }
        RunIdle();
        EXPECT_EQ(g_liveDocs, 0) << c.answer;
        EXPECT_TRUE(m_pFrame->GetChildren().empty());
    }
}

TEST_F(DocViewTest, ExitAsksEveryModifiedDocumentAndCancelKeepsAll)
{
    CTestDoc* a = OpenNew();
    CTestDoc* b = OpenNew();
    ASSERT_TRUE(a && b);
    a->SetModifiedFlag(true);
    b->SetModifiedFlag(true);

    // No for the first, Cancel for the second: nothing closes, the first stays modified.
    m_boxes.QueueAnswer(IDNO);
    m_boxes.QueueAnswer(IDCANCEL);
    m_pHost->Click(ID_APP_EXIT);
    EXPECT_EQ(m_boxes.Shown().size(), 2u);
    EXPECT_EQ(Template().GetDocuments().size(), 2u);
    EXPECT_TRUE(a->IsModified());
    EXPECT_EQ(m_pApp->m_pMainWnd, m_pFrame);
    EXPECT_FALSE(m_system.m_bQuit);

    // Yes saves the first through the save dialog; No leaves the second: all close, the
    // program ends.
    m_boxes.Clear();
    // The first document has never been saved and has no path, so Yes leads on to the save dialog,
    // whose answer is queued below as well.
    m_boxes.QueueAnswer(IDYES);
    m_boxes.QueueAnswer(IDNO);
    const std::string target = (m_dir / "saved.pl").string();
    m_dialogs.QueueFile(target);
    // Closes the window instead of choosing Exit as above; this way asks the same questions.
    m_pHost->CloseByUser();
    EXPECT_EQ(m_boxes.Shown().size(), 2u);
    EXPECT_EQ(m_boxes.Shown()[0].text, "Save changes to Perl1?");
    EXPECT_TRUE(m_system.m_bQuit);
    // The frame clears the application's pointer when it goes, so TearDown does not try to destroy
    // it a second time.
    EXPECT_EQ(m_pApp->m_pMainWnd, nullptr);
    EXPECT_TRUE(Template().GetDocuments().empty());
    // Objects may be deleted by deferred work, so it has to run before the live documents and
    // frames are counted.
    RunDeferred();
    EXPECT_EQ(g_liveDocs, 0);
    EXPECT_TRUE(m_system.Frames().empty());
    EXPECT_EQ(m_pApp->GetRecentFileList()->Paths().front(), target);
}

TEST_F(DocViewTest, SaveProposesTheTitleWithTheDefaultExtension)
{
    CTestDoc* doc = OpenNew();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetTitle(), "Perl1");

    // Cancelled: nothing saved, nothing changed.
    m_dialogs.QueueFileCancel();
    // True means that the command was enabled and handled, not that a file was saved; the dialog
    // was cancelled.
    EXPECT_TRUE(m_pHost->Click(ID_FILE_SAVE));
    ASSERT_EQ(m_dialogs.FileDialogs().size(), 1u);
    // A reference into the recorded list, used only until the next save dialog adds another
    // request.
    const FileDialogRequest& request = m_dialogs.FileDialogs()[0];
    EXPECT_FALSE(request.bOpen);
    EXPECT_EQ(request.initialName, "Perl1.pl");
    EXPECT_EQ(request.title, "Save As");
    // The default extension is given without its dot, while the proposed name \"Perl1.pl\" already
    // carries it.
    EXPECT_EQ(request.defaultExt, "pl");
    ASSERT_GE(request.filters.size(), 2u);
    // The plain template's extension field gives the first pattern; the Perl template
    // rewrites the field for the others.
    EXPECT_EQ(request.filters[0].name, "Perl Files (*.pl;*.cgi;*.pm)");
    EXPECT_EQ(request.filters[0].patterns.front(), "*.pl");
    EXPECT_EQ(request.filters.back().patterns, std::vector<std::string>{"*"});
    EXPECT_TRUE(doc->m_saves.empty());
    EXPECT_EQ(doc->GetPathName(), "");

    // A title is cut before the first of " #%;/\".
    const std::pair<const char*, const char*> titles[] = {
        {"two words", "two.pl"}, {"a#b", "a.pl"}, {"x%y", "x.pl"},
        {"p;q", "p.pl"},         {"d/e", "d.pl"}, {"f\\g", "f.pl"}};
    for (const auto& [title, proposed] : titles)
    {
        doc->SetTitle(title);
        m_dialogs.QueueFileCancel();
        // An empty path makes DoSave ask for a name, and a cancelled dialog makes it return false.
        // \"two words\" is cut at the blank and proposed as \"two.pl\".
        EXPECT_FALSE(doc->DoSave(""));
        EXPECT_EQ(m_dialogs.FileDialogs().back().initialName, proposed) << title;
    }

    // Chosen: saved there, the document takes the name and the recent-file list has it.
    const std::string target = (m_dir / "chosen.pl").string();
    m_dialogs.QueueFile(target);
    doc->SetModifiedFlag(true);
    EXPECT_TRUE(m_pHost->Click(ID_FILE_SAVE_AS));
    // Exactly one entry: none of the cancelled attempts above got as far as OnSaveDocument.
    EXPECT_EQ(doc->m_saves, std::vector<std::string>{target});
    EXPECT_EQ(doc->GetPathName(), target);
    EXPECT_EQ(doc->GetTitle(), "chosen.pl");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(m_pApp->GetRecentFileList()->Paths().front(), target);
    EXPECT_GT(m_system.m_nWaitCursorShows, 0);

    // Save with a path asks nothing; a failing save keeps the name and the modified state.
    const std::size_t dialogs = m_dialogs.FileDialogs().size();
    doc->SetModifiedFlag(true);
    EXPECT_TRUE(m_pHost->Click(ID_FILE_SAVE));
    EXPECT_EQ(m_dialogs.FileDialogs().size(), dialogs);
    EXPECT_EQ(doc->m_saves.size(), 2u);
    doc->m_bFailSave = true;
    doc->SetModifiedFlag(true);
    const std::string other = (m_dir / "other.pl").string();
    m_dialogs.QueueFile(other);
    // The test document fails on purpose after the name was chosen. The new name may be taken over
    // only after a successful save, so the path stays the old one.
    EXPECT_FALSE(doc->DoSave(""));
    EXPECT_EQ(doc->GetPathName(), target);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(DocViewTest, WindowMenuListsTheDocumentsAndTheTitleFollowsTheActiveOne)
{
    EXPECT_EQ(m_pHost->m_strTitle, "Tarnel");
    CTestDoc* a = OpenNew();
    CTestDoc* b = OpenNew();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(m_pHost->m_strTitle, "Tarnel - Perl2");
    EXPECT_EQ(m_pHost->PopupTexts("Window"),
              (std::vector<std::string>{"New Window", "Cascade", "Tile", "Arrange Icons", "-",
                                        "Close All", "-", "1 Perl1", "2 Perl2"}));
    // The ids of the listed windows start at AFX_IDM_FIRST_MDICHILD, so the second entry, the
    // active Perl2, has offset 1.
    EXPECT_EQ(m_pHost->Command(AFX_IDM_FIRST_MDICHILD + 1).nCheck, 1);

    // A modified document is marked in the frame, the child's caption and the list.
    b->SetModifiedFlag(true);
    // SetModifiedFlag alone must refresh the titles; no idle processing runs between the call and
    // these checks.
    EXPECT_EQ(m_pHost->m_strTitle, "Tarnel - Perl2 *");
    EXPECT_EQ(m_pHost->ActiveChild()->m_strTitle, "Perl2 *");
    EXPECT_EQ(m_pHost->PopupTexts("Window").back(), "2 Perl2 *");

    // Choosing the first entry activates it: menu check, title, views told.
    auto* viewA = dynamic_cast<CTestView*>(a->GetViews().front());
    ASSERT_TRUE(m_pHost->ChooseMenuCommand("Window", AFX_IDM_FIRST_MDICHILD));
    EXPECT_EQ(m_pFrame->GetActiveDocument(), a);
    EXPECT_EQ(m_pHost->m_strTitle, "Tarnel - Perl1");
    EXPECT_EQ(viewA->m_activations.back(), true);
    m_pHost->OpenMenu("Window");
    EXPECT_EQ(m_pHost->Command(AFX_IDM_FIRST_MDICHILD).nCheck, 1);
    EXPECT_EQ(m_pHost->Command(AFX_IDM_FIRST_MDICHILD + 1).nCheck, 0);

    // Closing the active one hands over to the other; closing the last shows menu 111.
    b->SetModifiedFlag(false);
    m_pHost->Click(ID_FILE_CLOSE);
    EXPECT_EQ(m_pFrame->GetActiveDocument(), b);
    // Seven fixed entries, separators included, plus the one document left.
    EXPECT_EQ(m_pHost->PopupTexts("Window").size(), 8u);
    m_pHost->Click(ID_FILE_CLOSE);
    EXPECT_EQ(m_pHost->m_strTitle, "Tarnel");
    EXPECT_EQ(m_pFrame->GetShownMenu().GetMenuId(), 111);
    // Menu 111 has no Window popup, so finding none confirms that the document menu is gone.
    EXPECT_TRUE(m_pHost->FindPopup("Window") == nullptr);
}

TEST_F(DocViewTest, DocumentsUpdateTheirViewsAndDropsOpenFiles)
{
    const std::string p1 = MakeFile("one.pl");
    const std::string p2 = MakeFile("two.cgi");
    m_pHost->DropFiles({p1, p2});
    ASSERT_EQ(Template().GetDocuments().size(), 2u);
    CDocument* doc = Template().GetDocuments()[0];
    auto* view = dynamic_cast<CTestView*>(doc->GetViews().front());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->m_nInitialUpdates, 1);
    // A hint of 0 comes from the first update; the 7 below is added to it, while the 8 is not,
    // because this view is named as its sender.
    EXPECT_EQ(view->m_hints, std::vector<LPARAM>{0}); // the initial update's OnUpdate
    doc->UpdateAllViews(nullptr, 7);
    doc->UpdateAllViews(view, 8); // the sender is not told
    EXPECT_EQ(view->m_hints, (std::vector<LPARAM>{0, 7}));
    EXPECT_EQ(view->GetParentFrame(), m_pFrame->GetChildren()[0]);
    // Files are opened in the order they were dropped, so the second one ends up in the active
    // child.
    EXPECT_EQ(m_pHost->ActiveChild()->ViewHost()->GetWindow(),
              Template().GetDocuments()[1]->GetViews()[0]);
}

TEST_F(DocViewTest, PlacementAndBarStateGoThroughTheHost)
{
    WINDOWPLACEMENT wp;
    wp.showCmd = SW_SHOWMAXIMIZED;
    wp.rcNormalPosition = CRect(-20, -10, 500, 400);
    EXPECT_TRUE(m_pFrame->SetWindowPlacement(&wp));
    EXPECT_TRUE(m_pFrame->IsZoomed());
    WINDOWPLACEMENT back;
    EXPECT_TRUE(m_pFrame->GetWindowPlacement(&back));
    // The window is maximised, yet its normal rectangle must come back unchanged, negative corner
    // included.
    EXPECT_EQ(back.rcNormalPosition, wp.rcNormalPosition);
    EXPECT_EQ(back.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));

    m_pFrame->SaveBarState("ControlBars\\State");
    // The section was given with a backslash and is stored with a slash; saving and loading must
    // agree on this for the state to be found again.
    EXPECT_EQ(m_profile.ReadValue("ControlBars/State", "State"), "bars:1");
    m_pFrame->LoadBarState("ControlBars\\State");
    EXPECT_EQ(m_pHost->m_strLoadedBarState, "bars:1");
}

TEST(DocViewCommandLineTest, FilesOptionsAndTheEndOfOptions)
{
    // Created before the application so that the services are in place when its code runs, and
    // removed after it.
    CHeadlessServicesScope services;
    CTestApp app;
    // Options are recognised only up to \"--\", so \"-b.pl\" after it is a file name. A leading
    // slash marks a path, not an option. The first file also becomes m_strFileName.
    app.SetCommandLine({"-nologo", "a.pl", "--", "-b.pl", "/abs/c.pl"});
    CCommandLineInfo info;
    app.ParseCommandLine(info);
    EXPECT_FALSE(info.m_bShowSplash);
    EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FileOpen);
    EXPECT_EQ(info.m_strFileName, "a.pl");
    EXPECT_EQ(info.m_files, (std::vector<std::string>{"a.pl", "-b.pl", "/abs/c.pl"}));

    CCommandLineInfo none;
    // With no arguments the program starts with a new document and shows the splash window.
    app.SetCommandLine({});
    app.ParseCommandLine(none);
    EXPECT_EQ(none.m_nShellCommand, CCommandLineInfo::FileNew);
    EXPECT_TRUE(none.m_bShowSplash);
}

TEST(DocViewRecentFileListTest, MenuTextsAndLimits)
{
    CRecentFileList list(ID_FILE_MRU_FIRST, "Recent File List", "File%d", 2);
    list.Add("/w/a&b.pl");
    list.Add("/x/b.pl");
    // The list holds two, so the third path pushes out the oldest, \"/w/a&b.pl\". Adding
    // \"/x/b.pl\" again below only swaps the order.
    list.Add("/w/c.pl");
    EXPECT_EQ(list.Paths(), (std::vector<std::string>{"/w/c.pl", "/x/b.pl"}));
    list.Add("/x/b.pl");
    EXPECT_EQ(list.Paths(), (std::vector<std::string>{"/x/b.pl", "/w/c.pl"}));
    // A path outside the given folder is shown in full, one inside it without the folder, whether
    // or not that folder ends in a slash. The ampersand before the number makes it the menu's
    // access key.
    EXPECT_EQ(list.GetMenuText(0, "/w"), "&1 /x/b.pl");
    EXPECT_EQ(list.GetMenuText(1, "/w/"), "&2 c.pl");
    list.Add("/w/a&b.pl");
    // An ampersand in a file name is doubled so that the menu shows it instead of underlining the
    // next letter.
    EXPECT_EQ(list.GetMenuText(0, "/w"), "&1 a&&b.pl");
    // An index beyond the list gives an empty text.
    EXPECT_EQ(list.GetMenuText(5, "/w"), "");
}
} // namespace
