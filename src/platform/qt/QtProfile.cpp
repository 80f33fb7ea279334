#include "platform/qt/QtProfile.h"

#include <QStringList>

#include "platform/qt/CodePage1252.h"

namespace
{
QString Key(const std::string& section, const std::string& entry)
{
    const QString name = BytesToQString(entry.data(), static_cast<int>(entry.size()));
    if (section.empty())
        return name;
    return BytesToQString(section.data(), static_cast<int>(section.size())) + u'/' + name;
}
} // namespace

CQtProfile::CQtProfile()
    : m_settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Kestrin"),
                 QStringLiteral("Tarnel"))
{
}

std::optional<std::string> CQtProfile::ReadValue(const std::string& section,
                                                 const std::string& entry)
{
    const QString key = Key(section, entry);
    if (!m_settings.contains(key))
        return std::nullopt;
    const QVariant value = m_settings.value(key);
    // A hand-edited file may hold an unquoted list ("a, b"); it is one text to us.
    if (value.typeId() == QMetaType::QStringList)
        return QStringToBytes(value.toStringList().join(QStringLiteral(", ")));
    return QStringToBytes(value.toString());
}

bool CQtProfile::WriteValue(const std::string& section, const std::string& entry,
                            const std::string& value)
{
    m_settings.setValue(Key(section, entry),
                        BytesToQString(value.data(), static_cast<int>(value.size())));
    // Written at once: a crash later keeps what the user already chose.
    m_settings.sync();
    return m_settings.status() == QSettings::NoError;
}
