/*
 * Drives a text buffer through its line, edit, flag and listener operations and compares the
 * result with lines written out in the test. The usual path is to fill a buffer with SetLines,
 * attach a recording view, make one edit, then check the lines, the reported end position, the
 * events the view collected and the buffer's own invariants. Edit calls take line before
 * character, while TextPos holds character (x) before line (y), so the tables and the calls list
 * coordinates in opposite order. Views are attached after the setup, so their event lists hold
 * only what the tested calls sent, and are detached before they go out of scope.
 */
#include "textbuffer/TextBuffer.h"

#include <cstring>
#include <functional>

#include "BufferTestSupport.h"

using Lines = std::vector<std::string>;

TEST(TextBuffer, CreateEmptyGivesOneEmptyLineAndResetsTheViews)
{
    CTestBuffer b;
    // A newly constructed buffer has no line at all, not one empty line; the empty line comes from
    // CreateEmpty.
    EXPECT_EQ(b.GetLineCount(), 0);
    CRecordingView view(&b);
    b.AttachView(&view);
    ASSERT_TRUE(b.CreateEmpty(CrlfUnix));
    EXPECT_EQ(LinesOf(b), Lines{""});
    EXPECT_NE(b.GetLineChars(0), nullptr);
    EXPECT_EQ(b.GetLineEndingStyle(), CrlfUnix);
    EXPECT_FALSE(b.IsModified());
    EXPECT_FALSE(b.IsReadOnly());
    EXPECT_FALSE(b.CanUndo());
    ASSERT_EQ(view.m_events.size(), 1u);
    EXPECT_EQ(view.m_events[0].flags, UpdateWholeText);
    // A reset of the whole text belongs to no line, no originating view and no position change,
    // hence -1, null and false.
    EXPECT_EQ(view.m_events[0].line, -1);
    EXPECT_EQ(view.m_events[0].source, nullptr);
    EXPECT_FALSE(view.m_events[0].hasChange);

    // Setting the style neither marks the text modified nor tells the views.
    b.SetLineEndingStyle(CrlfMac);
    EXPECT_EQ(b.GetLineEndingStyle(), CrlfMac);
    EXPECT_FALSE(b.IsModified());
    EXPECT_EQ(view.m_events.size(), 1u);
    b.DetachView(&view);
}

struct InsertCase
{
    const char* name;
    Lines before;
    TextPos at;
    std::string text;
    Lines after;
    // Where the inserted text ends, which is also what the call must return through endLine and
    // endChar.
    TextPos end;
    // Compared for equality with the event's whole flag word, so an extra bit fails the case too.
    // Cases that keep the line count expect 0x0101, those that change it 0x0003.
    std::uint32_t flags;
};

TEST(TextBuffer, InsertTextNoUndoSplitsAtCrAndCrLfOnly)
{
    const InsertCase cases[] = {
        {"lone LF stays in the line", {""}, {0, 0}, "a\nb", {"a\nb"}, {3, 0}, 0x0101},
        {"CR CR makes an empty line", {""}, {0, 0}, "a\r\rb", {"a", "", "b"}, {1, 2}, 0x0003},
        {"split inside a line", {"abcd"}, {2, 0}, "x\r\n", {"abx", "cd"}, {0, 1}, 0x0003},
        {"split at the end", {"abcd"}, {4, 0}, "x\r\n", {"abcdx", ""}, {0, 1}, 0x0003},
        {"several lines", {"ab", "z"}, {1, 0}, "1\r\n2\r3", {"a1", "2", "3b", "z"}, {1, 2}, 0x0003},
        {"at the start of a later line",
         {"a", "b"},
         {0, 1},
         "\r\n",
         {"a", "", "b"},
         {0, 2},
         0x0003},
        {"within a line", {"abcd"}, {1, 0}, "xyz", {"axyzbcd"}, {4, 0}, 0x0101},
        {"empty text", {"abcd"}, {2, 0}, "", {"abcd"}, {2, 0}, 0x0101},
    };
    for (const InsertCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CTestBuffer b;
        b.SetLines(c.before);
        CRecordingView view(&b);
        b.AttachView(&view);
        int endLine = -1, endChar = -1;
        // The view passes itself as the source of the edit and is told all the same; the event
        // names it as the source.
        ASSERT_TRUE(b.InsertTextNoUndo(&view, c.at.y, c.at.x, c.text.c_str(), endLine, endChar));
        EXPECT_EQ(LinesOf(b), c.after);
        EXPECT_EQ(TextPos(endChar, endLine), c.end);
        ASSERT_EQ(view.m_events.size(), 1u);
        EXPECT_EQ(view.m_events[0].flags, c.flags);
        EXPECT_EQ(view.m_events[0].line, c.at.y);
        EXPECT_EQ(view.m_events[0].source, &view);
        EXPECT_TRUE(view.m_events[0].hasChange);
        // The view is told after the change, inside the call.
        EXPECT_EQ(view.m_events[0].lineCountThen, static_cast<int>(c.after.size()));
        EXPECT_TRUE(b.IsModified());
        EXPECT_TRUE(b.CheckInvariants());
        b.DetachView(&view);
    }
}

