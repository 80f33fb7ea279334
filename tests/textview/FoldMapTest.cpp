// The fold map against a plain model: a line is hidden when some fold holds it, and its row is
// the number of shown lines before it.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "textview/FoldMap.h"

namespace
{

// Every line's row as the model has it (a hidden line: its shown line's row), and -1 where the
// map and the model disagree on hiding.
void ExpectMatchesModel(const CFoldMap& map, int lineCount, unsigned seed)
{
    int row = -1;
    for (int line = 0; line < lineCount; ++line)
    {
        bool hidden = false;
        for (const FoldRange& f : map.GetFolds())
            hidden = hidden || (f.header < line && line <= f.last);
        if (!hidden)
            ++row;
        ASSERT_EQ(map.IsHidden(line), hidden) << "line " << line << ", seed " << seed;
        ASSERT_EQ(map.RowOfLine(line), row) << "line " << line << ", seed " << seed;
        if (!hidden)
        {
            ASSERT_EQ(map.LineOfRow(row), line) << "row " << row << ", seed " << seed;
            ASSERT_EQ(map.ShownLineOf(line), line);
        }
    }
}

TEST(FoldMap, RowsAndHiddenLinesFollowFoldsAndEdits)
{
    for (unsigned seed = 1; seed <= 200; ++seed)
    {
        std::mt19937 random(seed);
        auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        int lineCount = 60;
        CFoldMap map;
        for (int i = 0; i < 6; ++i)
        {
            const int header = pick(lineCount - 2);
            map.Fold(header, header + 1 + pick(std::min(12, lineCount - header - 1)));
        }
        ExpectMatchesModel(map, lineCount, seed);
        for (int step = 0; step < 12; ++step)
        {
            // Edits start on shown lines, as the caret's do, or anywhere, as a replacement's may.
            const int y = pick(lineCount);
            const int n = 1 + pick(4);
            if (pick(2) == 0)
            {
                map.OnInsertion(TextPos(pick(2) * 3, y), TextPos(0, y + n));
                lineCount += n;
            }
            else if (y + n < lineCount)
            {
                map.OnDeletion(TextPos(pick(2) * 3, y), TextPos(pick(2) * 2, y + n), nullptr);
                lineCount -= n;
            }
            for (const FoldRange& f : map.GetFolds())
            {
                ASSERT_LT(f.header, f.last) << "seed " << seed;
                ASSERT_LT(f.last, lineCount) << "seed " << seed;
            }
            ExpectMatchesModel(map, lineCount, seed);
            if (pick(3) == 0)
                map.UnfoldToShow(pick(lineCount));
            ExpectMatchesModel(map, lineCount, seed);
        }
    }
}

TEST(FoldMap, ADeletionOfAFoldHandsItBack)
{
    CFoldMap map;
    ASSERT_TRUE(map.Fold(2, 5));
    ASSERT_TRUE(map.Fold(8, 9));
    ASSERT_FALSE(map.Fold(2, 7)); // a header folds once
    ASSERT_FALSE(map.Fold(4, 4));
    std::vector<FoldRange> removed;
    // From the start of line 2 to the start of line 6: the fold's hidden lines go.
    map.OnDeletion(TextPos(0, 2), TextPos(0, 6), &removed);
    EXPECT_EQ(removed, (std::vector<FoldRange>{{0, 3}}));
    EXPECT_EQ(map.GetFolds(), (std::vector<FoldRange>{{4, 5}}));
    EXPECT_EQ(map.GetHiddenCount(), 1);
}

} // namespace
