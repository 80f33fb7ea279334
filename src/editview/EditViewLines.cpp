// Edit > Lines: comment, duplicate, move, delete and join whole lines, trim their trailing
// blanks and convert their indentation. Each command is one undo group; lines are copied and
// moved with their exact bytes (a CR byte inside a line stays inside it).

#include "editview/EditView.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/Frame.h"
#include "framework/WinApp.h"
#include "resources/StringTable.h"

namespace
{
// Carries out the whole-line edit commands. A handler first turns the selection into a range of
// line numbers through GetCommandLines or GetLinesOrAll, then changes the buffer inside a
// CLineCommandScope, which makes the run one undo step. Edits that would disturb the caret, anchor
// and selection are preceded by a copy of those positions, which MoveMarksByLines or ReplaceInLine
// puts back shifted. Inserted text travels with a list of byte offsets telling where its line
// breaks start, so other CR bytes are not taken for breaks.
bool IsBlank(char c)
{
    // A CR byte is not a blank, so it ends a run of indentation or of trailing blanks.
    return c == ' ' || c == '\t';
}

// The length of the run of spaces and tabs the line starts with.
int IndentEnd(const char* chars, int length)
{
    // The result equals length for an empty or all-blank line; Toggle Comment relies on that to
    // skip such lines.
    int n = 0;
    while (n < length && IsBlank(chars[n]))
        ++n;
    return n;
}

int NextColumn(int column, char c, int tabWidth)
{
    // A tab goes to the next multiple of tabWidth: with width 4, column 5 becomes 8 and column 8
    // becomes 12. tabWidth must not be zero.
    return c == '\t' ? (column / tabWidth + 1) * tabWidth : column + 1;
}

// Opens an undo group, holds the horizontal scroll range and the repaints while a run of
// changes goes on, and shows the outcome once when it ends.
class CLineCommandScope
{
public:
    CLineCommandScope(CTextBuffer* buffer, CTextView* view, BOOL& horzLocked)
        : m_pBuffer(buffer), m_pView(view), m_rbHorzLocked(horzLocked)
    {
        m_pBuffer->OpenUndoGroup(false);
        m_pView->BeginBatchUpdate();
        m_rbHorzLocked = true;
    }
    // Runs on early returns too, so a command that gives up midway still closes its undo group.
    // The range lock is released before the scroll bar is updated, and the bar is updated while
    // the batch still holds the repaints.
    ~CLineCommandScope()
    {
        m_rbHorzLocked = false;
        m_pView->UpdateHorzScrollBar(false);
        m_pView->EndBatchUpdate();
        m_pBuffer->CloseUndoGroup(m_pView);
    }
    // A copy would end the batch and close the undo group a second time.
    CLineCommandScope(const CLineCommandScope&) = delete;
    CLineCommandScope& operator=(const CLineCommandScope&) = delete;

private:
    CTextBuffer* m_pBuffer;
    CTextView* m_pView;
    BOOL& m_rbHorzLocked;
};
} // namespace

void CEditView::OnUpdateEditWhenWritable(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanEditText());
}

bool CEditView::IsCodeLine(int line)
{
    (void)line;
    return true;
}

// Returns true only for an ordinary selection that reaches over a line break; the caller may then
// select whole lines afterwards. With no selection both results are the caret's line.
bool CEditView::GetCommandLines(int& first, int& last)
{
    if (IsColumnSelection())
    {
        int left = 0;
        int right = 0;
        GetColumnRectangle(first, last, left, right);
        return false;
    }
    TextPos s, e;
    GetOrderedSelection(s, e);
    first = s.y;
    last = e.y;
    if (s.y == e.y)
        return false;
    if (e.x == 0)
        last = e.y - 1;
    return true;
}

void CEditView::SelectWholeLines(int first, int last)
{
    const TextPos start(0, first);
    // Where a line follows, the end is at its start, which GetCommandLines leaves out again, so
    // repeating the command takes the same lines. The last line of the text has no such place, so
    // its own end serves.
    const TextPos end =
        last + 1 < GetLineCount() ? TextPos(0, last + 1) : TextPos(GetLineLength(last), last);
    SetAnchorPos(start);
    SetSelectionRange(start, end);
    MoveCaretTo(end);
    ScrollIntoView(end);
}

