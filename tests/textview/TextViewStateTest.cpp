/*
 * Checks the view's state outside scrolling: font and key table, caret, focus, mouse cursor,
 * selection, buffer attachment and colours. Tests set fields or call handlers on a view in a
 * harness, then compare its state with what the recording host saw. Some write fields such as the
 * left column directly, which changes nothing on screen until a refresh is called. Pixel values
 * assume a 20 pixel margin, 8 pixel columns and 16 pixel rows.
 */
#include "textview/TextView.h"

#include <gtest/gtest.h>

#include "ViewHarness.h"
#include "resources/CommandIds.h"

TEST(TextViewState, CreationSetsTheFixedSysBaseFontAndTheKeyTable)
{
    CViewHarness<> h("x");
    const LOGFONT& lf = h.view.GetBaseFont();
    EXPECT_EQ(lf.lfHeight, 0);
    EXPECT_EQ(lf.lfWeight, FW_NORMAL);
    EXPECT_EQ(lf.lfItalic, 0);
    EXPECT_EQ(lf.lfCharSet, DEFAULT_CHARSET);
    EXPECT_STREQ(lf.lfFaceName, "FixedSys");
    // Compares handles, so it relies on LoadAccelerators returning the same table each time it is
    // given the same id.
    EXPECT_EQ(h.view.m_hEditorKeys, LoadAccelerators(22901));
}

TEST(TextViewState, KeysNamedInTheEditorTableAreConsumed)
{
    struct CCommandView : CProbeView
    {
        bool OnCommand(UINT id) override
        {
            m_commands.push_back(id);
            return true;
        }
        std::vector<UINT> m_commands;
    };
    CViewHarness<CCommandView> h("x");
    static const ACCEL entries[] = {{FVIRTKEY | FCONTROL, VK_HOME, ID_CARET_LEFT}};
    static const AccelTable table = {22901, entries, 1};
    h.view.m_hEditorKeys = &table;
    // The table entry asks for Ctrl, which a key message does not carry, so the key state has to
    // be set separately.
    SetHeadlessKeyDown(VK_CONTROL, true);
    MSG key{WM_KEYDOWN, VK_HOME, 0};
    EXPECT_TRUE(h.view.PreTranslateMessage(key));
    MSG other{WM_KEYDOWN, VK_END, 0};
    EXPECT_FALSE(h.view.PreTranslateMessage(other));
    MSG notKey{0x0200, VK_HOME, 0};
    EXPECT_FALSE(h.view.PreTranslateMessage(notKey));
    // The simulated key state is not part of the harness; a Ctrl left down would reach later
    // tests.
    ReleaseHeadlessKeys();
    EXPECT_EQ(h.view.m_commands, std::vector<UINT>{ID_CARET_LEFT});
    h.view.m_hEditorKeys = nullptr;
    EXPECT_FALSE(h.view.PreTranslateMessage(key));
}

TEST(TextViewState, TheCaretShowsOnlyWithFocusAndInsideTheTextArea)
{
    CViewHarness<> h(JoinLines({"abcdef", "xy"}));
    h.view.MoveCaretTo(TextPos(3, 1));
    EXPECT_EQ(h.view.m_nPreferredColumn, 2); // clamped to the line
    EXPECT_FALSE(h.host.m_caret.IsVisible());
    h.host.Focus(true);
    EXPECT_TRUE(h.view.m_bHasFocus);
    EXPECT_TRUE(h.host.m_caret.IsVisible());
    EXPECT_EQ(h.host.m_caret.Size(), CSize(2, 16));
    EXPECT_EQ(h.host.m_caret.Pos(), CPoint(36, 16));
    h.view.MoveCaretTo(TextPos(4, 0));
    EXPECT_EQ(h.view.m_nPreferredColumn, 4);
    EXPECT_EQ(h.host.m_caret.Pos(), CPoint(52, 0));

    h.view.m_nLeftColumn = 5; // caret column 4 lies left of the text area
    h.view.RefreshCaret();
    EXPECT_FALSE(h.host.m_caret.IsVisible());
    // The left edge counts as inside: a caret in the leftmost visible column shows, one column
    // further left it does not.
    h.view.m_nLeftColumn = 4;
    h.view.RefreshCaret();
    EXPECT_TRUE(h.host.m_caret.IsVisible());
    h.view.m_bCaretHidden = true;
    h.view.RefreshCaret();
    EXPECT_FALSE(h.host.m_caret.IsVisible());
    h.view.m_bCaretHidden = false;
    h.host.Focus(false);
    EXPECT_FALSE(h.host.m_caret.IsVisible());
}

