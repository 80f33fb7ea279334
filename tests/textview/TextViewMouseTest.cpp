// The mouse through the headless window's dispatch, as the desktop delivers it: presses,
// moves under capture, auto-scroll ticks, releases, double-clicks, the margin, the right
// button and the press inside the selection.

#include <gtest/gtest.h>

#include "ViewHarness.h"
#include "framework/InputDispatch.h"
#include "resources/CommandIds.h"

namespace
{
// 16 px rows, 8 px cells, the text from x 20. The left half of a character's cell.
CPoint At(int ch, int line)
{
    return CPoint(20 + 8 * ch + 1, 16 * line + 8);
}
// The right half of the cell: rounds to the next character.
CPoint RightHalf(int ch, int line)
{
    return CPoint(20 + 8 * ch + 6, 16 * line + 8);
}
CPoint InMargin(int line)
{
    return CPoint(5, 16 * line + 8);
}

struct Sel
{
    TextPos anchor, caret, start, end;
};

void ExpectSel(const CProbeView& v, Sel s)
{
    EXPECT_EQ(v.m_posAnchor, s.anchor) << "anchor";
    EXPECT_EQ(v.m_posCaret, s.caret) << "caret";
    EXPECT_EQ(v.m_posSelStart, s.start) << "selection start";
    EXPECT_EQ(v.m_posSelEnd, s.end) << "selection end";
}

class MouseTest : public ::testing::Test
{
protected:
    explicit MouseTest(const std::string& text = JoinLines({"my $foo = bar_baz(1);", "second line",
                                                            "  x  y", "last"}))
        : h(text)
    {
        h.host.Focus(true);
    }
    bool Selecting() const
    {
        return h.view.m_bMouseSelecting && h.host.m_bCapture && h.host.m_timers.count(1001) &&
               h.host.m_timers.at(1001) == 100;
    }
    bool Idle() const
    {
        return !h.view.m_bMouseSelecting && !h.host.m_bCapture && h.host.m_timers.empty();
    }
    CViewHarness<> h;
};

class ScrollingMouseTest : public MouseTest
{
protected:
    ScrollingMouseTest() : MouseTest(NumberedLines(200)) {}
};
} // namespace

TEST_F(MouseTest, PressDragAndReleaseSelectByCharacters)
{
    h.host.MouseDown(At(3, 0));
    ExpectSel(h.view, {{3, 0}, {3, 0}, {3, 0}, {3, 0}});
    EXPECT_TRUE(Selecting());
    h.host.MouseMove(RightHalf(2, 1)); // rounds to after the "c"
    ExpectSel(h.view, {{3, 0}, {3, 1}, {3, 0}, {3, 1}});
    h.host.MouseMove(At(1, 0)); // back before the anchor
    ExpectSel(h.view, {{3, 0}, {1, 0}, {3, 0}, {1, 0}});
    h.host.MouseMove(CPoint(600, 16 * 2 + 8)); // right of the line's end
    h.host.MouseUp(CPoint(600, 16 * 2 + 8));
    ExpectSel(h.view, {{3, 0}, {6, 2}, {3, 0}, {6, 2}});
    EXPECT_TRUE(Idle());
    EXPECT_EQ(h.host.m_cursor, CursorShape::IBeam);
}

TEST_F(MouseTest, ShiftPressExtendsFromTheAnchorAndCtrlPressSelectsWords)
{
    h.host.MouseDown(At(4, 0));
    h.host.MouseUp(At(4, 0));
    h.host.MouseDown(At(2, 1), MouseButton::Left, MK_SHIFT);
    ExpectSel(h.view, {{4, 0}, {2, 1}, {4, 0}, {2, 1}});
    h.host.MouseUp(At(2, 1), MouseButton::Left, MK_SHIFT);

    // Ctrl: the word under the press, then whole words as the mouse moves on.
    h.host.MouseDown(At(0, 3));
    h.host.MouseUp(At(0, 3));
    h.host.MouseDown(At(12, 0), MouseButton::Left, MK_CONTROL); // inside "bar_baz"
    ExpectSel(h.view, {{12, 0}, {17, 0}, {10, 0}, {17, 0}});
    h.host.MouseMove(At(8, 1), MK_CONTROL);
    ExpectSel(h.view, {{12, 0}, {11, 1}, {10, 0}, {11, 1}});
    // Before the anchor the range runs from that word's start to the anchor word's end.
    h.host.MouseMove(At(5, 0));
    ExpectSel(h.view, {{12, 0}, {17, 0}, {4, 0}, {17, 0}});
    h.host.MouseUp(At(5, 0));
    ExpectSel(h.view, {{12, 0}, {17, 0}, {4, 0}, {17, 0}});
    EXPECT_TRUE(Idle());
}

