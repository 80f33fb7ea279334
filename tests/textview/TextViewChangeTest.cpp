/*
 * Edits a text buffer directly and checks that the attached views follow: their parser states per
 * line (the cookies), line widths, caret and selection, scroll bars and repaint requests. Most
 * tests first fill the caches and set positions, then clear what the headless window has recorded,
 * so that only the effects of the edit are counted. An edit updates the views during the buffer
 * call, so the results are read right after it. CheckInvariants closes many tests by comparing the
 * view's caches with a recomputation. The last test does this for random edits and also compares
 * the painting with that of a newly attached view.
 */
#include "textview/TextView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "../textbuffer/BufferTestSupport.h"
#include "ViewHarness.h"

namespace
{
using CPerlHarness = CViewHarness<CPerlProbeView>;

void ExpectCookies(CTextView& view, int count, int validUpTo)
{
    ASSERT_EQ(view.GetCookieCount(), count);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(view.GetCookieEntry(i) != ParseCookieUnknown, i < validUpTo) << "entry " << i;
}
} // namespace

TEST(TextViewChange, TypingOnALineRepaintsItsRowAndMovesPositions)
{
    CPerlHarness h(NumberedLines(100));
    // Asking for the last line's state makes the view parse all lines, so the whole cache is known
    // before the edit.
    h.view.GetLineEndCookie(99);
    std::vector<ParseCookie> before;
    for (int i = 0; i < 10; ++i)
        before.push_back(h.view.GetCookieEntry(i));
    // TextPos takes the column first and the line second. The four positions lie after the
    // insertion point (2, 10), before it, on the next line and exactly on it.
    h.view.m_posCaret = TextPos(5, 10);
    h.view.m_posSelStart = TextPos(1, 10);
    h.view.m_posSelEnd = TextPos(3, 11);
    h.view.m_posAnchor = TextPos(2, 10);
    h.host.Clear();

    int endLine = 0;
    int endChar = 0;
    ASSERT_TRUE(h.buffer.InsertTextNoUndo(nullptr, 10, 2, "xy", endLine, endChar));

    // The line's state came back: the states stay known as far as the window shows.
    ExpectCookies(h.view, 100, 30);
    // The window is 480 pixels high with rows of 16, which gives the 30 known states above. The
    // lines before the edit must keep the very same states.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(h.view.GetCookieEntry(i), before[static_cast<std::size_t>(i)]);
    EXPECT_EQ(h.view.GetExpandedLengthEntry(10), 9);
    // Two characters went in at column 2, so the caret at column 5 moves to 7. A position exactly
    // at the insertion point, like the anchor, stays in front of the new text.
    EXPECT_EQ(h.view.m_posCaret, TextPos(7, 10));
    EXPECT_EQ(h.view.m_posSelStart, TextPos(1, 10));
    EXPECT_EQ(h.view.m_posSelEnd, TextPos(3, 11));
    EXPECT_EQ(h.view.m_posAnchor, TextPos(2, 10));
    ASSERT_EQ(h.host.m_invalidations.size(), 1u);
    // Row 10 covers y from 160 to 176.
    EXPECT_EQ(h.host.m_invalidations[0].rect, CRect(0, 160, 640, 176));
    // The line count is the same, so the vertical bar is left alone. The widest line grew from 7
    // columns to 9, so the horizontal one is set once.
    EXPECT_EQ(h.host.m_nSetScrollInfoCalls[SB_VERT], 0);
    EXPECT_EQ(h.host.m_nSetScrollInfoCalls[SB_HORZ], 1);
    std::string why;
    EXPECT_TRUE(h.view.CheckInvariants(&why)) << why;
}

