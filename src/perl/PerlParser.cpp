#include "perl/PerlParser.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// Sorted without regard to case, the order the help topics list them in. The odd spellings
// ("Miscellaeous", "rewindir", "npt") stay: they are the words that have always been coloured;
// Perl's own "rewinddir" and "not" stand beside them.
// clang-format off
const char* const PerlKeywordTable[PerlKeywordCount] = {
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

// Bytes are classified as unsigned ASCII: nothing from 0x80 up is a letter or a digit, whatever
// the locale says.
bool IsDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

bool IsLetter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsHexDigit(unsigned char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The full stop counts, so "3.14" and "foo.bar" are single words.
bool IsWordChar(unsigned char c)
{
    return IsLetter(c) || IsDigit(c) || c == '_' || c == '.';
}

// Open-addressed hash of the keyword table, built once on first use, so a lookup costs one
// hash of the word and usually one compare.
class CKeywordSet
{
public:
    CKeywordSet()
    {
        for (int i = 0; i < PerlKeywordCount; ++i)
        {
            const char* word = PerlKeywordTable[i];
            const int length = static_cast<int>(std::strlen(word));
            if (length > m_nMaxLength)
                m_nMaxLength = length;
            std::uint32_t slot = Hash(word, length) & SlotMask;
            while (m_aSlots[slot] != 0)
                slot = (slot + 1) & SlotMask;
            m_aSlots[slot] = static_cast<short>(i + 1);
            m_aLengths[i] = static_cast<unsigned char>(length);
        }
    }

    bool Contains(const char* text, int length) const
    {
        if (length <= 0 || length > m_nMaxLength)
            return false;
        for (std::uint32_t slot = Hash(text, length) & SlotMask; m_aSlots[slot] != 0;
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

    static std::uint32_t Hash(const char* text, int length)
    {
        std::uint32_t h = 2166136261u;
        for (int i = 0; i < length; ++i)
            h = (h ^ static_cast<unsigned char>(text[i])) * 16777619u;
        return h ^ (h >> 15);
    }

    short m_aSlots[SlotMask + 1] = {};
    unsigned char m_aLengths[PerlKeywordCount] = {};
    int m_nMaxLength = 0;
};

const CKeywordSet& Keywords()
{
    static const CKeywordSet s_keywords;
    return s_keywords;
}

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

// Appends one run to the caller's array. A run that would start before the last stored one is
// dropped, so starts never decrease.
class CRunSink
{
public:
    CRunSink(TextBlock* runs, int& runCount) : m_pRuns(runs), m_nCount(runCount)
    {
        if (m_pRuns != nullptr && m_nCount < 0)
            m_nCount = 0;
    }

    bool Active() const { return m_pRuns != nullptr; }

    void Append(int start, int color)
    {
        if (m_pRuns == nullptr)
            return;
        if (m_nCount == 0 || m_pRuns[m_nCount - 1].start <= start)
            m_pRuns[m_nCount++] = TextBlock{start, color};
    }

private:
    TextBlock* m_pRuns;
    int& m_nCount;
};

void AppendWordRun(CRunSink& sink, const char* chars, int wordStart, int end)
{
    const char* word = chars + wordStart;
    const int length = end - wordStart;
    if (IsPerlKeyword(word, length))
        sink.Append(wordStart, ColorKeyword);
    else if (IsPerlNumber(word, length))
        sink.Append(wordStart, ColorNumber);
}

} // namespace

bool IsPerlKeyword(const char* text, int length)
{
    if (text == nullptr)
        return false;
    return Keywords().Contains(text, length);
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
    CRunSink sink(runs, runCount);
    int pos = 0;
    int wordStart = -1;
    int pending = 0; // where the next run in the state colour begins, or -1
    for (;;)
    {
        if (pending >= 0)
        {
            sink.Append(pending, StateColor(state));
            pending = -1;
        }
        if (pos == length)
            break;
        if (state & CookieLineComment)
        {
            sink.Append(pos, ColorComment);
            break;
        }
        const unsigned char c = text[pos];
        if (state & (CookieDoubleQuoted | CookieSingleQuoted))
        {
            // A backslash before the quote always escapes it, even when itself escaped.
            const unsigned char quote = (state & CookieDoubleQuoted) ? '"' : '\'';
            if (c == quote && (pos == 0 || text[pos - 1] != '\\'))
            {
                state = 0;
                pending = pos + 1;
            }
            ++pos;
            continue;
        }
        if (state & CookieBlockComment)
        {
            if (c == '/' && pos > 0 && text[pos - 1] == '*')
            {
                state = 0;
                pending = pos + 1;
            }
            ++pos;
            continue;
        }
        if (c == '#')
        {
            sink.Append(pos, ColorComment);
            state = CookieLineComment;
            break;
        }
        // A quote does not end a word in progress.
        if (c == '"' || c == '\'')
        {
            sink.Append(pos, ColorString);
            state = c == '"' ? CookieDoubleQuoted : CookieSingleQuoted;
            ++pos;
            continue;
        }
        if (c == '*' && pos > 0 && text[pos - 1] == '/')
        {
            sink.Append(pos - 1, ColorComment);
            state = CookieBlockComment;
            ++pos;
            continue;
        }
        if (!sink.Active())
        {
            ++pos;
            continue;
        }
        if (IsWordChar(c))
        {
            if (wordStart < 0)
                wordStart = pos;
        }
        else if (wordStart >= 0)
        {
            AppendWordRun(sink, chars, wordStart, pos);
            wordStart = -1;
            pending = pos;
        }
        ++pos;
    }
    if (wordStart >= 0)
        AppendWordRun(sink, chars, wordStart, pos);

    // A trailing backslash carries a string or comment on into the next line.
    if (text[length - 1] == '\\')
        return state;
    return state & CookieBlockComment;
}
