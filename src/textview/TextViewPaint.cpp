// Painting: every row is composed in a bitmap one row high and copied to the window, so the
// background is never erased separately and nothing flickers.

#include "textview/TextView.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <new>
#include <string>

#include "platform/Graphics.h"
#include "textview/FindBar.h"
#include "textview/TextLayout.h"

bool CTextView::OnEraseBkgnd(CDC* dc)
{
    (void)dc;
    return true;
}

void CTextView::OnDraw(CDC* dc)
{
    // Only the rows the window system asks for are composed: after a typed character or a
    // one-line scroll that is a row or two, not the whole window. Painting changes nothing
    // else: scroll bars and invalid areas are settled where the geometry changes.
    const CRect client = GetClientRect();
    CRect clip = client;
    dc->GetClipBox(clip);
    const int top = std::max(client.top, clip.top);
    const int bottom = std::min(client.bottom, clip.bottom);
    if (top >= bottom || clip.left >= clip.right)
        return;
    const int lineCount = GetLineCount();
    const int rowHeight = GetRowHeight();
    OrderSelection();

    std::unique_ptr<CDC> mem = dc->CreateCompatibleDC();
    if (!mem)
        return;
    if (!m_pRowBitmap)
        m_pRowBitmap = dc->CreateCompatibleBitmap(client.Width(), rowHeight);
    CBitmap* oldBitmap = mem->SelectBitmap(m_pRowBitmap.get());

    const int numberWidth = LineNumberWidth();
    const CRect marginCell(0, 0, MarginWidth(), rowHeight);
    const CRect numberCell(MarginWidth(), 0, MarginWidth() + numberWidth, rowHeight);
    const int foldWidth = FoldMarginWidth();
    const CRect foldCell(numberCell.right, 0, numberCell.right + foldWidth, rowHeight);
    const CRect textCell(foldCell.right, 0, client.Width(), rowHeight);
    const int firstRow = (top - client.top) / rowHeight;
    const int topRow = TopRow();
    for (int row = firstRow, y = client.top + firstRow * rowHeight; y < bottom;
         ++row, y += rowHeight)
    {
        // Rows between two invalid areas are left as they are.
        if (!dc->RectVisible(CRect(client.left, y, client.right, y + rowHeight)))
            continue;
        const int line = LineOfRow(topRow + row);
        const int shown = line < lineCount ? line : -1;
        DrawMarginCell(mem.get(), marginCell, shown);
        if (numberWidth > 0)
            DrawLineNumberCell(mem.get(), numberCell, shown);
        if (foldWidth > 0)
            DrawFoldMarginCell(mem.get(), foldCell, shown);
        DrawLine(mem.get(), textCell, shown);
        DrawFoldMarker(mem.get(), textCell, shown);
        DrawWhitespaceMarks(mem.get(), textCell, shown);
        DrawBracketMarks(mem.get(), textCell, shown);
        DrawRightMargin(mem.get(), textCell);
        DrawLineDecorations(mem.get(), textCell, shown);
        dc->BitBlt(client.left, y, client.Width(), rowHeight, mem.get(), 0, 0, SRCCOPY);
    }
    mem->SelectBitmap(oldBitmap);
}

void CTextView::DrawMarginCell(CDC* dc, const CRect& cell, int line)
{
    dc->FillSolidRect(cell, GetSchemeColor(ColorSelMargin));
    if (line < 0)
        return;
    const int image = MarginImageOfFlags(GetLineFlags(line));
    if (image < 0)
        return;
    if (!m_pMarginImages)
        m_pMarginImages = Graphics().LoadImageList(IDB_MARGIN_IMAGES, MarginImageSize, 0xFFFFFF);
    if (m_pMarginImages)
        dc->DrawImage(m_pMarginImages.get(), image,
                      CPoint(cell.left + 2, cell.top + (cell.Height() - MarginImageSize) / 2));
}

