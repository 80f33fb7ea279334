/*
 * Lists a Perl view's packages and subs as text rows and jumps to the line of an activated row.
 * ShowOutlineOf keeps m_entries in step with the rows, so a row number indexes it directly.
 */
#include "app/WorkspacePane.h"

#include <cstdio>

#include "framework/Frame.h"
#include "perl/PerlView.h"

std::string FormatOutlineRow(const OutlineEntry& entry)
{
    char number[16];
    // entry.line counts from 0 and the row from 1: 41 is shown as 42, padded to six places.
    std::snprintf(number, sizeof number, "%6d  ", entry.line + 1);
    return number + std::string(entry.bPackage ? "package " : "    sub ") + entry.name;
}

void CWorkspacePane::ShowOutlineOf(CPerlView* view)
{
    m_pView = view;
    if (!view)
    {
        m_entries.clear();
        SetRows({});
        return;
    }
    const std::vector<OutlineEntry>& outline = view->GetOutline();
    // An unchanged outline leaves the rows as they are.
    if (outline == m_entries && GetRows().size() == outline.size())
        return;
    m_entries = outline;
    std::vector<std::string> rows;
    rows.reserve(m_entries.size());
    for (const OutlineEntry& entry : m_entries)
        rows.push_back(FormatOutlineRow(entry));
    SetRows(std::move(rows));
}

void CWorkspacePane::OnRowActivated(int row, bool bActivate)
{
    (void)bActivate;
    // Only the active view's outline is shown; a view closed since is not touched.
    if (!m_pView || !m_pFrame || m_pFrame->GetActiveView() != m_pView || row < 0 ||
        row >= static_cast<int>(m_entries.size()))
        return;
    m_pView->JumpToLine(m_entries[static_cast<std::size_t>(row)].line);
    m_pView->SetFocus();
}
