// A file's encoding is decided at load and no byte changes for it: every UTF-8 file of the
// machine's Perl library, and a file mixing UTF-8 with stray Windows-1252 bytes, come back
// byte for byte after an edit away from their odd bytes.

#include <gtest/gtest.h>

#include <filesystem>

#include "BufferTestSupport.h"
#include "platform/Utf8.h"
#include "textbuffer/TextBuffer.h"

namespace
{
namespace fs = std::filesystem;

// Inserts a UTF-8 comment line at the top, saves, and expects exactly it before the original
// bytes; the line-ending style is the one detected.
void ExpectRoundTrip(CTextBuffer& b, const std::string& original, const std::string& out)
{
    const std::string eol = b.GetLineEndingStyle() == CrlfDos    ? "\r\n"
                            : b.GetLineEndingStyle() == CrlfUnix ? "\n"
                                                                 : "\r";
    const std::string added = "# caf\xC3\xA9 \xE4\xB8\xAD \xF0\x9F\x98\x80";
    int endLine = 0;
    int endChar = 0;
    ASSERT_TRUE(b.InsertText(nullptr, 0, 0, (added + "\r\n").c_str(), endLine, endChar));
    ASSERT_TRUE(b.SaveFile(out.c_str()));
    EXPECT_TRUE(ReadBytes(out) == added + eol + original) << out;
}

TEST(Utf8RoundTrip, EveryUtf8FileOfThePerlLibrary)
{
    CScratchFolder dir;
    int tried = 0;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator("/usr/share/perl", ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    {
        if (!it->is_regular_file() || it->is_symlink())
            continue;
        const std::string path = it->path().string();
        const std::string bytes = ReadBytes(path);
        if (bytes.empty() || !IsValidUtf8(bytes.data(), bytes.size()))
            continue;
        CTextBuffer b;
        ASSERT_TRUE(b.LoadFile(path.c_str())) << path;
        ASSERT_EQ(b.GetEncoding(), TextEncoding::Utf8) << path;
        ExpectRoundTrip(b, bytes, dir.Path("out"));
        ++tried;
    }
    if (tried == 0)
        GTEST_SKIP() << "no Perl library here";
}

TEST(Utf8RoundTrip, StrayWindows1252BytesSurviveInAUtf8Reading)
{
    CScratchFolder dir;
    // "café" in UTF-8, then a Windows-1252 "é", a euro sign and a lone continuation byte.
    const std::string original =
        "my $s = \"caf\xC3\xA9\";\n# na\xEFve \x80 \xA9\nprint \"\xE4\xB8\xAD\xE6\x96\x87\";\n";
    WriteBytes(dir.Path("mixed.pl"), original);
    CTextBuffer b;
    ASSERT_TRUE(b.LoadFile(dir.Path("mixed.pl").c_str()));
    EXPECT_EQ(b.GetEncoding(), TextEncoding::Windows1252);
    // Reading the bytes as UTF-8 changes none of them and leaves the text unmodified.
    b.SetEncoding(TextEncoding::Utf8);
    EXPECT_FALSE(b.IsModified());
    EXPECT_EQ(b.GetLineLength(1), 11);
    ExpectRoundTrip(b, original, dir.Path("out.pl"));
}

// A UTF-8 file that took in a stray byte or two stays UTF-8 while at most 1 in 1000 of its
// non-ASCII sequences is invalid; the stray bytes are kept. Text in Windows-1252, even with a
// pair of letters that happens to form a valid sequence, stays Windows-1252.
TEST(Utf8RoundTrip, AFewStrayBytesLeaveAUtf8FileUtf8)
{
    const std::string mixed = "# caf\xC3\xA9 \xE4\xB8\xAD \xF0\x9F\x98\x80\n"; // 3 sequences
    const auto repeat = [](const std::string& s, int n)
    {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += s;
        return out;
    };
    const struct
    {
        const char* name;
        std::string bytes;
        TextEncoding expected;
    } cases[] = {
        {"999 characters and a stray byte", repeat(mixed, 333) + "\xFF\n", TextEncoding::Utf8},
        {"998 characters and two stray bytes", repeat(mixed, 333).substr(7) + "\xFF\x80\n",
         TextEncoding::Windows1252},
        {"two stray bytes in 3000 characters", "\x80" + repeat(mixed, 1000) + "\xFF",
         TextEncoding::Utf8},
        {"a few characters and a stray byte", mixed + "\xFF", TextEncoding::Windows1252},
        {"a lone Windows-1252 letter", "caf\xE9\n", TextEncoding::Windows1252},
        {"Windows-1252 quotes round an accented capital", repeat("\x93" "CAF\xC9\x94 ", 10),
         TextEncoding::Windows1252},
        {"valid UTF-8", mixed, TextEncoding::Utf8},
    };
    CScratchFolder dir;
    for (const auto& c : cases)
    {
        const std::string path = dir.Path("stray.pl");
        WriteBytes(path, c.bytes);
        CTextBuffer b;
        ASSERT_TRUE(b.LoadFile(path.c_str())) << c.name;
        EXPECT_EQ(b.GetEncoding(), c.expected) << c.name;
        if (c.expected == TextEncoding::Utf8)
            ExpectRoundTrip(b, c.bytes, dir.Path("out.pl"));
    }
}

TEST(Utf8RoundTrip, NewAndAsciiTextsAreUtf8)
{
    CScratchFolder dir;
    WriteBytes(dir.Path("ascii.pl"), "print 1;\n");
    CTextBuffer b;
    ASSERT_TRUE(b.LoadFile(dir.Path("ascii.pl").c_str()));
    EXPECT_EQ(b.GetEncoding(), TextEncoding::Utf8);
}
} // namespace