void CTextView::DrawLineNumberCell(CDC* dc, const CRect& cell, int line)
{
    const COLORREF back = GetSchemeColor(ColorBackground);
    dc->FillSolidRect(cell, back);
    if (line < 0)
        return;
    const COLORREF number = GetDecorationColor(ViewDecoration::LineNumber);
    const std::string text = std::to_string(line + 1);
    const int columnWidth = GetColumnWidth();
    const int x = cell.right - (static_cast<int>(text.size()) + 1) * columnWidth;
    dc->SetBkColor(back);
    dc->SetTextColor(number);
    dc->SelectFont(GetFontVariant(false, false));
    dc->ExtTextOut(x, cell.top, ETO_CLIPPED, &cell, text.data(), static_cast<int>(text.size()));
}

void CTextView::DrawLine(CDC* dc, const CRect& row, int line)
{
    if (line == -1)
    {
        dc->FillSolidRect(row, GetSchemeColor(ColorWhitespace));
        return;
    }
    if (m_bColumnSelect && !m_bDrawingColumnLine)
    {
        int top = 0;
        int bottom = 0;
        int left = 0;
        int right = 0;
        GetColumnRectangle(top, bottom, left, right);
        if (line >= top && line <= bottom)
        {
            // The line is drawn with its part of the rectangle as its selection, then the
            // rectangle's rest past the line's end.
            const TextPos start = m_posOrderedStart;
            const TextPos end = m_posOrderedEnd;
            int from = 0;
            int to = 0;
            CharRangeOfColumns(line, left, right, from, to);
            m_posOrderedStart = TextPos(from, line);
            m_posOrderedEnd = TextPos(to, line);
            m_bDrawingColumnLine = true;
            DrawLine(dc, row, line);
            m_bDrawingColumnLine = false;
            m_posOrderedStart = start;
            m_posOrderedEnd = end;
            if (m_bHasFocus || m_bShowSelectionUnfocused)
                DrawColumnSelection(dc, row, line);
            return;
        }
    }
    COLORREF back = 0xFFFFFFFF;
    COLORREF text = 0xFFFFFFFF;
    BOOL fillToEdge = false;
    GetLineHighlight(line, back, text, fillToEdge);
    if (back == 0xFFFFFFFF && m_bHighlightCaretLine && line == m_posCaret.y)
    {
        back = GetDecorationColor(ViewDecoration::CaretLine);
        fillToEdge = true;
        m_nCaretLineShown = line;
    }
    if (back == 0xFFFFFFFF)
        back = GetSchemeColor(ColorBackground);
    const int length = GetLineLength(line);
    const bool sel = m_bHasFocus || m_bShowSelectionUnfocused;
    m_findMatches.clear();
    if (m_pFindBar)
        m_pFindBar->LineMatches(line, m_findMatches);
    const int columnWidth = GetColumnWidth();
    const COLORREF tail = fillToEdge ? back : GetSchemeColor(ColorWhitespace);

    if (length == 0)
    {
        CRect r = row;
        if (sel && IsInOrderedSelection(0, line))
        {
            dc->FillSolidRect(CRect(r.left, r.top, r.left + columnWidth, r.bottom),
                              GetSchemeColor(ColorSelBackground));
            r.left += columnWidth;
        }
        dc->FillSolidRect(r, tail);
        return;
    }

    // A very long line gets colours for its first ColorLimit characters only and the rest is
    // drawn plain: the colourer sees the line cut there, so a repaint costs what a screen
    // shows. Its end state, which the following lines start from, comes from the state-only
    // pass over the whole line instead.
    const bool cut = length > ColorLimit;
    const int colored = cut ? ColorLimit : length;
    // The run array is kept between calls, so painting allocates nothing per line. It is left
    // uninitialised: only the entries the parser writes are ever touched. One more entry than
    // the colourer may use holds the plain rest of a cut line.
    const std::size_t capacity = 3 * static_cast<std::size_t>(colored) + 3;
    if (m_nRunCapacity < capacity)
    {
        m_pRuns.reset(new (std::nothrow) TextBlock[capacity]);
        m_nRunCapacity = m_pRuns ? capacity : 0;
    }
    const char* chars = GetLineChars(line);
    int runCount = 0;
    // Without memory for the runs the line is still drawn, in the normal text colour.
    const ParseCookie startState = GetLineEndCookie(line - 1);
    m_nColorCutLine = cut ? line : -1;
    const ParseCookie endState = ColorizeLine(startState, line, m_pRuns.get(), runCount);
    m_nColorCutLine = -1;
    if (m_pCookies && !cut)
        m_pCookies->Set(line, endState);
    const std::size_t held = std::min<std::size_t>(m_nRunCapacity - 1, 0x7FFFFFFF);
    runCount = m_pRuns ? std::clamp(runCount, 0, static_cast<int>(held)) : 0;
    if (cut && m_pRuns)
        m_pRuns[runCount++] = TextBlock{colored, ColorNormalText};
    const TextBlock* runs = m_pRuns.get();

    std::int64_t originX = row.left - std::int64_t{columnWidth} * m_nLeftColumn;
    int column = 0;
    dc->SetBkColor(back);
    const bool lineTextColor = text != 0xFFFFFFFF;
    if (lineTextColor)
        dc->SetTextColor(text);

    // The text before the first run, then one stretch per run; a start outside the line is
    // held to it.
    // The parser works on bytes: in UTF-8 a colour starts with the character its byte lies in.
    const CCharStep step = GetCharStep();
    auto runStart = [&](int i)
    {
        const int start = std::clamp(runs[i].start, 0, length);
        return step.IsUtf8() ? step.Snap(chars, length, start) : start;
    };
    // Far into a long line drawing starts at the checkpoint before the window's left edge:
    // what lies before it is neither walked nor drawn.
    CColumnIndex::Mark skip;
    if (m_nLeftColumn > CColumnIndex::Spacing)
        if (CColumnIndex* index = m_longLines.Get(line, length))
            skip = index->BeforeColumn(step, chars, length, m_nTabWidth, m_nLeftColumn);
    for (int i = -1; i < runCount && originX < row.right; ++i)
    {
        const int color = i < 0 ? ColorNormalText : runs[i].color;
        int offset = i < 0 ? 0 : runStart(i);
        const int end = i + 1 < runCount ? runStart(i + 1) : length;
        if (end <= skip.offset)
            continue;
        // The first stretch drawn starts at the checkpoint (a run may start right there).
        if (skip.offset > 0 && offset <= skip.offset)
        {
            offset = skip.offset;
            column = skip.column;
            originX = row.left + std::int64_t{columnWidth} * (std::int64_t{column} - m_nLeftColumn);
        }
        if (!lineTextColor)
            dc->SetTextColor(GetSchemeColor(color));
        dc->SelectFont(GetFontVariant(IsItalicColor(color), IsBoldColor(color)));
        DrawStretchWithSelection(dc, row, originX, column, chars, offset, end - offset, line);
    }

    CRect r = row;
    r.left = static_cast<int>(std::clamp<std::int64_t>(originX, row.left, row.right));
    if (r.IsRectEmpty())
        return;
    if (sel && IsInOrderedSelection(length, line))
    {
        dc->FillSolidRect(CRect(r.left, r.top, r.left + columnWidth, r.bottom),
                          GetSchemeColor(ColorSelBackground));
        r.left += columnWidth;
    }
    if (!r.IsRectEmpty())
        dc->FillSolidRect(r, tail);
}

