// The editing commands: Delete, Backspace, Tab and Shift+Tab (on the caret and on blocks of
// lines), the overwrite toggle, Cut, Paste, Undo and Redo with their menu texts.

#include "editview/EditView.h"

#include <algorithm>
#include <utility>

#include "editview/EditDropTarget.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"

BEGIN_MESSAGE_MAP(CEditView, CTextView)
ON_COMMAND(ID_EDIT_DELETE, OnEditDelete)
ON_COMMAND(ID_EDIT_BACKSPACE, OnEditBackspace)
ON_COMMAND(ID_EDIT_TAB, OnEditTab)
ON_COMMAND(ID_EDIT_UNTAB, OnEditUntab)
ON_COMMAND(ID_EDIT_OVERWRITE, OnEditSwitchOverwrite)
ON_UPDATE_COMMAND_UI(ID_EDIT_OVERWRITE, OnUpdateEditSwitchOverwrite)
ON_COMMAND(ID_EDIT_CUT, OnEditCut)
ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateEditCut)
ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditPaste)
ON_COMMAND(ID_EDIT_UNDO, OnEditUndo)
ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, OnUpdateEditUndo)
ON_COMMAND(ID_EDIT_REDO, OnEditRedo)
ON_UPDATE_COMMAND_UI(ID_EDIT_REDO, OnUpdateEditRedo)
ON_COMMAND(ID_EDIT_REPLACE, OnEditReplace)
// Edit > Lines and Edit > Text.
ON_COMMAND(ID_EDIT_TOGGLE_COMMENT, OnEditToggleComment)
ON_COMMAND(ID_EDIT_DUPLICATE_LINES, OnEditDuplicateLines)
ON_COMMAND(ID_EDIT_MOVE_LINES_UP, OnEditMoveLinesUp)
ON_COMMAND(ID_EDIT_MOVE_LINES_DOWN, OnEditMoveLinesDown)
ON_COMMAND(ID_EDIT_DELETE_LINES, OnEditDeleteLines)
ON_COMMAND(ID_EDIT_JOIN_LINES, OnEditJoinLines)
ON_COMMAND(ID_EDIT_TRIM_TRAILING, OnEditTrimTrailing)
ON_COMMAND(ID_EDIT_TABS_TO_SPACES, OnEditTabsToSpaces)
ON_COMMAND(ID_EDIT_SPACES_TO_TABS, OnEditSpacesToTabs)
ON_COMMAND(ID_EDIT_CTRL_BACKSPACE, OnEditDeleteWordLeft)
ON_COMMAND(ID_EDIT_DELETE_WORD_RIGHT, OnEditDeleteWordRight)
ON_COMMAND(ID_EDIT_UPPER_CASE, OnEditUpperCase)
ON_COMMAND(ID_EDIT_LOWER_CASE, OnEditLowerCase)
ON_COMMAND(ID_EDIT_COMPLETE_WORD, OnEditCompleteWord)
ON_UPDATE_COMMAND_UI_RANGE(ID_EDIT_TOGGLE_COMMENT, ID_EDIT_COMPLETE_WORD, OnUpdateEditWhenWritable)
ON_UPDATE_COMMAND_UI(ID_EDIT_CTRL_BACKSPACE, OnUpdateEditWhenWritable)
END_MESSAGE_MAP()

namespace
{
constexpr unsigned IDS_UNDO_WITH_ACTION = 8615;
constexpr unsigned IDS_REDO_WITH_ACTION = 8616;
constexpr unsigned IDS_UNDO_NOTHING = 8617;
constexpr unsigned IDS_REDO_NOTHING = 8618;

// Replaces the first "%s" as plain text rather than through printf, so a percent sign in the
// action does no harm: "Undo %s" with "Typing" gives "Undo Typing". A format without "%s" comes
// back as loaded.
std::string FormatActionText(unsigned formatId, const std::string& action)
{
    std::string format;
    LoadResourceString(formatId, format);
    const std::size_t at = format.find("%s");
    if (at != std::string::npos)
        format.replace(at, 2, action);
    return format;
}
} // namespace

void CEditView::ResetViewState()
{
    m_bOverwrite = false;
    CTextView::ResetViewState();
}

