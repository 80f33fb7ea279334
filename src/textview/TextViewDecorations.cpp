// What the view draws over and beside the text on request: whitespace marks, the caret's
// line and the right margin.

#include "textview/TextView.h"

#include <algorithm>

#include "textview/TextLayout.h"

namespace
{
// Draws marks for spaces, tabs and line ends and the right margin line, and repaints the rows
// affected when the caret's line is highlighted. The setters do nothing when the value is
// unchanged, and invalidate only once a window exists. FollowCaretLine remembers the line it last
// invalidated, so a caret move repaints two lines instead of the whole view. Drawing works in
// displayed columns relative to m_nLeftColumn.
constexpr char32_t kSpaceMark = U'\u00B7';   // middle dot
constexpr char32_t kTabMark = U'\u2192';     // rightwards arrow
constexpr char32_t kLineEndMark = U'\u00B6'; // pilcrow
} // namespace

void CTextView::SetShowWhitespace(bool bShow)
{
    if (bShow == m_bShowWhitespace)
        return;
    m_bShowWhitespace = bShow;
    if (IsWindow())
        InvalidateLineRange(0, -1);
}

void CTextView::SetHighlightCaretLine(bool bHighlight)
{
    if (bHighlight == m_bHighlightCaretLine)
        return;
    m_bHighlightCaretLine = bHighlight;
    // Forgets the remembered line, so the next FollowCaretLine invalidates the caret's line even
    // if the caret has not moved.
    m_nCaretLineShown = -1;
    if (IsWindow())
        InvalidateLineRange(m_posCaret.y, m_posCaret.y);
}

void CTextView::SetRightMargin(int column)
{
    // Zero stands for no margin, and negative columns become zero.
    column = std::max(column, 0);
    if (column == m_nRightMargin)
        return;
    m_nRightMargin = column;
    if (IsWindow())
        InvalidateLineRange(0, -1);
}

void CTextView::FollowCaretLine()
{
    if (!m_bHighlightCaretLine || m_posCaret.y == m_nCaretLineShown || !IsWindow())
        return;
    if (m_nCaretLineShown >= 0)
        InvalidateLineRange(m_nCaretLineShown, m_nCaretLineShown);
    InvalidateLineRange(m_posCaret.y, m_posCaret.y);
    m_nCaretLineShown = m_posCaret.y;
}

void CTextView::DrawWhitespaceMarks(CDC* dc, const CRect& row, int line)
{
    if (!m_bShowWhitespace || line < 0)
        return;
    const int length = GetLineLength(line);
    const char* chars = GetLineChars(line);
    const int columnWidth = std::max(GetColumnWidth(), 1);
    const CCharStep step = GetCharStep();
    const bool sel = m_bHasFocus || m_bShowSelectionUnfocused;
    COLORREF back = 0xFFFFFFFF;
    COLORREF text = 0xFFFFFFFF;
    BOOL fillToEdge = false;
    GetLineHighlight(line, back, text, fillToEdge);
    // 0xFFFFFFFF means that the line has no highlight of its own; the caret line's colour comes
    // next, then the plain background.
    if (back == 0xFFFFFFFF)
        back = m_bHighlightCaretLine && line == m_posCaret.y
                   ? GetDecorationColor(ViewDecoration::CaretLine)
                   : GetSchemeColor(ColorBackground);
    const COLORREF markColor = GetDecorationColor(ViewDecoration::WhitespaceMark);
    // One column extra covers a cell cut by the right edge: from column 10, a row of 800 pixels
    // with cells of 8 gives 111.
    const int lastColumn = m_nLeftColumn + row.Width() / columnWidth + 1;
    // One mark in the first cell of a character, on the background the character has.
    auto mark = [&](int charIndex, int column, char32_t what)
    {
        // A tab that starts left of the window gets no mark, since its first cell is out of sight.
        if (column < m_nLeftColumn || column > lastColumn)
            return;
        const int x = row.left + PixelOffset(std::int64_t{column} - m_nLeftColumn, columnWidth);
        const bool selected = sel && IsInOrderedSelection(charIndex, line);
        dc->SetBkColor(selected ? GetSchemeColor(ColorSelBackground) : back);
        dc->SetTextColor(selected ? GetSchemeColor(ColorSelText) : markColor);
        dc->SelectFont(GetFontVariant(false, false));
        const int cell = 0;
        dc->ExtTextOutCells(x, row.top, ETO_CLIPPED, &row, &what, &cell, 1, 1);
    };
    // Characters wholly left of the window are skipped, not walked one by one.
    int column = 0;
    int i = m_nLeftColumn > 0
                ? FirstCharReaching(step, chars, length, 0, m_nTabWidth, m_nLeftColumn, column)
                : 0;
    while (i < length && column <= lastColumn)
    {
        const int next = step.Next(chars, length, i);
        const int after = ColumnAfter(step, chars + i, next - i, column, m_nTabWidth);
        if (chars[i] == ' ')
            mark(i, column, kSpaceMark);
        else if (chars[i] == '\t')
            mark(i, column, kTabMark);
        column = after;
        i = next;
    }
    // The last line has no break after it and so no mark. A walk stopped at the right edge has not
    // reached the line's end.
    if (i >= length && line < GetLineCount() - 1)
        mark(length, column, kLineEndMark);
}

void CTextView::DrawRightMargin(CDC* dc, const CRect& row)
{
    if (m_nRightMargin <= 0 || m_nRightMargin < m_nLeftColumn)
        return;
    const int x =
        row.left + PixelOffset(std::int64_t{m_nRightMargin} - m_nLeftColumn, GetColumnWidth());
    if (x >= row.right)
        return;
    dc->FillSolidRect(CRect(x, row.top, x + 1, row.bottom),
                      GetDecorationColor(ViewDecoration::RightMargin));
}
