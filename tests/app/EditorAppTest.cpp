// The program's start-up and main frame on the headless backend: what a start with and
// without files leaves behind, the bars, the commands offered with and without a document,
// the remembered placement, dropped files, received text and the Help menu.

#include <algorithm>
#include <cstring>

#include "EditorAppHarness.h"
#include "app/AboutDialog.h"
#include "app/ChildFrame.h"
#include "app/HelpCommands.h"
#include "app/MdiClient.h"
#include "framework/DocTemplate.h"
#include "framework/RecentFileList.h"
#include "framework/Resources.h"

namespace
{
// One string is compared both with the name of the held lock and with the window class of the
// document windows, so a change to either on its own fails these tests.
const std::string kInstanceName = "Tarnel:400000:8:0:0";

class EditorAppTest : public CEditorAppFixture
{
protected:
    // Gives the placement as the profile holds it now. A missing entry reads as "(none)", so a
    // test can tell "not written yet" from a written value and a failed comparison prints
    // something readable.
    std::string StoredWindowPos()
    {
        auto value = m_profile.ReadValue("Settings", "WindowPos");
        return value ? *value : "(none)";
    }
};
} // namespace

TEST_F(EditorAppTest, StartWithoutArgumentsShowsTheFrameWithNoDocument)
{
    // Fatal checks are used where later lines depend on the result: Host() is dereferenced
    // throughout, and the template list is indexed once its size is known.
    ASSERT_TRUE(Start({}));
    ASSERT_NE(Host(), nullptr);
    EXPECT_TRUE(OpenPaths().empty());
    EXPECT_TRUE(Host()->m_bVisible);
    EXPECT_EQ(Host()->m_strTitle, "Tarnel");
    EXPECT_EQ(Host()->m_nIcon, 111);
    EXPECT_TRUE(Host()->m_bAcceptFiles);
    EXPECT_EQ(Host()->MenuBar().GetMenuId(), 111);
    EXPECT_EQ(m_system.m_strCompany, "Kestrin");
    EXPECT_EQ(m_pApp->m_nMdiBitmap, 131u);
    ASSERT_NE(m_pApp->GetRecentFileList(), nullptr);
    EXPECT_EQ(m_pApp->GetRecentFileList()->GetSize(), 8);
    ASSERT_EQ(m_pApp->GetDocTemplates().size(), 1u);
    EXPECT_EQ(m_pApp->GetDocTemplates()[0]->GetResourceId(), 112u);
    // The lock of this instance is held for the whole run.
    EXPECT_TRUE(m_services.Instance().IsHeld(kInstanceName));
    EXPECT_EQ(m_pApp->GetInstanceClassName(), kInstanceName);
}

TEST_F(EditorAppTest, StartWithFilesOpensEachAsAPerlDocument)
{
    const std::string a = WriteFile("a.pl", "print 1;\n");
    const std::string b = WriteFile("b.cgi", "print 2;\n");
    const std::string c = WriteFile("c.pm", "1;\n");
    const std::string d = WriteFile("notes.txt", "text\n");
    ASSERT_TRUE(Start({a, b, c, d}));
    std::vector<std::string> paths = OpenPaths();
    // The order of the open documents is not under test here, so the list is sorted to match the
    // expected one, which is already alphabetical: a.pl, b.cgi, c.pm, notes.txt.
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string>{a, b, c, d}));
    EXPECT_EQ(Host()->MDIChildren().size(), 4u);
    // The last file named becomes the active document and gives the frame its title. Its .txt
    // ending makes no difference: it opens like the others.
    EXPECT_EQ(Host()->m_strTitle, "Tarnel - notes.txt");
    // With a document active the frame carries menu 112 in place of 111, the menu it has when
    // nothing is open.
    EXPECT_EQ(Host()->MenuBar().GetMenuId(), 112);
    // Every document window is of the instance's class.
    for (CHeadlessFrameHost* child : Host()->MDIChildren())
        EXPECT_EQ(child->m_strClass, kInstanceName);
    // And the recent-file list has them, newest first.
    ASSERT_EQ(m_pApp->GetRecentFileList()->GetCount(), 4);
    // notes.txt was opened last, so it stands at index 0.
    EXPECT_EQ((*m_pApp->GetRecentFileList())[0], d);
}

