#pragma once
// CToolBar: a row of buttons, one per command, loaded from a toolbar resource. The buttons
// share their command's state with the menu items; tooltips are the second field of the
// command's prompt. CCoolMenuManager gives menu items the image of their button.

#include <vector>

#include "framework/ControlBar.h"

class CToolBar : public CControlBar
{
public:
    bool Create(CFrameWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP,
                UINT id = AFX_IDW_TOOLBAR);
    // Buttons and images of toolbar resource id; false when it is missing or the bar has
    // not been created.
    bool LoadToolBar(UINT id);

    int GetCount() const { return static_cast<int>(m_buttons.size()); }
    UINT GetItemID(int index) const;
    int CommandToIndex(UINT id) const;
    const std::vector<UINT>& GetButtons() const { return m_buttons; }

    void OnUpdateCmdUI(CFrameWnd* target) override;

private:
    std::vector<UINT> m_buttons;
};

class CFlatToolBar : public CToolBar
{
};

class CToolBarEx : public CFlatToolBar
{
};

// Menu items show the image of the toolbar button with the same command: the backend's
// menu items and buttons share one action per command, so installing it only checks that
// the toolbar's images are there.
class CCoolMenuManager
{
public:
    void Install(CFrameWnd* frame) { m_pFrame = frame; }
    bool LoadToolbar(UINT id);

private:
    CFrameWnd* m_pFrame = nullptr;
};
