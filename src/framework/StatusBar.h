#pragma once
// CStatusBar: panes along the bottom of the frame. The message pane (id 0) shows the idle
// text "Ready" or the prompt of the highlighted command; the others show what their update
// handlers set, and are empty while disabled (nothing answers them).

#include <string>
#include <vector>

#include "framework/ControlBar.h"

constexpr UINT SBPS_NORMAL = 0x0000;
constexpr UINT SBPS_NOBORDERS = 0x0100;
constexpr UINT SBPS_POPOUT = 0x0200;
constexpr UINT SBPS_DISABLED = 0x04000000;
constexpr UINT SBPS_STRETCH = 0x08000000;

class CStatusBar : public CControlBar
{
public:
    bool Create(CFrameWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                UINT id = AFX_IDW_STATUS_BAR);
    // Panes from left to right; a pane's string (same id) sizes it. False before Create.
    bool SetIndicators(const UINT* ids, int count);

    int GetCount() const { return static_cast<int>(m_panes.size()); }
    UINT GetItemID(int index) const;
    int CommandToIndex(UINT id) const; // -1 when there is no such pane
    bool SetPaneText(int index, const std::string& text);
    std::string GetPaneText(int index) const;
    UINT GetPaneStyle(int index) const;
    void SetPaneStyle(int index, UINT style);

    void OnUpdateCmdUI(CFrameWnd* target) override;

private:
    struct Pane
    {
        UINT id = 0;
        UINT style = 0;
        std::string text;
        bool bShown = false;
        std::string shownText;
        bool bShownEnabled = true;
    };
    void ShowPane(int index);

    std::vector<Pane> m_panes;
};