TEST_F(EditorAppTest, ModifiedDocumentIsMarkedInTheTitle)
{
    ASSERT_TRUE(Start({WriteFile("m.pl", "x\n")}));
    Frame()->GetActiveDocument()->SetModifiedFlag(true);
    // The title is read after an idle pass, so the mark need not appear inside SetModifiedFlag
    // itself.
    RunIdle();
    EXPECT_EQ(Host()->m_strTitle, "Tarnel - m.pl *");
}

TEST_F(EditorAppTest, StartWithAFileNotThereYetOpensItNewAndTheFirstSaveWritesIt)
{
    // The path is put together by hand because WriteFile would create the file, and this test
    // needs it absent.
    const std::string path = (m_dir / "new.pl").string();
    ASSERT_TRUE(Start({path}));
    ASSERT_EQ(OpenPaths(), std::vector<std::string>{path});
    CDocument* doc = Frame()->GetActiveDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetTitle(), "new.pl");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(m_boxes.Shown().empty());
    EXPECT_FALSE(fs::exists(path)); // nothing written until the user saves
    // A file that does not exist stays out of the recent-file list. The save that creates it also
    // enters it, so the count goes from 0 to 1 below.
    EXPECT_EQ(m_pApp->GetRecentFileList()->GetCount(), 0);
    // Save writes it there without asking for a name.
    EXPECT_TRUE(Host()->Click(ID_FILE_SAVE));
    // The document already has its path from the command line, so a file dialog here would mean
    // that Save had treated it as unnamed.
    EXPECT_TRUE(m_common.FileDialogs().empty());
    EXPECT_TRUE(fs::is_regular_file(path));
    EXPECT_EQ(m_pApp->GetRecentFileList()->GetCount(), 1);
}

