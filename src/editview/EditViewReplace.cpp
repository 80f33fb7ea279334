// Replace: the command that runs the Replace dialog on this view, and the replacement of the
// selected text that the dialog's buttons use.

#include "editview/EditView.h"

#include "editview/ReplaceDialog.h"
#include "platform/Profile.h"

namespace
{
constexpr const char* kReplaceSection = "Editor\\Replace";
} // namespace

namespace
{
// A place at or after an edit's old end, once the edit made that end newEnd.
TextPos MapPastEdit(TextPos p, TextPos oldEnd, TextPos newEnd)
{
    if (p.y == oldEnd.y)
        return TextPos(newEnd.x + (p.x - oldEnd.x), newEnd.y);
    return TextPos(p.x, p.y + (newEnd.y - oldEnd.y));
}
} // namespace

bool CEditView::ApplyPatternEdits(const std::vector<RegexEdit>& edits, TextPos& end)
{
    if (edits.empty() || !CanEditText())
        return false;
    // The end of a saved selection that the last match reaches goes behind the new text.
    const bool savedEndFollows = m_bReplaceSelectionSaved && edits.back().end == m_posSavedSelEnd;
    BeginBatchUpdate();
    m_pBuffer->OpenUndoGroup(false);
    CollapseSelection(GetCaretTextPos());
    // Each edit's place, given before any edit was made, moved past the edits made before it.
    TextPos oldEnd(0, 0), newEnd(0, 0);
    TextPos start;
    for (const RegexEdit& edit : edits)
    {
        start = MapPastEdit(edit.start, oldEnd, newEnd);
        const TextPos stop = MapPastEdit(edit.end, oldEnd, newEnd);
        if (stop != start)
            m_pBuffer->DeleteText(this, start.y, start.x, stop.y, stop.x, EditReplace);
        int endLine = start.y;
        int endChar = start.x;
        if (!edit.text.empty())
            m_pBuffer->InsertText(this, start.y, start.x, edit.text.data(), edit.text.size(),
                                  endLine, endChar, EditReplace);
        oldEnd = edit.end;
        newEnd = TextPos(endChar, endLine);
    }
    m_pBuffer->CloseUndoGroup(this);
    end = newEnd;
    if (savedEndFollows)
        m_posSavedSelEnd = end;
    SetAnchorPos(end);
    SetSelectionRange(start, end);
    MoveCaretTo(end);
    EndBatchUpdate();
    ScrollIntoView(end);
    return true;
}

bool CEditView::ReplaceSelection(const char* text, EditAction deletion)
{
    if (!HasSelection() || !CanEditText())
        return false;
    TextPos start, end;
    GetOrderedSelection(start, end);
    // A saved selection that ends inside or at the end of the replaced text ends after the new
    // text; moved by the deletion alone it would end before it.
    const bool savedEndFollows = m_bReplaceSelectionSaved && start.y == m_posSavedSelEnd.y &&
                                 start.y == end.y && start.x < m_posSavedSelEnd.x &&
                                 m_posSavedSelEnd.x <= end.x;
    CollapseSelection(start);
    m_pBuffer->DeleteText(this, start.y, start.x, end.y, end.x, deletion);
    const TextPos p = GetCaretTextPos();
    int endLine = p.y;
    int endChar = p.x;
    if (!m_pBuffer->InsertText(this, p.y, p.x, text ? text : "", endLine, endChar, EditReplace))
        return false;
    const TextPos after(endChar, endLine);
    if (savedEndFollows)
        m_posSavedSelEnd = after;
    SetAnchorPos(after);
    SetSelectionRange(p, after);
    MoveCaretTo(after);
    ScrollIntoView(after);
    return true;
}

void CEditView::OnEditReplace()
{
    if (!CanEditText())
        return;
    CReplaceDialog dlg(this);
    dlg.m_bMatchCase = GetProfileInt(kReplaceSection, "MatchCase", 0) != 0;
    dlg.m_bWholeWord = GetProfileInt(kReplaceSection, "WholeWord", 0) != 0;
    dlg.m_bRegex = GetProfileInt(kReplaceSection, "Regex", 0) != 0;
    const std::string storedWhat = GetProfileString(kReplaceSection, "FindWhat", "");
    const std::string storedWith = GetProfileString(kReplaceSection, "ReplaceWith", "");
    dlg.m_strFindWhat = TextFromProfile(storedWhat);
    dlg.m_strReplaceWith = TextFromProfile(storedWith);
    if (HasSelection())
    {
        TextPos start, end;
        GetOrderedSelection(start, end);
        m_posSavedSelStart = start;
        m_posSavedSelEnd = end;
        m_bSavedSelBackward = GetCaretTextPos() == start;
        m_bReplaceSelectionSaved = true;
        dlg.m_posSearchFrom = start;
        dlg.m_posBlockBegin = start;
        dlg.m_posBlockEnd = end;
        dlg.m_nScope = 0;
        dlg.m_bEnableSelectionScope = true;
    }
    else
    {
        dlg.m_nScope = 1;
        dlg.m_posSearchFrom = GetCaretTextPos();
        dlg.m_bEnableSelectionScope = false;
    }

    SetShowSelectionUnfocused(true);
    dlg.SetTextUtf8(GetCharStep().IsUtf8());
    dlg.DoModal();
    SetShowSelectionUnfocused(false);

    if (m_bReplaceSelectionSaved)
    {
        m_bReplaceSelectionSaved = false;
        // The selection comes back as it was made, the caret at the same end, rather than
        // with the caret left behind the last match.
        const TextPos caret = m_bSavedSelBackward ? m_posSavedSelStart : m_posSavedSelEnd;
        const TextPos anchor = m_bSavedSelBackward ? m_posSavedSelEnd : m_posSavedSelStart;
        SetSelectionRange(anchor, caret);
        SetAnchorPos(anchor);
        MoveCaretTo(caret);
        ScrollIntoView(caret);
    }
    WriteProfileInt(kReplaceSection, "MatchCase", dlg.m_bMatchCase ? 1 : 0);
    WriteProfileInt(kReplaceSection, "WholeWord", dlg.m_bWholeWord ? 1 : 0);
    WriteProfileInt(kReplaceSection, "Regex", dlg.m_bRegex ? 1 : 0);
    WriteProfileString(kReplaceSection, "FindWhat", TextForProfile(dlg.m_strFindWhat, storedWhat));
    WriteProfileString(kReplaceSection, "ReplaceWith",
                       TextForProfile(dlg.m_strReplaceWith, storedWith));
}
