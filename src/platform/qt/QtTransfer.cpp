/*
 * Offers text as MIME data and reads it back. On the offering side, the list of formats decides
 * what is announced, and the requested form is built from bytes that are either held or fetched
 * from a source on demand. On the reading side, an object of this process is asked directly, then
 * the exact bytes are tried, and plain text comes last.
 */
#include "platform/qt/QtTransfer.h"

#include <QUrl>

#include "os/File.h"
#include "platform/qt/CodePage1252.h"

const char* const kTarnelTextMime = "application/x-tarnel-bytes";
const char* const kTarnelColumnsMime = "application/x-tarnel-columns";

namespace
{
const QString kPlain = QStringLiteral("text/plain");
const QString kPlainUtf8 = QStringLiteral("text/plain;charset=utf-8");
} // namespace

bool CTarnelMimeData::Bytes(std::string& out) const
{
    if (!m_bLazy)
    {
        // A large text goes into memory that takes huge pages: most page faults are saved.
        ReserveLargeText(out, m_strBytes.size());
        out.assign(m_strBytes);
        return true;
    }
    // After Detach there is no source, so this returns false and retrieveData gives an empty
    // variant.
    return m_pSource && m_pSource->GetPrimarySelectionText(out);
}

bool CTarnelMimeData::hasFormat(const QString& mimeType) const
{
    // Asking the list keeps both answers in step, also once a source is detached.
    return formats().contains(mimeType);
}

QStringList CTarnelMimeData::formats() const
{
    if (m_bLazy && !m_pSource)
        return {};
    QStringList formats = {QString::fromLatin1(kTarnelTextMime), kPlain, kPlainUtf8};
    if (m_bColumns)
        formats.append(QString::fromLatin1(kTarnelColumnsMime));
    return formats;
}

QVariant CTarnelMimeData::retrieveData(const QString& mimeType, QMetaType type) const
{
    (void)type;
    std::string bytes;
    if (!Bytes(bytes))
        return QVariant();
    if (mimeType == QLatin1String(kTarnelTextMime))
        return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
    if (m_bColumns && mimeType == QLatin1String(kTarnelColumnsMime))
        return QByteArray("1");
    if (mimeType == kPlain || mimeType == kPlainUtf8)
    {
        const std::string plain = ExactTextToPlain(bytes);
        // A lazy object was never told its encoding, so the source is asked at the moment of the
        // paste.
        const bool utf8 = m_bLazy ? m_pSource && m_pSource->IsPrimarySelectionUtf8() : m_bUtf8;
        return BytesToQString(plain.data(), static_cast<int>(plain.size()), utf8);
    }
    return QVariant();
}

bool MimeHasText(const QMimeData* mime)
{
    return mime && (mime->hasFormat(QString::fromLatin1(kTarnelTextMime)) || mime->hasText());
}

// The flag is written only when plain text is taken, never cleared, so the caller sets it to false
// beforehand. Null data gives false and leaves the output alone.
bool ReadMimeText(const QMimeData* mime, std::string& out, bool* pFromOtherProgram)
{
    if (!mime)
        return false;
    // In this process the bytes are read straight from the object that holds them.
    if (const auto* own = qobject_cast<const CTarnelMimeData*>(mime))
        return own->Bytes(out);
    const QString exact = QString::fromLatin1(kTarnelTextMime);
    if (mime->hasFormat(exact))
    {
        const QByteArray bytes = mime->data(exact);
        out.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        return true;
    }
    if (!mime->hasText())
        return false;
    // The text goes to UTF-8 bytes first, then its line breaks are brought to the program's form.
    out = PlainTextToExact(QStringToUtf8Bytes(mime->text()));
    if (pFromOtherProgram)
        *pFromOtherProgram = true;
    return true;
}

std::vector<std::string> MimeLocalFiles(const QMimeData* mime)
{
    std::vector<std::string> files;
    if (!mime || !mime->hasUrls())
        return files;
    // Addresses that are not local files are skipped, so a list of web links alone gives an empty
    // result.
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile())
            files.push_back(url.toLocalFile().toStdString());
    return files;
}
