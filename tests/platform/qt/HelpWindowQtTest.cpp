// The program's own help window on Qt: the installed help file shown with its title, its
// links to the other help page and to its own sections followed, Back returning, and the
// failures answered with the desktop's codes.

#include <string>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QUrl>

#include <gtest/gtest.h>

#include "QtTestApp.h"
#include "platform/Process.h"
#include "platform/qt/QtHelpWindow.h"
#include "platform/qt/QtProcess.h"

namespace
{
std::string HelpFile(const char* name)
{
    return std::string(TARNEL_TEST_DATA) + "/../help/" + name;
}
} // namespace

TEST(QtHelpWindow, ShowsTheHelpFileAndFollowsItsLinks)
{
    EnsureQtApp();
    CQtHelpWindows windows;
    const std::string general = HelpFile("help.html");
    ASSERT_TRUE(QFile::exists(QString::fromStdString(general)));
    EXPECT_EQ(windows.ShowHelpWindow(general), kShellExecuteSuccess);
    CQtHelpWindow* window = windows.Find(general);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Tarnel Help");
    QTextBrowser* browser = window->Browser();
    EXPECT_TRUE(browser->toPlainText().contains("Starting Tarnel"));

    // The link to the Perl help, as a click sends it, opens that page in the same window.
    emit browser->anchorClicked(QUrl("perlhelp.html"));
    EXPECT_TRUE(browser->source().path().endsWith("/perlhelp.html"))
        << browser->source().toString().toStdString();
    EXPECT_EQ(window->windowTitle(), "Perl Language Help - Tarnel");
    EXPECT_TRUE(browser->isBackwardAvailable());
    browser->backward();
    EXPECT_TRUE(browser->source().path().endsWith("/help.html"));
    // A section of the same page.
    emit browser->anchorClicked(QUrl("#keys"));
    EXPECT_EQ(browser->source().fragment(), "keys");

    // Asked again, the same window comes forward.
    EXPECT_EQ(windows.ShowHelpWindow(general), kShellExecuteSuccess);
    EXPECT_EQ(windows.Find(general), window);
    // Closed by the user, it goes; the next request makes a new one.
    window->close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(windows.Find(general), nullptr);
    EXPECT_EQ(windows.ShowHelpWindow(general), kShellExecuteSuccess);
    EXPECT_NE(windows.Find(general), nullptr);
}

TEST(QtHelpWindow, EachPageHeaderIsOneDarkBand)
{
    EnsureQtApp();
    for (const char* name : {"help.html", "perlhelp.html"})
    {
        CQtHelpWindows windows;
        const std::string path = HelpFile(name);
        ASSERT_EQ(windows.ShowHelpWindow(path), kShellExecuteSuccess) << name;
        QTextBrowser* browser = windows.Find(path)->Browser();
        QCoreApplication::processEvents();
        const QImage shown = browser->viewport()->grab().toImage();
        ASSERT_GT(shown.height(), 200);
        // Down a column right of the header's text: one run of dark rows, title and
        // subtitle together, with no light gap between them.
        const int x = shown.width() - 40;
        int runs = 0;
        bool dark = false;
        for (int y = 0; y < 200; ++y)
        {
            const bool here = qGray(shown.pixel(x, y)) < 96;
            if (here && !dark)
                ++runs;
            dark = here;
        }
        EXPECT_EQ(runs, 1) << name;
    }
}

TEST(QtHelpWindow, AFileItCannotShowAnswersTheDesktopsCode)
{
    EnsureQtApp();
    CQtHelpWindows windows;
    QTemporaryDir dir;
    EXPECT_EQ(windows.ShowHelpWindow(dir.filePath("missing.html").toStdString()), SE_ERR_FNF);
    EXPECT_EQ(windows.ShowHelpWindow(dir.path().toStdString()), SE_ERR_FNF);
    const QString locked = dir.filePath("locked.html");
    QFile file(locked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    file.setPermissions(QFileDevice::WriteOwner);
    if (!file.open(QIODevice::ReadOnly)) // the superuser reads it all the same
    {
        EXPECT_EQ(windows.ShowHelpWindow(locked.toStdString()), SE_ERR_ACCESSDENIED);
    }
    EXPECT_EQ(windows.Find(locked.toStdString()), nullptr);
}

TEST(QtDesktopProgram, AskedOfXdgOpenAndTheDefaultForTheType)
{
    EnsureQtApp();
    QTemporaryDir bin;
    auto script = [&](const char* name, const QString& body)
    {
        QFile file(bin.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(("#!/bin/sh\n" + body + "\n").toUtf8());
        file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                            QFileDevice::ExeOwner);
    };
    const QByteArray oldPath = qgetenv("PATH");
    const QByteArray oldBrowser = qgetenv("BROWSER");
    qunsetenv("BROWSER");
    qputenv("PATH", bin.path().toLocal8Bit());
    CQtProcessServices services;
    const std::string page = HelpFile("help.html");
    // Nothing to hand files to.
    EXPECT_FALSE(services.HasDesktopProgramFor(page));
    script("xdg-open", "exit 0");
    script("xdg-mime", "[ \"$2\" = filetype ] && echo text/html; exit 0");
    EXPECT_FALSE(services.HasDesktopProgramFor(page)); // no default program for HTML
    script("xdg-mime", "[ \"$2\" = filetype ] && echo text/html || echo browser.desktop");
    EXPECT_TRUE(services.HasDesktopProgramFor(page));
    qputenv("PATH", oldPath);
    if (!oldBrowser.isEmpty())
        qputenv("BROWSER", oldBrowser);
}
