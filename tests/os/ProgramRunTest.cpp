// A program run with the real perl: its two streams in the order they came, its standard
// input, its exit status, and Stop reaching the whole process group, even a member that
// ignores SIGTERM.

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include "os/PrivateFiles.h"
#include "os/ProgramRun.h"

namespace fs = std::filesystem;

namespace
{
// Each test writes a short perl script into a scratch folder of its own, starts it through
// CProgramRun and checks what comes back. Start builds the request, Drain collects the tagged
// output until the run ends or a time limit passes, and Read looks at files the script left in the
// folder. Output arrives while the script runs, so whatever depends on its progress is polled
// against a deadline. The last test needs no process: it checks how a typed line is split into
// arguments.
class ProgramRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_perl = FindProgramOnPath("perl");
        ASSERT_FALSE(m_perl.empty());
        m_dir = fs::temp_directory_path() /
                ("tarnel-run-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier process with the same pid and test name would otherwise
        // bring its old files into this run.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string Write(const std::string& name, const std::string& text)
    {
        // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
        // closed before perl is told to read it.
        std::ofstream(m_dir / name, std::ios::binary) << text;
        return (m_dir / name).string();
    }
    // A file that does not exist reads as an empty string, which the Stop test uses to wait for
    // child.pid.
    std::string Read(const std::string& name) const
    {
        std::ifstream in(m_dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Start(CProgramRun& run, const std::string& script, std::vector<std::string> args = {})
    {
        ProgramRunRequest request;
        request.program = m_perl;
        request.args = {Write("script.pl", script)};
        request.args.insert(request.args.end(), args.begin(), args.end());
        // The scripts open got.txt and child.pid by bare name, so they must run in the folder that
        // Read looks in.
        request.workingDir = m_dir.string();
        std::string error;
        return run.Start(request, error);
    }
    // Everything it printed, "O:" and "E:" before each piece of the two streams.
    static std::string Drain(CProgramRun& run, int limitMs = 20000)
    {
        std::string all;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        for (;;)
        {
            // Asked before Take, not after: output that arrives between the two calls is then
            // fetched on another round. With the order reversed, the last pieces could be left
            // behind when the loop breaks.
            const bool bFinished = run.IsFinished();
            for (const ProgramOutput& piece : run.Take(1 << 20))
                all += (piece.bError ? "E:" : "O:") + piece.text;
            if (bFinished || std::chrono::steady_clock::now() > end)
                break;
            run.WaitForOutput(50);
        }
        return all;
    }
    // Signal 0 delivers nothing and only asks whether the group with this id has a member. Any
    // failure but ESRCH, such as EPERM, still means that one exists.
    static bool GroupExists(int pgid) { return ::kill(-pgid, 0) == 0 || errno != ESRCH; }

    std::string m_perl;
    fs::path m_dir;
};

TEST_F(ProgramRunTest, BothStreamsComeInTheirOrderAndTheExitStatusIsKept)
{
    CProgramRun run;
    // Setting $| makes perl flush after each print; into a pipe its standard output would
    // otherwise be held back until the end. The pauses of 0.05 s keep neighbouring writes apart,
    // so each line arrives as a piece with its own tag.
    ASSERT_TRUE(Start(run,
                      "$| = 1;\n"
                      "for my $i (1 .. 3) {\n"
                      "  print \"out $i\\n\"; select undef, undef, undef, 0.05;\n"
                      "  print STDERR \"err $i\\n\"; select undef, undef, undef, 0.05;\n"
                      "}\n"
                      "print \"@ARGV\\n\";\n"
                      "exit 3;\n",
                      {"a b", "c"}));
    EXPECT_EQ(Drain(run), "O:out 1\nE:err 1\nO:out 2\nE:err 2\nO:out 3\nE:err 3\nO:a b c\n");
    EXPECT_TRUE(run.IsFinished());
    EXPECT_EQ(run.ExitCode(), 3);
    EXPECT_EQ(run.ExitSignal(), 0);
}

TEST_F(ProgramRunTest, StandardInputReachesTheProgramLineByLineAndEnds)
{
    CProgramRun run;
    ASSERT_TRUE(Start(run, "$| = 1;\n"
                           "open my $f, '>', 'got.txt' or die;\n"
                           "while (my $l = <STDIN>) { print $f \"[$l]\"; print \"read $l\"; }\n"
                           "print $f \"EOF\\n\"; close $f;\n"));
    EXPECT_TRUE(run.WriteInput("one\n"));
    run.WaitForOutput(5000);
    EXPECT_TRUE(run.WriteInput("two\n"));
    run.CloseInput();
    // CloseInput refuses further text, but "two", accepted before it, must still reach the script
    // ahead of the end of input.
    EXPECT_FALSE(run.WriteInput("three\n")) << "the input is closed";
    const std::string all = Drain(run);
    // The two echoes may come in one piece or in several, so the test searches for each instead of
    // comparing the tagged text whole.
    EXPECT_NE(all.find("read one"), std::string::npos) << all;
    EXPECT_NE(all.find("read two"), std::string::npos) << all;
    EXPECT_EQ(Read("got.txt"), "[one\n][two\n]EOF\n"); // Ctrl+D's end reached it
    EXPECT_EQ(run.ExitCode(), 0);
}

TEST_F(ProgramRunTest, StopEndsARunawayLoopAndTheProcessGroupIsGone)
{
    CProgramRun run;
    // A child of its own that ignores SIGTERM and keeps writing: only SIGKILL ends it.
    ASSERT_TRUE(Start(run, "$| = 1;\n"
                           "my $pid = fork;\n"
                           "if (!$pid) { $SIG{TERM} = 'IGNORE'; open my $f, '>', 'child.pid';\n"
                           "  print $f $$; close $f; while (1) { print STDERR \"c\\n\" } }\n"
                           "while (1) { print \"x\" x 100, \"\\n\" }\n"));
    run.SetQueueLimit(1 << 20);
    // Output floods in; the queue stays within its limit and drops the oldest.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // A count other than 0 shows that the flood has passed the limit of 1 << 20 (1,048,576) set
    // above.
    while (run.TakeDropped() == 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The child opens its file before the pid is flushed into it, so an empty read covers both
    // "not there yet" and "not written yet".
    while (Read("child.pid").empty() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const int child = std::atoi(Read("child.pid").c_str());
    // atoi gives 0 for text without a number, and getpgid(0) would answer for the test process
    // itself.
    ASSERT_GT(child, 0);
    // Taken before Stop, because the id is needed once the run has ended.
    const int group = run.ProcessGroup();
    EXPECT_EQ(::getpgid(child), group) << "the child is in the run's group";
    run.Stop();
    EXPECT_TRUE(run.IsStopping());
    Drain(run, 10000);
    ASSERT_TRUE(run.IsFinished());
    // This is the signal that ended the script itself, which left SIGTERM at its default; the
    // SIGKILL for its child does not show here.
    EXPECT_EQ(run.ExitSignal(), SIGTERM);
    // The child that ignored SIGTERM went with SIGKILL; nothing of the group is left (a
    // zombie reparented to init may stand a moment until it is reaped).
    const auto gone = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (GroupExists(group) && std::chrono::steady_clock::now() < gone)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(GroupExists(group));
}

TEST_F(ProgramRunTest, AProgramThatCannotStartSaysWhy)
{
    CProgramRun run;
    ProgramRunRequest request;
    request.program = (m_dir / "no-such-program").string();
    std::string error;
    EXPECT_FALSE(run.Start(request, error));
    EXPECT_FALSE(error.empty());
}

TEST(SplitArguments, WordsAsAUserTypesThem)
{
    // An empty line gives no words, while a pair of quotes with nothing between them gives one
    // empty word. Quotes inside a word join it: x'y z'w is the single word "xy zw".
    const struct
    {
        const char* line;
        std::vector<std::string> words;
    } cases[] = {
        {"", {}},
        {"  a  b ", {"a", "b"}},
        {"'a b' \"c d\"", {"a b", "c d"}},
        {"a\\ b", {"a b"}},
        {"x'y z'w", {"xy zw"}},
        {"'' \"\"", {"", ""}},
        {"\"say \\\"hi\\\"\"", {"say \"hi\""}},
        {"$HOME;rm *", {"$HOME;rm", "*"}}, // no shell: nothing expands
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitArguments(c.line), c.words) << c.line;
}
} // namespace
