/*
 * Stores the open documents and their view state as text, one keyword line per item, and reads it
 * back strictly. FormatSession and ParseSession are two halves of one format: a line written by
 * the first must pass the checks of the second, or the whole session is refused. Lines after a
 * "document" line belong to that document until the next one. ReadSession and WriteSession add the
 * file handling, with SessionFilePath choosing one file for no project and one per project folder.
 */
#include "app/Session.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>

#include "os/PrivateFiles.h"

namespace
{
constexpr const char* kHeader = "tarnel-session 1";

// Paths may hold any byte but NUL: "%", control bytes and spaces are written as %XX.
std::string EscapePath(const std::string& path)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size());
    for (const char ch : path)
    {
        const auto c = static_cast<unsigned char>(ch);
        // A raw newline would end the line and a raw space would split the word, so "/my dir"
        // becomes "/my%20dir". The unsigned cast lets bytes from 0x80 up, as in UTF-8 names, pass
        // through unchanged.
        if (c <= ' ' || c == '%' || c == 0x7F)
        {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
        else
            out += ch;
    }
    return out;
}

// Takes lower-case digits too, though EscapePath writes upper-case ones; -1 means not a digit.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool UnescapePath(const std::string& text, std::string& out)
{
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '%')
        {
            out += text[i];
            continue;
        }
        // Both digits must be there: "%20" at the end of the text passes, "%2" does not.
        if (i + 2 >= text.size())
            return false;
        const int hi = HexDigit(text[i + 1]);
        const int lo = HexDigit(text[i + 2]);
        // %00 is refused because a NUL would cut the path short in any call that takes a C string.
        if (hi < 0 || lo < 0 || (hi == 0 && lo == 0))
            return false;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    // Only a non-empty absolute path within the length limit is accepted. On false, out may hold
    // part of a path.
    return !out.empty() && out.size() <= kMaxSessionPath && out[0] == '/';
}

// Splits at single spaces; the words of a line.
std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    std::size_t start = 0;
    // The <= matters: a trailing space still gives an empty last word, and an empty line gives one
    // empty word, so ParseSession can read words[0] without a check.
    while (start <= line.size())
    {
        const std::size_t space = line.find(' ', start);
        const std::size_t end = space == std::string::npos ? line.size() : space;
        words.push_back(line.substr(start, end - start));
        if (space == std::string::npos)
            break;
        start = space + 1;
    }
    return words;
}

bool ToInt(const std::string& word, int lo, int hi, int& value)
{
    // 11 characters hold the longest int, "-2147483648".
    if (word.empty() || word.size() > 11)
        return false;
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, value);
    // ptr == end refuses trailing characters, as in "12x". A number outside lo..hi has already
    // been stored in value by then, so callers must not use it after false.
    return ec == std::errc() && ptr == end && value >= lo && value <= hi;
}

bool ToPos(const std::vector<std::string>& words, SessionPos& pos)
{
    // Three words: the key, the line and the column.
    return words.size() == 3 && ToInt(words[1], 0, INT_MAX, pos.line) &&
           ToInt(words[2], 0, INT_MAX, pos.column);
}

std::string Pos(const char* key, const SessionPos& pos)
{
    return std::string(key) + ' ' + std::to_string(pos.line) + ' ' + std::to_string(pos.column) +
           '\n';
}

// FNV-1a, 64 bits: a stable name for a folder's session file.
std::uint64_t HashPath(const std::string& path)
{
    // The result names files on disk, so any change to the constants or to the order of XOR and
    // multiply would leave existing sessions unfound. The multiplication wraps modulo 2^64.
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : path)
    {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}
} // namespace