// Thousands of lines in one insertion go into one shared block, cut as they are copied, and
// a text of megabytes has its breaks counted in one sweep: the same rule as for a few lines
// (a lone LF stays, CR and CR LF break, CR CR gives an empty line), inside a line whose tail
// ends the last one, and Undo gives the line back whole.
TEST(TextBuffer, ManyLinesInOneInsertionSplitLikeAFew)
{
    // The "\0x" piece is a NUL followed by an x, since an octal escape stops at the first
    // character that is not an octal digit. strlen would see it as empty, so the loop gives index
    // 6 its length of 2 by hand.
    static const char* const pieces[] = {"ab", "\r\n", "c\nd", "\r", "", "\r\r\n", "\0x", "\r"};
    for (const int count : {6000, 500000})
    {
        SCOPED_TRACE(count);
        std::string text;
        // After each piece come 0 to 36 filler letters, so line lengths vary and the breaks fall
        // at irregular offsets.
        for (int i = 0; i < count; ++i)
        {
            const std::string piece(pieces[i % 8], i % 8 == 6 ? 2 : std::strlen(pieces[i % 8]));
            text += piece +
                    std::string(static_cast<std::size_t>(i % 37), static_cast<char>('a' + i % 26));
        }
        text += count > 6000 ? "\r\n" : "z"; // the large one ends in a break
        // The expected lines are built by a plain character-by-character split that starts with
        // "12", the part of "1234" before the insertion point. A CR followed by LF is consumed as
        // one break; a LF on its own is ordinary text.
        Lines expected{"12"};
        for (std::size_t i = 0; i < text.size(); ++i)
        {
            if (text[i] != '\r')
                expected.back() += text[i];
            else
            {
                if (i + 1 < text.size() && text[i + 1] == '\n')
                    ++i;
                expected.emplace_back();
            }
        }
        const TextPos end(static_cast<int>(expected.back().size()),
                          static_cast<int>(expected.size()));
        expected.back() += "34";
        expected.insert(expected.begin(), "before");
        expected.push_back("after");
        // Guards the test itself: the text must really hold thousands of lines. With 6000 pieces,
        // every eight give five breaks, so 3750 breaks make 3751 lines, and the two outer ones
        // bring it to 3753.
        ASSERT_GT(expected.size(), 3000u);

        CTestBuffer b;
        b.SetLines({"before", "1234", "after"});
        int endLine = -1, endChar = -1;
        ASSERT_TRUE(b.InsertText(nullptr, 1, 2, std::string(text), endLine, endChar, EditPaste));
        EXPECT_EQ(LinesOf(b), expected);
        EXPECT_EQ(TextPos(endChar, endLine), end);
        EXPECT_TRUE(b.CheckInvariants());
        TextPos at;
        // A single Undo has to take back the whole insertion, however many lines it made.
        b.Undo(at);
        EXPECT_EQ(LinesOf(b), (Lines{"before", "1234", "after"}));
        EXPECT_TRUE(b.CheckInvariants());
    }
}

