// Column selection: the rectangle between two corners, each a line and a displayed column,
// moved with Alt+Shift and the arrow keys or dragged with Alt held, and painted as a rectangle
// (past the ends of short lines too; a rectangle without width as a column of thin carets).

#include "textview/TextView.h"

#include <algorithm>
#include <climits>

#include "resources/CommandIds.h"

void CTextView::GetColumnRectangle(int& top, int& bottom, int& left, int& right) const
{
    top = std::min(m_nColumnAnchorLine, m_nColumnCaretLine);
    bottom = std::max(m_nColumnAnchorLine, m_nColumnCaretLine);
    left = std::min(m_nColumnAnchorCol, m_nColumnCaretCol);
    right = std::max(m_nColumnAnchorCol, m_nColumnCaretCol);
}

void CTextView::SetColumnSelection(int anchorLine, int anchorColumn, int caretLine, int caretColumn)
{
    const int last = GetLineCount() - 1;
    anchorLine = std::clamp(anchorLine, 0, last);
    caretLine = std::clamp(caretLine, 0, last);
    anchorColumn = std::max(anchorColumn, 0);
    caretColumn = std::max(caretColumn, 0);
    // A rectangle holds every line between its corners: folds among them open.
    for (int line = std::min(anchorLine, caretLine); line < std::max(anchorLine, caretLine);)
    {
        if (IsLineFolded(line))
            EnsureLineVisible(line + 1);
        line = m_foldMap.NextShownLine(line);
    }
    if (m_bColumnSelect)
        InvalidateLineRange(std::min(m_nColumnAnchorLine, m_nColumnCaretLine),
                            std::max(m_nColumnAnchorLine, m_nColumnCaretLine));
    InvalidateLineRange(std::min(anchorLine, caretLine), std::max(anchorLine, caretLine));
    m_nColumnAnchorLine = anchorLine;
    m_nColumnAnchorCol = anchorColumn;
    m_nColumnCaretLine = caretLine;
    m_nColumnCaretCol = caretColumn;
    // The caret and an empty ordinary selection at the caret corner.
    const TextPos caret(std::min(CharAtColumn(caretLine, caretColumn), GetLineLength(caretLine)),
                        caretLine);
    m_bColumnUpdating = true;
    m_posAnchor = caret;
    SetSelectionRange(caret, caret);
    MoveCaretTo(caret);
    m_bColumnUpdating = false;
    m_bColumnSelect = true;
    ScrollIntoView(caret);
}

void CTextView::EndColumnSelection()
{
    if (!m_bColumnSelect)
        return;
    m_bColumnSelect = false;
    m_bColumnMouse = false;
    InvalidateLineRange(std::min(m_nColumnAnchorLine, m_nColumnCaretLine),
                        std::max(m_nColumnAnchorLine, m_nColumnCaretLine));
}

void CTextView::CharRangeOfColumns(int line, int left, int right, int& from, int& to)
{
    const char* chars = GetLineChars(line);
    const int length = GetLineLength(line);
    const CCharStep step = GetCharStep();
    const int tabWidth = std::max(m_nTabWidth, 1);
    from = -1;
    to = length;
    int column = 0;
    for (int i = 0; i < length;)
    {
        if (from < 0 && column >= left)
            from = i;
        if (column >= right)
        {
            to = i;
            break;
        }
        int next = i + 1;
        if (chars[i] == '\t')
            column = (column / tabWidth + 1) * tabWidth;
        else
        {
            int after = i + 1;
            column += CCharStep::Columns(step.CodePointAt(chars, length, i, after));
        }
        next = step.Next(chars, length, i);
        i = next;
    }
    if (from < 0)
        from = length;
    to = std::max(to, from);
}

int CTextView::ColumnAtPoint(CPoint pt)
{
    const std::int64_t column =
        std::int64_t{m_nLeftColumn} +
        (std::int64_t{pt.x} - TextAreaLeft() + GetColumnWidth() / 2) / GetColumnWidth();
    return static_cast<int>(std::clamp<std::int64_t>(column, 0, INT_MAX / 2));
}

void CTextView::OnColumnSelectKey(UINT id)
{
    if (!m_pBuffer)
        return;
    int anchorLine = m_nColumnAnchorLine;
    int anchorColumn = m_nColumnAnchorCol;
    int line = m_nColumnCaretLine;
    int column = m_nColumnCaretCol;
    if (!m_bColumnSelect)
    {
        // From the caret; a selection within one line gives the rectangle its columns.
        TextPos s, e;
        GetOrderedSelection(s, e);
        const TextPos caret = GetCaretTextPos();
        line = anchorLine = caret.y;
        column = ColumnOfChar(caret.y, caret.x);
        anchorColumn = column;
        if (s != e && s.y == e.y)
            anchorColumn = ColumnOfChar(s.y, caret == s ? e.x : s.x);
    }
    switch (id)
    {
    case ID_COLUMN_SELECT_LEFT:
        column = std::max(column - 1, 0);
        break;
    case ID_COLUMN_SELECT_RIGHT:
        column = std::min(column + 1, INT_MAX / 2);
        break;
    case ID_COLUMN_SELECT_UP:
        line = std::max(line - 1, 0);
        break;
    case ID_COLUMN_SELECT_DOWN:
        line = std::min(line + 1, GetLineCount() - 1);
        break;
    default:
        return;
    }
    SetColumnSelection(anchorLine, anchorColumn, line, column);
}

void CTextView::DrawColumnSelection(CDC* dc, const CRect& row, int line)
{
    int top = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;
    GetColumnRectangle(top, bottom, left, right);
    if (line < top || line > bottom)
        return;
    const int columnWidth = GetColumnWidth();
    const std::int64_t originX = row.left - std::int64_t{columnWidth} * m_nLeftColumn;
    const COLORREF back = GetSchemeColor(ColorSelBackground);
    auto x = [&](int column)
    {
        return static_cast<int>(std::clamp<std::int64_t>(
            originX + std::int64_t{columnWidth} * column, row.left, row.right));
    };
    if (left == right)
    {
        // A column of carets: a thin bar on every line.
        const int at = x(left);
        dc->FillSolidRect(CRect(at, row.top, std::min(at + 2, row.right), row.bottom), back);
        return;
    }
    // The characters were drawn selected; past the end of the line the rectangle goes on.
    const int end = GetExpandedLineLength(line);
    if (end < right)
    {
        const int from = x(std::max(end, left));
        const int to = x(right);
        if (from < to)
            dc->FillSolidRect(CRect(from, row.top, to, row.bottom), back);
    }
}
