// Folding in the Perl view: the regions come from the outline's reading of the text, which
// reads again only the lines that changed; a scan runs once typing pauses, and before a fold
// command.

#include "perl/PerlView.h"

#include <algorithm>
#include <climits>

#include "perl/EditorSettings.h"

namespace
{
CTextView::FoldRegion ToRegion(const PerlFoldRegion& r)
{
    return CTextView::FoldRegion{r.header, r.last, r.kind == PerlFoldKind::Block};
}
} // namespace

void CPerlView::ScheduleFoldScan(int line)
{
    m_nFoldsValidBefore = std::min(m_nFoldsValidBefore, std::max(line, 0));
    if ((GetShowFoldMargin() || !GetFolds().empty()) && IsWindow())
        SetTimer(IDT_FOLD_SCAN, FoldScanDelayMs);
}

bool CPerlView::OnFoldTimer(UINT id)
{
    if (id != IDT_FOLD_SCAN)
        return false;
    KillTimer(id);
    UpdateFoldRegions();
    return true;
}

const std::vector<PerlFoldRegion>& CPerlView::GetPerlFoldRegions()
{
    UpdateFoldRegions();
    return m_foldRegions;
}

void CPerlView::UpdateFoldRegions()
{
    if (m_nFoldsValidBefore >= GetLineCount())
        return;
    // Rows drawn while the regions were stale show no boxes from that line on: they are
    // drawn again even when the regions came out the same.
    const bool wasStale = m_nFoldsValidBefore < GetLineCount();
    const std::vector<PerlFoldRegion> before = m_foldRegions;
    // The outline's update reads the lines that changed; the regions then come from every
    // line's summary, without reading any line again.
    GetOutline();
    m_outlineLines.ForEach([&](std::size_t, OutlineLine& entry)
                           { m_foldBuilder.AddLine(entry.start, entry.end, entry.fold); });
    m_foldBuilder.Finish(m_foldRegions);
    m_foldReach.resize(m_foldRegions.size());
    int reach = -1;
    for (std::size_t r = 0; r < m_foldRegions.size(); ++r)
        m_foldReach[r] = reach = std::max(reach, m_foldRegions[r].last);
    m_nFoldsValidBefore = GetLineCount();
    CheckFoldsAgainstRegions();
    if ((wasStale || before != m_foldRegions) && IsWindow() && GetShowFoldMargin())
    {
        // Only the margin's strip shows the regions.
        const int left = MarginWidth() + LineNumberWidth();
        const CRect client = GetClientRect();
        const CRect strip(left, client.top, left + FoldMarginWidth(), client.bottom);
        InvalidateRect(&strip, false);
    }
}

bool CPerlView::GetFoldRegionAt(int line, FoldRegion& out)
{
    if (line < 0 || line >= m_nFoldsValidBefore)
        return false;
    const auto it = std::lower_bound(m_foldRegions.begin(), m_foldRegions.end(), line,
                                     [](const PerlFoldRegion& r, int l) { return r.header < l; });
    if (it == m_foldRegions.end() || it->header != line)
        return false;
    out = ToRegion(*it);
    return true;
}

bool CPerlView::GetFoldRegionAround(int line, FoldRegion& out)
{
    if (line < 0 || line >= m_nFoldsValidBefore)
        return false;
    // Regions nest, so the nearest header at or above the line whose region reaches it is the
    // innermost one.
    auto it = std::upper_bound(m_foldRegions.begin(), m_foldRegions.end(), line,
                               [](int l, const PerlFoldRegion& r) { return l < r.header; });
    while (it != m_foldRegions.begin())
    {
        --it;
        if (m_foldReach[static_cast<std::size_t>(it - m_foldRegions.begin())] < line)
            return false;
        if (it->last >= line)
        {
            out = ToRegion(*it);
            return true;
        }
    }
    return false;
}

void CPerlView::GetFoldAllRegions(std::vector<FoldRegion>& out)
{
    out.clear();
    for (const PerlFoldRegion& r : m_foldRegions)
        if (r.kind == PerlFoldKind::Pod || (r.kind == PerlFoldKind::Block && r.bSub))
            out.push_back(ToRegion(r));
}

void CPerlView::FoldAllPod()
{
    std::vector<FoldRange> pod;
    for (const PerlFoldRegion& r : GetPerlFoldRegions())
        if (r.kind == PerlFoldKind::Pod)
            pod.push_back(FoldRange{r.header, r.last});
    if (m_foldMap.FoldMany(pod))
        AfterFoldsChanged();
}

void CPerlView::OnFold()
{
    FoldAtCaret();
}

void CPerlView::OnUnfold()
{
    UnfoldAtCaret();
}

void CPerlView::OnFoldAll()
{
    FoldAll();
}

void CPerlView::OnUnfoldAll()
{
    UnfoldAll();
}

void CPerlView::OnFoldAllPod()
{
    FoldAllPod();
}

void CPerlView::OnUpdateFoldCommand(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(true);
}

void CPerlView::OnViewFoldMargin()
{
    EditorSettings settings = EditorSettings::Read();
    settings.foldMargin = !settings.foldMargin;
    settings.Write();
    ApplyStoredSettingsToAll();
}

void CPerlView::OnUpdateViewFoldMargin(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(true);
    pCmdUI->SetCheck(GetShowFoldMargin() ? 1 : 0);
}