std::string FormatSession(const SessionData& session)
{
    std::string out = std::string(kHeader) + '\n';
    // Left out when empty, since UnescapePath refuses an empty path. It has to come before the
    // documents: ParseSession takes a folder line only while there are none.
    if (!session.m_strFolder.empty())
        out += "folder " + EscapePath(session.m_strFolder) + '\n';
    out += "active " + std::to_string(session.m_nActive) + '\n';
    for (const SessionDocument& doc : session.m_aDocuments)
    {
        out += "document " + EscapePath(doc.m_strPath) + '\n';
        out += Pos("caret", doc.m_caret);
        out += Pos("anchor", doc.m_anchor);
        out += "select " + std::to_string(doc.m_selStart.line) + ' ' +
               std::to_string(doc.m_selStart.column) + ' ' + std::to_string(doc.m_selEnd.line) +
               ' ' + std::to_string(doc.m_selEnd.column) + '\n';
        out += "scroll " + std::to_string(doc.m_nTopLine) + ' ' +
               std::to_string(doc.m_nLeftColumn) + '\n';
        // A bare "bookmarks" line would make ParseSession refuse the session, so an empty list
        // writes nothing; the same holds for folds.
        if (!doc.m_aBookmarks.empty())
        {
            out += "bookmarks";
            for (const int line : doc.m_aBookmarks)
                out += ' ' + std::to_string(line);
            out += '\n';
        }
        if (!doc.m_aFolds.empty())
        {
            out += "folds";
            for (const auto& [header, last] : doc.m_aFolds)
                out += ' ' + std::to_string(header) + ' ' + std::to_string(last);
            out += '\n';
        }
        // ParseSession accepts only 1 to 3 as the last number, so 0 is expressed by having no
        // window line.
        if (doc.m_nWindowShow != 0)
            out += "window " + std::to_string(doc.m_aWindow[0]) + ' ' +
                   std::to_string(doc.m_aWindow[1]) + ' ' + std::to_string(doc.m_aWindow[2]) + ' ' +
                   std::to_string(doc.m_aWindow[3]) + ' ' + std::to_string(doc.m_nWindowShow) +
                   '\n';
        // A negative entry is an unset number and gets no line.
        for (int n = 0; n < 10; ++n)
            if (doc.m_aNumbered[n] >= 0)
                out += "numbered " + std::to_string(n) + ' ' + std::to_string(doc.m_aNumbered[n]) +
                       '\n';
    }
    // Marks the text as complete; without it ParseSession takes the file as cut short.
    out += "end\n";
    return out;
}

