// The Perl view on the headless framework: what its initial update takes from the document
// and the profile, its colouring, the two status panes, Go To, Set Tabs and the context menu.

#include <map>
#include <memory>
#include <vector>

#include "PerlDocViewHarness.h"
#include "perl/PerlParser.h"
#include "platform/headless/HeadlessDC.h"

namespace
{
class PerlViewTest : public CPerlFixture
{
protected:
    // A new document holding text (lines separated by "\n").
    CPerlDoc* NewDocWith(const std::string& text)
    {
        CPerlDoc* doc = NewDoc();
        // Null is handed back so that the caller's ASSERT_NE ends the test; a fatal assertion
        // cannot stand here, as it needs a function returning void.
        if (!doc)
            return nullptr;
        int endLine = 0;
        int endChar = 0;
        // Inserted text breaks lines only at CR and CR LF.
        std::string crlf;
        for (char c : text)
            crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        doc->m_buffer.InsertText(nullptr, 0, 0, crlf.c_str(), endLine, endChar);
        // Must follow the insertion, so that the document starts the test unmodified with the text
        // already in it.
        doc->SetModifiedFlag(false);
        return doc;
    }
    std::string StoredTabs()
    {
        // A missing value reads as "(none)", which keeps it apart from a stored empty string.
        auto value = m_profile.ReadValue("Settings", "TabStops");
        return value ? *value : "(none)";
    }
    static const std::string& RangeMessage(int lowest, int highest)
    {
        // The static string keeps the returned reference valid, but the next call overwrites it:
        // compare one message before asking for another.
        static std::string s;
        s = "Please enter an integer between " + std::to_string(lowest) + " and " +
            std::to_string(highest) + ".";
        return s;
    }
};

// Each row opens a new document on one stored value. The row without a value has to stay first,
// since nothing removes a value once it is written. The last row leaves a refused number in the
// profile, so the final check shows that falling back to 4 does not replace it.
TEST_F(PerlViewTest, InitialUpdateTakesBufferFontAndStoredTabWidth)
{
    // A stored value outside 1 … 16 is taken as the default.
    const std::pair<const char*, int> stored[] = {
        {nullptr, 4}, {"8", 8},  {"1", 1}, {"16", 16},        {"0", 4},
        {"17", 4},    {"-3", 4}, {"x", 4}, {"2147483647", 4},
    };
    for (const auto& [value, expected] : stored)
    {
        if (value)
            m_profile.WriteValue("Settings", "TabStops", value);
        CPerlDoc* doc = NewDoc();
        ASSERT_NE(doc, nullptr);
        CPerlView* view = ActiveView();
        ASSERT_NE(view, nullptr);
        // The row's stored value is printed on failure, as all rows share this line.
        EXPECT_EQ(view->GetTabWidth(), expected) << (value ? value : "none");
        EXPECT_EQ(view->GetBuffer(), doc->GetBuffer());
        EXPECT_EQ(view->FindTextBuffer(), doc->GetBuffer());
        EXPECT_EQ(view->GetDocument(), doc);
        EXPECT_STREQ(view->GetBaseFont().lfFaceName, "Courier");
        EXPECT_EQ(view->GetBaseFont().lfHeight, 10);
    }
    // Reading never writes.
    EXPECT_EQ(StoredTabs(), "2147483647");
}

// The expected blocks come from calling ParsePerlLine directly with the same starting cookie as
// the view, so this test holds the view to the parser and does not judge the parser's own colours.
TEST_F(PerlViewTest, ColoursAreThePerlParsers)
{
    // The first line ends at a backslash inside an open string, so the second is coloured rightly
    // only if the cookie is carried over.
    const char* lines[] = {"print \"a;\\", "b\" # c", "my $x = 0x1F + 12; /* x", "*/ sub f {}"};
    std::string text;
    for (const char* line : lines)
        text += std::string(line) + "\n";
    // The shallow colourer, chosen in the View menu.
    m_profile.WriteValue("Settings", "AccurateColouring", "0");
    ASSERT_NE(NewDocWith(text), nullptr);
    CPerlView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    ParseCookie cookie = 0;
    for (int i = 0; i < 4; ++i)
    {
        const int length = static_cast<int>(std::strlen(lines[i]));
        // Both colourers write through a bare pointer and are told no capacity, so the room must
        // be there beforehand. The first line has 10 characters and gets 3 * 10 + 2 = 32 blocks.
        std::vector<TextBlock> expected(3 * length + 2);
        std::vector<TextBlock> actual(3 * length + 2);
        int expectedCount = 0;
        int actualCount = 0;
        const ParseCookie next =
            ParsePerlLine(cookie, lines[i], length, expected.data(), expectedCount);
        EXPECT_EQ(view->ColorizeLine(cookie, i, actual.data(), actualCount), next) << i;
        // Fatal, because the loop below compares the two lists index by index and means nothing
        // when their lengths differ.
        ASSERT_EQ(actualCount, expectedCount) << i;
        for (int r = 0; r < actualCount; ++r)
        {
            EXPECT_EQ(actual[r].start, expected[r].start) << i << ":" << r;
            EXPECT_EQ(actual[r].color, expected[r].color) << i << ":" << r;
        }
        // The cookie the view reports for the line's end must equal the one returned by colouring
        // it; that cookie then starts the next line.
        EXPECT_EQ(view->GetLineEndCookie(i), next) << i;
        cookie = next;
    }
    // The string opened on line 0 runs on into line 1 after its backslash.
    EXPECT_EQ(view->GetLineEndCookie(0), CookieDoubleQuoted);
}

// The stored scheme colours what either colourer finds: the same line, drawn by the shallow
// and the accurate colourer, shows Dark's colours for each kind of token.
TEST_F(PerlViewTest, BothColourersPaintInTheStoredScheme)
{
    // Written once before the loop, so that the views of both colourers start from the same stored
    // scheme.
    m_profile.WriteValue("Settings", "ColorScheme", "1");
    for (const char* accurate : {"0", "1"})
    {
        // Names the colourer in a failure: "0" is the shallow one, "1" the accurate one.
        SCOPED_TRACE(accurate);
        m_profile.WriteValue("Settings", "AccurateColouring", accurate);
        ASSERT_NE(NewDocWith("print 12, 'x'; # c\n"), nullptr);
        CPerlView* view = ActiveView();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->GetColorScheme(), ColorSchemeId::Dark);
        auto log = std::make_shared<CHeadlessDrawLog>();
        CHeadlessDC dc(log, CSize(8, 16));
        view->DrawLine(&dc, CRect(20, 0, 640, 16), 0);
        // Keyed by the exact text of a draw call, so a token is found only if it was drawn alone
        // and whole, the quotes of 'x' included. A token drawn together with its neighbour leaves
        // its key missing, and the lookup then yields 0 instead of a colour.
        std::map<std::string, COLORREF> inkOf;
        for (const CHeadlessDrawCall& c : log->calls)
            if (c.kind == CHeadlessDrawCall::Text)
            {
                inkOf[c.text] = c.color;
                EXPECT_EQ(c.back, SchemeColor(ColorSchemeId::Dark, ColorBackground, {}));
            }
        auto dark = [](int index) { return SchemeColor(ColorSchemeId::Dark, index, {}); };
        EXPECT_EQ(inkOf["print"], dark(ColorKeyword));
        EXPECT_EQ(inkOf["12"], dark(ColorNumber));
        EXPECT_EQ(inkOf["'x'"], dark(ColorString));
        EXPECT_EQ(inkOf["# c"], dark(ColorComment));
    }
}