TEST(TextViewChange, DeletingLinesShrinksTheCachesAndPullsPositionsUp)
{
    // Widths run 1 to 7 and repeat every seven lines. The edit below shifts lines by ten, no
    // multiple of seven, so an entry left in its old place shows up as a wrong width.
    std::vector<std::string> lines;
    for (int i = 0; i < 100; ++i)
        lines.push_back(std::string(static_cast<std::size_t>(i % 7 + 1), 'a' + i % 26));
    CPerlHarness h(JoinLines(lines));
    h.view.GetLineEndCookie(99);
    EXPECT_EQ(h.view.GetLongestLineColumns(), 7);
    h.view.ScrollVertTo(30, true);
    h.view.m_posCaret = TextPos(3, 50);
    h.view.m_posSelStart = TextPos(2, 15);
    h.view.m_posSelEnd = TextPos(1, 5);
    h.host.Clear();

    ASSERT_TRUE(h.buffer.DeleteTextNoUndo(nullptr, 10, 0, 20, 0));

    // Unlike typing within a line, removing lines leaves the states known only above the edit.
    ExpectCookies(h.view, 90, 10);
    EXPECT_EQ(h.view.GetExpandedLengthCount(), 90);
    EXPECT_EQ(h.view.GetExpandedLengthEntry(10), 20 % 7 + 1);
    EXPECT_EQ(h.view.GetExpandedLengthEntry(45), 55 % 7 + 1);
    EXPECT_EQ(h.view.m_posCaret, TextPos(3, 40));
    EXPECT_EQ(h.view.m_posSelStart, TextPos(0, 10));
    EXPECT_EQ(h.view.m_posSelEnd, TextPos(1, 5));
    // The top line goes from 30 to 20, so the same text stays at the top of the window.
    EXPECT_EQ(h.view.m_nFirstVisibleLine, 20);
    EXPECT_EQ(h.host.m_bars[SB_VERT].Info().nMax, 89);
    ASSERT_FALSE(h.host.m_invalidations.empty());
    EXPECT_EQ(h.host.m_invalidations[0].rect, CRect(0, 0, 640, 480));
    std::string why;
    EXPECT_TRUE(h.view.CheckInvariants(&why)) << why;
}

TEST(TextViewChange, InsertingLinesShiftsTheWidthsOfTheLinesBelow)
{
    CPerlHarness h(NumberedLines(40));
    EXPECT_EQ(h.view.GetLongestLineColumns(), 7);
    h.view.GetLineEndCookie(39);
    h.view.m_posCaret = TextPos(4, 5);
    h.view.m_posAnchor = TextPos(2, 5);
    h.view.m_posSelEnd = TextPos(0, 30);
    h.view.m_nFirstVisibleLine = 8;
    h.host.Clear();

    int endLine = 0;
    int endChar = 0;
    ASSERT_TRUE(h.buffer.InsertTextNoUndo(nullptr, 5, 2, "a\r\nbb\r\nccc", endLine, endChar));
    ASSERT_EQ(endLine, 7);

    ExpectCookies(h.view, 42, 5);
    EXPECT_EQ(h.view.GetExpandedLengthEntry(5), 3);  // "lia"
    EXPECT_EQ(h.view.GetExpandedLengthEntry(6), 2);  // "bb"
    EXPECT_EQ(h.view.GetExpandedLengthEntry(7), 7);  // "cccne 5"
    EXPECT_EQ(h.view.GetExpandedLengthEntry(39), 7); // "line 37"
    EXPECT_EQ(h.view.m_posCaret, TextPos(5, 7));
    EXPECT_EQ(h.view.m_posAnchor, TextPos(2, 5));
    EXPECT_EQ(h.view.m_posSelEnd, TextPos(0, 32));
    EXPECT_EQ(h.view.m_nFirstVisibleLine, 10);
    EXPECT_EQ(h.host.m_bars[SB_VERT].Info().nMax, 41);
    std::string why;
    EXPECT_TRUE(h.view.CheckInvariants(&why)) << why;
}

TEST(TextViewChange, ReplacingTheWholeTextResetsTheView)
{
    CPerlHarness h(NumberedLines(100));
    h.view.SetTabWidth(8);
    h.view.GetLineEndCookie(50);
    h.view.ScrollVertTo(40, true);
    h.view.m_posCaret = TextPos(3, 45);
    h.host.Clear();

    // The text is released and created anew, which the view treats as another document: even the
    // tab width set above goes back to 4.
    h.buffer.ReleaseText();
    h.buffer.CreateEmpty(CrlfUnix);

    EXPECT_FALSE(h.view.HasCookieCache());
    EXPECT_EQ(h.view.m_nFirstVisibleLine, 0);
    EXPECT_EQ(h.view.m_posCaret, TextPos(0, 0));
    EXPECT_EQ(h.view.GetTabWidth(), 4);
    EXPECT_EQ(h.host.m_bars[SB_VERT].Info().nMax, 0);
    // The bar's maximum is the widest line's columns less one, so an empty text gives -1.
    EXPECT_EQ(h.host.m_bars[SB_HORZ].Info().nMax, -1);
    EXPECT_TRUE(h.host.m_invalidations.empty());
}

