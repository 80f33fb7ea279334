/*
 * Answers questions about the running executable and its pictures, and hands files and addresses
 * to the desktop. Nothing is kept between calls: each answer comes from the file system, the
 * environment or a helper program at that moment. The version block is given out only for the
 * executable itself, so that check first asks for the module file name. Opening reports its result
 * in Windows shell codes, telling a missing file, an unreadable one and a refused request apart.
 */
#include "platform/qt/QtProcess.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "os/VersionInfo.h"
#include "resources/Images.h"

namespace
{
// The format must take exactly one integer, the id. A result over 63 characters is cut to fit the
// buffer.
QString ImagePath(const char* format, int id)
{
    char path[64];
    std::snprintf(path, sizeof path, format, id);
    return QString::fromLatin1(path);
}

// "https://…", "mailto:…": a scheme of two or more letters before a colon. A local path
// starts with "/" (or has no colon at all).
bool IsAddress(const std::string& s)
{
    const std::size_t colon = s.find(':');
    // A colon at index 1 is a drive letter, as in "C:\a.txt", so that text counts as a path.
    if (colon == std::string::npos || colon < 2)
        return false;
    for (std::size_t i = 0; i < colon; ++i)
    {
        const char c = s[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        // Digits, plus, minus and dot count only after the first character: "h2:" passes, "2h:"
        // does not. In "/tmp/a:b" the leading slash already ends the test.
        if (!letter && !(i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.')))
            return false;
    }
    return true;
}
} // namespace

std::string CQtProcessServices::GetModuleFileName()
{
    // Qt knows the program's path only once the application object exists; before that the /proc
    // link is read, and a failure gives an empty string.
    if (QCoreApplication::instance())
        return QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.string();
}

bool CQtProcessServices::HasResource(ResourceKind kind, int id)
{
    switch (kind)
    {
    case ResourceKind::Icon:
        return QFile::exists(ImagePath(kImagePathFormatIcon, id));
    case ResourceKind::Cursor:
        return QFile::exists(ImagePath(kImagePathFormatCursor, id));
    case ResourceKind::Bitmap:
        return QFile::exists(ImagePath(kImagePathFormatBitmap, id));
    }
    return false;
}

bool CQtProcessServices::ReadVersionBlock(const std::string& path, std::vector<std::uint8_t>& block)
{
    // Only the program file's own block is known; other files carry none on this platform.
    const std::string self = GetModuleFileName();
    std::error_code error;
    // Compares the files themselves, not their spelling, so a link or relative path to the
    // executable matches too. A path that cannot be examined sets the error and is refused.
    if (self.empty() || !std::filesystem::equivalent(path, self, error) || error)
        return false;
    block = ProgramVersionBlock();
    return true;
}

int CQtProcessServices::OpenWithDesktop(const std::string& fileOrUrl)
{
    if (fileOrUrl.empty())
        return SE_ERR_FNF;
    if (IsAddress(fileOrUrl))
    {
        const QUrl url(QString::fromUtf8(fileOrUrl.c_str()));
        return url.isValid() && QDesktopServices::openUrl(url) ? kShellExecuteSuccess
                                                               : SE_ERR_NOASSOC;
    }
    const QString path = QFile::decodeName(QByteArray::fromStdString(fileOrUrl));
    const QFileInfo info(path);
    // These checks come first because openUrl returns only true or false and could not tell the
    // caller which of the two went wrong.
    if (!info.exists())
        return SE_ERR_FNF;
    if (!info.isReadable())
        return SE_ERR_ACCESSDENIED;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()))
               ? kShellExecuteSuccess
               : SE_ERR_NOASSOC;
}

bool CQtProcessServices::HasDesktopProgramFor(const std::string& path)
{
    // Without xdg-open nothing hands files on; with it, an unknown type opens nothing and
    // says so nowhere, so the default for the type is asked first.
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
        return false;
    if (!qEnvironmentVariableIsEmpty("BROWSER"))
        return true;
    const QString mime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (mime.isEmpty())
        return true; // xdg-open decides alone
    auto query = [&](const QStringList& args)
    {
        QProcess process;
        process.start(mime, args);
        // A program that fails to start, runs past three seconds or exits with an error gives an
        // empty answer. It is killed and waited for so that the QProcess is not destroyed while
        // still running. The caller is blocked meanwhile.
        if (!process.waitForFinished(3000) || process.exitCode() != 0)
        {
            process.kill();
            process.waitForFinished(1000);
            return QString();
        }
        return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    };
    QString type = query({QStringLiteral("query"), QStringLiteral("filetype"),
                          QFile::decodeName(QByteArray::fromStdString(path))});
    // When the type cannot be found out, the question becomes whether HTML has a default program.
    if (type.isEmpty())
        type = QStringLiteral("text/html");
    return !query({QStringLiteral("query"), QStringLiteral("default"), type}).isEmpty();
}