// Takes positions saved before the edit and must run after it, since the line count and lengths
// used for clamping are those of the changed text.
void CEditView::MoveMarksByLines(TextPos caret, TextPos anchor, TextPos start, TextPos end,
                                 int lines)
{
    const int count = GetLineCount();
    auto move = [&](TextPos p)
    {
        p.y += lines;
        if (p.y < 0)
            return TextPos(0, 0);
        if (p.y >= count)
            return TextPos(GetLineLength(count - 1), count - 1);
        p.x = std::min(p.x, GetLineLength(p.y));
        return p;
    };
    SetAnchorPos(move(anchor));
    SetSelectionRange(move(start), move(end));
    MoveCaretTo(move(caret));
    ScrollIntoView(GetCaretTextPos());
}

// Replaces the characters from `from` up to `to` within one line. The text must hold no line
// break, because positions behind it are shifted along the same line.
void CEditView::ReplaceInLine(int line, int from, int to, const std::string& text,
                              EditAction action)
{
    TextPos caret = GetCaretTextPos();
    TextPos anchor = GetAnchorPos();
    TextPos start, end;
    GetSelectionRange(start, end);
    TextPos* marks[] = {&caret, &anchor, &start, &end};
    bool after[4] = {};
    bool any = false;
    for (int i = 0; i < 4; ++i)
    {
        // Deleting first would drop a mark at `to` onto `from`, where it can't be told from one
        // that stood before the replaced part. So the marks behind it are noted beforehand. A pure
        // insertion has no such case and is left to the buffer.
        after[i] = to > from && marks[i]->y == line && marks[i]->x >= to;
        any = any || after[i];
    }
    if (to > from)
        m_pBuffer->DeleteText(this, line, from, line, to, action);
    int endLine = line;
    int endChar = from;
    if (!text.empty())
        m_pBuffer->InsertText(this, line, from, text.data(), text.size(), endLine, endChar, action);
    if (!any)
        return;
    // Replacing 4 spaces by one tab gives 1 - 4 = -3, so a caret at 10 goes to 7.
    const int delta = static_cast<int>(text.size()) - (to - from);
    // Marks not behind the replaced part keep the places the buffer's edits gave them, so these
    // are read after the edits.
    TextPos now[] = {GetCaretTextPos(), GetAnchorPos(), TextPos(), TextPos()};
    GetSelectionRange(now[2], now[3]);
    for (int i = 0; i < 4; ++i)
        if (after[i])
            now[i] = TextPos(marks[i]->x + delta, line);
    SetAnchorPos(now[1]);
    SetSelectionRange(now[2], now[3]);
    MoveCaretTo(now[0]);
}

// Without a selection the range is the whole text, whereas GetCommandLines alone would give the
// caret's line.
void CEditView::GetLinesOrAll(int& first, int& last)
{
    if (HasSelection() || IsColumnSelection())
    {
        GetCommandLines(first, last);
        return;
    }
    first = 0;
    last = GetLineCount() - 1;
}

// Toggle Comment ------------------------------------------------------------------------------

