/*
 * Ties a text view to its buffer: it keeps the caret, the selection, the scroll position and
 * cached measurements in step with the text, and answers the window's messages. AttachBuffer
 * registers the view and clears its state; from then on edits arrive through OnTextChange, which
 * drops or shifts the caches, moves the tracked positions and repaints what changed. In the cached
 * measurements -1 stands for "not known", so resetting one is enough to invalidate it. The
 * selection is stored as it was made, with its end possibly before its start, and OrderSelection
 * puts it in text order for those who need that.
 */
#include "textview/TextView.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "framework/Idle.h"
#include "resources/CommandIds.h"
#include "textview/FindBar.h"

// A range entry sends every id between its two ends to one handler, so an unrelated command id
// must not be numbered into such a span.
BEGIN_MESSAGE_MAP(CTextView, CView)
// Caret movement and selection.
ON_COMMAND_RANGE(ID_CARET_FIRST, ID_CARET_LAST, OnCaretCommand)
ON_COMMAND_RANGE(ID_COLUMN_SELECT_LEFT, ID_COLUMN_SELECT_DOWN, OnColumnSelectKey)
ON_COMMAND(ID_EDIT_SELECT_ALL, OnEditSelectAll)
ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, OnUpdateEditSelectAll)
// Bookmarks.
ON_COMMAND_RANGE(ID_TOGGLE_NUMBERED_BOOKMARK_FIRST, ID_TOGGLE_NUMBERED_BOOKMARK_LAST,
                 OnToggleNumberedBookmark)
ON_COMMAND_RANGE(ID_GOTO_NUMBERED_BOOKMARK_FIRST, ID_GOTO_NUMBERED_BOOKMARK_LAST,
                 OnGoToNumberedBookmark)
