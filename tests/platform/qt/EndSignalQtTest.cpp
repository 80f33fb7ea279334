// The end-of-session signals on Qt: a real signal reaches the program's handler from the
// event loop, not from inside the signal handler, and the process goes on running.

#include <csignal>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include "QtTestApp.h"
#include "platform/qt/QtEndSignal.h"

TEST(QtEndSignal, EachSignalReachesTheHandlerFromTheEventLoop)
{
    EnsureQtApp();
    std::vector<int> received;
    {
        CQtEndSignalWatch watch;
        ASSERT_TRUE(watch.Watch([&](int signal) { received.push_back(signal); }));
        for (int signal : {SIGTERM, SIGHUP, SIGINT})
            ASSERT_EQ(std::raise(signal), 0);
        EXPECT_TRUE(received.empty()); // nothing inside the signal handler
        QElapsedTimer clock;
        clock.start();
        while (received.size() < 3 && clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_EQ(received, (std::vector<int>{SIGTERM, SIGHUP, SIGINT}));
}
