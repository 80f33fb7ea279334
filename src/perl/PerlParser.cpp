#include "perl/PerlParser.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// Sorted without regard to case, the order the help topics list them in. The odd spellings
// ("Miscellaeous", "rewindir", "npt") stay: they are the words that have always been coloured;
// Perl's own "rewinddir" and "not" stand beside them.
// clang-format off
constexpr const char* const PerlKeywordTable[PerlKeywordCount] = {
    "abs", "accept", "alarm", "and", "ARGV", "ArithmeticFunctions", "ArrayListFunctions",
    "ArraysSpecial", "atan2", "BEGIN", "bind", "binmode", "bless", "caller", "chdir", "chmod",
    "chomp", "chop", "chr", "chroot", "close", "closedir", "cmp", "CommandLineOptions", "connect",
    "Contents", "continue", "Conventions", "ConversionFunctions", "ConversionStructure", "cos",
    "crypt", "dbmclose", "dbmopen", "Debugger", "defined", "delete", "die",
    "DirectoryReadingRoutines", "do", "dump", "each", "else", "elsif", "END", "ENV",
    "EnvironmentVariables", "eof", "eq", "eval", "exec", "exists", "exit", "exp", "EXPORT",
    "EXPORT_OK", "ExpressionsRegular", "fcntl", "fileno", "FileOperations",
    "FilesSystemInformationFrom", "FileTestOperators", "flock", "for", "foreach", "fork", "Formats",
    "formline", "FunctionsArithmetic", "FunctionsArrayList", "FunctionsConversion",
    "FunctionsSearchReplace", "FunctionsString", "ge", "getc", "getlogin", "getpeername", "getpgrp",
    "getppid", "getpriority", "getsockname", "getsockopt", "glob", "gmtime", "goto", "grep", "gt",
    "hex", "HOME", "if", "import", "INC", "Index", "index", "InformationFromSystemFiles",
    "InputOutput", "int", "InteractionSystem", "ioctl", "ISA", "join", "keys", "kill", "last", "lc",
    "lcfirst", "le", "length", "link", "ListArrayFunctions", "listen", "Literals", "local",
    "localtime", "log", "LOGDIR", "lstat", "lt", "m", "map", "Miscellaeous", "mkdir", "Modules",
    "my", "ne", "Networking", "next", "no", "not", "npt", "ObjectOrientedProgramming", "oct",
    "open",
    "opendir", "OperationsFile", "Operators", "OperatorsFileTest", "OptionsCommandLine", "or",
    "ord", "OutputInput", "OVERLOAD", "pack", "package", "Packages", "PATH", "PERL5DB", "PERL5LIB",
    "PERLLIB", "pipe", "pop", "pos", "print", "printf", "push", "quotemeta", "rand", "read",
    "readdir", "ReadingDirectoryRoutines", "readlink", "recv", "redo", "ref", "RegularExpressions",
    "rename", "ReplaceSearchFunctions", "require", "reset", "return", "reverse", "rewinddir",
    "rewindir",
    "rindex", "rmdir", "RoutinesDirectoryReading", "s", "scalar", "SearchReplaceFunctions", "seek",
    "seekdir", "select", "send", "setpgrp", "setpriority", "setsockopt", "shift", "shutdown", "SIG",
    "sin", "sleep", "socket", "socketpair", "sort", "SpecialArrays", "SpecialVariables", "splice",
    "split", "sprintf", "sqrt", "srand", "stat", "Statements", "StringFunctions",
    "StructureConversion", "study", "sub", "Subroutines", "substr", "symlink", "syscall", "sysread",
    "system", "SystemFilesInformationFrom", "SystemInteraction", "SystemVIPC", "syswrite", "tell",
    "telldir", "TestFileOperators", "tie", "time", "times", "tr", "truncate", "uc", "ucfirst",
    "umask", "undef", "unless", "unlink", "unpack", "unshift", "untie", "until", "use", "utime",
    "values", "Variables", "VariablesEnvironment", "VariablesSpecial", "vec", "wait", "waitpid",
    "wantarray", "warn", "while", "write", "xor", "y",
};
// clang-format on

