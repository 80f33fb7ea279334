#include "platform/qt/QtProfile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/qt/CodePage1252.h"

namespace
{
constexpr off_t kMaxBytes = 16 << 20; // far beyond any settings Tarnel writes
QString Key(const std::string& section, const std::string& entry)
{
    const QString name = BytesToQString(entry.data(), static_cast<int>(entry.size()));
    if (section.empty())
        return name;
    return BytesToQString(section.data(), static_cast<int>(section.size())) + u'/' + name;
}
} // namespace

// Where QSettings keeps the user's native settings of organisation/application, learnt
// without reading that file: a QSettings for an organisation of no file names the folder.
QString NativeSettingsFile(const QString& organisation, const QString& application)
{
    const QSettings probe(QSettings::NativeFormat, QSettings::UserScope,
                          QStringLiteral(".tarnel-no-such-settings"));
    return QFileInfo(probe.fileName()).path() + u'/' + organisation + u'/' + application +
           QStringLiteral(".conf");
}

// QSettings opens its file blocking: a FIFO or device there would hold the start up for
// good. The file must be missing or a regular file of a sane size (a link to one is the
// user's own arrangement and is followed).
bool MayReadSettingsFile(const QString& file)
{
    const QByteArray name = QFile::encodeName(file);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT;
    struct stat st;
    const bool bPlain = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxBytes;
    ::close(fd);
    return bPlain;
}
CQtProfile::CQtProfile()
{
    const QString organisation = QStringLiteral("Kestrin");
    const QString application = QStringLiteral("Tarnel");
    const QString file = NativeSettingsFile(organisation, application);
    if (MayReadSettingsFile(file))
        m_pSettings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                  organisation, application);
    else
    {
        // Settings of this run only: nothing is read, and writing reports a failure.
        std::fprintf(stderr, "Tarnel: %s is not a plain file; settings are not kept.\n",
                     QFile::encodeName(file).constData());
        m_pSettings = std::make_unique<QSettings>(QString(), QSettings::IniFormat);
    }
}

std::optional<std::string> CQtProfile::ReadValue(const std::string& section,
                                                 const std::string& entry)
{
    const QString key = Key(section, entry);
    if (!m_pSettings->contains(key))
        return std::nullopt;
    const QVariant value = m_pSettings->value(key);
    // A hand-edited file may hold an unquoted list ("a, b"); it is one text to us.
    if (value.typeId() == QMetaType::QStringList)
        return QStringToBytes(value.toStringList().join(QStringLiteral(", ")));
    return QStringToBytes(value.toString());
}

bool CQtProfile::WriteValue(const std::string& section, const std::string& entry,
                            const std::string& value)
{
    m_pSettings->setValue(Key(section, entry),
                          BytesToQString(value.data(), static_cast<int>(value.size())));
    // Written at once: a crash later keeps what the user already chose.
    m_pSettings->sync();
    return m_pSettings->status() == QSettings::NoError;
}
