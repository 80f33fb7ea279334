// Scrolling, the scroll bars, repainting rows and keeping splitter panes in step.

#include "textview/TextView.h"

#include <algorithm>
#include <cstdint>

#include "textview/TextLayout.h"

void CTextView::ScrollVertTo(int topLine, BOOL updateScrollBar)
{
    topLine = m_foldMap.ShownLineOf(topLine);
    if (topLine == m_nFirstVisibleLine)
        return;
    const int d = TopRow() - RowOfLine(topLine);
    m_nFirstVisibleLine = topLine;
    // The rows scrolled in are painted with everything else waiting, once the input queued
    // now is handled: a burst of keys scrolls many times and paints once.
    ScrollWindow(0, PixelOffset(d, GetRowHeight()));
    if (updateScrollBar)
        UpdateVertScrollBar(true);
}

void CTextView::ScrollHorzTo(int leftColumn, BOOL updateScrollBar)
{
    if (leftColumn == m_nLeftColumn)
        return;
    const int d = m_nLeftColumn - leftColumn;
    m_nLeftColumn = leftColumn;
    // The margin and the line numbers stay where they are: only the text area moves.
    CRect rc = GetClientRect();
    rc.left += TextAreaLeft();
    ScrollWindow(PixelOffset(d, GetColumnWidth()), 0, &rc, &rc);
    if (updateScrollBar)
        UpdateHorzScrollBar(true);
}

void CTextView::UpdateScrollBar(int bar, BOOL positionOnly)
{
    if (m_nBatchDepth > 0)
    {
        m_bBatchScrollBars = true;
        return;
    }
    // The vertical bar counts rows: hidden lines take none.
    const bool vertical = bar == SB_VERT;
    int pos = vertical ? TopRow() : m_nLeftColumn;
    SCROLLINFO si;
    if (positionOnly)
    {
        si.fMask = SIF_POS;
        si.nPos = pos;
        SetScrollInfo(bar, si, true);
        return;
    }
    const int page = vertical ? GetVisibleRows() : GetVisibleColumns();
    const int extent = vertical ? GetRowCount() : GetLongestLineColumns();
    if (page >= extent && pos > 0)
    {
        pos = 0;
        (vertical ? m_nFirstVisibleLine : m_nLeftColumn) = 0;
        Invalidate(true);
        RefreshCaret();
    }
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    si.nMin = 0;
    si.nMax = extent - 1;
    si.nPage = static_cast<UINT>(std::max(page, 0));
    si.nPos = pos;
    SetScrollInfo(bar, si, true);
}

void CTextView::OnVScroll(UINT code, UINT pos)
{
    CView::OnVScroll(code, pos);
    SCROLLINFO si;
    GetScrollInfo(SB_VERT, si, SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS);
    bool valid = false;
    const int top = VertScrollTarget(code, TopRow(), static_cast<int>(si.nPage), si.nTrackPos,
                                     GetRowCount(), GetVisibleRows(), valid);
    if (valid)
        ScrollVertTo(LineOfRow(top), true);
}

void CTextView::OnHScroll(UINT code, UINT pos)
{
    CView::OnHScroll(code, pos);
    SCROLLINFO si;
    GetScrollInfo(SB_HORZ, si, SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS);
    bool valid = false;
    const int left = HorzScrollTarget(code, m_nLeftColumn, static_cast<int>(si.nPage), si.nTrackPos,
                                      GetLongestLineColumns(), GetVisibleColumns(), valid);
    if (!valid)
        return;
    ScrollHorzTo(left, true);
    RefreshCaret();
}

void CTextView::OnMouseWheel(UINT flags, int delta, CPoint pt)
{
    CView::OnMouseWheel(flags, delta, pt);
    // Three lines per notch of 120; partial notches add up.
    constexpr int UnitsPerLine = 120 / 3;
    m_nWheelRemainder += delta;
    const int lines = m_nWheelRemainder / UnitsPerLine;
    m_nWheelRemainder -= lines * UnitsPerLine;
    if (lines == 0)
        return;
    const std::int64_t wanted = static_cast<std::int64_t>(TopRow()) - lines;
    const int top =
        LineOfRow(static_cast<int>(std::clamp<std::int64_t>(wanted, 0, GetRowCount() - 1)));
    if (top == m_nFirstVisibleLine)
        return;
    ScrollVertTo(top, true);
    // The wheel keeps working while the mouse selects; the selection's end stays under it.
    if (m_bMouseSelecting)
        FollowMouseAfterScroll(GetCursorPos());
}

