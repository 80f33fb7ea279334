/*
 * Converts between Windows-1252 and Unicode through one 32-entry table for the bytes 0x80 to 0x9F;
 * outside it, byte and code point have the same number. The two string functions walk their input
 * once and call the single-character functions for each character, so both directions rest on the
 * same table.
 */
#include "platform/CodePage.h"

#include "platform/Utf8.h"

namespace
{
// 0x80 ... 0x9F; the rest of the table is the identity.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
} // namespace

char32_t Windows1252ToCodePoint(unsigned char byte)
{
    // Byte 0x80 reads entry 0 and gives 0x20AC, while 0xA0 is past the table and stays 0xA0.
    return byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : byte;
}

bool CodePointToWindows1252(char32_t cp, unsigned char& byte)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
    {
        byte = static_cast<unsigned char>(cp);
        return true;
    }
    // Code points 0x80 to 0x9F are found only where the table holds them: 0x81 gives byte 0x81,
    // but 0x80 has no byte.
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == cp)
        {
            byte = static_cast<unsigned char>(0x80 + i);
            return true;
        }
    return false;
}

std::string Utf8ToWindows1252(const std::string& utf8, std::string& firstNotHeld)
{
    std::string out;
    out.reserve(utf8.size());
    bool told = false;
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    for (std::size_t i = 0; i < utf8.size();)
    {
        char32_t cp = s[i];
        const int n = s[i] < 0x80 ? 1 : DecodeUtf8Sequence(s + i, utf8.size() - i, cp);
        if (n <= 0)
        {
            // Copies one byte and tries again at the next, so the loop advances even on malformed
            // input.
            out += utf8[i++];
            continue;
        }
        unsigned char byte = 0;
        if (CodePointToWindows1252(cp, byte))
            out += static_cast<char>(byte);
        else
        {
            out += '?';
            // Tested apart from firstNotHeld itself, which may hold the caller's earlier text.
            if (!told)
                firstNotHeld = utf8.substr(i, static_cast<std::size_t>(n));
            told = true;
        }
        i += static_cast<std::size_t>(n);
    }
    return out;
}

std::string Windows1252ToUtf8(const std::string& bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes)
        AppendUtf8(Windows1252ToCodePoint(static_cast<unsigned char>(c)), out);
    return out;
}