// The text makes four lines, the last two empty. TextPos(2, 1) is the third position on the second
// line and reads "Ln 2, Col 3".
TEST_F(PerlViewTest, CaretPaneCountsCharactersFromOne)
{
    // A width of 8 tells the two ways of counting apart: after the tab, counting by width would
    // show Col 9, not Col 2.
    m_profile.WriteValue("Settings", "TabStops", "8");
    ASSERT_NE(NewDocWith("\tx\nab\n\n"), nullptr);
    CPerlView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Pane(kCaretPane), "Ln 1, Col 1");
    // A tab counts as one character whatever its width.
    view->MoveCaretTo(TextPos(1, 0));
    EXPECT_EQ(Pane(kCaretPane), "Ln 1, Col 2");
    view->MoveCaretTo(TextPos(2, 1));
    EXPECT_EQ(Pane(kCaretPane), "Ln 2, Col 3");
    view->MoveCaretTo(TextPos(0, 3));
    EXPECT_EQ(Pane(kCaretPane), "Ln 4, Col 1");
    EXPECT_TRUE(m_pHost->StatusBar()->enabled[kCaretPane]);
}

TEST_F(PerlViewTest, LineEndingPaneFollowsTheBufferAtOnce)
{
    ASSERT_NE(NewDoc(), nullptr);
    EXPECT_EQ(Pane(kCrlfPane), "UNIX");
    ASSERT_NE(OpenDoc(WriteFile("d.pl", "a\r\nb\r\n")), nullptr);
    EXPECT_EQ(Pane(kCrlfPane), "DOS");
    // Kept in a variable because its buffer is changed directly at the end of the test.
    CPerlDoc* mac = OpenDoc(WriteFile("m.pl", "a\rb\r"));
    ASSERT_NE(mac, nullptr);
    EXPECT_EQ(Pane(kCrlfPane), "MAC");

    // The command works on the document opened last, the one with bare CR line ends, and the
    // scripted choice turns it to UNIX.
    m_dialogs.Queue(CDialogScript(121).Click(1009).Click(kDialogOkId));
    Click(ID_CONVERT_LINE_ENDINGS);
    // Read straight from the host with nothing run in between, so the pane must already be right
    // when the command returns.
    EXPECT_EQ(m_pHost->PaneText(kCrlfPane), "UNIX");

    // A style without a name shows nothing, and the pane stays enabled.
    mac->m_buffer.SetLineEndingStyle(CrlfDetect);
    EXPECT_EQ(Pane(kCrlfPane), "");
    EXPECT_TRUE(m_pHost->StatusBar()->enabled[kCrlfPane]);
}

