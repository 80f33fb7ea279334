#pragma once
// CTextView is a window onto one CTextBuffer: a monospaced font with syntax colours, a margin
// strip on the left, a caret and a selection. It never changes text; it follows the buffer
// through OnTextChange.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Accel.h"
#include "framework/CmdUI.h"
#include "framework/Print.h"
#include "framework/View.h"
#include "platform/Clipboard.h"
#include "platform/DragDrop.h"
#include "platform/Gdi.h"
#include "platform/Types.h"
#include "textbuffer/TextBuffer.h"
#include "textview/CharStep.h"
#include "textview/ColorScheme.h"
#include "textview/ColorSchemes.h"
#include "textview/ColumnIndex.h"
#include "textview/FoldMap.h"
#include "textview/RegexSearch.h"
#include "textview/TextSearch.h"
#include "textview/TrackedPositions.h"
#include "textview/ViewCaches.h"

// Resources the view loads.
constexpr int IDR_EDITOR_KEYS = 22901;
constexpr int IDB_MARGIN_IMAGES = 22902;
constexpr int MarginImageSize = 16;

// The auto-scroll timer of a mouse selection. The view's other timers follow it: the find
// bar's 1002 and 1003 (FindBar.h), then the word reading of completion, 1004.
constexpr UINT IDT_SELECT_SCROLL = 1001;
constexpr UINT SelectScrollIntervalMs = 100;

// Text order: a comes before b.
inline bool ComesBefore(TextPos a, TextPos b)
{
    return a.y < b.y || (a.y == b.y && a.x < b.x);
}

class CFindBar;
class CTextView : public CView, public ITextBufferListener, public IPrimarySelectionSource
{
public:
    // Resources are looked up by id in the program's one resource set; a null module names it.
    using HINSTANCE = const void*;

    CTextView();
    ~CTextView() override;

    // View state.
    virtual void ResetViewState();
    virtual void SyncSiblingPanes(BOOL vertical);
    virtual void FollowSibling(CTextView* source, BOOL vertical);

    // The buffer as this view sees it: one empty line without a buffer. Lines outside the
    // text read as empty.
    virtual int GetLineCount();
    virtual int GetLineLength(int line);
    virtual int GetExpandedLineLength(int line);
    virtual const char* GetLineChars(int line);
    virtual std::uint32_t GetLineFlags(int line);
    virtual void GetText(TextPos start, TextPos end, std::string& out);
    // How the buffer's bytes form characters: every character step and column rule of the
    // view goes through it. Without a buffer, UTF-8 (an empty line either way).
    CCharStep GetCharStep() const
    {
        return CCharStep(m_pBuffer ? m_pBuffer->GetEncoding() : TextEncoding::Utf8);
    }
    bool IsTextUtf8() const override { return GetCharStep().IsUtf8(); }
    // Index i of `line` moved back to the start of the character it lies in.
    int SnapToChar(int line, int i);

    // Colour scheme and colouring.
    virtual COLORREF GetSchemeColor(int colorIndex);
    virtual void GetLineHighlight(int line, COLORREF& back, COLORREF& text, BOOL& fillToEdge);
    virtual BOOL IsItalicColor(int colorIndex);
    virtual BOOL IsBoldColor(int colorIndex);
    // The scheme GetSchemeColor answers from; Follow the desktop is resolved now and again
    // whenever the desktop's colours change. Repaints when the colours change.
    void SetColorScheme(ColorSchemeChoice choice);
    ColorSchemeChoice GetColorSchemeChoice() const { return m_eSchemeChoice; }
    ColorSchemeId GetColorScheme() const { return m_eScheme; }
    COLORREF GetDecorationColor(ViewDecoration what);

    // What the view shows besides the text; each repaints when it changes. Whitespace:
    // spaces as dots, tabs as arrows, line ends as a pilcrow. The caret's line: its
    // background in the scheme's caret-line colour. The right margin: a line left of
    // `column` (0: none).
    void SetShowWhitespace(bool bShow);
    bool GetShowWhitespace() const { return m_bShowWhitespace; }
    void SetHighlightCaretLine(bool bHighlight);
    bool GetHighlightCaretLine() const { return m_bHighlightCaretLine; }
    void SetRightMargin(int column);
    int GetRightMargin() const { return m_nRightMargin; }

    // Painting.
    virtual void DrawLine(CDC* dc, const CRect& row, int line);
    virtual void DrawMarginCell(CDC* dc, const CRect& cell, int line);
    // What a view draws over a line's text after everything else (its own marks, such as
    // underlines); the base draws nothing.
    virtual void DrawLineDecorations(CDC* dc, const CRect& row, int line)
    {
        (void)dc, (void)row, (void)line;
    }
    // The line's number, right-aligned (line -1: a row below the text).
    void DrawLineNumberCell(CDC* dc, const CRect& cell, int line);

