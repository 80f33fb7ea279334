/*
 * Shows the file, folder, font and list dialogs modally and converts between the program's byte
 * strings and LOGFONT and Qt's types. Each Run method builds its dialog on the stack, fills it
 * from the request, runs it through ExecModal and writes its results after acceptance, so a
 * cancelled dialog leaves the caller's values untouched. File and folder dialogs share the icon
 * provider, which looks at names and kinds of entries but not at their contents. The font dialog
 * goes from LOGFONT to QFont and back through the two font helpers.
 */
#include "platform/qt/QtCommonDialogs.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QLabel>
#include <QListWidget>
#include <QMimeDatabase>
#include <QScreen>
#include <QStringList>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/qt/CodePage1252.h"
#include "platform/qt/QtGraphics.h"
#include "platform/qt/QtModal.h"

namespace
{
// Paths go through decodeName here and encodeName on the way back, not through the 1252 table that
// titles and filter names use.
QString FromPath(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// Vertical dots per inch, never zero or negative, because RunFontDialog divides by it. Without a
// usable screen value it is 96.
qreal LogicalDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    return dpi > 0 ? dpi : 96.0;
}
} // namespace

QString QtNameFilter(const FileFilter& filter)
{
    QString name = BytesToQString(filter.name.data(), static_cast<int>(filter.name.size()));
    name = name.trimmed();
    // Only a bracket at the very end counts as a pattern list, cut from the last "(" on. "Text"
    // stays whole, while "Perl Files (*.pl;*.cgi)" is cut to "Perl Files" before the patterns are
    // joined with spaces.
    if (name.endsWith(u')'))
    {
        const qsizetype open = name.lastIndexOf(u'(');
        if (open >= 0)
            name = name.left(open).trimmed();
    }
    QStringList patterns;
    for (const std::string& p : filter.patterns)
        patterns << BytesToQString(p.data(), static_cast<int>(p.size()));
    return name + QStringLiteral(" (") + patterns.join(u' ') + u')';
}

void LogFontFromQFont(const QFont& font, LOGFONT& lf)
{
    const std::string face = QStringToBytes(font.family());
    // Clearing the whole field and copying at most LF_FACESIZE - 1 bytes leaves a terminating NUL
    // even when the face name is too long.
    std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
    std::memcpy(lf.lfFaceName, face.data(), std::min<std::size_t>(face.size(), LF_FACESIZE - 1));
    // A font sized in points reports -1 here, and its pixels are worked out instead: 12 points at
    // 96 dpi is 12 * 96 / 72 = 16, stored as lfHeight -16.
    int pixels = font.pixelSize();
    if (pixels <= 0)
        pixels = qRound(font.pointSizeF() * LogicalDpi() / 72.0);
    lf.lfHeight = -std::max(1, pixels);
    lf.lfWeight = font.weight();
    // A face chosen by its style name ("Oblique", "Bold Italic") may not say so in its
    // style fields: the face the name selects decides.
    const QFontInfo info(font);
    lf.lfItalic = font.italic() || info.italic() ? 1 : 0;
    // With a style name set, the weight field of the QFont may not describe the face, so the
    // weight of the resolved font replaces it.
    if (!font.styleName().isEmpty())
        lf.lfWeight = info.weight();
    lf.lfUnderline = font.underline() ? 1 : 0;
    lf.lfStrikeOut = font.strikeOut() ? 1 : 0;
}

QFont DialogFontFor(const QFont& shown)
{
    QFont font = shown;
    // QFontInfo gives the family really in use, which can differ from the one asked for when that
    // is not installed; the style list must come from the real one.
    const QString family = QFontInfo(shown).family();
    QString best;
    int bestDistance = 0;
    for (const QString& style : QFontDatabase::styles(family))
    {
        // Slanted by the face it names: the database's italic() knows no "Oblique".
        const bool bSlanted =
            QFontDatabase::font(family, style, 10).style() != QFont::StyleNormal ||
            QFontDatabase::italic(family, style);
        if (bSlanted != shown.italic())
            continue;
        // Among styles of the right slant the nearest weight wins, and the first one on a tie. For
        // a shown weight of 600, a style of 700 (distance 100) beats one of 400 (distance 200). If
        // no style has the slant, the font is returned as it came.
        const int distance = std::abs(QFontDatabase::weight(family, style) - shown.weight());
        if (best.isEmpty() || distance < bestDistance)
        {
            best = style;
            bestDistance = distance;
        }
    }
    if (!best.isEmpty())
    {
        font.setFamily(family);
        font.setStyleName(best);
    }
    return font;
}

