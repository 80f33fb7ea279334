// Fonts, metrics, tab expansion and the conversions between text positions, columns and pixels.

#include "textview/TextView.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <thread>

#include "platform/Graphics.h"
#include "textview/TextLayout.h"

// Fonts and metrics -----------------------------------------------------------------------------

CFont* CTextView::GetFontVariant(BOOL italic, BOOL bold)
{
    const int index = (italic ? 2 : 0) + (bold ? 1 : 0);
    auto& slot = m_apFontVariants[static_cast<std::size_t>(index)];
    if (!slot)
    {
        // The base font's own style is the regular variant: a font chosen italic (or
        // oblique) or light is shown so; colours only add bold or italic to it.
        LOGFONT lf = m_lfBase;
        if (bold)
            lf.lfWeight = std::max<std::int32_t>(FW_BOLD, m_lfBase.lfWeight);
        else if (lf.lfWeight <= 0)
            lf.lfWeight = FW_NORMAL;
        lf.lfItalic = italic || m_lfBase.lfItalic ? 1 : 0;
        slot = Graphics().CreateFontIndirect(lf);
        // Nothing is cached on failure, so the next call tries again.
        if (!slot)
            return GetFont();
    }
    return slot.get();
}

void CTextView::MeasureFont()
{
    std::unique_ptr<CDC> dc = GetDC();
    if (!dc)
        return; // not a window yet: measured once it is
    CFont* old = dc->SelectFont(GetFontVariant(false, false));
    const CSize extent = dc->GetTextExtent("X", 1);
    // A zero width would make every pixel-to-column division fail.
    m_nRowHeight = std::max(extent.cy, 1);
    m_nColumnWidth = std::max(extent.cx, 1);
    dc->SelectFont(old);
}

int CTextView::GetRowHeight()
{
    if (m_nRowHeight == -1)
        MeasureFont();
    return m_nRowHeight > 0 ? m_nRowHeight : 1;
}

int CTextView::GetColumnWidth()
{
    if (m_nColumnWidth == -1)
        MeasureFont();
    return m_nColumnWidth > 0 ? m_nColumnWidth : 1;
}

void CTextView::SetBaseFont(const LOGFONT& lf)
{
    m_lfBase = lf;
    m_nNumberWidth = m_bShowLineNumbers ? -1 : 0;
    m_nVisibleRows = -1;
    m_nVisibleColumns = -1;
    m_nColumnWidth = -1;
    m_nRowHeight = -1;
    m_pRowBitmap.reset();
    DestroyFontVariants();
    if (IsWindow())
    {
        UpdateVertScrollBar(false);
        UpdateHorzScrollBar(false);
        RefreshCaret();
        Invalidate(true);
    }
}

void CTextView::SetTabWidth(int tabWidth)
{
    if (tabWidth == m_nTabWidth)
        return;
    m_nTabWidth = tabWidth;
    m_pExpandedLengths.reset();
    m_longLines.Clear();
    m_nLongestLineColumns = -1;
    UpdateHorzScrollBar(false);
    Invalidate(true);
    RefreshCaret();
}

// Line widths -----------------------------------------------------------------------------------

namespace
{
constexpr int kWidthsInPartsFrom = 1 << 18; // lines; fewer take a few milliseconds here
} // namespace

int CTextView::ComputeExpandedLength(int line)
{
    const CCharStep step = GetCharStep();
    const char* chars = GetLineChars(line);
    const int length = GetLineLength(line);
    // A line with checkpoints is measured from the last one still valid, and its
    // checkpoints reach its end again: after an edit only the rest of the line is read.
    CColumnIndex::Mark from;
    if (CColumnIndex* index = m_longLines.Find(line))
        from = index->BeforeOffset(step, chars, length, m_nTabWidth, length);
    return ColumnAfter(step, chars + from.offset, length - from.offset, from.column, m_nTabWidth);
}

int CTextView::GetExpandedLineLength(int line)
{
    if (!m_pExpandedLengths)
        m_pExpandedLengths = std::make_unique<CLineWidthCache>(GetLineCount());
    if (line < 0 || line >= m_pExpandedLengths->GetCount())
        return ComputeExpandedLength(line);
    const int cached = m_pExpandedLengths->Get(line);
    if (cached >= 0)
        return cached;
    const int width = ComputeExpandedLength(line);
    m_pExpandedLengths->Set(line, width);
    return width;
}

void CTextView::RecomputeExpandedLength(int line)
{
    // The changed line is measured at once rather than marked stale: the cost is that of the
    // change, and the widest line then stays known from the per-width counts.
    if (m_pExpandedLengths && line >= 0 && line < m_pExpandedLengths->GetCount())
    {
        // A long line being edited gets checkpoints: its next edits measure only near them.
        m_longLines.Get(line, GetLineLength(line));
        m_pExpandedLengths->Set(line, ComputeExpandedLength(line));
    }
}

