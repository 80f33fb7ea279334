// Long lines: the checkpoints that find a column or an index far into a line give what a walk
// from the line's start gives, before and after edits, in both encodings; and a view drawn far
// into a long line shows what a fresh view shows.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "ViewHarness.h"
#include "textview/ColumnIndex.h"
#include "textview/TextLayout.h"

namespace
{
// Pieces that make columns interesting: tabs, two- and three-byte characters, wide CJK,
// combining marks (alone too), an emoji, invalid and truncated sequences.
const char* const kPieces[] = {"a",
                               "\t",
                               "word ",
                               "\xC3\xA9",
                               "\xE4\xB8\xAD",
                               "e\xCC\x81",
                               "\xCC\x81",
                               "\xF0\x9F\x98\x80",
                               "\xFF",
                               "\xE2\x82",
                               "\x80",
                               "  "};

// Appends whole pieces, so the line may run up to four bytes past the size asked for. Neighbours
// can also join: "\xE2\x82" followed by "\x80" makes one valid three-byte character.
std::string RandomLine(std::mt19937& rng, std::size_t bytes)
{
    std::string s;
    while (s.size() < bytes)
        s += kPieces[rng() % std::size(kPieces)];
    return s;
}

int Len(const std::string& s)
{
    return static_cast<int>(s.size());
}
} // namespace

// One index lives through all forty rounds of an encoding, so queries meet checkpoints that
// earlier edits have moved or cut back. The plain walk from byte 0 is the model for each answer.
TEST(ColumnIndex, AnswersAsAWalkFromTheLineStartDoesBeforeAndAfterEdits)
{
    // The seed is new on each run; the trace prints it with a failure, and putting it here in
    // place of the random device replays that run.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    for (TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Windows1252})
    {
        const CCharStep step(encoding);
        const int tab = encoding == TextEncoding::Utf8 ? 4 : 3;
        // Six spacings of text leave room for several checkpoints, which the count at the end of
        // the test relies on.
        std::string line = RandomLine(rng, 6 * CColumnIndex::Spacing);
        CColumnIndex index;
        std::size_t mostMarks = 0;
        for (int round = 0; round < 40; ++round)
        {
            const char* s = line.data();
            const int n = Len(line);
            const int width = ColumnAfter(step, s, n, 0, tab);
            for (int k = 0; k < 8; ++k)
            {
                // Runs from 0 to n inclusive and may fall inside a multi-byte character. The
                // checkpoint itself must still stand on a character, at or before the offset.
                const int offset = static_cast<int>(rng() % static_cast<unsigned>(n + 1));
                const CColumnIndex::Mark m = index.BeforeOffset(step, s, n, tab, offset);
                ASSERT_LE(m.offset, offset);
                ASSERT_EQ(step.Snap(s, n, m.offset), m.offset) << "not on a character";
                ASSERT_EQ(ColumnAfter(step, s + m.offset, offset - m.offset, m.column, tab),
                          ColumnAfter(step, s, offset, 0, tab))
                    << "offset " << offset;
                // The number of characters before the checkpoint plus those from it to the offset
                // must equal a count from the line's start.
                ASSERT_EQ(m.count + step.CountChars(s + m.offset, n - m.offset, offset - m.offset),
                          step.CountChars(s, n, offset))
                    << "offset " << offset;

                // Goes up to seven columns past the line's width, so columns beyond the last
                // character are asked for too.
                const int column = static_cast<int>(rng() % static_cast<unsigned>(width + 8));
                const CColumnIndex::Mark c = index.BeforeColumn(step, s, n, tab, column);
                // The checkpoint lies strictly before the column, save for column 0, where max
                // gives 1 and the line's start is allowed. Combining marks take no column, so a
                // checkpoint at the column itself could already be past the first character that
                // reaches it.
                ASSERT_LT(c.column, std::max(column, 1));
                ASSERT_EQ(c.column, ColumnAfter(step, s, c.offset, 0, tab));
                ASSERT_EQ(c.offset + CharAtColumnIn(step, s + c.offset, n - c.offset, column, tab,
                                                    c.column),
                          CharAtColumnIn(step, s, n, column, tab))
                    << "column " << column;
                ASSERT_EQ(c.offset + CharUnderColumn(step, s + c.offset, n - c.offset, column, tab,
                                                     c.column),
                          CharUnderColumn(step, s, n, column, tab))
                    << "column " << column;
                // FirstCharReaching also hands back the column it reached. Both walks must agree
                // on that as well as on the character, since a tab or a wide character can
                // overshoot the column.
                int reachedFromMark = 0;
                int reached = 0;
                ASSERT_EQ(c.offset + FirstCharReaching(step, s + c.offset, n - c.offset, c.column,
                                                       tab, column, reachedFromMark),
                          FirstCharReaching(step, s, n, 0, tab, column, reached));
                ASSERT_EQ(reachedFromMark, reached);
            }
            // Taken before the edit, because ForgetFrom may drop checkpoints.
            mostMarks = std::max(mostMarks, index.GetMarkCount());
            // An edit somewhere: a piece in, or a few bytes out; the index either moves its
            // checkpoints with the text or forgets those after the edit. Every checkpoint
            // must then be what a walk from the start gives.
            const int at = static_cast<int>(rng() % static_cast<unsigned>(n + 1));
            int removed = 0;
            int added = 0;
            if (rng() % 2)
            {
                const char* piece = kPieces[rng() % std::size(kPieces)];
                line.insert(static_cast<std::size_t>(at), piece);
                added = static_cast<int>(std::strlen(piece));
            }
            else
            {
                // Takes 0 to 5 bytes, cut off at the line's end. The edit may split a character or
                // take nothing at all, and the index must stand both.
                removed = std::min(static_cast<int>(rng() % 6), n - at);
                line.erase(static_cast<std::size_t>(at), static_cast<std::size_t>(removed));
            }
            // The line has already changed here: Edit gets the new text and length together with
            // the bytes removed and added at the old position.
            if (rng() % 4 == 0)
                index.ForgetFrom(at);
            else
                index.Edit(step, line.data(), Len(line), tab, at, removed, added);
            // The queries above check just the checkpoints they are handed; this loop checks those
            // that remain after the edit, before another query can add to them.
            for (const CColumnIndex::Mark& m : index.GetMarks())
            {
                ASSERT_LE(m.offset, Len(line));
                ASSERT_EQ(step.Snap(line.data(), Len(line), m.offset), m.offset);
                ASSERT_EQ(m.column, ColumnAfter(step, line.data(), m.offset, 0, tab))
                    << "checkpoint at " << m.offset << " after an edit at " << at;
                ASSERT_EQ(m.count, step.CountChars(line.data(), Len(line), m.offset));
            }
        }
        // Keeps the test from passing emptily: with hardly any checkpoints, the comparisons would
        // set one walk from the line's start against another.
        EXPECT_GT(mostMarks, 4u);
    }
}

