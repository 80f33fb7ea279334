// Go To: moving the caret to the start of a line.

#include "textview/TextView.h"

#include <algorithm>

// Moves the caret, anchor, selection and scroll position to places given by the caller, after
// fitting them to the current text; both methods return false and change nothing when there is no
// buffer or no line.
bool CTextView::RestorePlace(TextPos caret, TextPos anchor, TextPos selStart, TextPos selEnd,
                             int topLine, int leftColumn)
{
    if (!m_pBuffer)
        return false;
    const int count = m_pBuffer->GetLineCount();
    if (count <= 0)
        return false;
    const auto clamp = [&](TextPos p)
    {
        // The line is clamped first, because its length bounds x.
        p.y = std::clamp(p.y, 0, count - 1);
        p.x = SnapToChar(p.y, std::clamp(p.x, 0, GetLineLength(p.y)));
        return p;
    };
    caret = clamp(caret);
    SetSelectionRange(clamp(selStart), clamp(selEnd));
    SetAnchorPos(clamp(anchor));
    MoveCaretTo(caret);
    ScrollVertTo(std::clamp(topLine, 0, count - 1), true);
    ScrollHorzTo(std::max(leftColumn, 0), true);
    ScrollIntoView(caret);
    return true;
}

bool CTextView::JumpToLine(int line)
{
    if (!m_pBuffer)
        return false;
    const int count = m_pBuffer->GetLineCount();
    if (line >= count)
        line = count - 1;
    if (line < 0)
        return false;
    if (line != m_posCaret.y)
        OnCaretJump(m_posCaret);
    const TextPos p(0, line);
    MoveCaretTo(p);
    SetSelectionRange(p, p);
    SetAnchorPos(p);
    ScrollIntoView(p);
    return true;
}
