// Tools > Preferences on the whole program: the dialog opens on what the settings store
// holds, and what it sets is stored and reaches every open view at once, and new ones.

#include <cstring>
#include <string>
#include <vector>

#include "EditorAppHarness.h"
#include "app/PerlTools.h"
#include "app/PreferencesDialog.h"
#include "framework/View.h"
#include "perl/PerlView.h"
#include "resources/CommandIds.h"

namespace
{
// Shares two open files among the tests. The paths stay empty until StartWithTwoFiles has run, and
// Views finds its documents through them, so each test calls that helper before it looks at a
// view.
class PreferencesTest : public CEditorAppFixture
{
protected:
    // Writes the files before the start because their paths go on the command line. A failed
    // assert here returns from this helper only, not from the calling test.
    void StartWithTwoFiles()
    {
        m_pathA = WriteFile("a.pl", "my $a = 1;\n");
        m_pathB = WriteFile("b.pl", "print 2;\n");
        ASSERT_TRUE(Start({"--nologo", m_pathA, m_pathB}));
        RunIdle();
    }
    // Looks the documents up by path on each call, so the result is current after a restart. Views
    // of a.pl come before those of b.pl, a file that is not open adds nothing, and an untitled
    // document is never included.
    std::vector<CPerlView*> Views()
    {
        std::vector<CPerlView*> views;
        for (const std::string& path : {m_pathA, m_pathB})
            if (CPerlDoc* doc = PerlDocAt(path))
                for (CView* view : doc->GetViews())
                    if (auto* perl = dynamic_cast<CPerlView*>(view))
                        views.push_back(perl);
        return views;
    }
    // The "(none)" marker tells an entry that was never written from one stored as an empty
    // string.
    std::string Stored(const char* entry)
    {
        auto value = m_profile.ReadValue("Settings", entry);
        return value ? *value : "(none)";
    }
    // The script is queued before the click, so that it is waiting when the command opens the
    // dialog. The return value is that of the click; whether the dialog ended with OK or Cancel is
    // read from the last entry of m_dialogs.Runs().
    bool RunPreferences(CDialogScript script)
    {
        m_dialogs.Queue(std::move(script));
        const bool ran = Host()->Click(ID_PREFERENCES);
        RunIdle();
        return ran;
    }
    std::string m_pathA;
    std::string m_pathB;
};

TEST_F(PreferencesTest, OpensOnTheDefaultsOfAFreshStore)
{
    StartWithTwoFiles();
    ASSERT_TRUE(RunPreferences(CDialogScript(IDD_PREFERENCES).Click(IDCANCEL)));
    ASSERT_EQ(m_dialogs.Runs().size(), 1u);
    const ScriptedDialogRun& run = m_dialogs.Runs()[0];
    EXPECT_TRUE(run.bExpected);
    EXPECT_EQ(run.result, IDCANCEL);
    // The controls as they stood when the dialog opened, before the script's first step.
    const auto& c = run.initial;
    EXPECT_EQ(c.at(IDC_PREF_FONT_NAME).text, "Courier, 10");
    EXPECT_EQ(c.at(IDC_PREF_TAB_WIDTH).text, "4");
    for (int box : {IDC_PREF_INSERT_SPACES, IDC_PREF_LINE_NUMBERS, IDC_PREF_SHOW_WHITESPACE,
                    IDC_PREF_CARET_LINE, IDC_PREF_RIGHT_MARGIN})
        EXPECT_EQ(c.at(box).check, BST_UNCHECKED) << box;
    EXPECT_EQ(c.at(IDC_PREF_RIGHT_MARGIN_COLUMN).text, "80");
    // The column field shows its 80 even while the margin is off, but is disabled until the box is
    // ticked.
    EXPECT_FALSE(c.at(IDC_PREF_RIGHT_MARGIN_COLUMN).bEnabled);
    EXPECT_EQ(c.at(IDC_PREF_RESTORE_SESSION).check, BST_CHECKED);
    EXPECT_EQ(c.at(IDC_PREF_FOLD_MARGIN).check, BST_CHECKED);
    EXPECT_EQ(c.at(IDC_PREF_SCHEME_CLASSIC).check, BST_CHECKED);
    EXPECT_EQ(c.at(IDC_PREF_SCHEME_DARK).check, BST_UNCHECKED);
    EXPECT_EQ(c.at(IDC_PREF_TIME_LIMIT).text, "10");
    EXPECT_EQ(c.at(IDC_PREF_CRITIC_SEVERITY).text, "5");
    // Cancel stores nothing and changes no view.
    EXPECT_EQ(Stored("ColorScheme"), "(none)");
    // Not even the default width is written: a cancelled dialog leaves the entry absent.
    EXPECT_EQ(Stored("TabStops"), "(none)");
    for (CPerlView* view : Views())
        EXPECT_EQ(view->GetColorScheme(), ColorSchemeId::Classic);
}

TEST_F(PreferencesTest, EveryChoiceIsStoredAndReachesEveryOpenViewAtOnce)
{
    StartWithTwoFiles();
    ASSERT_EQ(Views().size(), 2u);
    LOGFONT chosen;
    chosen.SetFaceName("DejaVu Sans Mono");
    // A negative lfHeight is a character height in pixels, so -15 appears in the dialog as "15 px"
    // while the store keeps the signed number.
    chosen.lfHeight = -15;
    chosen.lfWeight = FW_BOLD;
    // Queued ahead of the run because the font button opens the common font dialog in the middle
    // of the script.
    m_common.QueueFont(chosen);
    // The margin box is ticked before its column is typed, since the column field starts disabled.
    // The count of ignored steps, checked below as 0, shows that each step took effect.
    ASSERT_TRUE(RunPreferences(CDialogScript(IDD_PREFERENCES)
                                   .Click(IDC_PREF_FONT)
                                   .Type(IDC_PREF_TAB_WIDTH, "8")
                                   .Check(IDC_PREF_INSERT_SPACES, true)
                                   .Check(IDC_PREF_LINE_NUMBERS, true)
                                   .Check(IDC_PREF_FOLD_MARGIN, false)
                                   .Check(IDC_PREF_SHOW_WHITESPACE, true)
                                   .Check(IDC_PREF_CARET_LINE, true)
                                   .Check(IDC_PREF_RIGHT_MARGIN, true)
                                   .Type(IDC_PREF_RIGHT_MARGIN_COLUMN, "100")
                                   .Check(IDC_PREF_RESTORE_SESSION, false)
                                   .Click(IDC_PREF_SCHEME_DARK)
                                   .Type(IDC_PREF_TIME_LIMIT, "20")
                                   .Type(IDC_PREF_CRITIC_SEVERITY, "3")
                                   .Click(IDOK)));
    const ScriptedDialogRun& run = m_dialogs.Runs().back();
    EXPECT_EQ(run.result, IDOK);
    EXPECT_EQ(run.nIgnoredSteps, 0);
    EXPECT_EQ(run.final.at(IDC_PREF_FONT_NAME).text, "DejaVu Sans Mono, 15 px");
    ASSERT_EQ(m_common.FontDialogs().size(), 1u);

    // Numbers and flags are compared as text, as the store returns them: FW_BOLD is 700, and the
    // dark scheme is stored as 1.
    const struct
    {
        const char* entry;
        const char* value;
    } stored[] = {
        {"FontFace", "DejaVu Sans Mono"},
        {"FontHeight", "-15"},
        {"FontWeight", "700"},
        {"TabStops", "8"},
        {"InsertSpaces", "1"},
        {"LineNumbers", "1"},
        {"FoldMargin", "0"},
        {"ShowWhitespace", "1"},
        {"HighlightCaretLine", "1"},
        {"RightMargin", "1"},
        {"RightMarginColumn", "100"},
        {"RestoreSession", "0"},
        {"ColorScheme", "1"},
    };
    for (const auto& s : stored)
        EXPECT_EQ(Stored(s.entry), s.value) << s.entry;
    // These two are read through the getters of CPerlTools, so the check covers the values as that
    // class reports them, not just the entries.
    EXPECT_EQ(CPerlTools::GetTimeLimitSeconds(), 20);
    EXPECT_EQ(CPerlTools::GetCriticSeverity(), 3);

    // Both open views, and a new one, show it all.
    ASSERT_TRUE(Host()->Click(ID_FILE_NEW));
    RunIdle();
    std::vector<CPerlView*> views = Views();
    // Views() covers only the two named files, so the new untitled document's view is added by
    // hand. The cast may give null, which is why the loop checks each pointer before using it.
    views.push_back(dynamic_cast<CPerlView*>(Frame()->GetActiveView()));
    ASSERT_EQ(views.size(), 3u);
    for (CPerlView* view : views)
    {
        ASSERT_NE(view, nullptr);
        EXPECT_STREQ(view->GetBaseFont().lfFaceName, "DejaVu Sans Mono");
        EXPECT_EQ(view->GetBaseFont().lfHeight, -15);
        EXPECT_EQ(view->GetTabWidth(), 8);
        EXPECT_TRUE(view->GetShowLineNumbers());
        EXPECT_FALSE(view->GetShowFoldMargin());
        EXPECT_TRUE(view->GetShowWhitespace());
        EXPECT_TRUE(view->GetHighlightCaretLine());
        // The view holds the margin as one number: the column while it is switched on, 0 while it
        // is off.
        EXPECT_EQ(view->GetRightMargin(), 100);
        EXPECT_EQ(view->GetColorScheme(), ColorSchemeId::Dark);
        EXPECT_EQ(view->GetSchemeColor(ColorBackground),
                  SchemeColor(ColorSchemeId::Dark, ColorBackground, DesktopColors()));
    }
    // Tab now types spaces, to the next stop of the new width (six before the space).
    CPerlView* view = Views()[0];
    view->MoveCaretTo(TextPos(2, 0));
    view->OnEditTab();
    std::string line;
    view->GetText(TextPos(0, 0), TextPos(view->GetLineLength(0), 0), line);
    EXPECT_EQ(line, "my" + std::string(6, ' ') + " $a = 1;");

    // Turning them off again reaches the views just as well.
    ASSERT_TRUE(RunPreferences(CDialogScript(IDD_PREFERENCES)
                                   .Check(IDC_PREF_SHOW_WHITESPACE, false)
                                   .Check(IDC_PREF_RIGHT_MARGIN, false)
                                   .Click(IDC_PREF_SCHEME_CLASSIC)
                                   .Click(IDOK)));
    for (CPerlView* v : Views())
    {
        EXPECT_FALSE(v->GetShowWhitespace());
        EXPECT_EQ(v->GetRightMargin(), 0);
        EXPECT_EQ(v->GetColorScheme(), ColorSchemeId::Classic);
        // The second script never touched the tab width: the dialog opened on the stored 8, and OK
        // kept it.
        EXPECT_EQ(v->GetTabWidth(), 8);
    }
    // The margin's column stays for the next time it is switched on.
    EXPECT_EQ(Stored("RightMarginColumn"), "100");
}

TEST_F(PreferencesTest, AValueOutOfRangeKeepsTheDialogOpenAndStoresNothing)
{
    StartWithTwoFiles();
    // One answer for each message box: both presses of OK in the script are refused.
    m_boxes.QueueAnswer(IDOK);
    m_boxes.QueueAnswer(IDOK);
    // The first OK fails on the tab width 0. With that corrected to 6, the second fails on the
    // margin column 0, and closing the dialog then counts as Cancel. The valid 6 must not have
    // been stored by the second attempt, so all fields have to pass before any is written.
    ASSERT_TRUE(RunPreferences(CDialogScript(IDD_PREFERENCES)
                                   .Type(IDC_PREF_TAB_WIDTH, "0")
                                   .Click(IDOK)
                                   .Type(IDC_PREF_TAB_WIDTH, "6")
                                   .Check(IDC_PREF_RIGHT_MARGIN, true)
                                   .Type(IDC_PREF_RIGHT_MARGIN_COLUMN, "0")
                                   .Click(IDOK)
                                   .Close()));
    ASSERT_EQ(m_boxes.Shown().size(), 2u);
    EXPECT_EQ(m_boxes.Shown()[0].text, "Please enter an integer between 1 and 16.");
    EXPECT_EQ(m_boxes.Shown()[1].text, "Please enter an integer between 1 and 1000.");
    const ScriptedDialogRun& run = m_dialogs.Runs().back();
    EXPECT_EQ(run.result, IDCANCEL);
    // The focus ends on the field that was refused last.
    EXPECT_EQ(run.finalFocus, IDC_PREF_RIGHT_MARGIN_COLUMN);
    EXPECT_EQ(Stored("TabStops"), "(none)");
    for (CPerlView* view : Views())
        EXPECT_EQ(view->GetTabWidth(), 4);
}

TEST_F(PreferencesTest, FollowingTheDesktopTakesDarkFromADarkPalette)
{
    // A dark window colour with light text, set before the start so that the program finds this
    // palette from the beginning.
    m_graphics.m_sysColors[COLOR_WINDOW] = RGB(35, 38, 41);
    m_graphics.m_sysColors[COLOR_WINDOWTEXT] = RGB(239, 240, 241);
    StartWithTwoFiles();
    ASSERT_TRUE(
        RunPreferences(CDialogScript(IDD_PREFERENCES).Click(IDC_PREF_SCHEME_DESKTOP).Click(IDOK)));
    // The choice is stored, not the scheme it led to. The same "2" gives Dark under this palette
    // and Classic after the restart below, once the colours are cleared.
    EXPECT_EQ(Stored("ColorScheme"), "2");
    for (CPerlView* view : Views())
    {
        EXPECT_EQ(view->GetColorSchemeChoice(), ColorSchemeChoice::FollowDesktop);
        EXPECT_EQ(view->GetColorScheme(), ColorSchemeId::Dark);
    }
    // A stored choice is taken by the next start too.
    Stop();
    m_graphics.m_sysColors.clear();
    StartWithTwoFiles();
    for (CPerlView* view : Views())
        EXPECT_EQ(view->GetColorScheme(), ColorSchemeId::Classic);
}
} // namespace

