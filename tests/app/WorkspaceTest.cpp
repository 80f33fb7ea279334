// The Workspace pane: the outline of real modules, a click that jumps, declarations in
// comments, strings and POD left out, edits followed without reading every line again, both
// panes' places and visibility kept across a restart, and a document in two windows.

#include <fstream>
#include <regex>

#include "EditorAppHarness.h"
#include "framework/Frame.h"
#include "framework/FrameworkIds.h"
#include "perl/PerlDoc.h"
#include "perl/PerlView.h"
#include "resources/CommandIds.h"

namespace
{
class WorkspaceTest : public CEditorAppFixture
{
protected:
    CPerlView* View() const
    {
        return Frame() ? dynamic_cast<CPerlView*>(Frame()->GetActiveView()) : nullptr;
    }
    // The pane's outline as "line kind name" strings, lines from 1.
    std::vector<std::string> Outline() const
    {
        std::vector<std::string> out;
        for (const OutlineEntry& e : Frame()->GetWorkspacePane().GetEntries())
            out.push_back(std::to_string(e.line + 1) + (e.bPackage ? " package " : " sub ") +
                          e.name);
        return out;
    }
    void ShowWorkspace()
    {
        if (!Host()->DockPane(ID_VIEW_WORKSPACE)->bVisible)
        {
            ASSERT_TRUE(Host()->Click(ID_VIEW_WORKSPACE));
        }
        RunIdle();
    }
    void Insert(int line, const char* text)
    {
        int endLine = 0, endChar = 0;
        ASSERT_TRUE(View()->GetDocument()->GetBuffer()->InsertText(nullptr, line, 0, text, endLine,
                                                                   endChar, EditTyping));
        RunIdle();
    }
};

// What a reader sees in a module laid out the usual way: declarations that start a line,
// outside POD and before __END__.
std::vector<std::string> DeclarationsStartingLines(const std::string& path)
{
    std::ifstream in(path);
    const std::regex decl(R"(^\s*(sub|package)\s+([A-Za-z_][\w:]*))");
    std::vector<std::string> out;
    bool pod = false;
    std::string line;
    for (int n = 1; std::getline(in, line); ++n)
    {
        if (line.rfind("__END__", 0) == 0 || line.rfind("__DATA__", 0) == 0)
            break;
        if (line.size() > 1 && line[0] == '=' && std::isalpha(static_cast<unsigned char>(line[1])))
            pod = line.rfind("=cut", 0) != 0;
        std::smatch m;
        if (!pod && std::regex_search(line, m, decl))
            out.push_back(std::to_string(n) + " " + m[1].str() + " " + m[2].str());
    }
    return out;
}
} // namespace

TEST_F(WorkspaceTest, OutlinesRealModulesInBothColourings)
{
    const bool accurate = CPerlView::IsAccurateColouring();
    int checked = 0;
    for (const char* module : {"File/Basename.pm", "Carp.pm", "Text/Wrap.pm", "Getopt/Long.pm",
                               "File/Temp.pm", "Test/More.pm"})
    {
        std::string path;
        for (const auto& dir : fs::directory_iterator("/usr/share/perl"))
            if (fs::exists(dir.path() / module))
                path = (dir.path() / module).string();
        if (path.empty())
            continue;
        const std::vector<std::string> expected = DeclarationsStartingLines(path);
        ASSERT_FALSE(expected.empty()) << path;
        for (bool mode : {false, true})
        {
            CPerlView::SetAccurateColouring(mode);
            ASSERT_TRUE(Start({"--nologo", path}));
            ShowWorkspace();
            EXPECT_EQ(Outline(), expected) << path << (mode ? " (accurate)" : "");
            ++checked;
        }
    }
    CPerlView::SetAccurateColouring(accurate);
    EXPECT_GE(checked, 4);
}

TEST_F(WorkspaceTest, LeavesOutCommentsStringsAndPodAndAClickJumps)
{
    const std::string text = "package Main::App;\n"
                             "# sub commented_out {\n"
                             "my $s = \"sub in_string {\";\n"
                             "my $h = { sub => 1 };\n"
                             "my $f = sub { 1 };\n"
                             "\n"
                             "=pod\n"
                             "\n"
                             "sub in_pod {\n"
                             "\n"
                             "=cut\n"
                             "\n"
                             "sub run { $obj->sub; }\n"
                             "package Other; sub two {}\n";
    const bool accurate = CPerlView::IsAccurateColouring();
    CPerlView::SetAccurateColouring(true);
    ASSERT_TRUE(Start({"--nologo", WriteFile("mixed.pl", text)}));
    ShowWorkspace();
    EXPECT_EQ(Outline(),
              (std::vector<std::string>{"1 package Main::App", "13 sub run", "14 package Other"}));
    EXPECT_EQ(Host()->DockPane(ID_VIEW_WORKSPACE)->rows[1], "    13      sub run");
    ASSERT_TRUE(Host()->ActivatePaneRow(ID_VIEW_WORKSPACE, 1, false));
    EXPECT_EQ(View()->GetCaretTextPos(), TextPos(0, 12));
    CPerlView::SetAccurateColouring(accurate);
}