TEST(ColumnIndex, AnIndexFollowsItsLineThroughEditsAboveAndGoesWithIt)
{
    CLongLineIndexes indexes;
    // LongLine is the first length that gets an index; one byte less gives null.
    EXPECT_EQ(indexes.Get(3, CLongLineIndexes::LongLine - 1), nullptr) << "a short line";
    ASSERT_NE(indexes.Get(3, CLongLineIndexes::LongLine), nullptr);
    indexes.OnEdit(1, 0, 2); // two lines added after line 1
    EXPECT_EQ(indexes.Find(3), nullptr);
    EXPECT_NE(indexes.Find(5), nullptr);
    indexes.OnEdit(5, 10, 0); // the line itself changed: it keeps its index
    EXPECT_NE(indexes.Find(5), nullptr);
    indexes.OnEdit(2, 0, -3); // lines 3 to 5 joined onto line 2
    EXPECT_EQ(indexes.GetCount(), 0u);

    for (int line = 0; line < 6; ++line)
        indexes.Get(line, CLongLineIndexes::LongLine);
    EXPECT_EQ(indexes.GetCount(), CLongLineIndexes::MaxLines);
    EXPECT_EQ(indexes.Find(0), nullptr) << "the least recently used goes first";
    EXPECT_NE(indexes.Find(5), nullptr);
}