void CEditView::OnEditToggleComment()
{
    if (!CanEditText())
        return;
    int first = 0;
    int last = 0;
    const bool block = GetCommandLines(first, last);
    const int tabWidth = GetTabWidth();
    bool anyText = false;
    bool allCommented = true;
    int minColumn = INT_MAX;
    for (int line = first; line <= last; ++line)
    {
        const char* chars = GetLineChars(line);
        const int length = GetLineLength(line);
        const int indent = IndentEnd(chars, length);
        if (indent == length)
            continue;
        // Asked in the first pass, before the undo group opens, so a refusal at one line leaves
        // all the lines unchanged.
        if (!IsCodeLine(line))
        {
            if (CFrameWnd* main = AfxGetMainWnd())
                main->SetMessageText(
                    FormatResourceString(IDS_COMMENT_NOT_CODE, std::to_string(line + 1)));
            return;
        }
        anyText = true;
        // One uncommented line is enough to comment the whole range. Lines already commented then
        // get a second mark, and the next toggle takes off just that one.
        if (chars[indent] != '#')
            allCommented = false;
        int column = 0;
        // Counting stops once the line can no longer lower the minimum.
        for (int i = 0; i < indent && column < minColumn; ++i)
            column = NextColumn(column, chars[i], tabWidth);
        minColumn = std::min(minColumn, column);
    }
    if (!anyText)
        return;
    {
        CLineCommandScope scope(m_pBuffer, this, m_bHorzRangeLocked);
        for (int line = first; line <= last; ++line)
        {
            // Fetched again for each line, as the edits to earlier lines may have moved the text
            // in memory.
            const char* chars = GetLineChars(line);
            const int length = GetLineLength(line);
            const int indent = IndentEnd(chars, length);
            if (indent == length)
                continue;
            if (allCommented)
            {
                // One space after the mark goes with it, undoing the inserted "# "; further spaces
                // stay.
                const int n = indent + 1 < length && chars[indent + 1] == ' ' ? 2 : 1;
                ReplaceInLine(line, indent, indent + n, std::string(), EditUncomment);
                continue;
            }
            // At the least indented line's column; in a line indented otherwise, before the
            // tab that would pass it.
            int at = 0;
            int column = 0;
            // With tab width 4 and a least column of 2, a line starting with four spaces gets its
            // mark after two of them, and one starting with a tab gets it before the tab, which
            // would lead to column 4.
            while (at < indent && NextColumn(column, chars[at], tabWidth) <= minColumn)
                column = NextColumn(column, chars[at++], tabWidth);
            int endLine = line;
            int endChar = at;
            m_pBuffer->InsertText(this, line, at, "# ", 2, endLine, endChar, EditComment);
        }
    }
    if (block)
        SelectWholeLines(first, last);
}

// Duplicate, move and delete ------------------------------------------------------------------

void CEditView::OnEditDuplicateLines()
{
    if (!CanEditText())
        return;
    int first = 0;
    int last = 0;
    GetCommandLines(first, last);
    const TextPos caret = GetCaretTextPos();
    const TextPos anchor = GetAnchorPos();
    TextPos start, end;
    GetSelectionRange(start, end);
    std::string text;
    std::vector<std::int32_t> breaks;
    int at = 0;
    int atLine = last + 1;
    if (last + 1 < GetLineCount())
        m_pBuffer->GetTextWithBreaks(first, 0, last + 1, 0, text, breaks);
    else
    {
        // After the last line, which has no line break: the copy brings its own first.
        m_pBuffer->GetTextWithBreaks(first, 0, last, GetLineLength(last), text, breaks);
        text.insert(0, "\r\n");
        // The two bytes put in front shift each offset: a break at 2 moves to 4, and with the new
        // one the list is {0, 4}.
        for (std::int32_t& b : breaks)
            b += 2;
        breaks.insert(breaks.begin(), 0);
        atLine = last;
        at = GetLineLength(last);
    }
    {
        CLineCommandScope scope(m_pBuffer, this, m_bHorzRangeLocked);
        int endLine = 0;
        int endChar = 0;
        if (!m_pBuffer->InsertExactText(this, atLine, at, text, breaks, endLine, endChar,
                                        EditDuplicateLines))
            return;
    }
    // The marks move down by the size of the block, so the selection lies on the lower copy.
    MoveMarksByLines(caret, anchor, start, end, last - first + 1);
}

void CEditView::OnEditMoveLinesUp()
{
    MoveLinesBy(-1);
}

void CEditView::OnEditMoveLinesDown()
{
    MoveLinesBy(1);
}

