// Folding: the fold commands, the fold margin with its boxes, the mark after a folded line,
// and keeping the folds in step with the text.

#include "textview/TextView.h"

#include <algorithm>

// Folds and unfolds regions of lines, draws their boxes and marks, and shifts the folds when the
// text changes. The region lookups say what could be folded, while m_foldMap holds what is folded;
// the lookups written here find no region. Commands bring the regions up to date before asking for
// them, change the map, and then call AfterFoldsChanged to correct the caret, the scroll position
// and the display. Text changes go through AdjustFolds instead, which leaves the caret alone.
bool CTextView::GetFoldRegionAt(int line, FoldRegion& out)
{
    (void)line;
    (void)out;
    return false;
}

bool CTextView::GetFoldRegionAround(int line, FoldRegion& out)
{
    (void)line;
    (void)out;
    return false;
}

// False means that nothing changed: no region starts on the line, the line is itself hidden, or
// the map refused the fold.
bool CTextView::FoldRegionAt(int line)
{
    UpdateFoldRegions();
    FoldRegion region;
    if (!GetFoldRegionAt(line, region) || IsLineHidden(line))
        return false;
    if (!m_foldMap.Fold(region.header, region.last))
        return false;
    AfterFoldsChanged();
    return true;
}

bool CTextView::UnfoldRegionAt(int line)
{
    if (!m_foldMap.Unfold(line))
        return false;
    AfterFoldsChanged();
    return true;
}

void CTextView::ToggleFoldAt(int line)
{
    // Unfolding is tried first, so a folded line opens and is not folded again by the same click.
    if (!UnfoldRegionAt(line))
        FoldRegionAt(line);
}

void CTextView::FoldAtCaret()
{
    // The innermost region around the caret that is still open; a folded one on the caret's
    // line counts as closed, so pressing again folds the region around it.
    UpdateFoldRegions();
    int line = m_posCaret.y;
    FoldRegion region;
    while (GetFoldRegionAround(line, region))
    {
        if (!m_foldMap.IsFolded(region.header))
        {
            FoldRegionAt(region.header);
            return;
        }
        if (region.header == 0)
            return;
        line = region.header - 1;
        FoldRegion outer;
        // Only a region that holds the folded one is tried next.
        if (!GetFoldRegionAround(line, outer) || outer.last < region.last)
            return;
    }
}

void CTextView::UnfoldAtCaret()
{
    if (UnfoldRegionAt(m_posCaret.y))
        return;
    // Not on a folded line: the innermost region around the caret with a fold inside it opens.
    UpdateFoldRegions();
    FoldRegion region;
    if (!GetFoldRegionAround(m_posCaret.y, region))
        return;
    std::vector<FoldRange> kept;
    // Folds that reach outside the region are kept. For a region from 5 to 20, folds 5 to 20 and
    // 10 to 14 open, while 22 to 25 stays.
    for (const FoldRange& f : m_foldMap.GetFolds())
        if (f.header < region.header || f.last > region.last)
            kept.push_back(f);
    // Equal counts mean that no fold lay inside the region, so there is nothing to open or
    // repaint.
    if (kept.size() == m_foldMap.GetFolds().size())
        return;
    m_foldMap.Clear();
    m_foldMap.FoldMany(kept);
    AfterFoldsChanged();
}

void CTextView::FoldAll()
{
    UpdateFoldRegions();
    std::vector<FoldRegion> regions;
    GetFoldAllRegions(regions);
    std::vector<FoldRange> ranges;
    ranges.reserve(regions.size());
    for (const FoldRegion& r : regions)
        ranges.push_back(FoldRange{r.header, r.last});
    if (m_foldMap.FoldMany(ranges))
        AfterFoldsChanged();
}

void CTextView::UnfoldAll()
{
    if (m_foldMap.IsEmpty())
        return;
    m_foldMap.Clear();
    AfterFoldsChanged();
}

// True means that a fold was opened and the rows have moved, so row numbers worked out before the
// call no longer hold.
bool CTextView::EnsureLineVisible(int line)
{
    if (!m_foldMap.UnfoldToShow(line))
        return false;
    AfterFoldsChanged();
    return true;
}