void CTextView::ScrollIntoView(TextPos pos)
{
    if (m_nBatchDepth > 0)
    {
        m_bBatchScroll = true;
        m_posBatchScroll = pos;
        return;
    }
    EnsureLineVisible(pos.y);
    int top = TopRow();
    const int rows = GetVisibleRows();
    const int row = RowOfLine(pos.y);
    if (row >= top + rows)
        top = row - rows + 1;
    if (row < top)
        top = row;
    top = LineOfRow(std::max(std::min(top, GetRowCount() - 1), 0));
    if (top != m_nFirstVisibleLine)
    {
        ScrollVertTo(top, true);
        SyncSiblingPanes(true);
    }

    const int c = ColumnOfChar(pos.y, pos.x);
    const int columns = GetVisibleColumns();
    int left = m_nLeftColumn;
    // Strict: the caret may stand just right of the last whole visible column.
    if (c > left + columns)
        left = c - columns;
    if (c < left)
        left = c;
    left = std::max(std::min(left, GetLongestLineColumns() - 1), 0);
    if (left != m_nLeftColumn)
    {
        ScrollHorzTo(left, true);
        RefreshCaret();
        SyncSiblingPanes(false);
    }
}

void CTextView::InvalidateLineRange(int first, int last)
{
    if (m_nBatchDepth > 0)
    {
        m_bBatchRepaint = true;
        return;
    }
    const CRect client = GetClientRect();
    const std::int64_t rowHeight = GetRowHeight();
    std::int64_t top = 0;
    std::int64_t bottom = client.bottom;
    const std::int64_t topRow = TopRow();
    if (last == -1)
    {
        top = (static_cast<std::int64_t>(RowOfLine(first)) - topRow) * rowHeight;
    }
    else
    {
        if (first > last)
            std::swap(first, last);
        top = (static_cast<std::int64_t>(RowOfLine(first)) - topRow) * rowHeight;
        bottom = (static_cast<std::int64_t>(RowOfLine(last)) - topRow + 1) * rowHeight;
    }
    // Rows outside the client area need no repaint; clipping also keeps far-away lines from
    // overflowing the pixel arithmetic.
    top = std::max<std::int64_t>(top, client.top);
    bottom = std::min<std::int64_t>(bottom, client.bottom);
    if (top >= bottom)
        return;
    const CRect rc(client.left, static_cast<int>(top), client.right, static_cast<int>(bottom));
    InvalidateRect(&rc, false);
}

int CTextView::LastShownLine()
{
    const int rowHeight = GetRowHeight();
    const int rows = (GetClientRect().Height() + rowHeight - 1) / rowHeight;
    return LineOfRow(TopRow() + std::max(rows, 1) - 1);
}

// Splitter panes --------------------------------------------------------------------------------

CTextView* CTextView::GetSiblingPane(int row, int column)
{
    (void)row;
    (void)column;
    // The pane would be looked up in the parent splitter; there never is one.
    if (!GetParentSplitter())
        return nullptr;
    return nullptr;
}

void CTextView::SyncSiblingPanes(BOOL vertical)
{
    if (!GetParentSplitter())
        return;
    // Panes in one row share the top line, panes in one column the left column. The pane's
    // row and column would come from its splitter id; this program has no splitter, so the
    // walk below only runs over the pane itself.
    const int myRow = 0;
    const int myColumn = 0;
    for (int i = 0; i < 16; ++i)
    {
        CTextView* other = vertical ? GetSiblingPane(myRow, i) : GetSiblingPane(i, myColumn);
        if (other && other != this)
            other->FollowSibling(this, vertical);
    }
}

void CTextView::FollowSibling(CTextView* source, BOOL vertical)
{
    if (!source || source == this)
        return;
    if (vertical)
    {
        if (source->m_nFirstVisibleLine != m_nFirstVisibleLine)
        {
            ScrollVertTo(source->m_nFirstVisibleLine, false);
            RefreshCaret();
        }
    }
    else if (source->m_nLeftColumn != m_nLeftColumn)
    {
        ScrollHorzTo(source->m_nLeftColumn, false);
        RefreshCaret();
    }
}

void CTextView::BeginBatchUpdate()
{
    ++m_nBatchDepth;
}

void CTextView::EndBatchUpdate()
{
    if (m_nBatchDepth == 0 || --m_nBatchDepth > 0)
        return;
    if (m_bBatchScrollBars)
    {
        UpdateVertScrollBar(false);
        UpdateHorzScrollBar(false);
    }
    // Invalid first, so that a scroll below repaints everything in its one update.
    if (m_bBatchRepaint)
        Invalidate(true);
    if (m_bBatchScroll)
        ScrollIntoView(m_posBatchScroll);
    RefreshCaret();
    m_bBatchScrollBars = m_bBatchRepaint = m_bBatchScroll = false;
}
