// The QSettings profile, in a folder of the test's own: never the user's settings.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "QtTestApp.h"
#include "platform/PlatformServices.h"
#include "platform/qt/QtProfile.h"

namespace
{
// One folder for the whole test program: QSettings' path is process-wide.
const QString& SettingsDir()
{
    // Both statics live until the program exits, so the folder outlasts every test that uses it.
    // The folder is declared first because building the path needs it.
    static QTemporaryDir dir;
    static const QString path = []
    {
        // This has to run before a QSettings is created, because setPath does not affect objects
        // that already exist.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        return dir.path();
    }();
    return path;
}

struct QtProfileFixture : ::testing::Test
{
    void SetUp() override
    {
        EnsureQtApp();
        SettingsDir();
        // The tests share one folder, so keys left by an earlier test are cleared here.
        CQtProfile().Settings().clear();
    }
};

TEST_F(QtProfileFixture, LivesInTheNativeFileOfKestrinTarnel)
{
    CQtProfile profile;
    PlatformServices mine = Services();
    mine.pProfile = &profile;
    // The profile functions called below reach this profile through the installed services. The
    // scope is declared after the profile and so ends before it.
    const CServicesScope installed(mine);
    ASSERT_TRUE(WriteProfileInt("Settings", "TabStops", 8));
    const QString file = profile.Settings().fileName();
    EXPECT_TRUE(file.startsWith(SettingsDir())) << file.toStdString();
    EXPECT_TRUE(file.endsWith("Kestrin/Tarnel.conf")) << file.toStdString();
    // The profile is still alive here, so the file cannot owe its existence to a write made on
    // destruction.
    EXPECT_TRUE(QFileInfo::exists(file)); // written at once
    EXPECT_EQ(profile.Settings().format(), QSettings::NativeFormat);
}

TEST_F(QtProfileFixture, SectionsAreGroupPaths)
{
    {
        CQtProfile profile;
        PlatformServices mine = Services();
        mine.pProfile = &profile;
        const CServicesScope installed(mine);
        ASSERT_TRUE(WriteProfileString("Editor\\Find", "FindWhat", "print"));
        ASSERT_TRUE(WriteProfileInt("Editor\\PageSetup", "LeftMargin", -250));
        ASSERT_TRUE(WriteProfileString("ControlBars\\State", "Bars", "1"));
    }
    // Plain QSettings shows the stored layout: section "Editor\\Find" with key "FindWhat" is found
    // as "Editor/Find/FindWhat".
    QSettings raw(QSettings::NativeFormat, QSettings::UserScope, "Kestrin", "Tarnel");
    EXPECT_EQ(raw.value("Editor/Find/FindWhat").toString(), "print");
    EXPECT_EQ(raw.value("Editor/PageSetup/LeftMargin").toInt(), -250);
    raw.beginGroup("Editor");
    // Only direct children of Editor are listed, so ControlBars does not appear.
    EXPECT_EQ(raw.childGroups(), QStringList({"Find", "PageSetup"}));
    raw.endGroup();

    // A value written by hand (or by another program) reads back the same way.
    raw.setValue("Settings/TabStops", 6);
    // Puts the new value in the file before the second profile reads it.
    raw.sync();
    CQtProfile again;
    PlatformServices mine = Services();
    mine.pProfile = &again;
    const CServicesScope installed(mine);
    EXPECT_EQ(GetProfileInt("Settings", "TabStops", 4), 6);
    EXPECT_EQ(GetProfileString("Editor/Find", "FindWhat"), "print");
    EXPECT_EQ(GetProfileInt("Editor\\PageSetup", "LeftMargin", 0), -250);
    // TopMargin was never written, so the default of 1000 comes back, while the stored -250 above
    // wins over its default of 0.
    EXPECT_EQ(GetProfileInt("Editor\\PageSetup", "TopMargin", 1000), 1000);
}

TEST_F(QtProfileFixture, EveryByteSurvivesTheFile)
{
    std::string all;
    // The counter is an int because an unsigned char would wrap before reaching 256. The string
    // includes the zero byte and bytes that are not valid UTF-8.
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    // Several of these texts hold characters with a meaning in the INI format or in QSettings' own
    // encoding, such as commas, quotes, a leading @ and semicolons.
    const std::string texts[] = {
        all,
        "a, b, c",
        "\"quoted\"",
        "@Variant(x)",
        "  spaced  ",
        "back\\slash;semi=equals#hash",
        "line\r\nbreak",
        "",
        "51:1:-1:-1:-32000:-32000:-8:-8:1288:728",
    };
    {
        CQtProfile profile;
        PlatformServices mine = Services();
        mine.pProfile = &profile;
        const CServicesScope installed(mine);
        for (std::size_t i = 0; i < std::size(texts); ++i)
            ASSERT_TRUE(WriteProfileString("Editor\\Replace", "V" + std::to_string(i), texts[i]));
    }
    CQtProfile reread;
    PlatformServices mine = Services();
    mine.pProfile = &reread;
    const CServicesScope installed(mine);
    for (std::size_t i = 0; i < std::size(texts); ++i)
    {
        SCOPED_TRACE(i);
        // The default "missing" tells a lost key from the stored empty string.
        EXPECT_EQ(GetProfileString("Editor\\Replace", "V" + std::to_string(i), "missing"),
                  texts[i]);
    }
}

// A FIFO (or another file that is not a plain one) where the settings belong never holds the
// program up: the settings are then not read or written, and the FIFO stays as it is.
TEST_F(QtProfileFixture, AFifoInTheSettingsFilesPlaceIsLeftAloneWithoutWaiting)
{
    const std::string file = (SettingsDir() + "/Kestrin/Tarnel.conf").toStdString();
    QDir().mkpath(SettingsDir() + "/Kestrin");
    QFile::remove(QString::fromStdString(file));
    // Checked before the thread starts, since returning early with a joinable thread would
    // terminate the program.
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    // Blocked on the FIFO: found out (and let go) by opening its other end.
    std::atomic<bool> bDone{false};
    std::atomic<bool> bHung{false};
    std::thread watchdog(
        [&]
        {
            // Allows 300 waits of 10 ms, about three seconds, before probing the FIFO.
            for (int i = 0; i < 300 && !bDone; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            while (!bDone)
            {
                // A non-blocking open for writing succeeds only if a reader has the FIFO open,
                // while one for reading succeeds without a writer.
                for (int flags : {O_WRONLY | O_NONBLOCK, O_RDONLY | O_NONBLOCK})
                    if (const int fd = ::open(file.c_str(), flags); fd >= 0)
                    {
                        if (flags & O_WRONLY)
                            bHung = true; // a reader waited for a writer
                        else
                        {
                            // A writer waits for a reader: give it one and drain it.
                            char sink[4096];
                            for (int n = 0; n < 100 && !bDone; ++n)
                            {
                                const ssize_t got = ::read(fd, sink, sizeof sink);
                                // Data, or EAGAIN, means a writer has the FIFO open. A result of 0
                                // means there is none, so it does not count as a hang.
                                if (got > 0 || (got < 0 && errno == EAGAIN))
                                    bHung = true;
                                if (got <= 0)
                                    break;
                            }
                        }
                        ::close(fd);
                    }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    // Both results start at values the checks below reject.
    bool bWritten = true;
    std::string read = "unset";
    {
        CQtProfile profile;
        PlatformServices mine = Services();
        mine.pProfile = &profile;
        const CServicesScope installed(mine);
        read = GetProfileString("Settings", "TabStops", "none");
        bWritten = WriteProfileInt("Settings", "TabStops", 8);
    }
    // Set after the profile is destroyed, so its destructor is watched too, and before the join,
    // which would otherwise never return.
    bDone = true;
    watchdog.join();
    EXPECT_FALSE(bHung);
    EXPECT_EQ(read, "none");
    EXPECT_FALSE(bWritten);
    struct stat st;
    // lstat looks at the path itself, so a symbolic link or a regular file put in the FIFO's place
    // would fail the check.
    ASSERT_EQ(::lstat(file.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ::unlink(file.c_str());
}
} // namespace