TEST(TextBuffer, InsertionKeepsTheFirstLineFlagsAndGivesNewLinesNone)
{
    CTestBuffer b;
    b.SetLines({"abcd"});
    b.ChangeLineFlag(0, LinePlainBookmark, true);
    int endLine, endChar;
    ASSERT_TRUE(b.InsertTextNoUndo(nullptr, 0, 2, "x\r\ny\r\n", endLine, endChar));
    EXPECT_EQ(LinesOf(b), (Lines{"abx", "y", "cd"}));
    EXPECT_EQ(b.GetLineFlags(0), LinePlainBookmark);
    EXPECT_EQ(b.GetLineFlags(1), 0u);
    EXPECT_EQ(b.GetLineFlags(2), 0u);
}

// One deletion; the end position is exclusive, so {1, 0} to {4, 0} in "abcdef" removes "bcd" and
// leaves "aef".
struct DeleteCase
{
    const char* name;
    Lines before;
    TextPos start;
    TextPos end;
    Lines after;
    std::uint32_t flags;
};

// What precedes the start on its line is joined to what follows the end on its line: "across
// lines" keeps the "a" of "abc" and the "i" of "ghi", giving "ai". Deleting everything leaves one
// empty line rather than none. An empty range still succeeds and sends an event.
TEST(TextBuffer, DeleteTextNoUndoRemovesTheRangeAndJoinsLines)
{
    const DeleteCase cases[] = {
        {"within a line", {"abcdef"}, {1, 0}, {4, 0}, {"aef"}, 0x0101},
        {"to the end of a line", {"abcdef"}, {2, 0}, {6, 0}, {"ab"}, 0x0101},
        {"nothing", {"abc"}, {1, 0}, {1, 0}, {"abc"}, 0x0101},
        {"join two lines", {"ab", "cd"}, {2, 0}, {0, 1}, {"abcd"}, 0x0003},
        {"across lines", {"abc", "def", "ghi", "jkl"}, {1, 0}, {2, 2}, {"ai", "jkl"}, 0x0003},
        {"whole text", {"abc", "def"}, {0, 0}, {3, 1}, {""}, 0x0003},
    };
    for (const DeleteCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CTestBuffer b;
        b.SetLines(c.before);
        CRecordingView view(&b);
        b.AttachView(&view);
        ASSERT_TRUE(b.DeleteTextNoUndo(&view, c.start.y, c.start.x, c.end.y, c.end.x));
        EXPECT_EQ(LinesOf(b), c.after);
        ASSERT_EQ(view.m_events.size(), 1u);
        EXPECT_EQ(view.m_events[0].flags, c.flags);
        EXPECT_EQ(view.m_events[0].line, c.start.y);
        EXPECT_EQ(view.m_events[0].lineCountThen, static_cast<int>(c.after.size()));
        EXPECT_TRUE(b.IsModified());
        EXPECT_TRUE(b.CheckInvariants());
        b.DetachView(&view);
    }
}

TEST(TextBuffer, JoiningLinesKeepsTheFirstLinesFlagsAndDropsTheOthers)
{
    CTestBuffer b;
    b.SetLines({"ab", "cd", "ef"});
    b.ChangeLineFlag(1, LinePlainBookmark, true);
    ASSERT_TRUE(b.DeleteTextNoUndo(nullptr, 0, 2, 1, 0));
    EXPECT_EQ(LinesOf(b), (Lines{"abcd", "ef"}));
    EXPECT_EQ(b.LineHavingFlag(LinePlainBookmark), -1);

    b.ChangeLineFlag(0, LinePlainBookmark, true);
    // The same join with the bookmark on the surviving line, which keeps it.
    ASSERT_TRUE(b.DeleteTextNoUndo(nullptr, 0, 4, 1, 0));
    EXPECT_EQ(b.GetLineFlags(0), LinePlainBookmark);
}

