// Typing: characters, Enter with the indentation of the line above, overwrite mode, and the
// middle-click paste of the primary selection.

#include "editview/EditView.h"

#include <string_view>

namespace
{
constexpr unsigned char kSpace = 32;
} // namespace

bool CEditView::CanEditText()
{
    return m_pBuffer && !m_pBuffer->IsReadOnly();
}

void CEditView::CollapseSelection(TextPos pos)
{
    SetAnchorPos(pos);
    SetSelectionRange(pos, pos);
    MoveCaretTo(pos);
    ScrollIntoView(pos);
}

bool CEditView::DeleteCurrentSelection()
{
    if (!HasSelection())
        return false;
    TextPos s, e;
    GetOrderedSelection(s, e);
    CollapseSelection(s);
    m_pBuffer->DeleteText(this, s.y, s.x, e.y, e.x, EditDeleteSelection);
    return true;
}

void CEditView::InsertAtCaret(const std::string& text, EditAction action)
{
    const TextPos p = GetCaretTextPos();
    int endLine = p.y;
    int endChar = p.x;
    if (m_pBuffer->InsertText(this, p.y, p.x, text.data(), text.size(), endLine, endChar, action))
        CollapseSelection(TextPos(endChar, endLine));
}

void CEditView::OnChar(const std::string& ch, UINT repeat, UINT flags)
{
    (void)repeat;
    (void)flags;
    // A character typed while a button is held would land where the mouse is working.
    if (GetKeyState(VK_LBUTTON) < 0 || GetKeyState(VK_RBUTTON) < 0)
        return;
    // A character the code page has no byte for goes in as "?", as a paste does, and the
    // status bar says why: no keystroke is lost silently.
    if (ch.size() > 1 && !GetCharStep().IsUtf8())
    {
        if (!CanEditText())
            return;
        OnChar("?", repeat, flags);
        ReportNotInCodePage(ch);
        return;
    }
    if (ch == "\r")
    {
        const TextPos caret = GetCaretTextPos();
        if (m_bOverwrite && caret.y < GetLineCount() - 1)
        {
            CollapseSelection(TextPos(0, caret.y + 1));
            return;
        }
        if (!m_pBuffer)
            return;
        m_pBuffer->OpenUndoGroup(false);
        if (CanEditText())
        {
            DeleteCurrentSelection();
            InsertAtCaret("\r\n", EditTyping);
        }
        m_pBuffer->CloseUndoGroup(this);
        return;
    }
    // Control characters other than Enter type nothing.
    if (ch.empty() || static_cast<unsigned char>(ch[0]) < kSpace || !CanEditText())
        return;
    // On a column selection the character goes in on every line of it.
    if (IsColumnSelection())
    {
        ReplaceColumns(ch, ColumnDelete::None, EditTyping);
        return;
    }

    // The character goes in whole, so overwrite replaces a character and not a byte.
    m_pBuffer->OpenUndoGroup(ch != " ");
    TextPos p = GetCaretTextPos();
    if (HasSelection())
    {
        TextPos end;
        GetOrderedSelection(p, end);
        DeleteCurrentSelection();
    }
    else if (m_bOverwrite && p.x < GetLineLength(p.y))
    {
        m_pBuffer->DeleteText(this, p.y, p.x, p.y,
                              GetCharStep().Next(GetLineChars(p.y), GetLineLength(p.y), p.x),
                              EditTyping);
    }
    int endLine = p.y;
    int endChar = p.x;
    if (m_pBuffer->InsertText(this, p.y, p.x, ch.data(), ch.size(), endLine, endChar, EditTyping))
    {
        CollapseSelection(TextPos(endChar, endLine));
        AlignClosingBracket(p);
    }
    m_pBuffer->CloseUndoGroup(this);
    // Typing goes on with the word being completed: the list follows it.
    if (IsCompletionShown())
        RefilterCompletion();
}

void CEditView::OnEditGroupClosed(EditAction action, const char* text)
{
    if (action != EditTyping || std::string_view(text) != "\r\n" || m_bOverwrite || !m_pBuffer)
        return;
    const TextPos p = GetCaretTextPos();
    if (p.y < 1)
        return;
    // A copy: the insertion may move the line above in memory.
    const std::string indent = SmartIndentFor(p.y);
    if (indent.empty())
        return;
    int endLine = p.y;
    int endChar = p.x;
    if (!m_pBuffer->InsertText(nullptr, p.y, p.x, indent.data(), indent.size(), endLine, endChar,
                               EditAutoIndent))
        return;
    MoveCaretTo(TextPos(endChar, endLine));
    CollapseSelection(TextPos(endChar, endLine));
}

void CEditView::OnMButtonDown(UINT flags, CPoint pt)
{
    CTextView::OnMButtonDown(flags, pt);
    if (!CanEditText() || !Clipboard())
        return;
    // Read before the caret moves: the text may be this view's own selection.
    std::string text;
    bool fromOther = false;
    if (!Clipboard()->GetText(ClipboardTarget::Primary, text, &fromOther) || text.empty())
        return;
    std::string notHeld;
    if (fromOther)
        TakeOtherProgramsText(text, notHeld);
    RoundToCellCentre(pt);
    const TextPos p = PointToTextPos(pt);
    m_pBuffer->OpenUndoGroup(false);
    CollapseSelection(p);
    InsertAtCaret(text, EditPaste);
    m_pBuffer->CloseUndoGroup(this);
    if (!notHeld.empty())
        ReportNotInCodePage(notHeld);
}
