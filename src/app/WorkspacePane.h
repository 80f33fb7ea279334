#pragma once
// CWorkspacePane: the pane beside the documents that lists the packages and subs of the
// active document in order, with their line numbers; a click takes the user to the line.

#include <vector>

#include "framework/DockPane.h"
#include "perl/PerlOutline.h"

class CPerlView;

// One row of the pane: the line number (from 1), then the declaration; subs are indented.
std::string FormatOutlineRow(const OutlineEntry& entry);

class CWorkspacePane : public CDockPane
{
public:
    // Shows the outline of `view` (null: nothing), following its edits; cheap while nothing
    // changed.
    void ShowOutlineOf(CPerlView* view);
    CPerlView* GetView() const { return m_pView; }
    const std::vector<OutlineEntry>& GetEntries() const { return m_entries; }

    void OnRowActivated(int row, bool bActivate) override;

private:
    CPerlView* m_pView = nullptr;
    std::vector<OutlineEntry> m_entries;
};