// A refusal is a false return and nothing else: no event, no modified mark and no undo record, for
// the calls that record undo as well as for those that do not.
TEST(TextBuffer, ReadOnlyBufferRefusesEveryChangeSilently)
{
    CTestBuffer b;
    b.SetLines({"abc", "def"});
    b.SetReadOnly(true);
    CRecordingView view(&b);
    b.AttachView(&view);
    int endLine = -1, endChar = -1;
    EXPECT_FALSE(b.InsertTextNoUndo(&view, 0, 1, "x", endLine, endChar));
    EXPECT_FALSE(b.DeleteTextNoUndo(&view, 0, 0, 1, 1));
    EXPECT_FALSE(b.InsertText(&view, 0, 1, "x\r\n", endLine, endChar, EditTyping));
    EXPECT_FALSE(b.DeleteText(&view, 0, 0, 0, 2, EditDelete));
    EXPECT_EQ(LinesOf(b), (Lines{"abc", "def"}));
    EXPECT_TRUE(view.m_events.empty());
    EXPECT_FALSE(b.IsModified());
    EXPECT_EQ(b.GetUndoRecordCount(), 0);
    b.DetachView(&view);
}

// A new record gets the smallest multiple of 16 strictly above its length: 0 and 15 give 16, but
// 16 gives 32. An append reallocates only when the text no longer fits, so a line may fill its
// capacity exactly.
TEST(TextBuffer, LineCapacityGrowsInStepsOf16AboveTheLength)
{
    CTestBuffer b;
    b.SetLines({});
    b.AddLineRecord("");
    b.AddLineRecord("123456789012345");
    b.AddLineRecord("1234567890123456");
    EXPECT_EQ(b.GetLineCapacity(0), 16);
    EXPECT_EQ(b.GetLineCapacity(1), 16);
    EXPECT_EQ(b.GetLineCapacity(2), 32);

    // Kept to show that the sixteen one-character appends, from length 16 to 32, stay in the same
    // block.
    const char* block = b.GetLineChars(2);
    for (int n = 17; n <= 32; ++n)
        b.AppendToLine(2, "x", 1);
    EXPECT_EQ(b.GetLineLength(2), 32);
    EXPECT_EQ(b.GetLineCapacity(2), 32);
    EXPECT_EQ(b.GetLineChars(2), block); // nothing new allocated
    // The 33rd character no longer fits in 32, so the capacity goes up one step to 48.
    b.AppendToLine(2, "y");
    EXPECT_EQ(b.GetLineCapacity(2), 48);
    EXPECT_EQ(LinesOf(b)[2], "1234567890123456xxxxxxxxxxxxxxxxy");

    // Deleting never shrinks; null and empty appends do nothing.
    ASSERT_TRUE(b.DeleteTextNoUndo(nullptr, 2, 0, 2, 30));
    EXPECT_EQ(b.GetLineCapacity(2), 48);
    b.AppendToLine(2, nullptr);
    b.AppendToLine(2, "abc", 0);
    // Of the 33 characters, the first 30 (sixteen digits and fourteen x) were deleted, which
    // leaves "xxy".
    EXPECT_EQ(b.GetLineLength(2), 3);

    // A record inserted at an index lands before the record there; lengths keep NUL bytes.
    b.AddLineRecord("a\0b", 3, 1);
    EXPECT_EQ(LinesOf(b), (Lines{"", S("a\0b", 3), "123456789012345", "xxy"}));
    EXPECT_TRUE(b.CheckInvariants());
}

TEST(TextBuffer, GetTextJoinsLinesWithTheSeparator)
{
    CTestBuffer b;
    b.SetLines({"ab", "cd", S("e\0f", 3)});
    std::string out = "old";
    b.GetText(0, 0, 1, 0, out);
    EXPECT_EQ(out, "ab\r\n");
    b.GetText(0, 0, 1, 0, out, "\n");
    EXPECT_EQ(out, "ab\n");
    b.GetText(0, 1, 2, 2, out);
    // Nine bytes: "b", a CR LF, "cd", a CR LF, then "e" and the NUL. The explicit length keeps the
    // comparison from stopping at the NUL.
    EXPECT_EQ(out, S("b\r\ncd\r\ne\0", 9));
    b.GetText(1, 1, 1, 1, out);
    EXPECT_EQ(out, "");
    b.GetText(2, 0, 2, 3, out, "");
    EXPECT_EQ(out, S("e\0f", 3));
}