ON_COMMAND(ID_CLEAR_NUMBERED_BOOKMARKS, OnClearNumberedBookmarks)
ON_COMMAND(ID_TOGGLE_BOOKMARK, OnToggleBookmark)
ON_COMMAND(ID_NEXT_BOOKMARK, OnNextBookmark)
ON_COMMAND(ID_PREV_BOOKMARK, OnPrevBookmark)
ON_COMMAND(ID_CLEAR_ALL_BOOKMARKS, OnClearAllBookmarks)
ON_UPDATE_COMMAND_UI_RANGE(ID_NEXT_BOOKMARK, ID_CLEAR_ALL_BOOKMARKS, OnUpdateBookmarkJumps)
// Brackets.
ON_COMMAND(ID_MATCH_BRACKET, OnMatchBracket)
ON_COMMAND(ID_MATCH_BRACKET_EXTEND, OnMatchBracketExtend)
ON_UPDATE_COMMAND_UI(ID_MATCH_BRACKET, OnUpdateMatchBracket)
ON_UPDATE_COMMAND_UI(ID_MATCH_BRACKET_EXTEND, OnUpdateMatchBracket)
// Clipboard.
ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopy)
// Printing.
ON_COMMAND(ID_FILE_PAGE_SETUP, OnFilePageSetup)
ON_COMMAND_RANGE(ID_FILE_PRINT, ID_FILE_PRINT_DIRECT, OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
// Search.
ON_COMMAND(ID_EDIT_FIND, OnEditFind)
ON_COMMAND(ID_EDIT_FIND_NEXT, OnEditFindNext)
ON_COMMAND(ID_EDIT_FIND_BAR, OnEditFindBar)
ON_COMMAND(ID_EDIT_FIND_PREVIOUS, OnEditFindPrevious)
ON_UPDATE_COMMAND_UI(ID_EDIT_FIND_NEXT, OnUpdateEditFindNext)
ON_UPDATE_COMMAND_UI(ID_EDIT_FIND_PREVIOUS, OnUpdateEditFindNext)
END_MESSAGE_MAP()

CTextView::CTextView()
{
    // Registered once for the view's lifetime: OnTextChange later passes only the change to the
    // tracker, which moves these members itself. ResetViewState assigns to them in place, so the
    // registration outlives a change of buffer.
    m_trackedPositions.Add(m_posCaret);
    m_trackedPositions.Add(m_posSelStart);
    m_trackedPositions.Add(m_posSelEnd);
    m_trackedPositions.Add(m_posAnchor);
    m_trackedPositions.Add(m_posDragStart, &m_bDraggingOut);
    m_trackedPositions.Add(m_posDragEnd, &m_bDraggingOut);
    m_trackedPositions.AddLine(m_nFirstVisibleLine);
    m_trackedPositions.Add(m_brackets.bracket);
    m_trackedPositions.Add(m_brackets.partner);
    ResetViewState();
    // An edit only sets m_bBracketsStale; the marks are brought up to date when the program is
    // idle. The handler captures this, so the destructor has to remove it.
    m_nIdleHandler = AddIdleHandler([this] { UpdateBracketMarks(); });
}

CTextView::~CTextView()
{
    RemoveIdleHandler(m_nIdleHandler);
    // A view destroyed without its window going away first must not stay on the buffer's list.
    if (m_pBuffer)
        m_pBuffer->DetachView(this);
    // SetSelectionRange may have left this view with the clipboard as the source of the primary
    // selection, and the clipboard must not ask a destroyed view for text.
    if (Clipboard())
        Clipboard()->WithdrawPrimarySelection(this);
    // Released with free, so whoever sets this pointer must allocate it with the malloc family,
    // not with new.
    std::free(m_pszSavedFindText);
}

// Returns the view to the top of an unmeasured text but leaves m_pBuffer alone. Attaching runs it
// too, so a tab width set before AttachBuffer is back at 4 afterwards. The constructor calls it
// before there is a window, hence the test before the caret is touched.
void CTextView::ResetViewState()
{
    m_nFirstVisibleLine = 0;
    m_nLeftColumn = 0;
    m_nRowHeight = -1;
    m_nColumnWidth = -1;
    m_nVisibleRows = -1;
    m_nVisibleColumns = -1;
    m_nLongestLineColumns = -1;
    m_nPreferredColumn = -1;
    m_nTabWidth = 4;
    m_posAnchor = m_posCaret = m_posSelStart = m_posSelEnd = TextPos(0, 0);
    m_pMarginImages.reset();
    DestroyFontVariants();
    m_pCookies.reset();
    m_pExpandedLengths.reset();
    m_longLines.Clear();
    m_bMouseSelecting = false;
    m_bHorzRangeLocked = false;
    m_bFindTextSaved = false;
    m_bShowSelectionUnfocused = false;
    m_bAnyBookmark = false;
    m_nNumberWidth = m_bShowLineNumbers ? -1 : 0;
    m_brackets = BracketMarks();
    m_bBracketsStale = true;
    m_foldMap.Clear();
    m_nFoldHoverHeader = m_nFoldHoverLast = -1;
    m_deletedFolds.clear();
    if (IsWindow())
        RefreshCaret();
}

void CTextView::DestroyFontVariants()
{
    for (auto& font : m_apFontVariants)
        font.reset();
}

// Buffer access -------------------------------------------------------------------------------

int CTextView::GetLineCount()
{
    // Without a buffer the view counts as one empty line, so that the caret position (0, 0) still
    // names an existing line.
    return m_pBuffer ? m_pBuffer->GetLineCount() : 1;
}

int CTextView::GetLineLength(int line)
{
    if (!m_pBuffer || line < 0 || line >= m_pBuffer->GetLineCount())
        return 0;
    const int length = m_pBuffer->GetLineLength(line);
    // The line named in m_nColorCutLine is reported as at most ColorLimit long, to every caller,
    // while GetLineChars still points at the whole line.
    return line == m_nColorCutLine ? std::min(length, ColorLimit) : length;
}

// Null for a line outside the text; GetLineLength gives 0 for the same line, so the pair together
// reads as an empty line.
const char* CTextView::GetLineChars(int line)
{
    if (!m_pBuffer || line < 0 || line >= m_pBuffer->GetLineCount())
        return nullptr;
    return m_pBuffer->GetLineChars(line);
}

std::uint32_t CTextView::GetLineFlags(int line)
{
    if (!m_pBuffer || line < 0 || line >= m_pBuffer->GetLineCount())
        return 0;
    return m_pBuffer->GetLineFlags(line);
}

void CTextView::GetText(TextPos start, TextPos end, std::string& out)
{
    out.clear();
    if (!m_pBuffer)
        return;
    // The buffer wants the range in text order.
    if (end.y < start.y || (end.y == start.y && end.x < start.x))
        std::swap(start, end);
    // The buffer takes line before column, the reverse of TextPos's x, y order.
    m_pBuffer->GetText(start.y, start.x, end.y, end.x, out);
}

// Attachment and change notifications ----------------------------------------------------------

void CTextView::AttachBuffer(CTextBuffer* buffer)
{
    // The old buffer lets go of the view before the pointer is overwritten, or it would go on
    // notifying a view that no longer shows it. With a null argument the view looks for its buffer
    // itself, and it may end up with none. The scroll bars come last because they depend on the
    // state just reset.
    if (m_pBuffer)
        m_pBuffer->DetachView(this);
    if (!buffer)
        buffer = FindTextBuffer();
    m_pBuffer = buffer;
    if (m_pBuffer)
        m_pBuffer->AttachView(this);
    ResetViewState();
    // Splitter scroll-bar controls would be enabled here; no window of this program is split.
    UpdateVertScrollBar(false);
    UpdateHorzScrollBar(false);
}

// May be called again without harm: the second call finds no buffer and returns. The pointer is
// cleared before the reset, so the caret refresh in there already sees a view without text.
void CTextView::DetachBuffer()
{
    if (!m_pBuffer)
        return;
    m_pBuffer->DetachView(this);
    m_pBuffer = nullptr;
    ResetViewState();
}

void CTextView::OnTextChange(ITextBufferListener* source, ChangeContext* change,
                             std::uint32_t flags, int line)
{
    (void)source;
    m_bBracketsStale = true;
    // The bookmarks are the document's: one set or cleared from another window on it counts
    // here too.
    if ((flags & UpdateLineFlagsOnly) && m_pBuffer)
        m_bAnyBookmark = m_pBuffer->LineHavingFlag(LinePlainBookmark) >= 0;
    if (m_pFindBar)
        m_pFindBar->OnTextChanged();
    // The text changed under the rectangle: it no longer says where it is.
    if (!m_bColumnUpdating && !(flags & UpdateLineFlagsOnly))
        EndColumnSelection();
    // A new encoding, a reload and a wholly new text each have their own complete treatment and
    // return. Only ordinary edits and flag changes reach the code below, which updates the caches
    // line by line.
    if (flags & UpdateEncoding)
    {
        OnEncodingChanged();
        return;
    }
    if ((flags & UpdateReload) && change)
    {
        OnTextReloaded(*change);
        return;
    }
    if (flags & UpdateWholeText)
    {
        ResetViewState();
        UpdateVertScrollBar(false);
        UpdateHorzScrollBar(false);
        return;
    }
    AdjustLongLineIndexes(change, flags);
    AdjustFolds(change, flags);
    const int lineCount = GetLineCount();
    if (flags & UpdateOneLine)
    {
        RecomputeExpandedLength(line);
        InvalidateChangedLine(line, (flags & UpdateLineFlagsOnly) != 0);
    }
    else
    {
        // A negative line means that the change has no known first line; everything from the top
        // is then treated as changed.
        if (line < 0)
            line = 0;
        if (m_pCookies)
        {
            if (m_pCookies->GetCount() != lineCount)
                m_pCookies->Resize(lineCount, line);
            // How a line is parsed can depend on the lines above it, so the cookies from the
            // changed line on are dropped even when the line count stayed the same. Those before
            // it remain valid.
            m_pCookies->InvalidateFrom(line);
        }
        ShiftExpandedLengths(line, lineCount);
        InvalidateLineRange(line, -1);
        FollowLineNumberWidth();
    }
    if (change)
    {
        // The positions move first, because RefreshCaret places the caret by m_posCaret.
        m_trackedPositions.Adjust(*change);
        RefreshCaret();
    }
    if (flags & UpdateLineCount)
        UpdateVertScrollBar(false);
    if (flags & UpdateWidths)
    {
        // The longest line is forgotten even while the horizontal range is locked; only the scroll
        // bar's update is held back.
        m_nLongestLineColumns = -1;
        if (!m_bHorzRangeLocked)
            UpdateHorzScrollBar(false);
    }
}

// Caret and selection --------------------------------------------------------------------------

void CTextView::RefreshCaret()
{
    // Runs inside a batch as well; only showing the caret waits for the batch to end.
    FollowCaretLine();
    if (m_nBatchDepth > 0)
        return; // shown once the batch ends
    // A caret scrolled out to the left is hidden: with left column 10, one in column 3 is not
    // shown, while one in column 10 stands at the edge.
    if (m_bHasFocus && !m_bCaretHidden && ColumnOfChar(m_posCaret.y, m_posCaret.x) >= m_nLeftColumn)
    {
        CreateCaret(GetCaretWidth(), GetRowHeight());
        SetCaretPos(TextPosToPoint(m_posCaret));
        ShowCaret();
    }
    else
    {
        HideCaret();
    }
}

void CTextView::MoveCaretTo(TextPos pos)
{
    // A command that puts the caret into a fold opens it.
    if (!m_foldMap.IsEmpty())
        EnsureLineVisible(pos.y);
    m_posCaret = pos;
    // Remembered as a screen column, not a character index: behind one leading tab of width 4,
    // index 1 is column 4. The selection is left as it was.
    m_nPreferredColumn = ColumnOfChar(pos.y, pos.x);
    RefreshCaret();
}

void CTextView::OrderSelection()
{
    if (ComesBefore(m_posSelStart, m_posSelEnd))
    {
        m_posOrderedStart = m_posSelStart;
        m_posOrderedEnd = m_posSelEnd;
    }
    else
    {
        m_posOrderedStart = m_posSelEnd;
        m_posOrderedEnd = m_posSelStart;
    }
}

void CTextView::GetOrderedSelection(TextPos& start, TextPos& end)
{
    OrderSelection();
    start = m_posOrderedStart;
    end = m_posOrderedEnd;
}

BOOL CTextView::IsSelected(TextPos pos)
{
    OrderSelection();
    return IsInOrderedSelection(pos.x, pos.y);
}

// Reads the ordered pair without refreshing it, so OrderSelection must have run since the
// selection last changed.
BOOL CTextView::IsInOrderedSelection(int charIndex, int line) const
{
    const TextPos& s = m_posOrderedStart;
    const TextPos& e = m_posOrderedEnd;
    if (line < s.y || line > e.y)
        return false;
    if (s.y < line && line < e.y)
        return true;
    if (s.y < e.y)
        return line == e.y ? charIndex < e.x : charIndex >= s.x;
    // Half open: 2 to 5 covers the characters 2, 3 and 4, and an empty selection covers none.
    return s.x <= charIndex && charIndex < e.x;
}

void CTextView::SetSelectionRange(TextPos start, TextPos end)
{
    // Any other selection ends a column selection.
    if (!m_bColumnUpdating)
        EndColumnSelection();
    // An empty selection is not drawn: a caret moving with one leaves nothing to repaint.
    const bool drawn = start != end || m_posSelStart != m_posSelEnd;
    if (drawn && start == m_posSelStart)
    {
        if (end != m_posSelEnd)
            InvalidateLineRange(end.y, m_posSelEnd.y);
    }
    else if (drawn)
    {
        InvalidateLineRange(start.y, end.y);
        // The old range has to be invalidated before the members are overwritten below, or its
        // highlight would stay on the screen.
        InvalidateLineRange(m_posSelStart.y, m_posSelEnd.y);
    }
    m_posSelStart = start;
    m_posSelEnd = end;
    // Offered, not copied: the text is fetched only when another window asks for it.
    if (start != end && m_pBuffer && Clipboard())
        Clipboard()->OfferPrimarySelection(this);
}

// Messages -------------------------------------------------------------------------------------

int CTextView::OnCreate()
{
    m_lfBase = LOGFONT();
    m_lfBase.lfHeight = 0;
    m_lfBase.lfWeight = FW_NORMAL;
    m_lfBase.lfItalic = 0;
    m_lfBase.lfCharSet = DEFAULT_CHARSET;
    m_lfBase.SetFaceName("FixedSys");
    if (CView::OnCreate() == -1)
        return -1;
    // Without the table keys simply reach the window.
    m_hEditorKeys = LoadAccelerators(IDR_EDITOR_KEYS);
    return 0;
}

void CTextView::OnDestroy()
{
    if (Clipboard())
        Clipboard()->WithdrawPrimarySelection(this);
    // Detached while the window still exists, since the reset inside refreshes the caret. The
    // destructor then finds no buffer left to detach from.
    DetachBuffer();
    m_hEditorKeys = nullptr;
    CView::OnDestroy();
    // DetachBuffer has freed the fonts only if a buffer was attached; this covers a view that had
    // none.
    DestroyFontVariants();
    m_pRowBitmap.reset();
}

void CTextView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    AttachBuffer(nullptr);
    // Inside a splitter the pane would adopt its row's top line and its column's left column
    // here; no window of this program is split.
}

