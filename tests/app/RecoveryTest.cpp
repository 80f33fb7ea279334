// Copies of unsaved work: written at rest a piece at a time, byte for byte what a save
// would write, private to the user and never beside the document; removed by a save, an
// undo back to the saved text, a discarding close and a clean end; offered at the next start
// after a run that ended without cleaning up (recover, discard or keep), and left alone
// while the run that made them is still running.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cstdio>
#include <iterator>

#include "EditorAppHarness.h"
#include "app/RecoveryStore.h"
#include "perl/PerlDoc.h"
#include "platform/headless/HeadlessFileWatch.h"
#include "resources/StringTable.h"

namespace
{
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

unsigned ModeOf(const fs::path& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

// The texts in the run folders under root, by name.
std::vector<fs::path> TextsUnder(const fs::path& root)
{
    std::vector<fs::path> copies;
    std::error_code ec;
    for (const auto& run : fs::directory_iterator(root, ec))
        for (const auto& f : fs::directory_iterator(run.path(), ec))
            if (f.path().extension() == ".text")
                copies.push_back(f.path());
    std::sort(copies.begin(), copies.end());
    return copies;
}

class RecoveryTest : public CEditorAppFixture
{
protected:
    fs::path Root() const { return m_dir / "state" / "tarnel" / "recovery"; }
    // The copies on disk once the store's thread has done what it was asked.
    std::vector<fs::path> CopiesUnder(const fs::path& root)
    {
        if (m_pApp)
            m_pApp->GetRecovery().Store().Flush();
        return TextsUnder(root);
    }
    std::vector<CPerlDoc*> Docs()
    {
        std::vector<CPerlDoc*> docs;
        for (const auto& t : m_pApp->GetDocTemplates())
            for (CDocument* doc : t->GetDocuments())
                docs.push_back(dynamic_cast<CPerlDoc*>(doc));
        return docs;
    }
    static void Type(CPerlDoc* doc, int line, int pos, const char* text)
    {
        int endLine = 0;
        int endChar = 0;
        ASSERT_TRUE(doc->m_buffer.InsertText(nullptr, line, pos, text, endLine, endChar));
    }
    // Starts with no rest before a copy and small pieces, so that a text takes many turns.
    bool StartQuick(std::vector<std::string> args)
    {
        if (!Start(std::move(args)))
            return false;
        m_pApp->GetRecovery().m_nDelayMs = 0;
        m_pApp->GetRecovery().m_nPieceBytes = 5;
        return true;
    }
    // Runs the recovery timer as the event loop would, until it is not set any more.
    int RunTimer()
    {
        int turns = 0;
        while (Host()->m_timers.count(kRecoveryTimerId) && turns < 100000)
        {
            Host()->FireTimer(kRecoveryTimerId);
            ++turns;
        }
        return turns;
    }
    // The run ends as a killed process's does: its lock goes, nothing is cleaned up.
    void Crash()
    {
        m_pApp->GetRecovery().Stop(false);
        Stop();
    }

    CRecordingFileWatchScope m_watch;
};
} // namespace

TEST_F(RecoveryTest, AKilledRunsTypedTextComesBackByteForByteUnderItsPath)
{
    struct Case
    {
        const char* name;
        const char* file;
        const char* saved; // after typing "my $x;" at the start of line 1 and a new line 0
    };
    const Case cases[] = {
        {"dos", "a\r\nb\r\n", "#!\r\nmy $x;a\r\nb\r\n"},
        {"unix", "a\nb", "#!\nmy $x;a\nb"},
        {"mac", "a\rb\r", "#!\rmy $x;a\rb\r"},
        // Bytes of other styles stay in their lines; a NUL is a character.
        {"mixed", "a\r\nz\rb\nc", "#!\r\nmy $x;a\r\nz\rb\nc"},
        {"nul", std::string("a\0b\n", 4).c_str(), nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string file = std::string(c.name) == "nul" ? std::string("a\0b\n", 4) : c.file;
        const std::string saved = c.saved ? c.saved : std::string("#!\nmy $x;a\0b\n", 13);
        const std::string path = WriteFile(std::string(c.name) + ".pl", file);
        ASSERT_TRUE(StartQuick({path}));
        CPerlDoc* doc = PerlDocAt(path);
        ASSERT_NE(doc, nullptr);
        Type(doc, 0, 0, "my $x;");
        Type(doc, 0, 0, "#!\r\n");
        EXPECT_GT(RunTimer(), 3); // in pieces
        ASSERT_EQ(CopiesUnder(Root()).size(), 1u);
        Crash();

        m_boxes.QueueAnswer(IDYES);
        ASSERT_TRUE(Start({}));
        ASSERT_EQ(m_boxes.Shown().size(), 1u);
        EXPECT_NE(m_boxes.Shown()[0].text.find(path), std::string::npos);
        ASSERT_EQ(Docs().size(), 1u);
        CPerlDoc* back = Docs()[0];
        EXPECT_EQ(back->GetPathName(), path);
        EXPECT_TRUE(back->IsModified());
        EXPECT_EQ(ReadFile(path), file); // nothing written to the file itself
        // Save writes the document's own file: exactly what was typed.
        ASSERT_TRUE(back->DoFileSave());
        EXPECT_EQ(ReadFile(path), saved);
        EXPECT_TRUE(m_boxes.Shown().size() == 1u);
        EXPECT_TRUE(CopiesUnder(Root()).empty()); // the save took the copy away
        Stop();
        m_boxes.Clear();
        EXPECT_FALSE(fs::exists(Root()) && !fs::is_empty(Root()));
    }
}

TEST_F(RecoveryTest, CopiesArePrivateAndNeverBesideTheDocument)
{
    const std::string path = WriteFile("p.pl", "1;\n");
    ASSERT_TRUE(StartQuick({path}));
    Type(PerlDocAt(path), 0, 0, "#");
    RunTimer();
    const auto copies = CopiesUnder(Root());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ModeOf(Root()), 0700u);
    EXPECT_EQ(ModeOf(copies[0].parent_path()), 0700u);
    EXPECT_EQ(ModeOf(copies[0]), 0600u);
    const std::string name = copies[0].filename().string();
    const fs::path info = copies[0].parent_path() / (name.substr(0, name.find('-')) + ".info");
    EXPECT_EQ(ModeOf(info), 0600u);
    // Nothing but the document in its folder (the test's own state folder aside).
    for (const auto& f : fs::directory_iterator(m_dir))
        EXPECT_TRUE(f.path() == path || f.path().filename() == "state") << f.path();
    // No temporary file is left in the run's folder.
    for (const auto& f : fs::directory_iterator(copies[0].parent_path()))
        EXPECT_NE(f.path().extension(), ".tmp") << f.path();
}

TEST_F(RecoveryTest, ACopyWaitsForRestAndForTheTextToHoldStill)
{
    const std::string path = WriteFile("w.pl", "1;\n");
    ASSERT_TRUE(Start({path}));
    CPerlDoc* doc = PerlDocAt(path);
    Type(doc, 0, 0, "#");
    // The rest after the last change has not passed: the timer waits for it.
    ASSERT_EQ(Host()->m_timers.count(kRecoveryTimerId), 1u);
    EXPECT_GT(Host()->m_timers[kRecoveryTimerId], 2000u);
    Host()->FireTimer(kRecoveryTimerId);
    EXPECT_TRUE(CopiesUnder(Root()).empty());

    // A change while the copy is written: that copy is given up, the next one is whole.
    m_pApp->GetRecovery().m_nDelayMs = 0;
    m_pApp->GetRecovery().m_nPieceBytes = 1;
    Host()->FireTimer(kRecoveryTimerId); // begins
    Host()->FireTimer(kRecoveryTimerId); // one piece
    Type(doc, 0, 0, "#");
    RunTimer();
    const auto copies = CopiesUnder(Root());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadFile(copies[0]), "##1;\n");
    EXPECT_FALSE(Host()->m_timers.count(kRecoveryTimerId)); // nothing more to do: no timer
}