TEST(TextViewState, FocusChangesRepaintTheSelectionAndEndMouseSelecting)
{
    CViewHarness<> h(NumberedLines(10));
    h.view.SetSelectionRange(TextPos(0, 2), TextPos(1, 4));
    h.host.Clear();
    h.host.Focus(true);
    ASSERT_EQ(h.host.m_invalidations.size(), 1u);
    EXPECT_EQ(h.host.m_invalidations[0].rect, CRect(0, 32, 640, 80));

    // Builds a running mouse selection by hand: flag, timer and capture. The host's timer must
    // have the id stored in the view, since losing focus has to stop that very timer.
    h.view.m_bMouseSelecting = true;
    h.view.m_nSelectTimer = 1001;
    h.host.SetTimer(1001, 100);
    h.view.SetCapture();
    h.host.Clear();
    h.host.Focus(false);
    EXPECT_FALSE(h.view.m_bHasFocus);
    EXPECT_FALSE(h.view.m_bMouseSelecting);
    EXPECT_FALSE(h.view.HasCapture());
    EXPECT_FALSE(h.host.m_bCapture);
    EXPECT_TRUE(h.host.m_timers.empty());
    EXPECT_EQ(h.host.m_invalidations.size(), 1u);
}

TEST(TextViewState, TheCursorDependsOnWhereTheMouseIs)
{
    CViewHarness<> h(JoinLines({"abcdef", "xy"}));
    h.view.SetSelectionRange(TextPos(1, 0), TextPos(4, 0));
    struct Case
    {
        CPoint pt;
        CursorShape shape;
    } cases[] = {
        {{5, 5}, CursorShape::Resource}, {{19, 20}, CursorShape::Resource},
        {{20, 5}, CursorShape::IBeam},   {{30, 5}, CursorShape::Arrow},
        {{51, 5}, CursorShape::Arrow},   {{52, 5}, CursorShape::IBeam},
        {{30, 20}, CursorShape::IBeam},
    };
    for (const Case& c : cases)
    {
        h.host.m_cursorPos = c.pt;
        EXPECT_TRUE(h.view.OnSetCursor(HTCLIENT));
        EXPECT_EQ(h.host.m_cursor, c.shape) << c.pt.x << "," << c.pt.y;
        EXPECT_EQ(h.host.m_nCursorResource,
                  c.shape == CursorShape::Resource ? IDC_MARGIN_CURSOR : 0);
    }
    h.host.m_nCursorSets = 0;
    // For a hit outside the client area the view returns false and sets no cursor, leaving the
    // choice to default handling.
    EXPECT_FALSE(h.view.OnSetCursor(2));
    EXPECT_EQ(h.host.m_nCursorSets, 0);
}

TEST(TextViewState, SelectionMembershipAndRepaints)
{
    CViewHarness<> h(NumberedLines(20));
    // A selection includes its start and excludes its end, whichever of the two was given first,
    // so {4, 3} to {2, 1} still holds {3, 3}. Equal ends select nothing, not even their own
    // position.
    struct Case
    {
        TextPos start;
        TextPos end;
        TextPos probe;
        bool in;
    } cases[] = {
        {{2, 1}, {4, 3}, {1, 1}, false}, {{2, 1}, {4, 3}, {2, 1}, true},
        {{2, 1}, {4, 3}, {0, 2}, true},  {{2, 1}, {4, 3}, {3, 3}, true},
        {{2, 1}, {4, 3}, {4, 3}, false}, {{4, 3}, {2, 1}, {3, 3}, true},
        {{2, 5}, {6, 5}, {5, 5}, true},  {{2, 5}, {6, 5}, {6, 5}, false},
        {{3, 5}, {3, 5}, {3, 5}, false}, {{2, 1}, {4, 3}, {0, 4}, false},
    };
    for (const Case& c : cases)
    {
        h.view.SetSelectionRange(c.start, c.end);
        EXPECT_EQ(h.view.IsSelected(c.probe), c.in)
            << c.start.x << "," << c.start.y << "-" << c.end.x << "," << c.end.y << " @"
            << c.probe.x << "," << c.probe.y;
    }
    TextPos s;
    TextPos e;
    h.view.SetSelectionRange(TextPos(5, 9), TextPos(1, 2));
    h.view.GetOrderedSelection(s, e);
    EXPECT_EQ(s, TextPos(1, 2));
    EXPECT_EQ(e, TextPos(5, 9));

    // Moving only the end repaints from the old end to the new one.
    h.host.Clear();
    h.view.SetSelectionRange(TextPos(5, 9), TextPos(0, 6));
    ASSERT_EQ(h.host.m_invalidations.size(), 1u);
    EXPECT_EQ(h.host.m_invalidations[0].rect, CRect(0, 32, 640, 112));
    // A new start repaints both selections.
    h.host.Clear();
    h.view.SetSelectionRange(TextPos(0, 12), TextPos(0, 13));
    ASSERT_EQ(h.host.m_invalidations.size(), 2u);
    EXPECT_EQ(h.host.m_invalidations[0].rect, CRect(0, 192, 640, 224));
    EXPECT_EQ(h.host.m_invalidations[1].rect, CRect(0, 96, 640, 160));
}

