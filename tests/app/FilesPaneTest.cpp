// The Files pane in the whole program: the project folder as a tree read one opened folder at
// a time, files opened from it, the active document's file chosen, changes other programs
// make in the open folders followed, and the context menu's new, rename, trash and copy.

#include <sys/stat.h>

#include "EditorAppHarness.h"
#include "app/FilesPane.h"
#include "resources/CommandIds.h"

namespace
{
class FilesPaneTest : public CEditorAppFixture
{
protected:
    void SetUp() override
    {
        CEditorAppFixture::SetUp();
        m_pDataHome =
            std::make_unique<CScopedEnvironment>("XDG_DATA_HOME", (m_dir / "data").c_str());
        // The fixture: a project with a module folder, build output and hidden files.
        fs::create_directories(m_dir / "project/lib/Shelf");
        fs::create_directories(m_dir / "project/blib/lib");
        fs::create_directories(m_dir / "project/.git");
        Write("project/Makefile.PL", "use ExtUtils::MakeMaker;\n");
        Write("project/lib/Shelf.pm", "package Shelf;\n1;\n");
        Write("project/lib/Shelf/Book.pm", "package Shelf::Book;\n1;\n");
        Write("project/.perltidyrc", "-l=100\n");
        Write("project/t.pl", "print 1;\n");
    }
    void TearDown() override
    {
        CEditorAppFixture::TearDown();
        m_pDataHome.reset();
    }
    std::string Write(const std::string& name, const std::string& bytes)
    {
        return WriteFile(name, bytes);
    }
    std::string Project(const std::string& name = "") const
    {
        return (m_dir / "project").string() + (name.empty() ? "" : "/" + name);
    }
    // Starts on project/t.pl with the pane shown.
    void StartWithPane()
    {
        ASSERT_TRUE(Start({"--nologo", Project("t.pl")}));
        ASSERT_TRUE(Host()->Click(ID_VIEW_FILES));
        RunIdle();
    }
    CFilesPane& Pane() const { return Frame()->GetFilesPane(); }
    CHeadlessFrameHost::DockPaneRecord& Record() const { return *Host()->DockPane(ID_VIEW_FILES); }
    int RowOf(const std::string& name) const { return Pane().GetTree().FindRow(Project(name)); }
    std::vector<std::string> Watched() { return m_services.FileWatch().Watched(); }
    bool IsWatched(const std::string& folder)
    {
        const auto w = Watched();
        return std::find(w.begin(), w.end(), folder) != w.end();
    }
    void Choose(int row, UINT command)
    {
        m_menus.QueueChoice(command);
        ASSERT_TRUE(Host()->OpenPaneContextMenu(ID_VIEW_FILES, row));
    }

    std::unique_ptr<CScopedEnvironment> m_pDataHome;
};
} // namespace