// Unlike a new text, a reload keeps the view: its settings, its scroll position and every
// place it tracks, clamped into the new text and snapped to whole characters.
TEST(TextViewChange, AReloadKeepsTheViewAndClampsItsPlacesIntoTheNewText)
{
    CScratchFolder dir;
    const std::string path = dir.Path("reload.pl");
    CPerlHarness h(NumberedLines(100));
    h.view.SetTabWidth(8);
    h.view.GetLineEndCookie(50);
    h.view.ScrollVertTo(40, true);
    h.view.SetSelectionRange(TextPos(1, 44), TextPos(3, 45));
    h.view.SetAnchorPos(TextPos(1, 44));
    h.view.MoveCaretTo(TextPos(3, 45));
    CTrackedPos saved(h.view.GetTrackedPositions(), TextPos(5, 90));

    // Sixty lines, each ending in a line break, make 61 with the empty last one, so the last valid
    // line is 60.
    std::vector<std::string> lines(60, "ab");
    lines[44] = "\xC3\xA9x"; // index 1 lies inside the first character
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    WriteBytes(path, text);
    h.host.Clear();
    ASSERT_TRUE(h.buffer.ReloadFile(path.c_str()));

    EXPECT_EQ(h.view.GetTabWidth(), 8);
    // The top line stays at 40 although only 21 lines, 40 to 60, are left to fill 30 rows.
    EXPECT_EQ(h.view.m_nFirstVisibleLine, 40);
    // Column 3 is past the end of "ab" and is cut to its length, 2.
    EXPECT_EQ(h.view.m_posCaret, TextPos(2, 45));
    EXPECT_EQ(h.view.m_posSelEnd, TextPos(2, 45));
    // Index 1 would split the two-byte character, so the position snaps back to 0.
    EXPECT_EQ(h.view.m_posSelStart, TextPos(0, 44));
    EXPECT_EQ(h.view.m_posAnchor, TextPos(0, 44));
    EXPECT_EQ(saved.Get(), TextPos(0, 60)); // the empty line after the last line break
    EXPECT_EQ(h.host.m_bars[SB_VERT].Info().nMax, 60);
    EXPECT_EQ(h.host.m_bars[SB_HORZ].Info().nMax, 1);
    EXPECT_FALSE(h.view.HasCookieCache()); // the old text's parser states are gone
    const auto& painted = h.host.m_invalidations;
    EXPECT_TRUE(std::any_of(painted.begin(), painted.end(), [](const auto& i) { return i.whole; }));
    std::string why;
    EXPECT_TRUE(h.view.CheckInvariants(&why)) << why;

    // An empty file leaves one empty line: everything goes to its start.
    WriteBytes(path, "");
    ASSERT_TRUE(h.buffer.ReloadFile(path.c_str()));
    EXPECT_EQ(h.view.m_nFirstVisibleLine, 0);
    EXPECT_EQ(h.view.m_posCaret, TextPos(0, 0));
    EXPECT_EQ(h.view.m_posSelStart, TextPos(0, 0));
    EXPECT_EQ(saved.Get(), TextPos(0, 0));
    EXPECT_EQ(h.host.m_bars[SB_VERT].Info().nMax, 0);
    EXPECT_TRUE(h.view.CheckInvariants(&why)) << why;
}

