// File and font dialogs on Qt.

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <QTemporaryDir>

#include "ModalQtTestUtil.h"
#include "QtTestApp.h"
#include "platform/PlatformServices.h"
#include "platform/qt/QtCommonDialogs.h"
#include "platform/qt/QtGraphics.h"

namespace
{
// Drives the Qt file and font dialogs as a user would and checks what CFileDialog and CFontDialog
// hand back. A test queues a WhenModal callback and then calls DoModal, which blocks until that
// callback has read or changed the live Qt dialog and closed it. What the callback sees goes into
// locals captured by reference and is compared after DoModal returns. SetCommonDialogs decides
// which backend the dialogs reach, so it comes before the first DoModal. The filter string here
// holds pairs of description and patterns divided by bars, with two bars at the end.
const char kPerlFilter[] = "Perl Files (*.pl;*.cgi;*.pm)|*.pl;*.cgi;*.pm|All Files (*.*)|*.*||";

TEST(QtFileDialog, NameFilters)
{
    // Qt wants the patterns in the parentheses parted by spaces, so the list inside the
    // description is rebuilt.
    EXPECT_EQ(QtNameFilter({"Perl Files (*.pl;*.cgi;*.pm)", {"*.pl", "*.cgi", "*.pm"}}),
              "Perl Files (*.pl *.cgi *.pm)");
    // The pattern list decides, not the description: in Qt *.* would match only names that contain
    // a dot.
    EXPECT_EQ(QtNameFilter({"All Files (*.*)", {"*"}}), "All Files (*)");
    EXPECT_EQ(QtNameFilter({"Text", {"*.txt"}}), "Text (*.txt)");
}

struct QtFileDialogFixture : ::testing::Test
{
    CQtAppReady qt;
    CQtCommonDialogs dialogs;
    CServicesScope installed{WithQtGraphics({.pCommonDialogs = &dialogs})};
    QTemporaryDir dir;
    std::string Path(const char* name) const
    {
        return QFile::encodeName(QDir(dir.path()).filePath(name)).toStdString();
    }
};

TEST_F(QtFileDialogFixture, OpenChoosesAnExistingFile)
{
    QFile file(QString::fromStdString(Path("script.pl")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    CFileDialog dlg(true, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kPerlFilter);
    dlg.m_strInitialDir = dir.path().toStdString();
    QStringList filters;
    QString selectedFilter, directory, title;
    WhenModal<QFileDialog>(
        [&](QFileDialog* d)
        {
            filters = d->nameFilters();
            selectedFilter = d->selectedNameFilter();
            directory = d->directory().absolutePath();
            title = d->windowTitle();
            ChooseFile(d, QString::fromStdString(Path("script.pl")));
        });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetPathName(), Path("script.pl"));
    EXPECT_EQ(filters, QStringList({"Perl Files (*.pl *.cgi *.pm)", "All Files (*)"}));
    EXPECT_EQ(selectedFilter, "Perl Files (*.pl *.cgi *.pm)");
    EXPECT_EQ(directory, QDir(dir.path()).absolutePath());
    EXPECT_EQ(title, "Open");
}

TEST_F(QtFileDialogFixture, SaveProposesTheNameAndAddsTheExtension)
{
    // The extension is given with its dot and the name without one; Perl1 must become Perl1.pl,
    // with a single dot. The folder is new, so no question about overwriting comes up.
    CFileDialog dlg(false, ".pl", Path("Perl1").c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    kPerlFilter);
    dlg.m_strTitle = "Save As";
    QStringList proposed;
    bool saveMode = false;
    WhenModal<QFileDialog>(
        [&](QFileDialog* d)
        {
            proposed = d->selectedFiles();
            saveMode = d->acceptMode() == QFileDialog::AcceptSave;
            static_cast<QDialog*>(d)->accept(); // QFileDialog hides it
        });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(saveMode);
    ASSERT_EQ(proposed.size(), 1);
    // The dialog may already have added the suffix to the name it proposes; only the final path is
    // fixed.
    EXPECT_TRUE(proposed[0].endsWith("/Perl1") || proposed[0].endsWith("/Perl1.pl"))
        << proposed[0].toStdString();
    EXPECT_EQ(dlg.GetPathName(), Path("Perl1.pl"));
}

TEST_F(QtFileDialogFixture, SaveWithAllFilesKeepsANameWithoutExtension)
{
    const char* const names[] = {"tool", "Perl1"};
    // nFilter counts from 0 in the filter list: 1 is All Files and takes the name tool, 0 is the
    // Perl filter and takes Perl1.
    for (int nFilter : {1, 0})
    {
        CFileDialog dlg(false, ".pl", Path("Perl1.pl").c_str(),
                        OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kPerlFilter);
        const QString name = names[nFilter == 1 ? 0 : 1];
        WhenModal<QFileDialog>(
            [&](QFileDialog* d)
            {
                // As the user does: the filter chosen in its list, then the name typed.
                const QString filter = d->nameFilters().value(nFilter);
                d->selectNameFilter(filter);
                // selectNameFilter does not send this signal, which Qt sends when the user picks
                // an entry, so it is sent by hand.
                emit d->filterSelected(filter);
                d->selectFile(name);
                // The field belongs to Qt's own dialog widgets; a native dialog has no such child,
                // hence the test for null.
                if (auto* edit = d->findChild<QLineEdit*>("fileNameEdit"))
                    edit->setText(name);            // the name field, as typed
                static_cast<QDialog*>(d)->accept(); // QFileDialog hides it
                // Had accept refused the name, the dialog would stay open and DoModal would not
                // return; the failure is recorded and the dialog closed.
                if (d->isVisible())
                {
                    ADD_FAILURE() << "the dialog did not take the name";
                    d->reject();
                }
            });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_nFilterIndex, nFilter);
        // Under All Files tool stays tool, while under the Perl filter Perl1 gains .pl.
        EXPECT_EQ(dlg.GetPathName(), Path(nFilter == 1 ? "tool" : "Perl1.pl"));
    }
}

TEST_F(QtFileDialogFixture, CancelChoosesNothing)
{
    CFileDialog dlg(true, ".html", "help.html", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
    WhenModal<QFileDialog>([&](QFileDialog* d) { d->reject(); });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.GetPathName(), "");
}

TEST_F(QtFileDialogFixture, AFolderDialogChoosesAFolderAndOnlyThat)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("proj")));
    QFile file(QString::fromStdString(Path("script.pl")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    bool bDirsOnly = false;
    QString title, directory;
    WhenModal<QFileDialog>(
        [&](QFileDialog* d)
        {
            bDirsOnly =
                d->fileMode() == QFileDialog::Directory && d->testOption(QFileDialog::ShowDirsOnly);
            title = d->windowTitle();
            directory = d->directory().absolutePath();
            ChooseFile(d, QString::fromStdString(Path("proj")));
        });
    std::string folder;
    ASSERT_TRUE(dialogs.RunFolderDialog("Open Folder", dir.path().toStdString(), folder));
    EXPECT_EQ(folder, Path("proj"));
    EXPECT_TRUE(bDirsOnly);
    EXPECT_EQ(title, "Open Folder");
    EXPECT_EQ(directory, QDir(dir.path()).absolutePath());

    WhenModal<QFileDialog>([&](QFileDialog* d) { d->reject(); });
    folder.clear();
    EXPECT_FALSE(dialogs.RunFolderDialog("Open Folder", dir.path().toStdString(), folder));
    EXPECT_EQ(folder, "");
}

// Qt's own type lookup reads the first bytes of each file listed: on a file such as
// /proc/kmsg that read never ends, and the dialog hangs. The dialog here tells a type by the
// name alone, so a script without an extension is just a file.
TEST_F(QtFileDialogFixture, TellsTypesByTheNameAlone)
{
    {
        QFile script(QString::fromStdString(Path("script")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/usr/bin/perl\nprint 1;\n");
    }
    CFileDialog dlg(true, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kPerlFilter);
    dlg.m_strInitialDir = dir.path().toStdString();
    QString type;
    bool nameOnly = false;
    WhenModal<QFileDialog>(
        [&](QFileDialog* d)
        {
            nameOnly = dynamic_cast<CQtNameOnlyIconProvider*>(d->iconProvider()) != nullptr;
            d->selectNameFilter(d->nameFilters().value(1)); // All Files: the script is listed
            auto* model = d->findChild<QFileSystemModel*>();
            ASSERT_NE(model, nullptr);
            QElapsedTimer clock;
            clock.start();
            while (type.isEmpty() && clock.elapsed() < 5000)
            {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                const QModelIndex at = model->index(QString::fromStdString(Path("script")));
                type = model->data(at.siblingAtColumn(2)).toString();
            }
            d->reject();
        });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(nameOnly);
    EXPECT_EQ(type, "File"); // "Perl script" would need its first line
}

// Pipes that no program writes to: whoever opens one to read waits for good. A watcher
// opens each for writing without waiting, which succeeds only while somebody has it open to
// read; it then writes and closes, so the reader (and a test that would hang) goes on.
class CFifoWatch
{
public:
    explicit CFifoWatch(std::vector<std::string> paths) : m_paths(std::move(paths))
    {
        m_thread = std::thread(
            [this]
            {
                while (!m_bStop)
                {
                    for (const std::string& path : m_paths)
                    {
                        const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                        if (fd < 0)
                            continue;
                        m_opened.fetch_add(1);
                        (void)!::write(fd, "x\n", 2);
                        ::close(fd);
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
            });
    }
    ~CFifoWatch()
    {
        m_bStop = true;
        m_thread.join();
    }
    int Opened() const { return m_opened.load(); }

private:
    std::vector<std::string> m_paths;
    std::atomic<bool> m_bStop{false};
    std::atomic<int> m_opened{0};
    std::thread m_thread;
};

// Seconds since the epoch at which path was last read; a read moves it on (relatime moves it
// whenever it lies before the last change).
std::int64_t LastRead(const std::string& path)
{
    struct stat st = {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<std::int64_t>(st.st_atim.tv_sec) : -1;
}

// A file dialog lists, completes and tells the type of what a folder holds from names and
// kinds alone: it reads no file, so a pipe or a file such as /proc/kmsg cannot stop it. The
// folder is the start folder too (the dialog lists it before anything is set on it), and the
// name typed is completed in it.
TEST_F(QtFileDialogFixture, ListsAndCompletesAFolderOfPipesWithoutReadingAFile)
{
    const std::vector<std::string> pipes = {Path("kmsg"), Path("script"), Path("pipe.pl")};
    for (const std::string& pipe : pipes)
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Files a type lookup would read: a script without an extension and one nobody may read.
    const std::vector<std::string> files = {Path("tool"), Path("secret")};
    for (const std::string& file : files)
    {
        QFile out(QString::fromStdString(file));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("#!/usr/bin/perl\nprint 1;\n");
        out.close();
        const timespec times[2] = {{946684800, 0}, {UTIME_OMIT, 0}}; // read in 2000
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    }
    ::chmod(files[1].c_str(), 0);
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    CFifoWatch watch(pipes);
    for (bool bOpen : {false, true})
    {
        CFileDialog dlg(bOpen, "pl", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kPerlFilter);
        dlg.m_strInitialDir = dir.path().toStdString();
        QStringList listed;
        WhenModal<QFileDialog>(
            [&](QFileDialog* d)
            {
                d->selectNameFilter(d->nameFilters().value(1)); // All Files
                auto* model = d->findChild<QFileSystemModel*>();
                auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                ASSERT_NE(model, nullptr);
                ASSERT_NE(edit, nullptr);
                TypeInto(edit, dir.path() + "/");
                TypeInto(edit, dir.path() + "/s");
                QElapsedTimer clock;
                clock.start();
                while (clock.elapsed() < 1500)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                const QModelIndex root = model->index(dir.path());
                for (int row = 0; row < model->rowCount(root); ++row)
                    listed << model->data(model->index(row, 0, root)).toString() + "=" +
                                  model->data(model->index(row, 2, root)).toString();
                d->reject();
            });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        listed.sort();
        // Pipes may be left out of the list; what is listed has a type.
        EXPECT_TRUE(listed.contains("secret=File") && listed.contains("tool=File"))
            << bOpen << " " << listed.join(',').toStdString();
        for (const QString& entry : listed)
            EXPECT_FALSE(entry.endsWith('=')) << entry.toStdString();
    }
    EXPECT_EQ(watch.Opened(), 0) << "a pipe was opened to be read";
    for (const std::string& file : files)
        EXPECT_EQ(LastRead(file), 946684800) << file << " was read";
    QDir::setCurrent(before);
}

TEST(QtFontDialog, OpensOnTheFontAndAnswersALogFont)
{
    EnsureQtApp();
    CQtCommonDialogs dialogs;
    PlatformServices mine = Services();
    mine.pCommonDialogs = &dialogs;
    const CServicesScope installed(mine);
    LOGFONT docFont;
    docFont.lfHeight = 10;
    docFont.lfWeight = FW_NORMAL;
    docFont.SetFaceName("Courier");
    docFont.lfCharSet = DEFAULT_CHARSET;
    // The family the desktop's fixed font resolves to ("Monospace" is only an alias).
    const QString fixed = QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family();
    // A real fixed family with a bold italic face to choose (the system's name may be an alias).
    QString chosenFamily;
    for (const QString& family : QFontDatabase::families())
        if (QFontDatabase::isFixedPitch(family) &&
            QFontDatabase::styles(family).filter("Bold").size() >= 2 &&
            (chosenFamily.isEmpty() || family == "DejaVu Sans Mono"))
            chosenFamily = family;
    if (chosenFamily.isEmpty())
        GTEST_SKIP() << "no fixed font with bold and italic faces";

    QString initialFamily;
    bool monospacedOnly = false;
    QStringList listed; // the families the dialog lists
    WhenModal<QFontDialog>(
        [&](QFontDialog* d)
        {
            initialFamily = d->currentFont().family();
            monospacedOnly = d->testOption(QFontDialog::MonospacedFonts);
            for (QListView* list : d->findChildren<QListView*>())
            {
                QStringList rows;
                for (int r = 0; r < list->model()->rowCount(); ++r)
                    rows << list->model()->index(r, 0).data().toString();
                if (rows.contains(chosenFamily))
                    listed = rows;
            }
            QFont chosen(chosenFamily);
            chosen.setPointSize(12);
            chosen.setWeight(QFont::Bold);
            chosen.setItalic(true);
            d->setCurrentFont(chosen);
            static_cast<QDialog*>(d)->accept(); // QFileDialog hides it
        });
    CFontDialog dlg(nullptr, CF_EFFECTS | CF_SCREENFONTS);
    dlg.m_cf.lpLogFont = &docFont;
    dlg.m_cf.Flags = 0x149;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(initialFamily.compare(fixed, Qt::CaseInsensitive), 0)
        << initialFamily.toStdString(); // "Courier" stands for the desktop's fixed font
    EXPECT_TRUE(monospacedOnly);
    // Only fixed-pitch families are listed: the views draw every character in one cell.
    EXPECT_FALSE(listed.isEmpty());
    for (const QString& family : listed)
        EXPECT_TRUE(QFontDatabase::isFixedPitch(family)) << family.toStdString();
    if (QFontDatabase::families().contains("DejaVu Sans"))
    {
        EXPECT_FALSE(listed.contains("DejaVu Sans"));
    }
    const qreal dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
    EXPECT_EQ(docFont.lfHeight, -qRound(12 * dpi / 72));
    EXPECT_EQ(docFont.lfWeight, FW_BOLD);
    EXPECT_EQ(docFont.lfItalic, 1);
    EXPECT_EQ(QString::fromLatin1(docFont.lfFaceName), chosenFamily);
    EXPECT_EQ(docFont.lfCharSet, DEFAULT_CHARSET); // not the dialog's to choose

    // A LOGFONT in pixels opens on the same size in points, and comes back unchanged.
    const LOGFONT before = docFont;
    WhenModal<QFontDialog>([&](QFontDialog* d) { d->accept(); });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(docFont.lfHeight, before.lfHeight);
    EXPECT_STREQ(docFont.lfFaceName, before.lfFaceName);

    WhenModal<QFontDialog>([&](QFontDialog* d) { d->reject(); });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST(QtFontDialog, AnObliqueChoiceIsItalicAndTheDialogReopensOnIt)
{
    EnsureQtApp();
    const QString family = QStringLiteral("DejaVu Sans Mono");
    if (!QFontDatabase::styles(family).contains("Oblique"))
        GTEST_SKIP() << "no DejaVu Sans Mono Oblique";
    CQtCommonDialogs dialogs;
    PlatformServices mine = Services();
    mine.pCommonDialogs = &dialogs;
    const CServicesScope installed(mine);
    LOGFONT lf;
    lf.lfHeight = 10;
    lf.SetFaceName("DejaVu Sans Mono");
    // A plain font opens on the plain face, not on a slanted one of the same weight.
    EXPECT_FALSE(DialogFontFor(FontFromLogFont(lf)).styleName().contains("Oblique"));
    EXPECT_FALSE(QFontInfo(DialogFontFor(FontFromLogFont(lf))).italic());
    CFontDialog dlg(&lf);
    // The family's style list names it "Oblique", not "Italic".
    WhenModal<QFontDialog>(
        [&](QFontDialog* d)
        {
            d->setCurrentFont(QFontDatabase::font(family, "Oblique", 11));
            static_cast<QDialog*>(d)->accept();
        });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    LOGFONT chosen;
    dlg.GetCurrentFont(&chosen);
    EXPECT_EQ(chosen.lfItalic, 1);
    EXPECT_EQ(chosen.lfWeight, FW_NORMAL);
    EXPECT_TRUE(FontFromLogFont(chosen).italic());

    // Opened again on that font, the dialog shows the oblique face selected.
    QStringList shownStyles;
    bool bItalic = false;
    CFontDialog again(&chosen);
    WhenModal<QFontDialog>(
        [&](QFontDialog* d)
        {
            bItalic = d->currentFont().italic();
            for (QLineEdit* edit : d->findChildren<QLineEdit*>())
                shownStyles << edit->text();
            d->reject();
        });
    EXPECT_EQ(again.DoModal(), IDCANCEL);
    EXPECT_TRUE(bItalic);
    EXPECT_TRUE(shownStyles.contains("Oblique")) << shownStyles.join(",").toStdString();
}
} // namespace