void CEditView::OnTextReloaded(const ChangeContext& change)
{
    // As when a file is opened: a reload switches overwrite mode off.
    m_bOverwrite = false;
    CTextView::OnTextReloaded(change);
}

int CEditView::GetCaretWidth()
{
    if (!m_bOverwrite)
        return CTextView::GetCaretWidth();
    // A block over the character that typing replaces: two cells over a wide one.
    const TextPos caret = GetCaretTextPos();
    const int length = GetLineLength(caret.y);
    const char* chars = GetLineChars(caret.y);
    int cells = 1;
    // A tab and the end of the line keep a caret of one cell. The lower limit of 1 keeps the block
    // visible over a character that adds no column.
    if (GetCharStep().IsUtf8() && caret.x < length && chars[caret.x] != '\t')
        cells = std::max(1, ColumnOfChar(caret.y, GetCharStep().Next(chars, length, caret.x)) -
                                ColumnOfChar(caret.y, caret.x));
    return GetColumnWidth() * cells;
}

// Delete and Backspace ------------------------------------------------------------------------

void CEditView::OnEditDelete()
{
    if (!CanEditText())
        return;
    if (IsColumnSelection())
    {
        ReplaceColumns(std::string(), ColumnDelete::After, EditDelete);
        return;
    }
    TextPos s, e;
    GetOrderedSelection(s, e);
    if (s == e)
    {
        if (e.x >= GetLineLength(e.y))
        {
            if (e.y >= GetLineCount() - 1)
                return;
            e = TextPos(0, e.y + 1);
        }
        else
            e.x = GetCharStep().Next(GetLineChars(e.y), GetLineLength(e.y), e.x);
    }
    CollapseSelection(s);
    m_pBuffer->DeleteText(this, s.y, s.x, e.y, e.x, EditDelete);
}

void CEditView::OnEditBackspace()
{
    if (IsColumnSelection())
    {
        if (CanEditText())
            ReplaceColumns(std::string(), ColumnDelete::Before, EditBackspace);
        return;
    }
    if (HasSelection())
    {
        OnEditDelete();
        return;
    }
    if (!CanEditText())
        return;
    TextPos p = GetCaretTextPos();
    const TextPos q = p;
    bool something = true;
    if (p.x > 0)
        p.x = GetCharStep().Prev(GetLineChars(p.y), GetLineLength(p.y), p.x);
    else if (p.y > 0)
        p = TextPos(GetLineLength(p.y - 1), p.y - 1);
    else
        something = false;
    CollapseSelection(p);
    if (something)
        m_pBuffer->DeleteText(this, p.y, p.x, q.y, q.x, EditBackspace);
}

// Tab and Shift+Tab ---------------------------------------------------------------------------

void CEditView::PrepareBlockIndent(int& first, int& last)
{
    TextPos s, e;
    GetOrderedSelection(s, e);
    first = s.y;
    last = e.y;
    const TextPos start(0, first);
    TextPos end = e;
    if (e.x == 0)
        last = e.y - 1;
    else if (e.y >= GetLineCount() - 1)
        end = TextPos(GetLineLength(e.y), e.y);
    else
        end = TextPos(0, e.y + 1);
    SetAnchorPos(start);
    SetSelectionRange(start, end);
    MoveCaretTo(end);
    ScrollIntoView(end);
}

void CEditView::ChangeBlockLines(void (CEditView::*change)(int line))
{
    // One group makes a single Undo restore the whole block. Neither change function adds or
    // removes a line break, so first and last stay valid throughout the loop.
    m_pBuffer->OpenUndoGroup(false);
    int first = 0;
    int last = 0;
    PrepareBlockIndent(first, last);
    // The scroll range follows once, after the last line.
    m_bHorzRangeLocked = true;
    for (int line = first; line <= last; ++line)
        (this->*change)(line);
    m_bHorzRangeLocked = false;
    UpdateHorzScrollBar(false);
    m_pBuffer->CloseUndoGroup(this);
}

void CEditView::IndentLine(int line)
{
    int endLine = line;
    int endChar = 0;
    if (IsInsertSpaces())
    {
        const std::string spaces(static_cast<std::size_t>(GetTabWidth()), ' ');
        m_pBuffer->InsertText(this, line, 0, spaces.data(), spaces.size(), endLine, endChar,
                              EditIndent);
        return;
    }
    m_pBuffer->InsertText(this, line, 0, "\t", 1, endLine, endChar, EditIndent);
}