// Replaces all folds with the given ones, but takes only those that match a present region
// exactly: with a region from 5 to 20, a fold from 5 to 18 is dropped.
void CTextView::SetFolds(const std::vector<FoldRange>& folds)
{
    if (folds.empty() && m_foldMap.IsEmpty())
        return;
    UpdateFoldRegions();
    m_foldMap.Clear();
    std::vector<FoldRange> fitting;
    for (const FoldRange& f : folds)
    {
        FoldRegion region;
        if (GetFoldRegionAt(f.header, region) && region.last == f.last)
            fitting.push_back(f);
    }
    m_foldMap.FoldMany(fitting);
    AfterFoldsChanged();
}

// Opens each fold whose region is gone or now ends on another line; the others stay folded.
void CTextView::CheckFoldsAgainstRegions()
{
    if (m_foldMap.IsEmpty())
        return;
    std::vector<int> open;
    for (const FoldRange& f : m_foldMap.GetFolds())
    {
        FoldRegion region;
        if (!GetFoldRegionAt(f.header, region) || region.last != f.last)
            open.push_back(f.header);
    }
    if (open.empty())
        return;
    std::vector<FoldRange> kept;
    // The headers in open were gathered in the order of GetFolds, so the binary search relies on
    // the map listing its folds by ascending header.
    for (const FoldRange& f : m_foldMap.GetFolds())
        if (!std::binary_search(open.begin(), open.end(), f.header))
            kept.push_back(f);
    m_foldMap.Clear();
    m_foldMap.FoldMany(kept);
    AfterFoldsChanged();
}

void CTextView::SetShowFoldMargin(bool bShow)
{
    if (bShow == m_bShowFoldMargin)
        return;
    m_bShowFoldMargin = bShow;
    // The margin takes its width from the text, so the old column count no longer fits and is
    // dropped before the scroll bar is updated.
    m_nVisibleColumns = -1;
    if (IsWindow())
    {
        UpdateHorzScrollBar(false);
        RefreshCaret();
        Invalidate(true);
    }
}

void CTextView::AfterFoldsChanged()
{
    // The caret and the selection never stay inside a fold: they go to the folded line's end.
    if (IsLineHidden(m_posCaret.y) || IsLineHidden(m_posAnchor.y))
    {
        const int shown = m_foldMap.ShownLineOf(m_posCaret.y);
        m_posCaret = TextPos(GetLineLength(shown), shown);
        m_posAnchor = m_posCaret;
        SetSelectionRange(m_posCaret, m_posCaret);
    }
    // The top line must be a shown one. This and the hover reset are done even without a window;
    // only the repainting needs one.
    m_nFirstVisibleLine = m_foldMap.ShownLineOf(m_nFirstVisibleLine);
    m_nFoldHoverHeader = m_nFoldHoverLast = -1;
    if (!IsWindow())
        return;
    UpdateVertScrollBar(false);
    Invalidate(false);
    RefreshCaret();
}

// Flag changes move no lines and are ignored. Insertions and deletions shift the folds; for a
// change of another kind, or a null one, all folds are opened because their new place is unknown.
void CTextView::AdjustFolds(const ChangeContext* change, std::uint32_t flags)
{
    if (flags & UpdateLineFlagsOnly)
        return;
    const int hiddenBefore = m_foldMap.GetHiddenCount();
    if (const auto* ins = dynamic_cast<const InsertionChange*>(change))
    {
        m_foldMap.OnInsertion(ins->m_start, ins->m_end);
        // The undo of a deletion that took folds with it puts them back.
        if (!m_deletedFolds.empty() && ins->m_start == m_posDeletedStart &&
            ins->m_end == m_posDeletedEnd)
            for (const FoldRange& f : m_deletedFolds)
                m_foldMap.Fold(f.header + ins->m_start.y, f.last + ins->m_start.y);
        m_deletedFolds.clear();
    }
    else if (const auto* del = dynamic_cast<const DeletionChange*>(change))
    {
        // Emptied first, so that the list holds only what this deletion removes.
        m_deletedFolds.clear();
        m_foldMap.OnDeletion(del->m_start, del->m_end, &m_deletedFolds);
        m_posDeletedStart = del->m_start;
        m_posDeletedEnd = del->m_end;
    }
    else if (!m_foldMap.IsEmpty())
        m_foldMap.Clear();
    // An equal count of hidden lines leaves the scroll range as it was, so folds that merely moved
    // cause no full repaint here.
    if (m_foldMap.GetHiddenCount() != hiddenBefore)
    {
        m_nFirstVisibleLine = m_foldMap.ShownLineOf(m_nFirstVisibleLine);
        m_nFoldHoverHeader = m_nFoldHoverLast = -1;
        if (IsWindow())
        {
            UpdateVertScrollBar(false);
            Invalidate(false);
        }
    }
}

