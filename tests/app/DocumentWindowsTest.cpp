// The document windows as a user of a multiple-document editor expects them: every window
// reachable from the Window menu and the keys, activation following what is visible, the
// frame's title, tabs instead of windows and line numbers, both kept between runs.

#include <algorithm>

#include "EditorAppHarness.h"
#include "framework/Frame.h"
#include "framework/View.h"
#include "perl/PerlView.h"
#include "resources/CommandIds.h"

namespace
{
class DocumentWindowsTest : public CEditorAppFixture
{
protected:
    // Starts with files a.pl, b.pl, … (count of them) as windows, or as tabs as a first start
    // shows them; the last one is active.
    void StartWith(int count, bool bFirstStart = false)
    {
        if (!bFirstStart)
            m_profile.WriteValue("Settings", "DocumentTabs", "0");
        std::vector<std::string> files = {"--nologo"};
        for (int i = 0; i < count; ++i)
            files.push_back(WriteFile(std::string(1, static_cast<char>('a' + i)) + ".pl", "1;\n"));
        ASSERT_TRUE(Start(files));
        RunIdle();
    }
    CMDIChildWnd* Child(int index) const
    {
        return Frame()->GetChildren()[static_cast<std::size_t>(index)];
    }
    std::string ActiveTitle() const
    {
        CMDIChildWnd* active = Frame()->MDIGetActive();
        return active ? active->GetDocumentCaption() : "(none)";
    }
    CHeadlessFrameHost* ChildHost(int index) const
    {
        return dynamic_cast<CHeadlessFrameHost*>(Child(index)->GetFrameHost());
    }
};
} // namespace

TEST_F(DocumentWindowsTest, MoreThanNineWindowsEndTheWindowMenuWithMoreWindows)
{
    StartWith(9);
    std::vector<std::string> items = Host()->PopupTexts("&Window");
    EXPECT_EQ(items.back(), "9 i.pl");
    ASSERT_TRUE(m_pApp->OpenDocumentFile(WriteFile("j.pl", "1;\n").c_str()));
    ASSERT_TRUE(m_pApp->OpenDocumentFile(WriteFile("k.pl", "1;\n").c_str()));
    items = Host()->PopupTexts("&Window");
    ASSERT_GE(items.size(), 2u);
    EXPECT_EQ(items[items.size() - 2], "9 i.pl");
    EXPECT_EQ(items.back(), "More Windows...");
    ASSERT_TRUE(Host()->OpenMenu("&Window"));
    EXPECT_TRUE(Host()->IsCommandEnabled(ID_WINDOW_MORE));

    // The list holds every window, the active one chosen; choosing one activates it.
    Frame()->MDIActivate(Child(9));
    m_common.QueueListChoice(2);
    EXPECT_TRUE(Host()->ChooseMenuCommand("&Window", ID_WINDOW_MORE));
    ASSERT_EQ(m_common.ListDialogs().size(), 1u);
    const auto& shown = m_common.ListDialogs()[0];
    EXPECT_EQ(shown.items.size(), 11u);
    EXPECT_EQ(shown.items.back(), "k.pl");
    EXPECT_EQ(shown.selected, 9);
    EXPECT_EQ(ActiveTitle(), "c.pl");
    // Cancel changes nothing.
    m_common.QueueListChoice(-1);
    EXPECT_TRUE(Host()->Click(ID_WINDOW_MORE));
    EXPECT_EQ(ActiveTitle(), "c.pl");
}

TEST_F(DocumentWindowsTest, CtrlF6AndCtrlTabSwitchDocumentsBothWays)
{
    StartWith(3);
    ASSERT_EQ(ActiveTitle(), "c.pl");
    struct Step
    {
        int vk;
        bool shift;
        const char* expected;
    };
    const Step steps[] = {
        {VK_F6, false, "a.pl"}, {VK_TAB, false, "b.pl"}, {VK_F6, true, "a.pl"},
        {VK_TAB, true, "c.pl"}, {VK_TAB, true, "b.pl"},  {VK_F6, false, "c.pl"},
    };
    for (const Step& s : steps)
    {
        EXPECT_TRUE(Host()->PressKey(s.vk, true, s.shift)) << s.expected;
        EXPECT_EQ(ActiveTitle(), s.expected);
    }
    // F6 alone stays the frame's next-pane key, which changes nothing here.
    Host()->PressKey(VK_F6);
    EXPECT_EQ(ActiveTitle(), "c.pl");
}

TEST_F(DocumentWindowsTest, AMinimisedDocumentGivesUpTheActivation)
{
    StartWith(3);
    Frame()->MDIActivate(Child(0)); // used: c, then a
    ChildHost(0)->ShowWindow(SW_MINIMIZE);
    EXPECT_EQ(ActiveTitle(), "c.pl"); // the one used before, not minimised
    ChildHost(2)->ShowWindow(SW_MINIMIZE);
    EXPECT_EQ(ActiveTitle(), "b.pl");
    // The last visible one minimised stays active: there is nothing else to show.
    ChildHost(1)->ShowWindow(SW_MINIMIZE);
    EXPECT_EQ(ActiveTitle(), "b.pl");
    // Switching to a minimised document shows it again.
    EXPECT_TRUE(Host()->PressKey(VK_F6, true));
    EXPECT_EQ(ActiveTitle(), "c.pl");
    EXPECT_FALSE(Child(2)->IsIconic());
}

