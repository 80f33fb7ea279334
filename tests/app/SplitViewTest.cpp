// View > Split: one document window in two panes above each other on the same text. Each pane
// keeps its own caret, selection and scroll position; the pane the user is in takes the keys;
// bookmarks are the document's; choosing Split again leaves the pane the user is in; the
// document closes with its last view.

#include "EditorAppHarness.h"
#include "framework/Frame.h"
#include "framework/FrameworkIds.h"
#include "framework/View.h"
#include "perl/PerlView.h"
#include "resources/CommandIds.h"

namespace
{
class SplitViewTest : public CEditorAppFixture
{
protected:
    // Opens name with lines "line 0" … "line 199" in one window and splits it with the key.
    void OpenSplit(const std::string& name = "split.pl")
    {
        m_profile.WriteValue("Settings", "DocumentTabs", "0");
        std::string text;
        for (int i = 0; i < 200; ++i)
            text += "line " + std::to_string(i) + "\n";
        ASSERT_TRUE(Start({"--nologo", WriteFile(name, text)}));
        RunIdle();
        ASSERT_EQ(Frame()->GetChildren().size(), 1u);
        ASSERT_EQ(CheckOf(ID_VIEW_SPLIT), 0);
        Host()->PressKey('S', true, false, true); // Ctrl+Alt+S
        RunIdle();
        ASSERT_EQ(Child()->GetViews().size(), 2u);
    }
    CMDIChildWnd* Child() const { return Frame()->GetChildren().front(); }
    CHeadlessFrameHost* ChildHost() const
    {
        return dynamic_cast<CHeadlessFrameHost*>(Child()->GetFrameHost());
    }
    CPerlView* Pane(int index) const
    {
        return dynamic_cast<CPerlView*>(Child()->GetViews()[static_cast<std::size_t>(index)]);
    }
    // The user clicks into a pane: it takes the focus.
    void UsePane(int index)
    {
        ChildHost()->ViewHost(index)->Focus(true);
        ChildHost()->ViewHost(1 - index)->Focus(false);
        ASSERT_EQ(Child()->GetActiveView(), Pane(index));
    }
    // The check mark of the View menu's item, as the menu shows it when opened.
    int CheckOf(UINT id) const
    {
        Host()->OpenMenu("&View");
        return Host()->Command(id).nCheck;
    }
    static std::string LineOf(CPerlView* view, int line)
    {
        return std::string(view->GetLineChars(line),
                           static_cast<std::size_t>(view->GetLineLength(line)));
    }
};
} // namespace

TEST_F(SplitViewTest, TwoPanesShowOneTextEachWithItsOwnCaretSelectionAndScroll)
{
    OpenSplit();
    CPerlView* top = Pane(0);
    CPerlView* bottom = Pane(1);
    ASSERT_NE(top, nullptr);
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(top->GetDocument(), bottom->GetDocument());
    EXPECT_EQ(CheckOf(ID_VIEW_SPLIT), 1);
    // One window still: its title has no number; the panes share its height.
    EXPECT_EQ(ChildHost()->GetWindowText(), "split.pl");
    EXPECT_EQ(ChildHost()->ViewHost(0)->GetClientRect().Height(),
              ChildHost()->m_rcClient.Height() / 2);
    EXPECT_EQ(ChildHost()->ViewHost(1)->GetClientRect().Height(),
              ChildHost()->m_rcClient.Height() / 2);
    // The pane the user was in keeps the keys.
    EXPECT_EQ(Child()->GetActiveView(), top);

    // The bottom pane scrolls and selects; the top one stays where it was.
    UsePane(1);
    bottom->ScrollVertTo(120, 1);
    bottom->SetSelectionRange({0, 130}, {4, 130});
    bottom->MoveCaretTo({4, 130});
    EXPECT_EQ(top->GetFirstVisibleLine(), 0);
    EXPECT_EQ(top->GetCaretTextPos(), (TextPos{0, 0}));
    EXPECT_EQ(bottom->GetFirstVisibleLine(), 120);

    // Typing in the top pane shows in the bottom one at once, whose caret, selection and
    // scroll move down with the text by the line typed above them.
    UsePane(0);
    Host()->TypeText("new");
    Host()->PressKey(VK_RETURN);
    EXPECT_EQ(LineOf(bottom, 0), "new");
    EXPECT_EQ(top->GetCaretTextPos(), (TextPos{0, 1}));
    EXPECT_EQ(bottom->GetCaretTextPos(), (TextPos{4, 131}));
    TextPos start, end;
    bottom->GetSelectionRange(start, end);
    EXPECT_EQ(start, (TextPos{0, 131}));
    EXPECT_EQ(end, (TextPos{4, 131}));
    EXPECT_EQ(bottom->GetFirstVisibleLine(), 121);

    // Typing in the bottom pane replaces its selection; the top pane's caret stays put.
    UsePane(1);
    Host()->TypeText("L");
    EXPECT_EQ(LineOf(top, 131), "L 130");
    EXPECT_EQ(top->GetCaretTextPos(), (TextPos{0, 1}));
    EXPECT_EQ(top->GetFirstVisibleLine(), 0);
    EXPECT_EQ(bottom->GetCaretTextPos(), (TextPos{1, 131}));

    // Page Down scrolls only the pane that has the keys.
    UsePane(0);
    const int bottomTop = bottom->GetFirstVisibleLine();
    Host()->PressKey(VK_NEXT);
    EXPECT_GT(top->GetFirstVisibleLine(), 0);
    EXPECT_EQ(bottom->GetFirstVisibleLine(), bottomTop);

    // F6 goes from the top pane to the bottom one, Shift+F6 back.
    Host()->PressKey(VK_F6);
    EXPECT_EQ(Child()->GetActiveView(), bottom);
    EXPECT_TRUE(ChildHost()->ViewHost(1)->HasFocus());
    EXPECT_FALSE(ChildHost()->ViewHost(0)->HasFocus());
    Host()->PressKey(VK_F6, false, true);
    EXPECT_EQ(Child()->GetActiveView(), top);
}

