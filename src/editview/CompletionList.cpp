/*
 * Keeps a list of candidate strings in a pop-up window and draws it row by row. Show stores the
 * items and makes the window on the first call; later calls refill and move the same window until
 * Close destroys it. The selected index and the index of the top row tie the rest together: moving
 * the selection adjusts the top row, painting starts from it, and a click is turned back into an
 * index with the same row arithmetic. Changes only invalidate the window, and OnPaint then draws
 * the whole of it.
 */
#include "editview/CompletionList.h"

#include <algorithm>

#include "platform/PopupWindow.h"

namespace
{
constexpr COLORREF kBack = RGB(255, 255, 255);
constexpr COLORREF kText = RGB(0, 0, 0);
constexpr COLORREF kSelectedBack = RGB(38, 79, 120);
constexpr COLORREF kSelectedText = RGB(255, 255, 255);
constexpr COLORREF kBorder = RGB(128, 128, 128);
constexpr int kPadding = 4;
} // namespace

CCompletionList::~CCompletionList()
{
    Close();
}

bool CCompletionList::Show(CWnd* owner, std::vector<std::string> items, CPoint at, int rowHeight,
                           int charWidth, int flipBy, CFont* font, bool utf8)
{
    IPopupWindows* popups = PopupWindows();
    if (!popups || items.empty())
        return false;
    // Both indices restart with the new items; kept from a longer list, they could point past the
    // end of this one.
    m_items = std::move(items);
    m_nSelected = 0;
    m_nTop = 0;
    m_nRowHeight = std::max(rowHeight, 1);
    m_pFont = font;
    m_bUtf8 = utf8;
    // The width is counted in bytes and held between 8 and 60 characters, so at a charWidth of 7
    // it runs from 66 to 430 pixels, padding and border included. Longer items are clipped when
    // painted.
    std::size_t longest = 8;
    for (const std::string& item : m_items)
        longest = std::max(longest, item.size());
    longest = std::min<std::size_t>(longest, 60);
    const int rows = std::min<int>(MaxRows, static_cast<int>(m_items.size()));
    const CSize size(static_cast<int>(longest) * std::max(charWidth, 1) + 2 * kPadding + 2,
                     rows * m_nRowHeight + 2);
    if (!m_bShown)
    {
        if (!popups->CreatePopup(*this, owner, size))
            return false;
        m_bShown = true;
    }
    popups->PlacePopup(*this, CRect(at.x, at.y, at.x + size.cx, at.y + size.cy), flipBy);
    Invalidate(false);
    return true;
}

void CCompletionList::Close()
{
    if (!m_bShown)
        return;
    // Cleared before the window goes, so a Close reached again during DestroyPopup returns at
    // once.
    m_bShown = false;
    if (IPopupWindows* popups = PopupWindows())
        popups->DestroyPopup(*this);
}

bool CCompletionList::MoveSelectionByKey(int vk)
{
    switch (vk)
    {
    case VK_UP:
        MoveSelection(-1);
        return true;
    case VK_DOWN:
        MoveSelection(1);
        return true;
    case VK_PRIOR:
        MoveSelection(-MaxRows);
        return true;
    case VK_NEXT:
        MoveSelection(MaxRows);
        return true;
    default:
        return false;
    }
}

void CCompletionList::MoveSelection(int delta)
{
    if (m_items.empty())
        return;
    const int last = static_cast<int>(m_items.size()) - 1;
    m_nSelected = std::clamp(m_nSelected + delta, 0, last);
    // Scrolls no further than needed: with the top at 0, moving from item 9 to 10 makes the top 1,
    // and items 1 to 10 show.
    if (m_nSelected < m_nTop)
        m_nTop = m_nSelected;
    else if (m_nSelected >= m_nTop + MaxRows)
        m_nTop = m_nSelected - MaxRows + 1;
    Invalidate(false);
}

void CCompletionList::OnLButtonDown(UINT flags, CPoint pt)
{
    (void)flags;
    // The 1 is the border. With rows of 16 and item 3 on top, y = 20 gives 19 / 16 = 1, so item 4.
    // Division rounds towards zero, so y = 0 would also hit the top row without the test of pt.y
    // below.
    const int item = m_nTop + (pt.y - 1) / m_nRowHeight;
    if (pt.y < 1 || item < 0 || item >= static_cast<int>(m_items.size()) ||
        item >= m_nTop + MaxRows)
        return;
    m_nSelected = item;
    Invalidate(false);
    if (onChosen)
        onChosen(item); // may close the list
}

bool CCompletionList::OnEraseBkgnd(CDC* dc)
{
    (void)dc;
    return true; // OnPaint covers every pixel
}

void CCompletionList::OnPaint(CDC* dc)
{
    if (!dc)
        return;
    const CRect client = GetClientRect();
    // The whole area gets the border colour, and the fill one pixel further in leaves a frame of
    // it.
    dc->FillSolidRect(client, kBorder);
    const CRect inside(client.left + 1, client.top + 1, client.right - 1, client.bottom - 1);
    dc->FillSolidRect(inside, kBack);
    CFont* old = dc->SelectFont(m_pFont);
    dc->SetTextUtf8(m_bUtf8);
    const int count = static_cast<int>(m_items.size());
    for (int i = m_nTop; i < count && i < m_nTop + MaxRows; ++i)
    {
        const CRect row(inside.left, inside.top + (i - m_nTop) * m_nRowHeight, inside.right,
                        inside.top + (i - m_nTop + 1) * m_nRowHeight);
        const bool selected = i == m_nSelected;
        dc->FillSolidRect(row, selected ? kSelectedBack : kBack);
        dc->SetBkColor(selected ? kSelectedBack : kBack);
        dc->SetTextColor(selected ? kSelectedText : kText);
        const std::string& item = m_items[static_cast<std::size_t>(i)];
        dc->ExtTextOut(row.left + kPadding, row.top, ETO_CLIPPED, &row, item.data(),
                       static_cast<int>(item.size()));
    }
    dc->SelectFont(old);
}
