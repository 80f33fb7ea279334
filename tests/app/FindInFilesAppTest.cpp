// Find in Files in the program: the dialog and what it remembers, the Search Results pane's
// rows, marks and summary, opening a match, F4 and Shift+F4, copying the lines, Escape, the
// Files pane's Find in This Folder; Replace in Files' preview, the documents it changes (one
// undo group each, nothing written until Save All), a file changed since the preview; Save All
// and Close All; many results shown a slice at a time.

#include <filesystem>
#include <fstream>

#include "EditorAppHarness.h"
#include "app/FindInFilesDialog.h"
#include "app/SearchResultsPane.h"
#include "perl/PerlView.h"
#include "platform/headless/HeadlessDialog.h"
#include "resources/CommandIds.h"

namespace
{
namespace fs = std::filesystem;

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class FindInFilesAppTest : public CEditorAppFixture
{
protected:
    void MakeTree()
    {
        m_root = (m_dir / "tree").string();
        fs::create_directories(m_root + "/lib/App");
        fs::create_directories(m_root + "/blib");
        Write("a.pl", "use App::Util;\nmy $v = helper(1);\nprint helper(2), \"\\n\";\n");
        Write("lib/App/Util.pm", "package App::Util;\r\nsub helper { return shift }\r\n1;\r\n");
        Write("blib/Util.pm", "sub helper {}\n");
        Write("notes.txt", "helper\n");
    }
    void Write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(m_root + "/" + name, std::ios::binary) << bytes;
    }
    // Runs the dialog with these fields, then the search to its end.
    void FindInFiles(const std::string& what, bool bRegex = false, bool bReplace = false,
                     const std::string& with = "")
    {
        m_dialogs.Queue(CDialogScript(IDD_FIND_IN_FILES)
                            .Type(IDC_FIF_WHAT, what)
                            .Type(IDC_FIF_FOLDER, m_root)
                            .Check(IDC_FIF_REGEX, bRegex)
                            .Check(IDC_FIF_MATCH_CASE, true)
                            .Check(IDC_FIF_REPLACE_MODE, bReplace)
                            .Type(IDC_FIF_REPLACE_WITH, with)
                            .Click(kDialogOkId));
        ASSERT_TRUE(Host()->Click(ID_SEARCH_FIND_IN_FILES));
        Pane().Finish();
    }
    CSearchResultsPane& Pane() { return Frame()->GetSearchResultsPane(); }
    std::vector<std::string> Rows() { return Host()->DockPane(ID_VIEW_SEARCH_RESULTS)->rows; }

    std::string m_root;
};
} // namespace

TEST_F(FindInFilesAppTest, ResultsAreListedMarkedAndOpened)
{
    MakeTree();
    ASSERT_TRUE(Start({"--nologo", m_root + "/a.pl"}));
    // An unsaved change is found in the open document.
    CPerlDoc* open = PerlDocAt(m_root + "/a.pl");
    ASSERT_NE(open, nullptr);
    auto* view = dynamic_cast<CPerlView*>(open->GetViews().front());
    ASSERT_NE(view, nullptr);
    view->MoveCaretTo(TextPos(0, 0));
    int endLine = 0, endChar = 0;
    view->GetBuffer()->InsertText(view, 0, 0, "# helper\r\n", endLine, endChar);

    FindInFiles("helper");
    const std::vector<std::string> expected = {
        "a.pl: 3 matches (open document)",
        "a.pl:1: # helper",
        "a.pl:3: my $v = helper(1);",
        "a.pl:4: print helper(2), \"\\n\";",
        "lib/App/Util.pm: 1 match",
        "lib/App/Util.pm:2: sub helper { return shift }",
        "4 matches in 2 files (2 files searched); skipped 1 folder",
    };
    EXPECT_EQ(Rows(), expected);
    EXPECT_TRUE(Host()->DockPane(ID_VIEW_SEARCH_RESULTS)->bVisible);
    const auto& marks = Host()->DockPane(ID_VIEW_SEARCH_RESULTS)->marks;
    ASSERT_EQ(marks.size(), expected.size());
    EXPECT_EQ(expected[2].substr(marks[2].start, marks[2].end - marks[2].start), "helper");
    EXPECT_EQ(expected[5].substr(marks[5].start, marks[5].end - marks[5].start), "helper");
    EXPECT_EQ(marks[0].start, -1);
    EXPECT_NE(Host()->DockPane(ID_VIEW_SEARCH_RESULTS)->header.find("4 matches"),
              std::string::npos);

    // A double-click opens the file with the match selected.
    ASSERT_TRUE(Host()->ActivatePaneRow(ID_VIEW_SEARCH_RESULTS, 5, true));
    CPerlDoc* util = PerlDocAt(m_root + "/lib/App/Util.pm");
    ASSERT_NE(util, nullptr);
    auto* utilView = dynamic_cast<CPerlView*>(Frame()->GetActiveView());
    ASSERT_NE(utilView, nullptr);
    EXPECT_EQ(utilView->GetDocument(), util);
    TextPos start, end;
    utilView->GetSelectionRange(start, end);
    EXPECT_EQ(start, TextPos(4, 1));
    EXPECT_EQ(end, TextPos(10, 1));

    // F4 goes on round the list, Shift+F4 back; both skip the file and summary rows.
    ASSERT_TRUE(Host()->Click(ID_NEXT_RESULT));
    EXPECT_EQ(Frame()->GetActiveView()->GetDocument(), open);
    view->GetSelectionRange(start, end);
    EXPECT_EQ(start, TextPos(2, 0));
    ASSERT_TRUE(Host()->Click(ID_PREV_RESULT));
    EXPECT_EQ(Frame()->GetActiveView()->GetDocument(), util);
    ASSERT_TRUE(Host()->Click(ID_PREV_RESULT));
    view->GetSelectionRange(start, end);
    EXPECT_EQ(start, TextPos(6, 3));
    EXPECT_EQ(end, TextPos(12, 3));
    // Each result left a place for Back: the one before is Util.pm's.
    ASSERT_TRUE(Host()->Click(ID_NAVIGATE_BACK));
    EXPECT_EQ(Frame()->GetActiveView()->GetDocument(), util);

    // Ctrl+A and Ctrl+C copy the lines.
    ASSERT_TRUE(Host()->PressPaneCtrlKey(ID_VIEW_SEARCH_RESULTS, 'A'));
    ASSERT_TRUE(Host()->PressPaneCtrlKey(ID_VIEW_SEARCH_RESULTS, 'C'));
    std::string copied;
    ASSERT_TRUE(m_clipboard.GetText(ClipboardTarget::Clipboard, copied));
    std::string lines;
    for (const std::string& row : expected)
        lines += row + "\r\n";
    EXPECT_EQ(copied, lines);

    // The dialog opens with what was used last.
    std::string shownWhat;
    m_dialogs.Queue(CDialogScript(IDD_FIND_IN_FILES)
                        .Inspect([&](const CScriptedDialogHost& dlg)
                                 { shownWhat = dlg.GetControlText(IDC_FIF_WHAT); })
                        .Close());
    ASSERT_TRUE(Host()->Click(ID_SEARCH_FIND_IN_FILES));
    EXPECT_EQ(shownWhat, "helper");
    EXPECT_EQ(m_profile.ReadValue(kFindInFilesSection, "Folder").value_or(""), m_root);
}