TEST_F(MouseTest, DoubleClickSelectsAWordAndDragsByWords)
{
    h.host.DoubleClick(At(5, 0)); // in "foo"
    ExpectSel(h.view, {{5, 0}, {7, 0}, {4, 0}, {7, 0}});
    EXPECT_TRUE(Idle()) << "the double-click's own release ends the selection";

    h.host.MouseDown(At(20, 2)); // somewhere else first
    h.host.MouseUp(At(20, 2));
    h.host.MouseDown(At(12, 0));
    h.host.MouseUp(At(12, 0));
    DispatchMouse(h.view, MouseInput{MouseAction::DoubleClick, MouseButton::Left, At(12, 0),
                                     InputState{MK_LBUTTON, false}});
    EXPECT_TRUE(Selecting());
    h.host.MouseMove(At(3, 1));
    ExpectSel(h.view, {{12, 0}, {6, 1}, {10, 0}, {6, 1}});
    h.host.MouseUp(At(3, 1));
    EXPECT_TRUE(Idle());

    // On whitespace away from any word: nothing selected, the caret where clicked.
    h.host.DoubleClick(At(4, 2));
    ExpectSel(h.view, {{4, 2}, {4, 2}, {4, 2}, {4, 2}});
}

TEST_F(MouseTest, TheMarginSelectsWholeLines)
{
    h.host.MouseDown(InMargin(1));
    ExpectSel(h.view, {{0, 1}, {0, 1}, {0, 2}, {0, 1}});
    EXPECT_TRUE(Selecting());
    h.host.MouseMove(InMargin(2));
    ExpectSel(h.view, {{0, 1}, {0, 2}, {0, 3}, {0, 1}});
    h.host.MouseMove(InMargin(0));
    ExpectSel(h.view, {{0, 1}, {0, 0}, {0, 0}, {0, 2}});
    h.host.MouseUp(InMargin(0));
    ExpectSel(h.view, {{0, 1}, {0, 0}, {0, 0}, {0, 2}});
    EXPECT_TRUE(Idle());

    // The last line has no line after it: the range ends at its end.
    h.host.MouseDown(InMargin(3));
    ExpectSel(h.view, {{0, 3}, {0, 3}, {4, 3}, {0, 3}});
    h.host.MouseUp(InMargin(3));
    ExpectSel(h.view, {{0, 3}, {4, 3}, {4, 3}, {0, 3}});
}

TEST_F(MouseTest, ShiftAndCtrlPressesInTheMargin)
{
    h.view.MoveCaretTo(TextPos(2, 1));
    h.view.SetAnchorPos(TextPos(2, 1));
    // Below the anchor: from the anchor's line through the pressed one.
    h.host.MouseDown(InMargin(2), MouseButton::Left, MK_SHIFT);
    ExpectSel(h.view, {{2, 1}, {0, 2}, {0, 3}, {0, 1}});
    h.host.MouseUp(InMargin(2), MouseButton::Left, MK_SHIFT);
    // Above it: from the pressed line through the anchor's.
    h.host.MouseDown(InMargin(0), MouseButton::Left, MK_SHIFT);
    ExpectSel(h.view, {{2, 1}, {0, 0}, {0, 0}, {0, 2}});
    h.host.MouseUp(InMargin(0), MouseButton::Left, MK_SHIFT);

    h.host.MouseDown(InMargin(2), MouseButton::Left, MK_CONTROL);
    ExpectSel(h.view, {{2, 1}, {4, 3}, {0, 0}, {4, 3}});
    EXPECT_TRUE(Idle()) << "no capture, no timer";
    h.host.MouseUp(InMargin(2), MouseButton::Left, MK_CONTROL);
    ExpectSel(h.view, {{2, 1}, {4, 3}, {0, 0}, {4, 3}});
}