// A numbered bookmark sits on one line at a time. Setting it elsewhere clears the old line first
// and then marks the new one, so views get two events in that order, neither carrying a position
// change, and the text does not count as modified.
TEST(TextBuffer, NumberedBookmarkMovesFromItsPreviousLine)
{
    CTestBuffer b;
    b.SetLines(Lines(8, "x"));
    b.ChangeLineFlag(2, LineDigitBookmark3, true);
    CRecordingView view(&b);
    b.AttachView(&view);
    b.ChangeLineFlag(5, LineDigitBookmark3, true);
    EXPECT_EQ(b.GetLineFlags(2), 0u);
    EXPECT_EQ(b.GetLineFlags(5), LineDigitBookmark3);
    ASSERT_EQ(view.m_events.size(), 2u);
    EXPECT_EQ(view.m_events[0].line, 2);
    EXPECT_EQ(view.m_events[1].line, 5);
    for (const auto& e : view.m_events)
    {
        EXPECT_EQ(e.flags, UpdateOneLine | UpdateLineFlagsOnly);
        EXPECT_FALSE(e.hasChange);
        EXPECT_EQ(e.source, nullptr);
    }
    EXPECT_FALSE(b.IsModified());

    // Setting what is already set tells nobody.
    b.ChangeLineFlag(5, LineDigitBookmark3, true);
    EXPECT_EQ(view.m_events.size(), 2u);

    // Line -1 clears the bookmark wherever it is; without a carrier nothing happens.
    b.ChangeLineFlag(-1, LineDigitBookmark3, false);
    EXPECT_EQ(b.LineHavingFlag(LineDigitBookmark3), -1);
    EXPECT_EQ(view.m_events.size(), 3u);
    b.ChangeLineFlag(-1, LineDigitBookmark3, false);
    EXPECT_EQ(view.m_events.size(), 3u);

    // Flags that are not exactly one bit are ignored.
    b.ChangeLineFlag(1, LineDigitBookmark1 | LineDigitBookmark2, true);
    b.ChangeLineFlag(1, 0, true);
    EXPECT_EQ(b.GetLineFlags(1), 0u);
    // Looking for no flag, or for two at once, finds nothing, even though every line here has no
    // flags set.
    EXPECT_EQ(b.LineHavingFlag(0), -1);
    EXPECT_EQ(b.LineHavingFlag(LineDigitBookmark1 | LineDigitBookmark2), -1);
    EXPECT_EQ(view.m_events.size(), 3u);
    b.DetachView(&view);
}

// A search begins beside the given line, wraps at the end of the text and reaches the given line
// last. With bookmarks on 1, 3 and 4 of six lines, the next after 4 passes 5 and 0 to find 1, and
// the one before 1 passes 0 and 5 to find 4.
TEST(TextBuffer, PlainBookmarksAreFoundWrappingOnce)
{
    CTestBuffer b;
    b.SetLines(Lines(6, "x"));
    EXPECT_EQ(b.NextBookmarkedLine(0), -1);
    EXPECT_EQ(b.PrevBookmarkedLine(0), -1);

    b.ChangeLineFlag(3, LinePlainBookmark, true, false);
    EXPECT_EQ(b.NextBookmarkedLine(3), 3); // found again by the wrap-around pass
    EXPECT_EQ(b.PrevBookmarkedLine(3), 3);

    b.ChangeLineFlag(1, LinePlainBookmark, true, false);
    b.ChangeLineFlag(4, LinePlainBookmark, true, false);
    EXPECT_EQ(b.LineHavingFlag(LinePlainBookmark), 1);
    EXPECT_EQ(b.NextBookmarkedLine(0), 1);
    EXPECT_EQ(b.NextBookmarkedLine(1), 3);
    EXPECT_EQ(b.NextBookmarkedLine(2), 3);
    EXPECT_EQ(b.NextBookmarkedLine(4), 1);
    EXPECT_EQ(b.NextBookmarkedLine(5), 1);
    EXPECT_EQ(b.PrevBookmarkedLine(5), 4);
    EXPECT_EQ(b.PrevBookmarkedLine(3), 1);
    EXPECT_EQ(b.PrevBookmarkedLine(1), 4);
    EXPECT_EQ(b.PrevBookmarkedLine(0), 4);
}

