// Sessions: the file format and its reading, and the whole program keeping what is open at a
// normal exit and reopening it at the next plain start.

#include <csignal>

#include <sys/stat.h>

#include "EditorAppHarness.h"
#include "app/Session.h"
#include "textview/TextView.h"

namespace
{
// The first document sets a value in each kind of entry and the second has just a path, so a round
// trip covers both filled fields and defaults. The values keep the parser's own rules: folds end
// below their first line, and active 1 is a valid index into two documents. The path carries a
// percent sign, a newline and a tab, which must come back unchanged from a format of one entry per
// line.
SessionData SampleSession()
{
    SessionData s;
    s.m_strFolder = "/home/me/pro ject";
    s.m_nActive = 1;
    SessionDocument a;
    a.m_strPath = "/home/me/pro ject/lib/100%\nodd\tname.pm";
    a.m_caret = {12, 4};
    a.m_anchor = {10, 0};
    a.m_selStart = {10, 0};
    a.m_selEnd = {12, 4};
    a.m_nTopLine = 3;
    a.m_nLeftColumn = 2;
    a.m_aBookmarks = {0, 7, 41};
    // The first and the last numbered slot are used, 0 and 9; the parser refuses 10.
    a.m_aNumbered[0] = 5;
    a.m_aNumbered[9] = 41;
    a.m_aFolds = {{3, 9}, {20, 41}};
    // Left, top, right and bottom edges. A negative left edge is valid for a window partly off the
    // screen; what the parser refuses is an empty rectangle or edges far away.
    a.m_aWindow = {-20, 10, 600, 400};
    a.m_nWindowShow = 3;
    SessionDocument b;
    b.m_strPath = "/tmp/b.pl";
    s.m_aDocuments = {a, b};
    return s;
}

// A file that cannot be opened gives an empty string, just as an empty file does, so a comparison
// of two results proves something only when one of them is known to have content.
std::string ReadBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
} // namespace

TEST(SessionFormat, ReadsBackWhatItWrote)
{
    const SessionData s = SampleSession();
    const std::string text = FormatSession(s);
    // One line per entry: the path's newline and tab are escaped.
    EXPECT_EQ(text.find("odd\tname"), std::string::npos);
    // One SessionData takes both parses below, so the second one also shows that old contents are
    // replaced and not added to.
    SessionData back;
    ASSERT_TRUE(ParseSession(text, back)) << text;
    EXPECT_EQ(back, s);

    SessionData empty;
    ASSERT_TRUE(ParseSession(FormatSession(SessionData()), back));
    EXPECT_EQ(back, empty);
}

TEST(SessionFormat, RefusesWhatItDidNotWrite)
{
    // A text the parser accepts, so the cases made from it fail for the one byte cut off or the
    // one line added after the end.
    const std::string good = FormatSession(SampleSession());
    // A valid beginning with one document. A case built on it adds a single bad entry and an end
    // line, so the refusal can come from nothing but that entry.
    const std::string head = "tarnel-session 1\nactive 0\ndocument /a.pl\n";
    // The first string names the case in a failure message, the second is the text to parse.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"another header", "tarnel-session 2\nactive -1\nend\n"},
        {"no end", "tarnel-session 1\nactive -1\n"},
        {"cut short", good.substr(0, good.size() - 1)},
        {"after the end", good + "document /x.pl\n"},
        {"unknown entry", head + "colour red\nend\n"},
        {"entry before a document", "tarnel-session 1\ncaret 1 1\nend\n"},
        {"negative line", head + "caret -1 0\nend\n"},
        {"too large", head + "caret 99999999999 0\nend\n"},
        {"not a number", head + "scroll 1x 0\nend\n"},
        {"extra word", head + "caret 1 2 3\nend\n"},
        {"two spaces", head + "caret 1  2\nend\n"},
        {"relative path", "tarnel-session 1\nactive 0\ndocument a.pl\nend\n"},
        {"NUL in a path", "tarnel-session 1\nactive 0\ndocument /a%00b\nend\n"},
        {"bad escape", "tarnel-session 1\nactive 0\ndocument /a%G1\nend\n"},
        {"escape cut", "tarnel-session 1\nactive 0\ndocument /a%4\nend\n"},
        {"active past the end", "tarnel-session 1\nactive 1\ndocument /a.pl\nend\n"},
        {"numbered bookmark 10", head + "numbered 10 3\nend\n"},
        {"fold hiding nothing", head + "folds 5 5\nend\n"},
        {"fold without its end", head + "folds 1 4 7\nend\n"},
        {"window of no size", head + "window 10 10 10 50 1\nend\n"},
        {"window far away", head + "window 0 0 5000000 50 1\nend\n"},
        {"window shown oddly", head + "window 0 0 50 50 7\nend\n"},
        {"CR line end", "tarnel-session 1\r\nactive -1\r\nend\r\n"},
    };
    for (const auto& [name, text] : cases)
    {
        // Filled beforehand, so the second expectation proves that a refused text leaves an empty
        // session behind and not the old one or half of a new one.
        SessionData out = SampleSession();
        EXPECT_FALSE(ParseSession(text, out)) << name;
        EXPECT_EQ(out, SessionData()) << name;
    }
    // More documents than any run keeps.
    std::string many = "tarnel-session 1\nactive -1\n";
    // The loop runs to i equal to the limit and so writes one document more than allowed: with a
    // limit of 10 it would write /f0 to /f10, eleven in all.
    for (std::size_t i = 0; i <= kMaxSessionDocuments; ++i)
        many += "document /f" + std::to_string(i) + "\n";
    SessionData out;
    EXPECT_FALSE(ParseSession(many + "end\n", out));
}