TEST_F(MouseTest, LeavingTheMarginGoesOnByCharacters)
{
    h.host.MouseDown(InMargin(0));
    h.host.MouseMove(At(4, 1));
    EXPECT_EQ(h.host.m_cursor, CursorShape::IBeam);
    ExpectSel(h.view, {{0, 0}, {4, 1}, {0, 0}, {4, 1}});
    h.host.MouseMove(InMargin(2)); // back in the margin: still by characters
    ExpectSel(h.view, {{0, 0}, {0, 2}, {0, 0}, {0, 2}});
    h.host.MouseUp(InMargin(2));
    ExpectSel(h.view, {{0, 0}, {0, 2}, {0, 0}, {0, 2}});
}

TEST_F(MouseTest, APressInsideTheSelectionWaitsForADragOrAClick)
{
    h.view.SetAnchorPos(TextPos(2, 0));
    h.view.SetSelectionRange(TextPos(2, 0), TextPos(8, 0));
    h.view.MoveCaretTo(TextPos(8, 0));
    h.host.MouseDown(At(5, 0));
    ExpectSel(h.view, {{2, 0}, {8, 0}, {2, 0}, {8, 0}});
    EXPECT_TRUE(Idle());
    // Released without moving: a click there, keeping the old anchor.
    h.host.MouseUp(At(5, 0));
    ExpectSel(h.view, {{2, 0}, {5, 0}, {5, 0}, {5, 0}});

    // Moved after the press: the selection stays as it was, and the release does nothing.
    h.view.SetSelectionRange(TextPos(2, 0), TextPos(8, 0));
    h.view.MoveCaretTo(TextPos(8, 0));
    h.host.MouseDown(At(5, 0));
    h.host.MouseMove(At(6, 1));
    h.host.MouseUp(At(6, 1));
    ExpectSel(h.view, {{2, 0}, {8, 0}, {2, 0}, {8, 0}});
    EXPECT_TRUE(Idle());
}

TEST_F(MouseTest, ARightPressMovesTheCaretUnlessItIsInsideTheSelection)
{
    h.view.SetAnchorPos(TextPos(2, 0));
    h.view.SetSelectionRange(TextPos(2, 0), TextPos(8, 0));
    h.view.MoveCaretTo(TextPos(8, 0));
    h.host.MouseDown(At(5, 0), MouseButton::Right);
    h.host.MouseUp(At(5, 0), MouseButton::Right);
    ExpectSel(h.view, {{2, 0}, {8, 0}, {2, 0}, {8, 0}});
    h.host.MouseDown(RightHalf(3, 1), MouseButton::Right);
    ExpectSel(h.view, {{4, 1}, {4, 1}, {4, 1}, {4, 1}});
    EXPECT_TRUE(Idle());
}