// The margin ------------------------------------------------------------------------------------

bool CTextView::IsInFoldMargin(CPoint pt)
{
    // The fold margin lies right of the selection margin and the line numbers. Its right edge is
    // exclusive, so a click on the first text pixel is not taken.
    const int left = MarginWidth() + LineNumberWidth();
    return m_bShowFoldMargin && pt.x >= left && pt.x < left + FoldMarginWidth();
}

bool CTextView::OnFoldMarginClick(CPoint pt)
{
    if (!IsInFoldMargin(pt) || !m_pBuffer)
        return false;
    const int row = TopRow() + pt.y / GetRowHeight();
    // A click in the margin but outside the rows is still reported as handled, though it toggles
    // nothing.
    if (pt.y < 0 || row >= GetRowCount())
        return true;
    ToggleFoldAt(LineOfRow(row));
    return true;
}

void CTextView::TrackFoldMarginHover(CPoint pt)
{
    int header = -1;
    int last = -1;
    if (IsInFoldMargin(pt) && pt.y >= 0 && m_pBuffer)
    {
        const int row = TopRow() + pt.y / GetRowHeight();
        FoldRegion region;
        if (row < GetRowCount() && GetFoldRegionAround(LineOfRow(row), region))
        {
            header = region.header;
            last = region.last;
        }
    }
    if (header == m_nFoldHoverHeader && last == m_nFoldHoverLast)
        return;
    // Only the margin strip of the old and the new region is drawn again.
    const CRect client = GetClientRect();
    const int left = MarginWidth() + LineNumberWidth();
    const auto invalidate = [&](int first, int end)
    {
        if (first < 0)
            return;
        // Computed in 64 bits, since rows times height may exceed an int, then cut to the window.
        // With row 20 on top and rows of 16 pixels, a region on rows 18 to 22 gives 0 to 48.
        const std::int64_t rowHeight = GetRowHeight();
        const std::int64_t top =
            std::max<std::int64_t>((std::int64_t{RowOfLine(first)} - TopRow()) * rowHeight, 0);
        const std::int64_t bottom = std::min<std::int64_t>(
            (std::int64_t{RowOfLine(end)} - TopRow() + 1) * rowHeight, client.bottom);
        if (top >= bottom)
            return;
        const CRect rc(left, static_cast<int>(top), left + FoldMarginWidth(),
                       static_cast<int>(bottom));
        InvalidateRect(&rc, false);
    };
    // The old strip has to be invalidated before the members take the new region, or the old line
    // would stay on screen.
    invalidate(m_nFoldHoverHeader, m_nFoldHoverLast);
    m_nFoldHoverHeader = header;
    m_nFoldHoverLast = last;
    invalidate(header, last);
}

