// The whole program and the files of its documents on disk: coming back to the main window
// looks at every open file, whether or not a change was reported.

#include <cstdio>

#include "EditorAppHarness.h"
#include "framework/Frame.h"
#include "framework/FrameworkIds.h"
#include "perl/PerlDoc.h"
#include "textview/TextView.h"

namespace
{
class FilesOnDiskAppTest : public CEditorAppFixture
{
protected:
    static std::string Text(CPerlDoc* doc)
    {
        std::string out;
        const int last = doc->m_buffer.GetLineCount() - 1;
        doc->m_buffer.GetText(0, 0, last, doc->m_buffer.GetLineLength(last), out, "\n");
        return out;
    }
};
} // namespace

TEST_F(FilesOnDiskAppTest, ActivatingTheMainWindowLooksAtEveryFile)
{
    const std::string a = WriteFile("a.pl", "a\n");
    const std::string b = WriteFile("b.pl", "b\n");
    ASSERT_TRUE(Start({a, b}));
    CPerlDoc* docA = PerlDocAt(a);
    CPerlDoc* docB = PerlDocAt(b);
    ASSERT_TRUE(docA && docB);
    int endLine = 0;
    int endChar = 0;
    ASSERT_TRUE(docB->m_buffer.InsertText(nullptr, 0, 0, "#", endLine, endChar));
    const std::string temp = a + ".new";
    WriteFile("a.pl.new", "a changed\n");
    ASSERT_EQ(std::rename(temp.c_str(), a.c_str()), 0);
    ASSERT_EQ(std::remove(b.c_str()), 0);

    // Nothing was reported: the activation alone finds both.
    m_boxes.QueueAnswer(IDOK);
    Host()->ActivateByUser();
    EXPECT_EQ(Text(docA), "a changed\n");
    EXPECT_FALSE(docA->IsModified());
    EXPECT_NE(Host()->PaneText(0).find("a.pl was changed by another program"), std::string::npos);
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_NE(m_boxes.Shown()[0].text.find(b + " was deleted or moved"), std::string::npos);
    EXPECT_EQ(Text(docB), "#b\n");
    EXPECT_TRUE(docB->IsModified());

    Host()->ActivateByUser(false);
    Host()->ActivateByUser();
    EXPECT_EQ(m_boxes.Shown().size(), 1u);
}

TEST_F(FilesOnDiskAppTest, FilesThatCannotBeWatchedAreCheckedEveryFewSeconds)
{
    m_services.FileWatch().SetRefusing(true);
    const std::string a = WriteFile("a.pl", "a\n");
    const std::string b = WriteFile("b.pl", "b\n");
    ASSERT_TRUE(Start({a}));
    CPerlDoc* docA = PerlDocAt(a);
    ASSERT_TRUE(docA);
    const std::string lessOften = "checked less often";
    EXPECT_NE(Host()->PaneText(0).find(lessOften), std::string::npos) << Host()->PaneText(0);
    ASSERT_EQ(Host()->m_timers.count(kFilePollTimerId), 1u);
    EXPECT_LE(Host()->m_timers[kFilePollTimerId], 5000u);

    // Said once: a second file that cannot be watched either says nothing more.
    Frame()->SetMessageText("Ready");
    ASSERT_TRUE(AfxGetApp()->OpenDocumentFile(b.c_str()));
    EXPECT_EQ(Host()->PaneText(0), "Ready");

    WriteFile("a.pl", "a changed\n");
    Host()->FireTimer(kFilePollTimerId);
    EXPECT_EQ(Text(docA), "a changed\n");

    // Once watches can be made again, they are, and the checking stops.
    m_services.FileWatch().SetRefusing(false);
    Host()->FireTimer(kFilePollTimerId);
    EXPECT_EQ(m_services.FileWatch().Watched().size(), 2u);
    EXPECT_EQ(Host()->m_timers.count(kFilePollTimerId), 0u);
    WriteFile("b.pl", "b changed\n");
    EXPECT_EQ(m_services.FileWatch().Trigger(b), 1);
    EXPECT_EQ(Text(PerlDocAt(b)), "b changed\n");
}

// A document in two windows is watched once and read again once, each window keeping its
// own place in the new text.
TEST_F(FilesOnDiskAppTest, AFileInTwoWindowsIsWatchedOnceAndEachWindowKeepsItsPlace)
{
    m_profile.WriteValue("Settings", "DocumentTabs", "0");
    std::string text;
    for (int i = 0; i < 80; ++i)
        text += "line " + std::to_string(i) + "\n";
    const std::string a = WriteFile("a.pl", text);
    ASSERT_TRUE(Start({a}));
    ASSERT_TRUE(Host()->Click(ID_WINDOW_NEW));
    ASSERT_EQ(Frame()->GetChildren().size(), 2u);
    EXPECT_EQ(m_services.FileWatch().Watched().size(), 1u);
    auto view = [this](int i)
    {
        return dynamic_cast<CTextView*>(
            Frame()->GetChildren()[static_cast<std::size_t>(i)]->GetActiveView());
    };
    view(0)->MoveCaretTo({0, 10});
    view(1)->MoveCaretTo({2, 60});
    view(1)->ScrollVertTo(50, 1);

    WriteFile("a.pl", "changed\n" + text);
    EXPECT_EQ(m_services.FileWatch().Trigger(a), 1);
    EXPECT_EQ(Text(PerlDocAt(a)), "changed\n" + text);
    EXPECT_TRUE(m_boxes.Shown().empty());
    EXPECT_EQ(view(0)->GetCaretTextPos().y, 10);
    EXPECT_EQ(view(1)->GetCaretTextPos().y, 60);
    EXPECT_EQ(view(1)->GetFirstVisibleLine(), 50);
    EXPECT_EQ(view(0)->GetFirstVisibleLine(), 0);

    // One window closed, the file is still watched for the other.
    dynamic_cast<CHeadlessFrameHost*>(Frame()->GetChildren()[1]->GetFrameHost())->CloseByUser();
    RunDeferred();
    EXPECT_EQ(m_services.FileWatch().Watched().size(), 1u);
    WriteFile("a.pl", "again\n");
    EXPECT_EQ(m_services.FileWatch().Trigger(a), 1);
    EXPECT_EQ(Text(PerlDocAt(a)), "again\n");
}