namespace
{
// The tools page shows the trusted folders as one line and takes them back edited: the frame
// follows the new list at once, and the Critic choice is stored.
TEST_F(PreferencesTest, TheTrustedFoldersAreShownAndEdited)
{
    StartWithTwoFiles();
    // The canonical form has symbolic links resolved, and the call needs an existing path, so it
    // comes after the files are written.
    const std::string folder = fs::canonical(fs::path(m_pathA).parent_path()).string();
    // The first folder has a colon in its name, the character that separates folders in the
    // dialog's line.
    Frame()->SetTrustedFolders({"/nowhere/a:b", "/elsewhere"});
    ASSERT_TRUE(RunPreferences(CDialogScript(IDD_PREFERENCES)
                                   .Type(IDC_PREF_TRUSTED_FOLDERS, "/elsewhere : " + folder)
                                   .Check(IDC_PREF_CRITIC_AS_YOU_TYPE, true)
                                   .Click(IDOK)));
    const ScriptedDialogRun& run = m_dialogs.Runs().back();
    // A colon inside a name is shown with one backslash before it, so /nowhere/a:b stays one
    // folder, while the bare colon starts the next.
    EXPECT_EQ(run.initial.at(IDC_PREF_TRUSTED_FOLDERS).text, "/nowhere/a\\:b:/elsewhere");
    EXPECT_EQ(run.initial.at(IDC_PREF_CRITIC_AS_YOU_TYPE).check, BST_UNCHECKED);
    // The store separates folders with a line break, not a colon. The spaces typed around the
    // colon are dropped, the typed order is kept, and the folder left out of the line is gone.
    EXPECT_EQ(Stored("TrustedFolders"), "/elsewhere\n" + folder);
    EXPECT_EQ(Stored("CriticAsYouType"), "1");
    // The open documents of the folder now check by themselves.
    for (CPerlView* view : Views())
        if (view == view->GetDocument()->GetViews().front())
            EXPECT_TRUE(view->IsAutoCheck());
}
} // namespace
