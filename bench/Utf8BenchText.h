#pragma once
// Perl whose comments and strings hold accented letters, Greek, CJK and emoji (two-, three-
// and four-byte characters, wide ones, a tab), repeated to `target` bytes, CR LF line ends.

#include <cstddef>
#include <string>

inline std::string MakeUtf8PerlText(std::size_t target)
{
    static const char* const kLines[] = {
        "sub greet {",
        "    my ($name) = @_;   # caf\xC3\xA9, na\xC3\xAFve, \xC3\xBC"
        "ber \xE2\x82\xAC",
        "    print \"\xCE\x9A\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1 $name\\n\";",
        "    # "
        "\xE4\xB8\xAD\xE6\x96\x87\xE3\x81\xAE\xE3\x82\xB3\xE3\x83\xA1\xE3\x83\xB3\xE3\x83\x88 "
        "\xF0\x9F\x98\x80",
        "\tmy $s = 'r\xC3\xA9sum\xC3\xA9' . $x;  # tab, then letters",
        "    return length($name) + 42;",
        "}",
        "",
    };
    std::string text;
    text.reserve(target + 256);
    while (text.size() < target)
        for (const char* line : kLines)
        {
            text += line;
            text += "\r\n";
        }
    return text;
}
