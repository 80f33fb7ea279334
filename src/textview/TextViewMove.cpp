// Caret movement by characters, words, lines and pages, line scrolling, Select All and the
// word rule. Every move costs the same whatever the size of the text: it looks at the caret's
// line and its neighbours only.

#include "textview/TextView.h"

#include <algorithm>

#include "resources/CommandIds.h"
#include "textview/WordRule.h"

// Turns caret and scroll commands into a new m_posCaret or a new first line. Most moves end in
// FinishCaretMove, which scrolls to the caret and sets the selection from m_posAnchor to it. The
// moves by character, word and line call OrderSelection first, because they read the ordered ends
// to collapse a selection when not extending. Steps to a neighbouring line go through m_foldMap,
// so lines hidden in a fold are skipped. Vertical moves share m_nPreferredColumn, which the other
// moves set anew.
void CTextView::OnCaretCommand(UINT id)
{
    // Even ids move, odd ids extend the selection; the two line scrolls take no argument.
    const bool extend = ((id - ID_CARET_FIRST) & 1) != 0;
    // A caret move without Alt ends a column selection; the caret moves from its corner.
    EndColumnSelection();
    switch (id)
    {
    case ID_CARET_LEFT:
    case ID_CARET_LEFT_EXTEND:
        MoveCaretLeft(extend);
        break;
    case ID_CARET_RIGHT:
    case ID_CARET_RIGHT_EXTEND:
        MoveCaretRight(extend);
        break;
    case ID_CARET_WORD_LEFT:
    case ID_CARET_WORD_LEFT_EXTEND:
        MoveCaretWordLeft(extend);
        break;
    case ID_CARET_WORD_RIGHT:
    case ID_CARET_WORD_RIGHT_EXTEND:
        MoveCaretWordRight(extend);
        break;
    case ID_CARET_UP:
    case ID_CARET_UP_EXTEND:
        MoveCaretUp(extend);
        break;
    case ID_CARET_DOWN:
    case ID_CARET_DOWN_EXTEND:
        MoveCaretDown(extend);
        break;
    case ID_SCROLL_UP_ONE_LINE:
        ScrollUpOneLine();
        break;
    case ID_SCROLL_DOWN_ONE_LINE:
        ScrollDownOneLine();
        break;
    case ID_CARET_PAGE_UP:
    case ID_CARET_PAGE_UP_EXTEND:
        MoveCaretPageUp(extend);
        break;
    case ID_CARET_PAGE_DOWN:
    case ID_CARET_PAGE_DOWN_EXTEND:
        MoveCaretPageDown(extend);
        break;
    case ID_CARET_LINE_END:
    case ID_CARET_LINE_END_EXTEND:
        MoveCaretLineEnd(extend);
        break;
    case ID_CARET_LINE_START:
    case ID_CARET_LINE_START_EXTEND:
        MoveCaretLineStart(extend);
        break;
    case ID_CARET_TEXT_START:
    case ID_CARET_TEXT_START_EXTEND:
        MoveCaretTextStart(extend);
        break;
    case ID_CARET_TEXT_END:
    case ID_CARET_TEXT_END_EXTEND:
        MoveCaretTextEnd(extend);
        break;
    default:
        break;
    }
}

void CTextView::OnEditSelectAll()
{
    SelectEntireText();
}

// Enabled without a condition, so for an empty text as well.
void CTextView::OnUpdateEditSelectAll(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(true);
}

// Moving up and down passes false for setPreferredColumn, so that crossing a short line does not
// lose the column the caret started from. Without extend the anchor joins the caret, which leaves
// an empty selection.
void CTextView::FinishCaretMove(bool extend, bool setPreferredColumn)
{
    if (setPreferredColumn)
        m_nPreferredColumn = ColumnOfChar(m_posCaret.y, m_posCaret.x);
    ScrollIntoView(m_posCaret);
    RefreshCaret();
    if (!extend)
        m_posAnchor = m_posCaret;
    SetSelectionRange(m_posAnchor, m_posCaret);
}

// Without extend, a selection collapses to its start and the caret goes no further. At the very
// start of the text the caret stays where it is.
void CTextView::MoveCaretLeft(bool extend)
{
    OrderSelection();
    if (m_posOrderedStart != m_posOrderedEnd && !extend)
        m_posCaret = m_posOrderedStart;
    else if (m_posCaret.x > 0)
        m_posCaret.x = GetCharStep().Prev(GetLineChars(m_posCaret.y), GetLineLength(m_posCaret.y),
                                          m_posCaret.x);
    else if (m_posCaret.y > 0)
    {
        // From the line after a fold to the end of the folded line.
        m_posCaret.y = m_foldMap.PrevShownLine(m_posCaret.y);
        m_posCaret.x = GetLineLength(m_posCaret.y);
    }
    FinishCaretMove(extend, true);
}

