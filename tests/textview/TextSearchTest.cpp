// The search engine as data: lines, search text, flags, start, range and wrap, and the match
// expected; then a random comparison with a direct model of the rules in both directions.

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "SearchLines.h"
#include "textview/TextSearch.h"
#include "textview/WordRule.h"

namespace
{
constexpr DWORD Case = SearchMatchCase;
constexpr DWORD Word = SearchWholeWord;
constexpr DWORD Up = SearchUp;
// No real position has negative coordinates, so this value can stand for "not given". RunRow
// replaces it with the bounds of the row's text.
const TextPos kWhole(-1, -1); // the range: the whole text
const std::optional<TextPos> kNone;

// One search and its result. A row that leaves off the last two fields searches the whole text; a
// row that sets rangeStart must set rangeEnd as well, because RunRow looks only at the first of
// them.
struct SearchRow
{
    const char* name;
    std::vector<std::string> lines;
    std::string what;
    DWORD flags;
    TextPos start;
    bool wrap;
    std::optional<TextPos> expected;
    TextPos rangeStart = kWhole;
    TextPos rangeEnd = kWhole;
};

// Both sides of a comparison are turned into strings, so a failure prints readable positions, and
// "none" compares like any other result. A plain TextPos converts to the optional on the way in.
std::string Show(const std::optional<TextPos>& p)
{
    return p ? "(" + std::to_string(p->x) + ", " + std::to_string(p->y) + ")" : "none";
}

// Runs one row through the engine and turns its bool and output argument into one optional. The
// row needs at least one line, since the default range ends behind the last character of the last
// one.
std::optional<TextPos> RunRow(const SearchRow& row)
{
    CLines lines(row.lines);
    TextPos rs = row.rangeStart, re = row.rangeEnd;
    if (rs == kWhole)
    {
        rs = TextPos(0, 0);
        const int last = static_cast<int>(row.lines.size()) - 1;
        re = TextPos(static_cast<int>(row.lines.back().size()), last);
    }
    // A position that no row expects, so a search that reports success without setting its result
    // shows up as a mismatch.
    TextPos found(-7, -7);
    if (!SearchTextInRange(lines, row.what, row.start, rs, re, row.flags, row.wrap, found))
        return kNone;
    return found;
}

// Positions are {x, y}: the character in the line, then the line. The doubled braces around an
// expected match are the optional and the position in it. A downward search may match at its
// start, while an upward one treats the start as the end of the current match and wants one that
// ends earlier: in "foo foo foo" from 7, the match at 4 ends at 7 and is passed over, so 0 is
// found. With wrap, a search that runs out goes on from the other end of the range and may come
// back to the match it started from.
const SearchRow kRows[] = {
    // Downward.
    {"whole word skips the part of a word", {"foobar bar"}, "bar", Word, {0, 0}, false, {{7, 0}}},
    {"whole word at the caret ignores what precedes",
     {"foobar"},
     "bar",
     Word,
     {3, 0},
     false,
     {{3, 0}}},
    {"whole word keeps the left context after a rejected candidate",
     {"xaa a"},
     "a",
     Word,
     {0, 0},
     false,
     {{4, 0}}},
    {"whole word: bytes from 0x80 are no word characters",
     {"\xe9x\xe9"},
     "x",
     Word,
     {0, 0},
     false,
     {{1, 0}}},
    {"whole word: the line end is a boundary", {"a_b ab"}, "ab", Word, {0, 0}, false, {{4, 0}}},
    {"case-insensitive by default", {"print $x;"}, "PRINT", 0, {0, 0}, true, {{0, 0}}},
    {"match case", {"print $x;"}, "PRINT", Case, {0, 0}, true, kNone},
    {"Windows-1252 pairs fold", {"caf\xc9 \x9a"}, "\xe9 \x8a", 0, {0, 0}, false, {{3, 0}}},
    {"y diaeresis folds with its capital", {"\xff"}, "\x9f", 0, {0, 0}, false, {{0, 0}}},
    {"times and division sign stay apart", {"\xd7"}, "\xf7", 0, {0, 0}, false, kNone},
    {"sharp s has no capital", {"\xdf"}, "\xff", 0, {0, 0}, false, kNone},
    {"NUL bytes are characters",
     {std::string("a\0b", 3)},
     std::string("\0b", 2),
     Case,
     {0, 0},
     false,
     {{1, 0}}},
    {"a match never spans lines", {"ab", "cd"}, "bc", 0, {0, 0}, true, kNone},
    {"from past the line end to the next line", {"ab", "ab"}, "ab", 0, {9, 0}, false, {{0, 1}}},
    {"a match at the caret", {"abab"}, "ab", 0, {2, 0}, false, {{2, 0}}},
    {"the last match wraps to the first", {"a", "b", "a"}, "a", 0, {1, 2}, true, {{0, 0}}},
    {"without wrap the end is the end", {"a", "b", "a"}, "a", 0, {1, 2}, false, kNone},
    {"empty text: the first place with a character after it",
     {"ab", "", "c"},
     "",
     0,
     {2, 0},
     false,
     {{0, 2}}},
    {"empty range finds nothing", {""}, "", 0, {0, 0}, true, kNone},
    // Downward in a range.
    {"a start before the range begins there",
     {"a a a"},
     "a",
     0,
     {0, 0},
     false,
     {{2, 0}},
     {2, 0},
     {5, 0}},
    {"a match may run past the range end",
     {"abc"},
     "bc",
     0,
     {0, 0},
     false,
     {{1, 0}},
     {0, 0},
     {2, 0}},
    {"a match at the range end is outside",
     {"a", "xa"},
     "a",
     0,
     {0, 1},
     false,
     kNone,
     {0, 0},
     {1, 1}},
    {"a match at the range end wraps to the range start",
     {"a", "xa"},
     "a",
     0,
     {0, 1},
     true,
     {{0, 0}},
     {0, 0},
     {1, 1}},
    {"lines after the range are not searched",
     {"x", "a"},
     "a",
     0,
     {0, 0},
     false,
     kNone,
     {0, 0},
     {1, 0}},
    // Upward: from the end of a match to the match before it.
    {"up from a match's end finds the one before",
     {"foo foo foo"},
     "foo",
     Up,
     {7, 0},
     false,
     {{0, 0}}},
    {"up steps through overlapping matches", {"aaaa"}, "aa", Up, {4, 0}, false, {{1, 0}}},
    {"up from the first match wraps to the last", {"aaaa"}, "aa", Up, {2, 0}, true, {{2, 0}}},
    {"up without wrap stops at the first match", {"aaaa"}, "aa", Up, {2, 0}, false, kNone},
    {"up from a line end looks at that line", {"foo foo"}, "foo", Up, {7, 0}, false, {{0, 0}}},
    {"up goes on to earlier lines, last match first",
     {"foo foo", "bar"},
     "foo",
     Up,
     {3, 1},
     false,
     {{4, 0}}},
    {"up wraps to the last match of the text",
     {"foo x", "y foo foo"},
     "foo",
     Up,
     {3, 0},
     true,
     {{6, 1}}},
    {"a lone match wraps to itself", {"x foo"}, "foo", Up, {5, 0}, true, {{2, 0}}},
    {"up whole word judges with the whole line",
     {"foo xfoo"},
     "foo",
     Up | Word,
     {8, 0},
     false,
     {{0, 0}}},
    {"up case-insensitive", {"Print", "x"}, "pRINT", Up, {0, 1}, false, {{0, 0}}},
    {"up from below the last line", {"a", "a"}, "a", Up, {0, 9}, false, {{0, 1}}},
    {"up with the empty text: the place before the caret",
     {"abc"},
     "",
     Up,
     {2, 0},
     false,
     {{1, 0}}},
};

TEST(TextSearchTest, Rows)
{
    for (const SearchRow& row : kRows)
        EXPECT_EQ(Show(RunRow(row)), Show(row.expected)) << row.name;
}

TEST(TextSearchTest, FindInLine)
{
    // The first "bar", at 3, follows a word character and is refused; the one at 7 stands alone.
    EXPECT_EQ(FindInLine("foobar bar", "bar", true), 7);
    EXPECT_EQ(FindInLine("foobar bar", "bar", false), 3);
    EXPECT_EQ(FindInLine("Bar", "bar", false), -1); // plain bytes
    // The empty text is found at once at the start, and a text longer than the line is not found
    // at all.
    EXPECT_EQ(FindInLine("abc", "", true), 0);
    EXPECT_EQ(FindInLine("ab", "abc", false), -1);
}

TEST(TextSearchTest, FoldedBytes)
{
    int pairs = 0;
    for (int c = 0; c < 256; ++c)
    {
        const unsigned char f = FoldSearchByte(static_cast<unsigned char>(c));
        EXPECT_EQ(FoldSearchByte(f), f) << c; // folding twice changes nothing more
        // Only one byte of each pair changes when folded, the other being the form both share, so
        // counting the changed bytes counts the pairs.
        if (f != c)
            ++pairs;
    }
    EXPECT_EQ(pairs, 26 + 4 + 30); // ASCII, S Oe Z Y from 0x8A, and the Latin-1 letters
}

// ---- The rules against a direct model ----------------------------------------------------

struct Match
{
    int x, y;
};

// Compares b with the part of a that begins at `at`. It checks no bounds: the caller makes sure
// that all of b fits, as Acceptable does first. An empty b is equal anywhere.
bool SameFolded(const std::string& a, std::size_t at, const std::string& b, bool matchCase)
{
    for (std::size_t i = 0; i < b.size(); ++i)
    {
        // Plain char may be signed; the cast keeps bytes from 0x80 up in the range 128 to 255 that
        // FoldSearchByte takes.
        const auto c = static_cast<unsigned char>(a[at + i]);
        const auto d = static_cast<unsigned char>(b[i]);
        if (matchCase ? c != d : FoldSearchByte(c) != FoldSearchByte(d))
            return false;
    }
    return true;
}

// Every place where the text occurs with its whole-word test made against the whole line;
// `behindFrom` lifts the left test at one position (the start of a downward search).
bool Acceptable(const std::string& line, int s, const std::string& what, DWORD flags,
                int behindFrom)
{
    // Must come before the comparison, which would otherwise read past the line. The second half
    // refuses the empty text at a line's end, because it matches only where a character follows:
    // in "ab", "", "c" from (2, 0) the first such place is (0, 2).
    if (s + static_cast<int>(what.size()) > static_cast<int>(line.size()) ||
        (what.empty() && s >= static_cast<int>(line.size())))
        return false;
    if (!SameFolded(line, s, what, flags & SearchMatchCase))
        return false;
    if (!(flags & SearchWholeWord))
        return true;
    const std::size_t after = s + what.size();
    // With behindFrom at 0 or more, s is at least 1 here, so line[s - 1] exists. For "bar" in
    // "foobar", a search from 3 skips this test and accepts 3, while one from 0 sees the "o" and
    // refuses it.
    if (s > behindFrom && IsWordChar(static_cast<unsigned char>(line[s - 1])))
        return false;
    // The end of the line counts as a boundary, and testing for it first keeps the index in range.
    return after >= line.size() || !IsWordChar(static_cast<unsigned char>(line[after]));
}

// Tries each place in reading order and returns the first acceptable one. With wrap, a second pass
// starts at the top of the text: for "a" in the lines "a", "b", "a" from (1, 2), the first pass
// finds nothing and the second gives (0, 0). The second pass needs no stop at the old start,
// because a match after it would have ended the first pass. The model knows no range and stands
// for a search over the whole text.
std::optional<TextPos> ModelDown(const std::vector<std::string>& lines, const std::string& what,
                                 DWORD flags, TextPos start, bool wrap)
{
    for (int pass = 0; pass < (wrap ? 2 : 1); ++pass)
    {
        TextPos p = pass ? TextPos(0, 0) : start;
        for (int y = p.y; y < static_cast<int>(lines.size()); ++y)
        {
            // Only the line where the pass begins starts in the middle. The same value lifts the
            // left word test there; on the other lines it is 0, where no character precedes
            // anyway.
            const int from = y == p.y ? p.x : 0;
            for (int s = from; s <= static_cast<int>(lines[y].size()); ++s)
                if (Acceptable(lines[y], s, what, flags, from))
                    return TextPos(s, y);
        }
    }
    return std::nullopt;
}

// Walks the text from top to bottom although the search goes up: the latest acceptable match seen
// before the start is the nearest one above it, and the latest of all is where a wrapped search
// lands.
std::optional<TextPos> ModelUp(const std::vector<std::string>& lines, const std::string& what,
                               DWORD flags, TextPos start, bool wrap)
{
    const int n = static_cast<int>(what.size());
    std::optional<TextPos> last, before;
    for (int y = 0; y < static_cast<int>(lines.size()); ++y)
        for (int s = 0; s <= static_cast<int>(lines[y].size()); ++s)
            if (Acceptable(lines[y], s, what, flags, 0))
            {
                last = TextPos(s, y);
                // Strictly less, so that the match ending at the caret is not found again. For
                // "aa" in "aaaa" from 4, the match at 2 ends at 4 and is left out, and the one at
                // 1 ends at 3 and is taken. Overlaps with the current match are therefore allowed.
                if (y < start.y || (y == start.y && s + n < start.x))
                    before = last;
            }
    // The wrapped result may be the match at the caret itself, when it is the only one: "foo" in
    // "x foo" from 5 gives 2 again.
    return before ? before : wrap ? last : std::nullopt;
}

// Compares the engine with the two models on small random texts, in both directions for each text.
// The few letters and short search texts make matches, near misses and overlaps frequent.
TEST(TextSearchTest, AgreesWithModel)
{
    // A new seed for each run covers new cases over time. The failure message prints it; putting
    // that number here in place of the random one repeats the run.
    const unsigned seed = std::random_device{}();
    std::mt19937 rng(seed);
    // Holds a case pair in ASCII and one above 0x7F, the underscore, which belongs to words, and a
    // space and a full stop, which end them.
    const std::string alphabet = "aAb _.\xe0\xc0";
    const std::vector<std::string> texts = {"a", "aa", "ab", "A_", "", " a", "\xe0"};
    const DWORD flagSets[] = {0, Case, Word, Case | Word};
    for (int round = 0; round < 3000; ++round)
    {
        // Some lines long enough for the block-wise scan.
        std::vector<std::string> lines(1 + rng() % 4);
        // Every fourth round has lines of up to 69 bytes; in the others they have at most 8, so
        // that line ends and empty lines come up often.
        const unsigned longest = round % 4 == 0 ? 70 : 9;
        for (std::string& line : lines)
            for (int i = rng() % longest; i > 0; --i)
                line += alphabet[rng() % alphabet.size()];
        const std::string& what = texts[rng() % texts.size()];
        const DWORD flags = flagSets[rng() % 4];
        const int y = static_cast<int>(rng() % lines.size());
        // The + 1 lets the start fall behind the last character and keeps the modulus above zero
        // for an empty line.
        const TextPos start(static_cast<int>(rng() % (lines[y].size() + 1)), y);
        const bool wrap = rng() % 2;
        CLines source(lines);
        // The range is the whole text, since the models have no notion of a smaller one.
        const TextPos end(static_cast<int>(lines.back().size()),
                          static_cast<int>(lines.size()) - 1);
        for (bool up : {false, true})
        {
            TextPos found;
            // Stays empty when the search fails, so the value of `found` is looked at only after a
            // success.
            std::optional<TextPos> got;
            if (SearchTextInRange(source, what, start, TextPos(0, 0), end,
                                  flags | (up ? SearchUp : 0), wrap, found))
                got = found;
            const std::optional<TextPos> want = up ? ModelUp(lines, what, flags, start, wrap)
                                                   : ModelDown(lines, what, flags, start, wrap);
            // An empty text reports nothing for an empty range, whatever the model says.
            if (lines.size() == 1 && lines[0].empty())
                continue;
            ASSERT_EQ(Show(got), Show(want))
                << "seed " << seed << " round " << round << (up ? " up" : " down") << " \"" << what
                << "\" flags " << flags << " from " << Show(start) << " wrap " << wrap;
        }
    }
}

// Stepping: Shift+F3 after F3 finds the match before, and repeated upward steps visit every
// match of the text once, last to first, before coming round again.
TEST(TextSearchTest, UpwardStepsVisitEveryMatchInTurn)
{
    // The expected matches include an overlapping pair in "aaa", an empty line to be crossed, and
    // a line whose first match is not at its start.
    CLines lines({"aaa ba", "", "xaa aa"});
    const std::string what = "aa";
    const std::vector<TextPos> all = {{0, 0}, {1, 0}, {1, 2}, {4, 2}};
    TextPos end(6, 2), found;
    ASSERT_TRUE(SearchTextInRange(lines, what, TextPos(0, 0), TextPos(0, 0), end, 0, true, found));
    ASSERT_EQ(found, TextPos(0, 0));
    // The caret goes behind the two bytes of the match, as a selection would leave it, because an
    // upward search takes its start as the end of the current match.
    TextPos caret(found.x + 2, found.y);
    std::vector<TextPos> visited;
    // Twice round: from (2, 0) nothing ends earlier, so the first step wraps to (4, 2). Then come
    // (1, 2), (1, 0) and (0, 0), and the second round shows that the wrap repeats in the same
    // order.
    for (std::size_t i = 0; i < 2 * all.size(); ++i)
    {
        ASSERT_TRUE(
            SearchTextInRange(lines, what, caret, TextPos(0, 0), end, SearchUp, true, found));
        visited.push_back(found);
        caret = TextPos(found.x + 2, found.y);
    }
    const std::vector<TextPos> expected = {all[3], all[2], all[1], all[0],
                                           all[3], all[2], all[1], all[0]};
    EXPECT_EQ(visited, expected);
}
} // namespace