CQtNameOnlyIconProvider::CQtNameOnlyIconProvider()
{
    const QStyle* style = QApplication::style();
    m_folder = style->standardIcon(QStyle::SP_DirIcon);
    m_folderLink = style->standardIcon(QStyle::SP_DirLinkIcon);
    m_file = style->standardIcon(QStyle::SP_FileIcon);
    m_fileLink = style->standardIcon(QStyle::SP_FileLinkIcon);
    m_drive = style->standardIcon(QStyle::SP_DriveHDIcon);
    m_computer = style->standardIcon(QStyle::SP_ComputerIcon);
    m_desktop = style->standardIcon(QStyle::SP_DesktopIcon);
    m_trash = style->standardIcon(QStyle::SP_TrashIcon);
    m_network = style->standardIcon(QStyle::SP_DriveNetIcon);
}

QIcon CQtNameOnlyIconProvider::icon(IconType type) const
{
    switch (type)
    {
    case Computer:
        return m_computer;
    case Desktop:
        return m_desktop;
    case Trashcan:
        return m_trash;
    case Network:
        return m_network;
    case Drive:
        return m_drive;
    case Folder:
        return m_folder;
    case File:
        break;
    }
    return m_file;
}

QIcon CQtNameOnlyIconProvider::icon(const QFileInfo& info) const
{
    // The root is a directory too, so it has to be tested before isDir; type() below keeps the
    // same order.
    if (info.isRoot())
        return m_drive;
    if (info.isDir())
        return info.isSymLink() ? m_folderLink : m_folder;
    return info.isSymLink() ? m_fileLink : m_file;
}

QString CQtNameOnlyIconProvider::type(const QFileInfo& info) const
{
    if (info.isRoot())
        return QStringLiteral("Drive");
    if (info.isDir())
        return QStringLiteral("Folder");
    // The name's type only: mimeTypesForFileName never opens the file.
    const QList<QMimeType> types = QMimeDatabase().mimeTypesForFileName(info.fileName());
    // The description of the name's first MIME type is used if there is one. Otherwise the suffix
    // serves, so "data.xyz" with no known type shows "XYZ File", and a name without a suffix shows
    // "File".
    if (!types.isEmpty() && !types.front().comment().isEmpty())
        return types.front().comment();
    const QString suffix = info.suffix();
    return suffix.isEmpty() ? QStringLiteral("File") : suffix.toUpper() + QStringLiteral(" File");
}