TEST_F(EditorAppTest, StartWithAFileWhoseFolderIsMissingOrNotWritableEndsWithTheReason)
{
    const std::string plain = WriteFile("plain", "x\n");
    fs::create_directory(m_dir / "locked");
    // The owner may list and enter the folder but not create entries in it. Looking up new.pl
    // therefore still works and finds nothing, and it is the missing write permission that gives
    // EACCES.
    fs::permissions(m_dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    struct Case
    {
        std::string path;
        int error;
    };
    // Each path fails for a different reason: "gone" does not exist, and "plain" is a regular file
    // used as if it were a folder. The system's error number for each selects the text expected in
    // the message.
    std::vector<Case> cases = {
        {(m_dir / "gone" / "new.pl").string(), ENOENT},
        {plain + "/new.pl", ENOTDIR},
    };
    if (geteuid() != 0) // the superuser writes anywhere
        cases.push_back({(m_dir / "locked" / "new.pl").string(), EACCES});
    for (const Case& c : cases)
    {
        // The boxes pile up over the starts, so they are cleared to let the count of one below
        // speak for this case alone.
        m_boxes.Clear();
        EXPECT_FALSE(Start({c.path})) << c.path;
        EXPECT_TRUE(OpenPaths().empty()) << c.path;
        ASSERT_EQ(m_boxes.Shown().size(), 1u) << c.path;
        EXPECT_NE(m_boxes.Shown()[0].text.find(c.path), std::string::npos);
        // The expected wording comes from strerror, so the test does not depend on how the
        // platform phrases its errors.
        EXPECT_NE(m_boxes.Shown()[0].text.find(std::strerror(c.error)), std::string::npos)
            << m_boxes.Shown()[0].text;
    }
    fs::permissions(m_dir / "locked", fs::perms::owner_all);
}

TEST_F(EditorAppTest, OpenDialogStartsInTheActiveDocumentsFolderOrTheStartFolder)
{
    fs::create_directory(m_dir / "sub");
    const std::string a = WriteFile("sub/a.pl", "1;\n");
    ASSERT_TRUE(Start({}));
    // The answer has to be queued before the click, because the dialog runs inside the command.
    // Even a cancelled dialog is recorded, and its starting folder can be read afterwards.
    m_common.QueueFileCancel();
    EXPECT_TRUE(Host()->Click(ID_FILE_OPEN));
    ASSERT_EQ(m_common.FileDialogs().size(), 1u);
    EXPECT_EQ(m_common.FileDialogs()[0].initialDir, fs::current_path().string());
    // Opening sub/a.pl makes it the active document, so the second dialog should start in "sub"
    // although the current directory has not changed.
    ASSERT_NE(m_pApp->OpenDocumentFile(a.c_str()), nullptr);
    m_common.QueueFileCancel();
    EXPECT_TRUE(Host()->Click(ID_FILE_OPEN));
    ASSERT_EQ(m_common.FileDialogs().size(), 2u);
    EXPECT_EQ(m_common.FileDialogs()[1].initialDir, (m_dir / "sub").string());
}

TEST_F(EditorAppTest, OneFileReachedTwiceIsOneDocument)
{
    const std::string a = WriteFile("a.pl", "1;\n");
    // The link leads back to the test folder itself, so "again/a.pl" and "a.pl" are two spellings
    // of one file.
    fs::create_directory_symlink(m_dir, m_dir / "again");
    // Also a file not made yet, named twice.
    const std::string fresh = (m_dir / "fresh.pl").string();
    ASSERT_TRUE(Start(
        {a, (m_dir / "again" / "a.pl").string(), fresh, (m_dir / "again" / "fresh.pl").string()}));
    // Four arguments leave two documents, each under the path it was first named by. For fresh.pl
    // there is no file on disk to compare, so the match has to come from the path, with the link
    // in its folder resolved.
    EXPECT_EQ(OpenPaths(), (std::vector<std::string>{a, fresh}));
    EXPECT_EQ(Host()->MDIChildren().size(), 2u);
}

TEST_F(EditorAppTest, SplashShowsUnlessTheCommandLineSaysNologo)
{
    ASSERT_TRUE(Start({}));
    ASSERT_NE(CSplashWindow::GetSplash(), nullptr);
    auto* popup = m_services.Popups().Find(CSplashWindow::GetSplash());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->pOwner, Frame());
    // The first key press only takes the splash away.
    EXPECT_TRUE(Host()->PressKey('N', true));
    EXPECT_EQ(CSplashWindow::GetSplash(), nullptr);
    EXPECT_TRUE(OpenPaths().empty());

    // The second start replaces the first within the same test. GetSplash is static, so a null
    // result also shows that no splash from the earlier run is left behind.
    ASSERT_TRUE(Start({"--nologo"}));
    EXPECT_EQ(CSplashWindow::GetSplash(), nullptr);
}

TEST_F(EditorAppTest, SplashGoesWithTheMainFrame)
{
    ASSERT_TRUE(Start({}));
    ASSERT_NE(CSplashWindow::GetSplash(), nullptr);
    Stop();
    EXPECT_EQ(CSplashWindow::GetSplash(), nullptr);
    // The popup list belongs to the fixture's services, not to the program, so it can still be
    // read after Stop. An empty list means the window itself went, not just the pointer to it.
    EXPECT_TRUE(m_services.Popups().Live().empty());
}