TEST(TextViewChange, AFlagChangeRepaintsItsRowOnlyAndMovesNothing)
{
    CPerlHarness h(NumberedLines(50));
    h.view.GetLineEndCookie(49);
    h.view.m_posCaret = TextPos(2, 20);
    h.host.Clear();
    // The count starts again after the setup has parsed every line, so a parse caused by the flag
    // would show.
    h.view.m_nColorizeCalls = 0;
    h.buffer.ChangeLineFlag(5, LinePlainBookmark, true);
    // No text changed, so no parser state did.
    ExpectCookies(h.view, 50, 50);
    EXPECT_EQ(h.view.m_nColorizeCalls, 0);
    EXPECT_EQ(h.view.m_posCaret, TextPos(2, 20));
    EXPECT_EQ(h.host.m_nSetScrollInfoCalls[SB_VERT] + h.host.m_nSetScrollInfoCalls[SB_HORZ], 0);
    ASSERT_EQ(h.host.m_invalidations.size(), 1u);
    // Row 5 covers y from 80 to 96, and the rectangle includes the margin at the left.
    EXPECT_EQ(h.host.m_invalidations[0].rect, CRect(0, 80, 640, 96));
}

TEST(TextViewChange, TheWidestLineFollowsEditsWithoutARescan)
{
    CPerlHarness h(JoinLines({"short", std::string(90, 'w'), "mid line here", "\t\t\tx"}));
    EXPECT_EQ(h.host.m_bars[SB_HORZ].Info().nMax, 89);
    // Cuts the widest line from 90 columns to 5, so the third line, with 13, takes over.
    ASSERT_TRUE(h.buffer.DeleteTextNoUndo(nullptr, 1, 0, 1, 85));
    EXPECT_EQ(h.view.GetLongestLineColumns(), 13);
    EXPECT_EQ(h.host.m_bars[SB_HORZ].Info().nMax, 12);
    // Deleting the line break joins the 5 columns left with the next 13, which gives 18.
    ASSERT_TRUE(h.buffer.DeleteTextNoUndo(nullptr, 1, 5, 2, 0));
    EXPECT_EQ(h.view.GetLongestLineColumns(), 18);
    int endLine = 0;
    int endChar = 0;
    ASSERT_TRUE(h.buffer.InsertTextNoUndo(nullptr, 2, 0, "\t", endLine, endChar));
    EXPECT_EQ(h.view.GetLongestLineColumns(), 18);
    h.view.SetTabWidth(8);
    EXPECT_EQ(h.view.GetLongestLineColumns(), 33);

    // While the range is locked, widths are forgotten but the bar stays as it was.
    h.view.m_bHorzRangeLocked = true;
    h.host.Clear();
    ASSERT_TRUE(
        h.buffer.InsertTextNoUndo(nullptr, 0, 0, std::string(50, 'z').c_str(), endLine, endChar));
    // -1 means that the width is not known. The query after it measures again and finds 50 + 5 =
    // 55 columns.
    EXPECT_EQ(h.view.m_nLongestLineColumns, -1);
    EXPECT_EQ(h.host.m_nSetScrollInfoCalls[SB_HORZ], 0);
    EXPECT_EQ(h.view.GetLongestLineColumns(), 55);
    std::string why;
    EXPECT_TRUE(h.view.CheckInvariants(&why)) << why;
}

TEST(TextViewChange, EveryAttachedViewFollowsAndDragPositionsOnlyWhileDragging)
{
    CPerlHarness h(NumberedLines(20));
    CPerlProbeView second;
    CHeadlessWindowHost secondHost;
    secondHost.Create(second);
    second.AttachBuffer(&h.buffer);
    h.view.m_posCaret = second.m_posCaret = TextPos(0, 10);
    h.view.m_posDragStart = second.m_posDragStart = TextPos(0, 12);
    second.m_bDraggingOut = true;

    int endLine = 0;
    int endChar = 0;
    ASSERT_TRUE(h.buffer.InsertTextNoUndo(nullptr, 3, 0, "\r\n", endLine, endChar));
    EXPECT_EQ(h.view.m_posCaret, TextPos(0, 11));
    EXPECT_EQ(second.m_posCaret, TextPos(0, 11));
    EXPECT_EQ(h.view.m_posDragStart, TextPos(0, 12));
    EXPECT_EQ(second.m_posDragStart, TextPos(0, 13));
    // The view leaves the buffer while h still holds it.
    second.DetachBuffer();
}