TEST_F(RecoveryTest, SaveUndoDiscardingCloseAndCleanEndRemoveTheCopy)
{
    const std::string a = WriteFile("a.pl", "a\n");
    const std::string b = WriteFile("b.pl", "b\n");
    const std::string c = WriteFile("c.pl", "c\n");
    ASSERT_TRUE(StartQuick({a, b, c}));
    for (const std::string& p : {a, b, c})
        Type(PerlDocAt(p), 0, 0, "#");
    RunTimer();
    ASSERT_EQ(CopiesUnder(Root()).size(), 3u);

    ASSERT_TRUE(PerlDocAt(a)->DoFileSave());
    EXPECT_EQ(CopiesUnder(Root()).size(), 2u);
    TextPos caret;
    ASSERT_TRUE(PerlDocAt(b)->m_buffer.Undo(caret));
    EXPECT_FALSE(PerlDocAt(b)->IsModified());
    EXPECT_EQ(CopiesUnder(Root()).size(), 1u);
    m_boxes.QueueAnswer(IDNO); // "Save changes?" No
    PerlDocAt(c)->OnFileClose();
    RunDeferred();
    EXPECT_TRUE(CopiesUnder(Root()).empty());

    Type(PerlDocAt(a), 0, 0, "#");
    RunTimer();
    EXPECT_EQ(CopiesUnder(Root()).size(), 1u);
    Stop(); // a clean end
    EXPECT_TRUE(fs::is_empty(Root()));
}

