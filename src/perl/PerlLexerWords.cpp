#include "perl/PerlLexerInternal.h"

#include <cstring>
#include <string>
#include <vector>

#include "perl/PerlLexer.h"

namespace perllex
{
namespace
{

// The text must end in a null, since the index measures it with strlen when it is built.
struct CWord
{
    const char* text;
    unsigned flags;
};

constexpr unsigned K = WordKeyword;
constexpr unsigned T = WordKeyword | WordThenTerm;
// Puts the quote kind in bits 8-9, above the WordFlags bits, where QuoteKindOfWord reads it back.
// For "tr" kind 2 gives 0x04 | 0x200 = 0x204, and 0x204 >> 8 is 2 again. QuoteString is 0, so "q"
// comes out as plain 0x04: test WordQuote first, because a kind of 0 alone does not show a quote
// word. WordKeyword is not set here.
constexpr unsigned Quote(unsigned kind)
{
    return WordQuote | (kind << 8);
}

// Perl's keywords and built-in functions. Named operators that take arguments expect a term
// next ("split /,/" is a regex); those that take none, and shift and pop ("shift // 0"), leave
// an operator expected.
// clang-format off
constexpr CWord kWords[] = {
    {"AUTOLOAD", T}, {"BEGIN", T}, {"CHECK", T}, {"DESTROY", T}, {"END", T}, {"INIT", T},
    {"UNITCHECK", T}, {"__DATA__", K | WordEndsCode}, {"__END__", K | WordEndsCode},
    {"__FILE__", K}, {"__LINE__", K}, {"__PACKAGE__", K}, {"__SUB__", K},
    {"abs", T}, {"accept", T}, {"alarm", T}, {"and", T}, {"atan2", T}, {"bind", T},
    {"binmode", T}, {"bless", T}, {"break", K}, {"caller", T}, {"catch", T}, {"chdir", T},
    {"chmod", T}, {"chomp", T}, {"chop", T}, {"chown", T}, {"chr", T}, {"chroot", T},
    {"close", T}, {"closedir", T}, {"cmp", T}, {"connect", T}, {"continue", T}, {"cos", T},
    {"crypt", T}, {"dbmclose", T}, {"dbmopen", T}, {"default", T}, {"defer", T},
    {"defined", T}, {"delete", T}, {"die", T}, {"do", T}, {"dump", T}, {"each", T},
    {"else", T}, {"elsif", T}, {"endgrent", K}, {"endhostent", K}, {"endnetent", K},
    {"endprotoent", K}, {"endpwent", K}, {"endservent", K}, {"eof", T}, {"eq", T},
    {"eval", T}, {"evalbytes", T}, {"exec", T}, {"exists", T}, {"exit", T}, {"exp", T},
    {"fc", T}, {"fcntl", T}, {"fileno", T}, {"finally", T}, {"flock", T}, {"for", T},
    {"foreach", T}, {"fork", K}, {"format", K | WordFormat}, {"formline", T}, {"ge", T},
    {"getc", T}, {"getgrent", K}, {"getgrgid", T}, {"getgrnam", T}, {"gethostbyaddr", T},
    {"gethostbyname", T}, {"gethostent", K}, {"getlogin", K}, {"getnetbyaddr", T},
    {"getnetbyname", T}, {"getnetent", K}, {"getpeername", T}, {"getpgrp", T},
    {"getppid", K}, {"getpriority", T}, {"getprotobyname", T}, {"getprotobynumber", T},
    {"getprotoent", K}, {"getpwent", K}, {"getpwnam", T}, {"getpwuid", T},
    {"getservbyname", T}, {"getservbyport", T}, {"getservent", K}, {"getsockname", T},
    {"getsockopt", T}, {"given", T}, {"glob", T}, {"gmtime", T}, {"goto", T}, {"grep", T},
    {"gt", T}, {"hex", T}, {"if", T}, {"index", T}, {"int", T}, {"ioctl", T}, {"isa", T},
    {"join", T}, {"keys", T}, {"kill", T}, {"last", K}, {"lc", T}, {"lcfirst", T}, {"le", T},
    {"length", T}, {"link", T}, {"listen", T}, {"local", T}, {"localtime", T}, {"lock", T},
    {"log", T}, {"lstat", T}, {"lt", T}, {"m", Quote(QuoteRegex)}, {"map", T}, {"mkdir", T},
    {"msgctl", T}, {"msgget", T}, {"msgrcv", T}, {"msgsnd", T}, {"my", T}, {"ne", T},
    {"next", K}, {"no", T | WordNameNext}, {"not", T}, {"oct", T}, {"open", T},
    {"opendir", T}, {"or", T}, {"ord", T}, {"our", T}, {"pack", T},
    {"package", T | WordNameNext}, {"pipe", T}, {"pop", K}, {"pos", T}, {"print", T},
    {"printf", T}, {"prototype", T}, {"push", T}, {"q", Quote(QuoteString)},
    {"qq", Quote(QuoteString)}, {"qr", Quote(QuoteRegex)}, {"quotemeta", T},
    {"qw", Quote(QuoteString)}, {"qx", Quote(QuoteString)}, {"rand", T}, {"read", T},
    {"readdir", T}, {"readline", T}, {"readlink", T}, {"readpipe", T}, {"recv", T},
    {"redo", K}, {"ref", T}, {"rename", T}, {"require", T | WordNameNext}, {"reset", T},
    {"return", T}, {"reverse", T}, {"rewinddir", T}, {"rindex", T}, {"rmdir", T},
    {"s", Quote(QuoteFirstOfTwo)}, {"say", T}, {"scalar", T}, {"seek", T}, {"seekdir", T},
    {"select", T}, {"semctl", T}, {"semget", T}, {"semop", T}, {"send", T}, {"setgrent", K},
    {"sethostent", T}, {"setnetent", T}, {"setpgrp", T}, {"setpriority", T},
    {"setprotoent", T}, {"setpwent", K}, {"setservent", T}, {"setsockopt", T}, {"shift", K},
    {"shmctl", T}, {"shmget", T}, {"shmread", T}, {"shmwrite", T}, {"shutdown", T},
    {"sin", T}, {"sleep", T}, {"socket", T}, {"socketpair", T}, {"sort", T}, {"splice", T},
    {"split", T}, {"sprintf", T}, {"sqrt", T}, {"srand", T}, {"stat", T}, {"state", T},
    {"study", T}, {"sub", T | WordNameNext}, {"substr", T}, {"symlink", T}, {"syscall", T},
    {"sysopen", T}, {"sysread", T}, {"sysseek", T}, {"system", T}, {"syswrite", T},
    {"tell", T}, {"telldir", T}, {"tie", T}, {"tied", T}, {"time", K}, {"times", K},
    {"tr", Quote(QuoteFirstOfTwo)}, {"truncate", T}, {"try", T}, {"uc", T}, {"ucfirst", T},
    {"umask", T}, {"undef", T}, {"unless", T}, {"unlink", T}, {"unpack", T}, {"unshift", T},
    {"untie", T}, {"until", T}, {"use", T | WordNameNext}, {"utime", T}, {"values", T},
    {"vec", T}, {"wait", K}, {"waitpid", T}, {"wantarray", K}, {"warn", T}, {"when", T},
    {"while", T}, {"write", T}, {"x", T | WordInfixOnly}, {"xor", T},
    {"y", Quote(QuoteFirstOfTwo)},
};
// clang-format on

constexpr int kWordCount = static_cast<int>(sizeof kWords / sizeof kWords[0]);

// Open addressing over a table four times the word count: one hash and usually one compare.
class CWordTable
{
public:
    // Enters the words in list order. Duplicates are not detected: a word listed twice would take
    // two slots, and Find would return the flags of the earlier entry.
    CWordTable()
    {
        for (int i = 0; i < kWordCount; ++i)
        {
            const int length = static_cast<int>(std::strlen(kWords[i].text));
            if (length > m_nMaxLength)
                m_nMaxLength = length;
            std::uint32_t slot = Hash(kWords[i].text, length) & Mask;
            // Linear probing, wrapping from slot 1023 to 0. It ends only because the list stays
            // shorter than the table, which Find relies on too; a much longer list needs a larger
            // Mask.
            while (m_aSlots[slot] != 0)
                slot = (slot + 1) & Mask;
            // Position plus one, because 0 marks a free slot: "AUTOLOAD", at position 0, is stored
            // as 1.
            m_aSlots[slot] = static_cast<short>(i + 1);
            m_aLengths[i] = static_cast<unsigned char>(length);
        }
    }