TEST_F(MouseTest, TheMouseLeavesThePreferredColumnToTheKeyboard)
{
    h.view.MoveCaretTo(TextPos(2, 1));
    h.host.MouseDown(At(9, 0));
    h.host.MouseUp(At(9, 0));
    h.view.OnCmdMsg(ID_CARET_DOWN, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(h.view.m_posCaret, TextPos(2, 1));
}

TEST_F(MouseTest, LosingTheFocusEndsTheSelectionAndKeepsWhatWasSelected)
{
    h.host.MouseDown(At(1, 0));
    h.host.MouseMove(At(4, 1));
    h.host.Focus(false);
    EXPECT_TRUE(Idle());
    ExpectSel(h.view, {{1, 0}, {4, 1}, {1, 0}, {4, 1}});
}

TEST_F(ScrollingMouseTest, TicksScrollOneLineOrThreeAboveAndBelowTheWindow)
{
    h.view.ScrollVertTo(50, true);
    h.host.MouseDown(At(2, 5)); // line 55
    h.host.Clear();
    struct Tick
    {
        int y;     // mouse position relative to the window
        int moved; // top line change per tick
    };
    // 30 rows, the bottom edge at 480. Below: from the edge 1, from one row under it 3;
    // above: 1, and 3 only more than one row above.
    const Tick ticks[] = {{479, 0}, {480, 1}, {495, 1},  {496, 3}, {600, 3},
                          {0, 0},   {-1, -1}, {-16, -1}, {-17, -3}};
    for (const Tick& t : ticks)
    {
        SCOPED_TRACE(t.y);
        h.host.MouseMove(CPoint(40, t.y));
        const TextPos afterMove = h.view.m_posCaret;
        const int top = h.view.m_nFirstVisibleLine;
        h.host.Clear();
        h.host.FireTimer(1001);
        EXPECT_EQ(h.view.m_nFirstVisibleLine, top + t.moved);
        if (t.moved == 0)
        {
            EXPECT_TRUE(h.host.m_scrolls.empty());
            EXPECT_EQ(h.view.m_posCaret, afterMove);
            continue;
        }
        // The window's pixels move; nothing is repainted whole.
        ASSERT_EQ(h.host.m_scrolls.size(), 1u);
        EXPECT_EQ(h.host.m_scrolls[0].dy, -16 * t.moved);
        for (const auto& inv : h.host.m_invalidations)
            EXPECT_FALSE(inv.whole);
        // The caret goes under the mouse and the selection follows it from the anchor.
        CPoint p(40 + 4, t.y);
        EXPECT_EQ(h.view.m_posCaret, h.view.PointToTextPos(p));
        EXPECT_EQ(h.view.m_posSelStart, TextPos(2, 55));
        EXPECT_EQ(h.view.m_posSelEnd, h.view.m_posCaret);
    }
    h.host.MouseUp(CPoint(40, -17));
    EXPECT_TRUE(Idle());
    const int top = h.view.m_nFirstVisibleLine;
    h.host.FireTimer(1001);
    EXPECT_EQ(h.view.m_nFirstVisibleLine, top) << "no ticks after the release";
}

TEST_F(ScrollingMouseTest, TicksStopAtTheEndsOfTheText)
{
    h.host.MouseDown(At(1, 1));
    h.host.MouseMove(CPoint(40, -100));
    h.host.FireTimer(1001);
    EXPECT_EQ(h.view.m_nFirstVisibleLine, 0);
    h.view.ScrollVertTo(198, true);
    h.host.MouseMove(CPoint(40, 1000));
    h.host.FireTimer(1001);
    h.host.FireTimer(1001);
    EXPECT_EQ(h.view.m_nFirstVisibleLine, 199);
    EXPECT_EQ(h.view.m_posCaret.y, 199);
    h.host.MouseUp(CPoint(40, 1000));
}

TEST_F(ScrollingMouseTest, TicksScrollSidewaysOneColumnAtATime)
{
    std::string longLine(200, 'x');
    int endLine = 0, endChar = 0;
    h.buffer.InsertText(nullptr, 0, 0, longLine.c_str(), endLine, endChar);
    h.host.MouseDown(At(5, 0));
    h.host.MouseMove(CPoint(640, 8));
    h.host.FireTimer(1001);
    EXPECT_EQ(h.view.m_nLeftColumn, 1);
    EXPECT_EQ(h.host.m_scrolls.back().dx, -8);
    h.host.MouseMove(CPoint(-1, 8));
    h.host.FireTimer(1001);
    h.host.FireTimer(1001);
    EXPECT_EQ(h.view.m_nLeftColumn, 0);
    h.host.MouseUp(CPoint(-1, 8));
}

// The wheel keeps scrolling while the mouse selects, and the selection's end stays under the
// mouse.
TEST_F(ScrollingMouseTest, TheWheelScrollsDuringASelection)
{
    h.host.MouseDown(At(2, 3));
    h.host.MouseMove(At(4, 10));
    h.view.OnMouseWheel(MK_LBUTTON, -120, At(4, 10));
    EXPECT_EQ(h.view.m_nFirstVisibleLine, 3);
    ExpectSel(h.view, {{2, 3}, {4, 13}, {2, 3}, {4, 13}});
    h.host.MouseUp(At(4, 10));
    ExpectSel(h.view, {{2, 3}, {4, 13}, {2, 3}, {4, 13}});
}
