// Dropping into an editing view: the target's callbacks, the drop caret, scrolling while the
// pointer rests near an edge, and the insertion of the dropped text.

#include "editview/EditDropTarget.h"

#include <vector>

#include "editview/EditView.h"
#include "framework/Frame.h"
#include "framework/WinApp.h"
#include "platform/WindowSystem.h"

namespace
{
constexpr int kScrollZone = 5;
constexpr int kDropCaretWidth = 2;

// Ctrl asks for a copy, anything else for a move. The effect returned to the drag only announces
// the choice; for a move, the source deletes its text in OnDragSourceEnd.
DROPEFFECT EffectOf(DWORD keyState)
{
    return (keyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

bool OffersFiles(COleDataObject* data)
{
    std::vector<std::string> files;
    return data && data->GetFiles(files);
}
} // namespace

// The target ------------------------------------------------------------------------------------

DROPEFFECT CEditDropTarget::OnDragEnter(COleDataObject* data, DWORD keyState, CPoint point)
{
    // Files open as documents, wherever they land.
    if (OffersFiles(data))
        return DROPEFFECT_COPY;
    if (!data || !data->IsTextAvailable())
    {
        m_pOwner->HideDropCaret();
        return DROPEFFECT_NONE;
    }
    m_pOwner->ShowDropCaret(point);
    return EffectOf(keyState);
}

DROPEFFECT CEditDropTarget::OnDragOver(COleDataObject* data, DWORD keyState, CPoint point)
{
    if (OffersFiles(data))
        return DROPEFFECT_COPY;
    if (!m_pOwner->CanEditText() || !data || !data->IsTextAvailable())
    {
        m_pOwner->HideDropCaret();
        return DROPEFFECT_NONE;
    }
    m_pOwner->ShowDropCaret(point);
    return EffectOf(keyState);
}

bool CEditDropTarget::OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point)
{
    (void)effect;
    // Comes before the insertion because it puts the caret back where it was before the drag; done
    // afterwards, it would undo the caret position DropText sets behind the new text.
    m_pOwner->HideDropCaret();
    // Tested ahead of CanEditText, so files can be dropped on a read-only view too: they do not
    // change its text.
    if (OffersFiles(data))
        return m_pOwner->DropFiles(data);
    if (!m_pOwner->CanEditText() || !data || !data->IsTextAvailable())
        return false;
    return m_pOwner->DropText(data, point);
}

void CEditDropTarget::OnDragLeave()
{
    m_pOwner->HideDropCaret();
}

DROPEFFECT CEditDropTarget::OnDragScroll(DWORD keyState, CPoint point)
{
    m_pOwner->DragScroll(point);
    return EffectOf(keyState);
}

// The view's side ---------------------------------------------------------------------------

int CEditView::OnCreate()
{
    if (CTextView::OnCreate() == -1)
        return -1;
    m_pDropTarget = std::make_unique<CEditDropTarget>(this);
    // Without the registration the view simply takes no drops.
    if (!m_pDropTarget->Register(this))
        m_pDropTarget.reset();
    return 0;
}

void CEditView::OnDestroy()
{
    // The target holds a plain pointer to this view, so it is revoked and freed before the base
    // class tears the window down. It is null when registration failed.
    if (m_pDropTarget)
    {
        m_pDropTarget->Revoke();
        m_pDropTarget.reset();
    }
    CTextView::OnDestroy();
}

// The first call of a drag saves the caret's text position and swaps in a wide grey caret; later
// calls only move that one. The flag keeps the saved position from being overwritten by a drop
// position.
void CEditView::ShowDropCaret(CPoint point)
{
    if (!m_bDropCaretShown)
    {
        SuppressCaret();
        m_posCaretBeforeDrop = GetCaretTextPos();
        m_bDropCaretShown = true;
        CreateGrayCaret(kDropCaretWidth, GetRowHeight());
    }
    m_posDropCaret = PointToTextPos(point);
    // A position scrolled out to the left has no place in the visible text, so the caret is hidden
    // until the pointer reaches a column in sight.
    if (ColumnOfChar(m_posDropCaret.y, m_posDropCaret.x) >= m_nLeftColumn)
    {
        SetCaretPos(TextPosToPoint(m_posDropCaret));
        ShowCaret();
    }
    else
    {
        HideCaret();
    }
}

void CEditView::HideDropCaret()
{
    // Callers need not know whether the drop caret is up. Without this test, the caret would jump
    // to a position saved by an earlier drag.
    if (!m_bDropCaretShown)
        return;
    MoveCaretTo(m_posCaretBeforeDrop);
    m_bDropCaretShown = false;
    RestoreCaret();
}

void CEditView::DragScroll(CPoint point)
{
    const CRect r = GetClientRect();
    // The zones are tested in this order, so a corner scrolls vertically. In a client area 400
    // high, y from 0 to 4 scrolls up and y from 395 scrolls down; on the left, the zone starts
    // after the margin.
    if (point.y < r.top + kScrollZone)
    {
        // The drop caret is taken down before the text moves under it, here and in the other
        // branches, and shown again below at the text position now under the pointer.
        HideDropCaret();
        ScrollUpOneLine();
    }
    else if (point.y >= r.bottom - kScrollZone)
    {
        HideDropCaret();
        ScrollDownOneLine();
    }
    else if (point.x < r.left + MarginWidth() + kScrollZone)
    {
        HideDropCaret();
        ScrollLeftOneColumn();
    }
    else if (point.x >= r.right - kScrollZone)
    {
        HideDropCaret();
        ScrollRightOneColumn();
    }
    else
    {
        return;
    }
    // Repaints the scrolled text at once, so the caret is drawn over the new content.
    UpdateWindow();
    ShowDropCaret(point);
}

bool CEditView::DropText(COleDataObject* data, CPoint point)
{
    if (!data || !data->IsTextAvailable())
        return false;
    const TextPos p = PointToTextPos(point);
    if (m_bDraggingOut && IsSelected(p))
    {
        // Dropped onto itself: nothing moves, and the source deletes nothing.
        CollapseSelection(p);
        return false;
    }
    std::string text;
    bool fromOther = false;
    if (!data->GetText(text, &fromOther))
        return false;
    // Filled only for text from another program, and reported last, once the text is in and
    // selected.
    std::string notHeld;
    if (fromOther)
        TakeOtherProgramsText(text, notHeld);
    // InsertText sets these to the end of the inserted text, which becomes the selection's end and
    // the caret position.
    int endLine = p.y;
    int endChar = p.x;
    if (!m_pBuffer->InsertText(this, p.y, p.x, text.data(), text.size(), endLine, endChar,
                               EditDragDrop))
        return false;
    const TextPos e(endChar, endLine);
    SetAnchorPos(p);
    SetSelectionRange(p, e);
    MoveCaretTo(e);
    ScrollIntoView(e);
    if (!notHeld.empty())
        ReportNotInCodePage(notHeld);
    return true;
}

bool CEditView::DropFiles(COleDataObject* data)
{
    std::vector<std::string> files;
    if (!data || !data->GetFiles(files))
        return false;
    // Opened once the drop is over: a file that fails shows a message box, which must not
    // run inside the other program's drag.
    DeferAction(
        [files]
        {
            // Looked up when the action runs, not when the drop happens. The lambda has its own
            // copy of the file names and does not use the view, so it does not depend on the view
            // still being there.
            if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd)
                app->m_pMainWnd->OnDropFiles(files);
        });
    // True means the files were accepted; whether they open is not known yet.
    return true;
}

void CEditView::OnDragSourceEnd(DROPEFFECT effect)
{
    // Runs after the drop, so a move within one text has already inserted the new copy. The drag
    // positions must have followed that insertion: three characters dropped earlier on the same
    // line shift a source range of 10 to 15 to 13 to 18.
    if (m_bDraggingOut && effect == DROPEFFECT_MOVE && m_pBuffer)
        m_pBuffer->DeleteText(this, m_posDragStart.y, m_posDragStart.x, m_posDragEnd.y,
                              m_posDragEnd.x, EditDragDrop);
}

DROPEFFECT CEditView::GetAllowedDragEffects()
{
    return DROPEFFECT_COPY | DROPEFFECT_MOVE;
}