TEST_F(PerlViewTest, GotoProposesTheCaretLineAndChecksTheRange)
{
    // No line break at the end, so there are exactly five lines and 6 is the first number too
    // high.
    ASSERT_NE(NewDocWith("l1\nl2\nl3\nl4\nl5"), nullptr);
    CPerlView* view = ActiveView();
    ASSERT_NE(view, nullptr);

    // Cancel: nothing moves. The caret's line is proposed.
    view->MoveCaretTo(TextPos(1, 2));
    m_dialogs.Queue(CDialogScript(130).Type(1000, "5").Click(kDialogCancelId));
    Click(ID_GOTO_LINE);
    ASSERT_EQ(m_dialogs.Runs().size(), 1u);
    EXPECT_EQ(m_dialogs.Runs()[0].initial.at(1000).text, "3");
    EXPECT_EQ(view->GetCaretTextPos(), TextPos(1, 2));

    // 0 and one past the last line keep the dialog open with the range message, which names
    // the line count; 4 then goes to line 4.
    bool bOpenAfterZero = false;
    bool bOpenAfterHigh = false;
    // The whole script plays inside one dialog run, during the Click below. The Inspect steps look
    // at the dialog right after each refused OK, when Ended() must still be false; afterwards it
    // would be too late to tell.
    m_dialogs.Queue(CDialogScript(130)
                        .Type(1000, "0")
                        .Click(kDialogOkId)
                        .Inspect([&](const CScriptedDialogHost& h) { bOpenAfterZero = !h.Ended(); })
                        .Type(1000, "6")
                        .Click(kDialogOkId)
                        .Inspect([&](const CScriptedDialogHost& h) { bOpenAfterHigh = !h.Ended(); })
                        .Type(1000, "4")
                        .Click(kDialogOkId));
    Click(ID_GOTO_LINE);
    EXPECT_TRUE(bOpenAfterZero);
    EXPECT_TRUE(bOpenAfterHigh);
    // One box for each refused number; the accepted 4 adds none.
    ASSERT_EQ(m_boxes.Shown().size(), 2u);
    EXPECT_EQ(m_boxes.Shown()[0].text, RangeMessage(1, 5));
    EXPECT_EQ(m_boxes.Shown()[1].text, RangeMessage(1, 5));
    EXPECT_EQ(m_dialogs.Runs()[1].result, IDOK);
    EXPECT_EQ(view->GetCaretTextPos(), TextPos(0, 3));
    TextPos start;
    TextPos end;
    // Start and end must coincide: the jump leaves no selection behind.
    view->GetOrderedSelection(start, end);
    EXPECT_EQ(start, TextPos(0, 3));
    EXPECT_EQ(end, TextPos(0, 3));

    // The last line is the highest accepted number.
    view->MoveCaretTo(TextPos(1, 0));
    m_dialogs.Queue(CDialogScript(130).Type(1000, "5").Click(kDialogOkId));
    Click(ID_GOTO_LINE);
    EXPECT_EQ(view->GetCaretTextPos(), TextPos(0, 4));
    EXPECT_EQ(m_boxes.Shown().size(), 2u);
}

