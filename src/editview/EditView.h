#pragma once
// CEditView is the text view made editable: typed characters and the editing commands become
// recorded insertions and deletions of the buffer, grouped for undo; a new line takes the
// indentation of the line above; text can be dropped in. Every change goes through the
// buffer, and the view follows it through its change notification.

#include <memory>
#include <string>
#include <vector>

#include "framework/CmdUI.h"
#include "platform/DragDrop.h"
#include "textview/TextView.h"

class CCompletionList;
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
    // Replace All with a pattern: makes the edits (in text order, none overlapping) as one
    // undo group, repainting once, and selects the last one's new text; false when the text
    // may not be edited. `end` gets where the last new text ends.
    bool ApplyPatternEdits(const std::vector<RegexEdit>& edits, TextPos& end);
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

    // Edit > Lines and Edit > Text (EditViewLines.cpp, EditViewText.cpp). Each works on the
    // selected lines (a selection ending at the start of a line leaves that line out, as Tab on
    // a block does) or on the caret's line, is one undo step and does nothing in read-only
    // text.
    void OnEditToggleComment();
    void OnEditDuplicateLines();
    void OnEditMoveLinesUp();
    void OnEditMoveLinesDown();
    void OnEditDeleteLines();
    void OnEditJoinLines();
    void OnEditTrimTrailing();
    void OnEditTabsToSpaces();
    void OnEditSpacesToTabs();
    void OnEditDeleteWordLeft();
    void OnEditDeleteWordRight();
    void OnEditUpperCase();
    void OnEditLowerCase();
    void OnUpdateEditWhenWritable(CCmdUI* pCmdUI);

    // Complete Word (EditViewComplete.cpp): completes the word before the caret from the words
    // of every open text (read at idle time) and the language's words; a single candidate
    // goes in at once, several show in a list under the caret, filtered as
    // the user types, nearest to the caret first. Enter or Tab takes the selected one, Escape
    // closes the list, and so does any other key that moves the caret.
    void OnEditCompleteWord();
    bool IsCompletionShown() const;
    // The list's items as shown (a method without its "->"), in order.
    std::vector<std::string> GetCompletionItems() const;
    int GetCompletionSelection() const;
    // The words the language adds: its keywords and the names the text declares.
    virtual void GetLanguageWords(std::vector<std::string>& out);
    // Reads the words of every open text now, as idle time does bit by bit: for tests and
    // benchmarks.
    static void ReadAllWordsNow();
    // While the list is shown its keys go to it first, and Escape ends a column selection.
    bool PreTranslateMessage(MSG& msg) override;
    void OnKillFocus() override;
    void OnLButtonDown(UINT flags, CPoint pt) override;
    void OnTimer(UINT id) override;
    void OnTextChange(ITextBufferListener* source, ChangeContext* change, std::uint32_t flags,
                      int line) override;
    // Whether a comment may start on `line`: not inside POD, a here-document, a string or the
    // data after the code. The base view knows no language: every line is code.
    virtual bool IsCodeLine(int line);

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
    // The line commands' helpers (EditViewLines.cpp).
    // The lines a line command works on; true when they come from a selection over lines.
    bool GetCommandLines(int& first, int& last);
    // Selects lines first ... last whole, the caret at the end, as Tab on a block leaves them.
    void SelectWholeLines(int first, int last);
    // The caret, the anchor and the selection moved by `lines` lines, each clamped into the
    // text: the lines they were on moved as a block.
    void MoveMarksByLines(TextPos caret, TextPos anchor, TextPos start, TextPos end, int lines);
    // Move Lines Up (-1) and Down (1): the line past the block goes to its other side.
    void MoveLinesBy(int lines);
    // Replaces [from, to) of `line` with text (from <= to, within one line); the caret, the
    // anchor and the selection ends at or after `to` stay after the new text.
    void ReplaceInLine(int line, int from, int to, const std::string& text, EditAction action);
    // The lines Trim and the indentation conversions work on: the selected ones, or all.
    void GetLinesOrAll(int& first, int& last);
    void ConvertIndentation(bool toTabs);
    void ChangeCase(bool upper);

    // Column editing (EditViewColumns.cpp). What Delete and Backspace take from a rectangle
    // without width: nothing, the character after the column, the one before it.
    enum class ColumnDelete
    {
        None,
        After,
        Before,
    };
    // On every line of the column selection: its columns replaced by text, as one undo
    // group; the selection is then a column of carets after the new text.
    void ReplaceColumns(const std::string& text, ColumnDelete empty, EditAction action);
    // Text copied as a rectangle goes in as one: its lines one below the other at the left
    // column, from the top of the column selection or from the caret.
    void PasteColumns(const std::string& text);

    // Completion's helpers (EditViewComplete.cpp).
    // The word before the caret with its sigil or "->", as the words are kept; empty when
    // there is nothing to complete.
    std::string GetCompletionPrefix();
    // The candidates for prefix, nearest first, each as the word is kept.
    std::vector<std::string> FindCompletions(const std::string& prefix);
    void InsertCompletion(const std::string& word);
    // Shows the candidates for the word before the caret again; closes the list when there
    // are none or the caret left the word.
    void RefilterCompletion();
    // Closes the list and completes with its item (by index; none for one out of range).
    void AcceptCompletion(int item);
    void CloseCompletion();
    // Shows `list` with `items` under the row of `at`, starting at its column, in the view's
    // font; false when it could not be shown.
    bool ShowListUnder(CCompletionList& list, TextPos at, std::vector<std::string> items);

    std::unique_ptr<CCompletionList> m_pCompletion;
    std::vector<std::string> m_completionWords;    // the candidates as kept, in the list's order
    TextPos m_posCompletionStart;                  // where the completed word's text starts
    const CTextBuffer* m_pIndexedBuffer = nullptr; // the buffer the word index last saw here
    friend struct CCompletionRegistry;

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
