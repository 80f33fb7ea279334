// The mouse: selecting by characters, words (Ctrl or a double-click) and whole lines (the
// margin), with the mouse captured and a timer that scrolls while it is held outside the
// window; the right press; and the press inside the selection that may start a drag.

#include "textview/TextView.h"

#include <algorithm>
#include <cstdlib>

#include "textview/FindBar.h"

namespace
{
// Turns presses, moves, timer ticks and releases of the mouse into a caret and a selection. Unless
// a press is finished at once, OnLButtonDown leaves a mode behind: m_bColumnMouse, m_bDragPending,
// or m_bMouseSelecting with its flags for words and lines. OnMouseMove, OnTimer and OnLButtonUp
// then branch on that state. While selecting, m_posAnchor stays put and m_posCaret follows the
// pointer. StartMouseSelection takes the capture and the timer, and EndMouseSelection gives both
// back; a column drag takes the capture alone.
bool ShiftHeld()
{
    return GetKeyState(VK_SHIFT) < 0;
}

// GetKeyState sets the high bit of its 16-bit result while the key is down, so a negative value
// means held; the toggle bit plays no part.
bool CtrlHeld()
{
    return GetKeyState(VK_CONTROL) < 0;
}
} // namespace

// Keeps the anchor's word whole whichever way the drag goes. In "one two three", with the anchor
// inside "two", a point in "three" selects "two three" and a point in "one" selects "one two".
void CTextView::GetWordRange(TextPos anchor, TextPos point, TextPos& start, TextPos& end)
{
    if (ComesBefore(point, anchor))
    {
        start = FindWordStart(point);
        end = FindWordEnd(anchor);
    }
    else
    {
        start = FindWordStart(anchor);
        end = FindWordEnd(point);
    }
}

void CTextView::GetLineRange(TextPos anchor, TextPos point, TextPos& start, TextPos& end)
{
    // A folded line is selected with the lines it hides.
    const int count = GetLineCount();
    auto lineAfter = [&](int line)
    {
        // Ending at the start of the next shown line takes in the line break. The last line has
        // none after it, so there the range stops at the end of the text.
        const int next = m_foldMap.NextShownLine(line);
        return next >= count ? TextPos(GetLineLength(count - 1), count - 1) : TextPos(0, next);
    };
    if (ComesBefore(point, anchor))
    {
        start = TextPos(0, point.y);
        end = lineAfter(anchor.y);
    }
    else
    {
        start = lineAfter(point.y);
        end = TextPos(0, anchor.y);
    }
}

// With both flags false the selection goes by characters.
void CTextView::StartMouseSelection(bool byWords, bool byLines)
{
    SetCapture();
    // Without a timer the selection still follows the mouse; it only does not auto-scroll.
    m_nSelectTimer = SetTimer(IDT_SELECT_SCROLL, SelectScrollIntervalMs);
    m_bSelectByWords = byWords;
    m_bSelectByLines = byLines;
    m_bMouseSelecting = true;
}

// The word and line flags keep their values; the next StartMouseSelection overwrites them.
void CTextView::EndMouseSelection()
{
    ReleaseCapture();
    KillTimer(m_nSelectTimer);
    m_bMouseSelecting = false;
}