TEST_F(DocumentWindowsTest, AMaximisedDocumentIsNamedOnceInTheTitle)
{
    StartWith(2);
    EXPECT_EQ(Host()->m_strTitle, "Tarnel - b.pl");
    // The window system joins a maximised window's own title to the frame's.
    ChildHost(1)->ShowWindow(SW_SHOWMAXIMIZED);
    RunIdle();
    EXPECT_EQ(Host()->m_strTitle, "Tarnel");
    ChildHost(1)->ShowWindow(SW_RESTORE);
    RunIdle();
    EXPECT_EQ(Host()->m_strTitle, "Tarnel - b.pl");
    // Tabs show no title of their own: the frame names the document.
    EXPECT_TRUE(Host()->Click(ID_VIEW_DOCUMENT_TABS));
    ChildHost(1)->ShowWindow(SW_SHOWMAXIMIZED);
    RunIdle();
    EXPECT_EQ(Host()->m_strTitle, "Tarnel - b.pl");
}

TEST_F(DocumentWindowsTest, TabsComeFirstAreAViewChoiceKeptBetweenRunsAndDisableArrangements)
{
    // A first start shows tabs; windows are one item away, and that choice is kept.
    StartWith(2, true);
    EXPECT_TRUE(Host()->m_bTabbedView);
    EXPECT_TRUE(Host()->ChooseMenuCommand("&View", ID_VIEW_DOCUMENT_TABS));
    EXPECT_FALSE(Host()->m_bTabbedView);
    EXPECT_EQ(m_profile.ReadValue("Settings", "DocumentTabs"), "0");
    ASSERT_TRUE(Start({}));
    EXPECT_FALSE(Host()->m_bTabbedView);

    StartWith(2);
    EXPECT_FALSE(Host()->m_bTabbedView);
    ASSERT_TRUE(Host()->OpenMenu("&Window"));
    EXPECT_TRUE(Host()->IsCommandEnabled(ID_WINDOW_CASCADE));
    EXPECT_TRUE(Host()->ChooseMenuCommand("&View", ID_VIEW_DOCUMENT_TABS));
    EXPECT_TRUE(Host()->m_bTabbedView);
    EXPECT_EQ(Host()->Command(ID_VIEW_DOCUMENT_TABS).nCheck, 0); // checked when next opened
    ASSERT_TRUE(Host()->OpenMenu("&View"));
    EXPECT_EQ(Host()->Command(ID_VIEW_DOCUMENT_TABS).nCheck, 1);
    ASSERT_TRUE(Host()->OpenMenu("&Window"));
    for (UINT id : {ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_WINDOW_ARRANGE})
    {
        EXPECT_FALSE(Host()->IsCommandEnabled(id)) << id;
        EXPECT_FALSE(Host()->Click(id)) << id;
    }
    EXPECT_EQ(Host()->m_nCascades + Host()->m_nTiles + Host()->m_nArranges, 0);
    EXPECT_EQ(m_profile.ReadValue("Settings", "DocumentTabs"), "1");

    // The next start opens with tabs, also without a document.
    ASSERT_TRUE(Start({}));
    EXPECT_TRUE(Host()->m_bTabbedView);
    EXPECT_TRUE(Frame()->IsTabbedView());
    EXPECT_TRUE(Host()->ChooseMenuCommand("&View", ID_VIEW_DOCUMENT_TABS));
    EXPECT_FALSE(Host()->m_bTabbedView);
    EXPECT_EQ(m_profile.ReadValue("Settings", "DocumentTabs"), "0");
}

TEST_F(DocumentWindowsTest, LineNumbersAreAViewChoiceForEveryViewKeptBetweenRuns)
{
    StartWith(2);
    auto shows = [&](int index)
    {
        auto* view = dynamic_cast<CPerlView*>(Child(index)->GetActiveView());
        return view && view->GetShowLineNumbers();
    };
    EXPECT_FALSE(shows(0));
    EXPECT_TRUE(Host()->ChooseMenuCommand("&View", ID_VIEW_LINE_NUMBERS));
    EXPECT_TRUE(shows(0));
    EXPECT_TRUE(shows(1));
    EXPECT_EQ(m_profile.ReadValue("Settings", "LineNumbers"), "1");
    ASSERT_TRUE(Host()->OpenMenu("&View"));
    EXPECT_EQ(Host()->Command(ID_VIEW_LINE_NUMBERS).nCheck, 1);
    // A window opened later shows them too, and so does the next start.
    ASSERT_TRUE(m_pApp->OpenDocumentFile(WriteFile("z.pl", "1;\n").c_str()));
    EXPECT_TRUE(shows(2));
    ASSERT_TRUE(Start({WriteFile("y.pl", "1;\n")}));
    EXPECT_TRUE(shows(0));
    EXPECT_TRUE(Host()->ChooseMenuCommand("&View", ID_VIEW_LINE_NUMBERS));
    EXPECT_FALSE(shows(0));
    EXPECT_EQ(m_profile.ReadValue("Settings", "LineNumbers"), "0");
}

TEST_F(DocumentWindowsTest, CtrlWAndCtrlF4CloseTheDocumentAndCtrlGGoesToALine)
{
    StartWith(3);
    ASSERT_TRUE(Host()->PressKey('W', true));
    EXPECT_EQ(OpenPaths().size(), 2u);
    EXPECT_EQ(ActiveTitle(), "b.pl");
    ASSERT_TRUE(Host()->PressKey(VK_F4, true));
    EXPECT_EQ(OpenPaths().size(), 1u);
    EXPECT_EQ(ActiveTitle(), "a.pl");

    m_dialogs.Queue(CDialogScript(130).Type(1000, "1").Click(kDialogOkId));
    ASSERT_TRUE(Host()->PressKey('G', true));
    ASSERT_EQ(m_dialogs.Runs().size(), 1u);
    EXPECT_EQ(m_dialogs.Runs()[0].result, IDOK);
}
