// Go To: moving the caret to the start of a line.

#include "textview/TextView.h"

bool CTextView::JumpToLine(int line)
{
    if (!m_pBuffer)
        return false;
    const int count = m_pBuffer->GetLineCount();
    if (line >= count)
        line = count - 1;
    if (line < 0)
        return false;
    const TextPos p(0, line);
    MoveCaretTo(p);
    SetSelectionRange(p, p);
    SetAnchorPos(p);
    ScrollIntoView(p);
    return true;
}