    // Printing (TextViewPrint.cpp): plain black text, wrapped and with tabs expanded, a
    // "Page %d/%d" footer, margins from the profile section "Editor\PageSetup".
    virtual void DrawPageFooter(CDC* dc, int page);
    virtual void FormatPageFooter(int page, std::string& out);
    bool OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void PaginateDocument(CDC* dc, CPrintInfo* info);
    int MeasurePrintedLine(CDC* dc, int line);
    void OnFilePageSetup();
    int GetPrintPageCount() const { return m_nPageCount; }

    // Splits a line into coloured runs; see the contract in TextViewColor.cpp. The base appends
    // no run and returns 0.
    virtual ParseCookie ColorizeLine(ParseCookie start, int line, TextBlock* runs, int& runCount);
    // Whether an edit's re-parsing may stop where the states meet the old ones (see
    // CCookieCache); off unless a view's parser asks for it.
    virtual bool KeepsOldParserStates() { return false; }
    // Characters of a line that get colours when it is drawn; the rest is drawn plain.
    static constexpr int ColorLimit = 20000;

    virtual HINSTANCE GetResourceModule() { return nullptr; }
    virtual CTextBuffer* FindTextBuffer() { return nullptr; }

    void OnTextChange(ITextBufferListener* source, ChangeContext* change, std::uint32_t flags,
                      int line) override;
    void OnEditGroupClosed(EditAction action, const char* text) override
    {
        (void)action;
        (void)text;
    }
    // Every position this view keeps in step with the text. Code that remembers a place in
    // this view's text while edits may happen registers it here (CTrackedPos) and lets go of
    // it when done.
    CTrackedPositions& GetTrackedPositions() { return m_trackedPositions; }

    // The parser state at the end of `line`; 0 for a line before the first.
    ParseCookie GetLineEndCookie(int line);

    // Metrics and fonts.
    int GetRowHeight();
    int GetColumnWidth();
    void MeasureFont();
    CFont* GetFontVariant(BOOL italic, BOOL bold);
    void SetBaseFont(const LOGFONT& lf);
    const LOGFONT& GetBaseFont() const { return m_lfBase; }
    int GetTabWidth() const { return m_nTabWidth; }
    void SetTabWidth(int tabWidth);
    int MarginWidth() const { return 20; }
    // Line numbers in a strip between the margin and the text; hidden by default. The margin
    // itself does not change.
    void SetShowLineNumbers(bool bShow);
    bool GetShowLineNumbers() const { return m_bShowLineNumbers; }
    // 0 while hidden; else room for the largest line number (at least four digits) and one
    // column of space before the text.
    int LineNumberWidth();
    // The fold margin between the line numbers and the text: a box on each line where a fold
    // starts; 0 while hidden.
    static constexpr int FoldMarginPixels = 12;
    int FoldMarginWidth() const;
    // Where the text area starts, in client pixels.
    int TextAreaLeft() { return MarginWidth() + LineNumberWidth() + FoldMarginWidth(); }

    // Folding (TextViewFolds.cpp). A region is what the text lets fold: its header line stays
    // shown, the lines after it up to `last` can be hidden. The view's reading of the text says
    // where regions are; the base view knows none.
    struct FoldRegion
    {
        int header = 0;
        int last = 0;
        bool bBraces = false; // a block: the folded line shows "{...}", else "..."
    };
    // The region whose header is `line`.
    virtual bool GetFoldRegionAt(int line, FoldRegion& out);
    // The innermost region holding `line` (its header included).
    virtual bool GetFoldRegionAround(int line, FoldRegion& out);
    // The regions Fold All closes.
    virtual void GetFoldAllRegions(std::vector<FoldRegion>& out) { out.clear(); }
    // Brings the regions up to date with the text before a fold command uses them; painting
    // uses them as they are.
    virtual void UpdateFoldRegions() {}
    // Folds and opens the region with header `line`; false when there is none or nothing changed.
    bool FoldRegionAt(int line);
    bool UnfoldRegionAt(int line);
    void ToggleFoldAt(int line);
    // At the caret: folds the innermost open region around it, opens a fold on its line.
    void FoldAtCaret();
    void UnfoldAtCaret();
    void FoldAll();
    void UnfoldAll();
    // The one way to make a line shown: opens every fold hiding it. Whatever moves the caret
    // or a view to a line (Go To, Find, bookmarks, jumps from other panes) passes here; true
    // when a fold was opened.
    bool EnsureLineVisible(int line);
    bool IsLineHidden(int line) const { return m_foldMap.IsHidden(line); }
    bool IsLineFolded(int line) const { return m_foldMap.IsFolded(line); }
    const std::vector<FoldRange>& GetFolds() const { return m_foldMap.GetFolds(); }
    // Puts back folds kept from an earlier run; those that are no region of the text now are
    // left open.
    void SetFolds(const std::vector<FoldRange>& folds);
    // Opens the folds whose header no longer starts the region they hide (its closing brace
    // went, say): called when the view's reading of the text was brought up to date.
    void CheckFoldsAgainstRegions();
    void SetShowFoldMargin(bool bShow);
    bool GetShowFoldMargin() const { return m_bShowFoldMargin; }
    // Rows of the view against lines of the text, the hidden lines left out.
    int RowOfLine(int line) const { return m_foldMap.RowOfLine(line); }
    int LineOfRow(int row) const { return m_foldMap.LineOfRow(row); }
    int GetRowCount() { return GetLineCount() - m_foldMap.GetHiddenCount(); }
    int TopRow() const { return m_foldMap.RowOfLine(m_nFirstVisibleLine); }

