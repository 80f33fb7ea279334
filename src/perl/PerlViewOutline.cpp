// The outline of the view's text, kept per line and brought up to date when asked, so that
// following edits reads only what changed.

#include "perl/PerlView.h"

#include <algorithm>

void CPerlView::OnTextChange(ITextBufferListener* source, ChangeContext* change,
                             std::uint32_t flags, int line)
{
    CEditView::OnTextChange(source, change, flags, line);
    if (flags & UpdateLineFlagsOnly)
        return;
    m_bOutlineStale = true;
    const auto forget = [this](int from, int to)
    {
        const int count = static_cast<int>(m_outlineLines.size());
        for (int i = std::max(from, 0); i <= to && i < count; ++i)
            m_outlineLines[static_cast<std::size_t>(i)] = OutlineLine();
    };
    if (flags & UpdateWholeText)
    {
        m_outlineLines.clear();
        return;
    }
    if (const auto* ins = dynamic_cast<const InsertionChange*>(change))
    {
        const int added = ins->m_end.y - ins->m_start.y;
        if (added > 0 && ins->m_start.y < static_cast<int>(m_outlineLines.size()))
            m_outlineLines.insert(m_outlineLines.begin() + ins->m_start.y + 1,
                                  static_cast<std::size_t>(added), OutlineLine());
        forget(ins->m_start.y, ins->m_end.y);
    }
    else if (const auto* del = dynamic_cast<const DeletionChange*>(change))
    {
        const int removed = del->m_end.y - del->m_start.y;
        const int count = static_cast<int>(m_outlineLines.size());
        if (removed > 0 && del->m_end.y < count)
            m_outlineLines.erase(m_outlineLines.begin() + del->m_start.y + 1,
                                 m_outlineLines.begin() + del->m_end.y + 1);
        forget(del->m_start.y, del->m_start.y);
    }
    else
        forget(line, line);
    // Anything the change objects did not explain starts over.
    if (static_cast<int>(m_outlineLines.size()) != GetLineCount())
        m_outlineLines.clear();
}

const std::vector<OutlineEntry>& CPerlView::GetOutline()
{
    const int lineCount = GetLineCount();
    if (static_cast<int>(m_outlineLines.size()) != lineCount)
    {
        m_outlineLines.assign(static_cast<std::size_t>(lineCount), OutlineLine());
        m_bOutlineStale = true;
    }
    if (!m_bOutlineStale)
        return m_outline;
    m_bOutlineStale = false;
    m_nCodeMaskLine = -1;
    bool read = false;
    m_outline.clear();
    for (int i = 0; i < lineCount; ++i)
    {
        OutlineLine& entry = m_outlineLines[static_cast<std::size_t>(i)];
        if (!entry.bKnown)
        {
            entry.bKnown = true;
            entry.bCandidate = MayDeclareOutline(GetLineChars(i), GetLineLength(i));
            entry.bStateKnown = false;
            read = true;
        }
        if (!entry.bCandidate)
            continue;
        // A line above may have opened or closed a string or POD: the state it starts in says.
        const ParseCookie start = GetLineEndCookie(i - 1);
        if (!entry.bStateKnown || entry.start != start)
        {
            const std::vector<unsigned char>& mask = CodeMaskOfLine(i);
            entry.bFound = FindOutlineDeclaration(GetLineChars(i), GetLineLength(i), mask.data(),
                                                  entry.bPackage, entry.name);
            entry.start = start;
            entry.bStateKnown = true;
            read = true;
        }
        if (entry.bFound)
            m_outline.push_back({i, entry.bPackage, entry.name});
    }
    if (read)
        ++m_nOutlineLinesRead;
    return m_outline;
}