// Lines that lie one after another in memory are scanned as stretches: every search finds
// what the lines one by one give, whatever lies between the lines (text that looks like the
// searched one included), wherever the stretches begin and end, in every option.
TEST(TextSearchTest, StretchesFindWhatLinesOneByOneFind)
{
    // Printed on failure, as in the comparison with the model, so that a failing run can be
    // repeated.
    const unsigned seed = std::random_device{}();
    std::mt19937 rng(seed);
    // 0xC3 followed by 0xA9 or 0x89 is a small or capital e acute in UTF-8. Drawn singly, these
    // bytes also form broken sequences, which both ways of reading the lines must treat alike.
    const std::string alphabet = "aAb _.\xc3\xa9\x89\xe0\xc0\t";
    // With the empty gap, the lines "a" and "b" lie in memory as "ab", so a match across the join
    // has to be refused although no byte separates them.
    const std::vector<std::string> gaps = {"", "\n", "\r\n", "aA", "ab a_\xc3\xa9\xc3\x89 Aa.bA"};
    const DWORD flagSets[] = {0, Case, Word, Case | Word};
    for (int round = 0; round < 1500; ++round)
    {
        std::vector<std::string> lines(1 + rng() % 80);
        for (std::string& line : lines)
            for (int i = rng() % (round % 3 == 0 ? 60 : 12); i > 0; --i)
                line += alphabet[rng() % alphabet.size()];
        // A piece of some line, so that there are matches, or a few bytes of the alphabet.
        std::string what;
        const std::string& from = lines[rng() % lines.size()];
        // Three rounds in four take a piece of a line. An empty line has no piece to give, and a
        // modulus of zero is undefined, so it falls to the other branch.
        if (rng() % 4 != 0 && !from.empty())
        {
            const std::size_t at = rng() % from.size();
            // Up to four bytes; substr stops at the line's end by itself. The cut ignores
            // character bounds, so the text may begin or end inside a multi-byte character.
            what = from.substr(at, 1 + rng() % 4);
        }
        else
            for (int i = 1 + rng() % 3; i > 0; --i)
                what += alphabet[rng() % alphabet.size()];
        const DWORD flags = flagSets[rng() % 4] | (rng() % 2 ? SearchUp : 0);
        const CCharStep step(rng() % 2 ? TextEncoding::Utf8 : TextEncoding::Windows1252);
        const auto pos = [&]
        {
            const int y = static_cast<int>(rng() % lines.size());
            return TextPos(static_cast<int>(rng() % (lines[y].size() + 1)), y);
        };
        TextPos rangeStart = pos(), rangeEnd = pos();
        // Two random places come in either order, but a range needs its start first. Equal places
        // stay and make an empty range.
        if (rangeEnd.y < rangeStart.y || (rangeEnd.y == rangeStart.y && rangeEnd.x < rangeStart.x))
            std::swap(rangeStart, rangeEnd);
        if (rng() % 2)
            rangeStart = TextPos(0, 0), rangeEnd = TextPos(static_cast<int>(lines.back().size()),
                                                           static_cast<int>(lines.size()) - 1);
        // Drawn without regard to the range, so the start may also lie before or behind it.
        const TextPos start = pos();
        const bool wrap = rng() % 2;
        CLines one(lines);
        CJoinedLines joined(lines, gaps[rng() % gaps.size()], 1 + static_cast<int>(rng() % 40));
        TextPos a, b;
        const bool hitA =
            SearchTextInRange(one, what, start, rangeStart, rangeEnd, flags, wrap, a, step);
        const bool hitB =
            SearchTextInRange(joined, what, start, rangeStart, rangeEnd, flags, wrap, b, step);
        // The positions are compared only after both searches agree on a match, since without one
        // they carry no result. This test shows only that the two sources agree; whether the
        // matches are the right ones is the matter of the comparison with the model.
        ASSERT_EQ(hitA, hitB) << "seed " << seed << " round " << round;
        if (hitA)
        {
            ASSERT_EQ(Show(a), Show(b))
                << "seed " << seed << " round " << round << " \"" << what << "\" flags " << flags;
        }
    }
}