void CTextView::OnLButtonDown(UINT flags, CPoint pt)
{
    CView::OnLButtonDown(flags, pt);
    if (OnFoldMarginClick(pt))
        return;
    const bool shift = ShiftHeld();
    const bool ctrl = CtrlHeld();
    // With Alt the drag selects a rectangle of columns.
    if (GetKeyState(VK_MENU) < 0 && !IsInSelectionMargin(pt) && m_pBuffer)
    {
        const int line = PointToTextPos(pt).y;
        const int column = ColumnAtPoint(pt);
        // Both corners are the same cell at first; OnMouseMove then moves the second one.
        SetColumnSelection(line, column, line, column);
        m_bColumnMouse = true;
        SetCapture();
        return;
    }
    EndColumnSelection();
    if (IsInSelectionMargin(pt))
    {
        RoundToCellCentre(pt);
        if (ctrl)
        {
            SelectEntireText();
            return;
        }
        m_posCaret = TextPos(0, PointToTextPos(pt).y);
        // With Shift the old anchor stays, so the range grows from there to the pressed line.
        if (!shift)
            m_posAnchor = m_posCaret;
        RefreshCaret();
        ScrollIntoView(m_posCaret);
        TextPos start, end;
        GetLineRange(m_posAnchor, m_posCaret, start, end);
        SetSelectionRange(start, end);
        StartMouseSelection(false, true);
        return;
    }

    // The hit test uses the exact point, because the character under the pointer decides. Only the
    // caret position below is rounded.
    const TextPos hit = PointToTextPos(pt);
    OrderSelection();
    if (IsInOrderedSelection(hit.x, hit.y))
    {
        m_bDragPending = true;
        return;
    }
    // PointToTextPos divides down to a whole column, so adding half a cell picks the nearer edge.
    // With cells 8 pixels wide, 13 pixels into the text becomes 17 and gives column 2 instead of
    // 1.
    RoundToCellCentre(pt);
    // Saved before the caret is overwritten, since OnCaretJump is given the place that was left.
    const TextPos before = m_posCaret;
    m_posCaret = PointToTextPos(pt);
    // A click far from where the caret was is a jump; one nearby is only moving about.
    if (std::abs(m_posCaret.y - before.y) > std::max(GetVisibleRows(), 1))
        OnCaretJump(before);
    if (!shift)
        m_posAnchor = m_posCaret;
    TextPos start = m_posAnchor;
    TextPos end = m_posCaret;
    if (ctrl)
    {
        GetWordRange(m_posAnchor, m_posCaret, start, end);
        m_posCaret = end;
    }
    RefreshCaret();
    ScrollIntoView(m_posCaret);
    SetSelectionRange(start, end);
    StartMouseSelection(ctrl, false);
}

void CTextView::OnMouseMove(UINT flags, CPoint pt)
{
    CView::OnMouseMove(flags, pt);
    TrackFoldMarginHover(pt);
    if (m_bColumnMouse && m_bColumnSelect)
    {
        SetColumnSelection(m_nColumnAnchorLine, m_nColumnAnchorCol, PointToTextPos(pt).y,
                           ColumnAtPoint(pt));
        return;
    }
    if (m_bMouseSelecting)
    {
        // Tested before rounding, which shifts the point to the right and could carry it out of
        // the margin.
        const bool inMargin = IsInSelectionMargin(pt);
        RoundToCellCentre(pt);
        const TextPos p = PointToTextPos(pt);
        TextPos start, end;
        if (m_bSelectByLines)
        {
            if (inMargin)
            {
                m_posCaret = TextPos(0, p.y);
                RefreshCaret();
                GetLineRange(m_posAnchor, p, start, end);
                SetSelectionRange(start, end);
                return;
            }
            // Out of the margin the selection goes on by characters.
            SetCursor(CursorShape::IBeam);
            // Clearing the flag makes the change last: coming back into the margin during this
            // drag does not bring line selection back.
            m_bSelectByLines = false;
            m_bSelectByWords = false;
        }
        if (m_bSelectByWords)
        {
            GetWordRange(m_posAnchor, p, start, end);
            m_posCaret = end;
        }
        else
        {
            start = m_posAnchor;
            end = p;
            m_posCaret = p;
        }
        RefreshCaret();
        SetSelectionRange(start, end);
    }
    if (m_bDragPending)
        DragSelectionOut();
}

void CTextView::OnLButtonUp(UINT flags, CPoint pt)
{
    CView::OnLButtonUp(flags, pt);
    if (m_bColumnMouse)
    {
        m_bColumnMouse = false;
        ReleaseCapture();
        return;
    }
    if (m_bMouseSelecting)
    {
        RoundToCellCentre(pt);
        const TextPos p = PointToTextPos(pt);
        TextPos start = m_posAnchor;
        TextPos end = m_posCaret;
        if (m_bSelectByLines)
        {
            GetLineRange(m_posAnchor, p, start, end);
            // GetLineRange returns the moving end in start, so the caret goes there.
            m_posCaret = start;
        }
        else if (m_bSelectByWords)
        {
            GetWordRange(m_posAnchor, p, start, end);
            m_posCaret = end;
        }
        // By characters the last move or tick placed the caret; the release point is not used.
        ScrollIntoView(m_posCaret);
        RefreshCaret();
        SetSelectionRange(start, end);
        EndMouseSelection();
    }
    if (m_bDragPending)
    {
        // A press inside the selection that ended without a drag: a plain click there.
        m_bDragPending = false;
        RoundToCellCentre(pt);
        m_posCaret = PointToTextPos(pt);
        ScrollIntoView(m_posCaret);
        RefreshCaret();
        SetSelectionRange(m_posCaret, m_posCaret);
    }
}