// Moves the block by taking the one neighbouring line to its other side, so the block's own text
// is neither copied nor deleted, whatever its size. `lines` is -1 or 1.
void CEditView::MoveLinesBy(int lines)
{
    if (!CanEditText())
        return;
    int first = 0;
    int last = 0;
    GetCommandLines(first, last);
    // Nothing to trade places with: the block already touches that end of the text.
    if (lines < 0 ? first == 0 : last + 1 >= GetLineCount())
        return;
    const TextPos caret = GetCaretTextPos();
    const TextPos anchor = GetAnchorPos();
    TextPos start, end;
    GetSelectionRange(start, end);
    {
        CLineCommandScope scope(m_pBuffer, this, m_bHorzRangeLocked);
        std::string text;
        std::vector<std::int32_t> breaks;
        int endLine = 0;
        int endChar = 0;
        if (lines < 0)
        {
            // The line above goes below the block.
            if (last + 1 < GetLineCount())
            {
                m_pBuffer->GetTextWithBreaks(first - 1, 0, first, 0, text, breaks);
                m_pBuffer->DeleteText(this, first - 1, 0, first, 0, EditMoveLines);
                m_pBuffer->InsertExactText(this, last, 0, text, breaks, endLine, endChar,
                                           EditMoveLines);
            }
            else
            {
                // The block ends the text: the line goes after its last line, its break before it.
                m_pBuffer->GetTextWithBreaks(first - 1, 0, first - 1, GetLineLength(first - 1),
                                             text, breaks);
                text.insert(0, "\r\n");
                breaks.assign(1, 0);
                m_pBuffer->DeleteText(this, first - 1, 0, first, 0, EditMoveLines);
                // After the deletion the block's last line is number last - 1.
                m_pBuffer->InsertExactText(this, last - 1, GetLineLength(last - 1), text, breaks,
                                           endLine, endChar, EditMoveLines);
            }
        }
        else
        {
            // The line below goes above the block.
            if (last + 2 < GetLineCount())
            {
                m_pBuffer->GetTextWithBreaks(last + 1, 0, last + 2, 0, text, breaks);
                m_pBuffer->DeleteText(this, last + 1, 0, last + 2, 0, EditMoveLines);
            }
            else
            {
                // It is the last line: the block's last line break goes with it.
                m_pBuffer->GetTextWithBreaks(last + 1, 0, last + 1, GetLineLength(last + 1), text,
                                             breaks);
                breaks.assign(1, static_cast<std::int32_t>(text.size()));
                text += "\r\n";
                m_pBuffer->DeleteText(this, last, GetLineLength(last), last + 1,
                                      GetLineLength(last + 1), EditMoveLines);
            }
            // What was deleted lay behind the start of the block, so `first` still names its first
            // line in both cases.
            m_pBuffer->InsertExactText(this, first, 0, text, breaks, endLine, endChar,
                                       EditMoveLines);
        }
    }
    MoveMarksByLines(caret, anchor, start, end, lines);
}

void CEditView::OnEditDeleteLines()
{
    if (!CanEditText())
        return;
    int first = 0;
    int last = 0;
    GetCommandLines(first, last);
    const TextPos caret = GetCaretTextPos();
    // Measured before the deletion, while the caret's line still exists.
    const int column = ColumnOfChar(caret.y, caret.x);
    {
        CLineCommandScope scope(m_pBuffer, this, m_bHorzRangeLocked);
        if (last + 1 < GetLineCount())
            m_pBuffer->DeleteText(this, first, 0, last + 1, 0, EditDeleteLines);
        else if (first > 0)
            m_pBuffer->DeleteText(this, first - 1, GetLineLength(first - 1), last,
                                  GetLineLength(last), EditDeleteLines);
        else if (last > 0 || GetLineLength(0) > 0)
            m_pBuffer->DeleteText(this, 0, 0, last, GetLineLength(last), EditDeleteLines);
    }
    // The caret keeps its column on the line that took the place of the first one.
    const int line = std::min(first, GetLineCount() - 1);
    CollapseSelection(TextPos(std::min(CharAtColumn(line, column), GetLineLength(line)), line));
}

// Join ----------------------------------------------------------------------------------------