// At most a tab width of spaces, and a tab that ends the indentation before it.
void CEditView::UnindentLine(int line)
{
    const int length = GetLineLength(line);
    if (length <= 0)
        return;
    const int tabWidth = GetTabWidth();
    const char* chars = GetLineChars(line);
    int n = 0;
    while (n < length && n < tabWidth && chars[n] == ' ')
        ++n;
    // With a tab width of 4, two spaces and a tab lose all three characters, but four spaces and a
    // tab lose only the spaces.
    if (n < tabWidth && n < length && chars[n] == '\t')
        ++n;
    if (n > 0)
        m_pBuffer->DeleteText(this, line, 0, line, n, EditIndent);
}

void CEditView::OnEditTab()
{
    if (!CanEditText())
        return;
    TextPos s, e;
    GetOrderedSelection(s, e);
    if (s.y != e.y)
    {
        ChangeBlockLines(&CEditView::IndentLine);
        return;
    }
    const TextPos caret = GetCaretTextPos();
    const int length = GetLineLength(caret.y);
    if (m_bOverwrite && caret.x < length)
    {
        // Overwrite mode steps over the text to the next tab stop.
        const int tabWidth = GetTabWidth();
        int n = tabWidth - ColumnOfChar(caret.y, caret.x) % tabWidth;
        const char* chars = GetLineChars(caret.y);
        TextPos p = caret;
        while (n-- > 0 && p.x < length)
        {
            const bool tab = chars[p.x] == '\t';
            p.x = GetCharStep().Next(chars, length, p.x);
            if (tab)
                break;
        }
        CollapseSelection(p);
        return;
    }
    m_pBuffer->OpenUndoGroup(false);
    DeleteCurrentSelection();
    if (IsInsertSpaces())
    {
        // Spaces up to the next tab stop, as far as a tab would have reached.
        const int tabWidth = GetTabWidth();
        const TextPos at = GetCaretTextPos();
        const int n = tabWidth - ColumnOfChar(at.y, at.x) % tabWidth;
        InsertAtCaret(std::string(static_cast<std::size_t>(n), ' '), EditTyping);
    }
    else
        InsertAtCaret("\t", EditTyping);
    m_pBuffer->CloseUndoGroup(this);
}

void CEditView::OnEditUntab()
{
    if (!CanEditText())
        return;
    TextPos s, e;
    GetOrderedSelection(s, e);
    const int tabWidth = GetTabWidth();
    if (s.y != e.y)
    {
        ChangeBlockLines(&CEditView::UnindentLine);
        return;
    }
    // Without a block the caret goes back to the previous tab stop.
    const TextPos caret = GetCaretTextPos();
    if (caret.x == 0)
        return;
    const int column = ColumnOfChar(caret.y, caret.x);
    int target = tabWidth * (column / tabWidth);
    if (column == target && target > 0)
        target -= tabWidth;
    const char* chars = GetLineChars(caret.y);
    const int length = GetLineLength(caret.y);
    if (IsInsertSpaces())
    {
        // Tab typed spaces: Shift+Tab takes back those between the previous stop and the
        // caret. Anything else there leaves the text alone and the caret moves.
        int spaces = 0;
        while (spaces < caret.x && column - spaces > target && chars[caret.x - spaces - 1] == ' ')
            ++spaces;
        if (spaces > 0)
        {
            CollapseSelection(TextPos(caret.x - spaces, caret.y));
            m_pBuffer->DeleteText(this, caret.y, caret.x - spaces, caret.y, caret.x, EditIndent);
            return;
        }
    }
    int at = 0;
    long long counter = 0;
    while (at < length && counter < target)
    {
        counter = chars[at] == '\t' ? (counter / tabWidth + 1) * tabWidth : counter + 1;
        ++at;
    }
    CollapseSelection(TextPos(at, caret.y));
}

// Overwrite mode ------------------------------------------------------------------------------

void CEditView::OnEditSwitchOverwrite()
{
    m_bOverwrite = !m_bOverwrite;
    // GetCaretWidth depends on the mode, so the caret must be rebuilt at once.
    RefreshCaret();
}

