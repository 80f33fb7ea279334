// Folding in the Perl view: the caret over folds, edits on, across and at the edges of folds,
// and the commands that open a fold to show where they go.

#include <string>
#include <vector>

#include "../editview/MarkedEditHarness.h"
#include "perl/PerlView.h"

namespace
{

// The folds of the active view as "header-last" pairs.
std::string FoldsOf(CPerlView* view)
{
    std::string out;
    for (const FoldRange& f : view->GetFolds())
        out += (out.empty() ? "" : " ") + std::to_string(f.header) + "-" + std::to_string(f.last);
    return out;
}

struct FoldRow
{
    std::string before;
    std::vector<EditStep> steps;
    std::string after;
    std::string folds; // after the steps
};

class PerlViewFoldsTest : public CMarkedEditFixture
{
protected:
    void ExpectFoldRows(std::initializer_list<FoldRow> rows)
    {
        for (const FoldRow& row : rows)
        {
            std::string steps;
            for (const EditStep& s : row.steps)
                steps += (steps.empty() ? "" : " ") + s.name;
            const std::string where = "\"" + row.before + "\" after " + steps;
            CPerlView* view = OpenMarked(row.before);
            if (!view)
                continue;
            Apply(row.steps);
            EXPECT_EQ(Marked(), NormalizeMarkedText(row.after)) << where;
            EXPECT_EQ(FoldsOf(ActiveView()), row.folds) << where;
            EXPECT_TRUE(ActiveView()->CheckInvariants()) << where;
            CloseAll();
        }
    }
};

// Two subs and a statement: sub a on lines 0-2, sub b on 3-5; a bookmark keys and a match.
TEST_F(PerlViewFoldsTest, TheCaretStepsOverFolds)
{
    const std::vector<EditStep> foldAll = {Command(ID_FOLD_ALL)};
    auto then = [&](std::vector<EditStep> more)
    {
        std::vector<EditStep> steps = foldAll;
        steps.insert(steps.end(), more.begin(), more.end());
        return steps;
    };
    ExpectFoldRows({
        // Fold at the caret: the caret leaves the hidden lines for the folded line's end.
        {"sub a {\n    |1;\n}\nsub b {\n    2;\n}\nprint 3;", Keys("Ctrl+Alt+-"),
         "sub a {|\n    1;\n}\nsub b {\n    2;\n}\nprint 3;", "0-2"},
        {"sub a {\n    1;\n}\nsub b {\n    2;\n}\nprint 3;|", Keys("Ctrl+Shift+-"),
         "sub a {\n    1;\n}\nsub b {\n    2;\n}\nprint 3;|", "0-2 3-5"},
        {"sub a {\n    1;\n}\nsub b {\n    2;\n}\nprint 3;|", then(Keys("Ctrl+Shift+=")),
         "sub a {\n    1;\n}\nsub b {\n    2;\n}\nprint 3;|", ""},
        // Up and Down take a fold as one line.
        {"|sub a {\n    1;\n}\nsub b {\n    2;\n}\nprint 3;", then(Keys("Down Down")),
         "sub a {\n    1;\n}\nsub b {\n    2;\n}\n|print 3;", "0-2 3-5"},
        {"sub a {\n    1;\n}\nsub b {\n    2;\n}\npri|nt 3;", then(Keys("Up")),
         "sub a {\n    1;\n}\nsub| b {\n    2;\n}\nprint 3;", "0-2 3-5"},
        // Left at the start of the line after a fold goes to the folded line's end, Right at
        // that end comes back.
        {"sub a {\n    1;\n}\n|sub b {\n    2;\n}\nprint 3;", then(Keys("Left")),
         "sub a {|\n    1;\n}\nsub b {\n    2;\n}\nprint 3;", "0-2 3-5"},
        {"sub a {|\n    1;\n}\nsub b {\n    2;\n}\nprint 3;", then(Keys("Right")),
         "sub a {\n    1;\n}\n|sub b {\n    2;\n}\nprint 3;", "0-2 3-5"},
        // A selection across a fold takes the hidden lines.
        {"|sub a {\n    1;\n}\nsub b {\n    2;\n}\nprint 3;", then(Keys("Shift+Down")),
         "[sub a {\n    1;\n}\n|]sub b {\n    2;\n}\nprint 3;", "0-2 3-5"},
        // Typing on a folded line edits that line; the fold stays.
        {"sub a {|\n    1;\n}\nsub b {\n    2;\n}\nprint 3;", then({Type(" # a")}),
         "sub a { # a|\n    1;\n}\nsub b {\n    2;\n}\nprint 3;", "0-2 3-5"},
        // Deleting a selection that holds a fold deletes its hidden lines.
        {"|sub a {\n    1;\n}\nsub b {\n    2;\n}\nprint 3;", then(Keys("Shift+Down Delete")),
         "|sub b {\n    2;\n}\nprint 3;", "0-2"},
        // Jumps into a fold open it: a bookmark, Match Bracket, an undo.
        {"sub a {\n    |1;\n}\nsub b {\n    2;\n}\nprint 3;",
         {Key("Ctrl+1"), Command(ID_FOLD_ALL), Key("Ctrl+End"), Key("Alt+1")},
         "sub a {\n|    1;\n}\nsub b {\n    2;\n}\nprint 3;",
         "3-5"},
        {"sub a |{\n    1;\n}\nsub b {\n    2;\n}\nprint 3;", then({Command(ID_MATCH_BRACKET)}),
         "sub a {\n    1;\n|}\nsub b {\n    2;\n}\nprint 3;", "3-5"},
        {"sub a {\n    |1;\n}\nsub b {\n    2;\n}\nprint 3;",
         {Type("x"), Key("Up"), Key("Ctrl+Alt+-"), Key("Ctrl+Z")},
         "sub a {\n    |1;\n}\nsub b {\n    2;\n}\nprint 3;",
         ""},
        // Fold again: the region around the folded one.
        {"sub a {\n    sub b {\n        |1;\n    }\n}", Keys("Ctrl+Alt+- Ctrl+Alt+-"),
         "sub a {|\n    sub b {\n        1;\n    }\n}", "0-4 1-3"},
        // A column selection holds the lines between its corners: a fold among them opens.
        {"sub a {|\n    1;\n}\nsub b {\n    2;\n}\nprint 3;", then(Keys("Alt+Shift+Down")),
         "sub a {\n    1;|\n}\nsub b {\n    2;\n}\nprint 3;", "3-5"},
        // Unfold at the caret opens the fold on its line.
        {"sub a {|\n    1;\n}\nsub b {\n    2;\n}\nprint 3;", then(Keys("Ctrl+Alt+=")),
         "sub a {|\n    1;\n}\nsub b {\n    2;\n}\nprint 3;", "3-5"},
    });
}

TEST_F(PerlViewFoldsTest, OneUndoBringsBackTheDeletedFoldFolded)
{
    CPerlView* view = OpenMarked("|sub a {\n    1;\n}\nsub b {\n    2;\n}\nprint 3;");
    ASSERT_NE(view, nullptr);
    Apply({Command(ID_FOLD_ALL), Key("Shift+Down"), Key("Delete")});
    EXPECT_EQ(FoldsOf(view), "0-2");
    Apply({Key("Ctrl+Z")});
    EXPECT_EQ(Marked(), NormalizeMarkedText("sub a {\n    1;\n}\n|sub b {\n    2;\n}\nprint 3;"));
    EXPECT_EQ(FoldsOf(view), "0-2 3-5");
    CloseAll();
}

TEST_F(PerlViewFoldsTest, FindAndGoToOpenTheFoldTheyGoInto)
{
    CPerlView* view = OpenMarked("|sub a {\n    1;\n}\nsub b {\n    2;\n}\nprint 3;");
    ASSERT_NE(view, nullptr);
    Apply({Command(ID_FOLD_ALL)});
    view->RememberSearch("2;", 0);
    Apply({Key("F3")});
    EXPECT_EQ(Marked(),
              NormalizeMarkedText("sub a {\n    1;\n}\nsub b {\n    [2;^|]\n}\nprint 3;"));
    EXPECT_EQ(FoldsOf(view), "0-2");
    ASSERT_TRUE(view->JumpToLine(1));
    EXPECT_EQ(FoldsOf(view), "");
    EXPECT_EQ(view->GetCaretTextPos(), TextPos(0, 1));
    CloseAll();
}

TEST_F(PerlViewFoldsTest, AFoldWhoseBraceGoesOpensAndRowsSkipHiddenLines)
{
    CPerlView* view = OpenMarked("sub a {|\n    1;\n}\nsub b {\n    2;\n}\nprint 3;");
    ASSERT_NE(view, nullptr);
    Apply({Command(ID_FOLD_ALL)});
    EXPECT_EQ(view->GetRowCount(), 3);
    EXPECT_EQ(view->LineOfRow(1), 3);
    EXPECT_EQ(view->LineOfRow(2), 6);
    EXPECT_EQ(view->RowOfLine(4), 1);
    const int rowHeight = view->GetRowHeight();
    EXPECT_EQ(view->TextPosToPoint(TextPos(0, 6)).y, 2 * rowHeight);
    EXPECT_EQ(view->PointToTextPos(CPoint(view->TextAreaLeft(), rowHeight + 1)).y, 3);
    // The brace that opens sub a goes: once the text is read again, the fold opens.
    Apply({Key("Backspace")});
    view->UpdateFoldRegions();
    EXPECT_EQ(FoldsOf(view), "3-5");
    EXPECT_EQ(view->GetRowCount(), 5);
    // Sub b's closing brace goes from under its fold (as a replacement elsewhere would take
    // it): the fold opens too, and the hidden line it held is shown.
    ASSERT_TRUE(ActiveDoc()->GetBuffer()->DeleteText(nullptr, 5, 0, 5, 1));
    view->UpdateFoldRegions();
    EXPECT_EQ(FoldsOf(view), "");
    EXPECT_EQ(view->GetRowCount(), view->GetLineCount());
    CloseAll();
}

TEST_F(PerlViewFoldsTest, AClickInTheFoldMarginTogglesTheFold)
{
    CPerlView* view = OpenMarked("|sub a {\n    1;\n}\nsub b {\n    2;\n}\nprint 3;");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->GetShowFoldMargin());
    const int x = view->TextAreaLeft() - CTextView::FoldMarginPixels / 2;
    const int rowHeight = view->GetRowHeight();
    view->OnLButtonDown(0, CPoint(x, 3 * rowHeight + 1));
    view->OnLButtonUp(0, CPoint(x, 3 * rowHeight + 1));
    EXPECT_EQ(FoldsOf(view), "3-5");
    // A click on a line that starts no region changes nothing; the caret stayed.
    view->OnLButtonDown(0, CPoint(x, 1 * rowHeight + 1));
    EXPECT_EQ(FoldsOf(view), "3-5");
    EXPECT_EQ(view->GetCaretTextPos(), TextPos(0, 0));
    view->OnLButtonDown(0, CPoint(x, 3 * rowHeight + 1));
    EXPECT_EQ(FoldsOf(view), "");
    CloseAll();
}

} // namespace