TEST_F(EditorAppTest, BarsAreTheToolbarAndTheSixPanes)
{
    ASSERT_TRUE(Start({"--nologo"}));
    const auto* toolBar = Host()->ToolBar(AFX_IDW_TOOLBAR);
    ASSERT_NE(toolBar, nullptr);
    // Masking first means that these three bits must be set while other style bits are ignored.
    EXPECT_EQ(toolBar->style & (CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC),
              CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
    EXPECT_EQ(Host()->m_dwDocking, CBRS_ALIGN_ANY);
    const ToolbarResource* resource = FindToolbarResource(111);
    ASSERT_NE(resource, nullptr);
    // The expected count comes from the toolbar resource, so adding a button there does not break
    // this line. The first and last tooltips then pin the two ends of the bar.
    ASSERT_EQ(toolBar->buttons.size(), static_cast<std::size_t>(resource->count));
    EXPECT_EQ(toolBar->buttons[0].tooltip, "New");
    EXPECT_EQ(toolBar->buttons.back().tooltip, "About");

    const auto* statusBar = Host()->StatusBar();
    ASSERT_NE(statusBar, nullptr);
    std::vector<UINT> panes;
    for (const StatusPaneInfo& pane : statusBar->panes)
        panes.push_back(pane.id);
    // The panes are compared as a sequence, so their order counts as well as their presence. Id 0
    // is the message pane, whose text is followed below.
    EXPECT_EQ(panes,
              (std::vector<UINT>{0, ID_INDICATOR_CRLF, ID_INDICATOR_POSITION, ID_INDICATOR_ENCODING,
                                 ID_INDICATOR_PROBLEMS, ID_INDICATOR_CAPS, ID_INDICATOR_NUM,
                                 ID_INDICATOR_SCRL}));
    EXPECT_EQ(Host()->PaneText(0), "Ready");
    Host()->Hover(ID_FILE_OPEN);
    EXPECT_EQ(Host()->PaneText(0), "Open an existing document");
    Host()->Hover(ID_WINDOW_CASCADE);
    EXPECT_EQ(Host()->PaneText(0), "Arrange windows so they overlap");
    // Hovering over id 0 means no command is under the pointer, and the pane has to fall back to
    // its resting text rather than keep the last prompt.
    Host()->Hover(0);
    EXPECT_EQ(Host()->PaneText(0), "Ready");
}

TEST_F(EditorAppTest, CommandsOfferedWithAndWithoutADocument)
{
    // The table's true and false become 1 and 0 as int, so -1 cannot be mistaken for either.
    constexpr int kAny = -1; // decided by the view's own rules (a selection, an undo record)
    struct Case
    {
        UINT id;
        int nWithout; // enabled with no document open
        int nWith;    // enabled with one open
    };
    const Case cases[] = {
        {ID_FILE_NEW, true, true},              // New
        {ID_FILE_OPEN, true, true},             // Open
        {ID_FILE_PRINT_SETUP, true, true},      // Print Setup
        {ID_APP_ABOUT, true, true},             // About
        {ID_HELP_FINDER, true, true},           // Help
        {ID_HELP_PERL, true, true},             // Perl help
        {ID_EDIT_COPY, false, kAny},            // Copy: the view's, after its selection
        {ID_EDIT_CUT, false, kAny},             // Cut: likewise
        {ID_EDIT_PASTE, false, kAny},           // Paste: the view's, after the clipboard
        {ID_EDIT_UNDO, false, kAny},            // Undo: the view's, after its history
        {ID_FILE_SAVE, false, true},            // Save
        {ID_FILE_SAVE_AS, false, true},         // Save As
        {ID_FILE_CLOSE, false, true},           // Close
        {ID_CONVERT_LINE_ENDINGS, false, true}, // Convert Line Endings
        {ID_GOTO_LINE, false, true},            // Go To
        {ID_SET_TABS, false, true},             // Set Tabs
        {ID_WINDOW_CASCADE, false, false},      // Cascade: not for tabs, the first start's
        {ID_WINDOW_TILE_HORZ, false, false},    // Tile
        {ID_WINDOW_ARRANGE, false, false},      // Arrange Icons
        {ID_VIEW_WORKSPACE, true, true},        // the Workspace pane
        {ID_VIEW_OUTPUT, true, true},           // the Output pane
        {ID_FIND_PREVIOUS_STRING, false, true}, // Find Previous String: the view's
        {ID_FIND_NEXT_STRING, false, true},     // Find Next String
        {ID_MATCH_BRACKET, false, true},        // Match Bracket: the view's
        {ID_READ_ONLY, false, true},            // Read Only: the document's
        {ID_CHECK_SYNTAX, false, true},         // the Perl tools need a document
        {ID_STOP_TOOL, false, false},           // Stop: only while a tool runs
        {ID_BLANK_BUTTON, false, false},        // the toolbar's blank button
    };
    // Pass 0 starts without a document and pass 1 with one. Each is a fresh start, so no command
    // state carries over from one to the other.
    for (int pass = 0; pass < 2; ++pass)
    {
        const bool bWith = pass == 1;
        ASSERT_TRUE(Start(bWith ? std::vector<std::string>{"--nologo", WriteFile("w.pl", "1;\n")}
                                : std::vector<std::string>{"--nologo"}));
        RunIdle(); // the toolbar's buttons
        // Menu items are refreshed when their popup opens. Without this the host could still show
        // a state from before the document was opened, and the comparison with the handlers'
        // answer would fail.
        for (const auto& popup : Host()->MenuBar().Items())
            Host()->OpenMenu(popup.text); // the menu items, as each popup opens
        for (const Case& c : cases)
        {
            const int expected = bWith ? c.nWith : c.nWithout;
            if (expected == kAny)
                continue;
            // A new object for each command keeps one handler's answer from leaking into the next.
            // This asks the frame directly, apart from what a menu or button shows.
            CCmdUI ui(c.id);
            Frame()->UpdateCmdUI(ui);
            EXPECT_EQ(ui.m_bEnabled, expected == 1)
                << c.id << (bWith ? " with" : " without") << " a document";
            // A command may have no menu item or button on the host, and then there is no
            // displayed state to compare. Where there is one, it has to agree with the handler's
            // answer.
            if (Host()->Command(c.id).bKnown)
            {
                EXPECT_EQ(Host()->IsCommandEnabled(c.id), ui.m_bEnabled) << c.id;
            }
        }
        // Without a document the frame's own menu offers neither Save nor the Edit menu.
        EXPECT_EQ(Host()->FindPopup("Edit") != nullptr, bWith);
        EXPECT_EQ(Host()->MenuBar().FindCommand(ID_FILE_SAVE) != nullptr, bWith);
    }
}

TEST_F(EditorAppTest, WindowPosIsWrittenOnCloseAndAppliedOnTheNextStart)
{
    struct Case
    {
        CRect normal;
        int showState;
        const char* stored;
    };
    // In the stored text the second field is the show state and the last four are the normal
    // rectangle: left, top, right, bottom. So 10:20:810:620 is a window 800 by 600 at (10, 20).
    // The first field is 2 for the window closed maximised and 0 for the others. Negative
    // coordinates must survive the round trip.
    const Case cases[] = {
        {CRect(10, 20, 810, 620), SW_SHOWNORMAL, "0:1:-1:-1:-1:-1:10:20:810:620"},
        {CRect(-40, -30, 600, 450), SW_SHOWNORMAL, "0:1:-1:-1:-1:-1:-40:-30:600:450"},
        {CRect(100, 50, 900, 650), SW_SHOWMAXIMIZED, "2:3:-1:-1:-1:-1:100:50:900:650"},
        // Minimised from maximised: it comes back maximised.
        {CRect(30, 40, 830, 640), SW_SHOWMINIMIZED, "0:2:-1:-1:-1:-1:30:40:830:640"},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(Start({"--nologo"}));
        // The start above has already applied the placement stored by the previous case, so both
        // values are set again before the close writes them.
        Host()->m_rcNormal = c.normal;
        Host()->m_nShowState = c.showState;
        Frame()->OnClose();
        EXPECT_EQ(StoredWindowPos(), c.stored);
        // The same close also stores the state of the control bars, under a section of its own.
        EXPECT_NE(m_profile.ReadValue("ControlBars/State", "State"), std::nullopt);

        // The next start comes at the stored rectangle; one closed maximised comes back so.
        Start({"--nologo"});
        EXPECT_EQ(Host()->m_rcNormal, c.normal);
        // A window closed while minimised, stored as 0:2, comes back at normal size, so the
        // program does not start out of sight.
        EXPECT_EQ(Host()->m_nShowState,
                  c.showState == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL)
            << c.stored;
    }
    // This has the same rectangle and show state as the last case, but with 2 in the first field.
    // That field alone turns the result from normal, for 0:2, into maximised, for 2:2.
    m_profile.WriteValue("Settings", "WindowPos", "2:2:-1:-1:-1:-1:30:40:830:640");
    Start({"--nologo"});
    EXPECT_EQ(Host()->m_nShowState, SW_SHOWMAXIMIZED);
    m_profile.WriteValue("Settings", "WindowPos", "2:3:-1:-1:-1:-1:100:50:900:650");
    // A start asked to come up maximised does.
    Stop();
    // The program is built by hand here because m_nCmdShow has to be set before InitInstance reads
    // it.
    m_pApp = std::make_unique<CEditorApp>();
    m_pApp->m_nCmdShow = SW_SHOWMAXIMIZED;
    m_pApp->SetCommandLine({"--nologo"});
    ASSERT_TRUE(m_pApp->InitInstance());
    EXPECT_EQ(Host()->m_nShowState, SW_SHOWMAXIMIZED);
    // Coming up maximised must not lose the normal rectangle: it is still the stored one,
    // 100:50:900:650, ready for when the user restores the window.
    EXPECT_EQ(Host()->m_rcNormal, cases[2].normal);
}

TEST_F(EditorAppTest, UnreadableWindowPosKeepsTheDefaultPlacement)
{
    // A usable value has ten numbers separated by colons. The third entry stops after nine, the
    // fourth has ten fields but no numbers, and the last has the right numbers with the wrong
    // separator.
    const char* values[] = {"", "1:2:3", "0:1:-1:-1:-1:-1:10:20:810", "a:b:c:d:e:f:g:h:i:j",
                            "0;1;-1;-1;-1;-1;10;20;810;620"};
    for (const char* value : values)
    {
        m_profile.WriteValue("Settings", "WindowPos", value);
        ASSERT_TRUE(Start({"--nologo"}));
        // A value that fails is dropped as a whole. The nine-number entry has a readable left and
        // top, 10 and 20, yet neither is used.
        EXPECT_EQ(Host()->m_rcNormal, CRect(0, 0, 800, 600)) << value;
    }
}

TEST_F(EditorAppTest, PlacementIsKeptEvenWhenTheUserCancelsTheClosing)
{
    ASSERT_TRUE(Start({"--nologo", WriteFile("k.pl", "1;\n")}));
    Frame()->GetActiveDocument()->SetModifiedFlag(true);
    Host()->m_rcNormal = CRect(5, 6, 705, 506);
    // Closing with a modified document asks the user first, so the answer must be waiting before
    // CloseByUser runs.
    m_boxes.QueueAnswer(IDCANCEL);
    Host()->CloseByUser();
    // The placement is stored even though the closing was called off, so writing it must not
    // depend on the user's answer.
    EXPECT_EQ(StoredWindowPos(), "0:1:-1:-1:-1:-1:5:6:705:506");
    EXPECT_NE(m_pApp->m_pMainWnd, nullptr); // still open
    EXPECT_EQ(OpenPaths().size(), 1u);
}

// Without a normal end (a crash, a kill) the placement and the panes are still those the user
// left: each change is written a moment after the last one, once.
TEST_F(EditorAppTest, LayoutIsWrittenSoonAfterTheUserChangesIt)
{
    ASSERT_TRUE(Start({"--nologo"}));
    // A timer left over from the start would make the count below pass by itself. Erasing it ties
    // the check to the two moves that follow.
    Host()->m_timers.erase(kLayoutSaveTimerId);
    Host()->PlaceByUser(CRect(15, 25, 815, 625));
    // A second move before the timer fires leaves one timer and one write, and that write holds
    // the last rectangle, 20:30:820:630, not the first.
    Host()->PlaceByUser(CRect(20, 30, 820, 630));
    ASSERT_EQ(Host()->m_timers.count(kLayoutSaveTimerId), 1u);
    EXPECT_EQ(Host()->m_timers[kLayoutSaveTimerId], kLayoutSaveDelayMs);
    // Nothing is stored until the timer fires, so a drag with many steps does not write the
    // profile at each one.
    EXPECT_EQ(StoredWindowPos(), "(none)");
    Host()->FireTimer(kLayoutSaveTimerId);
    EXPECT_EQ(StoredWindowPos(), "0:1:-1:-1:-1:-1:20:30:820:630");
    EXPECT_EQ(Host()->m_timers.count(kLayoutSaveTimerId), 0u); // once

    Host()->PlaceByUser(CRect(20, 30, 820, 630), SW_SHOWMAXIMIZED);
    Host()->MoveDockPane(ID_VIEW_OUTPUT, AFX_IDW_DOCKBAR_RIGHT, true);
    // A single firing writes both changes, the frame's placement and the moved pane.
    Host()->FireTimer(kLayoutSaveTimerId);
    EXPECT_EQ(StoredWindowPos(), "2:3:-1:-1:-1:-1:20:30:820:630");
    const auto output = m_profile.ReadValue("Settings", "OutputPane");
    ASSERT_TRUE(output.has_value());
    // The first field is the dock bar the pane was moved to.
    EXPECT_EQ(*output, std::to_string(AFX_IDW_DOCKBAR_RIGHT) + ":1:0");
}

TEST_F(EditorAppTest, DroppedFilesOpen)
{
    ASSERT_TRUE(Start({"--nologo"}));
    const std::string a = WriteFile("d1.pl", "1;\n");
    const std::string b = WriteFile("d2.pm", "2;\n");
    Host()->DropFiles({a, b});
    std::vector<std::string> paths = OpenPaths();
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string>{a, b}));
}