    // Geometry.
    int GetVisibleRows();
    int GetVisibleColumns();
    int GetLongestLineColumns();
    void ExpandTabs(const char* text, int offset, int count, std::string& out);
    int ColumnOfChar(int line, int charIndex);
    // How many characters lie before index charIndex of the line.
    int CountCharsBefore(int line, int charIndex);
    int CharAtColumn(int line, int column);
    TextPos PointToTextPos(CPoint pt);
    CPoint TextPosToPoint(TextPos pos);
    void RoundToCellCentre(CPoint& pt);

    // Scrolling and repainting.
    void ScrollVertTo(int topLine, BOOL updateScrollBar);
    void ScrollHorzTo(int leftColumn, BOOL updateScrollBar);
    void ScrollIntoView(TextPos pos);
    // Sets the bar's range, page and position (SB_VERT: lines, SB_HORZ: columns); when the
    // whole extent fits, scrolls back to its start first.
    void UpdateScrollBar(int bar, BOOL positionOnly);
    void UpdateVertScrollBar(BOOL positionOnly) { UpdateScrollBar(SB_VERT, positionOnly); }
    void UpdateHorzScrollBar(BOOL positionOnly) { UpdateScrollBar(SB_HORZ, positionOnly); }
    void InvalidateLineRange(int first, int last);
    // While a long run of changes goes on (Replace All), the view neither repaints, scrolls
    // nor moves the caret on screen; the outermost EndBatchUpdate shows the outcome at once,
    // with one repaint.
    void BeginBatchUpdate();
    void EndBatchUpdate();
    CTextView* GetSiblingPane(int row, int column);
    int GetFirstVisibleLine() const { return m_nFirstVisibleLine; }
    int GetLeftColumn() const { return m_nLeftColumn; }

    // Caret and selection state.
    void RefreshCaret();
    TextPos GetCaretTextPos() const { return m_posCaret; }
    TextPos GetAnchorPos() const { return m_posAnchor; }
    // The selection as last set, in either order.
    void GetSelectionRange(TextPos& start, TextPos& end) const
    {
        start = m_posSelStart;
        end = m_posSelEnd;
    }
    void MoveCaretTo(TextPos pos);
    void SetAnchorPos(TextPos pos) { m_posAnchor = pos; }
    void SetSelectionRange(TextPos start, TextPos end);
    // Puts the caret, an empty selection and the anchor at the start of `line` (past the
    // last line: the last line) and scrolls it into view. False without a buffer.
    bool JumpToLine(int line);
    // Told before the caret jumps (Go To, a bookmark, Match Bracket, Find, a click more than a
    // screen away) with the place it leaves, so that a history can bring it back.
    virtual void OnCaretJump(TextPos from) { (void)from; }
    // Puts back a place kept from an earlier run: each position is clamped into the text as it
    // is now and moved to the start of its character; the top line and left column follow,
    // and the caret is kept in sight. False without a buffer.
    bool RestorePlace(TextPos caret, TextPos anchor, TextPos selStart, TextPos selEnd, int topLine,
                      int leftColumn);
    void GetOrderedSelection(TextPos& start, TextPos& end);
    void OrderSelection();
    BOOL IsSelected(TextPos pos);
    BOOL IsInOrderedSelection(int charIndex, int line) const;