void CTextView::ShiftExpandedLengths(int line, int newCount)
{
    if (!m_pExpandedLengths)
        return;
    CLineWidthCache& widths = *m_pExpandedLengths;
    const int delta = newCount - widths.GetCount();
    if (delta == 0 || line >= widths.GetCount())
    {
        // Not an insertion or removal of lines at `line`: forget everything from there on.
        for (int i = std::max(line, 0); i < widths.GetCount(); ++i)
            widths.Set(i, -1);
        if (widths.GetCount() != newCount)
        {
            widths.Erase(newCount, widths.GetCount() - newCount);
            widths.Insert(widths.GetCount(), newCount - widths.GetCount());
        }
        return;
    }
    // Lines were added after `line` (an insertion that split it) or lines after it were joined
    // onto it (a deletion); the lines further down only moved.
    if (delta > 0)
        widths.Insert(line + 1, delta);
    else
        widths.Erase(line + 1, -delta);
    if (delta >= kWidthsInPartsFrom)
    {
        // Very many new lines (a large paste) stay unmeasured here: the widest line is asked
        // for right after the change, and the cores measure them then.
        widths.Set(line, ComputeExpandedLength(line));
        return;
    }
    widths.SetRun(line, std::max(delta, 0) + 1, [this](int i) { return ComputeExpandedLength(i); });
}

int CTextView::GetLongestLineColumns()
{
    if (m_nLongestLineColumns == -1)
    {
        const int count = GetLineCount();
        if (!m_pExpandedLengths)
            m_pExpandedLengths = std::make_unique<CLineWidthCache>(count);
        CLineWidthCache& widths = *m_pExpandedLengths;
        // Many lines to measure (a large file just opened): the cores share them, each line
        // measured from its start; the lines left, if any, are measured here.
        if (m_pBuffer && widths.GetStaleCount() >= kWidthsInPartsFrom)
        {
            const CCharStep step = GetCharStep();
            const int tabWidth = m_nTabWidth;
            const CTextBuffer& buffer = *m_pBuffer;
            const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
            widths.FillStaleInParts(
                std::min(cores, 8u),
                [&](int first, int last, int* out)
                {
                    buffer.ForEachLine(first, last,
                                       [&](const char* chars, int length)
                                       { *out++ = ColumnAfter(step, chars, length, 0, tabWidth); });
                });
        }
        widths.FillStale([this](int line) { return ComputeExpandedLength(line); });
        m_nLongestLineColumns = widths.GetLargest();
    }
    return m_nLongestLineColumns;
}

// Tabs and conversions --------------------------------------------------------------------------

void CTextView::ExpandTabs(const char* text, int offset, int count, std::string& out)
{
    out.clear();
    if (count <= 0)
        return;
    const CCharStep step = GetCharStep();
    const int c0 = ColumnAfter(step, text, offset, 0, m_nTabWidth);
    AppendExpanded(step, text + offset, count, c0, m_nTabWidth, out);
}

int CTextView::ColumnOfChar(int line, int charIndex)
{
    const CCharStep step = GetCharStep();
    const char* chars = GetLineChars(line);
    const int length = GetLineLength(line);
    charIndex = std::clamp(charIndex, 0, length);
    CColumnIndex::Mark from;
    if (charIndex > CColumnIndex::Spacing)
        if (CColumnIndex* index = m_longLines.Get(line, length))
            from = index->BeforeOffset(step, chars, length, m_nTabWidth, charIndex);
    return ColumnAfter(step, chars + from.offset, charIndex - from.offset, from.column,
                       m_nTabWidth);
}

int CTextView::CountCharsBefore(int line, int charIndex)
{
    const CCharStep step = GetCharStep();
    const char* chars = GetLineChars(line);
    const int length = GetLineLength(line);
    charIndex = std::clamp(charIndex, 0, length);
    CColumnIndex::Mark from;
    if (step.IsUtf8() && charIndex > CColumnIndex::Spacing)
        if (CColumnIndex* index = m_longLines.Get(line, length))
            from = index->BeforeOffset(step, chars, length, m_nTabWidth, charIndex);
    return from.count +
           step.CountChars(chars + from.offset, length - from.offset, charIndex - from.offset);
}

CColumnIndex::Mark CTextView::LongLineMarkBeforeColumn(int line, int column)
{
    if (column > CColumnIndex::Spacing)
        if (CColumnIndex* index = m_longLines.Get(line, GetLineLength(line)))
            return index->BeforeColumn(GetCharStep(), GetLineChars(line), GetLineLength(line),
                                       m_nTabWidth, column);
    return CColumnIndex::Mark{};
}

