// Find and Replace with Regular expression checked, in the Perl program on the headless
// backend: the buttons with captures and empty matches, patterns over the document's line
// breaks, the Selection scope, one Undo, the saved file equal to Perl's, F3 and Shift+F3, what
// is remembered, and errors: an invalid pattern or replacement, a runaway pattern, Escape.

#include "MarkedEditHarness.h"
#include "editview/ReplaceDialog.h"
#include "resources/CommandIds.h"
#include "textview/FindDialog.h"

namespace
{
// Replays what a user does in the Replace and Find dialogs and compares the outcome with the
// marked text, message boxes, status bar or saved bytes. A script is queued before the key that
// opens the dialog, since it is played while Apply handles that key. Table rows share one loop
// that opens a new document for each row and closes it afterwards. Tests with large generated
// texts, undo, saving or repeated finds take the same steps by hand and mostly compare the whole
// text instead of the marks.
struct RegexRow
{
    const char* name;
    std::string before;
    CDialogScript script;
    std::string after;
    // The exact texts of the message boxes, in the order shown; an empty list means that none may
    // appear.
    std::vector<std::string> messages;
    const char* status = nullptr; // the status bar afterwards, where it matters
};

class RegexReplaceTest : public CMarkedEditFixture
{
protected:
    void TearDown() override
    {
        // The threshold is static and would outlive a test that changed it. Restoring it here also
        // covers a test that an ASSERT left early.
        CTextView::s_nLongSearchMs = 150;
        CMarkedEditFixture::TearDown();
    }
    // Hides the base class's ExpectRows, so in this fixture the name takes only C arrays of
    // RegexRow, whose length is deduced.
    template <std::size_t N> void ExpectRows(const RegexRow (&rows)[N])
    {
        for (const RegexRow& row : rows)
        {
            // Boxes recorded for an earlier row would otherwise count among this row's messages.
            m_boxes.Clear();
            if (!OpenMarked(row.before))
                continue;
            m_dialogs.Queue(row.script);
            Apply(Keys("Ctrl+H"));
            // A script still pending means that Ctrl+H opened no dialog to take it.
            EXPECT_EQ(m_dialogs.PendingScripts(), 0) << row.name;
            EXPECT_EQ(Marked(), NormalizeMarkedText(row.after)) << row.name;
            EXPECT_EQ(Messages(), row.messages) << row.name;
            if (row.status)
            {
                EXPECT_EQ(m_pHost->PaneText(0), row.status) << row.name;
            }
            CloseAll();
        }
    }
    // The common start of a script, with no button clicked yet. Steps play in order, so a row can
    // append Check(IDC_REPLACE_MATCH_CASE, false) and override the value set here.
    static CDialogScript Script(const std::string& what, const std::string& with)
    {
        CDialogScript s(IDD_REPLACE);
        s.Type(IDC_REPLACE_FIND_WHAT, what)
            .Type(IDC_REPLACE_WITH, with)
            .Check(IDC_REPLACE_MATCH_CASE, true)
            .Check(IDC_REPLACE_REGEX, true);
        return s;
    }
    std::vector<std::string> Messages()
    {
        std::vector<std::string> texts;
        for (const ShownMessageBox& box : m_boxes.Shown())
            texts.push_back(box.text);
        return texts;
    }
    // The document's text without marks, joined by "\n" whatever line breaks the file uses. Needs
    // an active document.
    std::string Whole()
    {
        CTextBuffer* buffer = ActiveDoc()->GetBuffer();
        std::string out;
        const int last = buffer->GetLineCount() - 1;
        // GetText takes line before character, the reverse of TextPos; the end is the last line's
        // length, so that line is included whole.
        buffer->GetText(0, 0, last, buffer->GetLineLength(last), out, "\n");
        return out;
    }
};

TEST_F(RegexReplaceTest, Buttons)
{
    // Only the beginning of the message; a row appends its pattern and the closing quote.
    const std::string notFound = "Cannot find string \"";
    // In the expected texts "|^]" puts the anchor at the caret, at the match's end; without "^" it
    // would be implied at "[". A first Replace with no match selected only selects one: on "f(1)
    // g(2)" two clicks make one replacement, "1f", and leave g(2) selected. The pattern x* matches
    // "ab" emptily at 0, 1 and 2, hence three "-" from four clicks and a single message. In the
    // Selection row the selection ends between "a" and "4", so a4 stays as it is.
    const RegexRow rows[] = {
        {"Replace All with captures",
         "|my $a = 1; my $bc = 22;",
         Script(R"(my \$(\w+) = (\d+))", R"(our \$\U$1\E = $2$2)").Click(IDC_REPLACE_ALL),
         "our $A = 11; [our $BC = 2222|^];",
         {},
         "2 occurrences replaced"},
        {"Find Next goes on from the match's end, not into it",
         "|aaa aa",
         Script("a+", "").Click(IDC_REPLACE_FIND_NEXT).Click(IDC_REPLACE_FIND_NEXT),
         "aaa [aa|^]",
         {}},
        {"Replace replaces with the match's own groups and selects the next",
         "|f(1) g(2)",
         Script(R"((\w)\((\d)\))", "$2$1").Click(IDC_REPLACE_REPLACE).Click(IDC_REPLACE_REPLACE),
         "1f [g(2)|^]",
         {}},
        {"empty matches: ^ on every line, the first one included",
         "|ab\ncd\n\nef",
         Script("^", "# ").Click(IDC_REPLACE_ALL),
         "# ab\n# cd\n# \n[# |^]ef",
         {},
         "4 occurrences replaced"},
        {"empty matches advance: Replace step by step",
         "|ab",
         Script("x*", "-")
             .Click(IDC_REPLACE_REPLACE)
             .Click(IDC_REPLACE_REPLACE)
             .Click(IDC_REPLACE_REPLACE)
             .Click(IDC_REPLACE_REPLACE),
         "-a-b[-|^]",
         {notFound + "x*\""}},
        {"a pattern over the document's line breaks (CR LF here)",
         "|a;\n    b;\nc",
         Script(R"(;\n\s*)", "; ").Click(IDC_REPLACE_ALL),
         "a; b[; |^]c",
         {}},
        {"\\n in a replacement breaks the line",
         "|a, b, c",
         Script(", ", ",\\n").Click(IDC_REPLACE_ALL),
         "a,\nb[,\n|^]c",
         {}},
        {"without Match case, as with /i",
         "|Sub SUB sub",
         Script("sub", "x").Check(IDC_REPLACE_MATCH_CASE, false).Click(IDC_REPLACE_ALL),
         "x x [x|^]",
         {}},
        {"whole word",
         "|cat concat cat.",
         Script("c\\w+", "X").Check(IDC_REPLACE_WHOLE_WORD, true).Click(IDC_REPLACE_ALL),
         "X X [X|^].",
         {}},
        {"UTF-8 characters",
         "|café über",
         Script("(\\w)(\\w+)", "\\u$2$1").Click(IDC_REPLACE_ALL),
         "Aféc [Berü|^]",
         {}},
        {"the Selection scope",
         "a1 [a2\na3 a|]4 a5",
         Script("a(\\d)", "<$1>").Click(IDC_REPLACE_ALL),
         "a1 [<2>\n<3> a|]4 a5",
         {}},
    };
    ExpectRows(rows);
}

TEST_F(RegexReplaceTest, ErrorsChangeNothing)
{
    // With (a+)+$ the first line, 41 times "a", matches at once. On the second, "!" keeps $ from
    // matching, and 40 letters can be split among the nested repeats in 2^39 ways, so the search
    // gives up. The first match is then selected but not replaced.
    const std::string runaway(40, 'a');
    const RegexRow rows[] = {
        {"an invalid pattern: what and where, the dialog stays",
         "|a(b",
         Script("a(b", "x").Click(IDC_REPLACE_ALL).Click(IDC_REPLACE_FIND_NEXT),
         "|a(b",
         {"The regular expression is not valid: missing closing parenthesis at character 3, "
          "marked by <-- HERE in m/a(b <-- HERE /",
          "The regular expression is not valid: missing closing parenthesis at character 3, "
          "marked by <-- HERE in m/a(b <-- HERE /"}},
        {"a replacement naming no group",
         "|ab",
         Script("(?<x>a)", "${y}").Click(IDC_REPLACE_ALL),
         "|ab",
         {"The replacement names ${y}, which is no group of the regular expression."}},
        {"a pattern that backtracks without end",
         "|" + runaway + "a\n" + runaway + "!",
         Script("(a+)+$", "x").Click(IDC_REPLACE_ALL),
         "[" + runaway + "a|^]\n" + runaway + "!", // the first match found, nothing replaced
         {"The regular expression backtracks too much to finish here, and the search stopped. A "
          "possessive quantifier (a++) or an atomic group (?>...) keeps it from trying every "
          "way."}},
    };
    ExpectRows(rows);
    EXPECT_FALSE(ActiveDoc() && ActiveDoc()->IsModified());
}

// A Replace All that runs long stops at Escape, before it has changed anything.
TEST_F(RegexReplaceTest, EscapeStopsALongReplaceAll)
{
    std::string text = "|";
    for (int i = 0; i < 200000; ++i)
        text += "my $x" + std::to_string(i) + " = 1;\n";
    ASSERT_TRUE(OpenMarked(text));
    const std::string before = Whole();
    // At zero the search counts as long from the start, so the test doesn't depend on the
    // machine's speed.
    CTextView::s_nLongSearchMs = 0;
    // Escape is reported at the third poll; the 200000 matches keep the search running until then.
    m_system.m_nEscapeAtPoll = 3;
    m_dialogs.Queue(Script(R"(\$x(\d+))", "$$1").Click(IDC_REPLACE_ALL).Click(IDCANCEL));
    Apply(Keys("Ctrl+H"));
    EXPECT_GE(m_system.m_nPolls, 3);
    // EXPECT_EQ would print both large texts on a failure.
    EXPECT_TRUE(Whole() == before);
    EXPECT_FALSE(ActiveDoc()->IsModified());
    // Stopping by Escape is silent, unlike a search that gives up on backtracking.
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(m_system.m_nWaitCursorShows > 0, true);
}

// One Undo takes back a Replace All of many matches across lines; Redo does it again.
TEST_F(RegexReplaceTest, ReplaceAllIsOneUndo)
{
    std::string text = "|";
    for (int i = 0; i < 20000; ++i)
        text += "sub f" + std::to_string(i) + " {\n    return " + std::to_string(i) + ";\n}\n";
    ASSERT_TRUE(OpenMarked(text));
    const std::string before = Whole();
    m_dialogs.Queue(
        Script(R"(\{\n\s+return (\d+);\n\})", "{ $1 }").Click(IDC_REPLACE_ALL).Click(IDCANCEL));
    Apply(Keys("Ctrl+H"));
    const std::string after = Whole();
    // Each "sub f0 {", "return 0;", "}" becomes one line. Two such lines of 12 characters and the
    // break between them make 25.
    EXPECT_EQ(after.substr(0, 25), "sub f0 { 0 }\nsub f1 { 1 }");
    // The 20000 subs now take one line each, and the final "\n" leaves an empty last line.
    EXPECT_EQ(ActiveDoc()->GetBuffer()->GetLineCount(), 20001);
    EXPECT_EQ(UndoDescription(), "Replace");
    Apply(Keys("Ctrl+Z"));
    EXPECT_TRUE(Whole() == before);
    // Undo has to bring back the unmodified state as well as the text.
    EXPECT_FALSE(ActiveDoc()->IsModified());
    Apply(Keys("Ctrl+Y"));
    EXPECT_TRUE(Whole() == after);
    EXPECT_TRUE(ActiveDoc()->GetBuffer()->CheckInvariants());
}

// The saved bytes of a Replace All equal `perl -pe` of the file, in a file with UNIX line
// breaks and one with DOS ones.
TEST_F(RegexReplaceTest, SavedFileEqualsPerl)
{
    for (const char* br : {"\n", "\r\n"})
    {
        std::string original;
        for (int i = 0; i < 50; ++i)
            original +=
                "my ($a" + std::to_string(i) + ", $b) = (f(" + std::to_string(i) + "), 'x');" + br;
        const std::string path = WriteFile("perl-model.pl", original);
        // Perl needs its own copy, because saving the document overwrites the first file.
        const std::string in = WriteFile("perl-in.pl", original);
        // OpenMarked would write the text with CR LF, so the file is opened directly to keep the
        // breaks under test.
        ASSERT_TRUE(OpenDoc(path));
        m_dialogs.Queue(Script(R"(\$(\w+), \$(\w+))", R"(\$$2, \$\u$1)")
                            .Click(IDC_REPLACE_ALL)
                            .Click(IDCANCEL));
        Apply(Keys("Ctrl+H"));
        ASSERT_TRUE(ActiveDoc()->DoFileSave());
        // The same pattern and replacement as in the dialog: "($a0, $b)" becomes "($b, $A0)".
        const std::string script = WriteFile("s.pl", "s/\\$(\\w+), \\$(\\w+)/\\$$2, \\$\\u$1/g;\n");
        const std::string out = (m_dir / "perl-out.pl").string();
        // Needs perl on the path; a nonzero exit ends the test before the files are compared.
        ASSERT_EQ(std::system(("perl -p " + script + " < " + in + " > " + out).c_str()), 0);
        EXPECT_EQ(ReadFile(path), ReadFile(out)) << (br[0] == '\r' ? "DOS" : "UNIX");
        CloseAll();
    }
}

TEST_F(RegexReplaceTest, FindDialogAndF3)
{
    ASSERT_TRUE(OpenMarked("|sub a {}\n\nsub bc {}\nsub d {}"));
    // \w{2,} passes over "sub a" and "sub d", so "sub bc" is the only match, and F3 has to wrap
    // round to it.
    m_dialogs.Queue(CDialogScript(IDD_FIND)
                        .Type(IDC_FIND_WHAT, R"(sub (\w{2,}))")
                        .Check(IDC_FIND_REGEX, true)
                        .Click(IDOK));
    Apply(Keys("Ctrl+F"));
    EXPECT_EQ(Marked(), NormalizeMarkedText("sub a {}\n\n[sub bc|^] {}\nsub d {}"));
    EXPECT_EQ(m_profile.Values().at({"Editor/Find", "Regex"}), "1");
    // F3 wraps to the same match; an empty pattern match (^) steps from line to line.
    Apply(Keys("F3"));
    EXPECT_EQ(Marked(), NormalizeMarkedText("sub a {}\n\n[sub bc|^] {}\nsub d {}"));
    EXPECT_TRUE(Messages().empty());

    // The script doesn't touch the regex box: "^$" finds the empty line only because the box
    // stayed checked from the dialog before.
    m_dialogs.Queue(CDialogScript(IDD_FIND).Type(IDC_FIND_WHAT, "^$").Click(IDOK));
    Apply(Keys("Ctrl+F"));
    EXPECT_EQ(Marked(), NormalizeMarkedText("sub a {}\n|\nsub bc {}\nsub d {}"));
    m_dialogs.Queue(CDialogScript(IDD_FIND).Type(IDC_FIND_WHAT, "^").Click(IDOK));
    Apply(Keys("Ctrl+F")); // the empty match at the caret counts for the dialog
    EXPECT_EQ(Marked(), NormalizeMarkedText("sub a {}\n|\nsub bc {}\nsub d {}"));
    Apply(Keys("F3")); // but not for F3, which moves on
    EXPECT_EQ(Marked(), NormalizeMarkedText("sub a {}\n\n|sub bc {}\nsub d {}"));
    // The first F3 goes to the start of "sub d", the second wraps to the first line.
    Apply(Keys("F3 F3"));
    EXPECT_EQ(Marked(), NormalizeMarkedText("|sub a {}\n\nsub bc {}\nsub d {}"));
    Apply(Keys("Shift+F3"));
    EXPECT_EQ(Marked(), NormalizeMarkedText("sub a {}\n\nsub bc {}\n|sub d {}"));
    Apply(Keys("Shift+F3"));
    EXPECT_EQ(Marked(), NormalizeMarkedText("sub a {}\n\n|sub bc {}\nsub d {}"));
    // The next Find starts with the check box as it was left.
    m_dialogs.Queue(CDialogScript(IDD_FIND).Click(IDCANCEL));
    Apply(Keys("Ctrl+F"));
    // The initial state is what the controls held when the dialog opened, before the script did
    // anything.
    EXPECT_EQ(m_dialogs.Runs().back().initial.at(IDC_FIND_REGEX).check, BST_CHECKED);

    // An invalid pattern: the dialog says so and stays open for another try.
    m_boxes.Clear();
    // The second Type replaces "[a" rather than adding to it, and its OK works only if the dialog
    // survived the error.
    m_dialogs.Queue(CDialogScript(IDD_FIND)
                        .Type(IDC_FIND_WHAT, "[a")
                        .Click(IDOK)
                        .Type(IDC_FIND_WHAT, "d")
                        .Click(IDOK));
    Apply(Keys("Ctrl+F"));
    ASSERT_EQ(Messages().size(), 1u);
    // Compares just the beginning of the message, leaving the reported position open.
    EXPECT_EQ(Messages()[0].rfind("The regular expression is not valid: missing terminating ]", 0),
              0u);
    // The search went on from the caret before "sub bc {}", which has no "d", to the one in the
    // last line.
    EXPECT_EQ(Marked(), NormalizeMarkedText("sub a {}\n\nsub bc {}\nsub [d|^] {}"));
}
} // namespace