TEST_F(SplitViewTest, BookmarksAreTheDocumentsAndSplitAgainLeavesThePaneInUse)
{
    OpenSplit();
    // A bookmark set in the bottom pane is found from the top one.
    UsePane(1);
    Pane(1)->MoveCaretTo({0, 40});
    ASSERT_TRUE(Host()->Click(ID_TOGGLE_BOOKMARK));
    UsePane(0);
    ASSERT_TRUE(Host()->Click(ID_NEXT_BOOKMARK));
    EXPECT_EQ(Pane(0)->GetCaretTextPos().y, 40);

    // Split again from the bottom pane: the bottom pane stays, with its caret; the document
    // and its bookmark stay too.
    UsePane(1);
    Pane(1)->MoveCaretTo({2, 150});
    CView* kept = Pane(1);
    CDocument* doc = kept->GetDocument();
    ASSERT_TRUE(Host()->ChooseMenuCommand("&View", ID_VIEW_SPLIT));
    RunIdle();
    ASSERT_EQ(Child()->GetViews().size(), 1u);
    EXPECT_EQ(Child()->GetViews().front(), kept);
    EXPECT_EQ(Child()->GetActiveView(), kept);
    EXPECT_EQ(doc->GetViews().size(), 1u);
    EXPECT_EQ(CheckOf(ID_VIEW_SPLIT), 0);
    EXPECT_EQ(Pane(0)->GetCaretTextPos(), (TextPos{2, 150}));
    EXPECT_EQ(ChildHost()->ViewHost(0)->GetClientRect().Height(), ChildHost()->m_rcClient.Height());
    EXPECT_NE(Pane(0)->GetDocument()->GetBuffer()->GetLineFlags(40) & LinePlainBookmark, 0u);
    Host()->TypeText("k");
    EXPECT_EQ(LineOf(Pane(0), 150), "likne 150");
}

TEST_F(SplitViewTest, TheDocumentClosesWithItsLastViewAskingOnce)
{
    OpenSplit();
    const std::string path = (m_dir / "split.pl").string();
    Host()->TypeText("x");
    // A second window beside the split one: three views, two windows, numbered.
    ASSERT_TRUE(Host()->ChooseMenuCommand("&Window", ID_WINDOW_NEW));
    RunIdle();
    ASSERT_EQ(Frame()->GetChildren().size(), 2u);
    EXPECT_EQ(PerlDocAt(path)->GetViews().size(), 3u);
    EXPECT_EQ(ChildHost()->GetWindowText(), "split.pl:1 *");

    // Closing the split window asks nothing: the other window still shows the document.
    ChildHost()->CloseByUser();
    RunIdle();
    EXPECT_TRUE(m_boxes.Shown().empty());
    ASSERT_EQ(Frame()->GetChildren().size(), 1u);
    EXPECT_EQ(ChildHost()->GetWindowText(), "split.pl *");

    // Split the last window, then close it: asked once, No closes the document.
    Host()->PressKey('S', true, false, true);
    RunIdle();
    ASSERT_EQ(Child()->GetViews().size(), 2u);
    m_boxes.QueueAnswer(IDNO);
    ChildHost()->CloseByUser();
    RunIdle();
    EXPECT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_TRUE(Frame()->GetChildren().empty());
    EXPECT_EQ(PerlDocAt(path), nullptr);
}