// Mirrors MoveCaretLeft: a selection collapses to its end. A next shown line at or past the line
// count means there is nothing below, and the caret stays.
void CTextView::MoveCaretRight(bool extend)
{
    OrderSelection();
    if (m_posOrderedStart != m_posOrderedEnd && !extend)
        m_posCaret = m_posOrderedEnd;
    else if (m_posCaret.x < GetLineLength(m_posCaret.y))
        m_posCaret.x = GetCharStep().Next(GetLineChars(m_posCaret.y), GetLineLength(m_posCaret.y),
                                          m_posCaret.x);
    else if (m_foldMap.NextShownLine(m_posCaret.y) < GetLineCount())
    {
        m_posCaret.y = m_foldMap.NextShownLine(m_posCaret.y);
        m_posCaret.x = 0;
    }
    FinishCaretMove(extend, true);
}

// A selection is only collapsed here, through MoveCaretLeft. From column 0 the caret first goes to
// the end of the previous shown line and then on to a run start in it, all in one press.
void CTextView::MoveCaretWordLeft(bool extend)
{
    OrderSelection();
    if (m_posOrderedStart != m_posOrderedEnd && !extend)
    {
        MoveCaretLeft(false);
        return;
    }
    if (m_posCaret.x == 0)
    {
        // Nothing lies before the text, so the selection and preferred column stay as they are.
        if (m_posCaret.y == 0)
            return;
        m_posCaret.y = m_foldMap.PrevShownLine(m_posCaret.y);
        m_posCaret.x = GetLineLength(m_posCaret.y);
    }
    m_posCaret.x = PrevRunStartIn(GetCharStep(), GetLineChars(m_posCaret.y),
                                  GetLineLength(m_posCaret.y), m_posCaret.x);
    FinishCaretMove(extend, true);
}

void CTextView::MoveCaretWordRight(bool extend)
{
    OrderSelection();
    if (m_posOrderedStart != m_posOrderedEnd && !extend)
    {
        MoveCaretRight(false);
        return;
    }
    if (m_posCaret.x == GetLineLength(m_posCaret.y))
    {
        if (m_foldMap.NextShownLine(m_posCaret.y) >= GetLineCount())
            return;
        m_posCaret.y = m_foldMap.NextShownLine(m_posCaret.y);
        m_posCaret.x = 0;
    }
    const int length = GetLineLength(m_posCaret.y);
    // Only true when the step above landed on an empty line. It has no run to look for, so
    // MoveCaretRight carries the caret on to the next shown line, if there is one.
    if (m_posCaret.x == length)
    {
        MoveCaretRight(extend);
        return;
    }
    m_posCaret.x = NextRunStartIn(GetCharStep(), GetLineChars(m_posCaret.y), length, m_posCaret.x);
    FinishCaretMove(extend, true);
}

// Unlike MoveCaretLeft, this collapses a selection to its start and then still moves up from
// there.
void CTextView::MoveCaretUp(bool extend)
{
    OrderSelection();
    if (m_posOrderedStart != m_posOrderedEnd && !extend)
        m_posCaret = m_posOrderedStart;
    if (m_posCaret.y > 0)
        MoveCaretToLineKeepingColumn(m_foldMap.PrevShownLine(m_posCaret.y));
    FinishCaretMove(extend, false);
}

void CTextView::MoveCaretDown(bool extend)
{
    OrderSelection();
    if (m_posOrderedStart != m_posOrderedEnd && !extend)
        m_posCaret = m_posOrderedEnd;
    if (m_foldMap.NextShownLine(m_posCaret.y) < GetLineCount())
        MoveCaretToLineKeepingColumn(m_foldMap.NextShownLine(m_posCaret.y));
    FinishCaretMove(extend, false);
}

// Works in columns and not in character indexes, so tabs do not shift the caret sideways. From
// column 20, a line of 5 plain characters puts the caret at 5, and a longer line after it brings
// the caret back to 20.
void CTextView::MoveCaretToLineKeepingColumn(int line)
{
    // A value of -1 means no column is kept yet. It must be taken before m_posCaret.y changes, as
    // it is measured on the line being left.
    if (m_nPreferredColumn == -1)
        m_nPreferredColumn = ColumnOfChar(m_posCaret.y, m_posCaret.x);
    m_posCaret.y = line;
    m_posCaret.x = std::min(CharAtColumn(line, m_nPreferredColumn), GetLineLength(line));
}

void CTextView::ScrollUpOneLine()
{
    if (m_nFirstVisibleLine > 0)
    {
        ScrollVertTo(m_foldMap.PrevShownLine(m_nFirstVisibleLine), true);
        SyncSiblingPanes(true);
    }
}

void CTextView::ScrollDownOneLine()
{
    // The last shown line may become the first visible one.
    if (m_foldMap.NextShownLine(m_nFirstVisibleLine) < GetLineCount())
    {
        ScrollVertTo(m_foldMap.NextShownLine(m_nFirstVisibleLine), true);
        SyncSiblingPanes(true);
    }
}

