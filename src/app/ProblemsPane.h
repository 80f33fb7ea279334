#pragma once
// CProblemsPane: the pane under the documents that lists the problems of the active document,
// or of every open one: severity, line, message and who found it. A double-click or Enter
// goes to the problem.

#include <functional>
#include <string>
#include <vector>

#include "framework/DockPane.h"
#include "perl/PerlProblems.h"

class CDocument;
class CPerlView;

// Settings/ProblemsPane: where the pane is and whether it shows; Settings/ProblemsAllDocuments:
// whether it lists every open document's problems (0 or 1).
constexpr const char* kProblemsPaneEntry = "ProblemsPane";
constexpr const char* kProblemsAllDocumentsEntry = "ProblemsAllDocuments";

class CProblemsPane : public CDockPane
{
public:
    struct Row
    {
        const CDocument* doc = nullptr;
        Problem problem;
    };

    // Lists the problems of `active`'s document, or with `all` of every open document (each
    // through one of its views). Does nothing when none of them changed since the last call.
    void Follow(CPerlView* active, bool all);
    const std::vector<Row>& GetProblemRows() const { return m_rows; }
    // One row's text: "Error  12  message  (Reading)", the file's name first when every
    // document is listed.
    static std::string FormatRow(const Problem& problem, const std::string& file);

    // Called with the document and the problem when the user opens a row.
    std::function<void(const CDocument*, const Problem&)> m_onJump;
    void OnRowActivated(int row, bool bActivate) override;

private:
    std::vector<Row> m_rows;
    // What the rows were made from: each view listed and its problems' generation.
    std::vector<std::pair<const CPerlView*, unsigned>> m_source;
    bool m_bAll = false;
    bool m_bFollowed = false;
};
