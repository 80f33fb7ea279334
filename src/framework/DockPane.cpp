/*
 * Keeps a pane's rows and dimming flags and passes each change to the frame's host, which
 * addresses the pane by m_nID. Create must succeed first for anything to be shown; without a host,
 * row and dimming changes are still stored, while selection, focus and input field requests do
 * nothing. Clicks and Escape come back from the host through the OnPane methods.
 */
#include "framework/DockPane.h"

#include <algorithm>

#include "framework/Frame.h"
#include "framework/View.h"

bool CDockPane::Create(CFrameWnd* parent, UINT id, const std::string& title, UINT dockBarId,
                       bool bVisible)
{
    if (!CreateBar(parent, WS_CHILD | (bVisible ? WS_VISIBLE : 0), id))
        return false;
    // CreateBar has to come first, because the host is used here without a null test. Passing this
    // makes the pane the client that receives the host's reports.
    if (!GetFrameHost()->CreateDockPane(id, title, dockBarId, bVisible, this))
    {
        // Undoes the attachment made by CreateBar, so a failed pane does not stay tied to the
        // frame.
        DetachFromFrame();
        return false;
    }
    return true;
}

void CDockPane::SetRows(std::vector<std::string> rows)
{
    if (rows == m_rows)
        return;
    m_rows = std::move(rows);
    if (IFrameHost* host = GetFrameHost())
        host->SetDockPaneRows(m_nID, m_rows);
}

void CDockPane::AppendRows(const std::vector<std::string>& rows,
                           const std::vector<COLORREF>& colors)
{
    if (rows.empty())
        return;
    m_rows.insert(m_rows.end(), rows.begin(), rows.end());
    if (IFrameHost* host = GetFrameHost())
        host->AppendDockPaneRows(m_nID, rows, colors);
}

void CDockPane::RemoveFirstRows(std::size_t count)
{
    // Asking for 5 of 3 rows removes 3, and the host is told 3, so both sides drop the same
    // number.
    count = std::min(count, m_rows.size());
    if (count == 0)
        return;
    m_rows.erase(m_rows.begin(), m_rows.begin() + static_cast<std::ptrdiff_t>(count));
    if (IFrameHost* host = GetFrameHost())
        host->RemoveDockPaneRows(m_nID, static_cast<int>(count));
}

void CDockPane::ShowInputField(bool bShow, const std::string& hint)
{
    if (IFrameHost* host = GetFrameHost())
        host->ShowDockPaneInput(m_nID, bShow, hint);
}

void CDockPane::SetDimmedRows(std::vector<bool> dimmed)
{
    if (dimmed == m_dimmed)
        return;
    m_dimmed = std::move(dimmed);
    if (IFrameHost* host = GetFrameHost())
        host->SetDockPaneDimmedRows(m_nID, m_dimmed);
}

void CDockPane::AppendRows(std::vector<std::string> rows, const std::vector<PaneRowMark>& marks)
{
    if (rows.empty())
        return;
    // The host must get the rows before they are moved into m_rows, since moved-from strings have
    // no dependable content.
    if (IFrameHost* host = GetFrameHost())
        host->AppendDockPaneRows(m_nID, rows, marks);
    m_rows.insert(m_rows.end(), std::make_move_iterator(rows.begin()),
                  std::make_move_iterator(rows.end()));
}

void CDockPane::SelectRow(int row)
{
    if (IFrameHost* host = GetFrameHost())
        host->SelectDockPaneRow(m_nID, row);
}

bool CDockPane::Focus()
{
    IFrameHost* host = GetFrameHost();
    return host && host->FocusDockPane(m_nID);
}

bool CDockPane::HasFocus() const
{
    IFrameHost* host = GetFrameHost();
    return host && host->FocusedDockPane() == m_nID;
}

void CDockPane::OnPaneEscape()
{
    // Without a frame or an active view the focus stays where it is.
    if (m_pFrame)
        if (CView* view = m_pFrame->GetActiveView())
            view->SetFocus();
}

std::string CDockPane::SavePlace() const
{
    IFrameHost* host = GetFrameHost();
    return host ? host->SaveDockPanePlace(m_nID) : std::string();
}

bool CDockPane::RestorePlace(const std::string& place)
{
    IFrameHost* host = GetFrameHost();
    // SavePlace gives an empty string when there is no host; such a place is refused here rather
    // than sent on.
    return host && !place.empty() && host->RestoreDockPanePlace(m_nID, place);
}

void CDockPane::OnPaneRowActivated(int row, bool bActivate)
{
    // Drops an index that no longer fits the rows: with 3 rows only 0 to 2 reach OnRowActivated.
    if (row >= 0 && row < static_cast<int>(m_rows.size()))
        OnRowActivated(row, bActivate);
}
