// Text leaving the view: Copy, the clipboard operations the editing view's Cut and Paste use,
// the primary selection, and dragging the selection out.

#include "textview/TextView.h"

#include <utility>

#include "framework/Frame.h"
#include "framework/WinApp.h"
#include "platform/CodePage.h"
#include "platform/WindowSystem.h"
#include "resources/StringTable.h"

// Carries text out of the view as plain or column text, and brings clipboard text in. Outgoing
// text is marked as UTF-8 or not according to the view's character step, and text taken from
// another program is fitted to the view's encoding on the way in. A column selection is tested
// first, because the ordinary selection is empty while one is active. Ordered positions are read
// only after OrderSelection has set them.
void CTextView::CopySelection()
{
    if (m_bColumnSelect)
    {
        std::string text;
        if (!HasColumnWidth())
            return;
        // A rectangle past the end of its only line gives no text, and the clipboard keeps what it
        // held. Over two such lines the text is one line break, and that is copied.
        GetColumnText(text);
        // Marked, so that a paste into any Tarnel window inserts it as a rectangle again.
        if (!text.empty() && Clipboard())
        {
            CWaitCursor wait;
            Clipboard()->SetColumnText(ClipboardTarget::Clipboard, std::move(text),
                                       GetCharStep().IsUtf8());
        }
        return;
    }
    if (m_posSelStart == m_posSelEnd)
        return;
    OrderSelection();
    std::string text;
    GetText(m_posOrderedStart, m_posOrderedEnd, text);
    PutTextToClipboard(std::move(text));
}

bool CTextView::ClipboardHasText()
{
    return Clipboard() && Clipboard()->HasText(ClipboardTarget::Clipboard);
}

bool CTextView::PutTextToClipboard(std::string text)
{
    // Empty text is refused, so it does not wipe the clipboard; false tells the caller that
    // nothing was put there.
    if (text.empty() || !Clipboard())
        return false;
    CWaitCursor wait;
    return Clipboard()->SetText(ClipboardTarget::Clipboard, std::move(text),
                                GetCharStep().IsUtf8());
}

// On failure pNotHeld is left untouched. On success it receives what the code page could not hold,
// an empty string if nothing was lost; it may be null.
bool CTextView::GetTextFromClipboard(std::string& out, std::string* pNotHeld)
{
    bool fromOther = false;
    if (!Clipboard() || !Clipboard()->GetText(ClipboardTarget::Clipboard, out, &fromOther))
        return false;
    std::string notHeld;
    if (fromOther)
        TakeOtherProgramsText(out, notHeld);
    if (pNotHeld)
        *pNotHeld = notHeld;
    return true;
}

// In a UTF-8 view both arguments stay as they are.
void CTextView::TakeOtherProgramsText(std::string& text, std::string& notHeld) const
{
    if (!GetCharStep().IsUtf8())
        text = Utf8ToWindows1252(text, notHeld);
}

void CTextView::ReportNotInCodePage(const std::string& character)
{
    if (CFrameWnd* main = AfxGetMainWnd())
        main->SetMessageText(FormatResourceString(IDS_NOT_IN_1252, character));
}

bool CTextView::GetPrimarySelectionText(std::string& out)
{
    if (!m_pBuffer || m_posSelStart == m_posSelEnd)
        return false;
    GetText(m_posSelStart, m_posSelEnd, out);
    return true;
}

bool CTextView::IsPrimarySelectionUtf8()
{
    return GetCharStep().IsUtf8();
}

// Returns null for an empty selection, and then the recorded drag range keeps its earlier value.
// The caller owns the data.
std::unique_ptr<CMemoryDataObject> CTextView::MakeDragData()
{
    OrderSelection();
    if (m_posOrderedStart == m_posOrderedEnd)
        return nullptr;
    std::string text;
    GetText(m_posOrderedStart, m_posOrderedEnd, text);
    auto data = std::make_unique<CMemoryDataObject>(std::move(text));
    data->SetUtf8(GetCharStep().IsUtf8());
    m_posDragStart = m_posOrderedStart;
    m_posDragEnd = m_posOrderedEnd;
    return data;
}

void CTextView::DragSelectionOut()
{
    m_bDragPending = false;
    std::unique_ptr<CMemoryDataObject> data = MakeDragData();
    if (!data || !DragDrop())
        return;
    // A move within this text is the drop's insertion and the deletion below: one group.
    if (m_pBuffer)
        m_pBuffer->OpenUndoGroup(false);
    // Stays set through OnDragSourceEnd, so the deletion that ends a move still counts as part of
    // the drag.
    m_bDraggingOut = true;
    const DROPEFFECT effect = DragDrop()->DoDragDrop(this, *data, GetAllowedDragEffects());
    // No effect means that nothing was dropped, so the source text stays.
    if (effect != DROPEFFECT_NONE)
        OnDragSourceEnd(effect);
    m_bDraggingOut = false;
    if (m_pBuffer)
        m_pBuffer->CloseUndoGroup(this);
}

void CTextView::OnEditCopy()
{
    CopySelection();
}

void CTextView::OnUpdateEditCopy(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(HasSelection() || HasColumnWidth());
}

bool CTextView::HasColumnWidth() const
{
    return m_bColumnSelect && m_nColumnAnchorCol != m_nColumnCaretCol;
}

// Lines are joined by breaks, with none after the last. For columns 4 to 8, a line of six plain
// characters gives its last two, and a line of three gives an empty piece.
void CTextView::GetColumnText(std::string& out)
{
    out.clear();
    int top = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;
    GetColumnRectangle(top, bottom, left, right);
    for (int line = top; line <= bottom; ++line)
    {
        int from = 0;
        int to = 0;
        CharRangeOfColumns(line, left, right, from, to);
        if (line > top)
            out += "\r\n";
        out.append(GetLineChars(line) + from, static_cast<std::size_t>(to - from));
    }
}

bool CTextView::ClipboardHoldsColumns()
{
    return Clipboard() && Clipboard()->HoldsColumnText(ClipboardTarget::Clipboard);
}
