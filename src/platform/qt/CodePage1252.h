#pragma once
// Bytes are characters of Windows-1252: the one table the Qt backend uses to show bytes and to
// turn typed, pasted or dropped text back into bytes.

#include <string>

#include <QString>

// The Unicode code point of a byte. The five bytes 1252 leaves undefined map to the C1
// control with the same number, so every byte survives a round trip.
char16_t CodePage1252ToUnicode(unsigned char byte);

// The byte of one UTF-16 unit; false when 1252 has no byte for it.
bool UnicodeToCodePage1252(char16_t unit, unsigned char& byte);

// The bytes as text; `count` rules, NUL bytes included.
QString BytesToQString(const char* bytes, int count);

// Text as bytes; characters without a byte (and surrogate pairs) are dropped.
std::string QStringToBytes(const QString& text);

// Text from another program as bytes: each character the table cannot hold becomes one "?".
std::string QStringToBytesOrQuestionMarks(const QString& text);

// The same for a document's bytes read as UTF-8: each byte of an invalid sequence becomes
// InvalidByteStandIn; text goes back as its UTF-8 bytes.
QString Utf8BytesToQString(const char* bytes, int count);
std::string QStringToUtf8Bytes(const QString& text);
// Either, as `utf8` says.
inline QString BytesToQString(const char* bytes, int count, bool utf8)
{
    return utf8 ? Utf8BytesToQString(bytes, count) : BytesToQString(bytes, count);
}
inline std::string QStringToBytes(const QString& text, bool utf8)
{
    return utf8 ? QStringToUtf8Bytes(text) : QStringToBytes(text);
}