bool ParseSession(const std::string& text, SessionData& out)
{
    // out is emptied at once and filled only at the very end, so a refused text never leaves half
    // a session behind.
    out = SessionData();
    SessionData session;
    std::size_t start = 0;
    bool bHeader = false;
    bool bEnd = false;
    while (start < text.size())
    {
        const std::size_t nl = text.find('\n', start);
        if (nl == std::string::npos)
            return false; // cut short
        const std::string line = text.substr(start, nl - start);
        start = nl + 1;
        if (bEnd)
            return false; // nothing follows the end
        if (!bHeader)
        {
            if (line != kHeader)
                return false;
            bHeader = true;
            continue;
        }
        const std::vector<std::string> words = Words(line);
        const std::string& key = words[0];
        // Looked up anew for each line, because adding a document can move the array and leave an
        // older pointer dangling.
        SessionDocument* doc =
            session.m_aDocuments.empty() ? nullptr : &session.m_aDocuments.back();
        if (key == "end" && words.size() == 1)
            bEnd = true;
        else if (key == "folder" && words.size() == 2 && session.m_aDocuments.empty())
        {
            if (!UnescapePath(words[1], session.m_strFolder))
                return false;
        }
        else if (key == "active" && words.size() == 2)
        {
            // Only a rough limit, as the documents have not been counted yet; the exact check
            // follows after the loop.
            if (!ToInt(words[1], -1, static_cast<int>(kMaxSessionDocuments), session.m_nActive))
                return false;
        }
        else if (key == "document" && words.size() == 2)
        {
            if (session.m_aDocuments.size() == kMaxSessionDocuments)
                return false;
            SessionDocument next;
            if (!UnescapePath(words[1], next.m_strPath))
                return false;
            session.m_aDocuments.push_back(std::move(next));
        }
        else if (!doc)
            return false;
        else if (key == "caret")
        {
            if (!ToPos(words, doc->m_caret))
                return false;
        }
        else if (key == "anchor")
        {
            if (!ToPos(words, doc->m_anchor))
                return false;
        }
        else if (key == "select")
        {
            if (words.size() != 5 || !ToInt(words[1], 0, INT_MAX, doc->m_selStart.line) ||
                !ToInt(words[2], 0, INT_MAX, doc->m_selStart.column) ||
                !ToInt(words[3], 0, INT_MAX, doc->m_selEnd.line) ||
                !ToInt(words[4], 0, INT_MAX, doc->m_selEnd.column))
                return false;
        }
        else if (key == "scroll")
        {
            if (words.size() != 3 || !ToInt(words[1], 0, INT_MAX, doc->m_nTopLine) ||
                !ToInt(words[2], 0, INT_MAX, doc->m_nLeftColumn))
                return false;
        }
        else if (key == "bookmarks")
        {
            // The key is one of the words, hence the minus one.
            if (words.size() < 2 || words.size() - 1 > kMaxSessionBookmarks)
                return false;
            doc->m_aBookmarks.clear();
            for (std::size_t i = 1; i < words.size(); ++i)
            {
                int value = 0;
                if (!ToInt(words[i], 0, INT_MAX, value))
                    return false;
                doc->m_aBookmarks.push_back(value);
            }
        }
        else if (key == "folds")
        {
            // A key plus pairs is an odd number of words: "folds 3 9 12 20" has 5 words and 2
            // pairs.
            if (words.size() < 3 || words.size() % 2 == 0 ||
                (words.size() - 1) / 2 > kMaxSessionFolds)
                return false;
            doc->m_aFolds.clear();
            for (std::size_t i = 1; i + 1 < words.size(); i += 2)
            {
                int header = 0;
                int last = 0;
                // A fold must end below its header line, so last is at least 1 and greater than
                // header.
                if (!ToInt(words[i], 0, INT_MAX, header) || !ToInt(words[i + 1], 1, INT_MAX, last) ||
                    last <= header)
                    return false;
                doc->m_aFolds.emplace_back(header, last);
            }
        }
        else if (key == "window")
        {
            if (words.size() != 6 || !ToInt(words[5], 1, 3, doc->m_nWindowShow))
                return false;
            for (std::size_t i = 0; i < 4; ++i)
                if (!ToInt(words[i + 1], -kMaxSessionCoordinate, kMaxSessionCoordinate,
                           doc->m_aWindow[i]))
                    return false;
            // The third number must exceed the first and the fourth the second, so a window
            // without width or height is refused.
            if (doc->m_aWindow[2] <= doc->m_aWindow[0] || doc->m_aWindow[3] <= doc->m_aWindow[1])
                return false;
        }
        else if (key == "numbered")
        {
            int n = 0;
            int value = 0;
            if (words.size() != 3 || !ToInt(words[1], 0, 9, n) ||
                !ToInt(words[2], 0, INT_MAX, value))
                return false;
            // n was checked to be 0 to 9, which keeps the index inside the array.
            doc->m_aNumbered[n] = value;
        }
        else
            return false;
    }
    // The cast keeps the comparison signed, so -1 passes. With 3 documents 2 is the highest index
    // accepted, and with none 0 is refused.
    if (!bEnd || session.m_nActive >= static_cast<int>(session.m_aDocuments.size()))
        return false;
    out = std::move(session);
    return true;
}

std::string SessionFilePath(const std::string& stateFolder, const std::string& projectFolder)
{
    if (projectFolder.empty())
        return stateFolder + "/session";
    char name[32];
    // Always 16 hex digits, padded with zeros, so name has room for them and the final NUL.
    std::snprintf(name, sizeof name, "%016llx",
                  static_cast<unsigned long long>(HashPath(projectFolder)));
    return stateFolder + "/sessions/" + name;
}

bool ReadSession(const std::string& stateFolder, const std::string& projectFolder, SessionData& out)
{
    out = SessionData();
    if (stateFolder.empty())
        return false;
    std::string text;
    SessionData session;
    // The folder is compared as well because the file name is only a hash: two folders with the
    // same hash share a file, and the session of one must not open for the other.
    if (!ReadSmallFile(SessionFilePath(stateFolder, projectFolder), text, kMaxSessionBytes) ||
        !ParseSession(text, session) || session.m_strFolder != projectFolder)
        return false;
    out = std::move(session);
    return true;
}

bool WriteSession(const std::string& stateFolder, const SessionData& session)
{
    if (stateFolder.empty())
        return false;
    // Only project sessions live in this subfolder, so it is made only for them, and before the
    // file is written into it.
    if (!session.m_strFolder.empty() && !MakePrivateFolder(stateFolder + "/sessions"))
        return false;
    return WriteFileAtomically(SessionFilePath(stateFolder, session.m_strFolder),
                               FormatSession(session));
}