    // Caret movement and selection (TextViewMove.cpp). With `extend` (Shift held) the anchor
    // stays and the selection grows from it; without, it collapses to the caret.
    void MoveCaretLeft(bool extend);
    void MoveCaretRight(bool extend);
    void MoveCaretWordLeft(bool extend);
    void MoveCaretWordRight(bool extend);
    void MoveCaretUp(bool extend);
    void MoveCaretDown(bool extend);
    void ScrollUpOneLine();
    void ScrollDownOneLine();
    void MoveCaretPageUp(bool extend);
    void MoveCaretPageDown(bool extend);
    void MoveCaretLineEnd(bool extend);
    void MoveCaretLineStart(bool extend);
    void MoveCaretTextStart(bool extend);
    void MoveCaretTextEnd(bool extend);
    // Selects everything and puts the caret at the end; the anchor and the scroll position
    // stay.
    void SelectEntireText();
    void ScrollLeftOneColumn();
    void ScrollRightOneColumn();
    // The word rule: the start or end of the run of word characters around a position, or
    // the position itself when no word character is next to it.
    TextPos FindWordStart(TextPos pos);
    TextPos FindWordEnd(TextPos pos);
    bool HasSelection() const { return m_posSelStart != m_posSelEnd; }
    // Hides the caret until RestoreCaret, whatever else refreshes it.
    void SuppressCaret();
    void RestoreCaret();

    // Mouse (TextViewMouse.cpp). Shift and Ctrl are read as they are when a message is
    // handled.
    void OnLButtonDown(UINT flags, CPoint pt) override;
    void OnLButtonUp(UINT flags, CPoint pt) override;
    void OnLButtonDblClk(UINT flags, CPoint pt) override;
    void OnRButtonDown(UINT flags, CPoint pt) override;
    void OnMouseMove(UINT flags, CPoint pt) override;
    void OnTimer(UINT id) override;
    // Whether a client point lies over the selection margin left of the text.
    bool IsInSelectionMargin(CPoint pt) const { return pt.x < MarginWidth(); }

    // Matching brackets (TextViewBrackets.cpp): ( ) [ ] { } of code, not inside a comment or
    // a string as the colouring sees them. The bracket next to the caret is the one right of
    // it, else the one left of it.
    bool FindBracketAtCaret(TextPos& bracket, bool& bCaretBefore);
    // The partner of the code bracket at `bracket`, looking at most maxLines lines away (-1:
    // the whole text). 1 found, 0 there is none, -1 the limit came first.
    int FindMatchingBracket(TextPos bracket, TextPos& partner, int maxLines);
    // To the partner, on the caret's side of it; with `extend` selecting both brackets.
    void MatchBracket(bool extend);
    // At idle: the marks of the bracket next to the caret and of its partner.
    void UpdateBracketMarks();
    // The colouring changed without the text changing: the marks are looked for anew.
    void MarkBracketsStale() { m_bBracketsStale = true; }
    struct BracketMarks
    {
        TextPos bracket;
        TextPos partner;
        BOOL bShown = false;   // a bracket is next to the caret
        BOOL bMatched = false; // and its partner was found
    };
    const BracketMarks& GetBracketMarks() const { return m_brackets; }
    // Column selection (TextViewColumns.cpp): a rectangle of displayed columns (tabs
    // expanded) over a run of lines, made with Alt+Shift and the arrow keys or by dragging
    // with Alt held. Its columns may lie past the ends of lines. While it is on, the ordinary
    // selection is empty at the caret; any other change of the selection, a caret move
    // without Alt, or a change of the text by anything but the column editing ends it.
    bool IsColumnSelection() const { return m_bColumnSelect; }
    // Lines top ... bottom, columns [left, right); right == left is a column of carets.
    void GetColumnRectangle(int& top, int& bottom, int& left, int& right) const;
    // Puts the rectangle between an anchor and a caret, each a line and a column; the caret
    // goes to the caret corner (at the end of its line when the column lies past it).
    void SetColumnSelection(int anchorLine, int anchorColumn, int caretLine, int caretColumn);
    void EndColumnSelection();
    // The characters of `line` whose first column lies in [left, right): [from, to).
    void CharRangeOfColumns(int line, int left, int right, int& from, int& to);
    void OnColumnSelectKey(UINT id);
    // A rectangle with columns in it (not only a column of carets).
    bool HasColumnWidth() const;
    // The rectangle's lines, each its characters in the rectangle's columns, joined by CR LF.
    void GetColumnText(std::string& out);
    // Whether the clipboard holds a column selection's lines, copied in a Tarnel window.
    static bool ClipboardHoldsColumns();

