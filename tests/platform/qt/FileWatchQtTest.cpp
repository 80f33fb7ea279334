// The inotify file watching of the Qt backend on real files: a change in place, a rename
// over the file, a removal and a new file under the name are each reported once the writing
// pauses; a neighbour in the same folder is not; a dropped watch reports nothing.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include "QtTestApp.h"
#include "platform/qt/QtFileWatch.h"

namespace
{
namespace fs = std::filesystem;

void SpinFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the loop until count reaches at least n or two seconds pass.
bool WaitForCount(const int& count, int n)
{
    QDeadlineTimer deadline(2000);
    while (count < n && !deadline.hasExpired())
        SpinFor(10);
    return count >= n;
}

void Write(const fs::path& p, const std::string& text)
{
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

class QtFileWatch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureQtApp();
        m_dir = fs::temp_directory_path() / ("tarnel-watch-" + std::to_string(getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_file = m_dir / "watched.pl";
        Write(m_file, "print 1;\n");
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path m_dir;
    fs::path m_file;
};

TEST_F(QtFileWatch, ReportsChangeRenameOverRemovalAndReturn)
{
    CQtFileWatchService service(20);
    int reports = 0;
    auto watch = service.Watch(m_file.string(), [&] { ++reports; });
    ASSERT_NE(watch, nullptr);
    SpinFor(60);
    EXPECT_EQ(reports, 0);

    // Written in place, in several steps: one report after the pause.
    {
        std::ofstream out(m_file, std::ios::binary | std::ios::app);
        for (int i = 0; i < 5; ++i)
            out << "print 2;\n" << std::flush;
    }
    ASSERT_TRUE(WaitForCount(reports, 1));
    SpinFor(60);
    EXPECT_EQ(reports, 1);

    // Replaced by a rename, then the new file changed: the watch moved to it.
    Write(m_dir / "watched.pl.tmp", "replaced\n");
    fs::rename(m_dir / "watched.pl.tmp", m_file);
    ASSERT_TRUE(WaitForCount(reports, 2));
    SpinFor(60);
    const int afterRename = reports;
    Write(m_file, "replaced and changed\n");
    ASSERT_TRUE(WaitForCount(reports, afterRename + 1));

    // Removed, then made again under the same name.
    SpinFor(60);
    int before = reports;
    fs::remove(m_file);
    ASSERT_TRUE(WaitForCount(reports, before + 1));
    SpinFor(60);
    before = reports;
    Write(m_file, "back\n");
    ASSERT_TRUE(WaitForCount(reports, before + 1));
}

TEST_F(QtFileWatch, NeighboursAreNotReportedAndADroppedWatchIsSilent)
{
    CQtFileWatchService service(20);
    int reports = 0;
    int otherReports = 0;
    const fs::path other = m_dir / "other.pl";
    Write(other, "1;\n");
    auto watch = service.Watch(m_file.string(), [&] { ++reports; });
    auto otherWatch = service.Watch(other.string(), [&] { ++otherReports; });
    ASSERT_TRUE(watch && otherWatch);

    Write(m_dir / "unrelated.txt", "x");
    fs::remove(m_dir / "unrelated.txt");
    Write(other, "2;\n");
    ASSERT_TRUE(WaitForCount(otherReports, 1));
    SpinFor(60);
    EXPECT_EQ(reports, 0);

    // Both watches share the folder: dropping one keeps the other's reports coming.
    watch.reset();
    Write(m_file, "print 3;\n");
    Write(other, "3;\n");
    ASSERT_TRUE(WaitForCount(otherReports, 2));
    SpinFor(60);
    EXPECT_EQ(reports, 0);
}

TEST_F(QtFileWatch, AWatchMayDropItselfWhileReported)
{
    CQtFileWatchService service(20);
    int reports = 0;
    std::unique_ptr<IFileWatch> watch;
    watch = service.Watch(m_file.string(),
                          [&]
                          {
                              ++reports;
                              watch.reset();
                          });
    ASSERT_NE(watch, nullptr);
    Write(m_file, "changed\n");
    ASSERT_TRUE(WaitForCount(reports, 1));
    Write(m_file, "changed again\n");
    SpinFor(100);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(service.Watch("relative/path", [] {}), nullptr);
}
} // namespace

namespace
{
TEST_F(QtFileWatch, AtTheLimitAPathIsWatchedThroughItsFolderOrRefused)
{
    CQtFileWatchService service(20);
    service.SetWatchLimit(2);
    int reports = 0;
    int otherReports = 0;
    const fs::path other = m_dir / "other.pl";
    Write(other, "1;\n");
    auto watch = service.Watch(m_file.string(), [&] { ++reports; });
    ASSERT_NE(watch, nullptr);
    // No watch of its own is left for the neighbour, but the folder's watch is shared.
    auto otherWatch = service.Watch(other.string(), [&] { ++otherReports; });
    ASSERT_NE(otherWatch, nullptr);
    Write(other, "2;\n");
    ASSERT_TRUE(WaitForCount(otherReports, 1));

    // A file elsewhere needs watches of its own: refused, so the caller knows.
    const fs::path elsewhere = m_dir / "sub";
    fs::create_directories(elsewhere);
    Write(elsewhere / "far.pl", "1;\n");
    EXPECT_EQ(service.Watch((elsewhere / "far.pl").string(), [] {}), nullptr);

    // Freed watches can be had again.
    watch.reset();
    otherWatch.reset();
    EXPECT_NE(service.Watch((elsewhere / "far.pl").string(), [] {}), nullptr);
}
} // namespace