// Guards against line numbers cut to 16 bits anywhere on the way: 70001 would become 70001 - 65536
// = 4465.
TEST_F(PerlViewTest, GotoReachesLinesBeyond65500)
{
    std::string text;
    for (int i = 0; i < 70000; ++i)
        text += "1;\n";
    ASSERT_NE(NewDocWith(text), nullptr); // 70001 lines: the last one is empty
    CPerlView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    m_dialogs.Queue(CDialogScript(130)
                        .Type(1000, "70002")
                        .Click(kDialogOkId)
                        .Type(1000, "70001")
                        .Click(kDialogOkId));
    Click(ID_GOTO_LINE);
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(m_boxes.Shown()[0].text, RangeMessage(1, 70001));
    EXPECT_EQ(view->GetCaretTextPos(), TextPos(0, 70000));
    m_dialogs.Queue(CDialogScript(130).Type(1000, "65501").Click(kDialogOkId));
    Click(ID_GOTO_LINE);
    EXPECT_EQ(view->GetCaretTextPos(), TextPos(0, 65500));
    // Coming from far below, the target line ends up as the top row.
    EXPECT_EQ(view->GetFirstVisibleLine(), 65500);
}

TEST_F(PerlViewTest, JumpToLineScrollsAndRefusesWithoutABuffer)
{
    CPerlView detached;
    // 0 is a line that every buffer in these tests has, so the refusal can only come from the
    // missing buffer.
    EXPECT_FALSE(detached.JumpToLine(0));

    std::string text;
    for (int i = 0; i < 300; ++i)
        text += "line\n";
    ASSERT_NE(NewDocWith(text), nullptr);
    CPerlView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    // A refused line leaves the caret where it was.
    EXPECT_FALSE(view->JumpToLine(-1));
    EXPECT_EQ(view->GetCaretTextPos(), TextPos(0, 0));
    ASSERT_TRUE(view->JumpToLine(200));
    EXPECT_EQ(view->GetCaretTextPos(), TextPos(0, 200));
    // With the next check: first row <= 200 < first row + visible rows. The line has to be in
    // sight, but its place in the window is left open.
    EXPECT_LE(view->GetFirstVisibleLine(), 200);
    EXPECT_GT(view->GetFirstVisibleLine() + view->GetVisibleRows(), 200);
    ASSERT_TRUE(view->JumpToLine(0));
    EXPECT_EQ(view->GetFirstVisibleLine(), 0);
}

// Two views are open, and the command reaches the second, which is active. The new width applies
// to that view and to the profile, while the first keeps the 4 it was created with.
TEST_F(PerlViewTest, SetTabsStoresTheWidthForTheNextView)
{
    ASSERT_NE(NewDocWith("\tx"), nullptr);
    CPerlView* first = ActiveView();
    ASSERT_NE(NewDoc(), nullptr);
    CPerlView* second = ActiveView();
    ASSERT_NE(first, second);

    // Cancel writes nothing; 0 and 17 are refused with the range message.
    m_dialogs.Queue(CDialogScript(1010).Type(1004, "8").Click(kDialogCancelId));
    Click(ID_SET_TABS);
    // Nothing is stored yet, so the dialog proposes the default width.
    EXPECT_EQ(m_dialogs.Runs()[0].initial.at(1004).text, "4");
    EXPECT_EQ(StoredTabs(), "(none)");
    m_dialogs.Queue(CDialogScript(1010)
                        .Type(1004, "0")
                        .Click(kDialogOkId)
                        .Type(1004, "17")
                        .Click(kDialogOkId)
                        .Type(1004, "8")
                        .Click(kDialogOkId));
    Click(ID_SET_TABS);
    ASSERT_EQ(m_boxes.Shown().size(), 2u);
    EXPECT_EQ(m_boxes.Shown()[0].text, RangeMessage(1, 16));
    EXPECT_EQ(second->GetTabWidth(), 8);
    EXPECT_EQ(first->GetTabWidth(), 4);
    EXPECT_EQ(StoredTabs(), "8");

    // A view created after the change picks the stored 8 up from the profile.
    ASSERT_NE(NewDoc(), nullptr);
    EXPECT_EQ(ActiveView()->GetTabWidth(), 8);
    // The edges of the range are accepted.
    for (const char* width : {"1", "16"})
    {
        m_dialogs.Queue(CDialogScript(1010).Type(1004, width).Click(kDialogOkId));
        Click(ID_SET_TABS);
        EXPECT_EQ(StoredTabs(), width);
        EXPECT_EQ(ActiveView()->GetTabWidth(), std::stoi(width));
    }
    EXPECT_EQ(first->GetTabWidth(), 4);
}