TEST(ChangeContext, InsertionMovesPositionsAfterTheInsertionPoint)
{
    struct Case
    {
        TextPos start, end, pos, expected;
    };
    const Case cases[] = {
        // xy inserted at (3, 5)
        {{3, 5}, {5, 5}, {3, 5}, {3, 5}},
        {{3, 5}, {5, 5}, {4, 5}, {6, 5}},
        {{3, 5}, {5, 5}, {0, 6}, {0, 6}},
        {{3, 5}, {5, 5}, {9, 4}, {9, 4}},
        // a CR LF b inserted at (3, 5)
        {{3, 5}, {1, 6}, {4, 5}, {2, 6}},
        {{3, 5}, {1, 6}, {0, 9}, {0, 10}},
        {{3, 5}, {1, 6}, {2, 5}, {2, 5}},
    };
    for (const Case& c : cases)
    {
        InsertionChange change(c.start, c.end);
        TextPos p = c.pos;
        change.AdjustPosition(p);
        EXPECT_EQ(p, c.expected) << "pos (" << c.pos.x << ", " << c.pos.y << ")";
    }
}

TEST(ChangeContext, DeletionPullsPositionsToTheRangeStart)
{
    const TextPos s(2, 1), e(4, 3);
    const std::pair<TextPos, TextPos> cases[] = {
        {{9, 0}, {9, 0}}, {{5, 3}, {3, 1}}, {{1, 2}, {2, 1}}, {{7, 1}, {2, 1}},
        {{1, 1}, {1, 1}}, {{0, 8}, {0, 6}}, {{3, 3}, {2, 1}}, {{4, 3}, {2, 1}},
    };
    DeletionChange change(s, e);
    for (const auto& [pos, expected] : cases)
    {
        TextPos p = pos;
        change.AdjustPosition(p);
        EXPECT_EQ(p, expected) << "pos (" << pos.x << ", " << pos.y << ")";
    }
}

TEST(TextBuffer, EveryAttachedViewIsToldInAttachOrderDuringTheChange)
{
    CTestBuffer b;
    b.SetLines({"abc", "def"});
    std::vector<int> order;
    // Records its number in a list shared by all three views, so the order of the calls across
    // views can be checked, not just each view's own events.
    struct COrderView : CRecordingView
    {
        COrderView(CTextBuffer* buffer, std::vector<int>& order, int id)
            : CRecordingView(buffer), m_order(order), m_nId(id)
        {
        }
        void OnTextChange(ITextBufferListener* source, ChangeContext* change, std::uint32_t flags,
                          int line) override
        {
            // Noted before the base class runs, so the call is counted even when the view detaches
            // itself while being told.
            m_order.push_back(m_nId);
            CRecordingView::OnTextChange(source, change, flags, line);
        }
        std::vector<int>& m_order;
        int m_nId;
    };
    COrderView first(&b, order, 1), second(&b, order, 2), third(&b, order, 3);
    b.AttachView(&first);
    b.AttachView(&second);
    b.AttachView(&third);
    first.m_probes = {TextPos(2, 0), TextPos(1, 1)};
    second.m_probes = {TextPos(2, 0)};

    int endLine, endChar;
    ASSERT_TRUE(b.InsertTextNoUndo(&second, 0, 1, "x\r\ny", endLine, endChar));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    // The insertion runs from (1, 0) to (1, 1). Probe (2, 0) lies one character behind the start
    // and lands at (2, 1); probe (1, 1) is on a later line and only moves down to (1, 2).
    EXPECT_EQ(first.m_probes, (std::vector<TextPos>{TextPos(2, 1), TextPos(1, 2)}));
    EXPECT_EQ(second.m_probes, (std::vector<TextPos>{TextPos(2, 1)}));
    EXPECT_EQ(first.m_events[0].source, &second);
    EXPECT_EQ(first.m_events[0].lineCountThen, 3);

    // A view may detach itself while it is told; the others are still told once each.
    order.clear();
    second.m_bDetachOnNotify = true;
    ASSERT_TRUE(b.DeleteTextNoUndo(nullptr, 0, 0, 0, 1));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    order.clear();
    ASSERT_TRUE(b.DeleteTextNoUndo(nullptr, 0, 0, 0, 1));
    EXPECT_EQ(order, (std::vector<int>{1, 3}));

    // Detaching a view that is not attached changes nothing.
    b.DetachView(&second);
    order.clear();
    b.ChangeLineFlag(0, LinePlainBookmark, true);
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
    b.DetachView(&first);
    b.DetachView(&third);
    b.ChangeLineFlag(0, LinePlainBookmark, false);
    // The list was not cleared after the previous check, so a size still at 2 means that nobody
    // was told once the views were gone.
    EXPECT_EQ(order.size(), 2u);
}

