// Bookmarks through the view's commands: numbered ones toggled and visited, plain ones with
// wrap-around and their enabled state, two views of one buffer, and bookmarks moving with
// their lines and staying on them through a reload.

#include <gtest/gtest.h>

#include "../editview/MarkedEditHarness.h"
#include "../textbuffer/BufferTestSupport.h"
#include "ViewHarness.h"
#include "resources/CommandIds.h"

namespace
{
// One buffer of 100 lines is shared by two views, the harness's h.view and other, so a test can
// act in one view and look at the result in the second. Lines count from 0 to 99.
class CBookmarkViews : public ::testing::Test
{
protected:
    CBookmarkViews() : h(NumberedLines(100))
    {
        // The harness sets up the first view itself; the second gets its window and then the same
        // buffer by hand.
        second.Create(other);
        other.AttachBuffer(&h.buffer);
    }
    // The body runs before the members go, so the view, its window and the buffer all still exist
    // when the window is destroyed.
    ~CBookmarkViews() override { second.Destroy(); }

    // The return value is dropped, so a command that no handler takes passes unnoticed here; a
    // test has to check the effect.
    static void Run(CTextView& view, UINT id) { view.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }
    // Asks the update handler as a menu would. The inner expectation also fails, naming the id,
    // when no handler answers, so a plain false from here means disabled and not unhandled.
    static bool Enabled(CTextView& view, UINT id)
    {
        CCmdUI ui(id);
        EXPECT_TRUE(view.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr)) << id;
        return ui.m_bEnabled;
    }
    // Leaves the caret and anchor at column 2 and one character selected, columns 1 to 2. No jump
    // ends in that state, so a test can tell a jump within the same line from a command that did
    // nothing. The line needs at least two characters.
    static void CaretTo(CTextView& view, int line)
    {
        view.MoveCaretTo(TextPos(2, line));
        view.SetAnchorPos(TextPos(2, line));
        view.SetSelectionRange(TextPos(1, line), TextPos(2, line));
    }
    // `bit` may combine several flags; a line is listed when it has at least one of them. The
    // lines come in ascending order, so the result can be compared with a literal vector.
    std::vector<int> LinesWith(std::uint32_t bit) const
    {
        std::vector<int> lines;
        for (int i = 0; i < h.buffer.GetLineCount(); ++i)
            if (h.buffer.GetLineFlags(i) & bit)
                lines.push_back(i);
        return lines;
    }
    // The view stands at the start of `line` with nothing selected.
    static void ExpectAtLineStart(CProbeView& view, int line)
    {
        EXPECT_EQ(view.m_posCaret, TextPos(0, line));
        EXPECT_EQ(view.m_posAnchor, TextPos(0, line));
        EXPECT_EQ(view.m_posSelStart, TextPos(0, line));
        EXPECT_EQ(view.m_posSelEnd, TextPos(0, line));
        EXPECT_EQ(view.m_nPreferredColumn, 0);
    }

    // Members are destroyed in reverse order, so h, which holds the buffer, has to stay first to
    // outlive the second view.
    CViewHarness<> h;
    CProbeView other;
    CHeadlessWindowHost second;
};
} // namespace

