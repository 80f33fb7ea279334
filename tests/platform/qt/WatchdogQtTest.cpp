// A give-up for the whole Qt test program: a test still running after kLimit has hung (a
// modal loop that nothing ends, a thread the event loop waits on), and the program stops
// with the test's name, long before ctest's own limit, instead of waiting for good.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace
{
constexpr std::chrono::seconds kLimit{30};

// The shared state is never destroyed: the thread waits on it until the program ends, and
// destroying a condition variable that a thread waits on hangs the program's exit.
struct CWatch
{
    using Clock = std::chrono::steady_clock;
    std::mutex mutex;
    std::condition_variable wake;
    std::string test; // empty between tests
    Clock::time_point deadline;
};

void Watch(CWatch& watch)
{
    std::unique_lock lock(watch.mutex);
    for (;;)
    {
        if (watch.test.empty())
            watch.wake.wait(lock);
        else if (watch.wake.wait_until(lock, watch.deadline) == std::cv_status::timeout &&
                 !watch.test.empty() && CWatch::Clock::now() >= watch.deadline)
        {
            std::fprintf(stderr, "\n%s did not end within %lld s: it hangs\n", watch.test.c_str(),
                         static_cast<long long>(kLimit.count()));
            std::fflush(stderr);
            std::abort();
        }
    }
}

class CWatchdog final : public ::testing::EmptyTestEventListener
{
public:
    CWatchdog() { std::thread(Watch, std::ref(m_watch)).detach(); }

    void OnTestStart(const ::testing::TestInfo& test) override
    {
        const std::lock_guard lock(m_watch.mutex);
        m_watch.test = std::string(test.test_suite_name()) + "." + test.name();
        m_watch.deadline = CWatch::Clock::now() + kLimit;
        m_watch.wake.notify_one();
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        const std::lock_guard lock(m_watch.mutex);
        m_watch.test.clear();
        m_watch.wake.notify_one();
    }

private:
    CWatch& m_watch = *new CWatch;
};

// Appended before main runs the tests; the listener list owns it.
const bool s_bWatching = []
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new CWatchdog);
    return true;
}();
} // namespace
