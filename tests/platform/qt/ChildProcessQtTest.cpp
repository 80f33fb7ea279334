// Child processes on Qt: the output and exit code of a real program, the time limit and Kill
// stopping it (and what it started), and the event loop turning all the while.

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include "QtTestApp.h"
#include "os/PrivateFiles.h"
#include "platform/qt/QtChildProcess.h"

namespace
{
struct ChildRun
{
    std::unique_ptr<IChildProcess> process;
    bool bDone = false;
    ChildProcessResult result;
    int ticks = 0; // timer turns of the event loop while it ran
};

void Start(CQtChildProcesses& children, ChildRun& run, std::vector<std::string> args, int timeoutMs)
{
    ChildProcessRequest request;
    request.program = FindProgramOnPath("perl");
    ASSERT_FALSE(request.program.empty());
    request.args = std::move(args);
    request.workingDir = "/";
    request.timeoutMs = timeoutMs;
    std::string error;
    run.process = children.Start(
        request,
        [&run](const ChildProcessResult& r)
        {
            run.result = r;
            run.bDone = true;
        },
        error);
    ASSERT_NE(run.process, nullptr) << error;
}

void Wait(ChildRun& run, int limitMs)
{
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&run] { ++run.ticks; });
    tick.start(20);
    QElapsedTimer clock;
    clock.start();
    while (!run.bDone && clock.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}
} // namespace

TEST(ChildProcessQtTest, CollectsOutputAndExitCode)
{
    EnsureQtApp();
    CQtChildProcesses children;
    ChildRun run;
    Start(children, run, {"-e", "print qq(out); print STDERR qq(err); exit 3"}, 0);
    Wait(run, 10000);
    ASSERT_TRUE(run.bDone);
    EXPECT_EQ(run.result.exit, ChildExit::Normal);
    EXPECT_EQ(run.result.exitCode, 3);
    EXPECT_EQ(run.result.out, "out");
    EXPECT_EQ(run.result.err, "err");
    EXPECT_FALSE(run.process->IsRunning());
}

TEST(ChildProcessQtTest, TheTimeLimitStopsItWhileTheLoopTurns)
{
    EnsureQtApp();
    CQtChildProcesses children;
    ChildRun run;
    // A child of its own sleeps too: stopping takes the whole group.
    Start(children, run, {"-e", "fork; sleep 1000"}, 300);
    EXPECT_TRUE(run.process->IsRunning());
    Wait(run, 10000);
    ASSERT_TRUE(run.bDone);
    EXPECT_EQ(run.result.exit, ChildExit::TimedOut);
    EXPECT_GE(run.ticks, 5);
}

TEST(ChildProcessQtTest, KillStopsItAndAMissingProgramDoesNotStart)
{
    EnsureQtApp();
    CQtChildProcesses children;
    ChildRun run;
    Start(children, run, {"-e", "sleep 1000"}, 0);
    run.process->Kill();
    Wait(run, 10000);
    ASSERT_TRUE(run.bDone);
    EXPECT_EQ(run.result.exit, ChildExit::Killed);

    ChildProcessRequest missing;
    missing.program = "/nonexistent/perl";
    std::string error;
    EXPECT_EQ(children.Start(
                  missing, [](const ChildProcessResult&) {}, error),
              nullptr);
    EXPECT_FALSE(error.empty());
}