TEST_F(PerlViewTest, ContextMenuShowsMenu122AtTheMouse)
{
    ASSERT_NE(NewDocWith("a\nb\nc"), nullptr);
    CPerlView* view = ActiveView();
    CHeadlessWindowHost* host = ActiveViewHost();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(host, nullptr);
    // Set apart from the point passed to OnContextMenu, so that the recorded position shows which
    // of the two was used.
    host->m_cursorPos = CPoint(30, 40);

    // The position the message carries is not used.
    view->OnContextMenu(view, CPoint(1, 2));
    ASSERT_EQ(m_menus.Shown().size(), 1u);
    const ShownPopupMenu& shown = m_menus.Shown()[0];
    EXPECT_EQ(shown.pt, CPoint(30, 40));
    EXPECT_EQ(shown.flags, TPM_RIGHTBUTTON);
    EXPECT_EQ(shown.owner, view);
    // In menu order, with 0 standing for a separator. The indexes used further down count
    // separators too: 7 is Go To, 11 Paste, and 13 to 15 are Set Font, Set Tabs and the line
    // endings.
    const UINT ids[] = {ID_GOTO_DEFINITION, ID_OPEN_MODULE, ID_PERL_DOCUMENTATION, 0,
                        ID_TOGGLE_BOOKMARK, ID_DEBUG_TOGGLE_BREAKPOINT,
                        ID_DEBUG_BREAKPOINT_CONDITION, ID_GOTO_LINE, 0, ID_EDIT_CUT,
                        ID_EDIT_COPY, ID_EDIT_PASTE, 0, ID_SET_FONT,
                        ID_SET_TABS, ID_CONVERT_LINE_ENDINGS};
    // Fatal, because the loop below indexes the items by this list's length.
    ASSERT_EQ(shown.popup.items.size(), std::size(ids));
    for (std::size_t i = 0; i < std::size(ids); ++i)
    {
        const CMenuItem& item = shown.popup.items[i];
        EXPECT_EQ(item.kind == MenuItemKind::Separator, ids[i] == 0) << i;
        if (ids[i] != 0)
        {
            EXPECT_EQ(item.id, ids[i]) << i;
        }
    }
    EXPECT_EQ(shown.popup.items[7].text, "&Goto...\tCtrl+G");
    // States come from the view's route: what nothing answers yet is greyed.
    auto grayed = [&](std::size_t i) { return (shown.popup.items[i].flags & MIF_GRAYED) != 0; };
    EXPECT_FALSE(grayed(7));
    EXPECT_FALSE(grayed(13));
    EXPECT_FALSE(grayed(14));
    EXPECT_FALSE(grayed(15));
    EXPECT_TRUE(grayed(11)); // Paste: no handler yet

    // The chosen command goes to the view (Go To) or on to its document (Set Font).
    m_menus.QueueChoice(ID_GOTO_LINE);
    m_dialogs.Queue(CDialogScript(130).Type(1000, "2").Click(kDialogOkId));
    view->OnContextMenu(view, CPoint());
    EXPECT_EQ(view->GetCaretTextPos(), TextPos(0, 1));
    m_menus.QueueChoice(ID_SET_FONT);
    m_common.QueueFontCancel();
    view->OnContextMenu(view, CPoint());
    EXPECT_EQ(m_common.FontDialogs().size(), 1u);
    // A greyed item does nothing; neither does dismissing the menu.
    m_menus.QueueChoice(ID_EDIT_PASTE);
    view->OnContextMenu(view, CPoint());
    // No choice is queued for this one, which counts as dismissing the menu.
    view->OnContextMenu(view, CPoint());
    // Five menus: the plain one, Go To, Set Font, the greyed Paste and the dismissed one.
    EXPECT_EQ(m_menus.Shown().size(), 5u);
    // Only Go To ran a scripted dialog; the font dialog is recorded separately.
    EXPECT_EQ(m_dialogs.Runs().size(), 1u);
}
} // namespace