namespace
{
// A page keeps one row of overlap. A window with fewer than two whole rows still moves by a
// line: with no overlap to keep, a step of rows - 1 would stand still or go backwards.
int PageStep(int visibleRows)
{
    // 30 visible rows give a step of 29; 2, 1 or 0 rows give 1.
    return std::max(visibleRows - 1, 1);
}
} // namespace

// The view and the caret move by the same number of rows, each stopping at row 0 on its own. With
// a step of 29, top row 50 and caret row 60 become 21 and 31; top row 10 and caret row 35 become 0
// and 6.
void CTextView::MoveCaretPageUp(bool extend)
{
    // Pages count rows: a fold is one.
    const int step = PageStep(GetVisibleRows());
    const int top = LineOfRow(std::max(TopRow() - step, 0));
    if (top != m_nFirstVisibleLine)
    {
        ScrollVertTo(top, true);
        SyncSiblingPanes(true);
    }
    m_posCaret.y = LineOfRow(std::max(RowOfLine(m_posCaret.y) - step, 0));
    // The character index is carried over, not the column, and SnapToChar adjusts it for the new
    // line. FinishCaretMove then records the resulting column as the preferred one.
    m_posCaret.x = SnapToChar(m_posCaret.y, m_posCaret.x);
    FinishCaretMove(extend, true);
}

void CTextView::MoveCaretPageDown(bool extend)
{
    const int step = PageStep(GetVisibleRows());
    // Rows and not lines, since the sums below are in rows until LineOfRow turns them back.
    const int last = GetRowCount() - 1;
    // In 64 bits: a top line near the largest int plus a page must not wrap.
    const int top = LineOfRow(
        static_cast<int>(std::min<long long>(static_cast<long long>(TopRow()) + step, last)));
    if (top != m_nFirstVisibleLine)
    {
        ScrollVertTo(top, true);
        SyncSiblingPanes(true);
    }
    m_posCaret.y = LineOfRow(static_cast<int>(
        std::min<long long>(static_cast<long long>(RowOfLine(m_posCaret.y)) + step, last)));
    m_posCaret.x = SnapToChar(m_posCaret.y, m_posCaret.x);
    FinishCaretMove(extend, true);
}

void CTextView::MoveCaretLineEnd(bool extend)
{
    m_posCaret.x = GetLineLength(m_posCaret.y);
    FinishCaretMove(extend, true);
}

void CTextView::MoveCaretLineStart(bool extend)
{
    const char* chars = GetLineChars(m_posCaret.y);
    const int length = GetLineLength(m_posCaret.y);
    int first = 0;
    // The cast keeps bytes from 0x80 up from turning negative where char is signed.
    while (first < length && IsWhitespaceChar(static_cast<unsigned char>(chars[first])))
        ++first;
    // Repeated presses alternate between the first non-blank character and column 0.
    m_posCaret.x = (first == length || m_posCaret.x == first) ? 0 : first;
    FinishCaretMove(extend, true);
}

void CTextView::MoveCaretTextStart(bool extend)
{
    m_posCaret = TextPos(0, 0);
    FinishCaretMove(extend, true);
}

void CTextView::MoveCaretTextEnd(bool extend)
{
    const int last = GetLineCount() - 1;
    m_posCaret = TextPos(GetLineLength(last), last);
    FinishCaretMove(extend, true);
}

// Does not go through FinishCaretMove, so it asks for no scroll to the caret and leaves the
// preferred column alone.
void CTextView::SelectEntireText()
{
    const int last = GetLineCount() - 1;
    m_posCaret = TextPos(GetLineLength(last), last);
    SetSelectionRange(TextPos(0, 0), m_posCaret);
    RefreshCaret();
}

void CTextView::ScrollLeftOneColumn()
{
    if (m_nLeftColumn > 0)
    {
        ScrollHorzTo(m_nLeftColumn - 1, true);
        RefreshCaret();
    }
}

void CTextView::ScrollRightOneColumn()
{
    // With a longest line of 80 columns the left column stops at 79, the same limit that OnTimer
    // applies.
    if (m_nLeftColumn < GetLongestLineColumns() - 1)
    {
        ScrollHorzTo(m_nLeftColumn + 1, true);
        RefreshCaret();
    }
}

// The search is given the characters of one line, so the result stays on pos.y.
TextPos CTextView::FindWordStart(TextPos pos)
{
    return TextPos(WordStartIn(GetCharStep(), GetLineChars(pos.y), GetLineLength(pos.y), pos.x),
                   pos.y);
}

TextPos CTextView::FindWordEnd(TextPos pos)
{
    return TextPos(WordEndIn(GetCharStep(), GetLineChars(pos.y), GetLineLength(pos.y), pos.x),
                   pos.y);
}

// Sets a flag and keeps no count, so one RestoreCaret undoes several calls.
void CTextView::SuppressCaret()
{
    m_bCaretHidden = true;
    RefreshCaret();
}

void CTextView::RestoreCaret()
{
    m_bCaretHidden = false;
    RefreshCaret();
}