TEST_F(CBookmarkViews, NumberedBookmarksMoveToTheLastLineToggledAndAreVisited)
{
    CaretTo(h.view, 5);
    // The offset from the first id is the bookmark's digit, so this is bookmark 1.
    Run(h.view, ID_TOGGLE_NUMBERED_BOOKMARK_FIRST + 1);
    CaretTo(h.view, 60);
    Run(h.view, ID_TOGGLE_NUMBERED_BOOKMARK_FIRST + 1);
    EXPECT_EQ(LinesWith(LineDigitBookmark1), std::vector<int>{60});
    CaretTo(h.view, 5);
    Run(h.view, ID_TOGGLE_NUMBERED_BOOKMARK_FIRST + 3);

    Run(h.view, ID_GOTO_NUMBERED_BOOKMARK_FIRST + 1);
    ExpectAtLineStart(h.view, 60);
    EXPECT_LE(h.view.m_nFirstVisibleLine, 60);
    EXPECT_GT(h.view.m_nFirstVisibleLine + h.view.GetVisibleRows(), 60);

    // A second toggle on its line removes it; visiting it then does nothing.
    Run(h.view, ID_TOGGLE_NUMBERED_BOOKMARK_FIRST + 1);
    EXPECT_TRUE(LinesWith(LineDigitBookmark1).empty());
    CaretTo(h.view, 7);
    Run(h.view, ID_GOTO_NUMBERED_BOOKMARK_FIRST + 1);
    // Caret column 2 and selection start 1 are what CaretTo set, so nothing moved.
    EXPECT_EQ(h.view.m_posCaret, TextPos(2, 7));
    EXPECT_EQ(h.view.m_posSelStart, TextPos(1, 7));

    // Clearing the numbered ones leaves the plain ones.
    Run(h.view, ID_TOGGLE_BOOKMARK);
    Run(h.view, ID_CLEAR_NUMBERED_BOOKMARKS);
    EXPECT_TRUE(LinesWith(0x3FF).empty());
    EXPECT_EQ(LinesWith(LinePlainBookmark), std::vector<int>{7});
}

TEST_F(CBookmarkViews, PlainBookmarksWrapAroundAndEnableTheirCommands)
{
    for (UINT id : {ID_NEXT_BOOKMARK, ID_PREV_BOOKMARK, ID_CLEAR_ALL_BOOKMARKS})
        EXPECT_FALSE(Enabled(h.view, id));
    for (int line : {10, 40, 70})
    {
        CaretTo(h.view, line);
        Run(h.view, ID_TOGGLE_BOOKMARK);
    }
    for (UINT id : {ID_NEXT_BOOKMARK, ID_PREV_BOOKMARK, ID_CLEAR_ALL_BOOKMARKS})
        EXPECT_TRUE(Enabled(h.view, id));

    CaretTo(h.view, 40);
    Run(h.view, ID_NEXT_BOOKMARK);
    ExpectAtLineStart(h.view, 70);
    Run(h.view, ID_NEXT_BOOKMARK);
    ExpectAtLineStart(h.view, 10);
    Run(h.view, ID_PREV_BOOKMARK);
    ExpectAtLineStart(h.view, 70);
    CaretTo(h.view, 50);
    Run(h.view, ID_PREV_BOOKMARK);
    ExpectAtLineStart(h.view, 40);

    // Numbered bookmarks are no stops for F2.
    CaretTo(h.view, 20);
    Run(h.view, ID_TOGGLE_NUMBERED_BOOKMARK_FIRST + 2);
    Run(h.view, ID_NEXT_BOOKMARK);
    ExpectAtLineStart(h.view, 40);

    Run(h.view, ID_CLEAR_ALL_BOOKMARKS);
    EXPECT_TRUE(LinesWith(LinePlainBookmark).empty());
    EXPECT_EQ(LinesWith(LineDigitBookmark2), std::vector<int>{20});
    EXPECT_FALSE(Enabled(h.view, ID_NEXT_BOOKMARK));
}

TEST_F(CBookmarkViews, TheOnlyBookmarkIsVisitedFromItsOwnLineAndItsRemovalDisablesTheJumps)
{
    CaretTo(h.view, 30);
    Run(h.view, ID_TOGGLE_BOOKMARK);
    // The search has to go all the way round and accept the line it started from. The visit shows
    // only in the column going from 2 to 0, which is why the caret is set again before each jump.
    CaretTo(h.view, 30);
    Run(h.view, ID_NEXT_BOOKMARK);
    ExpectAtLineStart(h.view, 30);
    CaretTo(h.view, 30);
    Run(h.view, ID_PREV_BOOKMARK);
    ExpectAtLineStart(h.view, 30);

    Run(h.view, ID_TOGGLE_BOOKMARK);
    for (UINT id : {ID_NEXT_BOOKMARK, ID_PREV_BOOKMARK, ID_CLEAR_ALL_BOOKMARKS})
        EXPECT_FALSE(Enabled(h.view, id));
}

