// The buffer answers its bookmark searches from a list of flagged lines that every insertion
// and removal of lines keeps in step. Random flag changes and edits against a model: the
// flags of each line, moved as lines split and join.

#include <iostream>
#include <random>

#include "BufferTestSupport.h"

namespace
{
using Flags = std::vector<std::uint32_t>;

int ModelNext(const Flags& f, int current)
{
    const int n = static_cast<int>(f.size());
    for (int pass = 0, i = (f[current] & LinePlainBookmark) ? current + 1 : current; pass < 2;
         ++pass, i = 0)
        for (; i < n; ++i)
            if (f[i] & LinePlainBookmark)
                return i;
    return -1;
}

int ModelPrev(const Flags& f, int current)
{
    const int n = static_cast<int>(f.size());
    for (int pass = 0, i = (f[current] & LinePlainBookmark) ? current - 1 : current; pass < 2;
         ++pass, i = n - 1)
        for (; i >= 0; --i)
            if (f[i] & LinePlainBookmark)
                return i;
    return -1;
}

int ModelHaving(const Flags& f, std::uint32_t bit)
{
    for (std::size_t i = 0; i < f.size(); ++i)
        if (f[i] & bit)
            return static_cast<int>(i);
    return -1;
}
} // namespace

TEST(LineFlagsModel, SearchesAgreeWithAScanAfterRandomEditsAndFlagChanges)
{
    const unsigned seed = std::random_device{}();
    std::cout << "seed " << seed << "\n";
    std::mt19937 rng(seed);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };

    CTestBuffer b;
    b.SetLines(std::vector<std::string>(40, "abc"));
    Flags model(40, 0);
    for (int step = 0; step < 3000; ++step)
    {
        SCOPED_TRACE("seed " + std::to_string(seed) + " step " + std::to_string(step));
        const int lines = static_cast<int>(model.size());
        const int line = pick(lines);
        switch (pick(4))
        {
        case 0: // a numbered bookmark moves here or goes away
        {
            const std::uint32_t bit = LineDigitBookmark(pick(10));
            const bool set = !(model[line] & bit);
            b.ChangeLineFlag(line, bit, set, true);
            if (set)
                for (std::uint32_t& f : model)
                    f &= ~bit;
            model[line] = set ? model[line] | bit : model[line] & ~bit;
            break;
        }
        case 1:
        {
            const bool set = !(model[line] & LinePlainBookmark);
            b.ChangeLineFlag(line, LinePlainBookmark, set, false);
            model[line] ^= LinePlainBookmark;
            break;
        }
        case 2: // split a line into up to three: the first part keeps the flags
        {
            const int breaks = 1 + pick(2);
            int endLine = 0, endChar = 0;
            ASSERT_TRUE(b.InsertTextNoUndo(nullptr, line, pick(b.GetLineLength(line) + 1),
                                           breaks == 1 ? "\r\n" : "x\r\n\r\n", endLine, endChar));
            model.insert(model.begin() + line + 1, static_cast<std::size_t>(breaks), 0u);
            break;
        }
        default: // join lines: the removed lines' flags are gone
        {
            if (lines < 3)
                break;
            const int last = std::min(lines - 1, line + 1 + pick(3));
            if (last == line)
                break;
            ASSERT_TRUE(b.DeleteTextNoUndo(nullptr, line, 0, last, 0));
            model.erase(model.begin() + line + 1, model.begin() + last + 1);
            break;
        }
        }
        ASSERT_EQ(b.GetLineCount(), static_cast<int>(model.size()));
        ASSERT_TRUE(b.CheckInvariants());
        const int probe = pick(static_cast<int>(model.size()));
        ASSERT_EQ(b.NextBookmarkedLine(probe), ModelNext(model, probe)) << probe;
        ASSERT_EQ(b.PrevBookmarkedLine(probe), ModelPrev(model, probe)) << probe;
        const std::uint32_t bit = LineDigitBookmark(pick(10));
        ASSERT_EQ(b.LineHavingFlag(bit), ModelHaving(model, bit));
        ASSERT_EQ(b.GetLineFlags(probe), model[static_cast<std::size_t>(probe)]);
    }
}