    bool SearchTextInRange(std::string_view what, TextPos start, TextPos rangeStart,
                           TextPos rangeEnd, DWORD flags, bool wrap, TextPos& found);
    // The same over the whole text.
    bool SearchText(std::string_view what, TextPos start, DWORD flags, bool wrap, TextPos& found);
    // Selects the match and puts the caret (and the anchor) at its end; always true.
    bool SelectFoundText(TextPos pos, int length);
    bool SelectFoundRange(TextPos start, TextPos end);
    // A pattern over this view's lines (see RegexSearch.h). A search that takes longer than
    // s_nLongSearchMs shows the wait cursor and stops at Escape. With a replacement,
    // `expanded` gets the found match's replacement.
    RegexStatus SearchPatternInRange(const CRegexPattern& pattern, TextPos start,
                                     TextPos rangeStart, TextPos rangeEnd, DWORD flags, bool wrap,
                                     RegexMatch& found,
                                     const CRegexReplacement* replacement = nullptr,
                                     std::string* expanded = nullptr);
    RegexStatus SearchPattern(const CRegexPattern& pattern, TextPos start, DWORD flags, bool wrap,
                              RegexMatch& found);
    // Every match from `from` up to `limit`, in Perl's s///g order, with its replacement.
    RegexStatus CollectPatternEdits(const CRegexPattern& pattern,
                                    const CRegexReplacement& replacement, TextPos from,
                                    TextPos limit, std::vector<RegexEdit>& edits);
    static int s_nLongSearchMs;
    // The find bar (Ctrl+I), made when first opened; null before.
    CFindBar* GetFindBar() const { return m_pFindBar.get(); }
    // Selects the word at the caret (when nothing is selected) and searches for the next or
    // previous occurrence of the selected text; false when there is no word or no match.
    bool SearchWordAtCaret(bool up);
    // The remembered search that Find Next repeats.
    bool HasSavedFind() const { return m_bFindTextSaved; }
    // Makes text and flags the search Find Next repeats, and the Find dialog's next text.
    void RememberSearch(std::string_view text, DWORD flags);
    const char* GetSavedFindText() const { return m_pszSavedFindText; }
    DWORD GetSavedFindFlags() const { return m_dwSavedFindFlags; }
    // While set, the selection is painted although a dialog has the focus.
    void SetShowSelectionUnfocused(bool show);
    bool IsShowingSelectionUnfocused() const { return m_bShowSelectionUnfocused; }

    // Bookmarks (TextViewBookmarks.cpp): flags of the buffer's lines, shared by every view of
    // it. Each does nothing without a buffer.
    void ToggleNumberedBookmark(int n);
    void GoToNumberedBookmark(int n);
    void ClearNumberedBookmarks();
    void ToggleBookmark();
    void GoToNextBookmark();
    void GoToPrevBookmark();
    void ClearAllBookmarks();
    // The lines with a plain bookmark, ascending, and the line of each numbered one (-1: not
    // set); putting them back clamps nothing but skips lines the text no longer has.
    void GetBookmarks(std::vector<int>& plain, std::array<int, 10>& numbered) const;
    void SetBookmarks(const std::vector<int>& plain, const std::array<int, 10>& numbered);

    // Clipboard and dragging out (TextViewClipboard.cpp). Text leaves with its lines
    // separated by CR LF.
    void CopySelection();
    virtual bool ClipboardHasText();
    // False for an empty text, which leaves the clipboard as it was.
    virtual bool PutTextToClipboard(std::string text);
    // False, with out untouched, when the clipboard holds no text. Another program's text comes
    // in this text's encoding, see TakeOtherProgramsText.
    virtual bool GetTextFromClipboard(std::string& out, std::string* pNotHeld = nullptr);
    // Another program's text (UTF-8) in this text's encoding: in Windows-1252 each character
    // the code page cannot hold becomes "?", the first of them going to notHeld.
    void TakeOtherProgramsText(std::string& text, std::string& notHeld) const;
    // A remembered search or replacement text as the settings hold it (UTF-8, for documents
    // of either encoding) in this text's encoding, and back. Going back, a text that did not
    // change stays as stored, with the characters this text could not hold.
    std::string TextFromProfile(const std::string& stored) const;
    std::string TextForProfile(const std::string& text, const std::string& stored) const;
    // Says in the status bar that `character` (UTF-8), which this Windows-1252 text cannot
    // hold, went in as "?".
    void ReportNotInCodePage(const std::string& character);
    // The selected text as a drag offers it, and the dragged range remembered; null when
    // nothing is selected.
    virtual std::unique_ptr<CMemoryDataObject> MakeDragData();
    virtual DROPEFFECT GetAllowedDragEffects() { return DROPEFFECT_COPY; }
    // The drag out of this view ended with a drop taking effect.
    virtual void OnDragSourceEnd(DROPEFFECT effect) { (void)effect; }
    bool IsDraggingOut() const { return m_bDraggingOut; }
    bool GetPrimarySelectionText(std::string& out) override;
    bool IsPrimarySelectionUtf8() override;
    void OnEditCopy();
    void OnUpdateEditCopy(CCmdUI* pCmdUI);