void CTextView::OnSize(UINT type, int cx, int cy)
{
    CView::OnSize(type, cx, cy);
    // A caret the user could see stays in sight when the window gets lower (a pane showing
    // under the documents, a smaller frame).
    const int caretRow = RowOfLine(m_posCaret.y) - TopRow();
    // Judged by the row count from before the resize, so it must come before m_nVisibleRows is
    // reset. A count not yet measured is -1 and counts as not shown.
    const bool bCaretShown = m_nVisibleRows > 0 && caretRow >= 0 && caretRow < m_nVisibleRows;
    m_pRowBitmap.reset();
    m_nVisibleRows = -1;
    m_nVisibleColumns = -1;
    if (bCaretShown && cy > 0)
    {
        // Measured anew for the new height. With the top at row 0, the caret in row 30 and 20 rows
        // left, row 30 - 20 + 1 = 11 becomes the top and the caret stands in the last visible row.
        const int rows = GetVisibleRows();
        if (rows > 0 && caretRow >= rows)
            ScrollVertTo(LineOfRow(RowOfLine(m_posCaret.y) - rows + 1), true);
    }
    UpdateVertScrollBar(false);
    UpdateHorzScrollBar(false);
}

void CTextView::OnSysColorChange()
{
    CView::OnSysColorChange();
    // Following the desktop, its new palette may call for the other scheme.
    m_eScheme = ResolveColorScheme(m_eSchemeChoice, GetDesktopColors());
    Invalidate(true);
}

