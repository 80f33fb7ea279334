#pragma once
// Text between windows on Qt: the program's bytes under a MIME type of our own, exact to the
// byte for other Tarnel windows, and text/plain through the code page for other programs. The
// data may be made lazily: a primary selection asks its source only when someone pastes.

#include <string>
#include <vector>

#include <QMimeData>

#include "platform/Clipboard.h"

// The MIME type of the exact bytes.
extern const char* const kTarnelTextMime;

class CTarnelMimeData final : public QMimeData
{
    Q_OBJECT

public:
    // `utf8`: other programs get the bytes as UTF-8 text rather than through the code page.
    // `columns`: the bytes are the lines of a column selection, and say so.
    CTarnelMimeData(std::string bytes, bool utf8, bool columns = false)
        : m_strBytes(std::move(bytes)), m_bUtf8(utf8), m_bColumns(columns)
    {
    }
    // Lazily, from a source, until Detach.
    explicit CTarnelMimeData(IPrimarySelectionSource* source) : m_pSource(source) {}

    // The exact bytes; false when a source has nothing (any more).
    bool Bytes(std::string& out) const;
    IPrimarySelectionSource* Source() const { return m_pSource; }
    void Detach() { m_pSource = nullptr; }

    bool hasFormat(const QString& mimeType) const override;
    QStringList formats() const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    std::string m_strBytes;
    IPrimarySelectionSource* m_pSource = nullptr;
    bool m_bLazy = m_pSource != nullptr;
    bool m_bUtf8 = false;
    bool m_bColumns = false;
};

// The mark of a column selection's lines (its data: nothing).
extern const char* const kTarnelColumnsMime;

// Whether the data holds text, in either form.
bool MimeHasText(const QMimeData* mime);
// Its text as the program's bytes with CR LF line breaks: exact when it came from a Tarnel
// window, else text/plain as UTF-8, *pFromOtherProgram then set.
bool ReadMimeText(const QMimeData* mime, std::string& out, bool* pFromOtherProgram = nullptr);
// The local files it names; empty when none.
std::vector<std::string> MimeLocalFiles(const QMimeData* mime);