    unsigned Find(const char* text, int length) const
    {
        // Besides refusing empty words, this returns before hashing for any identifier longer than
        // the longest listed word, "getprotobynumber" with 16 bytes.
        if (length <= 0 || length > m_nMaxLength)
            return 0;
        // Follows the same path as the constructor from the same first slot. Entries are never
        // removed, so reaching a free slot proves the word is not listed.
        for (std::uint32_t slot = Hash(text, length) & Mask; m_aSlots[slot] != 0;
             slot = (slot + 1) & Mask)
        {
            const int i = m_aSlots[slot] - 1;
            // Comparing lengths first keeps memcmp inside the listed word and stops "sub" from
            // matching the start of "substr". The caller's text needs no terminating null.
            if (m_aLengths[i] == length &&
                std::memcmp(kWords[i].text, text, static_cast<std::size_t>(length)) == 0)
                return kWords[i].flags;
        }
        return 0;
    }

private:
    // Must be a power of two minus one, so that "&" can both reduce a hash to a slot and wrap the
    // probe.
    static constexpr std::uint32_t Mask = 1023;

    static std::uint32_t Hash(const char* text, int length)
    {
        std::uint32_t h = static_cast<std::uint32_t>(length) * 0x9E3779B1u;
        for (int i = 0; i < length; ++i)
            h = (h ^ static_cast<unsigned char>(text[i])) * 16777619u;
        // Folds higher bits into the low ten, the only ones Mask keeps.
        return h ^ (h >> 13);
    }

    short m_aSlots[Mask + 1] = {};
    // Indexed by list position, not by slot; one byte is enough while words stay under 256 bytes.
    unsigned char m_aLengths[kWordCount] = {};
    int m_nMaxLength = 0;
};

} // namespace

unsigned LookUpWord(const char* text, int length)
{
    // Built once, on the first call; C++ makes other threads wait until construction is done.
    static const CWordTable s_table;
    return s_table.Find(text, length);
}

} // namespace perllex

void AppendPerlKeywords(std::vector<std::string>& out)
{
    for (const perllex::CWord& word : perllex::kWords)
        if (std::strlen(word.text) >= 2)
            out.emplace_back(word.text);
}
