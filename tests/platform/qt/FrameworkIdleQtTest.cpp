// The idle hook runs the layer's idle work when Qt's event loop is about to wait.

#include <memory>

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include "QtTestApp.h"
#include "framework/Idle.h"
#include "platform/qt/QtIdle.h"

namespace
{
void SpinFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST(QtIdle, RunsWhileTheLoopWaitsAndStopsWithTheHook)
{
    EnsureQtApp();
    int runs = 0;
    const int id = AddIdleHandler([&] { ++runs; });
    auto hook = std::make_unique<CQtIdleHook>();
    EXPECT_TRUE(hook->IsInstalled());
    SpinFor(30);
    EXPECT_GT(runs, 0);
    hook.reset();
    runs = 0;
    SpinFor(30);
    EXPECT_EQ(runs, 0);
    RemoveIdleHandler(id);
}
} // namespace