void CEditView::OnEditJoinLines()
{
    if (!CanEditText())
        return;
    int first = 0;
    int last = 0;
    GetCommandLines(first, last);
    // A range of one line is joined with the line below it; on the last line of the text there is
    // none, and the command does nothing.
    if (last == first)
        ++last;
    if (last >= GetLineCount())
        return;
    // The joined text is made first and goes in at once, in place of what follows the first
    // line up to the end of the last: the work is linear in the lines however many there are.
    const int firstLength = GetLineLength(first);
    std::string joined;
    bool endsBlank = firstLength > 0 && IsBlank(GetLineChars(first)[firstLength - 1]);
    bool empty = firstLength == 0;
    int joint = firstLength;
    for (int line = first + 1; line <= last; ++line)
    {
        const char* chars = GetLineChars(line);
        const int length = GetLineLength(line);
        const int indent = IndentEnd(chars, length);
        // One space between two texts; none where either side has nothing or one is there.
        if (!empty && !endsBlank && indent < length)
            joined += ' ';
        // Where the latest line's text begins, after any space added; the caret ends there.
        // Joining "a", "  b" and "c" gives "a b c" with the caret at 4, before the "c".
        joint = firstLength + static_cast<int>(joined.size());
        joined.append(chars + indent, static_cast<std::size_t>(length - indent));
        // A blank line adds nothing and leaves both flags alone, so "a", an empty line and "b"
        // become "a b" with a single space.
        if (length > indent)
        {
            empty = false;
            endsBlank = IsBlank(chars[length - 1]);
        }
    }
    {
        CLineCommandScope scope(m_pBuffer, this, m_bHorzRangeLocked);
        m_pBuffer->DeleteText(this, first, firstLength, last, GetLineLength(last), EditJoinLines);
        int endLine = first;
        int endChar = firstLength;
        // The empty break list keeps a CR byte from any of the lines as plain text.
        if (!joined.empty())
            m_pBuffer->InsertExactText(this, first, firstLength, joined, {}, endLine, endChar,
                                       EditJoinLines);
    }
    CollapseSelection(TextPos(joint, first));
}

// Trailing blanks and indentation -------------------------------------------------------------

void CEditView::OnEditTrimTrailing()
{
    if (!CanEditText())
        return;
    int first = 0;
    int last = 0;
    GetLinesOrAll(first, last);
    CLineCommandScope scope(m_pBuffer, this, m_bHorzRangeLocked);
    for (int line = first; line <= last; ++line)
    {
        const char* chars = GetLineChars(line);
        const int length = GetLineLength(line);
        int from = length;
        while (from > 0 && IsBlank(chars[from - 1]))
            --from;
        if (from < length)
            m_pBuffer->DeleteText(this, line, from, line, length, EditTrimSpaces);
    }
}

// Rebuilds each line's leading blanks to the same width in columns; tabs and spaces after the
// first other character are untouched.
void CEditView::ConvertIndentation(bool toTabs)
{
    if (!CanEditText())
        return;
    int first = 0;
    int last = 0;
    GetLinesOrAll(first, last);
    const int tabWidth = GetTabWidth();
    std::string indent;
    CLineCommandScope scope(m_pBuffer, this, m_bHorzRangeLocked);
    for (int line = first; line <= last; ++line)
    {
        const char* chars = GetLineChars(line);
        const int length = GetLineLength(line);
        const int end = IndentEnd(chars, length);
        int columns = 0;
        for (int i = 0; i < end; ++i)
            columns = NextColumn(columns, chars[i], tabWidth);
        indent.clear();
        // With width 4, two spaces, a tab and two spaces reach column 6: one tab and two spaces,
        // or six spaces when converting to spaces.
        if (toTabs)
            indent.assign(static_cast<std::size_t>(columns / tabWidth), '\t');
        indent.append(static_cast<std::size_t>(toTabs ? columns % tabWidth : columns), ' ');
        // An indentation already in the wanted form gets no edit.
        if (indent.compare(0, std::string::npos, chars, static_cast<std::size_t>(end)) == 0)
            continue;
        // Only the part that differs is replaced.
        int same = 0;
        // For a tab and four spaces at width 4, the wanted form is two tabs: the first tab stays,
        // and the four spaces are replaced by one tab.
        while (same < end && same < static_cast<int>(indent.size()) && chars[same] == indent[same])
            ++same;
        ReplaceInLine(line, same, end, indent.substr(static_cast<std::size_t>(same)),
                      toTabs ? EditSpacesToTabs : EditTabsToSpaces);
    }
}

void CEditView::OnEditTabsToSpaces()
{
    ConvertIndentation(false);
}

void CEditView::OnEditSpacesToTabs()
{
    ConvertIndentation(true);
}
