// Window > New Window: a second window on the same document. Both show one text and its
// bookmarks; each keeps its own caret, selection and scroll position; the titles number the
// windows while there is more than one; the document closes, asking about its changes, only
// with its last window.

#include <algorithm>

#include "EditorAppHarness.h"
#include "framework/Frame.h"
#include "framework/FrameworkIds.h"
#include "framework/View.h"
#include "perl/PerlView.h"
#include "resources/CommandIds.h"

namespace
{
class SecondWindowTest : public CEditorAppFixture
{
protected:
    // Opens name with lines "line 0" … "line 99" and makes a second window on it; the second
    // one is active.
    void OpenTwice(const std::string& name = "two.pl")
    {
        m_profile.WriteValue("Settings", "DocumentTabs", "0");
        std::string text;
        for (int i = 0; i < 100; ++i)
            text += "line " + std::to_string(i) + "\n";
        ASSERT_TRUE(Start({"--nologo", WriteFile(name, text)}));
        RunIdle();
        ASSERT_EQ(Frame()->GetChildren().size(), 1u);
        ASSERT_TRUE(Host()->ChooseMenuCommand("&Window", ID_WINDOW_NEW));
        RunIdle();
        ASSERT_EQ(Frame()->GetChildren().size(), 2u);
    }
    CMDIChildWnd* Child(int index) const
    {
        return Frame()->GetChildren()[static_cast<std::size_t>(index)];
    }
    CPerlView* View(int index) const
    {
        return dynamic_cast<CPerlView*>(Child(index)->GetActiveView());
    }
    CHeadlessFrameHost* ChildHost(int index) const
    {
        return dynamic_cast<CHeadlessFrameHost*>(Child(index)->GetFrameHost());
    }
    void UseWindow(int index)
    {
        Host()->ActivateChildByUser(ChildHost(index));
        RunIdle();
        ASSERT_EQ(Frame()->MDIGetActive(), Child(index));
    }
    std::string LineOf(CPerlView* view, int line) const
    {
        return std::string(view->GetLineChars(line),
                           static_cast<std::size_t>(view->GetLineLength(line)));
    }
    std::vector<std::string> WindowList() const
    {
        std::vector<std::string> items = Host()->PopupTexts("&Window");
        std::vector<std::string> list;
        for (const std::string& item : items)
            if (!item.empty() && item[0] >= '1' && item[0] <= '9' && item[1] == ' ')
                list.push_back(item);
        return list;
    }
};
} // namespace

TEST_F(SecondWindowTest, TheWindowsOfOneDocumentAreNumberedWhileThereAreSeveral)
{
    OpenTwice();
    EXPECT_EQ(Frame()->GetActiveDocument(), View(0)->GetDocument());
    EXPECT_EQ(View(0)->GetDocument(), View(1)->GetDocument());
    EXPECT_NE(View(0), View(1));
    EXPECT_EQ(ChildHost(0)->GetWindowText(), "two.pl:1");
    EXPECT_EQ(ChildHost(1)->GetWindowText(), "two.pl:2");
    EXPECT_EQ(Host()->GetWindowText(), "Tarnel - two.pl:2");
    EXPECT_EQ(WindowList(), (std::vector<std::string>{"1 two.pl:1", "2 two.pl:2"}));

    // A third, and the markers that follow the number: modified, then Read Only.
    ASSERT_TRUE(Host()->ChooseMenuCommand("&Window", ID_WINDOW_NEW));
    Host()->TypeText("z");
    ASSERT_TRUE(Host()->ChooseMenuCommand("&Edit", ID_READ_ONLY));
    RunIdle();
    ASSERT_EQ(Frame()->GetChildren().size(), 3u);
    EXPECT_EQ(ChildHost(0)->GetWindowText(), "two.pl:1 * [Read Only]");
    EXPECT_EQ(ChildHost(2)->GetWindowText(), "two.pl:3 * [Read Only]");
    EXPECT_EQ(Host()->GetWindowText(), "Tarnel - two.pl:3 * [Read Only]");
    ASSERT_TRUE(Host()->ChooseMenuCommand("&Edit", ID_READ_ONLY));

    // Closing the middle one renumbers the others; the last one left has no number.
    ChildHost(1)->CloseByUser();
    RunIdle();
    ASSERT_EQ(Frame()->GetChildren().size(), 2u);
    EXPECT_EQ(ChildHost(0)->GetWindowText(), "two.pl:1 *");
    EXPECT_EQ(ChildHost(1)->GetWindowText(), "two.pl:2 *");
    ChildHost(0)->CloseByUser();
    RunIdle();
    ASSERT_EQ(Frame()->GetChildren().size(), 1u);
    EXPECT_EQ(ChildHost(0)->GetWindowText(), "two.pl *");
    EXPECT_EQ(Host()->GetWindowText(), "Tarnel - two.pl *");
    EXPECT_EQ(WindowList(), (std::vector<std::string>{"1 two.pl *"}));
    EXPECT_TRUE(m_boxes.Shown().empty()); // nothing was asked while a window was left
}