TEST_F(WorkspaceTest, FollowsEditsReadingOnlyWhatChanged)
{
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += "my $v" + std::to_string(i) + " = " + std::to_string(i) + ";\n";
    text += "sub last_one { }\n";
    ASSERT_TRUE(Start({"--nologo", WriteFile("long.pl", text)}));
    ShowWorkspace();
    EXPECT_EQ(Outline(), (std::vector<std::string>{"2001 sub last_one"}));

    EXPECT_EQ(View()->GetOutlineLinesRead(), 2002);

    // A sub typed at the top: the rest of the list moves down with its lines, and only the
    // changed lines are read again.
    Insert(0, "sub first { }\r\n");
    EXPECT_EQ(Outline(), (std::vector<std::string>{"1 sub first", "2002 sub last_one"}));
    const int reads = View()->GetOutlineLinesRead();
    EXPECT_LE(reads - 2002, 3);
    // Idle turns without edits read nothing again.
    RunIdle();
    RunIdle();
    EXPECT_EQ(View()->GetOutlineLinesRead(), reads);

    // Opening a string above hides the declarations below it; closing it brings them back.
    Insert(1, "my $open = \"\r\n");
    EXPECT_EQ(Outline(), (std::vector<std::string>{"1 sub first"}));
    Insert(3, "\";\r\n");
    EXPECT_EQ(Outline(), (std::vector<std::string>{"1 sub first", "2004 sub last_one"}));
}

TEST_F(WorkspaceTest, PanesComeBackWhereTheyWereAfterARestart)
{
    ASSERT_TRUE(Start({"--nologo", WriteFile("a.pl", "sub a {}\n")}));
    EXPECT_EQ(Host()->DockPane(ID_VIEW_WORKSPACE)->dockBarId, AFX_IDW_DOCKBAR_LEFT);
    EXPECT_EQ(Host()->DockPane(ID_VIEW_OUTPUT)->dockBarId, AFX_IDW_DOCKBAR_BOTTOM);
    EXPECT_FALSE(Host()->DockPane(ID_VIEW_WORKSPACE)->bVisible);
    // Alt+O shows the Output pane; Ctrl+Alt+W the Workspace, which the user moves right.
    Host()->PressKey('O', false, false, true);
    Host()->PressKey('W', true, false, true);
    Host()->MoveDockPane(ID_VIEW_WORKSPACE, AFX_IDW_DOCKBAR_RIGHT);
    Host()->OpenMenu("&View");
    EXPECT_EQ(Host()->Command(ID_VIEW_OUTPUT).nCheck, 1);
    EXPECT_EQ(Host()->Command(ID_VIEW_WORKSPACE).nCheck, 1);
    Host()->CloseByUser();
    RunDeferred();

    ASSERT_TRUE(Start({"--nologo"}));
    ASSERT_NE(Host(), nullptr);
    EXPECT_TRUE(Host()->DockPane(ID_VIEW_WORKSPACE)->bVisible);
    EXPECT_EQ(Host()->DockPane(ID_VIEW_WORKSPACE)->dockBarId, AFX_IDW_DOCKBAR_RIGHT);
    EXPECT_TRUE(Host()->DockPane(ID_VIEW_OUTPUT)->bVisible);
    Host()->PressKey('O', false, false, true);
    EXPECT_FALSE(Host()->DockPane(ID_VIEW_OUTPUT)->bVisible);
}