// Gives a test a state folder that holds nothing yet. The name comes from the process id, so test
// programs running side by side do not meet, while tests within one process share the name and
// depend on the removal after each of them.
class SessionFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("tarnel-session-" + std::to_string(getpid()));
        // A run that was cut off may have left a folder under the same process id; its session
        // files would break tests that expect none.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path m_dir;
};

TEST_F(SessionFileTest, EachFolderHasItsOwnPrivateFile)
{
    SessionData plain = SampleSession();
    // An empty folder name stands for a run without a project; this session goes to the file named
    // session, the other one to a file below sessions.
    plain.m_strFolder.clear();
    const SessionData project = SampleSession();
    ASSERT_TRUE(WriteSession(m_dir.string(), plain));
    ASSERT_TRUE(WriteSession(m_dir.string(), project));
    EXPECT_EQ(SessionFilePath(m_dir.string(), ""), (m_dir / "session").string());
    const std::string projectFile = SessionFilePath(m_dir.string(), project.m_strFolder);
    // A search backwards that starts at position 0 can match there and nowhere else, so a result
    // of 0 means that the path begins with this prefix.
    EXPECT_EQ(projectFile.rfind((m_dir / "sessions").string() + "/", 0), 0u);
    EXPECT_NE(projectFile, SessionFilePath(m_dir.string(), project.m_strFolder + "2"));
    for (const std::string& path : {SessionFilePath(m_dir.string(), ""), projectFile})
    {
        struct stat st
        {
        };
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        // The mask drops the file type bits and keeps the permissions: 0600 lets the owner read
        // and write and gives group and others nothing.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << path;
    }
    SessionData back;
    ASSERT_TRUE(ReadSession(m_dir.string(), "", back));
    // Both files are read back after both were written, so neither write can have gone over the
    // other.
    EXPECT_EQ(back, plain);
    ASSERT_TRUE(ReadSession(m_dir.string(), project.m_strFolder, back));
    EXPECT_EQ(back, project);
    // Another folder whose name had the same hash would find this file: it names its folder.
    fs::copy_file(projectFile, SessionFilePath(m_dir.string(), "/elsewhere"));
    EXPECT_FALSE(ReadSession(m_dir.string(), "/elsewhere", back));
    // The read just before left the project's session in back; the refusal has to clear it.
    EXPECT_EQ(back, SessionData());
}