// The same over tens of thousands of lines: bookmarks in a few of many leaves, found across
// the leaves without flags, while runs of thousands of lines come and go (leaves split, join
// and vanish, bookmarked lines among the ones removed) and bookmarks are set and cleared.
TEST(LineFlagsModel, SearchesAcrossManyLeavesAgreeAfterLargeEdits)
{
    const unsigned seed = std::random_device{}();
    std::cout << "seed " << seed << "\n";
    std::mt19937 rng(seed);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };

    CTestBuffer b;
    b.SetLines(std::vector<std::string>(30000, "my $x = 1;"));
    Flags model(30000, 0);
    for (int line : {5, 12000, 29990})
    {
        b.ChangeLineFlag(line, LinePlainBookmark, true, false);
        model[static_cast<std::size_t>(line)] |= LinePlainBookmark;
    }
    for (int step = 0; step < 600; ++step)
    {
        SCOPED_TRACE("seed " + std::to_string(seed) + " step " + std::to_string(step));
        const int lines = static_cast<int>(model.size());
        const int line = pick(lines);
        switch (pick(5))
        {
        case 0: // a numbered bookmark moves here or goes away
        {
            const std::uint32_t bit = LineDigitBookmark(pick(10));
            const bool set = !(model[line] & bit);
            b.ChangeLineFlag(line, bit, set, true);
            if (set)
                for (std::uint32_t& f : model)
                    f &= ~bit;
            model[line] = set ? model[line] | bit : model[line] & ~bit;
            break;
        }
        case 1:
        {
            const bool set = !(model[line] & LinePlainBookmark);
            b.ChangeLineFlag(line, LinePlainBookmark, set, false);
            model[line] ^= LinePlainBookmark;
            break;
        }
        case 2: // a run of up to 5000 lines typed or pasted in
        {
            const int added = 1 + pick(pick(2) ? 5000 : 10);
            std::string text;
            for (int i = 0; i < added; ++i)
                text += "new\r\n";
            int endLine = 0, endChar = 0;
            ASSERT_TRUE(b.InsertTextNoUndo(nullptr, line, pick(b.GetLineLength(line) + 1),
                                           text.c_str(), endLine, endChar));
            model.insert(model.begin() + line + 1, static_cast<std::size_t>(added), 0u);
            break;
        }
        default: // a run of up to 8000 lines cut: their bookmarks go
        {
            if (lines < 1000)
                break;
            const int last = std::min(lines - 1, line + 1 + pick(pick(2) ? 8000 : 5));
            ASSERT_TRUE(b.DeleteTextNoUndo(nullptr, line, 0, last, 0));
            model.erase(model.begin() + line + 1, model.begin() + last + 1);
            break;
        }
        }
        ASSERT_EQ(b.GetLineCount(), static_cast<int>(model.size()));
        for (int k = 0; k < 4; ++k)
        {
            const int probe = pick(static_cast<int>(model.size()));
            ASSERT_EQ(b.NextBookmarkedLine(probe), ModelNext(model, probe)) << probe;
            ASSERT_EQ(b.PrevBookmarkedLine(probe), ModelPrev(model, probe)) << probe;
        }
        const std::uint32_t bit = LineDigitBookmark(pick(10));
        ASSERT_EQ(b.LineHavingFlag(bit), ModelHaving(model, bit));
        ASSERT_TRUE(b.CheckInvariants());
    }
    // Every bookmark in order, by Next Bookmark from the last line (which goes round to the
    // first one) until it goes round again.
    std::vector<int> expected;
    for (std::size_t i = 0; i < model.size(); ++i)
        if (model[i] & LinePlainBookmark)
            expected.push_back(static_cast<int>(i));
    std::vector<int> found;
    for (int at = b.NextBookmarkedLine(b.GetLineCount() - 1);
         at >= 0 && (found.empty() || at > found.back()); at = b.NextBookmarkedLine(at))
        found.push_back(at);
    EXPECT_EQ(found, expected);
}