TEST_F(RecoveryTest, DiscardRemovesTheCopyAndCancelKeepsItForTheNextStart)
{
    const std::string path = WriteFile("d.pl", "1;\n");
    ASSERT_TRUE(StartQuick({path}));
    Type(PerlDocAt(path), 0, 0, "#");
    RunTimer();
    Crash();

    m_boxes.QueueAnswer(IDCANCEL);
    ASSERT_TRUE(Start({}));
    EXPECT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_TRUE(OpenPaths().empty());
    Stop();
    EXPECT_EQ(CopiesUnder(Root()).size(), 1u);

    m_boxes.QueueAnswer(IDNO);
    ASSERT_TRUE(Start({}));
    EXPECT_EQ(m_boxes.Shown().size(), 2u);
    EXPECT_TRUE(OpenPaths().empty());
    EXPECT_TRUE(CopiesUnder(Root()).empty());
    // The dead run's folder goes too; only this run's is there.
    EXPECT_EQ(std::distance(fs::directory_iterator(Root()), fs::directory_iterator()), 1);
    Stop();
    ASSERT_TRUE(Start({}));
    EXPECT_EQ(m_boxes.Shown().size(), 2u);
    EXPECT_EQ(ReadFile(path), "1;\n");
}

TEST_F(RecoveryTest, SameNamesInTwoFoldersAndANeverSavedDocumentComeBackApart)
{
    fs::create_directories(m_dir / "one");
    fs::create_directories(m_dir / "two");
    const std::string one = WriteFile("one/lib.pm", "1;\n");
    const std::string two = WriteFile("two/lib.pm", "2;\n");
    ASSERT_TRUE(StartQuick({one, two}));
    Type(PerlDocAt(one), 0, 0, "# one\n");
    Type(PerlDocAt(two), 0, 0, "# two\n");
    m_pApp->OnFileNew();
    CPerlDoc* untitled = PerlDocAt("");
    ASSERT_NE(untitled, nullptr);
    Type(untitled, 0, 0, "new text");
    RunTimer();
    ASSERT_EQ(CopiesUnder(Root()).size(), 3u);
    Crash();

    for (int i = 0; i < 3; ++i)
        m_boxes.QueueAnswer(IDYES);
    // The command line names one of them: that window takes its copy.
    ASSERT_TRUE(Start({one}));
    ASSERT_EQ(m_boxes.Shown().size(), 3u);
    EXPECT_EQ(Docs().size(), 3u);
    ASSERT_TRUE(PerlDocAt(one) && PerlDocAt(two));
    ASSERT_TRUE(PerlDocAt(one)->DoFileSave());
    ASSERT_TRUE(PerlDocAt(two)->DoFileSave());
    EXPECT_EQ(ReadFile(one), "# one\n1;\n");
    EXPECT_EQ(ReadFile(two), "# two\n2;\n");
    CPerlDoc* back = PerlDocAt("");
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->IsModified());
    std::string text;
    back->m_buffer.GetText(0, 0, 0, back->m_buffer.GetLineLength(0), text);
    EXPECT_EQ(text, "new text");
}