TEST_F(SessionFileTest, AHostileSessionFileIsNotRead)
{
    const std::string path = SessionFilePath(m_dir.string(), "");
    SessionData back;
    EXPECT_FALSE(ReadSession(m_dir.string(), "", back)); // none yet

    // A link to a good session elsewhere is not followed.
    SessionData s = SampleSession();
    // With its folder cleared the session fits the file it is read as. Left in, the folder name
    // alone would get it refused and the link would not be tested.
    s.m_strFolder.clear();
    const fs::path other = m_dir / "other";
    fs::create_directories(other);
    ASSERT_TRUE(WriteSession(other.string(), s));
    fs::create_symlink(other / "session", path);
    EXPECT_FALSE(ReadSession(m_dir.string(), "", back));
    // This removes the link and not its target, which is needed again at the end of the test.
    fs::remove(path);

    // A FIFO is not waited on.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    // Opening a FIFO for reading in the ordinary way blocks until a writer appears, so a mistake
    // here shows as a test that hangs and not as a failed expectation.
    EXPECT_FALSE(ReadSession(m_dir.string(), "", back));
    fs::remove(path);

    // Far too large, and garbage.
    std::ofstream(path, std::ios::binary) << "tarnel-session 1\n"
                                          << std::string(kMaxSessionBytes, '#');
    // The header line and kMaxSessionBytes of filler together go over the size limit by the length
    // of that line.
    EXPECT_FALSE(ReadSession(m_dir.string(), "", back));
    // The length of 7 keeps the two NUL bytes, at the first of which a plain C string would end.
    // The literal is split because E is a hexadecimal digit and would otherwise be read as part of
    // the \x7f escape.
    std::ofstream(path, std::ios::binary) << std::string("\x7f"
                                                         "ELF\0\0\1",
                                                         7);
    EXPECT_FALSE(ReadSession(m_dir.string(), "", back));
    EXPECT_EQ(back, SessionData());

    // Writing one replaces what is in the way, link or not, and leaves the link's target.
    fs::remove(path);
    fs::create_symlink(other / "session", path);
    // Taken before the write, so that a write going through the link would show as a difference:
    // the file holds the sample session, while the one written now is empty.
    const std::string before = ReadBytes(other / "session");
    ASSERT_TRUE(WriteSession(m_dir.string(), SessionData()));
    EXPECT_FALSE(fs::is_symlink(path));
    EXPECT_EQ(ReadBytes(other / "session"), before);
}

namespace
{
// Lets a test run the whole program several times over the same files: a run is begun with Start
// and ended with Quit, and the next Start shows what was remembered. Views and documents belong to
// one run and are looked up again by path after the next Start.
class SessionAppTest : public CEditorAppFixture
{
protected:
    // Gives the first view of the document at path, or null when that document is not open, has no
    // view or its view is not a text view.
    CTextView* ViewOf(const std::string& path) const
    {
        CPerlDoc* doc = PerlDocAt(path);
        return doc && !doc->GetViews().empty() ? dynamic_cast<CTextView*>(doc->GetViews()[0])
                                               : nullptr;
    }
    // Goes from the main frame to the active child window, its active view and that view's
    // document, and gives null as soon as one of them is missing.
    CDocument* ActiveDoc() const
    {
        CMDIChildWnd* child = Frame() ? Frame()->MDIGetActive() : nullptr;
        CView* view = child ? child->GetActiveView() : nullptr;
        return view ? view->GetDocument() : nullptr;
    }
    // A normal exit: the main window is closed as File > Exit does.
    void Quit()
    {
        // The close comes first because it is the normal exit at which the session is written.
        // Tests that call Stop alone end the run without this step and leave the session file as
        // it was.
        Frame()->OnClose();
        Stop();
    }
    fs::path DefaultSession() const { return m_dir / "state" / "tarnel" / "session"; }
    // Lines(2) is "my $v0 = 0;" and "my $v1 = 1;", each with a newline, so the number in a line is
    // its zero-based index. The final newline leaves one more, empty line after them in the
    // editor.
    static std::string Lines(int n)
    {
        std::string text;
        for (int i = 0; i < n; ++i)
            text += "my $v" + std::to_string(i) + " = " + std::to_string(i) + ";\n";
        return text;
    }
};
} // namespace

