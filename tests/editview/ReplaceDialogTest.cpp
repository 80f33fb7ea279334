// The Replace dialog in the Perl program on the headless backend: its first values and what it
// stores, the three buttons in both scopes, the selection it restores, Replace All as one Undo, and
// a Replace All over many screens repainting once.

#include "editview/ReplaceDialog.h"
#include "MarkedEditHarness.h"
#include "resources/CommandIds.h"
#include "textview/FindDialog.h"

namespace
{
const std::string kReplaceSection = "Editor/Replace";

struct ReplaceRow
{
    const char* name;
    std::string before;
    CDialogScript script;
    std::string after;
    std::vector<std::string> messages;
    std::string status = {}; // the status bar's text after the script; empty: not looked at
};

class ReplaceTest : public CMarkedEditFixture
{
protected:
    // Each row on a document of its own: the text and marks after the script, and the
    // messages shown.
    template <std::size_t N> void ExpectReplaceRows(const ReplaceRow (&rows)[N])
    {
        for (const ReplaceRow& row : rows)
        {
            m_boxes.Clear();
            EXPECT_EQ(Replace(row.before, row.script), NormalizeMarkedText(row.after)) << row.name;
            EXPECT_EQ(Messages(), row.messages) << row.name;
            if (!row.status.empty())
            {
                EXPECT_EQ(m_pHost->PaneText(0), row.status) << row.name;
            }
            CloseAll();
        }
    }
    // Opens the marked text, runs Replace with the script and returns the marked text after.
    std::string Replace(const std::string& marked, CDialogScript script)
    {
        if (!OpenMarked(marked))
            return "(not opened)";
        m_dialogs.Queue(std::move(script));
        Apply(Keys("Ctrl+H"));
        EXPECT_EQ(m_dialogs.PendingScripts(), 0);
        return Marked();
    }
    static CDialogScript Script(const std::string& what, const std::string& with)
    {
        CDialogScript s(IDD_REPLACE);
        s.Type(IDC_REPLACE_FIND_WHAT, what).Type(IDC_REPLACE_WITH, with);
        return s;
    }
    std::string Stored(const std::string& entry)
    {
        auto it = m_profile.Values().find({kReplaceSection, entry});
        return it == m_profile.Values().end() ? "(none)" : it->second;
    }
    std::vector<std::string> Messages()
    {
        std::vector<std::string> texts;
        for (const ShownMessageBox& box : m_boxes.Shown())
            texts.push_back(box.text);
        return texts;
    }
};

TEST_F(ReplaceTest, FirstValuesAndWhatIsStored)
{
    m_profile.WriteValue(kReplaceSection, "MatchCase", "1");
    m_profile.WriteValue(kReplaceSection, "FindWhat", "old");
    m_profile.WriteValue(kReplaceSection, "ReplaceWith", "new");
    ASSERT_TRUE(OpenMarked("a|b"));
    m_dialogs.Queue(CDialogScript(IDD_REPLACE)
                        .Type(IDC_REPLACE_FIND_WHAT, "typed")
                        .Check(IDC_REPLACE_WHOLE_WORD, true)
                        .Click(IDCANCEL));
    Apply(Keys("Ctrl+H"));
    ASSERT_EQ(m_dialogs.Runs().size(), 1u);
    const ScriptedDialogRun& run = m_dialogs.Runs()[0];
    EXPECT_EQ(run.initial.at(IDC_REPLACE_FIND_WHAT).text, "old");
    EXPECT_EQ(run.initial.at(IDC_REPLACE_WITH).text, "new");
    EXPECT_EQ(run.initial.at(IDC_REPLACE_MATCH_CASE).check, BST_CHECKED);
    EXPECT_EQ(run.initial.at(IDC_REPLACE_WHOLE_WORD).check, BST_UNCHECKED);
    // No selection: the whole file, and the Selection button cannot be chosen.
    EXPECT_EQ(run.initial.at(IDC_REPLACE_WHOLE_FILE).check, BST_CHECKED);
    EXPECT_FALSE(run.initial.at(IDC_REPLACE_SELECTION).bEnabled);
    EXPECT_TRUE(run.initial.at(IDC_REPLACE_FIND_NEXT).bEnabled);
    EXPECT_EQ(Stored("FindWhat"), "typed");
    EXPECT_EQ(Stored("WholeWord"), "1");
    EXPECT_EQ(Stored("MatchCase"), "1");
    EXPECT_EQ(Stored("ReplaceWith"), "new");

    // The next opening starts with what was typed; with a selection, in Selection scope.
    Apply(Keys("Shift+Right"));
    m_dialogs.Queue(CDialogScript(IDD_REPLACE).Type(IDC_REPLACE_FIND_WHAT, "").Click(IDCANCEL));
    Apply(Keys("Ctrl+H"));
    ASSERT_EQ(m_dialogs.Runs().size(), 2u);
    const ScriptedDialogRun& again = m_dialogs.Runs()[1];
    EXPECT_EQ(again.initial.at(IDC_REPLACE_FIND_WHAT).text, "typed");
    EXPECT_EQ(again.initial.at(IDC_REPLACE_SELECTION).check, BST_CHECKED);
    EXPECT_TRUE(again.initial.at(IDC_REPLACE_SELECTION).bEnabled);
    EXPECT_FALSE(again.final.at(IDC_REPLACE_FIND_NEXT).bEnabled); // emptied
    EXPECT_TRUE(again.final.at(IDC_REPLACE_REPLACE).bEnabled);
    EXPECT_TRUE(again.final.at(IDC_REPLACE_ALL).bEnabled);
}

TEST_F(ReplaceTest, Buttons)
{
    const std::string notFound = "Cannot find string \"a\"";
    const ReplaceRow rows[] = {
        {"Find Next finds overlapping matches",
         "|aaa",
         Script("aa", "").Click(IDC_REPLACE_FIND_NEXT).Click(IDC_REPLACE_FIND_NEXT),
         "a[aa|^]",
         {}},
        {"Find Next from the caret, never wrapping",
         "a |a a",
         Script("a", "")
             .Click(IDC_REPLACE_FIND_NEXT)
             .Click(IDC_REPLACE_FIND_NEXT)
             .Click(IDC_REPLACE_FIND_NEXT),
         "a a [a|^]",
         {notFound}},
        {"the first Replace only selects",
         "x a |a a",
         Script("a", "b").Click(IDC_REPLACE_REPLACE),
         "x a [a|^] a",
         {}},
        {"Replace replaces and selects the next",
         "x a |a a",
         Script("a", "bb").Click(IDC_REPLACE_REPLACE).Click(IDC_REPLACE_REPLACE),
         "x a bb [a|^]",
         {}},
        {"Replace All from the caret",
         "a |a a",
         Script("a", "b").Click(IDC_REPLACE_ALL),
         "a b [b|^]",
         {},
         "2 occurrences replaced"},
        {"Replace All with a longer text that holds the search text ends",
         "|a a",
         Script("a", "aa").Click(IDC_REPLACE_ALL),
         "aa [aa|^]",
         {},
         "2 occurrences replaced"},
        {"any case, whole words",
         "|xabc ABC abc",
         Script("abc", "Z").Check(IDC_REPLACE_WHOLE_WORD, true).Click(IDC_REPLACE_ALL),
         "xabc Z [Z|^]",
         {},
         "2 occurrences replaced"},
        {"match case",
         "|abc ABC",
         Script("abc", "Z").Check(IDC_REPLACE_MATCH_CASE, true).Click(IDC_REPLACE_ALL),
         "[Z|^] ABC",
         {},
         "1 occurrence replaced"},
        {"nothing to replace: the box, no count",
         "|abc",
         Script("x", "Z").Click(IDC_REPLACE_ALL),
         "|abc",
         {"Cannot find string \"x\""},
         "Ready"},
        {"an empty search text replaces nothing",
         "|ab",
         Script("", "").Click(IDC_REPLACE_REPLACE).Click(IDC_REPLACE_ALL),
         "|ab",
         {}},
        {"an empty replacement deletes",
         "|a-a",
         Script("a", "").Click(IDC_REPLACE_ALL),
         "-|",
         {},
         "2 occurrences replaced"},
    };
    ExpectReplaceRows(rows);
}

TEST_F(ReplaceTest, SelectionScope)
{
    const ReplaceRow rows[] = {
        // Only inside the selection; afterwards the selection is back, moved by what changed
        // on its first and last lines.
        {"lines 3 to 6",
         "a a\na a\na [a\na a\na a\na a|] a\na a",
         Script("a", "xyz").Click(IDC_REPLACE_ALL),
         "a a\na a\na [xyz\nxyz xyz\nxyz xyz\nxyz xyz|] a\na a",
         {},
         "7 occurrences replaced"},
        {"made leftwards, it comes back leftwards",
         "x [|a a] a",
         Script("a", "bb").Click(IDC_REPLACE_ALL),
         "x [|bb bb] a",
         {},
         "2 occurrences replaced"},
        // Two replacements before the scope's end on its line move it right by two, so that
        // the third match, which now starts before it, is in the scope.
        {"the scope's end moves with the replacements",
         "[ab ab a|]b ab",
         Script("ab", "xyz")
             .Click(IDC_REPLACE_REPLACE)
             .Click(IDC_REPLACE_REPLACE)
             .Click(IDC_REPLACE_REPLACE)
             .Click(IDC_REPLACE_REPLACE),
         "[xyz xyz xyz|] ab",
         {"Cannot find string \"ab\""}},
        // A match that ends the selection stays inside it.
        {"a match at the selection's end",
         "x [foo|] foo",
         Script("foo", "ab").Click(IDC_REPLACE_ALL),
         "x [ab|] foo",
         {},
         "1 occurrence replaced"},
        {"the whole file chosen instead",
         "[a|] a a",
         Script("a", "b").Click(IDC_REPLACE_WHOLE_FILE).Click(IDC_REPLACE_ALL),
         "[b|] b b",
         {},
         "3 occurrences replaced"},
    };
    ExpectReplaceRows(rows);
}

// One Undo takes a whole Replace All back and one Redo does it again, however many matches
// it replaced: far more than the history's limit of records here.
TEST_F(ReplaceTest, ReplaceAllIsOneUndoGroup)
{
    EXPECT_EQ(Replace("|a b a", Script("a", "xy").Click(IDC_REPLACE_ALL)),
              NormalizeMarkedText("xy b [xy|^]"));
    EXPECT_EQ(UndoDescription(), "Replace");
    Apply(Keys("Ctrl+Z"));
    EXPECT_EQ(Marked(), NormalizeMarkedText("a| b a"));
    EXPECT_FALSE(ActiveDoc()->GetBuffer()->CanUndo());
    EXPECT_FALSE(ActiveDoc()->IsModified());
    Apply(Keys("Ctrl+Y"));
    EXPECT_EQ(Marked(), NormalizeMarkedText("xy b xy|"));
    EXPECT_FALSE(ActiveDoc()->GetBuffer()->CanRedo());
    CloseAll();

    // The typed change before it makes room for it, as the oldest group does; the saved
    // text can then no longer be reached.
    std::string text = "|";
    for (int i = 0; i < 100000; ++i)
        text += (i % 3 ? "my $a = \"\t" : "  $a++;") + std::to_string(i) + "\n";
    ASSERT_TRUE(OpenMarked(text));
    CTextBuffer* buffer = ActiveDoc()->GetBuffer();
    Apply({Type("#")});
    auto whole = [&]
    {
        std::string out;
        const int last = buffer->GetLineCount() - 1;
        buffer->GetText(0, 0, last, buffer->GetLineLength(last), out, "\n");
        return out;
    };
    const std::string before = whole();
    m_dialogs.Queue(Script("$a", "$long_name").Click(IDC_REPLACE_ALL).Click(IDCANCEL));
    Apply(Keys("Ctrl+H"));
    const std::string after = whole();
    ASSERT_EQ(after.size(), before.size() + 100000 * 8);
    Apply(Keys("Ctrl+Z"));
    EXPECT_TRUE(whole() == before);
    EXPECT_FALSE(buffer->CanUndo());
    EXPECT_TRUE(ActiveDoc()->IsModified());
    Apply(Keys("Ctrl+Y"));
    EXPECT_TRUE(whole() == after);
    EXPECT_FALSE(buffer->CanRedo());
    EXPECT_TRUE(buffer->CheckInvariants());
}

// Every match off the screen would scroll and repaint; the view holds it all back until the
// end and then repaints once.
TEST_F(ReplaceTest, ReplaceAllRepaintsOnceAtTheEnd)
{
    std::string text = "|";
    for (int i = 0; i < 3000; ++i)
        text += "my $a = 1;\n";
    ASSERT_TRUE(OpenMarked(text));
    CHeadlessWindowHost* host = ActiveViewHost();
    ASSERT_NE(host, nullptr);
    int invalidations = -1, updates = -1, scrolls = -1;
    m_dialogs.Queue(Script("$a", "$b")
                        .Inspect(
                            [&](const CScriptedDialogHost&)
                            {
                                host->m_invalidations.clear();
                                host->m_scrolls.clear();
                                host->m_nUpdateWindowCalls = 0;
                            })
                        .Click(IDC_REPLACE_ALL)
                        .Inspect(
                            [&](const CScriptedDialogHost&)
                            {
                                invalidations = static_cast<int>(host->m_invalidations.size());
                                updates = host->m_nUpdateWindowCalls;
                                scrolls = static_cast<int>(host->m_scrolls.size());
                            })
                        .Click(IDCANCEL));
    Apply(Keys("Ctrl+H"));
    CPerlView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(std::string(view->GetLineChars(2999), 10), "my $b = 1;");
    EXPECT_EQ(view->GetCaretTextPos(), TextPos(5, 2999));
    // The first match's selection, then the whole window once: not one per match (3000).
    EXPECT_LE(invalidations, 3);
    EXPECT_GE(invalidations, 1);
    EXPECT_LE(updates, 1);
    EXPECT_LE(scrolls, 1);
    // The last match is in the window.
    EXPECT_GT(view->GetFirstVisibleLine(), 2999 - view->GetVisibleRows());
}

TEST_F(ReplaceTest, ReadOnlyTextOpensNoDialog)
{
    ASSERT_TRUE(OpenMarked("|a"));
    ActiveDoc()->GetBuffer()->SetReadOnly(true);
    m_dialogs.Queue(Script("a", "b").Click(IDC_REPLACE_ALL));
    Apply(Keys("Ctrl+H"));
    EXPECT_EQ(m_dialogs.PendingScripts(), 1);
    EXPECT_EQ(Marked(), "|a");
}
} // namespace

