// Copies of unsaved work: written at rest a piece at a time, byte for byte what a save
// would write, private to the user and never beside the document; removed by a save, an
// undo back to the saved text, a discarding close and a clean end; offered at the next start
// after a run that ended without cleaning up (recover, discard or keep), and left alone
// while the run that made them is still running.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <sstream>
#include <thread>

#include "EditorAppHarness.h"
#include "app/RecoveryStore.h"
#include "framework/Frame.h"
#include "framework/FrameworkIds.h"
#include "os/InterruptedSave.h"
#include "perl/PerlDoc.h"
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
        {"nul", nullptr, nullptr}, // both below: a NUL would end these strings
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

// A document in two windows has one copy, kept while either window is open.
TEST_F(RecoveryTest, ADocumentInTwoWindowsHasOneCopyUntilItsLastWindowCloses)
{
    m_profile.WriteValue("Settings", "DocumentTabs", "0");
    const std::string a = WriteFile("a.pl", "a\n");
    ASSERT_TRUE(StartQuick({a}));
    ASSERT_TRUE(Host()->Click(ID_WINDOW_NEW));
    ASSERT_EQ(Frame()->GetChildren().size(), 2u);
    Host()->TypeText("#");
    RunTimer();
    ASSERT_EQ(CopiesUnder(Root()).size(), 1u);

    dynamic_cast<CHeadlessFrameHost*>(Frame()->GetChildren()[1]->GetFrameHost())->CloseByUser();
    RunDeferred();
    RunTimer();
    EXPECT_EQ(CopiesUnder(Root()).size(), 1u);
    Host()->TypeText("#");
    RunTimer();
    const std::vector<fs::path> copies = CopiesUnder(Root());
    ASSERT_EQ(copies.size(), 1u);
    std::ifstream in(copies[0], std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "##a\n");

    m_boxes.QueueAnswer(IDNO); // "Save changes?" No
    dynamic_cast<CHeadlessFrameHost*>(Frame()->GetChildren()[0]->GetFrameHost())->CloseByUser();
    RunDeferred();
    EXPECT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_TRUE(CopiesUnder(Root()).empty());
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

// A copy takes the older one's place only once its text and info are on the disk: when
// either cannot be flushed, the older copy stays what a crash leaves.
TEST_F(RecoveryTest, ACopyReplacesTheOlderOneOnlyOnceFlushed)
{
    const std::string path = WriteFile("f.pl", "1;\n");
    ASSERT_TRUE(StartQuick({path}));
    CPerlDoc* doc = PerlDocAt(path);
    Type(doc, 0, 0, "#");
    RunTimer();
    ASSERT_EQ(CopiesUnder(Root()).size(), 1u);
    struct Case
    {
        const char* name;
        int nth; // the flush that fails: 1 the text's, 2 the info's
    };
    for (const Case& c : {Case{"text", 1}, Case{"info", 2}})
    {
        SCOPED_TRACE(c.name);
        SetFileFault(FileOp::Sync, c.nth, EIO);
        Type(doc, 0, 0, "x");
        RunTimer();
        const auto copies = CopiesUnder(Root());
        ClearFileFaults();
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(ReadFile(copies[0]), "#1;\n");
    }
    Type(doc, 0, 0, "y");
    RunTimer();
    const auto copies = CopiesUnder(Root());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadFile(copies[0]), "yxx#1;\n");
    Crash();
    m_boxes.QueueAnswer(IDYES);
    ASSERT_TRUE(Start({}));
    ASSERT_EQ(Docs().size(), 1u);
    ASSERT_TRUE(Docs()[0]->DoFileSave());
    EXPECT_EQ(ReadFile(path), "yxx#1;\n");
}

