// The Problems pane and the status bar's count in the program: the active document's problems,
// every open document's with the toggle, a row opened goes to its problem.

#include <gtest/gtest.h>

#include <string>

#include "EditorAppHarness.h"
#include "app/MainFrame.h"
#include "perl/PerlDoc.h"
#include "perl/PerlView.h"
#include "resources/CommandIds.h"

namespace
{
class ProblemsPaneTest : public CEditorAppFixture
{
protected:
    CPerlView* View() const
    {
        return Frame() ? dynamic_cast<CPerlView*>(Frame()->GetActiveView()) : nullptr;
    }
    std::vector<std::string> Rows() const { return Frame()->GetProblemsPane().GetRows(); }
};

TEST_F(ProblemsPaneTest, ListsTheActiveDocumentsOrEveryOnesAndGoesToARow)
{
    const std::string a = WriteFile("a.pl", "print 1;\n}\n");
    const std::string b = WriteFile("b.pl", "my $s = 'open;\n");
    ASSERT_TRUE(Start({"--nologo", a, b}));
    RunIdle();
    ASSERT_NE(View(), nullptr);
    const std::string active = View()->GetDocument()->GetTitle();
    ASSERT_TRUE(Host()->Click(ID_VIEW_PROBLEMS));
    RunIdle();
    ASSERT_EQ(Rows().size(), 1u);
    const bool onB = active == "b.pl";
    EXPECT_EQ(Rows()[0].rfind("Error    ", 0), 0u) << Rows()[0];
    EXPECT_NE(Rows()[0].find(onB ? "string opened with '" : "Closing '}'"), std::string::npos);
    EXPECT_NE(Rows()[0].find("(Reading)"), std::string::npos);
    EXPECT_EQ(Host()->PaneText(4), "1 error, 0 warnings");

    // Every document's, each row with its file's name; the toggle is kept.
    ASSERT_TRUE(Host()->Click(ID_PROBLEMS_ALL_DOCUMENTS));
    RunIdle();
    ASSERT_EQ(Rows().size(), 2u);
    EXPECT_EQ(Rows()[0].rfind("a.pl  Error", 0), 0u) << Rows()[0];
    EXPECT_EQ(Rows()[1].rfind("b.pl  Error", 0), 0u) << Rows()[1];
    EXPECT_EQ(GetProfileInt("Settings", "ProblemsAllDocuments", 0), 1);

    // Opening the other document's row goes there, to the problem's place.
    const int other = onB ? 0 : 1;
    Frame()->GetProblemsPane().OnRowActivated(other, true);
    RunIdle();
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(View()->GetDocument()->GetTitle(), onB ? "a.pl" : "b.pl");
    EXPECT_EQ(View()->GetCaretTextPos(), onB ? TextPos(0, 1) : TextPos(8, 0));
}

} // namespace
