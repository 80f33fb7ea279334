// Every position a view remembers follows insertions and deletions through one list: caret,
// anchor, both selection ends, the drag range while a drag runs, the top line, and positions
// that other code registers for a while.

#include "textview/TrackedPositions.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "ViewHarness.h"

namespace
{
struct Edit
{
    TextPos start;
    std::optional<TextPos> deleteEnd; // absent: insert `text` at start
    const char* text = "";
};

Edit Insert(TextPos at, const char* text)
{
    return Edit{at, std::nullopt, text};
}
Edit Delete(TextPos from, TextPos to)
{
    return Edit{from, to, ""};
}

struct Row
{
    const char* name;
    Edit edit;
    TextPos before;
    TextPos after;
    int topAfter; // the top line, set to before.y, afterwards
};

std::ostream& operator<<(std::ostream& os, const Row& r)
{
    return os << r.name;
}

// Twelve lines "0123456789ab"; positions are (character, line).
std::string Text()
{
    std::vector<std::string> lines(12, "0123456789ab");
    return JoinLines(lines);
}

// Positions are written (character, line).
const Row kRows[] = {
    // "xy" inserted at (5, 3).
    {"InsertOnALineAbove", Insert({5, 3}, "xy"), {7, 2}, {7, 2}, 2},
    {"InsertAfterOnTheLine", Insert({5, 3}, "xy"), {4, 3}, {4, 3}, 3},
    {"InsertExactlyAtThePosition", Insert({5, 3}, "xy"), {5, 3}, {5, 3}, 3},
    {"InsertBeforeOnTheLine", Insert({5, 3}, "xy"), {6, 3}, {8, 3}, 3},
    {"InsertOnALineBelow", Insert({5, 3}, "xy"), {5, 4}, {5, 4}, 4},
    // "a", line break, "bc" inserted at (5, 3): ends at (2, 4).
    {"SplitOnALineAbove", Insert({5, 3}, "a\r\nbc"), {9, 2}, {9, 2}, 2},
    {"SplitAfterOnTheLine", Insert({5, 3}, "a\r\nbc"), {4, 3}, {4, 3}, 3},
    {"SplitExactlyAtThePosition", Insert({5, 3}, "a\r\nbc"), {5, 3}, {5, 3}, 3},
    {"SplitBeforeOnTheLine", Insert({5, 3}, "a\r\nbc"), {6, 3}, {3, 4}, 3},
    {"SplitOnTheNextLine", Insert({5, 3}, "a\r\nbc"), {0, 4}, {0, 5}, 5},
    {"SplitOnTheLastLine", Insert({5, 3}, "a\r\nbc"), {12, 11}, {12, 12}, 12},
    // Lines inserted at the start of the top line push the text down under it.
    {"LinesInsertedAtALineStart", Insert({0, 3}, "x\r\ny\r\n"), {0, 3}, {0, 3}, 3},
    {"LinesInsertedBeforeAPosition", Insert({0, 3}, "x\r\ny\r\n"), {1, 3}, {1, 5}, 3},
    // (2, 3) to (6, 3) deleted.
    {"DeleteOnALineAbove", Delete({2, 3}, {6, 3}), {8, 2}, {8, 2}, 2},
    {"DeleteAfterOnTheLine", Delete({2, 3}, {6, 3}), {1, 3}, {1, 3}, 3},
    {"DeleteStartingAtThePosition", Delete({2, 3}, {6, 3}), {2, 3}, {2, 3}, 3},
    {"DeleteAroundThePosition", Delete({2, 3}, {6, 3}), {4, 3}, {2, 3}, 3},
    {"DeleteEndingAtThePosition", Delete({2, 3}, {6, 3}), {6, 3}, {2, 3}, 3},
    {"DeleteBeforeOnTheLine", Delete({2, 3}, {6, 3}), {8, 3}, {4, 3}, 3},
    {"DeleteOnALineBelow", Delete({2, 3}, {6, 3}), {8, 4}, {8, 4}, 4},
    // (2, 3) to (4, 5) deleted: lines 4 and 5 go.
    {"JoinAfterOnTheFirstLine", Delete({2, 3}, {4, 5}), {1, 3}, {1, 3}, 3},
    {"JoinStartingAtThePosition", Delete({2, 3}, {4, 5}), {2, 3}, {2, 3}, 3},
    {"JoinPastTheStartOnTheFirstLine", Delete({2, 3}, {4, 5}), {5, 3}, {2, 3}, 3},
    {"JoinInsideAMiddleLine", Delete({2, 3}, {4, 5}), {7, 4}, {2, 3}, 3},
    {"JoinBeforeTheEndOnTheLastLine", Delete({2, 3}, {4, 5}), {3, 5}, {2, 3}, 3},
    {"JoinEndingAtThePosition", Delete({2, 3}, {4, 5}), {4, 5}, {2, 3}, 3},
    {"JoinBeforeOnTheLastLine", Delete({2, 3}, {4, 5}), {9, 5}, {7, 3}, 3},
    {"JoinOnTheNextLine", Delete({2, 3}, {4, 5}), {9, 6}, {9, 4}, 4},
    {"JoinOnTheLastLineOfText", Delete({2, 3}, {4, 5}), {0, 11}, {0, 9}, 9},
    {"JoinOnALineAbove", Delete({2, 3}, {4, 5}), {9, 2}, {9, 2}, 2},
};

class TrackedPositionsTest : public ::testing::TestWithParam<Row>
{
};

void Apply(CTextBuffer& buffer, const Edit& e)
{
    if (e.deleteEnd)
    {
        ASSERT_TRUE(
            buffer.DeleteTextNoUndo(nullptr, e.start.y, e.start.x, e.deleteEnd->y, e.deleteEnd->x));
        return;
    }
    int endLine = 0;
    int endChar = 0;
    ASSERT_TRUE(buffer.InsertTextNoUndo(nullptr, e.start.y, e.start.x, e.text, endLine, endChar));
}
} // namespace