// Three runs: one started with files, which must not write a session, a plain one that writes it,
// and a plain one that reads it back.
TEST_F(SessionAppTest, APlainStartReopensTheFilesWithTheirPlacesAndBookmarks)
{
    const std::string a = WriteFile("a.pl", Lines(200));
    const std::string b = WriteFile("b.pl", Lines(30));
    const std::string c = WriteFile("c.pl", Lines(5));
    ASSERT_TRUE(Start({a, b, c}));
    ASSERT_TRUE(Frame()->OnCommand(ID_FILE_NEW)); // untitled: not kept
    // The three files and the untitled document.
    ASSERT_EQ(OpenPaths().size(), 4u);
    CTextView* va = ViewOf(a);
    CTextView* vb = ViewOf(b);
    ASSERT_TRUE(va && vb);
    va->RestorePlace(TextPos(3, 150), TextPos(0, 148), TextPos(0, 148), TextPos(3, 150), 140, 0);
    va->SetBookmarks({2, 150}, {-1, 7, -1, -1, -1, -1, -1, -1, -1, -1});
    vb->MoveCaretTo(TextPos(5, 20));
    vb->SetSelectionRange(TextPos(5, 20), TextPos(5, 20));
    vb->SetAnchorPos(TextPos(5, 20));
    // b in front.
    dynamic_cast<CMDIChildWnd*>(vb->GetParentFrame())->MDIActivate();
    // A start with files leaves the session alone.
    EXPECT_FALSE(m_pApp->IsKeepingSession());
    Quit();
    EXPECT_FALSE(fs::exists(DefaultSession()));

    // The same with a plain start's run.
    ASSERT_TRUE(Start({}));
    EXPECT_TRUE(OpenPaths().empty());
    ASSERT_TRUE(m_pApp->IsKeepingSession());
    for (const std::string& p : {a, b, c})
        ASSERT_TRUE(m_pApp->OpenDocumentFile(p.c_str()));
    ASSERT_TRUE(Frame()->OnCommand(ID_FILE_NEW));
    // The earlier pointers belong to the run that has ended.
    va = ViewOf(a);
    vb = ViewOf(b);
    va->RestorePlace(TextPos(3, 150), TextPos(0, 148), TextPos(0, 148), TextPos(3, 150), 140, 0);
    va->SetBookmarks({2, 150}, {-1, 7, -1, -1, -1, -1, -1, -1, -1, -1});
    vb->RestorePlace(TextPos(5, 20), TextPos(5, 20), TextPos(5, 20), TextPos(5, 20), 0, 0);
    dynamic_cast<CMDIChildWnd*>(vb->GetParentFrame())->MDIActivate();
    // The user drags c's tab to the front.
    Host()->MoveTab(2, 0);
    Quit();
    ASSERT_TRUE(fs::exists(DefaultSession()));
    struct stat st
    {
    };
    ASSERT_EQ(::stat(DefaultSession().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    ASSERT_TRUE(Start({}));
    // Tabs stood in the order a, b, c, untitled; moving the one at index 2 to index 0 puts c
    // first, and the session follows the order of the tabs, not that of opening.
    EXPECT_EQ(OpenPaths(), (std::vector<std::string>{c, a, b})); // no untitled one
    EXPECT_TRUE(m_boxes.Shown().empty());
    va = ViewOf(a);
    vb = ViewOf(b);
    ASSERT_TRUE(va && vb);
    EXPECT_EQ(va->GetCaretTextPos(), TextPos(3, 150));
    EXPECT_EQ(va->GetAnchorPos(), TextPos(0, 148));
    TextPos start, end;
    va->GetSelectionRange(start, end);
    EXPECT_EQ(start, TextPos(0, 148));
    EXPECT_EQ(end, TextPos(3, 150));
    EXPECT_LE(va->GetFirstVisibleLine(), 150);
    EXPECT_GT(va->GetFirstVisibleLine(), 100);
    std::vector<int> plain;
    // Starts as zeros, so a slot that GetBookmarks failed to fill would read 0 and not the -1
    // expected of an unset one.
    std::array<int, 10> numbered{};
    va->GetBookmarks(plain, numbered);
    EXPECT_EQ(plain, (std::vector<int>{2, 150}));
    EXPECT_EQ(numbered[1], 7);
    EXPECT_EQ(numbered[0], -1);
    EXPECT_EQ(vb->GetCaretTextPos(), TextPos(5, 20));
    // b was active but is last in tab order, so this shows that the active document is remembered
    // apart from the order.
    EXPECT_EQ(ActiveDoc(), PerlDocAt(b));
    // Bookmarks put back are no change to the text.
    EXPECT_FALSE(PerlDocAt(a)->IsModified());
}

TEST_F(SessionAppTest, FoldsComeBackWhereTheyStillFitTheText)
{
    const std::string a = WriteFile("folds.pl", "sub a {\n    1;\n}\nsub b {\n    2;\n}\n");
    ASSERT_TRUE(Start({}));
    ASSERT_TRUE(m_pApp->OpenDocumentFile(a.c_str()));
    CTextView* view = ViewOf(a);
    ASSERT_TRUE(view);
    ASSERT_TRUE(view->FoldRegionAt(0));
    ASSERT_TRUE(view->FoldRegionAt(3));
    Quit();
    // Sub b loses its closing brace meanwhile: only sub a's fold fits the text still.
    WriteFile("folds.pl", "sub a {\n    1;\n}\nsub b {\n    2;\n\n");
    ASSERT_TRUE(Start({}));
    view = ViewOf(a);
    ASSERT_TRUE(view);
    ASSERT_EQ(view->GetFolds().size(), 1u);
    // From the line with the opening brace to the one with the closing brace, which the edit left
    // in place.
    EXPECT_EQ(view->GetFolds()[0], (FoldRange{0, 2}));
    EXPECT_FALSE(PerlDocAt(a)->IsModified());
}

TEST_F(SessionAppTest, GoneFilesAreNamedOnceAndChangedFilesTakeTheCaretInside)
{
    const std::string a = WriteFile("a.pl", Lines(50));
    const std::string b = WriteFile("b.pl", Lines(5));
    const std::string c = WriteFile("c.pl", Lines(5));
    // Two characters of two bytes each. Columns count bytes, so column 2, where the caret is put
    // below, lies between them and is valid in this text.
    const std::string d = WriteFile("d.pl", "\xC3\xA9\xC3\xA9\n");
    ASSERT_TRUE(Start({}));
    for (const std::string& p : {a, b, c, d})
        ASSERT_TRUE(m_pApp->OpenDocumentFile(p.c_str()));
    ViewOf(a)->RestorePlace(TextPos(8, 40), TextPos(8, 40), TextPos(8, 40), TextPos(8, 40), 30, 0);
    ViewOf(d)->RestorePlace(TextPos(2, 0), TextPos(2, 0), TextPos(2, 0), TextPos(2, 0), 0, 0);
    Quit();
    fs::remove(b);
    fs::remove(c);
    WriteFile("a.pl", "short\n");     // line 40 is gone
    WriteFile("d.pl", "x\xC3\xA9\n"); // byte 2 is inside the é

    ASSERT_TRUE(Start({}));
    // The missing files are skipped and the two that remain keep their order.
    EXPECT_EQ(OpenPaths(), (std::vector<std::string>{a, d}));
    // Two files are gone but one box is shown, and the expectations below find both paths in it.
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    const std::string& text = m_boxes.Shown()[0].text;
    EXPECT_NE(text.find("gone"), std::string::npos) << text;
    EXPECT_NE(text.find(b), std::string::npos) << text;
    EXPECT_NE(text.find(c), std::string::npos) << text;
    EXPECT_EQ(ViewOf(a)->GetCaretTextPos(), TextPos(0, 1)); // the last line, empty
    EXPECT_EQ(ViewOf(d)->GetCaretTextPos(), TextPos(1, 0)); // the start of its character
}

TEST_F(SessionAppTest, AStartWithFilesOrNoSessionKeepsTheRememberedOne)
{
    const std::string a = WriteFile("a.pl", "1;\n");
    const std::string b = WriteFile("b.pl", "2;\n");
    ASSERT_TRUE(Start({}));
    ASSERT_TRUE(m_pApp->OpenDocumentFile(a.c_str()));
    Quit();
    // The bytes of this file are what later runs are measured against; they name a.pl alone.
    const std::string remembered = ReadBytes(DefaultSession());

    ASSERT_TRUE(Start({b}));
    EXPECT_EQ(OpenPaths(), std::vector<std::string>{b});
    // Even a normal exit must not write here, since the run was started with a file.
    Quit();
    EXPECT_EQ(ReadBytes(DefaultSession()), remembered);

    ASSERT_TRUE(Start({"--no-session"}));
    // a.pl is in the remembered session, so an empty list shows that the switch stops the reading;
    // the comparison below shows that it stops the writing too.
    EXPECT_TRUE(OpenPaths().empty());
    ASSERT_TRUE(m_pApp->OpenDocumentFile(b.c_str()));
    Quit();
    EXPECT_EQ(ReadBytes(DefaultSession()), remembered);

    // Restoring switched off: nothing opens, and the run's session is still kept.
    m_profile.WriteValue("Settings", "RestoreSession", "0");
    ASSERT_TRUE(Start({}));
    EXPECT_TRUE(OpenPaths().empty());
    m_profile.WriteValue("Settings", "RestoreSession", "1");
    // Ended without Quit, so a.pl's session is still in the file when the next start looks for it.
    Stop();

    ASSERT_TRUE(Start({}));
    EXPECT_EQ(OpenPaths(), std::vector<std::string>{a});

    // A session naming a pipe and a folder: neither is waited on or opened as a document.
    Stop();
    const std::string pipe = (m_dir / "pipe.pl").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Written by hand because no run would produce it. Active 2 is the third document, a.pl, the
    // one entry that can be opened.
    std::ofstream(DefaultSession(), std::ios::binary)
        << "tarnel-session 1\nactive 2\ndocument " << pipe << "\ndocument " << m_dir.string()
        << "\ndocument " << a << "\nend\n";
    ASSERT_TRUE(Start({}));
    EXPECT_EQ(OpenPaths(), std::vector<std::string>{a});
    // Drops the boxes shown so far, so that the check for silence at the end sees those of the
    // last run alone.
    m_boxes.Clear();

    // A damaged session opens nothing and says nothing; the run still ends well.
    Stop();
    std::ofstream(DefaultSession(), std::ios::binary) << "tarnel-session 1\ndocument /etc/passwd\n";
    ASSERT_TRUE(Start({}));
    // The file has no end line, so it is refused as a whole and the document it names is not
    // opened, although its path is absolute.
    EXPECT_TRUE(OpenPaths().empty());
    EXPECT_TRUE(m_boxes.Shown().empty());
}

TEST_F(SessionAppTest, EachProjectFolderReopensItsOwnSession)
{
    const fs::path one = m_dir / "one";
    const fs::path two = m_dir / "two";
    fs::create_directories(one);
    fs::create_directories(two);
    const std::string a = WriteFile("one/a.pl", "1;\n");
    const std::string b = WriteFile("two/b.pl", "2;\n");
    const std::string loose = WriteFile("loose.pl", "3;\n");
    // The listener keeps a reference to this vector, so it is declared before the run starts and
    // outlives it.
    std::vector<std::string> told;
    ASSERT_TRUE(Start({}));
    m_pApp->AddProjectFolderListener([&](const std::string& f) { told.push_back(f); });
    ASSERT_TRUE(m_pApp->OpenDocumentFile(loose.c_str()));

    // The folder dialog takes its answer from this queue, so the answer has to be there before the
    // command runs.
    m_common.QueueFolder(one.string());
    ASSERT_TRUE(Frame()->OnCommand(ID_FILE_OPEN_FOLDER));
    EXPECT_EQ(m_pApp->GetProjectFolder(), one.string());
    EXPECT_TRUE(OpenPaths().empty()); // the folder-less session was put away
    ASSERT_TRUE(m_pApp->OpenDocumentFile(a.c_str()));

    m_common.QueueFolder(two.string());
    ASSERT_TRUE(Frame()->OnCommand(ID_FILE_OPEN_FOLDER));
    EXPECT_TRUE(OpenPaths().empty());
    ASSERT_TRUE(m_pApp->OpenDocumentFile(b.c_str()));
    EXPECT_EQ(told, (std::vector<std::string>{one.string(), two.string()}));
    Quit();

    // The next start is in the last folder, with its session.
    ASSERT_TRUE(Start({}));
    EXPECT_EQ(m_pApp->GetProjectFolder(), two.string());
    EXPECT_EQ(OpenPaths(), std::vector<std::string>{b});
    m_common.QueueFolder(one.string());
    ASSERT_TRUE(Frame()->OnCommand(ID_FILE_OPEN_FOLDER));
    // Switching back to the first folder restores the session that was put away when the second
    // one was opened.
    EXPECT_EQ(OpenPaths(), std::vector<std::string>{a});

    // A project folder that has gone by the next start is none.
    Quit();
    fs::rename(two, m_dir / "gone");
    m_profile.WriteValue("Settings", "ProjectFolder", two.string());
    ASSERT_TRUE(Start({}));
    // The stored setting names a folder that has been renamed, so the program falls back to no
    // project and to the session that belongs to none.
    EXPECT_EQ(m_pApp->GetProjectFolder(), "");
    EXPECT_EQ(OpenPaths(), std::vector<std::string>{loose}); // put away at the first switch
    m_common.QueueFolder(one.string());
    ASSERT_TRUE(Frame()->OnCommand(ID_FILE_OPEN_FOLDER));

    // A cancelled dialog, and unsaved changes kept with Cancel, change nothing.
    ASSERT_TRUE(Frame()->OnCommand(ID_FILE_OPEN_FOLDER));
    int endLine = 0;
    int endChar = 0;
    // Changes the buffer directly, without typing; the document counts as modified, so the next
    // change of folder has to ask.
    ASSERT_TRUE(PerlDocAt(a)->m_buffer.InsertText(nullptr, 0, 0, "#", endLine, endChar));
    m_common.QueueFolder(two.string());
    m_boxes.QueueAnswer(IDCANCEL);
    ASSERT_TRUE(Frame()->OnCommand(ID_FILE_OPEN_FOLDER));
    EXPECT_EQ(m_pApp->GetProjectFolder(), one.string());
    EXPECT_EQ(OpenPaths(), std::vector<std::string>{a});
    EXPECT_TRUE(PerlDocAt(a)->IsModified());
}

TEST_F(SessionAppTest, ACopyOfUnsavedWorkGoesIntoTheWindowTheSessionOpened)
{
    const std::string a = WriteFile("a.pl", "print 1;\n");
    const std::string b = WriteFile("b.pl", "print 2;\n");
    ASSERT_TRUE(Start({}));
    ASSERT_TRUE(m_pApp->OpenDocumentFile(a.c_str()));
    ASSERT_TRUE(m_pApp->OpenDocumentFile(b.c_str()));
    Quit();

    ASSERT_TRUE(Start({}));
    // With no delay the copy of unsaved work is due as soon as the timer fires.
    m_pApp->GetRecovery().m_nDelayMs = 0;
    int endLine = 0;
    int endChar = 0;
    ASSERT_TRUE(PerlDocAt(a)->m_buffer.InsertText(nullptr, 0, 0, "#", endLine, endChar));
    // Fires the timer until it is gone, which means that nothing is left to copy. The bound of
    // 1000 turns makes a timer that stays fail the test later instead of looping forever.
    for (int turns = 0; Host()->m_timers.count(kRecoveryTimerId) && turns < 1000; ++turns)
        Host()->FireTimer(kRecoveryTimerId);
    // The copy must be stored before the run is cut off, or the next start would have nothing to
    // offer.
    m_pApp->GetRecovery().Store().Flush();
    // Killed: no normal exit, so the session stays the one before.
    m_pApp->GetRecovery().Stop(false);
    Stop();

    // The question comes up during Start, so its answer is queued first.
    m_boxes.QueueAnswer(IDYES);
    ASSERT_TRUE(Start({}));
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    // Two windows and not three: the copy of a.pl went into the one the session had opened for it.
    EXPECT_EQ(OpenPaths(), (std::vector<std::string>{a, b}));
    CPerlDoc* doc = PerlDocAt(a);
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->IsModified());
    std::string line;
    doc->m_buffer.GetText(0, 0, 0, doc->m_buffer.GetLineLength(0), line, "\n");
    EXPECT_EQ(line, "#print 1;");
}

TEST_F(SessionAppTest, DocumentWindowsComeBackWhereTheyWere)
{
    const std::string a = WriteFile("a.pl", "1;\n");
    const std::string b = WriteFile("b.pl", "2;\n");
    ASSERT_TRUE(Start({}));
    // The command toggles, so it is given only when tabs are on; windows need their own places for
    // this test.
    if (Frame()->IsTabbedView())
    {
        ASSERT_TRUE(Frame()->OnCommand(ID_VIEW_DOCUMENT_TABS));
    }
    ASSERT_FALSE(Frame()->IsTabbedView());
    ASSERT_TRUE(m_pApp->OpenDocumentFile(a.c_str()));
    ASSERT_TRUE(m_pApp->OpenDocumentFile(b.c_str()));
    // Looks the window up by path at each call, so it serves both the first run and the one after
    // it.
    auto childOf = [&](const std::string& path)
    { return dynamic_cast<CMDIChildWnd*>(ViewOf(path)->GetParentFrame()); };
    WINDOWPLACEMENT wp;
    // Left, top, right and bottom: a window of 300 by 200. The other one is 500 by 400 at another
    // place, so mixed-up windows would be noticed.
    wp.rcNormalPosition = CRect(30, 40, 330, 240);
    wp.showCmd = SW_SHOWNORMAL;
    ASSERT_TRUE(childOf(a)->SetWindowPlacement(&wp));
    wp.rcNormalPosition = CRect(200, 10, 700, 410);
    ASSERT_TRUE(childOf(b)->SetWindowPlacement(&wp));
    Quit();

    ASSERT_TRUE(Start({}));
    ASSERT_FALSE(Frame()->IsTabbedView());
    WINDOWPLACEMENT back;
    ASSERT_TRUE(childOf(a)->GetWindowPlacement(&back));
    EXPECT_EQ(back.rcNormalPosition, CRect(30, 40, 330, 240));
    ASSERT_TRUE(childOf(b)->GetWindowPlacement(&back));
    EXPECT_EQ(back.rcNormalPosition, CRect(200, 10, 700, 410));
}

TEST_F(SessionAppTest, ALogoutKeepsTheSessionAndTheUnsavedWorkGoesBackIntoIt)
{
    const std::string a = WriteFile("a.pl", "print 1;\n");
    ASSERT_TRUE(Start({}));
    ASSERT_TRUE(m_pApp->OpenDocumentFile(a.c_str()));
    int endLine = 0;
    int endChar = 0;
    ASSERT_TRUE(PerlDocAt(a)->m_buffer.InsertText(nullptr, 0, 0, "#", endLine, endChar));
    ViewOf(a)->RestorePlace(TextPos(3, 0), TextPos(3, 0), TextPos(3, 0), TextPos(3, 0), 0, 0);
    ViewOf(a)->SetBookmarks({0}, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1});
    // The handler is called directly instead of raising the signal, which could end the test
    // program.
    m_pApp->OnEndSignal(SIGTERM);
    Stop();
    // The unsaved edit must not reach the file itself; it survives as a recovery copy.
    EXPECT_EQ(ReadBytes(m_dir / "a.pl"), "print 1;\n");

    m_boxes.QueueAnswer(IDYES);
    ASSERT_TRUE(Start({}));
    ASSERT_EQ(m_boxes.Shown().size(), 1u); // the copy's offer
    EXPECT_EQ(OpenPaths(), std::vector<std::string>{a});
    EXPECT_TRUE(PerlDocAt(a)->IsModified());
    // The text comes from the copy, the caret and the bookmark from the session; putting the copy
    // in must not reset them.
    EXPECT_EQ(ViewOf(a)->GetCaretTextPos(), TextPos(3, 0));
    std::vector<int> plain;
    std::array<int, 10> numbered{};
    ViewOf(a)->GetBookmarks(plain, numbered);
    EXPECT_EQ(plain, std::vector<int>{0});
}
