/*
 * Picks a declaration out of a single line, first with a cheap substring test that needs no
 * colouring, then with a scan that needs the caller's code mask. Neither step keeps anything
 * between calls.
 */
#include "perl/PerlOutline.h"

#include <cctype>
#include <cstring>
#include <string_view>

namespace
{
bool IsWordChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}
} // namespace

// May say yes wrongly, as for "$subtotal", but never misses a line that FindOutlineDeclaration
// would accept.
bool MayDeclareOutline(const char* chars, int length)
{
    const std::string_view text(chars, static_cast<std::size_t>(length > 0 ? length : 0));
    return text.find("sub") != std::string_view::npos ||
           text.find("package") != std::string_view::npos;
}

bool FindOutlineDeclaration(const char* chars, int length, const unsigned char* codeMask,
                            bool& bPackage, int& nameStart, int& nameLength)
{
    for (int i = 0; i < length; ++i)
    {
        // A preceding word character, sigil, ">" or ":" means the match is part of something else,
        // as in "$sub", "->sub" or "Foo::sub".
        if (!codeMask[i] ||
            (i > 0 && (IsWordChar(chars[i - 1]) || chars[i - 1] == '$' || chars[i - 1] == '@' ||
                       chars[i - 1] == '%' || chars[i - 1] == '&' || chars[i - 1] == '>' ||
                       chars[i - 1] == ':')))
            continue;
        const bool package = length - i >= 7 && std::memcmp(chars + i, "package", 7) == 0;
        const bool sub = !package && length - i >= 3 && std::memcmp(chars + i, "sub", 3) == 0;
        if (!package && !sub)
            continue;
        int j = i + (package ? 7 : 3);
        // The keyword is followed by white space and then the name.
        if (j >= length || (chars[j] != ' ' && chars[j] != '\t'))
            continue;
        while (j < length && (chars[j] == ' ' || chars[j] == '\t'))
            ++j;
        const int start = j;
        // Only a double colon continues a name: "sub a::b" gives "a::b", while "sub f:lvalue"
        // stops at "f".
        while (j < length &&
               (IsWordChar(chars[j]) || (chars[j] == ':' && j + 1 < length && chars[j + 1] == ':')))
            j += chars[j] == ':' ? 2 : 1;
        // "sub {" and "sub => 1" leave the name empty, so the scan moves on to later characters.
        if (j == start || std::isdigit(static_cast<unsigned char>(chars[start])) ||
            !codeMask[start])
            continue;
        bPackage = package;
        nameStart = start;
        nameLength = j - start;
        return true;
    }
    return false;
}