void CTextView::DrawStretchWithSelection(CDC* dc, const CRect& row, std::int64_t& originX,
                                         int& column, const char* chars, int offset, int count,
                                         int line)
{
    if (count < 1)
        return;
    if (!(m_bHasFocus || m_bShowSelectionUnfocused))
    {
        DrawStretchMarked(dc, row, originX, column, chars, offset, count);
        return;
    }
    auto charsBefore = [&](TextPos pos)
    {
        if (pos.y > line)
            return count;
        if (pos.y < line)
            return 0;
        return std::clamp(pos.x - offset, 0, count);
    };
    const int before = charsBefore(m_posOrderedStart);
    const int upto = charsBefore(m_posOrderedEnd);
    if (before > 0)
        DrawStretchMarked(dc, row, originX, column, chars, offset, before);
    if (before < upto)
    {
        const COLORREF oldBack = dc->SetBkColor(GetSchemeColor(ColorSelBackground));
        const COLORREF oldText = dc->SetTextColor(GetSchemeColor(ColorSelText));
        DrawStretch(dc, row, originX, column, chars, offset + before, upto - before);
        dc->SetBkColor(oldBack);
        dc->SetTextColor(oldText);
    }
    if (upto < count)
        DrawStretchMarked(dc, row, originX, column, chars, offset + upto, count - upto);
}