TEST_F(RecoveryTest, ARunningTarnelsCopiesAreLeftAlone)
{
    const std::string path = WriteFile("r.pl", "1;\n");
    ASSERT_TRUE(StartQuick({path}));
    Type(PerlDocAt(path), 0, 0, "#");
    RunTimer();
    Crash();
    const auto copies = CopiesUnder(Root());
    ASSERT_EQ(copies.size(), 1u);

    // Another Tarnel holds that run's lock (as the run itself would while it lives).
    const int held = ::open((copies[0].parent_path() / "lock").c_str(), O_RDWR);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    ASSERT_TRUE(Start({}));
    EXPECT_TRUE(m_boxes.Shown().empty());
    Stop();
    EXPECT_EQ(CopiesUnder(Root()), copies);

    ::close(held);
    m_boxes.QueueAnswer(IDNO);
    ASSERT_TRUE(Start({}));
    EXPECT_EQ(m_boxes.Shown().size(), 1u);
}

TEST(RecoveryStore, AnUnreadableInfoIsNeverOfferedAndNoFolderMeansNoCopies)
{
    const fs::path root =
        fs::temp_directory_path() / ("tarnel-recovery-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "dead");
    std::ofstream(root / "dead" / "1.info") << "TARNEL-RECOVERY 1\npath 999\nx\n";
    std::ofstream(root / "dead" / "1.text") << "x";
    std::ofstream(root / "dead" / "2.text") << "no info";
    CRecoveryStore store;
    ASSERT_TRUE(store.Open(root.string()));
    EXPECT_TRUE(store.FindOrphans().empty());
    store.Close(true);

    CRecoveryStore none;
    EXPECT_FALSE(none.Open(""));
    CTextBuffer buffer;
    buffer.CreateEmpty(CrlfDos);
    EXPECT_FALSE(none.Write(1, buffer, "/x.pl", "x.pl"));
    fs::remove_all(root);
}

// A never saved document comes back under the name it had, and new documents take numbers no
// open document uses.
TEST_F(RecoveryTest, ARecoveredUntitledDocumentKeepsItsNumber)
{
    ASSERT_TRUE(StartQuick({}));
    m_pApp->OnFileNew();
    m_pApp->OnFileNew();
    std::vector<CPerlDoc*> docs = Docs();
    ASSERT_EQ(docs.size(), 2u);
    CPerlDoc* second = docs[0]->GetTitle() == "Perl2" ? docs[0] : docs[1];
    ASSERT_EQ(second->GetTitle(), "Perl2");
    Type(second, 0, 0, "kept");
    RunTimer();
    ASSERT_EQ(CopiesUnder(Root()).size(), 1u);
    Crash();

    m_boxes.QueueAnswer(IDYES);
    ASSERT_TRUE(Start({}));
    docs = Docs();
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_EQ(docs[0]->GetTitle(), "Perl2");
    m_pApp->OnFileNew();
    m_pApp->OnFileNew();
    std::vector<std::string> titles;
    for (CPerlDoc* doc : Docs())
        titles.push_back(doc->GetTitle());
    std::sort(titles.begin(), titles.end());
    EXPECT_EQ(titles, (std::vector<std::string>{"Perl2", "Perl3", "Perl4"}));
}
