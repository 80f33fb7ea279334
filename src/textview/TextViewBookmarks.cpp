// Bookmarks: ten numbered ones and any number of plain ones, kept as flags of the buffer's
// lines so that every view of a document shows them and they move with their lines. The
// buffer answers every search from its short list of flagged lines.

#include "textview/TextView.h"

#include "resources/CommandIds.h"

// Turns the bookmark commands into flag changes on the buffer's lines and into caret jumps. The
// On... handlers only pass the command on, and the methods they call do the work on the caret's
// line or through a flag search in the buffer. Without a buffer these methods change no flags.
// GetBookmarks and SetBookmarks carry the same flags out to plain lists and back in.
// m_bAnyBookmark remembers whether a plain bookmark was found, so the methods here that change
// plain ones also refresh it.
void CTextView::OnToggleNumberedBookmark(UINT id)
{
    // The digit is the id's distance from the first id of the range; ToggleNumberedBookmark drops
    // anything outside 0 to 9.
    ToggleNumberedBookmark(static_cast<int>(id - ID_TOGGLE_NUMBERED_BOOKMARK_FIRST));
}

void CTextView::OnGoToNumberedBookmark(UINT id)
{
    GoToNumberedBookmark(static_cast<int>(id - ID_GOTO_NUMBERED_BOOKMARK_FIRST));
}

void CTextView::OnClearNumberedBookmarks()
{
    ClearNumberedBookmarks();
}

void CTextView::OnToggleBookmark()
{
    ToggleBookmark();
}

void CTextView::OnNextBookmark()
{
    GoToNextBookmark();
}

void CTextView::OnPrevBookmark()
{
    GoToPrevBookmark();
}

void CTextView::OnClearAllBookmarks()
{
    ClearAllBookmarks();
}

void CTextView::OnUpdateBookmarkJumps(CCmdUI* pCmdUI)
{
    // Only plain bookmarks count here; a document with numbered ones alone does not set this flag.
    pCmdUI->Enable(m_bAnyBookmark);
}

void CTextView::ToggleNumberedBookmark(int n)
{
    if (!m_pBuffer || n < 0 || n > 9)
        return;
    const int line = m_posCaret.y;
    const std::uint32_t bit = LineDigitBookmark(n);
    // The new state is the opposite of the line's present bit, so the same digit pressed again on
    // its line takes the bookmark off.
    m_pBuffer->ChangeLineFlag(line, bit, !(m_pBuffer->GetLineFlags(line) & bit), true);
}

void CTextView::GoToNumberedBookmark(int n)
{
    if (!m_pBuffer || n < 0 || n > 9)
        return;
    const int line = m_pBuffer->LineHavingFlag(LineDigitBookmark(n));
    if (line >= 0)
        JumpToLine(line);
}

void CTextView::ClearNumberedBookmarks()
{
    if (!m_pBuffer)
        return;
    for (int n = 0; n <= 9; ++n)
    {
        const int line = m_pBuffer->LineHavingFlag(LineDigitBookmark(n));
        if (line >= 0)
            m_pBuffer->ChangeLineFlag(line, LineDigitBookmark(n), false, true);
    }
}

void CTextView::ToggleBookmark()
{
    if (!m_pBuffer)
        return;
    const int line = m_posCaret.y;
    m_pBuffer->ChangeLineFlag(line, LinePlainBookmark,
                              !(m_pBuffer->GetLineFlags(line) & LinePlainBookmark), false);
    m_bAnyBookmark = m_pBuffer->LineHavingFlag(LinePlainBookmark) >= 0;
}

void CTextView::GoToNextBookmark()
{
    if (!m_pBuffer)
        return;
    const int line = m_pBuffer->NextBookmarkedLine(m_posCaret.y);
    if (line >= 0)
        JumpToLine(line);
}

void CTextView::GoToPrevBookmark()
{
    if (!m_pBuffer)
        return;
    const int line = m_pBuffer->PrevBookmarkedLine(m_posCaret.y);
    if (line >= 0)
        JumpToLine(line);
}

void CTextView::ClearAllBookmarks()
{
    if (!m_pBuffer)
        return;
    // Line by line from the top, as a walk over every line would clear them, but found
    // through the buffer's list of flagged lines.
    for (int line = m_pBuffer->LineHavingFlag(LinePlainBookmark); line >= 0;
         line = m_pBuffer->LineHavingFlag(LinePlainBookmark))
        m_pBuffer->ChangeLineFlag(line, LinePlainBookmark, false, true);
    m_bAnyBookmark = false;
}

void CTextView::GetBookmarks(std::vector<int>& plain, std::array<int, 10>& numbered) const
{
    // Both results are reset before the buffer is looked at, so without one the caller gets an
    // empty list and ten times -1.
    plain.clear();
    numbered.fill(-1);
    if (!m_pBuffer)
        return;
    const int count = m_pBuffer->GetLineCount();
    for (int line = 0; line < count; ++line)
    {
        const std::uint32_t flags = m_pBuffer->GetLineFlags(line);
        if (!(flags & LineAnyBookmark))
            continue;
        // A line can carry a plain bookmark and several digits at once, and is then reported under
        // each.
        if (flags & LinePlainBookmark)
            plain.push_back(line);
        for (int n = 0; n < 10; ++n)
            if (flags & LineDigitBookmark(n))
                numbered[static_cast<std::size_t>(n)] = line;
    }
}

void CTextView::SetBookmarks(const std::vector<int>& plain, const std::array<int, 10>& numbered)
{
    if (!m_pBuffer)
        return;
    // Positions may come from a longer text: with 20 lines, 25 is skipped, as is the -1 of an
    // unused digit.
    const int count = m_pBuffer->GetLineCount();
    for (const int line : plain)
        if (line >= 0 && line < count)
            m_pBuffer->ChangeLineFlag(line, LinePlainBookmark, true, false);
    for (int n = 0; n < 10; ++n)
        if (const int line = numbered[static_cast<std::size_t>(n)]; line >= 0 && line < count)
            m_pBuffer->ChangeLineFlag(line, LineDigitBookmark(n), true, true);
    // The buffer is asked, not the list, since entries may have been skipped and earlier bookmarks
    // are not cleared first.
    m_bAnyBookmark = m_pBuffer->LineHavingFlag(LinePlainBookmark) >= 0;
}