void CTextView::OnSetFocus()
{
    CView::OnSetFocus();
    m_bHasFocus = true;
    if (m_posSelStart != m_posSelEnd)
        InvalidateLineRange(m_posSelStart.y, m_posSelEnd.y);
    RefreshCaret();
}

void CTextView::OnKillFocus()
{
    CView::OnKillFocus();
    // Cleared before RefreshCaret, which hides the caret only because the flag is already false.
    m_bHasFocus = false;
    RefreshCaret();
    if (m_posSelStart != m_posSelEnd)
        InvalidateLineRange(m_posSelStart.y, m_posSelEnd.y);
    // A selection being dragged ends with the focus; otherwise the capture and the timer would
    // outlive it.
    if (m_bMouseSelecting)
    {
        ReleaseCapture();
        KillTimer(m_nSelectTimer);
        m_bMouseSelecting = false;
    }
}

bool CTextView::OnSetCursor(UINT hitTest)
{
    if (hitTest != HTCLIENT)
        return CView::OnSetCursor(hitTest);
    const CPoint pt = GetCursorPos();
    // The margins are tested first, so that over them the selection has no say in the cursor's
    // shape.
    if (IsInSelectionMargin(pt))
        SetCursor(CursorShape::Resource, IDC_MARGIN_CURSOR);
    else if (IsInFoldMargin(pt))
        SetCursor(CursorShape::Arrow);
    else if (IsSelected(PointToTextPos(pt)))
        SetCursor(CursorShape::Arrow);
    else
        SetCursor(CursorShape::IBeam);
    return true;
}