TEST(TextViewState, AttachingAndDestroyingResetTheView)
{
    CViewHarness<> h(NumberedLines(50));
    // Declared after the harness, so it is destroyed before the view. Destroying the window below
    // detaches the view first; otherwise the view would be left holding a dead buffer.
    CTextBuffer other;
    other.CreateEmpty(CrlfDos);
    h.view.ScrollVertTo(20, true);
    h.view.SetTabWidth(8);
    h.view.m_posCaret = TextPos(2, 30);
    h.view.m_bShowSelectionUnfocused = true;
    h.view.m_bHorzRangeLocked = true;
    // Fills the cookie cache, so that the check after attaching shows it was really dropped.
    h.view.GetLineEndCookie(10);
    h.view.AttachBuffer(&other);
    EXPECT_EQ(h.view.GetBuffer(), &other);
    EXPECT_EQ(h.view.m_nFirstVisibleLine, 0);
    EXPECT_EQ(h.view.GetTabWidth(), 4);
    EXPECT_EQ(h.view.m_posCaret, TextPos(0, 0));
    EXPECT_FALSE(h.view.m_bShowSelectionUnfocused);
    EXPECT_FALSE(h.view.m_bHorzRangeLocked);
    EXPECT_FALSE(h.view.HasCookieCache());
    EXPECT_EQ(h.host.m_bars[SB_VERT].Info().nMax, 0);

    // The old buffer no longer reaches the view.
    int endLine = 0;
    int endChar = 0;
    h.view.m_posCaret = TextPos(0, 0);
    h.buffer.InsertTextNoUndo(nullptr, 0, 0, "\r\n", endLine, endChar);
    EXPECT_EQ(h.view.m_posCaret, TextPos(0, 0));

    h.host.Paint();
    h.host.Destroy();
    EXPECT_EQ(h.view.GetBuffer(), nullptr);
    EXPECT_EQ(h.view.m_hEditorKeys, nullptr);
    EXPECT_EQ(h.view.m_pRowBitmap, nullptr);
    other.InsertTextNoUndo(nullptr, 0, 0, "x", endLine, endChar);
    EXPECT_EQ(h.view.m_posCaret, TextPos(0, 0));
}

TEST(TextViewState, InitialUpdateAttachesTheBufferTheViewFinds)
{
    struct CFindingView : CProbeView
    {
        CTextBuffer* FindTextBuffer() override { return m_pFound; }
        CTextBuffer* m_pFound = nullptr;
    };
    CViewHarness<CFindingView> h;
    CTextBuffer found;
    found.CreateEmpty(CrlfDos);
    h.view.m_pFound = &found;
    h.view.OnInitialUpdate();
    EXPECT_EQ(h.view.GetBuffer(), &found);
    // The buffer is a local declared after the harness and dies first, so the view has to let go
    // of it here.
    h.view.DetachBuffer();
}

TEST(TextViewState, SystemColourChangesRepaintWithErasing)
{
    CViewHarness<> h("x");
    h.host.Clear();
    h.view.OnSysColorChange();
    ASSERT_EQ(h.host.m_invalidations.size(), 1u);
    EXPECT_TRUE(h.host.m_invalidations[0].whole);
    EXPECT_TRUE(h.host.m_invalidations[0].erase);
}

TEST(TextViewState, TheSchemeHasItsDefaultColours)
{
    CViewHarness<> h("x");
    // Set after the view exists: the scheme must read system colours when asked, not keep copies
    // from creation. Three distinct values show which entry uses which colour.
    h.services.Graphics().m_sysColors[COLOR_WINDOW] = 0x101010;
    h.services.Graphics().m_sysColors[COLOR_WINDOWTEXT] = 0x202020;
    h.services.Graphics().m_sysColors[COLOR_SCROLLBAR] = 0x303030;
    const COLORREF expected[] = {0x101010, 0x101010, 0x202020, 0x303030, 0x000000, 0xFFFFFF,
                                 0xFF0000, 0x008000, 0x000080, 0x000000, 0x0000FF, 0xC08000};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(h.view.GetSchemeColor(i), expected[i]) << i;
    // Indexes on either side of the table, 12 and -1, fall back to 0x0000FF, which is red in a
    // COLORREF.
    EXPECT_EQ(h.view.GetSchemeColor(12), 0x0000FFu);
    EXPECT_EQ(h.view.GetSchemeColor(-1), 0x0000FFu);
    for (int i = -1; i < 13; ++i)
    {
        EXPECT_FALSE(h.view.IsBoldColor(i));
        EXPECT_FALSE(h.view.IsItalicColor(i));
    }
    // Starting values that differ from the expected results prove that the call writes all three
    // outputs.
    COLORREF back = 1;
    COLORREF text = 1;
    BOOL fill = true;
    h.view.GetLineHighlight(0, back, text, fill);
    EXPECT_EQ(back, 0xFFFFFFFFu);
    EXPECT_EQ(text, 0xFFFFFFFFu);
    EXPECT_FALSE(fill);
    TextBlock runs[3];
    int count = 0;
    // The qualified name bypasses virtual dispatch, so the base version runs even if the harness's
    // view overrides it. It reports no colour runs.
    EXPECT_EQ(h.view.CTextView::ColorizeLine(5, 0, runs, count), 0u);
    EXPECT_EQ(count, 0);
}
