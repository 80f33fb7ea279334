// The character rules of UTF-8 text: steps, columns, words and search, each as a table over
// two-, three- and four-byte characters, wide characters, marks and invalid bytes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SearchLines.h"
#include "platform/Utf8.h"
#include "textview/CharStep.h"
#include "textview/TextLayout.h"
#include "textview/TextSearch.h"
#include "textview/WordRule.h"

namespace
{
const CCharStep kUtf8(TextEncoding::Utf8);
const CCharStep k1252(TextEncoding::Windows1252);

int Len(const std::string& s)
{
    return static_cast<int>(s.size());
}

// Every character start of the text, the end included, found by stepping forward.
std::vector<int> Forward(const CCharStep& step, const std::string& s)
{
    std::vector<int> at{0};
    for (int i = 0; i < Len(s);)
        at.push_back(i = step.Next(s.data(), Len(s), i));
    return at;
}

TEST(Utf8Text, StepsAgreeBothWaysAndSnapToTheirStarts)
{
    struct Row
    {
        const char* name;
        std::string text;
        std::vector<int> starts;
    };
    const Row rows[] = {
        {"ascii", "ab", {0, 1, 2}},
        {"two bytes", "a\xC3\xA9z", {0, 1, 3, 4}},
        {"three bytes", "\xE2\x82\xAC!", {0, 3, 4}},
        {"four bytes", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80", {0, 4, 8}},
        {"wide", "\xE4\xB8\xAD\xE6\x96\x87", {0, 3, 6}},
        {"marks join their base", "e\xCC\x81\xCC\xA3x", {0, 5, 6}},
        {"a mark at the start stands alone",
         "\xCC\x81"
         "a",
         {0, 2, 3}},
        {"invalid at the start", "\x80\xC3\xA9", {0, 1, 3}},
        {"invalid in the middle", "a\xE9z", {0, 1, 2, 3}},
        {"truncated at the end", "a\xE2\x82", {0, 1, 2, 3}},
        {"overlong and surrogate", "\xC0\xAF\xED\xA0\x80", {0, 1, 2, 3, 4, 5}},
        {"stray continuation before a char", "\x82\xE2\x82\xAC", {0, 1, 4}},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(Forward(kUtf8, r.text), r.starts);
        for (std::size_t k = 1; k < r.starts.size(); ++k)
            EXPECT_EQ(kUtf8.Prev(r.text.data(), Len(r.text), r.starts[k]), r.starts[k - 1]);
        // Every byte index snaps back to the start of its character.
        for (std::size_t k = 0; k + 1 < r.starts.size(); ++k)
            for (int i = r.starts[k]; i < r.starts[k + 1]; ++i)
                EXPECT_EQ(kUtf8.Snap(r.text.data(), Len(r.text), i), r.starts[k]) << i;
        // In Windows-1252 every byte is a character.
        EXPECT_EQ(k1252.Next(r.text.data(), Len(r.text), 0), 1);
    }
}

// The width count reads well-formed characters through its own fast paths: on random bytes
// (ASCII, tabs, characters of two to four bytes, marks, wide ones, and the malformed forms
// next to each: cut-off, overlong, surrogate, past U+10FFFF, stray) it agrees with decoding
// each code point, from any start column.
TEST(Utf8Text, ColumnsAgreeWithDecodingEveryCodePointOnRandomBytes)
{
    const std::vector<std::string> pieces = {"a",
                                             " ",
                                             "\t",
                                             "abcdefghij",
                                             "\xC3\xA9",
                                             "\xCC\x81",
                                             "\xCD\xAF",
                                             "\xD7\x91",
                                             "\xE4\xB8\xAD",
                                             "\xE2\x80\x8B",
                                             "\xEF\xBC\xA1",
                                             "\xE1\x84\x80",
                                             "\xF0\x9F\x98\x80",
                                             "\xF0\x9D\x85\xA5",
                                             "\xC3",
                                             "\xE4\xB8",
                                             "\xF0\x9F\x98",
                                             "\xC0\xAF",
                                             "\xC1\xBF",
                                             "\xE0\x80\xAF",
                                             "\xED\xA0\x80",
                                             "\xED\x9F\xBF",
                                             "\xF0\x8F\xBF\xBF",
                                             "\xF4\x90\x80\x80",
                                             "\xF4\x8F\xBF\xBF",
                                             "\xF5\x80\x80\x80",
                                             "\x80",
                                             "\xBF",
                                             "\xFF",
                                             "\xFE"};
    const auto reference = [](const std::string& text, int start, int tab)
    {
        long long column = start;
        for (int i = 0; i < Len(text);)
        {
            if (text[static_cast<std::size_t>(i)] == '\t')
            {
                column += tab - column % tab;
                ++i;
                continue;
            }
            int next = i;
            column += CCharStep::Columns(kUtf8.CodePointAt(text.data(), Len(text), i, next));
            i = next;
        }
        return static_cast<int>(column);
    };
    unsigned seed = 12345;
    const auto random = [&seed](unsigned n)
    {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    for (int round = 0; round < 3000; ++round)
    {
        std::string text;
        const unsigned count = random(12);
        for (unsigned k = 0; k < count; ++k)
            text += pieces[random(static_cast<unsigned>(pieces.size()))];
        const int start = static_cast<int>(random(9));
        const int tab = 1 + static_cast<int>(random(8));
        ASSERT_EQ(ColumnAfter(kUtf8, text.data(), Len(text), start, tab),
                  reference(text, start, tab))
            << "round " << round;
    }
}

TEST(Utf8Text, ColumnsCountCharactersWideOnesTwiceAndMarksNot)
{
    struct Row
    {
        std::string text;
        int columns;
    };
    const Row rows[] = {
        {"caf\xC3\xA9", 4},
        {"\xE4\xB8\xAD"
         "a",
         3},
        {"e\xCC\x81", 1},
        {"\xF0\x9F\x98\x80", 2},
        {"\xE9\x80", 2},
        {"\xE4\xB8\xAD\tx", 5},
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
         "abcdefgh\t",
         16},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ColumnAfter(kUtf8, r.text.data(), Len(r.text), 0, 4), r.columns) << r.text;

    // 中 takes columns 0 and 1: a point over either is the character, the nearer edge wins.
    const std::string wide = "\xE4\xB8\xAD"
                             "b";
    EXPECT_EQ(CharUnderColumn(kUtf8, wide.data(), Len(wide), 0, 4), 0);
    EXPECT_EQ(CharUnderColumn(kUtf8, wide.data(), Len(wide), 1, 4), 0);
    EXPECT_EQ(CharUnderColumn(kUtf8, wide.data(), Len(wide), 2, 4), 3);
    EXPECT_EQ(CharAtColumnIn(kUtf8, wide.data(), Len(wide), 1, 4), 0);
    EXPECT_EQ(CharAtColumnIn(kUtf8, wide.data(), Len(wide), 2, 4), 3);
    EXPECT_EQ(CharAtColumnIn(kUtf8, wide.data(), Len(wide), 3, 4), 4);

    // The cells a row is drawn in: the mark shares its base's cell; tabs and invalid bytes.
    std::u32string text;
    std::vector<int> cells;
    const std::string line = "e\xCC\x81\xE4\xB8\xAD\t\xFF";
    EXPECT_EQ(AppendCells(kUtf8, line.data(), Len(line), 0, 4, text, cells), 5);
    EXPECT_EQ(text, (std::u32string{U'e', 0x301, 0x4E2D, U' ', InvalidByteStandIn}));
    EXPECT_EQ(cells, (std::vector<int>{0, 0, 1, 3, 4}));
    std::string printed;
    AppendExpanded(kUtf8, line.data(), Len(line), 0, 4, printed);
    EXPECT_TRUE(IsValidUtf8(printed.data(), printed.size()));
}

TEST(Utf8Text, WordsHoldLettersAndDigitsOfEveryScript)
{
    struct Row
    {
        std::string text;
        int from;
        int wordEnd;    // WordEndIn from `from`
        int nextRun;    // Ctrl+Right from `from`
        int prevRunEnd; // Ctrl+Left from the end
    };
    const Row rows[] = {
        {"na\xC3\xAFve x", 0, 6, 7, 7},
        {"\xCE\xB1\xCE\xB2\xCE\xB3 =", 0, 6, 7, 7},
        {"\xE4\xB8\xAD\xE6\x96\x87"
         "1+",
         0, 7, 7, 7},
        {"\xD9\xA3\xD9\xA4 y", 0, 4, 5, 5},         // Arabic-Indic digits
        {"\xE2\x82\xAC\xE2\x82\xAC a", 0, 0, 7, 7}, // the euro sign is punctuation
        {"ab\xE9"
         "cd",
         0, 2, 2, 3}, // an invalid byte ends a word
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.text);
        const char* s = r.text.data();
        EXPECT_EQ(WordEndIn(kUtf8, s, Len(r.text), r.from), r.wordEnd);
        EXPECT_EQ(NextRunStartIn(kUtf8, s, Len(r.text), r.from), r.nextRun);
        EXPECT_EQ(PrevRunStartIn(kUtf8, s, Len(r.text), Len(r.text)), r.prevRunEnd);
        EXPECT_EQ(WordStartIn(kUtf8, s, Len(r.text), r.wordEnd), r.wordEnd > 0 ? 0 : r.wordEnd);
    }
}

TEST(Utf8Text, SearchMatchesCharactersAndFoldsEveryScript)
{
    struct Row
    {
        const char* name;
        std::string line;
        std::string what;
        DWORD flags;
        int found; // -1: none
    };
    const Row rows[] = {
        {"accented letters fold", "# CAF\xC3\x89 x", "caf\xC3\xA9", 0, 2},
        {"Greek folds", "\xCE\xB1\xCE\xA9", "\xCF\x89", 0, 2},
        {"Cyrillic folds across lead bytes", "\xD0\xAF", "\xD1\x8F", 0, 0},
        {"match case keeps them apart", "CAF\xC3\x89", "caf\xC3\xA9", SearchMatchCase, -1},
        {"never inside a character", "\xE2\x82\xAC", "\x82\xAC", SearchMatchCase, -1},
        {"never before a mark", "e\xCC\x81", "e", SearchMatchCase, -1},
        {"whole word sees letters of every script", "\xC3\xA9t\xC3\xA9 t", "t", SearchWholeWord, 6},
        {"invalid bytes match only themselves", "a\xE9 \xC3\xA9", "\xE9", 0, 1},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.name);
        CLines lines({r.line});
        TextPos found(-1, -1);
        const bool hit = SearchTextInRange(lines, r.what, TextPos(0, 0), TextPos(0, 0),
                                           TextPos(Len(r.line), 0), r.flags, false, found, kUtf8);
        EXPECT_EQ(hit ? found.x : -1, r.found);
        // Upward from below the text finds the same single match.
        const bool up =
            SearchTextInRange(lines, r.what, TextPos(0, 1), TextPos(0, 0), TextPos(Len(r.line), 0),
                              r.flags | SearchUp, false, found, kUtf8);
        EXPECT_EQ(up ? found.x : -1, r.found);
    }
}
} // namespace

#include "ViewHarness.h"

namespace
{
// A UTF-8 row goes out as code points on the cell grid, a selection cutting it between
// characters; the text after the row starts where the wide character's two cells end.
TEST(Utf8Text, ARowIsDrawnOnTheCellGrid)
{
    CViewHarness<> h("a\xE4\xB8\xAD"
                     "e\xCC\x81\xFF");
    h.buffer.SetEncoding(TextEncoding::Utf8);
    auto calls = h.DrawLine(0);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].text, "a\xE4\xB8\xAD"
                             "e\xCC\x81\xEF\xBF\xBD");
    EXPECT_EQ(calls[0].cells, (std::vector<int>{0, 1, 3, 3, 4}));
    EXPECT_EQ(calls[1].rect.left, 20 + 5 * 8);

    // The same bytes in Windows-1252 are drawn as bytes, one cell each.
    h.buffer.SetEncoding(TextEncoding::Windows1252);
    calls = h.DrawLine(0);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].text, "a\xE4\xB8\xAD"
                             "e\xCC\x81\xFF");
    EXPECT_EQ(calls[1].rect.left, 20 + 8 * 8);
}
} // namespace