TEST_F(CBookmarkViews, BothViewsShowABookmarkAndEnableItsJumps)
{
    h.host.Clear();
    second.Clear();
    CaretTo(h.view, 3);
    Run(h.view, ID_TOGGLE_BOOKMARK);
    EXPECT_EQ(LinesWith(LinePlainBookmark), std::vector<int>{3});
    // Each view repaints the bookmarked line's row, margin included.
    for (CHeadlessWindowHost* host : {&h.host, &second})
    {
        bool repainted = false;
        for (const auto& inv : host->m_invalidations)
            repainted |= inv.rect.left == 0 && inv.rect.top <= 3 * 16 && inv.rect.bottom >= 4 * 16;
        EXPECT_TRUE(repainted);
    }
    auto icons = [](const std::vector<CHeadlessDrawCall>& calls)
    {
        int n = 0;
        for (const CHeadlessDrawCall& c : calls)
            n += c.kind == CHeadlessDrawCall::Image;
        return n;
    };
    // The harness can draw a margin cell for its own view only, so the second view draws into a
    // recording device context made here.
    auto log = std::make_shared<CHeadlessDrawLog>();
    CHeadlessDC dc(log, CSize(8, 16));
    other.DrawMarginCell(&dc, CRect(0, 0, 20, 16), 3);
    EXPECT_EQ(icons(log->calls), 1) << "icon in the second view";
    EXPECT_EQ(icons(h.DrawMargin(3)), 1);
    EXPECT_EQ(icons(h.DrawMargin(2)), 0);

    EXPECT_TRUE(Enabled(h.view, ID_NEXT_BOOKMARK));
    EXPECT_TRUE(Enabled(other, ID_NEXT_BOOKMARK));
    Run(other, ID_NEXT_BOOKMARK);
    EXPECT_EQ(other.GetCaretTextPos(), TextPos(0, 3));
    // Cleared from the other view, the jumps go in both.
    Run(other, ID_TOGGLE_BOOKMARK);
    EXPECT_FALSE(Enabled(h.view, ID_NEXT_BOOKMARK));
    EXPECT_FALSE(Enabled(other, ID_NEXT_BOOKMARK));
}

TEST_F(CBookmarkViews, BookmarksMoveWithTheirLinesAndGoWithAJoinedLine)
{
    CaretTo(h.view, 50);
    Run(h.view, ID_TOGGLE_BOOKMARK);
    Run(h.view, ID_TOGGLE_NUMBERED_BOOKMARK_FIRST + 4);
    int endLine = 0, endChar = 0;
    ASSERT_TRUE(h.buffer.InsertText(&h.view, 2, 0, "a\r\nb\r\nc\r\n", endLine, endChar));
    EXPECT_EQ(LinesWith(LinePlainBookmark), std::vector<int>{53});
    CaretTo(other, 0);
    Run(other, ID_GOTO_NUMBERED_BOOKMARK_FIRST + 4);
    EXPECT_EQ(other.GetCaretTextPos(), TextPos(0, 53));
    Run(h.view, ID_PREV_BOOKMARK);
    EXPECT_EQ(h.view.GetCaretTextPos(), TextPos(0, 53));

    // Joining the line into the one above loses its bookmarks; F2 stays enabled and does
    // nothing.
    ASSERT_TRUE(h.buffer.DeleteText(&h.view, 52, h.buffer.GetLineLength(52), 53, 0));
    EXPECT_TRUE(LinesWith(LinePlainBookmark | LineDigitBookmark4).empty());
    // An edit that takes the last bookmark away does not update the enabled state, unlike a toggle
    // or a clear, so the jump must cope with finding nothing.
    EXPECT_TRUE(Enabled(h.view, ID_NEXT_BOOKMARK));
    CaretTo(h.view, 10);
    Run(h.view, ID_NEXT_BOOKMARK);
    EXPECT_EQ(h.view.GetCaretTextPos(), TextPos(2, 10));
}