TEST_F(SecondWindowTest, OnlyTheLastWindowClosesTheDocumentAndAsksAboutChanges)
{
    OpenTwice();
    const std::string path = (m_dir / "two.pl").string();
    Host()->TypeText("x");
    CPerlDoc* doc = PerlDocAt(path);
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->IsModified());

    ChildHost(0)->CloseByUser();
    RunIdle();
    EXPECT_TRUE(m_boxes.Shown().empty());
    ASSERT_EQ(PerlDocAt(path), doc);
    ASSERT_EQ(doc->GetViews().size(), 1u);

    // Cancel keeps the last window; No closes it and the document with it.
    m_boxes.QueueAnswer(IDCANCEL);
    ChildHost(0)->CloseByUser();
    RunIdle();
    EXPECT_EQ(m_boxes.Shown().size(), 1u);
    ASSERT_EQ(Frame()->GetChildren().size(), 1u);
    m_boxes.QueueAnswer(IDNO);
    ChildHost(0)->CloseByUser();
    RunIdle();
    EXPECT_EQ(m_boxes.Shown().size(), 2u);
    EXPECT_TRUE(Frame()->GetChildren().empty());
    EXPECT_EQ(PerlDocAt(path), nullptr);
    // File > Close from one of two windows closes the document, all its windows at once.
    OpenTwice("again.pl");
    ASSERT_TRUE(Host()->ChooseMenuCommand("&File", ID_FILE_CLOSE));
    RunIdle();
    EXPECT_TRUE(Frame()->GetChildren().empty());
    EXPECT_EQ(PerlDocAt((m_dir / "again.pl").string()), nullptr);
}

TEST_F(SecondWindowTest, EachWindowKeepsItsCaretSelectionAndScrollOverTheSameText)
{
    OpenTwice();
    CPerlView* first = View(0);
    CPerlView* second = View(1);

    // The second window scrolls and selects; the first stays where it was.
    second->ScrollVertTo(60, 1);
    second->SetSelectionRange({0, 70}, {4, 70});
    second->MoveCaretTo({4, 70});
    EXPECT_EQ(first->GetFirstVisibleLine(), 0);
    EXPECT_EQ(first->GetCaretTextPos(), (TextPos{0, 0}));
    EXPECT_EQ(second->GetFirstVisibleLine(), 60);

    // Typing in the first shows in the second at once, which keeps its own caret, selection
    // and scroll, moved down with the text by the line typed above them.
    UseWindow(0);
    Host()->TypeText("new");
    Host()->PressKey(VK_RETURN);
    EXPECT_EQ(LineOf(second, 0), "new");
    EXPECT_EQ(LineOf(second, 1), "line 0");
    EXPECT_EQ(first->GetCaretTextPos(), (TextPos{0, 1}));
    EXPECT_EQ(second->GetCaretTextPos(), (TextPos{4, 71}));
    TextPos start, end;
    second->GetSelectionRange(start, end);
    EXPECT_EQ(start, (TextPos{0, 71}));
    EXPECT_EQ(end, (TextPos{4, 71}));
    EXPECT_EQ(LineOf(second, 71), "line 70");

    // Typing in the second replaces its selection there; the first's caret stays put.
    UseWindow(1);
    Host()->TypeText("L");
    EXPECT_EQ(LineOf(first, 71), "L 70");
    EXPECT_EQ(first->GetCaretTextPos(), (TextPos{0, 1}));
    EXPECT_EQ(first->GetFirstVisibleLine(), 0);
    EXPECT_EQ(second->GetCaretTextPos(), (TextPos{1, 71}));

    // Undo in the other window undoes the document's change, and both show it undone.
    UseWindow(0);
    ASSERT_TRUE(Host()->ChooseMenuCommand("&Edit", ID_EDIT_UNDO));
    ASSERT_EQ(first->GetLineCount(), second->GetLineCount());
    for (int line : {0, 70, 71})
        EXPECT_EQ(LineOf(first, line), LineOf(second, line)) << line;
    EXPECT_NE(LineOf(second, 71), "L 70");
    EXPECT_NE(LineOf(second, 70), "L 70");

    // A jump to a line of the document (an Output message) moves the active window's caret.
    UseWindow(1);
    const TextPos firstCaret = first->GetCaretTextPos();
    Frame()->JumpToDocumentLine(second->GetDocument(), 90);
    EXPECT_EQ(second->GetCaretTextPos().y, 89);
    EXPECT_EQ(first->GetCaretTextPos(), firstCaret);
    EXPECT_EQ(Frame()->MDIGetActive(), Child(1));
}

TEST_F(SecondWindowTest, BookmarksAreTheDocumentsAndEveryWindowFindsThem)
{
    OpenTwice();
    // Set in the second window at line 40 ...
    View(1)->MoveCaretTo({0, 40});
    ASSERT_TRUE(Host()->Click(ID_TOGGLE_BOOKMARK));
    EXPECT_NE(View(0)->GetDocument()->GetBuffer()->GetLineFlags(40) & LinePlainBookmark, 0u);
    // ... and the first window's Next Bookmark goes there, moving only the first's caret.
    UseWindow(0);
    ASSERT_TRUE(Host()->Click(ID_NEXT_BOOKMARK));
    EXPECT_EQ(View(0)->GetCaretTextPos().y, 40);
    // A window closed keeps the document's bookmarks for the one left.
    ChildHost(1)->CloseByUser();
    RunIdle();
    EXPECT_NE(View(0)->GetDocument()->GetBuffer()->GetLineFlags(40) & LinePlainBookmark, 0u);
}