TEST(TextViewCookies, TheEndStateBeforeTheFirstLineIsZeroAndMakesTheCache)
{
    CPerlHarness h(NumberedLines(5));
    EXPECT_FALSE(h.view.HasCookieCache());
    // Line -1 stands for the point before the text. Its state is 0 without any parsing, so the
    // cache is made with all five entries unknown.
    EXPECT_EQ(h.view.GetLineEndCookie(-1), 0u);
    EXPECT_TRUE(h.view.HasCookieCache());
    ExpectCookies(h.view, 5, 0);
    EXPECT_EQ(h.view.m_nColorizeCalls, 0);
}

TEST(TextViewCookies, OnlyStaleLinesAreParsedFromTheLastCurrentOne)
{
    CPerlHarness h(JoinLines({"my $a = 1;", "print \"x\\", "still string\";", "# c", "", "1"}));
    EXPECT_EQ(h.view.GetLineEndCookie(5), 0u);
    EXPECT_EQ(h.view.GetCookieEntry(1), CookieDoubleQuoted);
    EXPECT_EQ(h.view.m_parsedLines, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    h.view.m_parsedLines.clear();
    // The state is already known, so the answer comes from the cache and no line is parsed.
    EXPECT_EQ(h.view.GetLineEndCookie(3), 0u);
    EXPECT_TRUE(h.view.m_parsedLines.empty());

    // In a batch the edit leaves the states to whoever asks next.
    int endLine = 0;
    int endChar = 0;
    h.view.BeginBatchUpdate();
    ASSERT_TRUE(h.buffer.InsertTextNoUndo(nullptr, 2, 0, "x", endLine, endChar));
    h.view.EndBatchUpdate();
    EXPECT_TRUE(h.view.m_parsedLines.empty());
    h.view.GetLineEndCookie(4);
    EXPECT_EQ(h.view.m_parsedLines, (std::vector<int>{2, 3, 4}));
    // Nothing has been painted, so every parse so far asked for the state only.
    EXPECT_EQ(h.view.m_nStateOnlyCalls, h.view.m_nColorizeCalls);
}

TEST(TextViewCookies, PaintingAfterAnEditParsesEachVisibleLineOnce)
{
    CPerlHarness h(NumberedLines(200));
    h.view.ScrollVertTo(50, true);
    h.host.Paint();
    // The first paint parses the lines above the view for their states only.
    EXPECT_EQ(h.view.m_nStateOnlyCalls, 50);
    // 50 lines above the view and the 30 visible rows make 80 calls.
    EXPECT_EQ(h.view.m_nColorizeCalls, 80);

    int endLine = 0;
    int endChar = 0;
    ASSERT_TRUE(h.buffer.InsertTextNoUndo(nullptr, 60, 7, "\"\\", endLine, endChar));
    h.view.m_parsedLines.clear();
    h.view.m_nStateOnlyCalls = 0;
    h.host.Paint();
    std::vector<int> expected;
    for (int i = 50; i < 80; ++i)
        expected.push_back(i);
    EXPECT_EQ(h.view.m_parsedLines, expected);
    // The parse that paints a line also gives its end state, so no visible line needs a second
    // one.
    EXPECT_EQ(h.view.m_nStateOnlyCalls, 0);
    EXPECT_EQ(h.view.GetCookieEntry(60), CookieDoubleQuoted);
    std::string why;
    EXPECT_TRUE(h.view.CheckInvariants(&why)) << why;
}

// Random edits through the buffer, with paints, scrolls and queries in between. After every
// step the caches must match a recomputation, and a freshly attached view must paint the same.
TEST(TextViewChange, RandomEditsKeepTheCachesExact)
{
    // The seed differs on each run and is printed with a failure; putting that number here repeats
    // the run.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    // Quotes and comment marks change the states of later lines, tabs change widths and line
    // breaks change the line count. All are plain ASCII, so no byte offset can fall inside a
    // character.
    const char* pieces[] = {"\"",    "'", "#", "/*", "*/",       "\t", "\r\n",
                            "print", " ", "x", "12", "\r\n\r\n", "if", "\\"};
    CPerlHarness h(JoinLines({"my $x = \"a", "b\"; # c", "\tsub f { 'q' }", "", "/* z", "*/ 1"}),
                   400, 160);
    h.host.Focus(true);
    for (int step = 0; step < 600; ++step)
    {
        const int lines = h.buffer.GetLineCount();
        const int line = static_cast<int>(rng() % static_cast<unsigned>(lines));
        const int length = h.buffer.GetLineLength(line);
        // The + 1 allows the end of the line and avoids a division by zero on an empty one.
        const int ch = static_cast<int>(rng() % static_cast<unsigned>(length + 1));
        int endLine = 0;
        int endChar = 0;
        // Half of the steps insert, and a sixth each delete, scroll with a new selection, or ask
        // for a state.
        switch (rng() % 6)
        {
        case 0:
        case 1:
        case 2:
        {
            std::string text;
            for (unsigned k = rng() % 3 + 1; k > 0; --k)
                text += pieces[rng() % std::size(pieces)];
            ASSERT_TRUE(
                h.buffer.InsertTextNoUndo(nullptr, line, ch, text.c_str(), endLine, endChar));
            break;
        }
        case 3:
        {
            const int last = std::min(lines - 1, line + static_cast<int>(rng() % 3));
            const int lastChar =
                static_cast<int>(rng() % static_cast<unsigned>(h.buffer.GetLineLength(last) + 1));
            // On one line the random end may come before the start. Such a delete is skipped, but
            // the checks after the switch still run.
            if (last == line && lastChar < ch)
                break;
            ASSERT_TRUE(h.buffer.DeleteTextNoUndo(nullptr, line, ch, last, lastChar));
            break;
        }
        case 4:
            h.view.ScrollVertTo(static_cast<int>(rng() % static_cast<unsigned>(lines)), true);
            h.view.SetSelectionRange(TextPos(0, line), TextPos(ch, line));
            break;
        default:
            h.view.GetLineEndCookie(static_cast<int>(rng() % static_cast<unsigned>(lines)));
            break;
        }
        if (rng() % 3 == 0)
            h.host.Paint();
        std::string why;
        ASSERT_TRUE(h.view.CheckInvariants(&why)) << "step " << step << ": " << why;
        // No step may leave the widest line unknown, as the locked range does in an earlier test.
        ASSERT_GE(h.view.m_nLongestLineColumns, 0) << "step " << step;

        if (step % 25 == 0)
        {
            // The new view has no caches from earlier edits, so a stale state or width in the old
            // view shows as a difference. It gets the same window size, scroll position, selection
            // and focus, so that none of these can cause one.
            CPerlProbeView fresh;
            CHeadlessWindowHost freshHost(400, 160);
            freshHost.Create(fresh);
            fresh.AttachBuffer(&h.buffer);
            fresh.ScrollVertTo(h.view.m_nFirstVisibleLine, true);
            fresh.SetSelectionRange(h.view.m_posSelStart, h.view.m_posSelEnd);
            freshHost.Focus(true);
            // Drops the calls of earlier paints, so that the log holds just the one to compare.
            h.host.m_log->Clear();
            h.host.Paint();
            freshHost.Paint();
            const auto& a = h.host.m_log->calls;
            const auto& b = freshHost.m_log->calls;
            // The sizes must agree before the loop uses one index for both lists.
            ASSERT_EQ(a.size(), b.size()) << "step " << step;
            for (std::size_t i = 0; i < a.size(); ++i)
            {
                ASSERT_EQ(a[i].kind, b[i].kind) << "step " << step << " call " << i;
                ASSERT_EQ(a[i].text, b[i].text) << "step " << step << " call " << i;
                ASSERT_EQ(a[i].color, b[i].color) << "step " << step << " call " << i;
                ASSERT_EQ(a[i].back, b[i].back) << "step " << step << " call " << i;
                ASSERT_EQ(a[i].rect, b[i].rect) << "step " << step << " call " << i;
                ASSERT_EQ(a[i].pt, b[i].pt) << "step " << step << " call " << i;
            }
            EXPECT_EQ(fresh.GetLongestLineColumns(), h.view.GetLongestLineColumns());
            fresh.DetachBuffer();
        }
    }
}
