/*
 * Turns a later start's request into bytes and back, and derives the names that tell instances
 * apart. The encoder writes a nine-byte header and then the payload. On the receiving side the
 * length function judges whatever prefix has arrived, so a caller can collect bytes until the
 * message is whole; the decoder runs it again before it parses. Decoding ends with the acceptance
 * limits, which the encoder does not apply itself.
 */
#include "platform/Instance.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/PlatformServices.h"

namespace
{
// Listed as single characters so that there is no terminating NUL: sizeof is 4, the exact count
// written and compared.
constexpr char kMagic[] = {'T', 'R', 'N', 'L'};
constexpr char kFormat = 3;            // 1 had no answer, 2 no new document
constexpr std::size_t kHeaderSize = 9; // magic, format, payload size

// Low byte first, whatever the machine's own order: 300 becomes 2C 01 00 00. Only the low 32 bits
// of n are kept.
void Put32(std::string& out, std::size_t n)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((n >> (8 * i)) & 0xFF);
}

// The caller must have checked that four bytes exist at pos. The cast to unsigned char matters
// where char is signed: a byte FF would otherwise widen to FFFFFFFF and overwrite the higher
// bytes.
std::uint32_t Get32(const std::string& data, std::size_t pos)
{
    std::uint32_t n = 0;
    for (int i = 0; i < 4; ++i)
        n |= std::uint32_t(static_cast<unsigned char>(data[pos + i])) << (8 * i);
    return n;
}

// Reads one sized piece at pos (advanced past it).
bool GetPiece(const std::string& data, std::size_t& pos, std::string& piece)
{
    // Needs pos to be at most data.size(), or the unsigned subtraction wraps; each successful read
    // keeps it so.
    if (data.size() - pos < 4)
        return false;
    const std::uint32_t size = Get32(data, pos);
    pos += 4;
    // Compared with the bytes left instead of adding size to pos, so a huge size cannot wrap
    // around and pass.
    if (size > data.size() - pos)
        return false;
    piece.assign(data, pos, size);
    pos += size;
    return true;
}
} // namespace

IInstanceBackend* InstanceBackend()
{
    return Services().pInstance;
}

std::string InstanceFileName(const std::string& name)
{
    std::string out;
    for (char c : name)
    {
        // Explicit ranges keep the result independent of the locale. A UTF-8 character of two
        // bytes becomes two underscores.
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
        out += keep ? c : '_';
    }
    // Gives "_", "_." and "_.." for these three cases.
    if (out.empty() || out == "." || out == "..")
        out.insert(0, "_");
    constexpr std::size_t kLongest = 64;
    if (out.size() > kLongest)
    {
        // Hashes the name as given, not the cleaned text, so that long names differing only in
        // replaced bytes or in the cut part still get different endings.
        std::uint64_t hash = 0xcbf29ce484222325ull; // FNV-1a
        for (char c : name)
            hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
        // A hyphen, 16 hex digits and the terminating NUL make 18.
        char tail[18];
        std::snprintf(tail, sizeof tail, "-%016llx", static_cast<unsigned long long>(hash));
        // Keeps 47 characters, which with the 17 of the tail make exactly 64.
        out.resize(kLongest - 17);
        out += tail;
    }
    return out;
}

bool IsAcceptableInstanceMessage(const InstanceMessage& message)
{
    if (message.m_aFiles.size() > kMaxInstanceFiles || message.m_strText.size() > kMaxInstanceText)
        return false;
    // An empty path is tested first, before its first character is looked at. One bad path refuses
    // the whole message.
    for (const std::string& file : message.m_aFiles)
        if (file.empty() || file[0] != '/' || file.size() > kMaxInstancePath ||
            file.find('\0') != std::string::npos)
            return false;
    return true;
}

std::string InstanceDisplayName()
{
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (wayland && *wayland)
        return std::string("wayland:") + wayland;
    const char* x = std::getenv("DISPLAY");
    if (!x || !*x)
        return std::string();
    // host:display.screen; the screen is part of the same display, "unix" the local host.
    std::string name = x;
    // The last colon is the one before the display number, and the dot is searched from there, so
    // dots in a host name survive: "box.lan:0.1" becomes "box.lan:0", and "unix:0.0" becomes ":0".
    const std::size_t colon = name.rfind(':');
    if (colon != std::string::npos)
    {
        const std::size_t dot = name.find('.', colon);
        if (dot != std::string::npos)
            name.resize(dot);
        if (name.compare(0, colon, "unix") == 0)
            name.erase(0, colon);
    }
    return "x11:" + name;
}

std::string EncodeInstanceMessage(const InstanceMessage& message)
{
    std::string payload;
    Put32(payload, message.m_aFiles.size());
    for (const std::string& file : message.m_aFiles)
    {
        Put32(payload, file.size());
        payload += file;
    }
    Put32(payload, message.m_strText.size());
    payload += message.m_strText;
    // The flag is always written, so the payload of an empty message is 4 + 4 + 1 = 9 bytes and
    // the whole message 18.
    payload += message.m_bNewDocument ? '\1' : '\0';

    std::string out(kMagic, sizeof kMagic);
    out += kFormat;
    Put32(out, payload.size());
    return out + payload;
}

long long InstanceMessageLength(const std::string& data)
{
    // Checks as much of the header as has arrived, so foreign bytes are refused at the first wrong
    // one instead of after all nine.
    const std::size_t known = data.size() < kHeaderSize ? data.size() : kHeaderSize;
    const std::string header(kMagic, sizeof kMagic);
    for (std::size_t i = 0; i < known && i < sizeof kMagic; ++i)
        if (data[i] != header[i])
            return -1;
    if (known > sizeof kMagic && data[sizeof kMagic] != kFormat)
        return -1;
    if (known < kHeaderSize)
        return 0;
    // Added in 64 bits, so a payload size near the 32-bit limit cannot wrap to a small length and
    // slip under the maximum.
    const std::uint64_t length = kHeaderSize + std::uint64_t(Get32(data, sizeof kMagic + 1));
    if (length > kMaxInstanceMessage)
        return -1;
    return static_cast<long long>(length);
}

bool DecodeInstanceMessage(const std::string& data, InstanceMessage& message)
{
    const long long length = InstanceMessageLength(data);
    // Refuses an incomplete header (0), a foreign or oversized message (-1), and data shorter or
    // longer than the header announces.
    if (length <= 0 || static_cast<std::size_t>(length) != data.size())
        return false;
    std::size_t pos = kHeaderSize;
    if (data.size() - pos < 4)
        return false;
    const std::uint32_t count = Get32(data, pos);
    pos += 4;
    // Each file takes at least its 4 size bytes: a count beyond that is a lie.
    if (count > kMaxInstanceFiles || count > (data.size() - pos) / 4)
        return false;
    InstanceMessage out;
    out.m_aFiles.resize(count);
    for (std::string& file : out.m_aFiles)
        if (!GetPiece(data, pos, file))
            return false;
    // After the text exactly one byte must remain, and it must be 0 or 1; trailing bytes or
    // another flag value fail.
    if (!GetPiece(data, pos, out.m_strText) || data.size() - pos != 1 ||
        static_cast<unsigned char>(data[pos]) > 1)
        return false;
    out.m_bNewDocument = data[pos] == '\1';
    if (!IsAcceptableInstanceMessage(out))
        return false;
    // The caller's message is assigned only here, after the last check, which is what leaves it
    // untouched on failure.
    message = std::move(out);
    return true;
}
