// Edit > Text: deleting a word left or right of the caret (the runs Ctrl+Left and Ctrl+Right
// step over) and changing the case of the selection or of the word at the caret.

#include "editview/EditView.h"

#include <string>

#include "textview/TextCase.h"
#include "textview/WordRule.h"

// Delete Word Left and Right ------------------------------------------------------------------

void CEditView::OnEditDeleteWordLeft()
{
    if (!CanEditText())
        return;
    if (HasSelection())
    {
        OnEditDelete();
        return;
    }
    const TextPos caret = GetCaretTextPos();
    TextPos from = caret;
    if (caret.x > 0)
        from.x =
            PrevRunStartIn(GetCharStep(), GetLineChars(caret.y), GetLineLength(caret.y), caret.x);
    else if (caret.y > 0)
        from = TextPos(GetLineLength(caret.y - 1), caret.y - 1); // the line break only
    else
        return;
    CollapseSelection(from);
    m_pBuffer->DeleteText(this, from.y, from.x, caret.y, caret.x, EditDeleteWord);
}

void CEditView::OnEditDeleteWordRight()
{
    if (!CanEditText())
        return;
    if (HasSelection())
    {
        OnEditDelete();
        return;
    }
    const TextPos caret = GetCaretTextPos();
    const int length = GetLineLength(caret.y);
    TextPos to = caret;
    if (caret.x < length)
        to.x = NextRunStartIn(GetCharStep(), GetLineChars(caret.y), length, caret.x);
    else if (caret.y + 1 < GetLineCount())
        to = TextPos(0, caret.y + 1); // the line break only
    else
        return;
    CollapseSelection(caret);
    m_pBuffer->DeleteText(this, caret.y, caret.x, to.y, to.x, EditDeleteWord);
}

// Upper and Lower Case ------------------------------------------------------------------------

void CEditView::ChangeCase(bool upper)
{
    if (!CanEditText())
        return;
    TextPos s, e;
    GetOrderedSelection(s, e);
    // A column selection: the characters in its columns on each of its lines.
    const bool columns = IsColumnSelection();
    int left = 0;
    int right = 0;
    if (columns)
    {
        GetColumnRectangle(s.y, e.y, left, right);
        if (left == right)
            return;
    }
    else if (s == e)
    {
        s = FindWordStart(s);
        e = FindWordEnd(e);
        if (s == e)
            return;
    }
    const EditAction action = upper ? EditUpperCase : EditLowerCase;
    // The caret, the anchor and the selection ends stay before the same characters: on each
    // changed line they move by what the characters before them became.
    TextPos marks[4] = {GetCaretTextPos(), GetAnchorPos()};
    GetSelectionRange(marks[2], marks[3]);
    std::string original;
    std::string changed;
    std::string prefix;
    const int corners[4] = {m_nColumnAnchorLine, m_nColumnAnchorCol, m_nColumnCaretLine,
                            m_nColumnCaretCol};
    m_pBuffer->OpenUndoGroup(false);
    BeginBatchUpdate();
    m_bHorzRangeLocked = true;
    m_bColumnUpdating = columns;
    for (int line = s.y; line <= e.y; ++line)
    {
        int from = line == s.y ? s.x : 0;
        int to = line == e.y ? e.x : GetLineLength(line);
        if (columns)
            CharRangeOfColumns(line, left, right, from, to);
        original.assign(GetLineChars(line) + from, static_cast<std::size_t>(to - from));
        changed.clear();
        ChangeTextCase(GetCharStep(), original.data(), to - from, upper, changed);
        if (changed == original)
            continue;
        // Only the bytes that change are replaced: the first to the last of them.
        const int n = to - from;
        const int m = static_cast<int>(changed.size());
        int head = 0;
        while (head < n && head < m && original[head] == changed[head])
            ++head;
        int tail = 0;
        while (tail < n - head && tail < m - head &&
               original[n - 1 - tail] == changed[static_cast<std::size_t>(m - 1 - tail)])
            ++tail;
        TextPos moved[4];
        for (int i = 0; i < 4; ++i)
        {
            moved[i] = marks[i];
            if (marks[i].y != line || marks[i].x < from)
                continue;
            if (marks[i].x >= to)
                moved[i].x += m - n;
            else
            {
                prefix.clear();
                ChangeTextCase(GetCharStep(), original.data(), marks[i].x - from, upper, prefix);
                moved[i].x = from + static_cast<int>(prefix.size());
            }
        }
        if (to - tail > from + head)
            m_pBuffer->DeleteText(this, line, from + head, line, to - tail, action);
        int endLine = line;
        int endChar = from + head;
        // Exact: a CR byte inside the line stays inside it.
        if (m - head - tail > 0)
            m_pBuffer->InsertExactText(this, line, from + head,
                                       changed.substr(static_cast<std::size_t>(head),
                                                      static_cast<std::size_t>(m - head - tail)),
                                       {}, endLine, endChar, action);
        for (int i = 0; i < 4; ++i)
            marks[i] = moved[i];
    }
    m_bHorzRangeLocked = false;
    m_bColumnUpdating = false;
    UpdateHorzScrollBar(false);
    if (columns)
        SetColumnSelection(corners[0], corners[1], corners[2], corners[3]);
    else
    {
        SetAnchorPos(marks[1]);
        SetSelectionRange(marks[2], marks[3]);
        MoveCaretTo(marks[0]);
    }
    EndBatchUpdate();
    m_pBuffer->CloseUndoGroup(this);
}

void CEditView::OnEditUpperCase()
{
    ChangeCase(true);
}

void CEditView::OnEditLowerCase()
{
    ChangeCase(false);
}