void CTextView::OnLButtonDblClk(UINT flags, CPoint pt)
{
    CView::OnLButtonDblClk(flags, pt);
    if (m_bMouseSelecting)
        return;
    RoundToCellCentre(pt);
    const TextPos p = PointToTextPos(pt);
    // The anchor is the clicked position and not the word's start, so that a drag that follows can
    // extend by words in both directions through GetWordRange.
    m_posCaret = m_posAnchor = p;
    const TextPos start = FindWordStart(p);
    const TextPos end = FindWordEnd(p);
    m_posCaret = end;
    RefreshCaret();
    ScrollIntoView(m_posCaret);
    SetSelectionRange(start, end);
    StartMouseSelection(true, false);
}

void CTextView::OnRButtonDown(UINT flags, CPoint pt)
{
    // Rounded in a copy, because the base handler below gets the original point.
    CPoint rounded = pt;
    RoundToCellCentre(rounded);
    const TextPos p = PointToTextPos(rounded);
    // A press inside the selection keeps it, so that the context menu acts on it.
    if (!IsSelected(p))
    {
        m_posAnchor = m_posCaret = p;
        SetSelectionRange(p, p);
        ScrollIntoView(p);
        RefreshCaret();
    }
    CView::OnRButtonDown(flags, pt);
}

void CTextView::OnTimer(UINT id)
{
    CView::OnTimer(id);
    if (id == IDT_FIND_BAR_COUNT && m_pFindBar)
    {
        m_pFindBar->OnCountTimer();
        return;
    }
    if (id == IDT_FIND_BAR_SEARCH && m_pFindBar)
    {
        m_pFindBar->OnSearchTimer();
        return;
    }
    if (id != IDT_SELECT_SCROLL || !m_bMouseSelecting)
        return;
    // The position is read at each tick, since a mouse held still outside the window sends no
    // moves.
    const CPoint mouse = GetCursorPos();
    const CRect client = GetClientRect();
    const int rowHeight = GetRowHeight();
    const int last = GetRowCount() - 1;
    // Held in 64 bits, so that adding 3 near the largest int cannot wrap before the clamp below.
    long long top = TopRow();
    // The distance sets the speed. With rows of 16 pixels and a client top of 0, y from -1 to -16
    // scrolls one row per tick and -17 or less scrolls three.
    if (mouse.y < client.top)
        top -= mouse.y < client.top - rowHeight ? 3 : 1;
    else if (mouse.y >= client.bottom)
        top += mouse.y >= client.bottom + rowHeight ? 3 : 1;
    // The steps above count rows, while m_nFirstVisibleLine is a line; folds make the two differ.
    top = LineOfRow(static_cast<int>(std::clamp<long long>(top, 0, last)));
    bool scrolled = false;
    if (top != m_nFirstVisibleLine)
    {
        ScrollVertTo(static_cast<int>(top), true);
        SyncSiblingPanes(true);
        scrolled = true;
    }
    int left = m_nLeftColumn;
    if (mouse.x < client.left)
        --left;
    else if (mouse.x >= client.right)
        ++left;
    if (left >= GetLongestLineColumns())
        left = GetLongestLineColumns() - 1;
    // Comes after the upper limit, because a longest line of 0 columns makes that limit -1.
    if (left < 0)
        left = 0;
    if (left != m_nLeftColumn)
    {
        ScrollHorzTo(left, true);
        RefreshCaret();
        SyncSiblingPanes(false);
        scrolled = true;
    }
    if (scrolled)
        FollowMouseAfterScroll(mouse);
}

// Scrolling moved the text under a pointer that may not have moved, so the caret is worked out
// again from the same point.
void CTextView::FollowMouseAfterScroll(CPoint mouse)
{
    RoundToCellCentre(mouse);
    const TextPos p = PointToTextPos(mouse);
    if (p != m_posCaret)
    {
        m_posCaret = p;
        RefreshCaret();
    }
    // By characters, whatever the mode of the selection.
    SetSelectionRange(m_posAnchor, m_posCaret);
}