TEST_F(FindInFilesAppTest, EscapeStopsAndTheFilesPaneSearchesItsFolder)
{
    MakeTree();
    for (int i = 0; i < 400; ++i)
        Write("lib/m" + std::to_string(i) + ".pm", "helper\n");
    ASSERT_TRUE(Start({"--nologo"}));
    FindInFilesQuery query;
    query.what = "helper";
    query.folder = m_root;
    ASSERT_TRUE(Pane().Start(query, {}));
    Frame()->ShowControlBar(&Pane(), true);
    Host()->FocusDockPane(ID_VIEW_SEARCH_RESULTS);
    ASSERT_TRUE(Host()->PressPaneEscape());
    Pane().Finish();
    EXPECT_FALSE(Pane().IsSearching());
    ASSERT_FALSE(Rows().empty());
    EXPECT_TRUE(Rows().back().find("matches in") != std::string::npos) << Rows().back();

    // Find in This Folder: the dialog opens on the chosen folder.
    std::string shownFolder;
    m_dialogs.Queue(CDialogScript(IDD_FIND_IN_FILES)
                        .Inspect([&](const CScriptedDialogHost& dlg)
                                 { shownFolder = dlg.GetControlText(IDC_FIF_FOLDER); })
                        .Close());
    Frame()->GetFilesPane().m_onFindInFolder(m_root + "/lib");
    EXPECT_EQ(shownFolder, m_root + "/lib");
}