void CEditView::OnUpdateEditSwitchOverwrite(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_bOverwrite ? 1 : 0);
}

// Cut and Paste -------------------------------------------------------------------------------

void CEditView::OnEditCut()
{
    if (HasColumnWidth())
    {
        if (!CanEditText())
            return;
        CopySelection();
        ReplaceColumns(std::string(), ColumnDelete::None, EditCut);
        return;
    }
    if (!CanEditText() || !HasSelection())
        return;
    TextPos s, e;
    GetOrderedSelection(s, e);
    // The text is read once, for Undo, and the clipboard gets a copy of it.
    std::string text;
    CollapseSelection(s);
    if (m_pBuffer->DeleteText(this, s.y, s.x, e.y, e.x, EditCut, text))
        PutTextToClipboard(std::move(text));
}

void CEditView::OnUpdateEditCut(CCmdUI* pCmdUI)
{
    // In a Read Only document Cut would copy and then refuse to delete.
    pCmdUI->Enable((HasSelection() || HasColumnWidth()) && CanEditText());
}

void CEditView::OnEditPaste()
{
    if (!CanEditText())
        return;
    std::string text;
    std::string notHeld;
    const bool got = GetTextFromClipboard(text, &notHeld);
    // A rectangle this program copied goes in as a rectangle; on a column selection any text
    // does, one line on each line of it, and a single line goes on every line.
    if (got && (ClipboardHoldsColumns() || IsColumnSelection()))
    {
        if (IsColumnSelection() && text.find("\r\n") == std::string::npos)
            ReplaceColumns(text, ColumnDelete::None, EditPaste);
        else
            PasteColumns(text);
        if (!notHeld.empty())
            ReportNotInCodePage(notHeld);
        return;
    }
    m_pBuffer->OpenUndoGroup(false);
    DeleteCurrentSelection();
    if (got)
    {
        // The clipboard's copy becomes Undo's: a large paste is not copied once more.
        const TextPos p = GetCaretTextPos();
        int endLine = p.y;
        int endChar = p.x;
        if (m_pBuffer->InsertText(this, p.y, p.x, std::move(text), endLine, endChar, EditPaste))
            CollapseSelection(TextPos(endChar, endLine));
    }
    m_pBuffer->CloseUndoGroup(this);
    if (!notHeld.empty())
        ReportNotInCodePage(notHeld);
}

void CEditView::OnUpdateEditPaste(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanEditText() && ClipboardHasText());
}

// Undo and Redo -------------------------------------------------------------------------------

namespace
{
// Enabled with something to undo (redo); a menu item names it.
void UpdateUndoOrRedo(CCmdUI* pCmdUI, const CTextBuffer* buffer, bool redo)
{
    // A missing buffer counts as having nothing to undo or redo.
    const bool can = buffer && (redo ? buffer->CanRedo() : buffer->CanUndo());
    pCmdUI->Enable(can);
    std::string action;
    if (can)
    {
        if (redo)
            buffer->RedoActionText(action);
        else
            buffer->UndoActionText(action);
    }
    const unsigned format = redo ? (can ? IDS_REDO_WITH_ACTION : IDS_REDO_NOTHING)
                                 : (can ? IDS_UNDO_WITH_ACTION : IDS_UNDO_NOTHING);
    pCmdUI->SetText(FormatActionText(format, action));
}
} // namespace

void CEditView::UndoOrRedo(bool redo)
{
    if (!m_pBuffer || !(redo ? m_pBuffer->CanRedo() : m_pBuffer->CanUndo()))
        return;
    // The buffer sets p to where the caret belongs afterwards; the earlier selection may no longer
    // fit the text.
    TextPos p;
    if (redo)
        m_pBuffer->Redo(p);
    else
        m_pBuffer->Undo(p);
    CollapseSelection(p);
}

void CEditView::OnEditUndo()
{
    UndoOrRedo(false);
}

void CEditView::OnUpdateEditUndo(CCmdUI* pCmdUI)
{
    UpdateUndoOrRedo(pCmdUI, m_pBuffer, false);
}

void CEditView::OnEditRedo()
{
    UndoOrRedo(true);
}

void CEditView::OnUpdateEditRedo(CCmdUI* pCmdUI)
{
    UpdateUndoOrRedo(pCmdUI, m_pBuffer, true);
}
