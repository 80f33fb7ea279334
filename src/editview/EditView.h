#pragma once
// CEditView is the text view made editable: typed characters and the editing commands become
// recorded insertions and deletions of the buffer, grouped for undo; a new line takes the
// indentation of the line above; text can be dropped in. Every change goes through the
// buffer, and the view follows it through its change notification.

#include <memory>
#include <string>

#include "framework/CmdUI.h"
#include "platform/DragDrop.h"
#include "textview/TextView.h"

class CEditDropTarget;

// Profile, section "Settings": 1 (the default) for smart indentation, 0 for a new line that
// only copies the indentation of the line above.
constexpr const char* kSmartIndentEntry = "SmartIndent";
// Profile, section "Settings": 1 when Tab types spaces up to the next tab stop (and a block
// is indented by a tab width of spaces), 0 (the default) when it types a tab.
constexpr const char* kInsertSpacesEntry = "InsertSpaces";

class CEditView : public CTextView
{
public:
    CEditView();
    ~CEditView() override;

    void ResetViewState() override;
    DROPEFFECT GetAllowedDragEffects() override;
    void OnDragSourceEnd(DROPEFFECT effect) override;
    void OnEditGroupClosed(EditAction action, const char* text) override;
    // A buffer is there and it is not read-only.
    virtual bool CanEditText();

    // Deletes the selection, collapsing it to its start; false when nothing is selected.
    bool DeleteCurrentSelection();
    // Replaces the selected text with text and selects the new text, the caret at its end;
    // false when nothing is selected. Alone it records two undo groups, the deletion and the
    // insertion; in a group the caller opened, the deletion recorded as `deletion` names it.
    bool ReplaceSelection(const char* text, EditAction deletion = EditDeleteSelection);
    bool IsOverwriteMode() const { return m_bOverwrite; }

    // Typing (EditViewTyping.cpp): one character; Enter arrives as "\r".
    void OnChar(const std::string& ch, UINT repeat, UINT flags) override;
    // A middle click pastes the primary selection at the point, as one undo group.
    void OnMButtonDown(UINT flags, CPoint pt) override;

    // Editing commands (EditViewCommands.cpp).
    void OnEditDelete();
    void OnEditBackspace();
    void OnEditTab();
    void OnEditUntab();
    void OnEditSwitchOverwrite();
    void OnUpdateEditSwitchOverwrite(CCmdUI* pCmdUI);
    void OnEditCut();
    void OnUpdateEditCut(CCmdUI* pCmdUI);
    void OnEditPaste();
    void OnUpdateEditPaste(CCmdUI* pCmdUI);
    void OnEditUndo();
    void OnUpdateEditUndo(CCmdUI* pCmdUI);
    void OnEditRedo();
    void OnUpdateEditRedo(CCmdUI* pCmdUI);
    // Replace (EditViewReplace.cpp): the Replace dialog on this view.
    void OnEditReplace();

    // Dropping text in (EditDropTarget.cpp).
    int OnCreate() override;
    void OnDestroy() override;
    void ShowDropCaret(CPoint point);
    void HideDropCaret();
    void DragScroll(CPoint point);
    bool DropText(COleDataObject* data, CPoint point);
    // Files dragged from a file manager open as documents.
    bool DropFiles(COleDataObject* data);
    bool IsDropCaretShown() const { return m_bDropCaretShown; }
    TextPos GetDropCaretPos() const { return m_posDropCaret; }
    bool HasDropTarget() const { return m_pDropTarget != nullptr; }

protected:
    int GetCaretWidth() override;
    void OnTextReloaded(const ChangeContext& change) override;
    // Collapses the selection to pos: anchor, empty selection and caret there, scrolled in.
    void CollapseSelection(TextPos pos);
    // Inserts text at the caret in the open group and collapses the selection behind it.
    void InsertAtCaret(const std::string& text, EditAction action);
    // Undo or Redo of one group, the caret where the buffer says; neither asks CanEditText.
    void UndoOrRedo(bool redo);
    // The first and last line a block indentation changes, and the selection it leaves.
    void PrepareBlockIndent(int& first, int& last);
    // Tab and Shift+Tab on a block: one group "Indent", one change per line.
    void ChangeBlockLines(void (CEditView::*change)(int line));
    void IndentLine(int line);
    void UnindentLine(int line);

    // Smart indentation (EditViewIndent.cpp).
    static bool IsSmartIndent();
    static bool IsInsertSpaces();
    // The blanks that begin the line.
    std::string LeadingIndent(int line);
    // The line's last character of code (past blanks and a comment) is ( [ or {.
    bool EndsWithOpenBracket(int line);
    // The indentation of the line holding the partner of the code bracket at closer, when
    // that is another line near enough.
    bool PartnerIndent(TextPos closer, std::string& indent);
    // The indentation Enter gives the new line `line`: the line above's, one level deeper
    // after an open bracket, or a carried-down closer's partner's.
    std::string SmartIndentFor(int line);
    // After a closer typed at `closer`: when it is the first thing on its line, the line takes
    // its partner's indentation, in the open undo group; the caret goes behind the closer.
    void AlignClosingBracket(TextPos closer);

    bool m_bOverwrite = false;
    bool m_bDropCaretShown = false;
    TextPos m_posCaretBeforeDrop;
    TextPos m_posDropCaret;
    // The selection the Replace command started with, selected again when it ends; it moves
    // with every replacement while the flag is set.
    BOOL m_bReplaceSelectionSaved = false;
    TextPos m_posSavedSelStart;
    TextPos m_posSavedSelEnd;
    bool m_bSavedSelBackward = false; // the caret was at its start
    std::unique_ptr<CEditDropTarget> m_pDropTarget;

    DECLARE_MESSAGE_MAP()
};
