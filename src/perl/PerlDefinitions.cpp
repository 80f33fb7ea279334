/*
 * Reads Perl source line by line, without running it, to find which name stands at a caret, where
 * it is declared and what documentation explains it. ReadCodeMask lexes a line from the state it
 * starts in and marks which characters are code, so the searches built on it pass over strings and
 * comments. ReadPerlNameAt classifies the word at the caret, and its PerlName then drives the
 * rest: FindOutlineDefinitions over an outline filled beforehand by ReadPerlOutline,
 * FindVariableDeclaration over the lines themselves, and ModuleNameAt and PerlDocTopicAt, which
 * call it on their own. Lines and columns count from 0.
 */
#include "perl/PerlDefinitions.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "perl/PerlLexer.h"
#include "perl/PerlParser.h"

namespace
{
bool IsWordChar(char c)
{
    // Bytes from 0x80 up count as word characters, so a UTF-8 name is not cut in the middle; the
    // cast is needed because char may be signed.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           (static_cast<unsigned char>(c) >= 0x80);
}

// An index past the end answers false, so callers can scan to the right without a bounds check of
// their own. A single colon is no name character: both colons of Foo::x pass, the one in "a ? b :
// c" does not.
bool IsNameCharAt(std::string_view s, std::size_t i)
{
    if (i >= s.size())
        return false;
    if (IsWordChar(s[i]))
        return true;
    // "::" inside a name, on either of its colons.
    if (s[i] == ':')
        return (i + 1 < s.size() && s[i + 1] == ':') || (i > 0 && s[i - 1] == ':');
    return false;
}

// Can return s.size(), so callers check the index before reading the character there.
std::size_t SkipSpacesForward(std::string_view s, std::size_t i)
{
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    return i;
}

// The index of the last non-blank character before i, or npos.
std::size_t LastBefore(std::string_view s, std::size_t i)
{
    // The index is lowered before it is read: the character at i itself is not looked at, and i =
    // 0 goes straight to npos.
    while (i > 0)
    {
        --i;
        if (s[i] != ' ' && s[i] != '\t')
            return i;
    }
    return std::string_view::npos;
}

// The word that ends just before index `end` (spaces skipped), or empty.
std::string_view WordBefore(std::string_view s, std::size_t end)
{
    std::size_t last = LastBefore(s, end);
    if (last == std::string_view::npos || !IsNameCharAt(s, last))
        return {};
    std::size_t first = last;
    while (first > 0 && IsNameCharAt(s, first - 1))
        --first;
    // A word with a sigil, or one that follows an arrow, is not a bare word. For $obj->run the
    // invocant therefore comes back empty, while Foo->run gives Foo.
    if (first > 0 && (s[first - 1] == '$' || s[first - 1] == '@' || s[first - 1] == '%' ||
                      s[first - 1] == '&' || s[first - 1] == '>'))
        return {};
    return s.substr(first, last + 1 - first);
}

// For A::B::run this gives run and PackagePart gives A::B; an unqualified name is returned whole
// here and gives an empty package there.
std::string LastPart(const std::string& name)
{
    const std::size_t colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

std::string PackagePart(const std::string& name)
{
    const std::size_t colons = name.rfind("::");
    return colons == std::string::npos ? std::string() : name.substr(0, colons);
}

bool IsDeclarator(std::string_view word)
{
    return word == "my" || word == "our" || word == "local" || word == "state";
}
} // namespace

CPerlTextLines::CPerlTextLines(std::string text) : m_text(std::move(text))
{
    // The first line starts at 0 whatever the text holds, so an empty text still has one empty
    // line. "a\nb\n" gives the starts 0, 2 and 4, the last being the empty line after the final
    // newline.
    m_starts.push_back(0);
    const char* base = m_text.data();
    const char* end = base + m_text.size();
    for (const char* p = base; p < end;)
    {
        const void* nl = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
        if (!nl)
            break;
        p = static_cast<const char*>(nl) + 1;
        m_starts.push_back(static_cast<std::size_t>(p - base));
    }
    // Only the first line's state is known at this point; GetStartState works out the others when
    // they are asked for.
    m_states.push_back(0);
}

// The view points into m_text and carries no line ending, neither "\n" nor "\r\n". A line number
// out of range gives an empty view.
std::string_view CPerlTextLines::GetLine(int line)
{
    if (line < 0 || line >= GetLineCount())
        return {};
    const std::size_t from = m_starts[static_cast<std::size_t>(line)];
    // The next line's start less one is the index of this line's newline, which leaves the newline
    // out; the last line has none and runs to the end of the text.
    std::size_t to = line + 1 < GetLineCount() ? m_starts[static_cast<std::size_t>(line) + 1] - 1
                                               : m_text.size();
    if (to > from && m_text[to - 1] == '\r')
        --to;
    return std::string_view(m_text).substr(from, to - from);
}

ParseCookie CPerlTextLines::GetStartState(int line)
{
    // The line count itself is let through: its state is the one the text ends in.
    line = std::clamp(line, 0, GetLineCount());
    while (static_cast<int>(m_states.size()) <= line)
    {
        const int known = static_cast<int>(m_states.size()) - 1;
        const std::string_view text = GetLine(known);
        int count = 0;
        // Only the state carried to the next line is wanted here, so no buffer for the coloured
        // runs is passed.
        m_states.push_back(LexPerlLine(m_states.back(), text.data(), static_cast<int>(text.size()),
                                       nullptr, count));
    }
    return m_states[static_cast<std::size_t>(line)];
}

std::string PerlName::Display() const
{
    if (kind == PerlNameKind::Sub && !package.empty())
        return package + (bMethod ? "->" : "::") + name;
    return name;
}

// Gives codeMask one byte per character of the line: 0 where the lexer colours a comment or a
// string, 1 elsewhere. `start` must be the state this very line starts in, or the inside of a
// multi-line string would be read as code.
void ReadCodeMask(ParseCookie start, std::string_view line, std::vector<unsigned char>& codeMask)
{
    const int length = static_cast<int>(line.size());
    // One buffer per thread: the definitions' searches read many lines one after another.
    thread_local std::vector<TextBlock> runs;
    // LexPerlLine is not told how large the buffer is, so room for all its runs must be made
    // before the call.
    runs.resize(3 * line.size() + 3);
    int count = 0;
    LexPerlLine(start, line.data(), length, runs.data(), count);
    // With runs present, the characters before the first one stay marked as code. With none, the
    // whole line follows its start state, as a line in the middle of a long string does.
    codeMask.assign(line.size(), IsPerlCodeState(start) || count > 0 ? 1 : 0);
    // A line with no runs keeps the colour its start state gives it.
    if (count == 0)
        return;
    for (int r = 0; r < count; ++r)
    {
        const TextBlock& run = runs[static_cast<std::size_t>(r)];
        // A run has a start but no length: it reaches to the start of the next run, and the last
        // one to the end of the line. Clamping keeps the fill inside the mask.
        const int from = std::clamp(run.start, 0, length);
        const int to = r + 1 < count
                           ? std::clamp(runs[static_cast<std::size_t>(r) + 1].start, from, length)
                           : length;
        const bool code = run.color != ColorComment && run.color != ColorString;
        std::fill(codeMask.begin() + from, codeMask.begin() + to, code ? 1 : 0);
    }
}

// Fills in name, start and end even for a word it does not classify, such as one in a string, a
// hash key or a Perl keyword; then kind stays unset. Callers must test kind, not just whether the
// name is empty.
PerlName ReadPerlNameAt(IPerlLines& text, int line, int column)
{
    PerlName result;
    if (line < 0 || line >= text.GetLineCount())
        return result;
    const std::string_view s = text.GetLine(line);
    if (s.empty())
        return result;
    // The column may equal the line's length, as a caret at the end of the line does.
    std::size_t at = static_cast<std::size_t>(std::clamp(column, 0, static_cast<int>(s.size())));
    // On a sigil: the name after it.
    if (at < s.size() && (s[at] == '$' || s[at] == '@' || s[at] == '%' || s[at] == '&'))
    {
        std::size_t next = at + 1;
        // $#list takes two characters before the name.
        if (next < s.size() && s[at] == '$' && s[next] == '#')
            ++next;
        if (IsNameCharAt(s, next))
            at = next;
    }
    if (!IsNameCharAt(s, at))
    {
        // A caret just behind a word still belongs to it, so with no name character under it the
        // one to its left is tried.
        if (at > 0 && IsNameCharAt(s, at - 1))
            --at;
        else
            return result;
    }
    std::size_t first = at;
    while (first > 0 && IsNameCharAt(s, first - 1))
        --first;
    std::size_t end = at;
    while (IsNameCharAt(s, end))
        ++end;
    // A trailing "::" belongs to no part: Foo:: is the package Foo.
    std::size_t nameEnd = end;
    while (nameEnd > first && s[nameEnd - 1] == ':')
        --nameEnd;
    // Leading colons are dropped as well; if only colons were there, nothing is left and the
    // result stays empty.
    while (first < nameEnd && s[first] == ':')
        ++first;
    if (first >= nameEnd)
        return result;
    result.name = std::string(s.substr(first, nameEnd - first));
    result.start = static_cast<int>(first);
    result.end = static_cast<int>(nameEnd);

    std::vector<unsigned char> mask;
    ReadCodeMask(text.GetStartState(line), s, mask);
    // This comes after name, start and end are set because ModuleNameAt needs the words inside the
    // quoted list of use parent.
    if (!mask[first])
        return result;

    const std::size_t after = SkipSpacesForward(s, end);
    const char next = after < s.size() ? s[after] : '\0';
    const char sigil = first > 0 ? s[first - 1] : '\0';
    const char sigil2 = first > 1 ? s[first - 2] : '\0';

    // Variables.
    if (sigil == '$' || sigil == '@' || sigil == '%' || (sigil == '#' && sigil2 == '$'))
    {
        // "::" in a variable is its package: $Foo::x is declared as it is written.
        char declared = sigil;
        // An element is written with another sigil than its container, and the declaration carries
        // the container's: $#x and $x[0] look for @x, $h{k} and @h{...} for %h. The bracket must
        // follow the name directly.
        if (sigil == '#')
            declared = '@';
        else if (sigil == '$' && end < s.size() && s[end] == '[')
            declared = '@';
        else if (sigil == '$' && end < s.size() && s[end] == '{')
            declared = '%';
        else if (sigil == '@' && end < s.size() && s[end] == '{')
            declared = '%';
        result.kind = PerlNameKind::Variable;
        // The name now carries its sigil, but start and end still span the word without it.
        result.name = std::string(1, declared) + result.name;
        return result;
    }
    // A hash key, bare or before a fat comma, is a string.
    if (next == '=' && after + 1 < s.size() && s[after + 1] == '>')
        return result;
    if (next == '}' && LastBefore(s, first) != std::string_view::npos &&
        s[LastBefore(s, first)] == '{')
        return result;

    const std::size_t before = LastBefore(s, first);
    const bool arrowBefore =
        before != std::string_view::npos && before > 0 && s[before] == '>' && s[before - 1] == '-';
    // With a second & before it, the word follows the && operator and is not a call written with a
    // sigil.
    if (sigil == '&' && sigil2 != '&')
    {
        result.kind = PerlNameKind::Sub;
        result.package = PackagePart(result.name);
        result.name = LastPart(result.name);
        return result;
    }
    if (arrowBefore)
    {
        result.kind = PerlNameKind::Sub;
        // `before` is the index of the '>', so the invocant is looked for to the left of the '-'.
        // If it is a variable or a Perl keyword, the package stays empty and
        // FindOutlineDefinitions accepts a sub of this name from any package.
        result.bMethod = true;
        // Class->method: the class is known.
        const std::string_view invocant = WordBefore(s, before - 1);
        if (!invocant.empty() && !IsPerlKeyword(invocant.data(), static_cast<int>(invocant.size())))
            result.package = std::string(invocant);
        return result;
    }
    // The package test comes before the keyword test at the end, so a word after use or package is
    // a package even if Perl also knows it as a keyword.
    const std::string_view keyword = WordBefore(s, first);
    if (keyword == "package" || keyword == "use" || keyword == "no" || keyword == "require" ||
        (next == '-' && after + 1 < s.size() && s[after + 1] == '>') ||
        (end > nameEnd && next != '('))
    {
        result.kind = PerlNameKind::Package;
        return result;
    }
    if (keyword == "sub")
    {
        result.kind = PerlNameKind::Sub;
        result.package = PackagePart(result.name);
        result.name = LastPart(result.name);
        return result;
    }
    if (result.name.find("::") != std::string::npos)
    {
        result.kind = PerlNameKind::Sub;
        // Without a parenthesis Foo::Bar can be the sub Bar of Foo or the package Foo::Bar. It is
        // split as a sub, and the flag tells callers to join the parts again and try the package
        // too.
        result.bAlsoPackage = next != '(';
        result.package = PackagePart(result.name);
        result.name = LastPart(result.name);
        return result;
    }
    // Perl's own words have no definition in a file.
    if (IsPerlKeyword(result.name.data(), static_cast<int>(result.name.size())) ||
        IsPerlNumber(result.name.data(), static_cast<int>(result.name.size())))
        return result;
    result.kind = PerlNameKind::Sub;
    return result;
}

// Entries come out in line order, which FindOutlineDefinitions relies on to know the package a sub
// stands in.
void ReadPerlOutline(IPerlLines& text, std::vector<OutlineEntry>& outline)
{
    outline.clear();
    std::vector<unsigned char> mask;
    const int count = text.GetLineCount();
    for (int i = 0; i < count; ++i)
    {
        const std::string_view s = text.GetLine(i);
        // A cheap look at the raw line first, so that the mask is built only for lines that might
        // declare something.
        if (!MayDeclareOutline(s.data(), static_cast<int>(s.size())))
            continue;
        ReadCodeMask(text.GetStartState(i), s, mask);
        bool bPackage = false;
        int nameStart = 0;
        int nameLength = 0;
        if (FindOutlineDeclaration(s.data(), static_cast<int>(s.size()), mask.data(), bPackage,
                                   nameStart, nameLength))
            outline.push_back({i, bPackage,
                               std::string(s.substr(static_cast<std::size_t>(nameStart),
                                                    static_cast<std::size_t>(nameLength)))});
    }
}

void FindOutlineDefinitions(const std::vector<OutlineEntry>& outline, const PerlName& name,
                            std::vector<int>& lines)
{
    lines.clear();
    if (name.kind == PerlNameKind::Package)
    {
        for (const OutlineEntry& entry : outline)
            if (entry.bPackage && entry.name == name.name)
                lines.push_back(entry.line);
        return;
    }
    if (name.kind != PerlNameKind::Sub)
        return;
    const std::string qualified =
        name.package.empty() ? name.name : name.package + "::" + name.name;
    std::vector<int> anyPackage;
    // Subs above the first package line belong to main, as in Perl.
    std::string package = "main";
    for (const OutlineEntry& entry : outline)
    {
        if (entry.bPackage)
        {
            package = entry.name;
            if (name.bAlsoPackage && entry.name == qualified)
                lines.push_back(entry.line);
            continue;
        }
        if (LastPart(entry.name) != name.name)
            continue;
        // A sub declared with a qualified name belongs to the package in that name, not to the one
        // it is written in.
        const std::string declaredIn =
            entry.name.find("::") != std::string::npos ? PackagePart(entry.name) : package;
        if (name.package.empty() || declaredIn == name.package)
            lines.push_back(entry.line);
        else if (name.bMethod)
            anyPackage.push_back(entry.line);
    }
    // A method of a class this text does not declare it in may be inherited: any sub of that
    // name is a candidate then.
    if (lines.empty())
        lines = std::move(anyPackage);
}

bool IsPerlsOwnVariable(const std::string& name)
{
    // The names are in the form ReadPerlNameAt gives them, with the container's sigil: $ENV{PATH}
    // arrives as %ENV and $_[0] as @_.
    static const char* const kOwn[] = {"$_",   "@_",   "$0",    "@ARGV", "%ENV",
                                       "%INC", "@INC", "$ARGV", "%SIG"};
    for (const char* own : kOwn)
        if (name == own)
            return true;
    // $1, $2 and the other captures.
    return name.size() > 1 && name[0] == '$' &&
           name.find_first_not_of("0123456789", 1) == std::string::npos;
}

// Returns the line of the nearest declaration above or at the name whose block still encloses it,
// or -1.
int FindVariableDeclaration(IPerlLines& text, const PerlName& name, int line)
{
    if (name.kind != PerlNameKind::Variable || line < 0 || line >= text.GetLineCount())
        return -1;
    // Perl's own variables are declared nowhere: no need to read the text up to its start.
    if (IsPerlsOwnVariable(name.name))
        return -1;
    const std::string_view wanted = name.name;
    std::vector<unsigned char> mask;
    // Read backwards: a '}' enters a block that closed before the name, whose declarations do
    // not reach it; a '{' with none open leaves the name's block for the one enclosing it.
    int depth = 0;
    struct Event
    {
        std::size_t at;
        int kind; // 0 '{', 1 '}', 2 a declaration of the name
    };
    // A line is scanned from left to right, since a declaration can only be read that way, and its
    // events are then replayed from right to left to fit the backward search.
    std::vector<Event> events;
    for (int i = line; i >= 0; --i)
    {
        const std::string_view s = text.GetLine(i);
        // On the name's own line, what follows the name does not count. The limit is its end, so a
        // caret on the x of "my $x" finds that same declaration.
        std::size_t limit = i == line ? static_cast<std::size_t>(name.end) : s.size();
        limit = std::min(limit, s.size());
        // A line with neither a brace nor the name, sought here without its sigil, cannot change
        // the result, so it is not lexed.
        if (s.find_first_of("{}", 0) == std::string_view::npos &&
            s.find(wanted.substr(1)) == std::string_view::npos)
            continue;
        ReadCodeMask(text.GetStartState(i), s, mask);
        events.clear();
        for (std::size_t k = 0; k < limit; ++k)
        {
            if (!mask[k])
                continue;
            const char c = s[k];
            if (c == '{' || c == '}')
            {
                // ${name}, @{...}: a block all the same, balanced within the statement.
                events.push_back({k, c == '{' ? 0 : 1});
                continue;
            }
            // Only the first character of a bare word goes on from here. A sigil, an arrow or a
            // colon before it rules the word out, so $my or ->local is not taken for a declarator.
            if (!IsWordChar(c) ||
                (k > 0 &&
                 (IsWordChar(s[k - 1]) || s[k - 1] == '$' || s[k - 1] == '@' || s[k - 1] == '%' ||
                  s[k - 1] == '&' || s[k - 1] == '>' || s[k - 1] == ':')))
                continue;
            std::size_t wordEnd = k;
            while (wordEnd < s.size() && IsWordChar(s[wordEnd]))
                ++wordEnd;
            const std::string_view word = s.substr(k, wordEnd - k);
            if (IsDeclarator(word))
            {
                std::size_t p = SkipSpacesForward(s, wordEnd);
                // In "my ($a, $b)" each variable of the list is compared in turn; without the
                // parenthesis only the first one is.
                const bool list = p < s.size() && s[p] == '(';
                if (list)
                    ++p;
                while (p < s.size())
                {
                    p = SkipSpacesForward(s, p);
                    if (p >= s.size() || (s[p] != '$' && s[p] != '@' && s[p] != '%'))
                        break;
                    std::size_t q = p + 1;
                    while (IsNameCharAt(s, q))
                        ++q;
                    // The sigil is part of the comparison: "my @x" does not declare $x.
                    if (s.substr(p, q - p) == wanted)
                    {
                        events.push_back({k, 2});
                        break;
                    }
                    if (!list)
                        break;
                    p = SkipSpacesForward(s, q);
                    if (p < s.size() && s[p] == ',')
                        ++p;
                    else
                        break;
                }
            }
            // The loop's ++k then lands just behind the word. The rest of the declaration is still
            // walked, so braces in it are counted.
            k = wordEnd - 1;
        }
        // In "my $x; { my $x; } $x" the '}' raises depth to 1, the inner declaration is passed
        // over, the '{' brings depth back to 0 and the outer declaration is found.
        for (auto it = events.rbegin(); it != events.rend(); ++it)
        {
            if (it->kind == 1)
                ++depth;
            else if (it->kind == 0)
                depth = std::max(depth - 1, 0);
            else if (depth == 0)
                return i;
        }
    }
    return -1;
}

// A quick test on the raw text, comments and strings included: false rules the text out, true only
// means it is worth reading properly. A package is sought by its last part alone, Foo::Bar as Bar.
bool MayDefineName(std::string_view text, const PerlName& name)
{
    const std::string needle = name.kind == PerlNameKind::Package ? LastPart(name.name) : name.name;
    if (needle.empty())
        return false;
    return std::search(text.begin(), text.end(),
                       std::boyer_moore_horspool_searcher(needle.begin(), needle.end())) !=
           text.end();
}

std::string ModuleFileName(const std::string& module)
{
    // Refused names give an empty string. A colon at either end, a single colon, a dot or a slash
    // is refused, so the result is a relative path made of the name's own parts: Foo::Bar becomes
    // Foo/Bar.pm.
    if (module.empty() || module.front() == ':' || module.back() == ':')
        return {};
    std::string path;
    for (std::size_t i = 0; i < module.size(); ++i)
    {
        if (module[i] == ':' && i + 1 < module.size() && module[i + 1] == ':')
        {
            path += '/';
            ++i;
        }
        else if (IsWordChar(module[i]))
            path += module[i];
        else
            return {};
    }
    return path + ".pm";
}

std::string ModuleNameAt(IPerlLines& text, int line, int column)
{
    const PerlName name = ReadPerlNameAt(text, line, column);
    switch (name.kind)
    {
    case PerlNameKind::Package:
        return name.name;
    case PerlNameKind::Sub:
        if (name.bAlsoPackage)
            return name.package + "::" + name.name;
        // For a method call the module is the class before the arrow, empty when that is not
        // known; a plain sub names no module.
        return name.bMethod ? name.package : std::string();
    case PerlNameKind::Variable:
        return {};
    case PerlNameKind::None:
        break;
    }
    // In the quoted list of use parent or use base, the names are strings.
    if (name.name.empty())
        return {};
    // Only words left unclassified get here. They count as modules just on a line that begins with
    // use parent or use base.
    const std::string_view s = text.GetLine(line);
    std::size_t p = SkipSpacesForward(s, 0);
    if (s.substr(p, 3) != "use")
        return {};
    p = SkipSpacesForward(s, p + 3);
    const std::string_view rest = s.substr(p);
    // The check behind the word keeps a longer name that merely begins with parent or base from
    // matching.
    const bool list = (rest.substr(0, 6) == "parent" && !IsNameCharAt(rest, 6)) ||
                      (rest.substr(0, 4) == "base" && !IsNameCharAt(rest, 4));
    // p is the column of parent or base, and the name must start beyond that word. In "use parent
    // 'Foo'" p is 4 and Foo starts at 12, which is more than 8.
    if (!list || name.start <= static_cast<int>(p) + 4)
        return {};
    // -norequire is an option, not a module.
    if (name.start > 0 && s[static_cast<std::size_t>(name.start) - 1] == '-')
        return {};
    return name.name;
}

namespace
{
struct SectionWord
{
    // Both are string literals. The section is a page and a heading on it, parted by the first
    // slash.
    const char* word;
    const char* section;
};

// Keywords and operators perldoc -f does not take, and where Perl's pages explain them.
constexpr SectionWord kSectionWords[] = {
    {"if", "perlsyn/Compound Statements"},
    {"elsif", "perlsyn/Compound Statements"},
    {"else", "perlsyn/Compound Statements"},
    {"unless", "perlsyn/Compound Statements"},
    {"while", "perlsyn/Compound Statements"},
    {"until", "perlsyn/Compound Statements"},
    {"for", "perlsyn/For Loops"},
    {"foreach", "perlsyn/Foreach Loops"},
    {"try", "perlsyn/Try Catch Exception Handling"},
    {"catch", "perlsyn/Try Catch Exception Handling"},
    {"finally", "perlsyn/Try Catch Exception Handling"},
    {"given", "perlsyn/Switch Statements"},
    {"when", "perlsyn/Switch Statements"},
    {"lt", "perlop/Relational Operators"},
    {"gt", "perlop/Relational Operators"},
    {"le", "perlop/Relational Operators"},
    {"ge", "perlop/Relational Operators"},
    {"eq", "perlop/Equality Operators"},
    {"ne", "perlop/Equality Operators"},
    {"cmp", "perlop/Equality Operators"},
    {"isa", "perlop/Class Instance Operator"},
    {"x", "perlop/Multiplicative Operators"},
    {"and", "perlop/Logical And"},
    {"or", "perlop/Logical or and Exclusive Or"},
    {"xor", "perlop/Logical or and Exclusive Or"},
    {"not", "perlop/Logical Not"},
    {"=~", "perlop/Binding Operators"},
    {"!~", "perlop/Binding Operators"},
    {"<=>", "perlop/Equality Operators"},
    {"==", "perlop/Equality Operators"},
    {"!=", "perlop/Equality Operators"},
    {"->", "perlop/The Arrow Operator"},
    {"..", "perlop/Range Operators"},
    {"...", "perlop/Range Operators"},
    {"//", "perlop/Logical Defined-Or"},
    {"&&", "perlop/C-style Logical And"},
    {"||", "perlop/C-style Logical Or"},
    {"**", "perlop/Exponentiation"},
    {"++", "perlop/Auto-increment and Auto-decrement"},
    {"--", "perlop/Auto-increment and Auto-decrement"},
    {"<=", "perlop/Relational Operators"},
    {">=", "perlop/Relational Operators"},
};

// The whole word must match, and nullptr means the table has no entry.
const char* SectionOf(std::string_view word)
{
    for (const SectionWord& entry : kSectionWords)
        if (word == entry.word)
            return entry.section;
    return nullptr;
}

bool IsOperatorChar(char c)
{
    // strchr also finds the terminating null of its string, so a null character has to be ruled
    // out separately.
    return std::strchr("=~!<>-.|&/*+", c) != nullptr && c != '\0';
}
} // namespace

// The kind tells how to look the topic up: 'v' a variable, 'm' a module, 's' a section from the
// table, 'f' a function. A topic returned untouched means there is nothing to look up.
PerlDocTopic PerlDocTopicAt(IPerlLines& text, int line, int column)
{
    PerlDocTopic topic;
    if (line < 0 || line >= text.GetLineCount())
        return topic;
    const std::string_view s = text.GetLine(line);
    const std::size_t at =
        static_cast<std::size_t>(std::clamp(column, 0, static_cast<int>(s.size())));
    std::vector<unsigned char> mask;
    ReadCodeMask(text.GetStartState(line), s, mask);
    // The bounds check matters because with the caret at column 0 the index before it wraps round
    // to a huge value; the same holds for the size checks below.
    const auto code = [&](std::size_t i) { return i < mask.size() && mask[i] != 0; };

    // Punctuation variables: $@, $!, $/ and the like, the caret on either character.
    for (std::size_t sigil : {at, at - 1})
        if (sigil < s.size() && sigil + 1 < s.size() && s[sigil] == '$' && code(sigil) &&
            !IsNameCharAt(s, sigil + 1) && std::strchr("&`'+!@/\\,;.0<>[]^$", s[sigil + 1]) &&
            s[sigil + 1] != '\0' && s[sigil + 1] != '{')
        {
            topic.kind = 'v';
            topic.topic = std::string(s.substr(sigil, 2));
            topic.word = topic.topic;
            return topic;
        }

    const PerlName name = ReadPerlNameAt(text, line, column);
    if (name.name.empty() || !code(static_cast<std::size_t>(name.start)))
    {
        // An operator under the caret.
        std::size_t first = at < s.size() && IsOperatorChar(s[at]) ? at : at - 1;
        // Operators inside strings and comments are left alone, as is a caret with no operator
        // character on it or just before it.
        if (first >= s.size() || !IsOperatorChar(s[first]) || !code(first))
            return topic;
        std::size_t end = first;
        // The run is widened both ways, so a caret on any character of <=> finds the whole
        // operator and not <= or =>.
        while (first > 0 && IsOperatorChar(s[first - 1]))
            --first;
        while (end < s.size() && IsOperatorChar(s[end]))
            ++end;
        const std::string_view op = s.substr(first, end - first);
        if (const char* section = SectionOf(op))
        {
            topic.kind = 's';
            topic.topic = section;
            topic.word = std::string(op);
        }
        return topic;
    }
    topic.word = name.Display();
    switch (name.kind)
    {
    case PerlNameKind::Variable:
        topic.kind = 'v';
        topic.topic = name.name;
        topic.word = name.name;
        return topic;
    case PerlNameKind::Package:
        topic.kind = 'm';
        topic.topic = name.name;
        return topic;
    case PerlNameKind::Sub:
        // The documentation is the package's, not the sub's: Foo::bar() and Foo->bar lead to Foo,
        // while Foo::Bar without a parenthesis is taken as a module itself.
        if (!name.package.empty())
        {
            topic.kind = 'm';
            topic.topic = name.bAlsoPackage ? name.package + "::" + name.name : name.package;
            topic.word = topic.topic;
            return topic;
        }
        break;
    case PerlNameKind::None:
        break;
    }
    // Keywords such as if arrive here with no kind. The table goes first because perldoc -f does
    // not take its words.
    if (const char* section = SectionOf(name.name))
    {
        topic.kind = 's';
        topic.topic = section;
        topic.word = name.name;
        return topic;
    }
    // Any other word is passed on as a function name; whether Perl has such a function is not
    // checked here.
    topic.kind = 'f';
    topic.topic = name.name;
    topic.word = name.name;
    return topic;
}