TEST_F(FilesPaneTest, ShowsTheProjectFolderAsATreeReadOneOpenedFolderAtATime)
{
    StartWithPane();
    ASSERT_NE(Host()->DockPane(ID_VIEW_FILES), nullptr);
    EXPECT_EQ(Record().dockBarId, AFX_IDW_DOCKBAR_LEFT);
    EXPECT_TRUE(Record().bVisible);
    EXPECT_EQ(Pane().GetTree().GetRoot(), Project());
    EXPECT_EQ(Record().rows, (std::vector<std::string>{"\xE2\x96\xB8 blib/", "\xE2\x96\xB8 lib/",
                                                       "  Makefile.PL", "  t.pl"}));
    EXPECT_EQ(Record().dimmed, (std::vector<bool>{true, false, false, false}));
    // The active document's file is the chosen row.
    EXPECT_EQ(Record().selected, 3);
    // Only the folder shown is watched: the closed ones are neither read nor watched.
    EXPECT_TRUE(IsWatched(Project()));
    EXPECT_FALSE(IsWatched(Project("lib")));
    EXPECT_FALSE(Pane().GetTree().NodeAt(RowOf("lib"))->bRead);
    EXPECT_FALSE(Pane().GetTree().NodeAt(RowOf("blib"))->bRead);

    // Enter opens a folder (read now, watched from now), again closes it.
    ASSERT_TRUE(Host()->ActivatePaneRow(ID_VIEW_FILES, 1, true));
    EXPECT_EQ(Record().rows, (std::vector<std::string>{"\xE2\x96\xB8 blib/", "\xE2\x96\xBE lib/",
                                                       "  \xE2\x96\xB8 Shelf/", "    Shelf.pm",
                                                       "  Makefile.PL", "  t.pl"}));
    EXPECT_TRUE(IsWatched(Project("lib")));
    EXPECT_FALSE(IsWatched(Project("lib/Shelf")));
    // Right opens, Left closes, Left on an entry goes to its folder.
    Host()->SelectDockPaneRow(ID_VIEW_FILES, 2);
    EXPECT_TRUE(Host()->PressPaneKey(ID_VIEW_FILES, VK_RIGHT));
    EXPECT_EQ(Record().rows[3], "      Book.pm");
    Host()->SelectDockPaneRow(ID_VIEW_FILES, 3);
    EXPECT_TRUE(Host()->PressPaneKey(ID_VIEW_FILES, VK_LEFT));
    EXPECT_EQ(Record().selected, 2);
    EXPECT_TRUE(Host()->PressPaneKey(ID_VIEW_FILES, VK_LEFT));
    EXPECT_EQ(Record().rows.size(), 6u);
    EXPECT_FALSE(IsWatched(Project("lib/Shelf")));
    EXPECT_FALSE(Host()->PressPaneKey(ID_VIEW_FILES, VK_DOWN)); // the list's own

    // Hidden names on request, from the context menu (a check mark).
    Choose(0, ID_FILES_SHOW_HIDDEN);
    EXPECT_EQ(Record().rows[0], "\xE2\x96\xB8 .git/");
    EXPECT_TRUE(Record().dimmed[0]);
    EXPECT_NE(std::find(Record().rows.begin(), Record().rows.end(), "  .perltidyrc"),
              Record().rows.end());
    m_menus.QueueChoice(0);
    ASSERT_TRUE(Host()->OpenPaneContextMenu(ID_VIEW_FILES, 0));
    const CMenuItem& shown = m_menus.Shown().back().popup;
    auto item = [&](UINT id)
    {
        for (const CMenuItem& i : shown.items)
            if (i.id == id)
                return i;
        return CMenuItem{};
    };
    EXPECT_EQ(item(ID_FILES_SHOW_HIDDEN).nCheck, 1);
    EXPECT_TRUE(item(ID_FILES_OPEN).flags & MIF_GRAYED); // a folder
    EXPECT_FALSE(item(ID_FILES_DELETE).flags & MIF_GRAYED);

    // Hidden, the pane watches nothing.
    ASSERT_TRUE(Host()->Click(ID_VIEW_FILES));
    RunIdle();
    EXPECT_FALSE(IsWatched(Project()));
}

TEST_F(FilesPaneTest, FollowsFilesMadeRenamedAndRemovedByOtherPrograms)
{
    StartWithPane();
    ASSERT_TRUE(Host()->ActivatePaneRow(ID_VIEW_FILES, RowOf("lib"), true));
    // Another program works in the open folder and in a closed one.
    Write("project/lib/Added.pm", "1;\n");
    fs::rename(Project("Makefile.PL"), Project("Build.PL"));
    fs::remove(Project("lib/Shelf.pm"));
    Write("project/blib/lib/Built.pm", "1;\n");
    EXPECT_EQ(m_services.FileWatch().Trigger(Project("lib")), 1);
    EXPECT_EQ(m_services.FileWatch().Trigger(Project()), 1);
    EXPECT_EQ(Record().rows, (std::vector<std::string>{"\xE2\x96\xB8 blib/", "\xE2\x96\xBE lib/",
                                                       "  \xE2\x96\xB8 Shelf/", "    Added.pm",
                                                       "  Build.PL", "  t.pl"}));
    EXPECT_EQ(m_services.FileWatch().Trigger(Project("blib")), 0);

    // A folder that went with what was open in it: nothing is left of it.
    fs::remove_all(Project("lib"));
    m_services.FileWatch().Trigger(Project());
    EXPECT_EQ(Record().rows,
              (std::vector<std::string>{"\xE2\x96\xB8 blib/", "  Build.PL", "  t.pl"}));
    EXPECT_FALSE(IsWatched(Project("lib")));
}

