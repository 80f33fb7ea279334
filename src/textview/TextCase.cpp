#include "textview/TextCase.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "platform/Utf8.h"
#include "textview/UnicodeTables.h"

namespace
{
// The lowercase table read backwards: each lowercase letter with the first of the letters
// lowering to it (an uppercase one comes before its title-case form and its compatibility
// twins: U+01C4 before U+01C5, U+03A9 before U+2126). ASCII targets are left to the ASCII
// rule, so that "i" does not become U+0130.
std::vector<CodePair> MakeUpperTable()
{
    std::vector<CodePair> pairs;
    pairs.reserve(UnicodeLower.count);
    for (std::size_t i = 0; i < UnicodeLower.count; ++i)
        if (UnicodeLower.pairs[i].to >= 0x80 && UnicodeLower.pairs[i].from != 0x1E9E)
            pairs.push_back({UnicodeLower.pairs[i].to, UnicodeLower.pairs[i].from});
    // Lowercase letters whose capital lowers to another letter, and title-case letters; the
    // capital sharp s lowers to "ß", whose own upper case is two letters and which so stays.
    const CodePair extra[] = {{0x0131, 'I'},    {0x017F, 'S'},    {0x01C5, 0x01C4},
                              {0x01C8, 0x01C7}, {0x01CB, 0x01CA}, {0x01F2, 0x01F1},
                              {0x03C2, 0x03A3}};
    pairs.insert(pairs.begin(), std::begin(extra), std::end(extra));
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const CodePair& a, const CodePair& b) { return a.from < b.from; });
    pairs.erase(std::unique(pairs.begin(), pairs.end(),
                            [](const CodePair& a, const CodePair& b) { return a.from == b.from; }),
                pairs.end());
    return pairs;
}

unsigned char Upper1252(unsigned char c)
{
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - 32);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return static_cast<unsigned char>(c - 32);
    switch (c)
    {
    case 0x9A: // s caron
        return 0x8A;
    case 0x9C: // oe
        return 0x8C;
    case 0x9E: // z caron
        return 0x8E;
    case 0xFF: // y diaeresis
        return 0x9F;
    default:
        return c;
    }
}

unsigned char Lower1252(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned char>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return static_cast<unsigned char>(c + 32);
    switch (c)
    {
    case 0x8A:
        return 0x9A;
    case 0x8C:
        return 0x9C;
    case 0x8E:
        return 0x9E;
    case 0x9F:
        return 0xFF;
    default:
        return c;
    }
}
} // namespace

char32_t UpperOf(char32_t cp)
{
    if (cp < 0x80)
        return cp >= 'a' && cp <= 'z' ? cp - 32 : cp;
    static const std::vector<CodePair> table = MakeUpperTable();
    const auto it = std::lower_bound(table.begin(), table.end(), cp,
                                     [](const CodePair& p, char32_t c) { return p.from < c; });
    return it != table.end() && it->from == cp ? it->to : cp;
}

void ChangeTextCase(const CCharStep& step, const char* s, int length, bool upper, std::string& out)
{
    out.reserve(out.size() + static_cast<std::size_t>(length));
    if (!step.IsUtf8())
    {
        for (int i = 0; i < length; ++i)
        {
            const auto c = static_cast<unsigned char>(s[i]);
            out += static_cast<char>(upper ? Upper1252(c) : Lower1252(c));
        }
        return;
    }
    for (int i = 0; i < length;)
    {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80)
        {
            out += static_cast<char>(upper ? (c >= 'a' && c <= 'z' ? c - 32 : c)
                                           : (c >= 'A' && c <= 'Z' ? c + 32 : c));
            ++i;
            continue;
        }
        int next = i;
        bool invalid = false;
        const char32_t cp = step.CodePointAt(s, length, i, next, &invalid);
        if (next <= i)
            next = i + 1;
        const char32_t to = invalid ? cp : upper ? UpperOf(cp) : CCharStep::FoldCase(cp);
        if (invalid || to == cp)
            out.append(s + i, static_cast<std::size_t>(next - i));
        else
            AppendUtf8(to, out);
        i = next;
    }
}