TEST_F(CBookmarkViews, AReloadKeepsTheBookmarksWhoseLinesRemainForEveryView)
{
    for (int line : {10, 70})
    {
        CaretTo(h.view, line);
        Run(h.view, ID_TOGGLE_BOOKMARK);
    }
    CaretTo(h.view, 40);
    Run(h.view, ID_TOGGLE_NUMBERED_BOOKMARK_FIRST + 1);
    CaretTo(h.view, 90);
    Run(h.view, ID_TOGGLE_NUMBERED_BOOKMARK_FIRST + 2);
    CaretTo(h.view, 45);

    CScratchFolder dir;
    const std::string path = dir.Path("fifty.pl");
    WriteBytes(path, NumberedLines(50));
    ASSERT_TRUE(h.buffer.ReloadFile(path.c_str()));
    EXPECT_EQ(LinesWith(LinePlainBookmark), std::vector<int>{10});
    EXPECT_EQ(LinesWith(LineDigitBookmark1), std::vector<int>{40});
    EXPECT_TRUE(LinesWith(LineDigitBookmark2).empty());

    // Both views go on visiting them; the jumps stay enabled where they were.
    EXPECT_TRUE(Enabled(h.view, ID_NEXT_BOOKMARK));
    Run(h.view, ID_NEXT_BOOKMARK);
    ExpectAtLineStart(h.view, 10);
    Run(h.view, ID_NEXT_BOOKMARK);
    ExpectAtLineStart(h.view, 10);
    Run(other, ID_GOTO_NUMBERED_BOOKMARK_FIRST + 1);
    ExpectAtLineStart(other, 40);
    CaretTo(other, 5);
    Run(other, ID_GOTO_NUMBERED_BOOKMARK_FIRST + 2);
    EXPECT_EQ(other.GetCaretTextPos(), TextPos(2, 5));
}

// The bookmark keys of the editor key table, Alt+digit included, in the whole program.
class BookmarkKeyRows : public CMarkedEditFixture
{
};

TEST_F(BookmarkKeyRows, KeysToggleAndVisit)
{
    ExpectRows({
        {"a\nb|c\nd", Keys("Ctrl+1 Up Alt+1"), "a\n|bc\nd"},
        {"a\nb|c\nd", Keys("Ctrl+1 Ctrl+1 Up Alt+1"), "a|\nbc\nd"},
        {"a\nb|c\nd", Keys("Ctrl+0 Ctrl+Home Alt+0"), "a\n|bc\nd"},
        {"a|\nb\nc", Keys("Ctrl+F2 Down Down Ctrl+F2 F2"), "|a\nb\nc"},
        {"a|\nb\nc", Keys("Ctrl+F2 Down Down Ctrl+F2 Up Shift+F2"), "|a\nb\nc"},
        {"a|\nb\nc", Keys("Ctrl+F2 Down Shift+F2"), "|a\nb\nc"},
        // Once they are cleared F2 is disabled and its key does nothing.
        {"a|\nb\nc", Keys("Ctrl+F2 Ctrl+Shift+F2 Down F2"), "a\nb|\nc"},
    });
}

TEST(TextViewBookmarks, WithoutABufferEveryCommandDoesNothing)
{
    CHeadlessServicesScope services;
    CProbeView view;
    CHeadlessWindowHost host;
    host.Create(view);
    // The loop relies on the bookmark command ids being consecutive, from the first numbered
    // toggle to the clear command.
    for (UINT id = ID_TOGGLE_NUMBERED_BOOKMARK_FIRST; id <= ID_CLEAR_ALL_BOOKMARKS; ++id)
        view.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(view.GetCaretTextPos(), TextPos(0, 0));
    CCmdUI ui(ID_NEXT_BOOKMARK);
    view.OnCmdMsg(ID_NEXT_BOOKMARK, CN_UPDATE_COMMAND_UI, &ui, nullptr);
    EXPECT_FALSE(ui.m_bEnabled);
    host.Destroy();
}
