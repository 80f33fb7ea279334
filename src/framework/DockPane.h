#pragma once
// CDockPane: a bar holding a list of text rows in a pane beside the documents, which the user
// may dock on any side, float or close (the Workspace and Output panes). The pane keeps its
// rows; the frame's host shows them and reports the user's clicks.

#include <string>
#include <vector>

#include "framework/ControlBar.h"

class CDockPane : public CControlBar, public IDockPaneClient
{
public:
    // Made docked on the side of dockBarId (AFX_IDW_DOCKBAR_…), shown or hidden.
    bool Create(CFrameWnd* parent, UINT id, const std::string& title, UINT dockBarId,
                bool bVisible);

    // Shows the rows; nothing is sent when they are the ones shown.
    void SetRows(std::vector<std::string> rows);
    const std::vector<std::string>& GetRows() const { return m_rows; }
    // Adds rows after the shown ones, each with its mark (see PaneRowMark).
    void AppendRows(std::vector<std::string> rows, const std::vector<PaneRowMark>& marks = {});
    void SelectRow(int row);
    // Rows added at the end, each in its colour (0xFFFFFFFF: the list's own); the first
    // `count` removed.
    void AppendRows(const std::vector<std::string>& rows, const std::vector<COLORREF>& colors);
    void RemoveFirstRows(std::size_t count);
    void ShowInputField(bool bShow, const std::string& hint = {});
    // Rows shown dimmed, one flag per row; nothing is sent when they are the ones shown.
    void SetDimmedRows(std::vector<bool> dimmed);
    // The keyboard focus in the pane's list (false while it is hidden), or whether it is there.
    bool Focus();
    bool HasFocus() const;

    // The place and visibility, to keep between runs; empty without a host.
    std::string SavePlace() const;
    bool RestorePlace(const std::string& place);

    void OnUpdateCmdUI(CFrameWnd* target) override { (void)target; }
    void OnPaneRowActivated(int row, bool bActivate) override;
    // Escape in the pane: the focus goes back to the document.
    void OnPaneEscape() override;
    // A row clicked (bActivate false) or double-clicked or given Enter (true).
    virtual void OnRowActivated(int row, bool bActivate)
    {
        (void)row;
        (void)bActivate;
    }

private:
    std::vector<std::string> m_rows;
    std::vector<bool> m_dimmed;
};