// A UTF-8 document with a long line between short ones, edited, scrolled far right and
// clicked: its checkpoints stay exact and it paints what a fresh view paints.
TEST(LongLineView, EditsScrollingAndPaintingFarIntoALongLine)
{
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    // No piece holds a line break, so this starts as one line, 3000 bytes or more over the length
    // that gets an index.
    const std::string longLine = RandomLine(rng, CLongLineIndexes::LongLine + 3000);
    CViewHarness<CPerlProbeView> h(JoinLines({"use strict;", longLine, "1;"}), 400, 160);
    h.buffer.SetEncoding(TextEncoding::Utf8);
    h.host.Focus(true);
    // The "\r\n" splits a line, so the long line may end up in parts, and the lone combining mark
    // attaches to whatever stands before it.
    const char* inserted[] = {"x", "\t", "\xE4\xB8\xAD", "\r\n", "\xCC\x81", "ab\tc"};
    for (int step = 0; step < 120; ++step)
    {
        const int line = static_cast<int>(rng() % static_cast<unsigned>(h.buffer.GetLineCount()));
        const int length = h.buffer.GetLineLength(line);
        int endLine = 0;
        int endChar = 0;
        switch (rng() % 5)
        {
        case 0:
        case 1:
        {
            const int ch = static_cast<int>(rng() % static_cast<unsigned>(length + 1));
            const char* text = inserted[rng() % std::size(inserted)];
            // The edit goes straight to the buffer with no call on the view, so the view has to
            // learn of it from the buffer.
            ASSERT_TRUE(h.buffer.InsertTextNoUndo(nullptr, line, ch, text, endLine, endChar));
            break;
        }
        case 2:
        {
            const int ch = static_cast<int>(rng() % static_cast<unsigned>(length + 1));
            // The deletion ends on the same line or on the next one, where it joins the two. On
            // the same line it takes at most four bytes.
            const int last =
                std::min(h.buffer.GetLineCount() - 1, line + static_cast<int>(rng() % 2));
            int lastChar = last == line ? std::min(length, ch + static_cast<int>(rng() % 5))
                                        : static_cast<int>(rng() % 3);
            // The next line may be shorter than the 0 to 2 bytes picked, or empty, so the end is
            // cut to its length.
            lastChar = std::min(lastChar, h.buffer.GetLineLength(last));
            ASSERT_TRUE(h.buffer.DeleteTextNoUndo(nullptr, line, ch, last, lastChar));
            break;
        }
        default:
        {
            // Far right in the longest line, the caret placed by a click.
            int longest = 0;
            // Looked up at each step, since splits and joins change which line is longest; of
            // equals the first wins.
            for (int i = 0; i < h.buffer.GetLineCount(); ++i)
                if (h.buffer.GetLineLength(i) > h.buffer.GetLineLength(longest))
                    longest = i;
            const int width = h.view.GetLongestLineColumns();
            h.view.ScrollVertTo(std::max(0, longest - 1), true);
            h.view.ScrollHorzTo(static_cast<int>(rng() % static_cast<unsigned>(width + 1)), true);
            const CPoint click(20 + 8 * static_cast<int>(rng() % 40), 16);
            const TextPos pos = h.view.PointToTextPos(click);
            h.view.MoveCaretTo(pos);
            break;
        }
        }
        h.host.Paint();
        std::string why;
        ASSERT_TRUE(h.view.CheckInvariants(&why)) << "step " << step << ": " << why;

        // A comparison is made at most every tenth step, and just when the view is scrolled right,
        // where drawing starts inside a line.
        if (step % 10 == 0 && h.view.m_nLeftColumn > 0)
        {
            // The fresh view shares the buffer but none of the old view's history. Size, scroll
            // position, focus and caret are made equal, because the two drawing logs are compared
            // call by call.
            CPerlProbeView fresh;
            CHeadlessWindowHost freshHost(400, 160);
            freshHost.Create(fresh);
            fresh.AttachBuffer(&h.buffer);
            fresh.ScrollVertTo(h.view.m_nFirstVisibleLine, true);
            fresh.ScrollHorzTo(h.view.m_nLeftColumn, true);
            freshHost.Focus(true);
            fresh.MoveCaretTo(h.view.m_posCaret);
            // The paint above has already drawn the view, so it is invalidated to draw again, and
            // the log is cleared to hold this paint alone.
            h.view.Invalidate(false);
            h.host.m_log->Clear();
            h.host.Paint();
            freshHost.m_log->Clear();
            freshHost.Paint();
            const auto& a = h.host.m_log->calls;
            const auto& b = freshHost.m_log->calls;
            ASSERT_EQ(a.size(), b.size()) << "step " << step;
            for (std::size_t i = 0; i < a.size(); ++i)
            {
                ASSERT_EQ(a[i].kind, b[i].kind) << "step " << step << " call " << i;
                ASSERT_EQ(a[i].text, b[i].text) << "step " << step << " call " << i;
                ASSERT_EQ(a[i].pt, b[i].pt) << "step " << step << " call " << i;
            }
            const TextPos caret = h.view.m_posCaret;
            EXPECT_EQ(h.view.ColumnOfChar(caret.y, caret.x),
                      ColumnAfter(CCharStep(TextEncoding::Utf8), h.buffer.GetLineChars(caret.y),
                                  caret.x, 0, h.view.GetTabWidth()));
            EXPECT_EQ(h.view.CountCharsBefore(caret.y, caret.x),
                      CCharStep(TextEncoding::Utf8)
                          .CountChars(h.buffer.GetLineChars(caret.y),
                                      h.buffer.GetLineLength(caret.y), caret.x));
            EXPECT_EQ(h.view.CharAtColumn(caret.y, h.view.m_nLeftColumn + 7),
                      CharAtColumnIn(CCharStep(TextEncoding::Utf8), h.buffer.GetLineChars(caret.y),
                                     h.buffer.GetLineLength(caret.y), h.view.m_nLeftColumn + 7,
                                     h.view.GetTabWidth()));
            // The buffer outlives this local view and is edited again in later steps, so the view
            // lets go of it before it is destroyed.
            fresh.DetachBuffer();
        }
    }
}
