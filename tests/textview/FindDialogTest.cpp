// The Find dialog, Find Next, Find Previous and the word-at-caret search in the Perl program on
// the headless backend: the dialog's first values, what it remembers, and the keys as marked
// text rows.

#include "textview/FindDialog.h"
#include "../editview/MarkedEditHarness.h"
#include "resources/CommandIds.h"

namespace
{
// The Find Next button is the dialog's IDOK, so a click on it that finds something ends the run
// with the result IDOK; a click that finds nothing leaves the dialog open.
constexpr int kFindNext = IDOK;
const std::string kFindSection = "Editor/Find";

// Find() runs the dialog from a script, Stored() reads what it left in the settings, and Enabled()
// tells whether a command is available afterwards.
class FindTest : public CMarkedEditFixture
{
protected:
    // Find with this script; the run as recorded.
    ScriptedDialogRun Find(CDialogScript script)
    {
        // The script must be queued before the key is pressed: the dialog runs to its end inside
        // Apply, and the run is recorded by the time it returns. No script left pending means that
        // the key did open a dialog.
        m_dialogs.Queue(std::move(script));
        Apply(Keys("Ctrl+F"));
        EXPECT_EQ(m_dialogs.PendingScripts(), 0);
        return m_dialogs.Runs().empty() ? ScriptedDialogRun{} : m_dialogs.Runs().back();
    }
    // "(none)" tells an entry that was never written from one stored as an empty text.
    std::string Stored(const std::string& entry)
    {
        auto it = m_profile.Values().find({kFindSection, entry});
        return it == m_profile.Values().end() ? "(none)" : it->second;
    }
    // As the frame's update decides it for the menu item and the key.
    bool Enabled(UINT id)
    {
        CCmdUI ui(id);
        m_pFrame->UpdateCmdUI(ui);
        return ui.m_bEnabled;
    }
};

// One first opening of the dialog: the settings written beforehand, the text with its selection,
// and the values expected in the controls. The two check marks are compared as 0 for unchecked and
// 1 for checked.
struct InitialRow
{
    const char* name;
    const char* marked;
    std::vector<std::pair<std::string, std::string>> profile;
    std::string what;
    int matchCase, wholeWord;
    bool findNextEnabled;
};

TEST_F(FindTest, FirstValuesComeFromTheSettingsAndTheSelection)
{
    // A MatchCase of "x" counts as off. A selection within one line goes before the stored text,
    // while one that spans a line break is passed over and the stored "print" is used.
    const InitialRow rows[] = {
        {"nothing stored", "a|b", {{"MatchCase", "x"}, {"FindWhat", ""}}, "", 0, 0, false},
        {"stored values",
         "a|b",
         {{"MatchCase", "1"}, {"WholeWord", "1"}, {"FindWhat", "print"}},
         "print",
         1,
         1,
         true},
        {"a selection in one line", "my [$x|] = 1;", {{"WholeWord", "0"}}, "$x", 1, 0, true},
        {"a selection over two lines",
         "my [$x\n|] = 1;",
         {{"MatchCase", "0"}, {"FindWhat", "print"}},
         "print",
         0,
         0,
         true},
    };
    for (const InitialRow& row : rows)
    {
        // The settings are not reset between rows, so an entry a row leaves out keeps its earlier
        // value: "a selection in one line" writes just WholeWord and expects match case on, left
        // from "stored values".
        for (const auto& [entry, value] : row.profile)
            m_profile.WriteValue(kFindSection, entry, value);
        ASSERT_TRUE(OpenMarked(row.marked)) << row.name;
        const ScriptedDialogRun run = Find(CDialogScript(IDD_FIND).Click(IDCANCEL));
        EXPECT_EQ(run.initial.at(IDC_FIND_WHAT).text, row.what) << row.name;
        EXPECT_EQ(run.initial.at(IDC_FIND_MATCH_CASE).check, row.matchCase) << row.name;
        EXPECT_EQ(run.initial.at(IDC_FIND_WHOLE_WORD).check, row.wholeWord) << row.name;
        // No row stores a direction; the search starts out downward whatever the other settings
        // are.
        EXPECT_EQ(run.initial.at(IDC_FIND_DOWN).check, BST_CHECKED) << row.name;
        EXPECT_EQ(run.initial.at(IDC_FIND_UP).check, BST_UNCHECKED) << row.name;
        EXPECT_EQ(run.initial.at(kFindNext).bEnabled, row.findNextEnabled) << row.name;
        CloseAll();
    }
}

TEST_F(FindTest, FindNextSelectsTheMatchAndF3AndShiftF3WalkOn)
{
    ASSERT_TRUE(OpenMarked("a| foo foo"));
    // Nothing has been searched for yet, so there is nothing to repeat in either direction.
    EXPECT_FALSE(Enabled(ID_EDIT_FIND_NEXT));
    EXPECT_FALSE(Enabled(ID_EDIT_FIND_PREVIOUS));
    // With match case off "FOO" finds "foo". From the caret at 1 the first match is 2 to 5, F3
    // goes on to 6 to 9, and the next F3 comes round to 2 to 5.
    const ScriptedDialogRun run =
        Find(CDialogScript(IDD_FIND).Type(IDC_FIND_WHAT, "FOO").Click(kFindNext));
    EXPECT_EQ(run.result, IDOK);
    EXPECT_FALSE(run.bRanOut);
    EXPECT_EQ(Marked(), NormalizeMarkedText("a [foo|^] foo"));
    EXPECT_TRUE(Enabled(ID_EDIT_FIND_NEXT));
    Apply(Keys("F3"));
    EXPECT_EQ(Marked(), NormalizeMarkedText("a foo [foo|^]"));
    Apply(Keys("F3")); // wraps
    EXPECT_EQ(Marked(), NormalizeMarkedText("a [foo|^] foo"));
    Apply(Keys("Shift+F3")); // the match before, wrapping back to the last
    EXPECT_EQ(Marked(), NormalizeMarkedText("a foo [foo|^]"));
    Apply(Keys("Shift+F3"));
    EXPECT_EQ(Marked(), NormalizeMarkedText("a [foo|^] foo"));
    // Going round either end of the text is silent: no message box appears.
    EXPECT_TRUE(m_boxes.Shown().empty());
    // The text is stored as typed, not in the case of the match it found.
    EXPECT_EQ(Stored("FindWhat"), "FOO");
    EXPECT_EQ(Stored("MatchCase"), "0");
}

TEST_F(FindTest, NotFoundInTheDialogSaysSoAndKeepsItOpen)
{
    ASSERT_TRUE(OpenMarked("foo |bar"));
    // One script covers both outcomes, as the second search is possible only if the failed one
    // left the dialog open. The "%s" in the text must reach the message unchanged, and "foo",
    // which lies before the caret, is found by wrapping.
    const ScriptedDialogRun run = Find(CDialogScript(IDD_FIND)
                                           .Type(IDC_FIND_WHAT, "b%sz")
                                           .Click(kFindNext)
                                           .Type(IDC_FIND_WHAT, "foo")
                                           .Click(kFindNext));
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(m_boxes.Shown()[0].text, "Cannot find string \"b%sz\"");
    EXPECT_EQ(m_boxes.Shown()[0].type & MB_TYPEMASK, MB_OK);
    EXPECT_EQ(run.result, IDOK);
    EXPECT_EQ(Marked(), NormalizeMarkedText("[foo|^] bar"));
}

// Typed as UTF-8, the text is searched in the document's encoding: in Windows-1252 a
// character of the code page as its byte, one it lacks as "?"; the message names it as typed.
TEST_F(FindTest, TheTextIsSearchedInTheDocumentsEncoding)
{
    // The first character decides the encoding: a lone E9 byte is not valid UTF-8, so the document
    // is Windows-1252, while C3 A9 makes it UTF-8. The euro sign is therefore looked for as the
    // byte 80 in the first row and as its three bytes in the last. A null notFound means that a
    // match is expected and no message.
    const struct
    {
        const char* marked;
        const char* typed;
        const char* after;
        const char* notFound;
    } rows[] = {
        {"\xE9| \x80 ?", "\xE2\x82\xAC", "\xE9 [\x80|^] ?", nullptr},
        {"\xE9| \x80 ?", "\xE2\x98\x83", "\xE9 \x80 [?|^]", nullptr},
        {"\xE9| \x80", "\xC3\xBC", "\xE9| \x80", "Cannot find string \"\xC3\xBC\""},
        {"\xC3\xA9| \xE2\x82\xAC", "\xE2\x82\xAC", "\xC3\xA9 [\xE2\x82\xAC|^]", nullptr},
    };
    for (const auto& row : rows)
    {
        ASSERT_TRUE(OpenMarked(row.marked));
        // Boxes add up over the rows, and the count below is for this row alone.
        m_boxes.Clear();
        Find(CDialogScript(IDD_FIND).Type(IDC_FIND_WHAT, row.typed).Click(kFindNext));
        EXPECT_EQ(Marked(), NormalizeMarkedText(row.after)) << row.typed;
        ASSERT_EQ(m_boxes.Shown().size(), row.notFound ? 1u : 0u) << row.typed;
        if (row.notFound)
        {
            EXPECT_EQ(m_boxes.Shown()[0].text, row.notFound);
        }
        CloseAll();
    }
}

TEST_F(FindTest, FindNextIsEnabledExactlyWhileThereIsText)
{
    ASSERT_TRUE(OpenMarked("a|b"));
    // Both flags start as the opposite of what is expected, so an Inspect step that never ran
    // would fail the test.
    bool enabledWithText = false, enabledEmpty = true;
    Find(CDialogScript(IDD_FIND)
             .Type(IDC_FIND_WHAT, "x")
             .Inspect([&](const CScriptedDialogHost& h)
                      { enabledWithText = h.IsControlEnabled(kFindNext); })
             .Type(IDC_FIND_WHAT, "")
             .Inspect([&](const CScriptedDialogHost& h)
                      { enabledEmpty = h.IsControlEnabled(kFindNext); })
             .Click(IDCANCEL));
    EXPECT_TRUE(enabledWithText);
    EXPECT_FALSE(enabledEmpty);
}

TEST_F(FindTest, CancelRemembersWhatWasTyped)
{
    ASSERT_TRUE(OpenMarked("Bar bar |x bar BAR"));
    const ScriptedDialogRun run = Find(CDialogScript(IDD_FIND)
                                           .Type(IDC_FIND_WHAT, "bar")
                                           .Check(IDC_FIND_MATCH_CASE, true)
                                           .Click(IDC_FIND_UP)
                                           .Click(IDCANCEL));
    EXPECT_EQ(run.result, IDCANCEL);
    EXPECT_EQ(Marked(), NormalizeMarkedText("Bar bar |x bar BAR"));
    EXPECT_TRUE(Enabled(ID_EDIT_FIND_NEXT));
    EXPECT_EQ(Stored("FindWhat"), "bar");
    EXPECT_EQ(Stored("MatchCase"), "1");
    EXPECT_EQ(Stored("WholeWord"), "0");
    // From the caret at 8 the upward search selects 4 to 7, and the downward one then selects 10
    // to 13; "Bar" and "BAR" are passed over for their case.
    Apply(Keys("F3")); // upward, case-sensitive
    EXPECT_EQ(Marked(), NormalizeMarkedText("Bar [bar|^] x bar BAR"));
    Apply(Keys("Shift+F3")); // against the remembered direction: downward
    EXPECT_EQ(Marked(), NormalizeMarkedText("Bar bar x [bar|^] BAR"));

    // The next dialog starts from the remembered search, not from the settings.
    m_profile.WriteValue(kFindSection, "FindWhat", "other");
    // The settings now differ from the remembered search, so the values below show which of the
    // two the dialog takes.
    m_profile.WriteValue(kFindSection, "MatchCase", "0");
    const ScriptedDialogRun again = Find(CDialogScript(IDD_FIND).Click(IDCANCEL));
    EXPECT_EQ(again.initial.at(IDC_FIND_WHAT).text, "bar"); // the selection, which is "bar"
    EXPECT_EQ(again.initial.at(IDC_FIND_MATCH_CASE).check, BST_CHECKED);
    EXPECT_EQ(again.initial.at(IDC_FIND_UP).check, BST_CHECKED);
    // Drops the selection, so that the "bar" in the third dialog can come only from the remembered
    // search.
    Apply(Keys("Right"));
    const ScriptedDialogRun third = Find(CDialogScript(IDD_FIND).Click(IDCANCEL));
    EXPECT_EQ(third.initial.at(IDC_FIND_WHAT).text, "bar");
    // Cancelling wrote the remembered text back over "other".
    EXPECT_EQ(Stored("FindWhat"), "bar");
}

TEST_F(FindTest, AnEmptyRememberedTextSelectsNothingWhereACharacterFollows)
{
    // No character follows the caret at the end of the first line, so the empty text matches at
    // the start of the next, before "c": the caret moves and nothing is selected.
    ASSERT_TRUE(OpenMarked("ab|\ncd"));
    Find(CDialogScript(IDD_FIND).Type(IDC_FIND_WHAT, "").Click(IDCANCEL));
    Apply(Keys("F3"));
    EXPECT_EQ(Marked(), NormalizeMarkedText("ab\n|cd"));
}

TEST_F(FindTest, F3ThatFindsNothingSaysSoAndMovesNothing)
{
    ASSERT_TRUE(OpenMarked("a[b|]c"));
    // Cancel remembers the text without searching, so the single box counted below comes from F3.
    Find(CDialogScript(IDD_FIND).Type(IDC_FIND_WHAT, "zz").Click(IDCANCEL));
    Apply(Keys("F3"));
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(m_boxes.Shown()[0].text, "Cannot find string \"zz\"");
    EXPECT_EQ(Marked(), NormalizeMarkedText("a[b|]c"));
}

TEST_F(FindTest, TheSelectionShowsWhileTheDialogIsOpen)
{
    CPerlView* view = OpenMarked("a[b|]c");
    ASSERT_TRUE(view);
    bool shown = false;
    // The flag is read while the dialog is open, as the view goes back to its former state once it
    // closes.
    Find(CDialogScript(IDD_FIND).Inspect([&](const CScriptedDialogHost&)
                                         { shown = view->IsShowingSelectionUnfocused(); }));
    EXPECT_TRUE(shown);
    EXPECT_FALSE(view->IsShowingSelectionUnfocused());
}

TEST_F(FindTest, WordAtTheCaret)
{
    // A caret just behind a word still counts as next to it. A selection need not be a whole word:
    // "oo b" at 1 to 5 is found again at 9 to 13, inside two words.
    const MarkedEditRow rows[] = {
        {"f|oo bar foo", {Command(ID_SEARCH_WORD_DOWN)}, "foo bar [foo|^]"},
        {"foo bar f|oo", {Command(ID_SEARCH_WORD_UP)}, "[foo|^] bar foo"},
        {"foo bar foo|", {Command(ID_SEARCH_WORD_DOWN)}, "[foo|^] bar foo"},
        // Not next to a word: nothing happens.
        {"foo | bar", {Command(ID_SEARCH_WORD_DOWN)}, "foo | bar"},
        // The only occurrence finds itself.
        {"f|oo bar", {Command(ID_SEARCH_WORD_DOWN)}, "[foo|^] bar"},
        // An existing selection is searched as it is.
        {"f[oo b|]ar foo bar", {Command(ID_SEARCH_WORD_DOWN)}, "foo bar f[oo b|^]ar"},
    };
    ExpectRows(rows);
}

TEST_F(FindTest, WordAtTheCaretBecomesTheRememberedText)
{
    // The word search takes match case from the settings, with no dialog opened before it.
    m_profile.WriteValue(kFindSection, "MatchCase", "1");
    ASSERT_TRUE(OpenMarked("Foo foo b|ar foo bar Foo"));
    Apply({Command(ID_SEARCH_WORD_DOWN)});
    EXPECT_EQ(Marked(), NormalizeMarkedText("Foo foo bar foo [bar|^] Foo"));
    EXPECT_EQ(Stored("FindWhat"), "bar");
    EXPECT_TRUE(Enabled(ID_EDIT_FIND_NEXT));
    // Four words back from the end of "bar" at 19 are 16, 12, 8 and 4, the start of the first
    // lower-case "foo". The upward search then passes over "Foo" at 0, wraps, passes over "Foo" at
    // 20 and selects 12 to 15.
    Apply(Keys("Ctrl+Left Ctrl+Left Ctrl+Left Ctrl+Left"));
    Apply({Command(ID_SEARCH_WORD_UP)}); // "foo", case-sensitive, upward: wraps to the last
    EXPECT_EQ(Marked(), NormalizeMarkedText("Foo foo bar [foo|^] bar Foo"));
    // F3 uses the flags of the last dialog: none yet, so downward in any case.
    Apply(Keys("F3"));
    EXPECT_EQ(Marked(), NormalizeMarkedText("Foo foo bar foo bar [Foo|^]"));
    Apply(Keys("F3"));
    EXPECT_EQ(Marked(), NormalizeMarkedText("[Foo|^] foo bar foo bar Foo"));
}
} // namespace
