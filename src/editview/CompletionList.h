#pragma once
// The list Complete Word shows under the caret: a pop-up that never takes the focus. The view
// keeps the keyboard and moves the selection, and the list only shows the candidates, the
// selected one marked, scrolled so that it is in sight.

#include <functional>
#include <string>
#include <vector>

#include "framework/Wnd.h"
#include "platform/Gdi.h"

class CCompletionList : public CWnd
{
public:
    static constexpr int MaxRows = 10;

    CCompletionList() = default;
    ~CCompletionList() override;

    // Shows the list (made on the first call) with `items`, the first one selected, its client
    // area at `at` (screen coordinates) with rows of rowHeight and room for the longest item
    // at charWidth per character; flipBy as IPopupWindows::PlacePopup takes it. False when no
    // pop-up can be made.
    bool Show(CWnd* owner, std::vector<std::string> items, CPoint at, int rowHeight, int charWidth,
              int flipBy, CFont* font, bool utf8);
    void Close();
    bool IsShown() const { return m_bShown; }

    const std::vector<std::string>& GetItems() const { return m_items; }
    int GetSelected() const { return m_nSelected; }
    int GetTopItem() const { return m_nTop; }
    // By `delta` items, stopping at the first and the last.
    void MoveSelection(int delta);
    // Up, Down, Page Up or Page Down moves the selection by one or a page: true; any other key
    // leaves it.
    bool MoveSelectionByKey(int vk);

    bool OnEraseBkgnd(CDC* dc) override;
    void OnPaint(CDC* dc) override;
    // A click on an item chooses it: it is selected and onChosen is told its index.
    void OnLButtonDown(UINT flags, CPoint pt) override;
    std::function<void(int)> onChosen;

private:
    std::vector<std::string> m_items;
    int m_nSelected = 0;
    int m_nTop = 0;
    int m_nRowHeight = 16;
    CFont* m_pFont = nullptr; // the view's, which outlives the list
    bool m_bUtf8 = true;
    bool m_bShown = false;
};
