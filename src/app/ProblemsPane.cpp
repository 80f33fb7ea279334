/*
 * Fills a docked list with problems and leads from a chosen row back to its document. Follow picks
 * the views, compares them with what was listed last and, when something differs, rebuilds m_rows
 * together with the display texts. Row i on screen and m_rows[i] must describe the same problem,
 * because OnRowActivated looks it up by index.
 */
#include "app/ProblemsPane.h"

#include "perl/PerlDoc.h"
#include "perl/PerlView.h"

std::string CProblemsPane::FormatRow(const Problem& problem, const std::string& file)
{
    std::string row;
    if (!file.empty())
        row = file + "  ";
    row += problem.severity == ProblemSeverity::Error ? "Error    " : "Warning  ";
    row += std::to_string(problem.line + 1) + "  " + problem.message + "  (" +
           ProblemSourceName(problem.source) + ")";
    return row;
}

void CProblemsPane::Follow(CPerlView* active, bool all)
{
    std::vector<CPerlView*> views;
    if (all)
        ForEachPerlDoc(
            [&](CPerlDoc& doc)
            {
                for (CView* v : doc.GetViews())
                    if (auto* view = dynamic_cast<CPerlView*>(v))
                    {
                        // The active window's view when it shows this document.
                        views.push_back(active && active->GetDocument() == &doc ? active : view);
                        // One view stands for the document; going on would list its problems once
                        // per view.
                        break;
                    }
            });
    else if (active)
        views.push_back(active);
    std::vector<std::pair<const CPerlView*, unsigned>> source;
    for (CPerlView* view : views)
        source.emplace_back(view, view->GetProblemsGeneration());
    // Generations are compared instead of the problems themselves. m_bFollowed lets the first call
    // through even when there are no views and both lists are empty.
    if (m_bFollowed && source == m_source && all == m_bAll)
        return;
    m_bFollowed = true;
    m_source = std::move(source);
    m_bAll = all;
    m_rows.clear();
    std::vector<std::string> texts;
    for (CPerlView* view : views)
    {
        CPerlDoc* doc = view->GetDocument();
        const std::string file = all && doc ? doc->GetTitle() : std::string();
        for (const Problem& p : view->GetProblems())
        {
            m_rows.push_back(Row{doc, p});
            texts.push_back(FormatRow(p, file));
        }
    }
    SetRows(std::move(texts));
}

void CProblemsPane::OnRowActivated(int row, bool bActivate)
{
    if (!bActivate || row < 0 || static_cast<std::size_t>(row) >= m_rows.size())
        return;
    // A copy: the jump may change the rows.
    const Row r = m_rows[static_cast<std::size_t>(row)];
    if (m_onJump)
        m_onJump(r.doc, r.problem);
}
