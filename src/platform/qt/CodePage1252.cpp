/*
 * Turns bytes into QString and back, either as Windows-1252 or as UTF-8. Showing 1252 bytes is one
 * lookup per byte in a table filled once at start-up; the way back asks CodePointToWindows1252 for
 * each UTF-16 unit. The two 1252 writers differ in what they do with a character that has no byte.
 */
#include "platform/qt/CodePage1252.h"

#include <array>

#include "platform/CodePage.h"
#include "platform/Utf8.h"

namespace
{
std::array<char16_t, 256> MakeTable()
{
    std::array<char16_t, 256> table{};
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<char16_t>(Windows1252ToCodePoint(static_cast<unsigned char>(i)));
    return table;
}

const std::array<char16_t, 256> kTable = MakeTable();
} // namespace

char16_t CodePage1252ToUnicode(unsigned char byte)
{
    return kTable[byte];
}

bool UnicodeToCodePage1252(char16_t unit, unsigned char& byte)
{
    return CodePointToWindows1252(unit, byte);
}

QString BytesToQString(const char* bytes, int count)
{
    QString text;
    if (!bytes || count <= 0)
        return text;
    text.resize(count);
    QChar* out = text.data();
    // The cast keeps the index in 0..255: where char is signed, byte 0xE9 reads as -23 and would
    // index before the table.
    for (int i = 0; i < count; ++i)
        out[i] = QChar(kTable[static_cast<unsigned char>(bytes[i])]);
    return text;
}

std::string QStringToBytes(const QString& text)
{
    std::string bytes;
    bytes.reserve(static_cast<size_t>(text.size()));
    for (QChar c : text)
    {
        unsigned char b = 0;
        if (UnicodeToCodePage1252(c.unicode(), b))
            bytes.push_back(static_cast<char>(b));
    }
    return bytes;
}

std::string QStringToBytesOrQuestionMarks(const QString& text)
{
    std::string bytes;
    bytes.reserve(static_cast<size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i)
    {
        const QChar c = text[i];
        unsigned char b = 0;
        // A whole pair is consumed here; a lone surrogate falls to the lookup below like any other
        // unit.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        {
            ++i; // one character outside the table, one mark
            b = '?';
        }
        else if (!UnicodeToCodePage1252(c.unicode(), b))
            b = '?';
        bytes.push_back(static_cast<char>(b));
    }
    return bytes;
}

QString Utf8BytesToQString(const char* bytes, int count)
{
    QString text;
    if (!bytes || count <= 0)
        return text;
    text.reserve(count);
    const auto* s = reinterpret_cast<const unsigned char*>(bytes);
    for (int i = 0; i < count;)
    {
        if (s[i] < 0x80)
        {
            text.append(QChar(s[i++]));
            continue;
        }
        char32_t cp = InvalidByteStandIn;
        const int n = DecodeUtf8Sequence(s + i, static_cast<std::size_t>(count - i), cp);
        if (n == 0)
            cp = InvalidByteStandIn;
        i += n > 0 ? n : 1;
        const char32_t one[1] = {cp};
        // Above 0xFFFF fromUcs4 yields a surrogate pair, which a single QChar could not hold.
        text.append(QString::fromUcs4(one, 1));
    }
    return text;
}

std::string QStringToUtf8Bytes(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}