    // Buffer attachment.
    void AttachBuffer(CTextBuffer* buffer);
    void DetachBuffer();
    CTextBuffer* GetBuffer() const { return m_pBuffer; }

    // Messages.
    int OnCreate() override;
    void OnDestroy() override;
    void OnSize(UINT type, int cx, int cy) override;
    bool OnEraseBkgnd(CDC* dc) override;
    void OnVScroll(UINT code, UINT pos) override;
    void OnHScroll(UINT code, UINT pos) override;
    void OnMouseWheel(UINT flags, int delta, CPoint pt) override;
    bool OnSetCursor(UINT hitTest) override;
    void OnSetFocus() override;
    void OnKillFocus() override;
    void OnSysColorChange() override;
    bool PreTranslateMessage(MSG& msg) override;
    void OnInitialUpdate() override;
    void OnDraw(CDC* dc) override;

    // Cache inspection for tests: sizes, raw entries, and a comparison of every cached value
    // with a recomputation from the text. Returns false and says why on a mismatch.
    bool HasCookieCache() const { return m_pCookies != nullptr; }
    int GetCookieCount() const { return m_pCookies ? m_pCookies->GetCount() : 0; }
    ParseCookie GetCookieEntry(int line) const
    {
        return m_pCookies ? m_pCookies->Get(line) : ParseCookieUnknown;
    }
    bool HasExpandedLengths() const { return m_pExpandedLengths != nullptr; }
    int GetExpandedLengthCount() const
    {
        return m_pExpandedLengths ? m_pExpandedLengths->GetCount() : 0;
    }
    int GetExpandedLengthEntry(int line) const
    {
        return m_pExpandedLengths ? m_pExpandedLengths->Get(line) : -1;
    }
    bool CheckInvariants(std::string* why = nullptr);

protected:
    // Expanded width of a line computed from its characters.
    int ComputeExpandedLength(int line);
    // Brings the width cache in line after lines were inserted or removed at `line`.
    void ShiftExpandedLengths(int line, int newCount);
    void RecomputeExpandedLength(int line);
    // The checkpoint of a long line nearest before `column`; {0, 0} for a short line.
    CColumnIndex::Mark LongLineMarkBeforeColumn(int line, int column);
    // Keeps the long lines' checkpoints in step with an edit.
    void AdjustLongLineIndexes(const ChangeContext* change, std::uint32_t flags);
    // After the text of `line` changed in place (or only its flags): invalidates its row and
    // the rows below whose parser states changed with it.
    void InvalidateChangedLine(int line, bool flagsOnly);
    // The last line with a row in the window, a partly shown one included.
    int LastShownLine();
    // After the line count changed: a line-number strip that gained or lost a digit moves
    // the text, so the columns are measured again and the whole window is drawn again.
    void FollowLineNumberWidth();
    void DestroyFontVariants();
    // The same bytes now form other characters: widths are measured again and every kept
    // position moves to the start of its character.
    void OnEncodingChanged();
    // The text was reloaded from its file: every tracked position is clamped into the new
    // text, the caches start over and the whole window is repainted.
    virtual void OnTextReloaded(const ChangeContext& change);
    // Moves the caret, anchor and selection ends to the start of the character each lies in.
    void SnapCaretAndSelection();
    // The two inner steps of DrawLine. `originX` is where column 0 of the line lies, in 64
    // bits: far into a huge line it is billions of pixels left of the row.
    void DrawStretchWithSelection(CDC* dc, const CRect& row, std::int64_t& originX, int& column,
                                  const char* chars, int offset, int count, int line);
    void DrawStretch(CDC* dc, const CRect& row, std::int64_t& originX, int& column,
                     const char* chars, int offset, int count);
    // DrawStretch with the find bar's matches marked.
    void DrawStretchMarked(CDC* dc, const CRect& row, std::int64_t& originX, int& column,
                           const char* chars, int offset, int count);
    static constexpr COLORREF kFindMatchBackground = RGB(255, 232, 96); // a warm yellow