TEST_P(TrackedPositionsTest, EveryRememberedPositionMovesAlike)
{
    const Row& row = GetParam();
    // Four rows: the text is taller than the window, so the top line is not reset.
    CViewHarness<CProbeView> h(Text(), 640, 64);
    CProbeView& v = h.view;
    v.m_posCaret = v.m_posAnchor = v.m_posSelStart = v.m_posSelEnd = row.before;
    v.m_posDragStart = v.m_posDragEnd = row.before;
    v.m_bDraggingOut = true;
    v.m_nFirstVisibleLine = row.before.y;
    CTrackedPos saved(v.GetTrackedPositions(), row.before);

    Apply(h.buffer, row.edit);

    EXPECT_EQ(v.m_posCaret, row.after);
    EXPECT_EQ(v.m_posAnchor, row.after);
    EXPECT_EQ(v.m_posSelStart, row.after);
    EXPECT_EQ(v.m_posSelEnd, row.after);
    EXPECT_EQ(v.m_posDragStart, row.after);
    EXPECT_EQ(v.m_posDragEnd, row.after);
    EXPECT_EQ(saved.Get(), row.after);
    EXPECT_EQ(v.m_nFirstVisibleLine, row.topAfter);
}

INSTANTIATE_TEST_SUITE_P(Edits, TrackedPositionsTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info)
                         { return std::string(info.param.name); });

TEST(TrackedPositions, TheDragRangeMovesOnlyWhileADragRuns)
{
    CViewHarness<CProbeView> h(Text());
    h.view.m_posDragStart = TextPos(1, 4);
    h.view.m_posDragEnd = TextPos(3, 6);
    h.view.m_posCaret = TextPos(3, 6);
    Apply(h.buffer, Insert({0, 0}, "\r\n"));
    EXPECT_EQ(h.view.m_posDragStart, TextPos(1, 4));
    EXPECT_EQ(h.view.m_posDragEnd, TextPos(3, 6));
    EXPECT_EQ(h.view.m_posCaret, TextPos(3, 7));
}

TEST(TrackedPositions, RegisteredPositionsMoveUntilTheyLetGo)
{
    CViewHarness<CProbeView> h(Text());
    CTrackedPositions& list = h.view.GetTrackedPositions();
    const std::size_t own = list.GetCount();

    TextPos plain(4, 2);
    list.Add(plain);
    list.Add(plain); // once only
    EXPECT_EQ(list.GetCount(), own + 1);
    auto saved = std::make_unique<CTrackedPos>(list, TextPos(5, 2));
    EXPECT_EQ(list.GetCount(), own + 2);

    Apply(h.buffer, Insert({0, 1}, "\r\n"));
    EXPECT_EQ(plain, TextPos(4, 3));
    EXPECT_EQ(saved->Get(), TextPos(5, 3));

    // Gone from the list: neither moves any more, and the edit touches no freed memory.
    list.Remove(plain);
    saved.reset();
    EXPECT_EQ(list.GetCount(), own);
    list.Remove(plain); // not registered: nothing happens
    Apply(h.buffer, Insert({0, 0}, "\r\n"));
    EXPECT_EQ(plain, TextPos(4, 3));
    EXPECT_EQ(list.GetCount(), own);

    // A whole-text change resets the view and leaves a registered position alone.
    CTrackedPos kept(list, TextPos(2, 5));
    h.buffer.ReleaseText();
    h.buffer.CreateEmpty(CrlfDos);
    EXPECT_EQ(kept.Get(), TextPos(2, 5));
}

TEST(TrackedPositions, EachViewOfABufferMovesItsOwnPositions)
{
    CViewHarness<CProbeView> h(Text());
    CProbeView other;
    CHeadlessWindowHost otherHost; // after the view: it lets go of the window first
    otherHost.Create(other);
    other.AttachBuffer(&h.buffer);
    h.view.m_posCaret = TextPos(3, 5);
    other.m_posCaret = TextPos(8, 5);
    CTrackedPos mark(other.GetTrackedPositions(), TextPos(9, 5));

    Apply(h.buffer, Delete({2, 5}, {7, 5}));
    EXPECT_EQ(h.view.m_posCaret, TextPos(2, 5));
    EXPECT_EQ(other.m_posCaret, TextPos(3, 5));
    EXPECT_EQ(mark.Get(), TextPos(4, 5));
    other.DetachBuffer();
}
