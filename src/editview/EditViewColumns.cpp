// Editing a column selection: typing, Delete, Backspace, Cut and Paste on every line of the
// rectangle at its column, each one undo group. A line shorter than the rectangle's left
// column is padded with spaces only where text goes in; a rectangle copied in this program
// is pasted as a rectangle again.

#include "editview/EditView.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Holds the view's column editing state, the repaints and the scroll range while a run of
// changes goes on, in one undo group.
class CColumnEditScope
{
public:
    CColumnEditScope(CTextBuffer* buffer, CEditView* view, bool& updating, BOOL& horzLocked)
        : m_pBuffer(buffer), m_pView(view), m_rbUpdating(updating), m_rbHorzLocked(horzLocked)
    {
        m_pBuffer->OpenUndoGroup(false);
        m_pView->BeginBatchUpdate();
        m_rbUpdating = true;
        m_rbHorzLocked = true;
    }
    ~CColumnEditScope()
    {
        m_rbHorzLocked = false;
        m_rbUpdating = false;
        m_pView->UpdateHorzScrollBar(false);
        m_pView->EndBatchUpdate();
        m_pBuffer->CloseUndoGroup(m_pView);
    }
    CColumnEditScope(const CColumnEditScope&) = delete;
    CColumnEditScope& operator=(const CColumnEditScope&) = delete;

private:
    CTextBuffer* m_pBuffer;
    CEditView* m_pView;
    bool& m_rbUpdating;
    BOOL& m_rbHorzLocked;
};
} // namespace

void CEditView::ReplaceColumns(const std::string& text, ColumnDelete empty, EditAction action)
{
    if (!CanEditText() || !IsColumnSelection())
        return;
    int top = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;
    GetColumnRectangle(top, bottom, left, right);
    const bool anchorAbove = m_nColumnAnchorLine <= m_nColumnCaretLine;
    int column = left;
    bool columnKnown = false;
    {
        CColumnEditScope scope(m_pBuffer, this, m_bColumnUpdating, m_bHorzRangeLocked);
        for (int line = top; line <= bottom; ++line)
        {
            int from = 0;
            int to = 0;
            CharRangeOfColumns(line, left, right, from, to);
            const char* chars = GetLineChars(line);
            const int length = GetLineLength(line);
            if (left == right)
            {
                if (empty == ColumnDelete::After && from < length)
                    to = GetCharStep().Next(chars, length, from);
                else if (empty == ColumnDelete::Before && from > 0 &&
                         (from < length || GetExpandedLineLength(line) >= left))
                    from = GetCharStep().Prev(chars, length, from);
            }
            if (to > from)
                m_pBuffer->DeleteText(this, line, from, line, to, action);
            int end = from;
            if (!text.empty())
            {
                std::string padded;
                const int reached = ColumnOfChar(line, from);
                if (from == GetLineLength(line) && reached < left)
                    padded.assign(static_cast<std::size_t>(left - reached), ' ');
                padded += text;
                int endLine = line;
                int endChar = from;
                m_pBuffer->InsertExactText(this, line, from, padded, {}, endLine, endChar, action);
                end = from + static_cast<int>(padded.size());
            }
            // The carets go where the first line that changed puts them.
            if (!columnKnown && (to > from || !text.empty()))
            {
                column = ColumnOfChar(line, end);
                columnKnown = true;
            }
        }
    }
    if (anchorAbove)
        SetColumnSelection(top, column, bottom, column);
    else
        SetColumnSelection(bottom, column, top, column);
}

void CEditView::PasteColumns(const std::string& text)
{
    // The rectangle's lines, one on each line from the top of the selection (or the caret's
    // line) down, at its left column (or the caret's); lines are added at the end as needed.
    std::vector<std::string> pieces;
    for (std::size_t at = 0;;)
    {
        const std::size_t next = text.find("\r\n", at);
        pieces.push_back(
            text.substr(at, next == std::string::npos ? std::string::npos : next - at));
        if (next == std::string::npos)
            break;
        at = next + 2;
    }
    int top = GetCaretTextPos().y;
    int left = ColumnOfChar(top, GetCaretTextPos().x);
    if (IsColumnSelection())
    {
        if (HasColumnWidth())
            ReplaceColumns(std::string(), ColumnDelete::None, EditPaste);
        int bottom = 0;
        int right = 0;
        GetColumnRectangle(top, bottom, left, right);
    }
    TextPos caret;
    {
        CColumnEditScope scope(m_pBuffer, this, m_bColumnUpdating, m_bHorzRangeLocked);
        for (std::size_t i = 0; i < pieces.size(); ++i)
        {
            const int line = top + static_cast<int>(i);
            if (line >= GetLineCount())
            {
                const int last = GetLineCount() - 1;
                int endLine = last;
                int endChar = 0;
                m_pBuffer->InsertText(this, last, GetLineLength(last), "\r\n", 2, endLine, endChar,
                                      EditPaste);
            }
            int from = 0;
            int to = 0;
            CharRangeOfColumns(line, left, left, from, to);
            std::string padded;
            const int reached = ColumnOfChar(line, from);
            if (from == GetLineLength(line) && reached < left)
                padded.assign(static_cast<std::size_t>(left - reached), ' ');
            padded += pieces[i];
            int endLine = line;
            int endChar = from;
            if (!padded.empty())
                m_pBuffer->InsertExactText(this, line, from, padded, {}, endLine, endChar,
                                           EditPaste);
            if (i == 0)
                caret = TextPos(from + static_cast<int>(padded.size()), line);
        }
    }
    EndColumnSelection();
    CollapseSelection(caret);
}
