// The serializer against a model: random texts (NUL bytes, lone CRs, long lines, an empty
// last line, UTF-8 and Windows-1252 bytes), loaded in each style and then edited in places,
// give the lines joined by the style's ending, however they are cut into pieces, over any
// range of lines, and exactly what SaveFile writes.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "BufferTestSupport.h"
#include "textbuffer/TextSerializer.h"

namespace
{
std::string Joined(const std::vector<std::string>& lines, std::size_t first, std::size_t last,
                   std::string_view eol, bool bFinalBreak)
{
    std::string out;
    for (std::size_t i = first; i <= last && i < lines.size(); ++i)
    {
        out += lines[i];
        if (i < last || bFinalBreak)
            out += eol;
    }
    return out;
}

// Texts run to hundreds of kilobytes: a mismatch is told by its sizes and first difference.
::testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected)
{
    if (actual == expected)
        return ::testing::AssertionSuccess();
    const auto diff = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    const auto at = static_cast<std::size_t>(diff.first - actual.begin());
    return ::testing::AssertionFailure()
           << actual.size() << " bytes where " << expected.size() << " were expected, first "
           << "differing at " << at << ": \"" << actual.substr(at, 12) << "\" for \""
           << expected.substr(at, 12) << "\"";
}

class CSerializerRun
{
public:
    CSerializerRun(unsigned seed, const CScratchFolder& dir) : m_rng(seed), m_dir(dir) {}

    void Run()
    {
        const auto loadStyle = static_cast<CrlfStyle>(Pick(0, 2));
        const std::string bytes = RandomBytes();
        WriteBytes(m_dir.Path("in"), bytes);
        ASSERT_TRUE(m_buffer.LoadFile(m_dir.Path("in").c_str(), loadStyle));
        // Unchanged, saved as loaded: the file's own bytes.
        ExpectSerializes(loadStyle);
        EXPECT_TRUE(SameBytes(Serialized(loadStyle, SIZE_MAX), bytes));
        for (int round = 0; round < 3 && !::testing::Test::HasFailure(); ++round)
        {
            Edit(Pick(0, 4));
            for (int style = CrlfDos; style <= CrlfMac; ++style)
                ExpectSerializes(static_cast<CrlfStyle>(style));
        }
    }

private:
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_rng); }

    std::string RandomBytes()
    {
        static const std::string kPieces[] = {
            "my $x = 1;", "\r\n", "\n", "\r",    std::string(1, '\0'), "\xC3\xA9", "\xE9",
            "\t",         "#",    " ",  "\r\r\n"};
        std::string out;
        const int count = Pick(0, 120);
        for (int i = 0; i < count; ++i)
        {
            if (Pick(0, 60) == 0) // longer than a write goes round the buffer
                out +=
                    std::string(static_cast<std::size_t>(Pick(60000, 140000)), 'a' + Pick(0, 25));
            out += kPieces[static_cast<std::size_t>(Pick(0, std::size(kPieces) - 1))];
        }
        return out;
    }

    // A few random edits: each turns a loaded line into a line of its own.
    void Edit(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            const int line = Pick(0, m_buffer.GetLineCount() - 1);
            const int pos = Pick(0, m_buffer.GetLineLength(line));
            int endLine = 0, endChar = 0;
            if (Pick(0, 1) == 0)
            {
                static const std::string kTexts[] = {"x", std::string("\0\r", 2), "\r\nab\r\n",
                                                     "\xE9"};
                const std::string& t = kTexts[static_cast<std::size_t>(Pick(0, 3))];
                m_buffer.InsertText(nullptr, line, pos, t.data(), t.size(), endLine, endChar,
                                    EditTyping);
            }
            else
            {
                const int toLine = std::min(line + Pick(0, 2), m_buffer.GetLineCount() - 1);
                const int toChar = toLine == line ? Pick(pos, m_buffer.GetLineLength(line))
                                                  : Pick(0, m_buffer.GetLineLength(toLine));
                m_buffer.DeleteText(nullptr, line, pos, toLine, toChar, EditDelete);
            }
        }
    }

    std::string Serialized(CrlfStyle style, std::size_t most)
    {
        CTextSerializer text(m_buffer, style);
        std::string all, chunk;
        while (text.Next(chunk, most))
        {
            EXPECT_LE(chunk.size(), most);
            all += chunk;
        }
        EXPECT_TRUE(text.AtEnd());
        return all;
    }

    void ExpectSerializes(CrlfStyle style)
    {
        SCOPED_TRACE("style " + std::to_string(style));
        const std::vector<std::string> lines = LinesOf(m_buffer);
        const std::string eol(LineEndingOf(style));
        const std::string expected = Joined(lines, 0, lines.size() - 1, eol, false);

        EXPECT_TRUE(SameBytes(Serialized(style, SIZE_MAX), expected));
        const auto most = static_cast<std::size_t>(Pick(1, 3) == 1 ? Pick(1, 8) : Pick(1, 90000));
        EXPECT_TRUE(SameBytes(Serialized(style, most), expected)) << "in chunks of " << most;

        // Pieces of random sizes, and AtEnd only once the last is out.
        CTextSerializer pieces(m_buffer, style);
        std::string all;
        std::string_view piece;
        while (!pieces.AtEnd())
        {
            const auto size = static_cast<std::size_t>(Pick(1, 70000));
            ASSERT_TRUE(pieces.NextPiece(piece, size));
            ASSERT_FALSE(piece.empty());
            ASSERT_LE(piece.size(), size);
            all.append(piece);
        }
        EXPECT_FALSE(pieces.NextPiece(piece));
        EXPECT_TRUE(SameBytes(all, expected));

        // A range of lines, with a line ending after its last line or not.
        const int first = Pick(0, static_cast<int>(lines.size()) - 1);
        const int last = Pick(first, static_cast<int>(lines.size()) - 1);
        const bool bFinal = Pick(0, 1) == 1;
        std::string range, chunk;
        CTextSerializer part(m_buffer, style, first, last, bFinal);
        while (part.Next(chunk, most))
            range += chunk;
        EXPECT_TRUE(SameBytes(range, Joined(lines, static_cast<std::size_t>(first),
                                            static_cast<std::size_t>(last), eol, bFinal)))
            << "lines " << first << " to " << last;

        ASSERT_TRUE(m_buffer.SaveFile(m_dir.Path("out").c_str(), style, false));
        EXPECT_TRUE(SameBytes(ReadBytes(m_dir.Path("out")), expected)) << "as saved";
    }

    std::mt19937 m_rng;
    const CScratchFolder& m_dir;
    CTextBuffer m_buffer;
};
} // namespace