TEST_F(FilesPaneTest, OpensFilesAndListsOddEntriesWithoutWaiting)
{
    Write("project/odd\xff.pl", "print 2;\n");
    ASSERT_EQ(::mkfifo(Project("pipe").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(Project("closed").c_str(), 0000), 0);
    StartWithPane();
    const int odd = RowOf("odd\xff.pl");
    ASSERT_GE(odd, 0);
    EXPECT_EQ(Record().rows[static_cast<std::size_t>(odd)], "  odd\xff.pl");
    ASSERT_TRUE(Host()->ActivatePaneRow(ID_VIEW_FILES, odd, true));
    EXPECT_NE(PerlDocAt(Project("odd\xff.pl")), nullptr);
    RunIdle();
    EXPECT_EQ(Record().selected, RowOf("odd\xff.pl"));

    // A FIFO is no document: said so, nothing waits for a writer.
    ASSERT_TRUE(Host()->ActivatePaneRow(ID_VIEW_FILES, RowOf("pipe"), true));
    ASSERT_FALSE(m_boxes.Shown().empty());
    EXPECT_EQ(m_boxes.Shown().back().text, Project("pipe") + " is not a regular file.");
    EXPECT_EQ(PerlDocAt(Project("pipe")), nullptr);

    if (::geteuid() != 0)
    {
        const int closed = RowOf("closed");
        ASSERT_TRUE(Host()->ActivatePaneRow(ID_VIEW_FILES, closed, true));
        EXPECT_EQ(Record().rows[static_cast<std::size_t>(closed)],
                  "\xE2\x96\xBE closed/  (Permission denied)");
    }
    ::chmod(Project("closed").c_str(), 0700);
}

TEST_F(FilesPaneTest, ContextMenuMakesRenamesTrashesAndCopies)
{
    StartWithPane();
    // New File in a folder: it opens, and is opened as a document.
    m_dialogs.Queue(
        CDialogScript(IDD_FILES_NEW_FILE).Type(IDC_ENTRY_NAME, "New.pm").Click(kDialogOkId));
    Choose(RowOf("lib"), ID_FILES_NEW_FILE);
    EXPECT_TRUE(fs::is_regular_file(Project("lib/New.pm")));
    EXPECT_EQ(Record().selected, RowOf("lib/New.pm"));
    EXPECT_NE(PerlDocAt(Project("lib/New.pm")), nullptr);
    // New Folder beside a file goes in the file's folder.
    m_dialogs.Queue(
        CDialogScript(IDD_FILES_NEW_FOLDER).Type(IDC_ENTRY_NAME, "t").Click(kDialogOkId));
    Choose(RowOf("t.pl"), ID_FILES_NEW_FOLDER);
    EXPECT_TRUE(fs::is_directory(Project("t")));
    // A name that is taken, or none: a message, nothing replaced.
    m_dialogs.Queue(
        CDialogScript(IDD_FILES_NEW_FILE).Type(IDC_ENTRY_NAME, "t.pl").Click(kDialogOkId));
    Choose(RowOf("t.pl"), ID_FILES_NEW_FILE);
    EXPECT_EQ(m_boxes.Shown().back().text, Project("t.pl") + " could not be made: File exists.");
    EXPECT_EQ(fs::file_size(Project("t.pl")), 9u);

    // F2 renames, never over another entry.
    Host()->SelectDockPaneRow(ID_VIEW_FILES, RowOf("Makefile.PL"));
    m_dialogs.Queue(CDialogScript(IDD_FILES_RENAME)
                        .Inspect([](const CScriptedDialogHost& dlg)
                                 { EXPECT_EQ(dlg.GetControlText(IDC_ENTRY_NAME), "Makefile.PL"); })
                        .Type(IDC_ENTRY_NAME, "t.pl")
                        .Click(kDialogOkId));
    EXPECT_TRUE(Host()->PressPaneKey(ID_VIEW_FILES, VK_F2));
    EXPECT_TRUE(fs::exists(Project("Makefile.PL")));
    EXPECT_EQ(fs::file_size(Project("t.pl")), 9u);
    m_dialogs.Queue(
        CDialogScript(IDD_FILES_RENAME).Type(IDC_ENTRY_NAME, "Build.PL").Click(kDialogOkId));
    EXPECT_TRUE(Host()->PressPaneKey(ID_VIEW_FILES, VK_F2));
    EXPECT_TRUE(fs::exists(Project("Build.PL")));
    EXPECT_EQ(Record().selected, RowOf("Build.PL"));

    // An open document follows its file to the new name, and so do those in a renamed folder.
    ASSERT_TRUE(Host()->ActivatePaneRow(ID_VIEW_FILES, RowOf("lib/Shelf.pm"), true));
    const std::size_t boxes = m_boxes.Shown().size();
    m_dialogs.Queue(
        CDialogScript(IDD_FILES_RENAME).Type(IDC_ENTRY_NAME, "start.pl").Click(kDialogOkId));
    Choose(RowOf("t.pl"), ID_FILES_RENAME);
    m_dialogs.Queue(
        CDialogScript(IDD_FILES_RENAME).Type(IDC_ENTRY_NAME, "modules").Click(kDialogOkId));
    Choose(RowOf("lib"), ID_FILES_RENAME);
    EXPECT_NE(PerlDocAt(Project("start.pl")), nullptr);
    EXPECT_NE(PerlDocAt(Project("modules/Shelf.pm")), nullptr);
    EXPECT_EQ(PerlDocAt(Project("t.pl")), nullptr);
    m_services.FileWatch().TriggerAll();
    EXPECT_EQ(m_boxes.Shown().size(), boxes); // nothing said to be deleted
    EXPECT_EQ(RowOf("modules/New.pm"), -1);   // closed before, closed now
    EXPECT_GE(RowOf("modules"), 0);

    // Copy Path puts the entry's path on the clipboard.
    Choose(RowOf("Build.PL"), ID_FILES_COPY_PATH);
    std::string copied;
    ASSERT_TRUE(m_clipboard.GetText(ClipboardTarget::Clipboard, copied));
    EXPECT_EQ(copied, Project("Build.PL"));

    // Delete moves it to the trash, with its info, and the next entry is chosen.
    Choose(RowOf("Build.PL"), ID_FILES_DELETE);
    EXPECT_FALSE(fs::exists(Project("Build.PL")));
    EXPECT_EQ(fs::file_size(m_dir / "data/Trash/files/Build.PL"), 25u);
    EXPECT_TRUE(fs::exists(m_dir / "data/Trash/info/Build.PL.trashinfo"));
    EXPECT_EQ(RowOf("Build.PL"), -1);
    EXPECT_EQ(Record().selected, RowOf("start.pl"));
    // The Delete key does the same for a folder, whole.
    Host()->SelectDockPaneRow(ID_VIEW_FILES, RowOf("modules"));
    EXPECT_TRUE(Host()->PressPaneKey(ID_VIEW_FILES, VK_DELETE));
    EXPECT_TRUE(fs::exists(m_dir / "data/Trash/files/modules/Shelf/Book.pm"));
    EXPECT_FALSE(fs::exists(Project("modules")));
}

TEST_F(FilesPaneTest, ShowsTheProjectFolderOnceOneIsChosen)
{
    StartWithPane();
    EXPECT_EQ(Pane().GetTree().GetRoot(), Project());
    m_pApp->SetProjectFolder(Project("lib"));
    RunIdle();
    EXPECT_EQ(Pane().GetTree().GetRoot(), Project("lib"));
    EXPECT_EQ(Record().rows, (std::vector<std::string>{"\xE2\x96\xB8 Shelf/", "  Shelf.pm"}));
    EXPECT_TRUE(IsWatched(Project("lib")));
    EXPECT_FALSE(IsWatched(Project()));
}

TEST_F(FilesPaneTest, ThePaneComesBackAfterARestart)
{
    StartWithPane();
    Host()->OpenMenu("&View");
    EXPECT_EQ(Host()->Command(ID_VIEW_FILES).nCheck, 1);
    Host()->MoveDockPane(ID_VIEW_FILES, AFX_IDW_DOCKBAR_RIGHT);
    Host()->CloseByUser();
    RunDeferred();
    // And with hidden names shown, they show at the next start.
    ASSERT_TRUE(Start({"--nologo", Project("t.pl")}));
    Choose(0, ID_FILES_SHOW_HIDDEN);
    Host()->CloseByUser();
    RunDeferred();
    ASSERT_TRUE(Start({"--nologo", Project("t.pl")}));
    RunIdle();
    EXPECT_TRUE(Pane().GetTree().GetShowHidden());
    EXPECT_EQ(Record().rows[0], "\xE2\x96\xB8 .git/");
    Choose(0, ID_FILES_SHOW_HIDDEN);
    Host()->CloseByUser();
    RunDeferred();
    ASSERT_TRUE(Start({"--nologo", Project("t.pl")}));
    EXPECT_TRUE(Record().bVisible);
    EXPECT_EQ(Record().dockBarId, AFX_IDW_DOCKBAR_RIGHT);
    EXPECT_FALSE(Pane().GetTree().GetShowHidden());
    // F6 reaches it from the document.
    RunIdle();
    EXPECT_TRUE(Host()->PressKey(VK_F6));
    EXPECT_EQ(Host()->FocusedDockPane(), ID_VIEW_FILES);
}