bool CQtCommonDialogs::RunFileDialog(const FileDialogRequest& request, std::string& path,
                                     int& nFilterIndex)
{
    QString title = BytesToQString(request.title.data(), static_cast<int>(request.title.size()));
    if (title.isEmpty())
        title = request.bOpen ? QStringLiteral("Open") : QStringLiteral("Save As");
    CQtNameOnlyIconProvider icons; // outlives the dialog and its list
    QFileDialog dlg(ModalOwner(), title);
    // Qt's own dialog, whatever the desktop: a desktop's dialog may read the files it lists.
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setIconProvider(&icons);
    dlg.setAcceptMode(request.bOpen ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dlg.setFileMode(request.bOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    QStringList filters;
    for (const FileFilter& f : request.filters)
        filters << QtNameFilter(f);
    // Qt then checks for an existing file under the name with its extension; with a filter
    // that takes every file the name stays as typed ("bin/tool").
    auto suffixFor = [&](const QString& filter)
    {
        // Filters are found again by their text, so two entries that produce the same text both
        // resolve to the first. An unknown text gives -1 and the default extension applies.
        const qsizetype index = filters.indexOf(filter);
        const bool bEveryFile =
            index >= 0 && IsEveryFileFilter(request.filters[static_cast<std::size_t>(index)]);
        dlg.setDefaultSuffix(bEveryFile ? QString() : FromPath(request.defaultExt));
    };
    if (!filters.isEmpty())
    {
        dlg.setNameFilters(filters);
        // An index outside the list selects the first filter.
        dlg.selectNameFilter(filters.value(request.nFilterIndex, filters.front()));
    }
    if (!request.bOpen)
    {
        dlg.setOption(QFileDialog::DontConfirmOverwrite,
                      (request.flags & OFN_OVERWRITEPROMPT) == 0);
        // Called once by hand for the starting filter, since the signal connected below reports
        // later choices only.
        suffixFor(dlg.selectedNameFilter());
        QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg, suffixFor);
    }

    QString dir = FromPath(request.initialDir);
    QString name = FromPath(request.initialName);
    // A directory inside the initial name overrides initialDir. "src/main.pl" becomes the file
    // "main.pl" in the absolute path of "src", taken from the current directory.
    if (name.contains(u'/'))
    {
        const QFileInfo info(name);
        dir = info.absolutePath();
        name = info.fileName();
    }
    // The directory is set before the file is selected, because a bare name is looked up in the
    // directory the dialog shows.
    if (!dir.isEmpty())
        dlg.setDirectory(dir);
    if (!name.isEmpty())
        dlg.selectFile(name);

    if (ExecModal(dlg) != QDialog::Accepted)
        return false;
    const QStringList chosen = dlg.selectedFiles();
    if (chosen.isEmpty())
        return false;
    // If the selected filter is not in the list, as when no filters were given, nFilterIndex keeps
    // its value.
    if (const qsizetype index = filters.indexOf(dlg.selectedNameFilter()); index >= 0)
        nFilterIndex = static_cast<int>(index);
    path = QFile::encodeName(chosen.front()).toStdString();
    return true;
}

bool CQtCommonDialogs::RunFontDialog(LOGFONT& font, bool bFixedPitchOnly)
{
    // Open on the font the views show for this LOGFONT, sized in points as the dialog lists.
    QFont initial = DialogFontFor(FontFromLogFont(font));
    // The inverse of the sum in LogFontFromQFont: 16 pixels at 96 dpi is 16 * 72 / 96 = 12 points.
    // A font already sized in points is left alone.
    if (initial.pixelSize() > 0)
        initial.setPointSizeF(initial.pixelSize() * 72.0 / LogicalDpi());
    // The dialog lists its families when it is given a font: the options that filter them
    // must come first, or every family is listed whatever they say.
    QFontDialog dlg(ModalOwner());
    dlg.setWindowTitle(QStringLiteral("Font"));
    dlg.setOption(QFontDialog::MonospacedFonts, bFixedPitchOnly);
    dlg.setCurrentFont(initial);
    if (ExecModal(dlg) != QDialog::Accepted)
        return false;
    // Writes into the caller's LOGFONT, so the fields that LogFontFromQFont does not set survive
    // the dialog.
    LogFontFromQFont(dlg.selectedFont(), font);
    return true;
}

// Returns the chosen row as an index into items, or -1 on cancel; accepting with no current row
// gives -1 as well. The widgets are children of the dialog and are deleted with it.
int CQtCommonDialogs::RunListDialog(const std::string& title, const std::string& prompt,
                                    const std::vector<std::string>& items, int selected)
{
    QDialog dlg(ModalOwner());
    dlg.setObjectName(QStringLiteral("ListDialog"));
    dlg.setWindowTitle(QString::fromLocal8Bit(title.c_str()));
    auto* layout = new QVBoxLayout(&dlg);
    auto* label = new QLabel(QString::fromLocal8Bit(prompt.c_str()), &dlg);
    auto* list = new QListWidget(&dlg);
    label->setBuddy(list);
    for (const std::string& item : items)
        list->addItem(QString::fromLocal8Bit(item.c_str()));
    if (selected >= 0 && selected < list->count())
        list->setCurrentRow(selected);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    layout->addWidget(label);
    layout->addWidget(list);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    // Activating an item, for instance with Enter, accepts the dialog just as OK does.
    QObject::connect(list, &QListWidget::itemActivated, &dlg, &QDialog::accept);
    list->setFocus();
    if (ExecModal(dlg) != QDialog::Accepted)
        return -1;
    return list->currentRow();
}

bool CQtCommonDialogs::RunFolderDialog(const std::string& title, const std::string& initialDir,
                                       std::string& folder)
{
    CQtNameOnlyIconProvider icons; // outlives the dialog and its list
    QFileDialog dlg(ModalOwner(), BytesToQString(title.data(), static_cast<int>(title.size())));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setIconProvider(&icons);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOption(QFileDialog::ShowDirsOnly);
    if (!initialDir.empty())
        dlg.setDirectory(FromPath(initialDir));
    if (ExecModal(dlg) != QDialog::Accepted)
        return false;
    const QStringList chosen = dlg.selectedFiles();
    if (chosen.isEmpty())
        return false;
    // cleanPath removes redundant parts before the path is encoded: "/a/b/../c/" is returned as
    // "/a/c".
    const QByteArray bytes = QFile::encodeName(QDir::cleanPath(chosen.front()));
    folder.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return !folder.empty();
}