// The dialog's texts arrive as UTF-8. In a Windows-1252 document they take the code page as
// typing does: a character it lacks is "?" in the text to find and in the replacement, and a
// replacement that puts one in says so in the status bar, once for the press. A UTF-8
// document takes them as they are.
TEST_F(ReplaceTest, TextsTakeTheDocumentsEncoding)
{
#define SNOWMAN "\xE2\x98\x83"
#define EURO "\xE2\x82\xAC"
    struct Row
    {
        const char* name;
        const char* before;
        CDialogScript script;
        const char* after;
        const char* status; // the status bar afterwards; null: as it was
    } rows[] = {
        {"Replace All, 1252", "\xE9|a a", Script("a", EURO SNOWMAN).Click(IDC_REPLACE_ALL),
         "\xE9\x80? [\x80?|^]", "2 occurrences replaced; " SNOWMAN
                                " cannot be written in Windows-1252; inserted ?"},
        {"Replace, 1252", "\xE9|a a",
         Script("a", SNOWMAN).Click(IDC_REPLACE_REPLACE).Click(IDC_REPLACE_REPLACE), "\xE9? [a|^]",
         SNOWMAN " cannot be written in Windows-1252; inserted ?"},
        {"what is found, 1252", "\xE9|\x80?", Script(EURO, "e").Click(IDC_REPLACE_ALL),
         "\xE9[e|^]?", "1 occurrence replaced"},
        {"a character 1252 lacks is found as ?", "\xE9|\x80?",
         Script(SNOWMAN, "e").Click(IDC_REPLACE_ALL), "\xE9\x80[e|^]", "1 occurrence replaced"},
        {"UTF-8", "\xC3\xA9|a\xC3\xA9", Script("\xC3\xA9", SNOWMAN EURO).Click(IDC_REPLACE_ALL),
         "\xC3\xA9"
         "a[" SNOWMAN EURO "|^]",
         "1 occurrence replaced"},
    };
    for (const Row& row : rows)
    {
        ASSERT_TRUE(OpenMarked(row.before)) << row.name;
        m_boxes.Clear();
        m_pFrame->SetMessageText("Ready");
        m_dialogs.Queue(row.script);
        Apply(Keys("Ctrl+H"));
        EXPECT_EQ(Marked(), NormalizeMarkedText(row.after)) << row.name;
        EXPECT_EQ(Messages(), std::vector<std::string>{}) << row.name;
        EXPECT_EQ(m_pHost->PaneText(0), row.status ? row.status : "Ready") << row.name;
        CloseAll();
    }
#undef SNOWMAN
#undef EURO
}

