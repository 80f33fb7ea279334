/*
 * Reads the clipboard backend from the services set and converts line breaks between a document's
 * CR LF bytes and plain text. The two conversions undo each other only when every break is CR LF:
 * a lone CR or LF comes back as CR LF.
 */
#include "platform/Clipboard.h"

#include "platform/PlatformServices.h"

IClipboard* Clipboard()
{
    return Services().pClipboard;
}

std::string ExactTextToPlain(const std::string& bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i)
    {
        // Only the CR directly before an LF goes, so "\r\r\n" becomes "\r\n".
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            continue;
        out += bytes[i];
    }
    return out;
}

std::string PlainTextToExact(const std::string& plain)
{
    std::string out;
    out.reserve(plain.size() + plain.size() / 16);
    for (std::size_t i = 0; i < plain.size(); ++i)
    {
        const char c = plain[i];
        if (c == '\r')
        {
            out += "\r\n";
            // Skips the LF of a pair, which would otherwise add a second break.
            if (i + 1 < plain.size() && plain[i + 1] == '\n')
                ++i;
        }
        else if (c == '\n')
            out += "\r\n";
        else
            out += c;
    }
    return out;
}