void CTextView::DrawFoldMarginCell(CDC* dc, const CRect& cell, int line)
{
    const COLORREF back = GetSchemeColor(ColorBackground);
    dc->FillSolidRect(cell, back);
    if (line < 0)
        return;
    const COLORREF ink = GetDecorationColor(ViewDecoration::LineNumber);
    // Left of the middle: the box keeps two pixels clear of the text.
    const int midX = cell.left + (cell.Width() - 1) / 2;
    const int midY = cell.top + cell.Height() / 2;
    // The region under the mouse: a thin line from its box down to its last line.
    if (m_nFoldHoverHeader >= 0 && line >= m_nFoldHoverHeader && line <= m_nFoldHoverLast)
    {
        // The line starts at the middle of the header's cell and ends at the middle of the last
        // one, where a short stroke to the right closes it.
        const int top = line == m_nFoldHoverHeader ? midY : cell.top;
        const int bottom = line == m_nFoldHoverLast ? midY + 1 : cell.bottom;
        dc->FillSolidRect(CRect(midX, top, midX + 1, bottom), ink);
        if (line == m_nFoldHoverLast && line != m_nFoldHoverHeader)
            dc->FillSolidRect(CRect(midX, midY, cell.right - 1, midY + 1), ink);
    }
    FoldRegion region;
    // The fold map is asked first, so a folded line keeps its box even when the lookup finds no
    // region there.
    const bool folded = m_foldMap.IsFolded(line);
    if (!folded && !GetFoldRegionAt(line, region))
        return;
    // A box of 9 pixels with a minus, and a plus on a folded line.
    const int half = std::min(4, (cell.Height() - 1) / 2);
    // The box shrinks in low rows: a height of 16 gives a half of 4 and 9 pixels, a height of 7
    // gives 3 and 7 pixels.
    const CRect box(midX - half, midY - half, midX + half + 1, midY + half + 1);
    dc->FillSolidRect(box, ink);
    dc->FillSolidRect(CRect(box.left + 1, box.top + 1, box.right - 1, box.bottom - 1), back);
    dc->FillSolidRect(CRect(box.left + 2, midY, box.right - 2, midY + 1), ink);
    if (folded)
        dc->FillSolidRect(CRect(midX, box.top + 2, midX + 1, box.bottom - 2), ink);
}

void CTextView::DrawFoldMarker(CDC* dc, const CRect& row, int line)
{
    if (line < 0 || m_foldMap.IsEmpty() || !m_foldMap.IsFolded(line))
        return;
    FoldRegion region;
    // Without a known region the mark falls back to the form with braces.
    const bool braces = !GetFoldRegionAt(line, region) || region.bBraces;
    static constexpr char32_t kBraces[] = {U'{', U'\u2026', U'}'};
    static constexpr char32_t kDots[] = {U'\u2026'};
    static constexpr int kCells[] = {0, 1, 2};
    const int count = braces ? 3 : 1;
    const int columnWidth = GetColumnWidth();
    // One empty column separates the mark from the text. With 20 columns of text, a left column of
    // 5 and cells of 8 pixels, the mark starts 128 pixels into the row.
    const std::int64_t x =
        row.left + (std::int64_t{GetExpandedLineLength(line)} + 1 - m_nLeftColumn) * columnWidth;
    if (x >= row.right || x + count * columnWidth <= row.left)
        return;
    // The mark's box keeps two pixels around its characters.
    const int left = static_cast<int>(x);
    const CRect mark(left - 3, row.top + 1, left + count * columnWidth + 3, row.bottom - 1);
    const COLORREF grey = GetDecorationColor(ViewDecoration::LineNumber);
    dc->FillSolidRect(mark, grey);
    const COLORREF back = GetSchemeColor(ColorBackground);
    dc->FillSolidRect(CRect(mark.left + 1, mark.top + 1, mark.right - 1, mark.bottom - 1), back);
    dc->SetBkColor(back);
    dc->SetTextColor(grey);
    dc->SelectFont(GetFontVariant(false, false));
    // Cut at the row's left edge, so that characters scrolled partly out of view do not run into
    // the margins.
    const CRect clip(std::max(mark.left + 1, row.left), mark.top + 1, mark.right - 1,
                     mark.bottom - 1);
    dc->ExtTextOutCells(left, row.top, ETO_CLIPPED, &clip, braces ? kBraces : kDots, kCells, count,
                        count);
}
