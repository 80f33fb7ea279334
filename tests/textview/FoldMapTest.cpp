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
    // The map is asked first, while the shifts of the last edits may still be pending.
    std::vector<int> rows;
    std::vector<bool> hidden;
    std::vector<int> shown;
    std::vector<int> rowLines;
    for (int line = 0; line < lineCount; ++line)
    {
        hidden.push_back(map.IsHidden(line));
        rows.push_back(map.RowOfLine(line));
        shown.push_back(map.ShownLineOf(line));
        rowLines.push_back(map.LineOfRow(line));
    }
    const std::vector<FoldRange> folds = map.GetFolds();
    int row = -1;
    int lastShown = -1;
    std::vector<int> lineOfRow;
    for (int line = 0; line < lineCount; ++line)
    {
        bool model = false;
        for (const FoldRange& f : folds)
            model = model || (f.header < line && line <= f.last);
        if (!model)
        {
            ++row;
            lastShown = line;
            lineOfRow.push_back(line);
        }
        ASSERT_EQ(hidden[static_cast<std::size_t>(line)], model)
            << "line " << line << ", seed " << seed;
        ASSERT_EQ(rows[static_cast<std::size_t>(line)], row)
            << "line " << line << ", seed " << seed;
        ASSERT_EQ(shown[static_cast<std::size_t>(line)], lastShown)
            << "line " << line << ", seed " << seed;
    }
    for (std::size_t r = 0; r < lineOfRow.size(); ++r)
        ASSERT_EQ(rowLines[r], lineOfRow[r]) << "row " << r << ", seed " << seed;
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
            int y = pick(lineCount);
            if (pick(2) == 0)
                y = map.ShownLineOf(y);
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