void CTextView::DrawStretchMarked(CDC* dc, const CRect& row, std::int64_t& originX, int& column,
                                  const char* chars, int offset, int count)
{
    // The find bar's matches on the line get their own background.
    int at = offset;
    const int end = offset + count;
    for (const auto& [s, e] : m_findMatches)
    {
        if (e <= at || s >= end)
            continue;
        const int from = std::max(s, at);
        const int to = std::min(e, end);
        DrawStretch(dc, row, originX, column, chars, at, from - at);
        const COLORREF oldBack = dc->SetBkColor(kFindMatchBackground);
        DrawStretch(dc, row, originX, column, chars, from, to - from);
        dc->SetBkColor(oldBack);
        at = to;
    }
    DrawStretch(dc, row, originX, column, chars, at, end - at);
}

void CTextView::DrawStretch(CDC* dc, const CRect& row, std::int64_t& originX, int& column,
                            const char* chars, int offset, int count)
{
    if (count <= 0)
        return;
    const int columnWidth = GetColumnWidth();
    // Right of the row nothing more is drawn, and nothing needs its column: the rest of a
    // huge line is not walked.
    if (originX >= row.right)
        return;
    // Only what lies between the edges is output, with the partly visible characters: a
    // stretch scrolled far to the left starts at its first character still in view. `column`
    // is where this stretch starts on screen, so its tabs expand as in the whole line.
    const int width = std::max(columnWidth, 1);
    const CCharStep step = GetCharStep();
    int first = 0;
    int firstColumn = column;
    if (originX < row.left)
        first = FirstCharReaching(step, chars + offset, count, column, m_nTabWidth,
                                  static_cast<int>(std::min<std::int64_t>(
                                      column + (row.left - originX) / width, INT_MAX)),
                                  firstColumn);
    const std::int64_t rightEdge = column + (row.right - originX) / width + 1;
    const int endColumn =
        ColumnAfter(step, chars + offset + first, count - first, firstColumn, m_nTabWidth,
                    static_cast<int>(std::min<std::int64_t>(rightEdge, INT_MAX)));
    const int displayLength = endColumn - column;
    if (first < count && step.IsUtf8())
    {
        // Each character in its own cells, wide ones in two, marks over their base.
        // The first character shown starts at most one tab left of the row.
        const int x = static_cast<int>(originX + std::int64_t{firstColumn - column} * columnWidth);
        const int shown = std::min(endColumn - firstColumn, (row.right - x) / width + 1);
        m_strCells.clear();
        m_nCells.clear();
        const int covered = AppendCells(step, chars + offset + first, count - first, firstColumn,
                                        m_nTabWidth, m_strCells, m_nCells, shown);
        dc->ExtTextOutCells(x, row.top, ETO_CLIPPED, &row, m_strCells.data(), m_nCells.data(),
                            static_cast<int>(m_strCells.size()), covered);
    }
    else if (first < count)
    {
        const int x = static_cast<int>(originX + std::int64_t{firstColumn - column} * columnWidth);
        const int shown = std::min(endColumn - firstColumn, (row.right - x) / width + 1);
        m_strStretch.clear();
        AppendExpanded(chars + offset + first, count - first, firstColumn, m_nTabWidth,
                       m_strStretch, shown);
        dc->ExtTextOut(x, row.top, ETO_CLIPPED, &row, m_strStretch.data(),
                       static_cast<int>(m_strStretch.size()));
    }
    originX += std::int64_t{displayLength} * columnWidth;
    column = endColumn;
}