// F6 and Shift+F6 take the keyboard from the document through the panes that show and back;
// a pane's key shows it with the focus (and hides it, giving the focus back); Escape in a
// pane returns to the document.
TEST_F(WorkspaceTest, F6GoesThroughTheDocumentAndTheShownPanes)
{
    ASSERT_TRUE(Start({"--nologo", WriteFile("m.pl", "package M;\nsub a { 1 }\nsub b { 2 }\n")}));
    RunIdle();
    CHeadlessWindowHost* view = Host()->ActiveChild()->ViewHost();
    ASSERT_NE(view, nullptr);
    auto where = [&]() -> std::string
    {
        if (view->HasFocus())
            return "document";
        switch (Host()->FocusedDockPane())
        {
        case ID_VIEW_WORKSPACE:
            return "Workspace";
        case ID_VIEW_OUTPUT:
            return "Output";
        default:
            return "nowhere";
        }
    };
    // No pane shows: F6 stays in the document.
    EXPECT_TRUE(Host()->PressKey(VK_F6));
    EXPECT_EQ(where(), "document");

    EXPECT_TRUE(Host()->PressKey('W', true, false, true)); // Ctrl+Alt+W
    EXPECT_TRUE(Host()->DockPane(ID_VIEW_WORKSPACE)->bVisible);
    EXPECT_EQ(where(), "Workspace");
    RunIdle();
    EXPECT_TRUE(Host()->PressKey('O', false, false, true)); // Alt+O
    EXPECT_EQ(where(), "Output");
    view->SetFocus();

    struct Step
    {
        bool bShift;
        const char* expected;
    };
    const Step steps[] = {{false, "Workspace"}, {false, "Output"},   {false, "document"},
                          {true, "Output"},     {true, "Workspace"}, {true, "document"}};
    for (const Step& step : steps)
    {
        EXPECT_TRUE(Host()->PressKey(VK_F6, false, step.bShift));
        EXPECT_EQ(where(), step.expected)
            << (step.bShift ? "Shift+F6 to " : "F6 to ") << step.expected;
    }

    // The pane shows its rows with one marked; Escape goes back to the document.
    EXPECT_TRUE(Host()->PressKey(VK_F6));
    ASSERT_EQ(where(), "Workspace");
    EXPECT_EQ(Host()->DockPane(ID_VIEW_WORKSPACE)->selected, 0);
    EXPECT_TRUE(Host()->PressPaneEscape());
    EXPECT_EQ(where(), "document");

    // Hidden by its key while it has the focus, the pane hands it back; hidden panes are
    // passed over.
    EXPECT_TRUE(Host()->PressKey(VK_F6));
    ASSERT_EQ(where(), "Workspace");
    EXPECT_TRUE(Host()->PressKey('W', true, false, true));
    EXPECT_FALSE(Host()->DockPane(ID_VIEW_WORKSPACE)->bVisible);
    EXPECT_EQ(where(), "document");
    EXPECT_TRUE(Host()->PressKey(VK_F6));
    EXPECT_EQ(where(), "Output");
    EXPECT_TRUE(Host()->PressKey(VK_F6));
    EXPECT_EQ(where(), "document");
}

// With a document in two windows the outline follows the active one: an edit in the other
// is read only when that window is shown, a click jumps in the active window, and closing a
// window leaves the pane on the one left.
TEST_F(WorkspaceTest, OutlineOfADocumentInTwoWindowsFollowsTheActiveOne)
{
    m_profile.WriteValue("Settings", "DocumentTabs", "0");
    ASSERT_TRUE(Start({"--nologo", WriteFile("two.pl", "sub a {}\n\n\nsub b {}\n")}));
    ShowWorkspace();
    CPerlView* first = View();
    ASSERT_TRUE(Host()->Click(ID_WINDOW_NEW));
    RunIdle();
    CPerlView* second = View();
    ASSERT_NE(first, second);
    EXPECT_EQ(Frame()->GetWorkspacePane().GetView(), second);
    EXPECT_EQ(Outline(), (std::vector<std::string>{"1 sub a", "4 sub b"}));

    Insert(0, "sub top {}\r\n");
    EXPECT_EQ(Outline(), (std::vector<std::string>{"1 sub top", "2 sub a", "5 sub b"}));
    const int firstReads = first->GetOutlineLinesRead();
    ASSERT_TRUE(Host()->ActivatePaneRow(ID_VIEW_WORKSPACE, 2, false));
    EXPECT_EQ(second->GetCaretTextPos(), TextPos(0, 4));
    EXPECT_EQ(first->GetCaretTextPos(), TextPos(0, 0));
    EXPECT_EQ(first->GetOutlineLinesRead(), firstReads); // not shown: nothing read

    dynamic_cast<CHeadlessFrameHost*>(Frame()->MDIGetActive()->GetFrameHost())->CloseByUser();
    RunIdle();
    EXPECT_EQ(Frame()->GetWorkspacePane().GetView(), first);
    EXPECT_EQ(Outline(), (std::vector<std::string>{"1 sub top", "2 sub a", "5 sub b"}));
    ASSERT_TRUE(Host()->ActivatePaneRow(ID_VIEW_WORKSPACE, 1, false));
    EXPECT_EQ(first->GetCaretTextPos(), TextPos(0, 1));
}