bool CTextView::PreTranslateMessage(MSG& msg)
{
    // Only keyboard messages are looked up in the key table. A true result means the message is
    // used up and goes no further.
    if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST &&
        TranslateAccelerator(this, m_hEditorKeys, msg))
        return true;
    return CView::PreTranslateMessage(msg);
}

// The bytes are the same but form other characters, so widths and character boundaries both
// change. Positions keep their line and are only moved off the inside of a character: two bytes
// that were two characters in Windows-1252 may be a single one in UTF-8.
void CTextView::OnEncodingChanged()
{
    m_pExpandedLengths.reset();
    m_longLines.Clear();
    m_nLongestLineColumns = -1;
    m_nPreferredColumn = -1;
    SnapCaretAndSelection();
    if (IsWindow())
    {
        UpdateHorzScrollBar(false);
        Invalidate(false);
        RefreshCaret();
    }
}

void CTextView::OnTextReloaded(const ChangeContext& change)
{
    // The same view over new text: what it measured or parsed goes, its places (and its
    // settings) stay as far as the new text goes.
    m_pCookies.reset();
    m_pExpandedLengths.reset();
    m_longLines.Clear();
    m_nLongestLineColumns = -1;
    m_nPreferredColumn = -1;
    m_foldMap.Clear();
    // The positions are carried over to the new text first; snapping them earlier would measure
    // places that no longer apply.
    m_trackedPositions.Adjust(change);
    SnapCaretAndSelection();
    UpdateVertScrollBar(false);
    UpdateHorzScrollBar(false);
    if (IsWindow())
    {
        Invalidate();
        RefreshCaret();
    }
}

void CTextView::SnapCaretAndSelection()
{
    // Only the index within the line is corrected; the line number is taken as it is.
    for (TextPos* pos : {&m_posCaret, &m_posAnchor, &m_posSelStart, &m_posSelEnd})
        pos->x = SnapToChar(pos->y, pos->x);
}

int CTextView::SnapToChar(int line, int i)
{
    return GetCharStep().Snap(GetLineChars(line), GetLineLength(line), i);
}