namespace
{

constexpr ParseCookie AllCookieBits =
    CookieLineComment | CookieBlockComment | CookieDoubleQuoted | CookieSingleQuoted;

// What a byte is to the colourer outside strings and comments. Bytes are classified as
// unsigned ASCII: nothing from 0x80 up is a letter or a digit, whatever the locale says.
enum CharClass : unsigned char
{
    ClassOther,
    ClassWord, // letters, digits, '_' and '.': the full stop makes "3.14" and "foo.bar" words
    ClassHash,
    ClassDoubleQuote,
    ClassSingleQuote,
    ClassStar,
};

struct CClassTable
{
    CharClass m_aClass[256] = {};
    constexpr CClassTable()
    {
        for (int c = 0; c < 256; ++c)
        {
            const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            if (letter || (c >= '0' && c <= '9') || c == '_' || c == '.')
                m_aClass[c] = ClassWord;
        }
        m_aClass[static_cast<unsigned char>('#')] = ClassHash;
        m_aClass[static_cast<unsigned char>('"')] = ClassDoubleQuote;
        m_aClass[static_cast<unsigned char>('\'')] = ClassSingleQuote;
        m_aClass[static_cast<unsigned char>('*')] = ClassStar;
    }
};
constexpr CClassTable kClasses;

bool IsDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

bool IsHexDigit(unsigned char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

constexpr int ConstLength(const char* s)
{
    int n = 0;
    while (s[n] != '\0')
        ++n;
    return n;
}

// Upper and lower case letters land on different bits; other bytes may share them.
constexpr std::uint64_t KeywordFirstByteBit(unsigned char c)
{
    return 1ull << (c & 63);
}

// Defined ahead of the table that uses it: a constant expression may only call a function
// whose definition the compiler has already seen.
template <class Char> constexpr std::uint32_t KeywordHash(const Char* text, int length)
{
    const auto byte = [text](int i)
    { return static_cast<std::uint32_t>(static_cast<unsigned char>(text[i])); };
    std::uint32_t h = static_cast<std::uint32_t>(length) * 0x9E3779B1u;
    h ^= byte(0) * 0x85EBCA77u;
    h ^= byte(length - 1) * 0xC2B2AE3Du;
    h ^= byte(length / 2) * 0x27D4EB2Fu;
    return h ^ (h >> 13) ^ (h >> 21);
}

// Open-addressed hash of the keyword table, built by the compiler. A word is hashed from its
// length and three of its bytes, and most words that are no keyword are turned away before
// that, by their length and first byte.
class CKeywordSet
{
public:
    constexpr CKeywordSet()
    {
        for (int i = 0; i < PerlKeywordCount; ++i)
        {
            const char* word = PerlKeywordTable[i];
            const int length = ConstLength(word);
            m_aFirstBytes[length] |= KeywordFirstByteBit(static_cast<unsigned char>(word[0]));
            std::uint32_t slot = KeywordHash(word, length) & SlotMask;
            while (m_aSlots[slot] != 0)
                slot = (slot + 1) & SlotMask;
            m_aSlots[slot] = static_cast<short>(i + 1);
            m_aLengths[i] = static_cast<unsigned char>(length);
        }
    }

    bool Contains(const unsigned char* text, int length) const
    {
        if (length <= 0 || length > MaxLength ||
            !(m_aFirstBytes[length] & KeywordFirstByteBit(text[0])))
            return false;
        for (std::uint32_t slot = KeywordHash(text, length) & SlotMask; m_aSlots[slot] != 0;
             slot = (slot + 1) & SlotMask)
        {
            const int index = m_aSlots[slot] - 1;
            if (m_aLengths[index] == length &&
                std::memcmp(PerlKeywordTable[index], text, static_cast<std::size_t>(length)) == 0)
                return true;
        }
        return false;
    }

private:
    static constexpr std::uint32_t SlotMask = 1023; // a quarter full: short probe chains
    static constexpr int MaxLength = 31;            // the longest keyword has 26 letters

    short m_aSlots[SlotMask + 1] = {};
    unsigned char m_aLengths[PerlKeywordCount] = {};
    std::uint64_t m_aFirstBytes[MaxLength + 1] = {};
};
constexpr CKeywordSet kKeywords;

// A state from elsewhere may carry foreign bits or several of ours; keep the one bit the parse
// acts on, so the result never grows bits (and never becomes ParseCookieUnknown).
ParseCookie CleanState(ParseCookie start)
{
    start &= AllCookieBits;
    if (start & CookieLineComment)
        return CookieLineComment;
    if (start & CookieDoubleQuoted)
        return CookieDoubleQuoted;
    if (start & CookieSingleQuoted)
        return CookieSingleQuoted;
    return start;
}

int StateColor(ParseCookie state)
{
    if (state & (CookieLineComment | CookieBlockComment))
        return ColorComment;
    if (state & (CookieDoubleQuoted | CookieSingleQuoted))
        return ColorString;
    return ColorNormalText;
}

// Where the string or block comment that begins at pos ends: the position after its closing
// quote or "*/", or -1 when it runs on past the line. A quote after a backslash never closes
// a string, even when that backslash is itself escaped.
int EndOfQuoted(const unsigned char* text, int pos, int length, ParseCookie state)
{
    const int close = (state & CookieDoubleQuoted)   ? '"'
                      : (state & CookieSingleQuoted) ? '\''
                                                     : '/';
    const unsigned char before = (state & CookieBlockComment) ? '*' : '\\';
    const bool closesAfter = (state & CookieBlockComment) != 0; // "*/" or a quote not after '\'
    while (pos < length)
    {
        const void* hit = std::memchr(text + pos, close, static_cast<std::size_t>(length - pos));
        if (!hit)
            return -1;
        const int at = static_cast<int>(static_cast<const unsigned char*>(hit) - text);
        if (closesAfter ? at > 0 && text[at - 1] == before : at == 0 || text[at - 1] != before)
            return at + 1;
        pos = at + 1;
    }
    return -1;
}

// The runs of one drawing call: appended at the caller's count, each only when it does not
// start before the last one stored, so starts never decrease.
class CRunWriter
{
public:
    CRunWriter(TextBlock* runs, int count)
        : m_pRuns(runs), m_nCount(count), m_nLastStart(count > 0 ? runs[count - 1].start : 0)
    {
    }

    void Append(int start, int color)
    {
        if (m_nCount == 0 || m_nLastStart <= start)
        {
            m_pRuns[m_nCount++] = TextBlock{start, color};
            m_nLastStart = start;
        }
    }

    // A word ended: keywords first, then numbers, else no run of its own.
    void AppendWord(const unsigned char* text, int wordStart, int end)
    {
        const unsigned char* word = text + wordStart;
        const int length = end - wordStart;
        if (kKeywords.Contains(word, length))
            Append(wordStart, ColorKeyword);
        else if (IsDigit(word[0]) && IsPerlNumber(reinterpret_cast<const char*>(word), length))
            Append(wordStart, ColorNumber);
    }

    int Count() const { return m_nCount; }

private:
    TextBlock* m_pRuns;
    int m_nCount;
    int m_nLastStart;
};

// The drawing call: the state at the line's start is clean and the line not empty.
ParseCookie ParseWithRuns(ParseCookie state, const unsigned char* text, int length, CRunWriter& out)
{
    out.Append(0, StateColor(state));
    if (state & CookieLineComment)
    {
        out.Append(0, ColorComment);
        return state;
    }
    int pos = 0;
    int wordStart = -1; // a quote does not end a word in progress
    for (;;)
    {
        if (state != 0)
        {
            const int end = EndOfQuoted(text, pos, length, state);
            if (end < 0)
                break;
            state = 0;
            out.Append(end, ColorNormalText);
            pos = end;
        }
        while (pos < length)
        {
            const unsigned char c = text[pos];
            const CharClass cls = kClasses.m_aClass[c];
            if (cls == ClassWord)
            {
                if (wordStart < 0)
                    wordStart = pos;
                ++pos;
                while (pos < length && kClasses.m_aClass[text[pos]] == ClassWord)
                    ++pos;
                continue;
            }
            if (cls == ClassHash)
            {
                out.Append(pos, ColorComment);
                state = CookieLineComment;
                break;
            }
            if (cls == ClassDoubleQuote || cls == ClassSingleQuote)
            {
                out.Append(pos, ColorString);
                state = cls == ClassDoubleQuote ? CookieDoubleQuoted : CookieSingleQuoted;
                ++pos;
                break;
            }
            if (cls == ClassStar && pos > 0 && text[pos - 1] == '/')
            {
                out.Append(pos - 1, ColorComment);
                state = CookieBlockComment;
                ++pos;
                break;
            }
            if (wordStart >= 0)
            {
                out.AppendWord(text, wordStart, pos);
                wordStart = -1;
                out.Append(pos, ColorNormalText);
            }
            ++pos;
        }
        if (pos >= length || state == CookieLineComment)
            break;
    }
    if (wordStart >= 0)
        out.AppendWord(text, wordStart, state == CookieLineComment ? pos : length);
    return state;
}

// The state-only call: only the bytes that change the state matter.
ParseCookie ParseStateOnly(ParseCookie state, const unsigned char* text, int length)
{
    if (state & CookieLineComment)
        return state;
    int pos = 0;
    for (;;)
    {
        if (state != 0)
        {
            pos = EndOfQuoted(text, pos, length, state);
            if (pos < 0)
                return state;
            state = 0;
        }
        for (;; ++pos)
        {
            if (pos >= length)
                return state;
            const CharClass cls = kClasses.m_aClass[text[pos]];
            if (cls <= ClassWord)
                continue;
            if (cls == ClassHash)
                return CookieLineComment;
            if (cls == ClassDoubleQuote || cls == ClassSingleQuote)
            {
                state = cls == ClassDoubleQuote ? CookieDoubleQuoted : CookieSingleQuoted;
                ++pos;
                break;
            }
            if (pos > 0 && text[pos - 1] == '/')
            {
                state = CookieBlockComment;
                ++pos;
                break;
            }
        }
    }
}

} // namespace

bool IsPerlKeyword(const char* text, int length)
{
    if (text == nullptr)
        return false;
    return kKeywords.Contains(reinterpret_cast<const unsigned char*>(text), length);
}

bool IsPerlNumber(const char* text, int length)
{
    if (text == nullptr || length <= 0)
        return false;
    const auto* c = reinterpret_cast<const unsigned char*>(text);
    if (length > 2 && c[0] == '0' && c[1] == 'x')
    {
        for (int i = 2; i < length; ++i)
            if (!IsHexDigit(c[i]))
                return false;
        return true;
    }
    if (!IsDigit(c[0]))
        return false;
    for (int i = 1; i < length; ++i)
        if (!IsDigit(c[i]) && c[i] != '+' && c[i] != '-' && c[i] != '.' && c[i] != 'E' &&
            c[i] != 'e')
            return false;
    return true;
}

ParseCookie ParsePerlLine(ParseCookie start, const char* chars, int length, TextBlock* runs,
                          int& runCount)
{
    ParseCookie state = CleanState(start);
    if (chars == nullptr || length <= 0)
        return state & CookieBlockComment;
    const auto* text = reinterpret_cast<const unsigned char*>(chars);
    if (runs != nullptr)
    {
        // Counted here and stored once: the runs could alias the count.
        CRunWriter out(runs, runCount < 0 ? 0 : runCount);
        state = ParseWithRuns(state, text, length, out);
        runCount = out.Count();
    }
    else
        state = ParseStateOnly(state, text, length);
    // A trailing backslash carries a string or comment on into the next line.
    if (text[length - 1] == '\\')
        return state;
    return state & CookieBlockComment;
}