TEST_F(EditorAppTest, HandedOverFilesOpenAndBringTheFrameForward)
{
    ASSERT_TRUE(Start({"--nologo"}));
    // The start may already have brought the frame forward, so the count is taken here and the
    // check is for a rise, not for a fixed number.
    const int fronts = Host()->m_nFronts;
    const std::string a = WriteFile("h.pl", "1;\n");
    m_pApp->OnInstanceMessage(InstanceMessage{{a}, ""});
    EXPECT_EQ(OpenPaths(), std::vector<std::string>{a});
    EXPECT_GT(Host()->m_nFronts, fronts);
}

TEST_F(EditorAppTest, AHandedOverFileNotThereYetOpensNewAsOnTheCommandLine)
{
    ASSERT_TRUE(Start({"--nologo"}));
    const std::string path = (m_dir / "later.pl").string();
    // Handing over a missing file follows the rule of the command line: it opens as a new
    // document, with no message and nothing created on disk.
    m_pApp->OnInstanceMessage(InstanceMessage{{path}, ""});
    EXPECT_EQ(OpenPaths(), std::vector<std::string>{path});
    EXPECT_TRUE(m_boxes.Shown().empty());
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(EditorAppTest, NewOpensANewDocumentBesideTheFilesAtTheStartAndFromALaterStart)
{
    const std::string a = WriteFile("a.pl", "1;\n");
    ASSERT_TRUE(Start({"--nologo", "--new", a}));
    EXPECT_EQ(Host()->MDIChildren().size(), 2u);
    ASSERT_NE(PerlDocAt(a), nullptr);
    // A document without a file is found by the empty path. The fatal check comes first because
    // the next line dereferences the result.
    ASSERT_NE(PerlDocAt(""), nullptr);
    EXPECT_EQ(PerlDocAt("")->GetTitle(), "Perl1");

    // What a later start "tarnel --new" sends: one more, brought to the front.
    InstanceMessage message;
    message.m_bNewDocument = true;
    // The message goes to the lock name of the running program itself, so it takes the route a
    // second start would use instead of calling the handler directly.
    ASSERT_TRUE(m_services.Instance().SendToInstance(m_pApp->GetInstanceLockName(), message));
    EXPECT_EQ(Host()->MDIChildren().size(), 3u);
    // The numbering of new documents goes on from the one made at the start, so this one is Perl2,
    // and its title shows that it became the active document.
    EXPECT_EQ(Host()->m_strTitle, "Tarnel - Perl2");
    EXPECT_TRUE(m_boxes.Shown().empty());
}

TEST_F(EditorAppTest, ReceivedTextIsShownUpToItsStatedLength)
{
    ASSERT_TRUE(Start({"--nologo"}));
    const char text[] = "hello there\0hidden";
    COPYDATASTRUCT data;
    data.lpData = text;
    // A length of 5 ends inside the text with no terminator in reach, so the length alone must
    // stop the reading. The full size is 19 bytes and takes in the zero after "there", where the
    // text ends, so "hidden" is not shown.
    for (DWORD length : {5u, static_cast<DWORD>(sizeof text)})
    {
        data.cbData = length;
        // The handler returns false even though it has shown the text, and it accepts a null
        // sender.
        EXPECT_FALSE(Frame()->OnCopyData(nullptr, &data));
    }
    ASSERT_EQ(m_boxes.Shown().size(), 2u);
    EXPECT_EQ(m_boxes.Shown()[0].text, "hello");
    EXPECT_EQ(m_boxes.Shown()[1].text, "hello there");
    EXPECT_EQ(m_boxes.Shown()[1].type, MB_OK);
}

TEST_F(EditorAppTest, HelpMenuCommandsReachTheHelpFilesAndTheAboutBox)
{
    ASSERT_TRUE(Start({"--nologo"}));
    // The program lives where no help was installed; the user cancels the search.
    m_common.QueueFileCancel();
    EXPECT_TRUE(Host()->Click(ID_HELP_FINDER));
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(m_boxes.Shown()[0].text, "Error 2 Opening Openings File: help.html");
    ASSERT_EQ(m_common.FileDialogs().size(), 1u);
    EXPECT_EQ(m_common.FileDialogs()[0].initialName, "help.html");

    const std::string perlHelp = WriteFile("perlhelp.html", "<html></html>");
    m_common.QueueFile(perlHelp);
    EXPECT_TRUE(Host()->Click(ID_HELP_PERL));
    // The file the user picked is the one opened, and the count of boxes on the next line stays at
    // 1, so this second search raised no message of its own.
    EXPECT_EQ(m_services.Process().m_opened.back(), perlHelp);
    EXPECT_EQ(m_boxes.Shown().size(), 1u);

    // The About box is modal, so its script has to be queued before the command that runs it.
    m_dialogs.Queue(CDialogScript(IDD_ABOUTBOX).Click(kDialogOkId));
    EXPECT_TRUE(Host()->Click(ID_APP_ABOUT));
    ASSERT_EQ(m_dialogs.Runs().size(), 1u);
    // The comparison is exact and includes the two spaces at the end of the text.
    EXPECT_EQ(m_dialogs.Runs()[0].initial.at(IDC_ABOUT_VERSION).text, "1.2.2.25  ");
}

TEST_F(EditorAppTest, BackgroundIsTiledBehindTheDocumentWindows)
{
    ASSERT_TRUE(Start({"--nologo"}));
    CMdiClient& client = Frame()->GetMdiClient();
    EXPECT_TRUE(client.IsTiled());
    EXPECT_EQ(client.GetBitmapSize(), CSize(72, 72));
    CHeadlessWindowHost* area = Host()->MDIClientHost();
    ASSERT_NE(area, nullptr);
    // Drawing calls from the start are dropped, so the count below covers one painting.
    area->m_log->Clear();
    Host()->PaintMDIClient();
    int blits = 0;
    for (const CHeadlessDrawCall& call : area->m_log->calls)
        blits += call.kind == CHeadlessDrawCall::Blit;
    const CRect rc = client.GetClientRect();
    // Adding 71 before dividing by 72 rounds up, so a partly visible tile at the right or bottom
    // edge counts too. An area of 800 by 600 would need 871 / 72 = 12 columns and 671 / 72 = 9
    // rows, 108 blits.
    EXPECT_EQ(blits, ((rc.Width() + 71) / 72) * ((rc.Height() + 71) / 72));
}