TEST(TextBufferDeathTest, AViewThatChangesTheBufferWhileItIsToldAsserts)
{
    // Runs m_change from inside the notification. It must be set before the buffer tells this view
    // of anything, because calling an empty std::function throws.
    struct CChangingView : CRecordingView
    {
        using CRecordingView::CRecordingView;
        void OnTextChange(ITextBufferListener* source, ChangeContext* change, std::uint32_t flags,
                          int line) override
        {
            CRecordingView::OnTextChange(source, change, flags, line);
            m_change();
        }
        std::function<void()> m_change;
    };
    CTestBuffer b;
    b.SetLines({"abc", "def"});
    CRecordingView first(&b);
    CChangingView second(&b);
    b.AttachView(&first);
    b.AttachView(&second);
    int endLine, endChar;
    const std::function<void()> changes[] = {
        [&] { b.InsertTextNoUndo(nullptr, 1, 0, "x", endLine, endChar); },
        [&] { b.DeleteText(nullptr, 1, 0, 1, 1); },
        [&] { b.ChangeLineFlag(1, LinePlainBookmark, true); },
    };
    for (const auto& change : changes)
    {
        second.m_change = change;
        // The statement runs in a child process, so the "y" and its events never reach this
        // process. That is why the text and the event counts below reflect one edit only.
        EXPECT_DEATH(b.InsertTextNoUndo(nullptr, 0, 0, "y", endLine, endChar),
                     "changed the buffer while it was told");
    }
    // Told without changing anything, every view hears of the edit once.
    second.m_change = [] {};
    ASSERT_TRUE(b.InsertTextNoUndo(nullptr, 0, 0, "y", endLine, endChar));
    EXPECT_EQ(first.m_events.size(), 1u);
    EXPECT_EQ(second.m_events.size(), 1u);
    EXPECT_EQ(LinesOf(b), (Lines{"yabc", "def"}));
    b.DetachView(&first);
    b.DetachView(&second);
}

TEST(TextBuffer, ReleaseTextEmptiesLinesAndHistoryWithoutTellingViews)
{
    CTestBuffer b;
    b.CreateEmpty(CrlfDos);
    int endLine, endChar;
    ASSERT_TRUE(b.InsertText(nullptr, 0, 0, "abc\r\ndef", endLine, endChar));
    // Attached after the insertion, so an empty event list speaks for ReleaseText alone.
    CRecordingView view(&b);
    b.AttachView(&view);
    b.ReleaseText();
    // Released means no lines at all, the state before CreateEmpty, and CreateEmpty can then start
    // the same buffer afresh.
    EXPECT_EQ(b.GetLineCount(), 0);
    EXPECT_FALSE(b.CanUndo());
    EXPECT_FALSE(b.CanRedo());
    EXPECT_TRUE(view.m_events.empty());
    EXPECT_TRUE(b.CreateEmpty(CrlfDos));
    EXPECT_EQ(LinesOf(b), Lines{""});
    b.DetachView(&view);
}