    void DrawBracketMarks(CDC* dc, const CRect& row, int line);
    // The fold margin's cell of a line (-1: a row below the text) and the folded line's mark.
    void DrawFoldMarginCell(CDC* dc, const CRect& cell, int line);
    void DrawFoldMarker(CDC* dc, const CRect& row, int line);
    // Whether a client point lies over the fold margin; on a press there, toggles the fold.
    bool IsInFoldMargin(CPoint pt);
    bool OnFoldMarginClick(CPoint pt);
    // The mouse moved: the region under it in the fold margin is outlined.
    void TrackFoldMarginHover(CPoint pt);
    // After folds changed: the caret leaves hidden lines, the top line is a shown one, the
    // scroll bar and the window follow.
    void AfterFoldsChanged();
    // Keeps the folds in step with a change of the text; a deletion's folds come back with the
    // undo that puts its lines back.
    void AdjustFolds(const ChangeContext* change, std::uint32_t flags);
    void DrawWhitespaceMarks(CDC* dc, const CRect& row, int line);
    void DrawRightMargin(CDC* dc, const CRect& row);
    // The caret went to another line: both lines are drawn again with the caret-line colour.
    void FollowCaretLine();
    DesktopColors GetDesktopColors();
    // Per character of the line, 1 where it is code; kept for the last line asked.
    const std::vector<unsigned char>& CodeMaskOfLine(int line);
    bool IsCodeBracket(TextPos pos, char& partner, int& direction);
    // Width of the caret RefreshCaret makes.
    virtual int GetCaretWidth() { return 2; }
    // Drags the selected text out, from a press inside the selection and a move.
    void DragSelectionOut();

    // Movement and mouse steps.
    // The steps every caret move ends with; horizontal moves also set the preferred column.
    void FinishCaretMove(bool extend, bool setPreferredColumn);
    // Up and Down: to `line`, at the preferred column (taken from the caret when there is none).
    void MoveCaretToLineKeepingColumn(int line);
    // The word or whole-line range between an anchor and a point, as mouse selection grows.
    void GetWordRange(TextPos anchor, TextPos point, TextPos& start, TextPos& end);
    void GetLineRange(TextPos anchor, TextPos point, TextPos& start, TextPos& end);
    void StartMouseSelection(bool byWords, bool byLines);
    void EndMouseSelection();
    // After a scroll during a mouse selection: the caret goes under the mouse (client point)
    // and the selection runs from the anchor to it.
    void FollowMouseAfterScroll(CPoint mouse);

    // Command handlers.
    void OnCaretCommand(UINT id);
    void OnEditSelectAll();
    void OnUpdateEditSelectAll(CCmdUI* pCmdUI);
    void OnToggleNumberedBookmark(UINT id);
    void OnGoToNumberedBookmark(UINT id);
    void OnClearNumberedBookmarks();
    void OnToggleBookmark();
    void OnNextBookmark();
    void OnPrevBookmark();
    void OnClearAllBookmarks();
    void OnUpdateBookmarkJumps(CCmdUI* pCmdUI);
    void OnMatchBracket();
    void OnMatchBracketExtend();
    void OnUpdateMatchBracket(CCmdUI* pCmdUI);
    void OnEditFind();
    void OnEditFindBar();
    void OnEditFindNext();
    void OnEditFindPrevious();
    void OnUpdateEditFindNext(CCmdUI* pCmdUI);
    // Makes text the remembered search text (the flags stay).
    void SaveFindText(std::string_view text);
    void ShowNotFound(std::string_view what);

    // Column selection: the anchor and caret corners; set while the column editing changes
    // the text (and the selection) itself.
    bool m_bColumnSelect = false;
    bool m_bColumnMouse = false; // an Alt+drag is going on
    bool m_bColumnUpdating = false;
    bool m_bDrawingColumnLine = false;
    int m_nColumnAnchorLine = 0;
    int m_nColumnAnchorCol = 0;
    int m_nColumnCaretLine = 0;
    int m_nColumnCaretCol = 0;
    // The column a client x lies in, past line ends too.
    int ColumnAtPoint(CPoint pt);
    // Column selection's part of a line's painting, after the text was drawn.
    void DrawColumnSelection(CDC* dc, const CRect& row, int line);

    // Search (remembered text for Find Next).
    BOOL m_bFindTextSaved = false;
    DWORD m_dwSavedFindFlags = 0;
    char* m_pszSavedFindText = nullptr; // C heap, owned
    std::unique_ptr<CFindBar> m_pFindBar;
    std::vector<std::pair<int, int>> m_findMatches; // the find bar's matches on the line drawn

    BOOL m_bCaretHidden = false;
    std::unique_ptr<CBitmap> m_pRowBitmap;

    // Metrics; -1 means measure or recompute on next use.
    int m_nRowHeight = -1;
    int m_nColumnWidth = -1;
    int m_nTabWidth = 4;
    int m_nVisibleRows = -1;
    int m_nVisibleColumns = -1;
    int m_nLongestLineColumns = -1;
    int m_nPreferredColumn = -1;

