// The QSettings profile, in a folder of the test's own: never the user's settings.

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "QtTestApp.h"
#include "platform/PlatformServices.h"
#include "platform/qt/QtProfile.h"

namespace
{
// One folder for the whole test program: QSettings' path is process-wide.
const QString& SettingsDir()
{
    static QTemporaryDir dir;
    static const QString path = []
    {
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
        CQtProfile().Settings().clear();
    }
};

TEST_F(QtProfileFixture, LivesInTheNativeFileOfKestrinTarnel)
{
    CQtProfile profile;
    PlatformServices mine = Services();
    mine.pProfile = &profile;
    const CServicesScope installed(mine);
    ASSERT_TRUE(WriteProfileInt("Settings", "TabStops", 8));
    const QString file = profile.Settings().fileName();
    EXPECT_TRUE(file.startsWith(SettingsDir())) << file.toStdString();
    EXPECT_TRUE(file.endsWith("Kestrin/Tarnel.conf")) << file.toStdString();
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
    QSettings raw(QSettings::NativeFormat, QSettings::UserScope, "Kestrin", "Tarnel");
    EXPECT_EQ(raw.value("Editor/Find/FindWhat").toString(), "print");
    EXPECT_EQ(raw.value("Editor/PageSetup/LeftMargin").toInt(), -250);
    raw.beginGroup("Editor");
    EXPECT_EQ(raw.childGroups(), QStringList({"Find", "PageSetup"}));
    raw.endGroup();

    // A value written by hand (or by another program) reads back the same way.
    raw.setValue("Settings/TabStops", 6);
    raw.sync();
    CQtProfile again;
    PlatformServices mine = Services();
    mine.pProfile = &again;
    const CServicesScope installed(mine);
    EXPECT_EQ(GetProfileInt("Settings", "TabStops", 4), 6);
    EXPECT_EQ(GetProfileString("Editor/Find", "FindWhat"), "print");
    EXPECT_EQ(GetProfileInt("Editor\\PageSetup", "LeftMargin", 0), -250);
    EXPECT_EQ(GetProfileInt("Editor\\PageSetup", "TopMargin", 1000), 1000);
}

TEST_F(QtProfileFixture, EveryByteSurvivesTheFile)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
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
        EXPECT_EQ(GetProfileString("Editor\\Replace", "V" + std::to_string(i), "missing"),
                  texts[i]);
    }
}
} // namespace