// The remembered texts are kept for documents of either encoding: a Windows-1252 document
// shows "?" for what it cannot hold and leaves the remembered text as it was unless it is
// changed; what it stores comes back whole in a UTF-8 document.
TEST_F(ReplaceTest, RememberedTextsKeepTheirCharactersAcrossEncodings)
{
    const std::string findSection = "Editor/Find";
    m_profile.WriteValue(kReplaceSection, "FindWhat", "\xE2\x98\x83\xC3\xA9");
    m_profile.WriteValue(kReplaceSection, "ReplaceWith", "\xE2\x82\xAC");
    m_profile.WriteValue(findSection, "FindWhat", "\xE2\x98\x83");
    const auto open = [&](const char* marked, int dialog, CDialogScript script)
    {
        EXPECT_TRUE(OpenMarked(marked));
        m_dialogs.Queue(std::move(script));
        Apply(Keys(dialog == IDD_FIND ? "Ctrl+F" : "Ctrl+H"));
        CloseAll();
        return m_dialogs.Runs().back().initial;
    };
    // Windows-1252: shown as it can be, kept as it was.
    auto shown = open("\xE9|", IDD_REPLACE, CDialogScript(IDD_REPLACE).Click(IDCANCEL));
    EXPECT_EQ(shown.at(IDC_REPLACE_FIND_WHAT).text, "?\xC3\xA9");
    EXPECT_EQ(shown.at(IDC_REPLACE_WITH).text, "\xE2\x82\xAC");
    EXPECT_EQ(Stored("FindWhat"), "\xE2\x98\x83\xC3\xA9");
    EXPECT_EQ(Stored("ReplaceWith"), "\xE2\x82\xAC");
    shown = open("\xE9|", IDD_FIND, CDialogScript(IDD_FIND).Click(IDCANCEL));
    EXPECT_EQ(shown.at(IDC_FIND_WHAT).text, "?");
    EXPECT_EQ(m_profile.Values().at({findSection, "FindWhat"}), "\xE2\x98\x83");
    // Changed there, stored as UTF-8, and shown so in a UTF-8 document.
    open("\xE9|", IDD_REPLACE,
         CDialogScript(IDD_REPLACE).Type(IDC_REPLACE_WITH, "\xC3\xA9").Click(IDCANCEL));
    EXPECT_EQ(Stored("ReplaceWith"), "\xC3\xA9");
    shown = open("\xC3\xA9|", IDD_REPLACE, CDialogScript(IDD_REPLACE).Click(IDCANCEL));
    EXPECT_EQ(shown.at(IDC_REPLACE_FIND_WHAT).text, "\xE2\x98\x83\xC3\xA9");
    EXPECT_EQ(shown.at(IDC_REPLACE_WITH).text, "\xC3\xA9");
}