    BOOL m_bHasFocus = false;
    TextPos m_posAnchor;
    LOGFONT m_lfBase;
    // Index (italic ? 2 : 0) + (bold ? 1 : 0).
    std::array<std::unique_ptr<CFont>, 4> m_apFontVariants;

    // Parser state per line and expanded width per line; absent until first needed. Each
    // holds its own entry count.
    std::unique_ptr<CCookieCache> m_pCookies;
    // The states of the shown lines before an edit, kept between edits so as not to allocate.
    std::vector<ParseCookie> m_vOldCookies;
    std::unique_ptr<CLineWidthCache> m_pExpandedLengths;

    // Mouse selection and dragging.
    BOOL m_bDragPending = false;
    BOOL m_bDraggingOut = false;
    BOOL m_bMouseSelecting = false;
    BOOL m_bSelectByWords = false;
    BOOL m_bSelectByLines = false;
    UINT m_nSelectTimer = 0;

    TextPos m_posOrderedStart;
    TextPos m_posOrderedEnd;
    TextPos m_posCaret;
    TextPos m_posSelStart;
    TextPos m_posSelEnd;
    BOOL m_bAnyBookmark = false;
    bool m_bShowLineNumbers = false;
    // The strip's width the window shows; -1 while unknown (the next line-count change
    // draws everything again).
    int m_nNumberWidth = 0;
    std::unique_ptr<CImageList> m_pMarginImages;
    CTextBuffer* m_pBuffer = nullptr; // not owned
    HACCEL m_hEditorKeys = nullptr;
    // While set, change notifications leave the horizontal scroll range alone.
    BOOL m_bHorzRangeLocked = false;
    TextPos m_posDragStart;
    TextPos m_posDragEnd;
    BOOL m_bShowSelectionUnfocused = false;

    // The colour scheme and the view's other display choices.
    ColorSchemeChoice m_eSchemeChoice = ColorSchemeChoice::Classic;
    ColorSchemeId m_eScheme = ColorSchemeId::Classic;
    bool m_bShowWhitespace = false;
    bool m_bHighlightCaretLine = false;
    int m_nRightMargin = 0;
    int m_nCaretLineShown = -1; // the line last drawn as the caret's

    // Printing.
    int m_nPageCount = 0;
    std::vector<int> m_pPageStartLines;
    std::unique_ptr<CFont> m_pPrinterFont;
    int m_nPrintRowHeight = 0;
    CRect m_rcPage;
    CRect m_rcPrintBody;

    int m_nFirstVisibleLine = 0;
    int m_nLeftColumn = 0;

    // Folds, the margin, the region outlined under the mouse (-1: none), and the folds the
    // last deletion took with it (lines relative to its start) with where it happened.
    CFoldMap m_foldMap;
    bool m_bShowFoldMargin = false;
    int m_nFoldHoverHeader = -1;
    int m_nFoldHoverLast = -1;
    std::vector<FoldRange> m_deletedFolds;
    TextPos m_posDeletedStart{-1, -1};
    TextPos m_posDeletedEnd{-1, -1};

    // Caret, anchor, selection, drag range (while dragging) and top line, and whatever else
    // registered itself.
    CTrackedPositions m_trackedPositions;

    // The batch of changes running (BeginBatchUpdate) and what it has put off.
    int m_nBatchDepth = 0;
    bool m_bBatchRepaint = false;
    bool m_bBatchScrollBars = false;
    bool m_bBatchScroll = false;
    TextPos m_posBatchScroll;

    // Wheel movement not yet worth a whole line (high-resolution wheels send small deltas).
    int m_nWheelRemainder = 0;
    // The run array of DrawLine, kept so that painting allocates nothing per line.
    std::unique_ptr<TextBlock[]> m_pRuns;
    std::size_t m_nRunCapacity = 0;
    // While a line longer than ColorLimit is coloured for drawing, the line whose length reads
    // as ColorLimit; -1 otherwise.
    int m_nColorCutLine = -1;
    // Checkpoints of the long lines the view works in.
    CLongLineIndexes m_longLines;
    std::string m_strStretch;
    std::u32string m_strCells; // a UTF-8 stretch as code points, with their cells
    std::vector<int> m_nCells;
    std::string m_strPrintLine; // a printed line with its tabs expanded

    // Bracket marks: where they are (tracked), the caret they were found for, and whether the
    // text or its colouring changed since.
    BracketMarks m_brackets;
    TextPos m_posBracketCaret{-1, -1};
    BOOL m_bBracketsStale = true;
    int m_nIdleHandler = -1;
    std::vector<unsigned char> m_codeMask;
    int m_nCodeMaskLine = -1;
    std::vector<TextBlock> m_maskRuns;

    DECLARE_MESSAGE_MAP()
};
