// The debugger session against a real perl -d: a fixture script calling subs of a module in a
// second file, which writes a log as it goes, so each pause is checked by where the debugger
// says it stands and by what the program has done on disk by then.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "os/PrivateFiles.h"
#include "perl/PerlDebugger.h"

namespace fs = std::filesystem;

namespace
{
// Drives CPerlDebugSession through a small Perl program, and checks the parsers of the debugger's
// replies on fixed text. A request such as StepOver or Evaluate is answered later by an event, so
// WaitFor pumps the session until the wanted kind arrives. The tests therefore wait for a pause
// before they ask for a value, a stack or a step. Expected positions are the line numbers noted
// beside the two scripts, so a line added to either one shifts the expectations below it.
constexpr const char* kMain = "use strict;\n"                               // 1
                              "use lib 'lib';\n"                            // 2
                              "use Helper;\n"                               // 3
                              "my %h = (name => 'x', list => [1, 2]);\n"    // 4
                              "my $x = 5;\n"                                // 5
                              "# a comment\n"                               // 6
                              "Helper::mark('before');\n"                   // 7
                              "$x = Helper::twice($x);\n"                   // 8
                              "Helper::mark(\"after $x\");\n"               // 9
                              "for my $i (1 .. 3) {\n"                      // 10
                              "    Helper::mark(\"loop $i\");\n"            // 11
                              "}\n"                                         // 12
                              "print \"done\\n\";\n";                       // 13
// mark opens the log for appending and closes it again on each call, so its text is on disk when
// the call returns. twice has a separate line for each step, which lets a test stop between them.
// $seen is a package variable, unlike the my variables in the subs, and is set while the module
// loads.
constexpr const char* kHelper = "package Helper;\n"                         // 1
                                "sub mark {\n"                              // 2
                                "    my ($what) = @_;\n"                    // 3
                                "    open my $f, '>>', 'log.txt' or die;\n" // 4
                                "    print $f \"$what\\n\";\n"              // 5
                                "    close $f;\n"                           // 6
                                "}\n"                                       // 7
                                "sub twice {\n"                             // 8
                                "    my ($n) = @_;\n"                       // 9
                                "    my $r = $n * 2;\n"                     // 10
                                "    return $r;\n"                          // 11
                                "}\n"                                       // 12
                                "our $seen = 'yes'; 1;\n";                  // 13

class PerlDebuggerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() /
                ("tarnel-debug-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        // Creating the inner folder creates m_dir on the way.
        fs::create_directories(m_dir / "lib");
        std::ofstream(m_dir / "main.pl") << kMain;
        std::ofstream(m_dir / "lib" / "Helper.pm") << kHelper;
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Each breakpoint is a file, a line and a condition, where an empty condition stops every
    // time. Script and module are named relative to the working folder, so pauses are expected as
    // "main.pl" and "lib/Helper.pm".
    bool Start(const std::vector<DebugBreakpoint>& breakpoints, bool bStopAtStart,
               std::vector<std::string> args = {"main.pl"})
    {
        ProgramRunRequest request;
        request.program = FindProgramOnPath("perl");
        request.args = std::move(args);
        request.workingDir = m_dir.string();
        std::string error;
        return m_session.Start(request, breakpoints, bStopAtStart, error);
    }
    // Pumps until an event of `kind` comes (the others are kept in m_seen).
    DebugEvent WaitFor(DebugEventKind kind, int limitMs = 15000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        while (std::chrono::steady_clock::now() < end)
        {
            for (const DebugEvent& e : m_session.Pump(20))
            {
                m_seen.push_back(e);
                // Compared before the check for an ending, so that a test which waits for Ended
                // gets it without a failure.
                if (e.kind == kind)
                    return e;
                // Once the session has ended or failed, the wanted event cannot be expected any
                // more; failing here spares the rest of the time limit.
                if (e.kind == DebugEventKind::Ended || e.kind == DebugEventKind::Error)
                {
                    ADD_FAILURE() << "ended waiting: " << e.text;
                    return e;
                }
            }
        }
        ADD_FAILURE() << "no event in time";
        // The empty event lets the caller carry on to its own checks; the failure is already
        // recorded.
        return {};
    }
    void ExpectPausedAt(const std::string& file, int line)
    {
        const DebugEvent e = WaitFor(DebugEventKind::Paused);
        EXPECT_EQ(e.place.file, file);
        EXPECT_EQ(e.place.line, line);
        EXPECT_TRUE(m_session.IsPaused());
    }
    // Before the first call of mark there is no log.txt, and the result is an empty string.
    std::string Log() const
    {
        std::ifstream in(m_dir / "log.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string Evaluate(const std::string& expression)
    {
        m_session.Evaluate(expression);
        const DebugEvent e = WaitFor(DebugEventKind::Value);
        // The event carries the expression it answers, which ties the value to this request and
        // not to an earlier one.
        EXPECT_EQ(e.expression, expression);
        return e.text;
    }
    std::string ProgramText()
    {
        std::string all;
        // The session may have no program to ask, so the pointer is tested first.
        if (m_session.Program())
            for (const ProgramOutput& p : m_session.Program()->Take(1 << 20))
                all += p.text;
        return all;
    }

    fs::path m_dir;
    CPerlDebugSession m_session;
    std::vector<DebugEvent> m_seen;
};

TEST_F(PerlDebuggerTest, BreakStepOverIntoAndOutEvaluateAndRunToCursor)
{
    // A breakpoint on the comment line goes to the next line perl can stop at.
    ASSERT_TRUE(Start({{"main.pl", 6, ""}}, false));
    const DebugEvent moved = WaitFor(DebugEventKind::BreakpointMoved);
    EXPECT_EQ(moved.line, 6);
    EXPECT_EQ(moved.place.line, 7);
    ExpectPausedAt("main.pl", 7);
    EXPECT_EQ(Log(), "") << "stopped before the line ran";
    EXPECT_NE(Evaluate("$h{name}").find("'x'"), std::string::npos);
    // A reference is passed so that the hash is shown as one structure with its keys; the bare
    // hash would be flattened into a list of keys and values.
    EXPECT_NE(Evaluate("\\%h").find("'list' => ARRAY"), std::string::npos) << "nested data";

    m_session.StepOver();
    ExpectPausedAt("main.pl", 8);
    EXPECT_EQ(Log(), "before\n") << "stepped over mark(), which ran";

    m_session.StepInto();
    ExpectPausedAt("lib/Helper.pm", 9);
    m_session.RequestStack();
    const DebugEvent stack = WaitFor(DebugEventKind::Stack);
    ASSERT_FALSE(stack.frames.empty());
    EXPECT_EQ(stack.frames[0].call, "Helper::twice(5)");
    EXPECT_EQ(stack.frames[0].file, "main.pl");
    EXPECT_EQ(stack.frames[0].line, 8);

    m_session.StepOver();
    ExpectPausedAt("lib/Helper.pm", 10);
    EXPECT_NE(Evaluate("$n + 1").find("6"), std::string::npos);

    m_session.StepOut();
    ExpectPausedAt("main.pl", 9);
    EXPECT_NE(Evaluate("$x").find("10"), std::string::npos) << "the returned value was stored";
    EXPECT_EQ(Log(), "before\n");

    m_session.RunToLine("main.pl", 13);
    ExpectPausedAt("main.pl", 13);
    EXPECT_EQ(Log(), "before\nafter 10\nloop 1\nloop 2\nloop 3\n");
    EXPECT_EQ(ProgramText(), "") << "line 13 has not run";

    m_session.Stop();
    EXPECT_TRUE(m_session.IsOver());
    // The session counts as over as soon as Stop returns, but the process takes its own time to
    // exit, hence the wait with a limit.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!m_session.Program()->IsFinished() && std::chrono::steady_clock::now() < end)
        m_session.Program()->WaitForOutput(50);
    EXPECT_TRUE(m_session.Program()->IsFinished()) << "the debugger process is gone";
    // The group id is used here as the pid of the process that leads the group; signal 0 must find
    // nothing under it.
    EXPECT_NE(::kill(m_session.Program()->ProcessGroup(), 0), 0);
}

namespace
{
std::string ValueOf(const std::vector<DebugVariable>& variables, const std::string& name)
{
    for (const DebugVariable& v : variables)
        if (v.name == name)
            return v.value;
    // A marker instead of an empty string, so that a variable that is not listed cannot be
    // mistaken for one with an empty value.
    return "(missing)";
}
} // namespace

TEST_F(PerlDebuggerTest, TheFramesMyVariablesAreListedAndFollowASteps)
{
    ASSERT_TRUE(Start({{"lib/Helper.pm", 10, ""}}, false));
    ExpectPausedAt("lib/Helper.pm", 10);
    m_session.RequestVariables("Helper");
    std::vector<DebugVariable> vars = WaitFor(DebugEventKind::Variables).variables;
    EXPECT_EQ(ValueOf(vars, "$n"), "5");
    EXPECT_EQ(ValueOf(vars, "$x"), "(missing)") << "main's my variables are not this frame's";
    m_session.StepOver();
    ExpectPausedAt("lib/Helper.pm", 11);
    m_session.RequestVariables("Helper");
    vars = WaitFor(DebugEventKind::Variables).variables;
    EXPECT_EQ(ValueOf(vars, "$r"), "10");
    m_session.StepOut();
    ExpectPausedAt("main.pl", 9);
    // The package asked for changes with the frame: after stepping out, the pause is in main.
    m_session.RequestVariables("main");
    vars = WaitFor(DebugEventKind::Variables).variables;
    EXPECT_EQ(ValueOf(vars, "$x"), "10");
    const std::string h = ValueOf(vars, "%h");
    EXPECT_NE(h.find("'name' => 'x'"), std::string::npos) << h;
    // The debugger prints a hash over several lines; the listing must have joined them for display
    // in one row.
    EXPECT_EQ(h.find('\n'), std::string::npos) << "one line";
    m_session.Stop();
}

TEST_F(PerlDebuggerTest, WithoutPadWalkerThePackagesVariablesAreListed)
{
    // A PadWalker that cannot be found, as on a system without it.
    fs::create_directories(m_dir / "nopad");
    // -Inopad puts this folder at the front of the module search path, so the stub is found before
    // an installed PadWalker and dies as it loads.
    std::ofstream(m_dir / "nopad" / "PadWalker.pm")
        << "die \"Can't locate PadWalker.pm in \\@INC\\n\";\n";
    ASSERT_TRUE(Start({{"lib/Helper.pm", 10, ""}}, false, {"-Inopad", "main.pl"}));
    ExpectPausedAt("lib/Helper.pm", 10);
    m_session.RequestVariables("Helper");
    const std::vector<DebugVariable> vars = WaitFor(DebugEventKind::Variables).variables;
    EXPECT_EQ(ValueOf(vars, "$seen"), "'yes'");
    EXPECT_EQ(ValueOf(vars, "$n"), "(missing)");
    m_session.Stop();
}

TEST(PerlDebuggerParseTest, PackageListingsLeaveOutPerlsAndTheDebuggersOwn)
{
    // Mixes names to be dropped (a capture, a file handle, %ENV, $^S and the debugger's record of
    // a source file) with three of the program's own. Values over several lines stand before and
    // after the kept ones, so the parser must find where each ends.
    const std::string reply = "$2 = ''\n"
                              "FileHandle(STDIN) => fileno(0)\n"
                              "%ENV = (\n"
                              "   'HOME' => '/root'\n"
                              ")\n"
                              "$^S = 1\n"
                              "$count = 3\n"
                              "@list = (\n"
                              "   0  1\n"
                              "   1  2\n"
                              ")\n"
                              "$_<main.pl = 'main.pl'\n"
                              "%seen = (\n"
                              "   'a' => HASH(0x1)\n"
                              "      'b' => 2\n"
                              ")\n";
    const std::vector<DebugVariable> vars = ParseVariables(reply, true);
    ASSERT_EQ(vars.size(), 3u);
    EXPECT_EQ(vars[0].name, "$count");
    EXPECT_EQ(vars[0].value, "3");
    EXPECT_EQ(vars[1].name, "@list");
    // Line breaks and the indent after them become one space, while the two spaces inside "0  1"
    // stay.
    EXPECT_EQ(vars[1].value, "( 0  1 1  2 )");
    EXPECT_EQ(vars[2].name, "%seen");
    // The deeper indent of the nested entry shrinks to one space as well.
    EXPECT_EQ(vars[2].value, "( 'a' => HASH(0x1) 'b' => 2 )");
    // A frame's own listing keeps every name.
    EXPECT_EQ(ParseVariables("$_ = 4\n", false).size(), 1u);
}

TEST_F(PerlDebuggerTest, AConditionalBreakpointInTheSecondFileStopsOnlyWhenItHolds)
{
    ASSERT_TRUE(Start({{"lib/Helper.pm", 4, "$what eq 'loop 2'"}}, false));
    ExpectPausedAt("lib/Helper.pm", 4);
    EXPECT_EQ(Log(), "before\nafter 10\nloop 1\n");
    EXPECT_NE(Evaluate("$what").find("loop 2"), std::string::npos);
    // A watch is an expression evaluated again at the next pause.
    m_session.SetBreakpoint({"main.pl", 13, ""});
    m_session.Continue();
    ExpectPausedAt("main.pl", 13);
    EXPECT_NE(Evaluate("$x").find("10"), std::string::npos);
    EXPECT_EQ(Log(), "before\nafter 10\nloop 1\nloop 2\nloop 3\n");
}

TEST_F(PerlDebuggerTest, TheProgramEndingWhilePausedEndsTheSessionCleanly)
{
    ASSERT_TRUE(Start({}, true));
    ExpectPausedAt("main.pl", 4);
    m_session.Continue();
    WaitFor(DebugEventKind::Ended);
    EXPECT_TRUE(m_session.IsOver());
    EXPECT_FALSE(m_session.IsPaused());
    // Ended can arrive before the process has exited, and the exit code is only checked once it
    // has.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!m_session.Program()->IsFinished() && std::chrono::steady_clock::now() < end)
        m_session.Program()->WaitForOutput(50);
    ASSERT_TRUE(m_session.Program()->IsFinished());
    EXPECT_EQ(m_session.Program()->ExitCode(), 0);
    EXPECT_EQ(ProgramText(), "done\n") << "the program's own output is not the debugger's";
    EXPECT_EQ(Log(), "before\nafter 10\nloop 1\nloop 2\nloop 3\n");
}

TEST_F(PerlDebuggerTest, ADyingProgramEndsTheSessionAndSaysWhere)
{
    std::ofstream(m_dir / "main.pl") << "my $a = 1;\ndie 'gone';\n";
    ASSERT_TRUE(Start({}, false));
    WaitFor(DebugEventKind::Ended);
    // The message may come in an event or in the program's own output, so both are joined before
    // the search.
    std::string said;
    for (const DebugEvent& e : m_seen)
        said += e.text;
    const std::string out = ProgramText();
    EXPECT_NE((said + out).find("gone at main.pl line 2."), std::string::npos) << said << out;
}

TEST(PerlDebuggerReplies, PromptsPlacesAndFrames)
{
    // The result is where the prompt begins, its two leading spaces included: "text" and the line
    // break take offsets 0 to 4, so it starts at 5.
    EXPECT_EQ(FindDebuggerPrompt("text\n  DB<12> "), 5u);
    EXPECT_EQ(FindDebuggerPrompt("  DB<<3>> "), 0u);
    // Without the space after the bracket the prompt is not complete, and the reader must wait for
    // more.
    EXPECT_EQ(FindDebuggerPrompt("  DB<3>"), std::string::npos);
    // The opening and closing brackets must match in number; a prompt that does not begin its line
    // is no prompt either.
    EXPECT_EQ(FindDebuggerPrompt("  DB<<3> "), std::string::npos);
    EXPECT_EQ(FindDebuggerPrompt("print 'DB<1> x'"), std::string::npos);

    const struct
    {
        const char* reply;
        const char* sub;
        const char* file;
        int line;
    } places[] = {
        {"main::(main.pl:4):\tmy %h;\n", "main::", "main.pl", 4},
        {"scalar context return from Helper::twice: 10\nmain::(a b.pl:9):\tx();\n",
         "main::", "a b.pl", 9},
        {"Helper::twice(lib/Helper.pm:3):\t    my ($n) = @_;\n", "Helper::twice", "lib/Helper.pm",
         3},
        {"main::CODE(0x55d0)(t.pl:2):\t1;\n", "main::CODE(0x55d0)", "t.pl", 2},
        {"0  'some (x:1): text'\n", "", "", 0},
    };
    for (const auto& p : places)
    {
        const DebugPlace place = FindDebugPlace(p.reply);
        EXPECT_EQ(place.sub, p.sub) << p.reply;
        EXPECT_EQ(place.file, p.file) << p.reply;
        EXPECT_EQ(place.line, p.line) << p.reply;
    }

    const std::vector<DebugFrame> frames =
        ParseCallStack("@ = DB::DB called from file 'lib/H.pm' line 3\n"
                       "$ = Helper::twice(5) called from file 'main.pl' line 7\n"
                       ". = main::go('it''s') called from file '/x/y z.pl' line 12\n");
    // Three lines give two frames, because the debugger's own DB::DB call is left out. The mark
    // before "=", which tells the calling context, is not part of the call text.
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].call, "Helper::twice(5)");
    EXPECT_EQ(frames[1].file, "/x/y z.pl");
    EXPECT_EQ(frames[1].line, 12);
}
} // namespace