// A FIFO, a link or an oversized file where a copy's files belong never holds up the start:
// it is passed over, named once in the offer, and the good copies beside it still come.
TEST_F(RecoveryTest, FilesThatAreNotPlainCopiesAreSkippedWithoutWaitingAndNamed)
{
    const std::string path = WriteFile("s.pl", "1;\n");
    ASSERT_TRUE(StartQuick({path}));
    Type(PerlDocAt(path), 0, 0, "#");
    RunTimer();
    const auto copies = CopiesUnder(Root());
    ASSERT_EQ(copies.size(), 1u);
    Crash();
    const fs::path run = copies[0].parent_path();
    const fs::path fifo = run / "7.info";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink(copies[0], run / "8.info");
    {
        std::ofstream big(run / "9.info");
        big << "TARNEL-RECOVERY 1\n";
    }
    fs::resize_file(run / "9.info", 64u << 20);
    // Its info is sound, its text is a FIFO.
    std::ofstream(run / "6.info") << "TARNEL-RECOVERY 1\npath 0\n\ntitle 1\nx\nstyle 1\n0\n"
                                     "written 1\n5\ntext 5\n6.fif\n";
    ASSERT_EQ(::mkfifo((run / "6.fif").c_str(), 0600), 0);

    // A start blocked on the FIFO is found out (and let go) by opening its other end.
    std::atomic<bool> bStarted{false};
    std::atomic<bool> bHung{false};
    std::thread watchdog(
        [&]
        {
            for (int i = 0; i < 300 && !bStarted; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            while (!bStarted)
                for (const fs::path& f : {fifo, run / "6.fif"})
                    if (const int fd = ::open(f.c_str(), O_WRONLY | O_NONBLOCK); fd >= 0)
                    {
                        bHung = true;
                        ::close(fd);
                    }
        });
    m_boxes.QueueAnswer(IDNO);
    const bool bOk = Start({});
    bStarted = true;
    watchdog.join();
    ASSERT_TRUE(bOk);
    EXPECT_FALSE(bHung);
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    const std::string& offer = m_boxes.Shown()[0].text;
    EXPECT_NE(offer.find(path), std::string::npos);
    std::vector<std::string> naming; // the offer's lines that name a skipped file
    std::istringstream lines(offer);
    for (std::string line; std::getline(lines, line);)
        if (line.find(".info") != std::string::npos || line.find(".fif") != std::string::npos)
            naming.push_back(line);
    ASSERT_EQ(naming.size(), 1u) << offer;
    for (const char* name : {"6.fif", "7.info", "8.info", "9.info"})
        EXPECT_NE(naming[0].find(name), std::string::npos) << name << " in " << offer;
    Stop();
    // Nothing there could ever be offered: the dead run's folder is gone.
    EXPECT_FALSE(fs::exists(run));

    // Only such a file: it is named in a box of its own, once.
    fs::create_directories(Root() / "dead");
    ASSERT_EQ(::mkfifo((Root() / "dead" / "1.info").c_str(), 0600), 0);
    m_boxes.Clear();
    ASSERT_TRUE(Start({}));
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_NE(m_boxes.Shown()[0].text.find("1.info"), std::string::npos);
    Stop();
    ASSERT_TRUE(Start({}));
    EXPECT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_FALSE(fs::exists(Root() / "dead"));
}

// A recovery folder refused at start-up is told to the user once, naming it and why.
TEST_F(RecoveryTest, ARefusedRecoveryFolderIsToldOnceWithTheFolderAndWhy)
{
    const fs::path state = m_dir / "state";
    const fs::path tarnel = state / "tarnel";
    struct Case
    {
        const char* name;
        std::function<void()> make;
        fs::path folder;
        std::string why;
    };
    std::string linkWhy, ownerWhy;
    ASSERT_TRUE(LoadResourceString(IDS_FOLDER_IS_LINK, linkWhy));
    ASSERT_TRUE(LoadResourceString(IDS_FOLDER_OTHER_OWNER, ownerWhy));
    const Case cases[] = {
        {"a link",
         [&]
         {
             fs::create_directories(m_dir / "elsewhere"), fs::create_directories(state),
                 fs::create_directory_symlink(m_dir / "elsewhere", tarnel);
         },
         tarnel, linkWhy},
        {"another user's",
         [&]
         {
             fs::create_directories(tarnel);
             ASSERT_EQ(::chown(tarnel.c_str(), 65534, 65534), 0);
         },
         tarnel, ownerWhy},
        {"cannot be made", [&] { std::ofstream(state) << "a file"; }, tarnel,
         FormatResourceString(IDS_FOLDER_CANNOT_MAKE, std::strerror(ENOTDIR))},
        {"its recovery folder a link",
         [&]
         {
             fs::create_directories(tarnel);
             fs::create_directories(m_dir / "elsewhere");
             fs::create_directory_symlink(m_dir / "elsewhere", tarnel / "recovery");
         },
         tarnel / "recovery", linkWhy},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (std::string(c.name) == "another user's" && ::geteuid() != 0)
            continue; // only root can give a folder away
        fs::remove_all(state);
        fs::remove_all(m_dir / "elsewhere");
        c.make();
        m_boxes.Clear();
        ASSERT_TRUE(Start({}));
        EXPECT_FALSE(m_pApp->GetRecovery().Store().IsOpen());
        ASSERT_EQ(m_boxes.Shown().size(), 1u);
        const std::string& text = m_boxes.Shown()[0].text;
        EXPECT_NE(text.find(c.folder.string()), std::string::npos) << text;
        EXPECT_NE(text.find(c.why), std::string::npos) << text;
        const std::string status = Host()->PaneText(0);
        EXPECT_NE(status.find(c.folder.string()), std::string::npos) << status;
        EXPECT_NE(status.find(c.why), std::string::npos) << status;
        Stop();
    }
    // A sound folder: nothing to tell.
    fs::remove_all(state);
    m_boxes.Clear();
    ASSERT_TRUE(Start({}));
    EXPECT_TRUE(m_boxes.Shown().empty());
}

// An in-place save killed halfway leaves its file torn and its old content in the state
// folder: the next start offers that content back, and an answer removes the copy.
TEST_F(RecoveryTest, ATornInPlaceSaveIsOfferedBackAndRemovedOnceAnswered)
{
    const fs::path state = m_dir / "state" / "tarnel";
    const std::string path = WriteFile("torn.pl", "new text, half wr");
    // What the killed save left: the old content and its note, no longer locked.
    auto leaveCopy = [&]
    {
        fs::create_directories(state);
        const std::string copy = (state / "torn.pl~12345678.tmp").string();
        std::ofstream(copy, std::ios::binary) << "old\ntext\n";
        ASSERT_TRUE(fs::exists(copy));
        CSaveNote sums;
        const int fd = ::open(copy.c_str(), O_RDONLY);
        ASSERT_TRUE(HashFileContent(fd, sums.m_nOldSize, sums.m_nOldHash));
        ::close(fd);
        sums.m_nNewSize = 40;
        ::close(BeginSaveNote(copy, path, sums));
    };
    struct Case
    {
        const char* name;
        int answer;
        bool bOpened;
        bool bKept;
    };
    const Case cases[] = {
        {"Cancel keeps it", IDCANCEL, false, true},
        {"No discards it", IDNO, false, false},
        {"Yes opens the old content", IDYES, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (!fs::exists(state / "torn.pl~12345678.tmp"))
            leaveCopy();
        m_boxes.Clear();
        m_boxes.QueueAnswer(c.answer);
        ASSERT_TRUE(Start({}));
        ASSERT_EQ(m_boxes.Shown().size(), 1u);
        EXPECT_EQ(m_boxes.Shown()[0].text, FormatResourceString(IDS_SAVE_INTERRUPTED_ASK, path));
        EXPECT_EQ(fs::exists(state / "torn.pl~12345678.tmp"), c.bKept);
        EXPECT_EQ(fs::exists(state / "torn.pl~12345678.tmp.save"), c.bKept);
        ASSERT_EQ(Docs().size(), c.bOpened ? 1u : 0u);
        if (c.bOpened)
        {
            EXPECT_EQ(Docs()[0]->GetPathName(), path);
            EXPECT_TRUE(Docs()[0]->IsModified());
            EXPECT_EQ(ReadFile(path), "new text, half wr"); // nothing written yet
            ASSERT_TRUE(Docs()[0]->DoFileSave());
            EXPECT_EQ(ReadFile(path), "old\ntext\n");
        }
        Stop();
    }
    // The file whole again (here: as the copy): the copy goes without a question.
    leaveCopy();
    m_boxes.Clear();
    ASSERT_TRUE(Start({}));
    EXPECT_TRUE(m_boxes.Shown().empty());
    EXPECT_FALSE(fs::exists(state / "torn.pl~12345678.tmp"));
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
    // A folder another Tarnel is still making (a hidden name, its lock not yet taken) is
    // never taken for a crashed run's.
    fs::create_directories(root / ".4242-1");
    CRecoveryStore store;
    ASSERT_TRUE(store.Open(root.string()));
    EXPECT_TRUE(store.FindOrphans().empty());
    EXPECT_TRUE(fs::is_empty(root / ".4242-1"));
    // The store's own folder has its name by the time it can be seen, its lock taken.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(root))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], ".4242-1");
    EXPECT_EQ(names[1].rfind(std::to_string(getpid()) + "-", 0), 0u) << names[1];
    EXPECT_EQ(names[2], "dead");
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

// A copy of a file read in the encoding chosen for it comes back in that encoding.
TEST_F(RecoveryTest, ARecoveredFileKeepsTheEncodingChosenForIt)
{
    const std::string path = WriteFile("chosen.pl", "my $s = \"caf\xC3\xA9\";\n");
    ASSERT_TRUE(StartQuick({path}));
    CPerlDoc* doc = PerlDocAt(path);
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->m_buffer.GetEncoding(), TextEncoding::Utf8);
    ASSERT_TRUE(Host()->Click(ID_VIEW_TOGGLE_ENCODING));
    Type(doc, 0, 0, "#");
    RunTimer();
    ASSERT_EQ(CopiesUnder(Root()).size(), 1u);
    Crash();

    m_boxes.QueueAnswer(IDYES);
    ASSERT_TRUE(Start({}));
    ASSERT_EQ(Docs().size(), 1u);
    EXPECT_EQ(Docs()[0]->GetPathName(), path);
    EXPECT_EQ(Docs()[0]->m_buffer.GetEncoding(), TextEncoding::Windows1252);
}