TEST_F(FindInFilesAppTest, ReplaceInFilesChangesDocumentsAndWritesNothingUntilSaveAll)
{
    MakeTree();
    Write("b.pl", "helper();\n");
    Write("c.pl", "helper(helper());\n");
    ASSERT_TRUE(Start({"--nologo"}));
    FindInFiles("help(e)r", true, true, "assist$1d");
    const std::vector<std::string> preview = {
        "a.pl: 2 matches",
        "a.pl:2: my $v = helper(1);  \xE2\x86\x92  my $v = assisted(1);",
        "a.pl:3: print helper(2), \"\\n\";  \xE2\x86\x92  print assisted(2), \"\\n\";",
        "b.pl: 1 match",
        "b.pl:1: helper();  \xE2\x86\x92  assisted();",
        "c.pl: 2 matches",
        "c.pl:1: helper(helper());  \xE2\x86\x92  assisted(assisted());",
        "lib/App/Util.pm: 1 match",
        "lib/App/Util.pm:2: sub helper { return shift }  \xE2\x86\x92  sub assisted { return shift "
        "}",
        "6 matches in 4 files (4 files searched); skipped 1 folder",
    };
    EXPECT_EQ(Rows(), preview);
    const auto& marks = Host()->DockPane(ID_VIEW_SEARCH_RESULTS)->marks;
    EXPECT_EQ(marks[0].check, 1);
    EXPECT_EQ(marks[1].check, -1);
    EXPECT_EQ(Host()->DockPane(ID_VIEW_SEARCH_RESULTS)->button, "&Replace");

    // b.pl unchecked; c.pl changed on disk since the preview.
    ASSERT_TRUE(Host()->ClickPaneRowCheck(ID_VIEW_SEARCH_RESULTS, 3));
    Write("c.pl", "# helper\n");
    const std::string before = ReadAll(m_root + "/a.pl");
    ASSERT_TRUE(Host()->PressPaneButton(ID_VIEW_SEARCH_RESULTS));

    EXPECT_EQ(PerlDocAt(m_root + "/b.pl"), nullptr);
    CPerlDoc* a = PerlDocAt(m_root + "/a.pl");
    CPerlDoc* c = PerlDocAt(m_root + "/c.pl");
    CPerlDoc* util = PerlDocAt(m_root + "/lib/App/Util.pm");
    ASSERT_TRUE(a && c && util);
    EXPECT_TRUE(a->IsModified() && c->IsModified() && util->IsModified());
    EXPECT_EQ(ReadAll(m_root + "/a.pl"), before); // nothing written
    EXPECT_EQ(std::string(c->GetBuffer()->GetLineChars(0), c->GetBuffer()->GetLineLength(0)),
              "# assisted");
    EXPECT_NE(Frame()->GetStatusBar().GetPaneText(0).find("searched again"), std::string::npos);
    // The preview is spent: its Replace is not made twice.
    EXPECT_FALSE(Host()->PressPaneButton(ID_VIEW_SEARCH_RESULTS));
    EXPECT_EQ(Frame()->ReplaceInCheckedFiles(), 0);

    // One Undo takes a document back whole.
    auto* aView = dynamic_cast<CPerlView*>(a->GetViews().front());
    ASSERT_TRUE(aView);
    TextPos caret;
    ASSERT_TRUE(a->GetBuffer()->Undo(caret));
    EXPECT_FALSE(a->IsModified());
    EXPECT_EQ(std::string(a->GetBuffer()->GetLineChars(1), a->GetBuffer()->GetLineLength(1)),
              "my $v = helper(1);");

    // Save All writes what perl -pi -e 's/help(e)r/assist$1d/g' would.
    ASSERT_TRUE(Host()->Click(ID_FILE_SAVE_ALL));
    EXPECT_EQ(Frame()->GetStatusBar().GetPaneText(0), "2 documents saved");
    EXPECT_FALSE(util->IsModified());
    EXPECT_EQ(ReadAll(m_root + "/lib/App/Util.pm"),
              "package App::Util;\r\nsub assisted { return shift }\r\n1;\r\n");
    EXPECT_EQ(ReadAll(m_root + "/c.pl"), "# assisted\n");
    EXPECT_EQ(ReadAll(m_root + "/a.pl"), before);
    EXPECT_EQ(ReadAll(m_root + "/b.pl"), "helper();\n");

    // Close All asks about a modified document; Cancel keeps them all.
    aView->MoveCaretTo(TextPos(0, 0));
    int endLine = 0, endChar = 0;
    a->GetBuffer()->InsertText(aView, 0, 0, "#", endLine, endChar);
    m_boxes.QueueAnswer(IDCANCEL);
    ASSERT_TRUE(Host()->Click(ID_WINDOW_CLOSE_ALL));
    EXPECT_EQ(OpenPaths().size(), 3u);
    m_boxes.QueueAnswer(IDNO);
    ASSERT_TRUE(Host()->Click(ID_WINDOW_CLOSE_ALL));
    EXPECT_TRUE(OpenPaths().empty());
    EXPECT_EQ(ReadAll(m_root + "/a.pl"), before);
}

TEST_F(FindInFilesAppTest, ManyResultsAreShownASliceAtATime)
{
    MakeTree();
    std::string many;
    for (int i = 0; i < 10000; ++i)
        many += "helper();\n";
    Write("many.pl", many);
    ASSERT_TRUE(Start({"--nologo"}));
    FindInFilesQuery query;
    query.what = "helper";
    query.folder = m_root;
    query.fileTypes = "many.pl";
    ASSERT_TRUE(Pane().Start(query, {}));
    // Whatever the search has found by then, one tick shows one slice.
    while (Pane().Poll() && Rows().empty())
    {
    }
    EXPECT_LE(Rows().size(), CSearchResultsPane::kRowsPerSlice);
    Pane().Finish();
    ASSERT_EQ(Rows().size(), 10002u);
    EXPECT_EQ(Rows()[10000], "many.pl:10000: helper();");
    EXPECT_EQ(Rows().back(), "10000 matches in 1 file (1 file searched); skipped 1 folder");
    EXPECT_EQ(Pane().GetResultCount(), 10000);
}