void CTextView::AdjustLongLineIndexes(const ChangeContext* change, std::uint32_t flags)
{
    if (m_longLines.GetCount() == 0 || (flags & UpdateLineFlagsOnly))
        return;
    TextPos start;
    TextPos end;
    bool inserted = true;
    if (const auto* insertion = dynamic_cast<const InsertionChange*>(change))
    {
        start = insertion->m_start;
        end = insertion->m_end;
    }
    else if (const auto* deletion = dynamic_cast<const DeletionChange*>(change))
    {
        start = deletion->m_start;
        end = deletion->m_end;
        inserted = false;
    }
    else
    {
        m_longLines.Clear();
        return;
    }
    // Within one line the checkpoints after the change move with their text, so typing far
    // into a long line costs what the change costs; a change of lines keeps those before it.
    if (start.y == end.y)
    {
        const int bytes = end.x - start.x;
        m_longLines.OnLineEdit(start.y, GetCharStep(), GetLineChars(start.y),
                               GetLineLength(start.y), m_nTabWidth, start.x, inserted ? 0 : bytes,
                               inserted ? bytes : 0);
    }
    else
        m_longLines.OnEdit(start.y, start.x, inserted ? end.y - start.y : start.y - end.y);
}

int CTextView::CharAtColumn(int line, int column)
{
    const CColumnIndex::Mark from = LongLineMarkBeforeColumn(line, column);
    return from.offset + CharAtColumnIn(GetCharStep(), GetLineChars(line) + from.offset,
                                        GetLineLength(line) - from.offset, column, m_nTabWidth,
                                        from.column);
}

CPoint CTextView::TextPosToPoint(TextPos pos)
{
    CPoint pt;
    pt.y = PixelOffset(std::int64_t{RowOfLine(pos.y)} - TopRow(), GetRowHeight());
    pt.x = PixelOffset(std::int64_t{ColumnOfChar(pos.y, pos.x)} - m_nLeftColumn, GetColumnWidth()) +
           TextAreaLeft();
    return pt;
}

TextPos CTextView::PointToTextPos(CPoint pt)
{
    // In 64 bits: near the largest line or column the sum passes what an int holds.
    const std::int64_t shownRow = std::max<std::int64_t>(
        std::min<std::int64_t>(std::int64_t{TopRow()} + pt.y / GetRowHeight(), GetRowCount() - 1),
        0);
    const std::int64_t line = LineOfRow(static_cast<int>(shownRow));
    const int column = static_cast<int>(std::clamp<std::int64_t>(
        std::int64_t{m_nLeftColumn} + (std::int64_t{pt.x} - TextAreaLeft()) / GetColumnWidth(), 0,
        INT_MAX));
    const int row = static_cast<int>(line);
    const CColumnIndex::Mark from = LongLineMarkBeforeColumn(row, column);
    return TextPos(from.offset + CharUnderColumn(GetCharStep(), GetLineChars(row) + from.offset,
                                                 GetLineLength(row) - from.offset, column,
                                                 m_nTabWidth, from.column),
                   row);
}

void CTextView::RoundToCellCentre(CPoint& pt)
{
    pt.x += GetColumnWidth() / 2;
}

// Visible area ----------------------------------------------------------------------------------

int CTextView::GetVisibleRows()
{
    if (m_nVisibleRows == -1)
        m_nVisibleRows = GetClientRect().Height() / GetRowHeight();
    return m_nVisibleRows;
}

int CTextView::GetVisibleColumns()
{
    if (m_nVisibleColumns == -1)
        m_nVisibleColumns =
            std::max((GetClientRect().Width() - TextAreaLeft()) / GetColumnWidth(), 0);
    return m_nVisibleColumns;
}

int CTextView::FoldMarginWidth() const
{
    return m_bShowFoldMargin ? FoldMarginPixels : 0;
}

int CTextView::LineNumberWidth()
{
    if (!m_bShowLineNumbers)
        return 0;
    int digits = 1;
    for (int n = GetLineCount(); n >= 10; n /= 10)
        ++digits;
    return (std::max(digits, 4) + 1) * GetColumnWidth();
}

void CTextView::SetShowLineNumbers(bool bShow)
{
    if (bShow == m_bShowLineNumbers)
        return;
    m_bShowLineNumbers = bShow;
    m_nVisibleColumns = -1;
    m_nNumberWidth = bShow ? -1 : 0;
    if (IsWindow())
    {
        m_nNumberWidth = LineNumberWidth();
        UpdateHorzScrollBar(false);
        RefreshCaret();
        Invalidate(true);
    }
}

void CTextView::FollowLineNumberWidth()
{
    const int width = LineNumberWidth();
    if (width == m_nNumberWidth)
        return;
    m_nNumberWidth = width;
    m_nVisibleColumns = -1;
    if (!IsWindow())
        return;
    UpdateHorzScrollBar(false);
    RefreshCaret();
    Invalidate(false);
}