TEST(TextSerializer, RandomTextsInRandomPiecesMatchTheJoinedLinesAndTheSave)
{
    const unsigned base = RandomSeedBase();
    CScratchFolder dir;
    for (unsigned run = 0; run < 40; ++run)
    {
        SCOPED_TRACE("TARNEL_SEED=" + std::to_string(base) + " run " + std::to_string(run));
        CSerializerRun(base + run, dir).Run();
        if (::testing::Test::HasFailure())
            return;
    }
}

TEST(TextSerializer, EmptyTextsAndRangesGiveNothing)
{
    CTextBuffer empty;
    std::string chunk = "stale";
    CTextSerializer none(empty, CrlfUnix);
    EXPECT_TRUE(none.AtEnd());
    EXPECT_FALSE(none.Next(chunk, 10));
    EXPECT_TRUE(chunk.empty());

    ASSERT_TRUE(empty.CreateEmpty(CrlfMac));
    CTextSerializer oneEmptyLine(empty, CrlfDetect);
    EXPECT_EQ(oneEmptyLine.Style(), CrlfMac);
    EXPECT_FALSE(oneEmptyLine.Next(chunk, 10));
    // Even an empty line ends in a break when one is asked for after the last.
    CTextSerializer withBreak(empty, CrlfDos, 0, 0, true);
    EXPECT_TRUE(withBreak.Next(chunk, 1));
    EXPECT_EQ(chunk, "\r");
    EXPECT_TRUE(withBreak.Next(chunk, 1));
    EXPECT_EQ(chunk, "\n");
    EXPECT_TRUE(withBreak.AtEnd());
    CTextSerializer backwards(empty, CrlfDos, 3, 1, true);
    EXPECT_FALSE(backwards.Next(chunk, 10));
}
