#pragma once
// File dialogs as QFileDialog and the font dialog as QFontDialog, over the active window.
// Paths are the system's bytes (QFile::encodeName); face names go through the code page.

#include <QAbstractFileIconProvider>
#include <QFont>
#include <QIcon>
#include <QString>

#include "platform/CommonDialogs.h"

// "Perl Files (*.pl;*.cgi;*.pm)" with its patterns as a QFileDialog name filter:
// "Perl Files (*.pl *.cgi *.pm)". A trailing pattern list in the name is replaced.
QString QtNameFilter(const FileFilter& filter);

// The LOGFONT of a chosen font: face, height as negative pixels, weight, italic, underline,
// strike-out; the other fields of lf are left as they are.
void LogFontFromQFont(const QFont& font, LOGFONT& lf);

// The font the dialog opens on for a shown font: the same, with the family's style name
// that matches its slant and weight ("Oblique" where the family has no "Italic"), so the
// dialog selects what the text shows.
QFont DialogFontFor(const QFont& shown);

// The file dialog's icons and type names, from an entry's name and kind alone. Qt's own
// provider reads the first bytes of each file it lists to tell its type: on a pipe, or on a
// file such as /proc/kmsg, that read never ends, and the dialog hangs with it. Nothing here
// opens a file. Made on the GUI thread; the list's thread then only copies its icons.
class CQtNameOnlyIconProvider final : public QAbstractFileIconProvider
{
public:
    CQtNameOnlyIconProvider();
    QIcon icon(IconType type) const override;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;

private:
    QIcon m_folder, m_folderLink, m_file, m_fileLink, m_drive, m_computer, m_desktop, m_trash,
        m_network;
};

class CQtCommonDialogs final : public ICommonDialogs
{
public:
    bool RunFileDialog(const FileDialogRequest& request, std::string& path,
                       int& nFilterIndex) override;
    bool RunFontDialog(LOGFONT& font, bool bFixedPitchOnly) override;
    bool RunFolderDialog(const std::string& title, const std::string& initialDir,
                         std::string& folder) override;
    int RunListDialog(const std::string& title, const std::string& prompt,
                      const std::vector<std::string>& items, int selected) override;
};
