// The view's problems: read at idle time from the lines that changed, drawn as wavy underlines
// and margin marks, told in a tooltip and in the status bar, and reached with F8. Nothing
// here moves the caret unless asked to, or beeps.

#include "perl/PerlView.h"

#include <algorithm>
#include <cstdint>

#include "framework/Frame.h"
#include "framework/FrameworkIds.h"
#include "framework/Idle.h"
#include "framework/WinApp.h"
#include "perl/PerlDoc.h"
#include "textview/TextLayout.h"

namespace
{
// Lines lexed in one idle step: a text of millions of lines is read in steps, so that
// typing goes on meanwhile.
constexpr int kProblemLinesPerStep = 200000;
// More lines than this changing their marks at once repaint the whole window.
constexpr std::size_t kMaxLinesRepainted = 2000;

constexpr COLORREF kErrorColor = RGB(228, 0, 0);
constexpr COLORREF kWarningColor = RGB(245, 140, 0);

// One pair serves all views: onEdit is called when the text changes under automatic checking and
// when that checking is switched off, onDue when the pause after typing is over. Either may be
// empty, so it is tested before the call.
struct CAutoCheckHooks
{
    std::function<void(CPerlView*)> onEdit;
    std::function<void(CPerlView*)> onDue;
};
CAutoCheckHooks& AutoCheckHooks()
{
    static CAutoCheckHooks s_hooks;
    return s_hooks;
}
constexpr UINT kAutoCheckDelayMs = 1000;

std::function<void(CPerlView*)>& ProblemsListener()
{
    static std::function<void(CPerlView*)> s_listener;
    return s_listener;
}

bool SameProblem(const Problem& a, const Problem& b)
{
    return a.line == b.line && a.column == b.column && a.length == b.length &&
           a.severity == b.severity && a.source == b.source && a.message == b.message;
}

COLORREF ColorOf(ProblemSeverity severity)
{
    return severity == ProblemSeverity::Error ? kErrorColor : kWarningColor;
}

// A whole-line problem has a negative column, which counts as 0 here, so it ties with one at the
// line's start; the stable sort then leaves the two in the order they were merged.
bool ComesFirst(const Problem& a, const Problem& b)
{
    return a.line < b.line || (a.line == b.line && std::max(a.column, 0) < std::max(b.column, 0));
}
} // namespace

class CPerlView::CViewLines : public IProblemLines
{
public:
    explicit CViewLines(CPerlView& view) : m_view(view) {}
    int GetLineCount() override { return m_view.GetLineCount(); }
    std::string_view GetLine(int line) override
    {
        return {m_view.GetLineChars(line), static_cast<std::size_t>(m_view.GetLineLength(line))};
    }

private:
    CPerlView& m_view;
};

void CPerlView::SetProblemsListener(std::function<void(CPerlView*)> listener)
{
    ProblemsListener() = std::move(listener);
}

void CPerlView::SetAutoCheckHooks(std::function<void(CPerlView*)> onEdit,
                                  std::function<void(CPerlView*)> onDue)
{
    AutoCheckHooks() = CAutoCheckHooks{std::move(onEdit), std::move(onDue)};
}

// Switching on sets a timer of 0 ms, so the first check does not wait for an edit. Without a
// window only the flag is kept.
void CPerlView::SetAutoCheck(bool on)
{
    if (on == m_bAutoCheck)
        return;
    m_bAutoCheck = on;
    if (!IsWindow())
        return;
    if (on)
        SetTimer(IDT_PROBLEMS_CHECK, 0);
    else
    {
        // A check still waiting for its timer is dropped, and the edit hook is called as if the
        // text had changed, so that a running check can be given up too.
        KillTimer(IDT_PROBLEMS_CHECK);
        if (AutoCheckHooks().onEdit)
            AutoCheckHooks().onEdit(this);
    }
}

void CPerlView::StartProblems()
{
    if (m_nProblemsIdle < 0)
        m_nProblemsIdle = AddIdleHandler([this] { UpdateProblems(); });
}

void CPerlView::StopProblems()
{
    if (m_nProblemsIdle >= 0)
        RemoveIdleHandler(m_nProblemsIdle);
    m_nProblemsIdle = -1;
}

// Tells the reader which lines to read again and moves the checks' problems along. The shown list,
// m_problems, stays as it is until PublishProblems builds it anew.
void CPerlView::FollowProblemsChange(const ChangeContext* change, std::uint32_t flags, int line)
{
    StartProblems();
    if (m_bAutoCheck && IsWindow())
    {
        // Typing again: the running check is of an old text; the next starts at the pause.
        if (AutoCheckHooks().onEdit)
            AutoCheckHooks().onEdit(this);
        SetTimer(IDT_PROBLEMS_CHECK, kAutoCheckDelayMs);
    }
    if (flags & UpdateWholeText)
    {
        m_problemReader.OnWholeTextChanged();
        // With the whole text replaced no line number can be carried over, so the checks' problems
        // go until a check reports again.
        m_checkProblems.clear();
        return;
    }
    // The checks' problems move with their lines; those of removed lines go to the line
    // that is left.
    if (const auto* ins = dynamic_cast<const InsertionChange*>(change))
    {
        const int added = ins->m_end.y - ins->m_start.y;
        m_problemReader.OnLinesInserted(ins->m_start.y, added);
        for (Problem& p : m_checkProblems)
            if (p.line > ins->m_start.y)
                p.line += added;
    }
    else if (const auto* del = dynamic_cast<const DeletionChange*>(change))
    {
        const int removed = del->m_end.y - del->m_start.y;
        m_problemReader.OnLinesRemoved(del->m_start.y, removed);
        for (Problem& p : m_checkProblems)
            if (p.line > del->m_end.y)
                p.line -= removed;
            else if (p.line > del->m_start.y)
                p.line = del->m_start.y;
    }
    else
        m_problemReader.OnLineChanged(line);
}

// The idle handler's work, at most one reading step a call. The shown problems are replaced only
// when a reading has reached its end, so a half-read text does not make marks vanish. The caret is
// followed even when there is nothing to read.
void CPerlView::UpdateProblems()
{
    if (!m_pBuffer || !IsWindow())
        return;
    if (!m_problemReader.IsUpToDate())
    {
        const CrlfStyle style = m_pBuffer->GetLineEndingStyle();
        m_problemReader.SetLinesEndInCr(style == CrlfMac);
        m_problemReader.SetLinesEndInCrLf(style == CrlfDos);
        CViewLines lines(*this);
        if (m_problemReader.Read(lines, kProblemLinesPerStep))
            PublishProblems();
        else if (!m_bProblemsReading)
        {
            // The rest in later steps; the timer wakes the loop for them.
            m_bProblemsReading = true;
            // The flag keeps this to one pending timer; OnTimer clears it before reading on, so
            // that the next unfinished step can set the timer again.
            SetTimer(IDT_PROBLEMS_READ, 0);
        }
    }
    FollowCaretProblem();
}

// Reads to the end in one go, for a caller that needs the problems of the text as it stands, such
// as the jump to the next one. Unlike UpdateProblems it also works without a window.
void CPerlView::UpdateProblemsNow()
{
    if (!m_pBuffer)
        return;
    const CrlfStyle style = m_pBuffer->GetLineEndingStyle();
    m_problemReader.SetLinesEndInCr(style == CrlfMac);
    m_problemReader.SetLinesEndInCrLf(style == CrlfDos);
    CViewLines lines(*this);
    while (!m_problemReader.Read(lines, kProblemLinesPerStep))
    {
    }
    PublishProblems();
}

// The views of a document show the same text, so a check's result goes to each Perl view among
// them, as a copy that the view moves with its lines. A view without a document takes the result
// alone.
void CPerlView::SetDocumentCheckProblems(ProblemSource source, const std::vector<Problem>& problems)
{
    CPerlDoc* doc = GetDocument();
    if (!doc)
    {
        SetCheckProblems(source, problems);
        return;
    }
    for (CView* v : doc->GetViews())
        if (auto* view = dynamic_cast<CPerlView*>(v))
            view->SetCheckProblems(source, problems);
}

// Replaces what this source reported before and leaves the other sources' problems alone, so an
// empty list clears the source. The source given here overrides the one stored in each problem.
void CPerlView::SetCheckProblems(ProblemSource source, std::vector<Problem> problems)
{
    m_checkProblems.erase(std::remove_if(m_checkProblems.begin(), m_checkProblems.end(),
                                         [source](const Problem& p) { return p.source == source; }),
                          m_checkProblems.end());
    for (Problem& p : problems)
    {
        p.source = source;
        m_checkProblems.push_back(std::move(p));
    }
    // While the reader is behind, publishing waits: the reading that finishes publishes both kinds
    // together.
    if (m_problemReader.IsUpToDate())
        PublishProblems();
}

// Merges the reader's and the checks' problems into one list sorted by place; ProblemAt and the
// drawing search it by line and depend on that order. An unchanged list returns early, without
// repainting or calling the listener.
void CPerlView::PublishProblems()
{
    std::vector<Problem> shown = m_problemReader.GetProblems();
    shown.insert(shown.end(), m_checkProblems.begin(), m_checkProblems.end());
    std::stable_sort(shown.begin(), shown.end(), ComesFirst);
    if (shown.size() == m_problems.size() &&
        std::equal(shown.begin(), shown.end(), m_problems.begin(), SameProblem))
        return;
    // Only the lines whose marks changed are drawn again.
    std::vector<int> lines;
    // Gathers the lines of problems in one list that have no equal in the other; run both ways, it
    // finds the marks that came and those that went. It compares pair by pair, so it is kept to
    // short lists.
    auto collect = [&lines](const std::vector<Problem>& from, const std::vector<Problem>& other)
    {
        for (const Problem& p : from)
            if (std::none_of(other.begin(), other.end(),
                             [&p](const Problem& q)
                             { return q.line == p.line && SameProblem(p, q); }))
                lines.push_back(p.line);
    };
    if (shown.size() + m_problems.size() <= kMaxLinesRepainted)
    {
        collect(shown, m_problems);
        collect(m_problems, shown);
    }
    m_problems.swap(shown);
    ++m_nProblemsGeneration;
    // The caret is never at (-1, -1), so the next FollowCaretProblem looks again even if the caret
    // has not moved.
    m_posProblemCaret = TextPos(-1, -1);
    if (IsWindow())
    {
        // After the swap `shown` holds the old list, so the sum is the one tested above; over the
        // limit `lines` was not filled and the whole range is drawn.
        if (m_problems.size() + shown.size() > kMaxLinesRepainted)
            InvalidateLineRange(0, -1);
        else
            for (int line : lines)
                InvalidateLineRange(line, line);
    }
    if (ProblemsListener())
        ProblemsListener()(this);
}

const Problem* CPerlView::ProblemAt(TextPos pos) const
{
    auto it = std::lower_bound(m_problems.begin(), m_problems.end(), pos.y,
                               [](const Problem& p, int line) { return p.line < line; });
    // The problem on the text at the place first; else one of the whole line.
    const Problem* wholeLine = nullptr;
    for (; it != m_problems.end() && it->line == pos.y; ++it)
    {
        if (it->column < 0)
        {
            wholeLine = wholeLine ? wholeLine : &*it;
            continue;
        }
        const int end = it->column + std::max(it->length, 1);
        // A length of 0 counts as one character. For column 5 and length 1 both 5 and 6 match, so
        // a caret just behind a single character still finds its problem.
        if (pos.x >= it->column && (pos.x < end || pos.x == it->column + 1))
            return &*it;
    }
    return wholeLine;
}

// Does nothing while the caret stays put or moves between places without a problem, so that other
// messages in the status bar are left standing.
void CPerlView::FollowCaretProblem()
{
    if (m_posCaret == m_posProblemCaret)
        return;
    m_posProblemCaret = m_posCaret;
    const Problem* problem = ProblemAt(m_posCaret);
    if (!problem && m_pCaretProblem == nullptr)
        return;
    CFrameWnd* main = AfxGetMainWnd();
    if (problem)
    {
        if (main)
            main->SetMessageText(problem->message);
        m_pCaretProblem = problem;
    }
    else
    {
        // The caret left the problem: the status bar says what it says when idle.
        if (main)
            main->SetMessageText(AFX_IDS_IDLEMESSAGE);
        m_pCaretProblem = nullptr;
    }
}

// Looks strictly past the caret in the direction asked, so that repeated calls step on, and wraps
// round at either end. A sole problem right at the caret is therefore reached by the wrap. The
// result is false only when there are no problems.
bool CPerlView::GoToProblem(bool forward)
{
    if (m_problems.empty())
        return false;
    const TextPos caret = m_posCaret;
    auto place = [](const Problem& p) { return TextPos(std::max(p.column, 0), p.line); };
    const Problem* target = nullptr;
    if (forward)
    {
        for (const Problem& p : m_problems)
            if (ComesBefore(caret, place(p)))
            {
                target = &p;
                break;
            }
        if (!target)
            target = &m_problems.front();
    }
    else
    {
        for (auto it = m_problems.rbegin(); it != m_problems.rend(); ++it)
            if (ComesBefore(place(*it), caret))
            {
                target = &*it;
                break;
            }
        if (!target)
            target = &m_problems.back();
    }
    ShowProblem(*target);
    return true;
}

void CPerlView::ShowProblem(const Problem& problem)
{
    if (!m_pBuffer || problem.line < 0 || problem.line >= GetLineCount())
        return;
    // A whole-line problem, with its negative column, goes to the line's start, and a column past
    // the text goes to the line's end.
    const TextPos p(std::clamp(problem.column, 0, GetLineLength(problem.line)), problem.line);
    MoveCaretTo(p);
    SetSelectionRange(p, p);
    SetAnchorPos(p);
    ScrollIntoView(p);
    // Forgetting the last place makes the message appear again even when the caret already stood
    // here.
    m_posProblemCaret = TextPos(-1, -1);
    FollowCaretProblem();
}

std::string CPerlView::ProblemTipAt(CPoint pt)
{
    const TextPos pos = PointToTextPos(pt);
    if (pos.y < 0 || pos.y >= GetLineCount())
        return {};
    if (pt.x < MarginWidth())
    {
        // On the margin's mark: every message of the line.
        std::string tip;
        for (const Problem& p : m_problems)
            if (p.line == pos.y)
                tip += (tip.empty() ? "" : "\n") + p.message;
        return tip;
    }
    // Past the end of the line's text the mouse is on no problem.
    if (pos.x >= GetLineLength(pos.y) &&
        TextPosToPoint(TextPos(GetLineLength(pos.y), pos.y)).x + GetColumnWidth() < pt.x)
        return {};
    const Problem* problem = ProblemAt(pos);
    return problem ? problem->message : std::string();
}

void CPerlView::OnMouseMove(UINT flags, CPoint pt)
{
    CEditView::OnMouseMove(flags, pt);
    if (!IsWindow())
        return;
    std::string tip = m_problems.empty() ? std::string() : ProblemTipAt(pt);
    if (tip != m_strTip)
    {
        m_strTip = std::move(tip);
        GetHost()->SetToolTip(m_strTip);
    }
}

void CPerlView::OnTimer(UINT id)
{
    if (id == IDT_PROBLEMS_READ)
    {
        // A Windows timer repeats until it is killed, so each of the two is killed first and fires
        // once per setting.
        KillTimer(IDT_PROBLEMS_READ);
        m_bProblemsReading = false;
        UpdateProblems();
        return;
    }
    if (id == IDT_PROBLEMS_CHECK)
    {
        KillTimer(IDT_PROBLEMS_CHECK);
        if (m_bAutoCheck && AutoCheckHooks().onDue)
            AutoCheckHooks().onDue(this);
        return;
    }
    if (OnFoldTimer(id))
        return;
    CEditView::OnTimer(id);
}

void CPerlView::DrawLineDecorations(CDC* dc, const CRect& row, int line)
{
    CEditView::DrawLineDecorations(dc, row, line);
    if (line < 0 || m_problems.empty())
        return;
    auto it = std::lower_bound(m_problems.begin(), m_problems.end(), line,
                               [](const Problem& p, int l) { return p.line < l; });
    if (it == m_problems.end() || it->line != line)
        return;
    const int columnWidth = std::max(GetColumnWidth(), 1);
    const int length = GetLineLength(line);
    // A wave two pixels high with a period of four, along the row's bottom.
    constexpr int kWave[4] = {0, 1, 2, 1};
    for (; it != m_problems.end() && it->line == line; ++it)
    {
        const int from = it->column < 0 ? 0 : std::min(it->column, length);
        // The sum is made in 64 bits so that a very large length cannot overflow before it is cut
        // to the line's end.
        int to = it->column < 0
                     ? length
                     : std::min<std::int64_t>(std::int64_t{from} + std::max(it->length, 1), length);
        int fromColumn = ColumnOfChar(line, from);
        int toColumn = to > from ? ColumnOfChar(line, to) : fromColumn + 1;
        if (toColumn <= fromColumn)
            toColumn = fromColumn + 1;
        const int x0 =
            row.left + PixelOffset(std::int64_t{fromColumn} - m_nLeftColumn, columnWidth);
        const int x1 = row.left + PixelOffset(std::int64_t{toColumn} - m_nLeftColumn, columnWidth);
        const COLORREF color = ColorOf(it->severity);
        const int base = row.bottom - 3;
        // The wave's phase counts from x0, not from the visible edge, so the wave keeps its shape
        // when its start is scrolled off to the left.
        for (int x = std::max(x0, row.left); x < std::min(x1, row.right); ++x)
            dc->FillSolidRect(
                CRect(x, base + kWave[(x - x0) & 3] - 1, x + 1, base + kWave[(x - x0) & 3] + 1),
                color);
    }
}

void CPerlView::DrawProblemMark(CDC* dc, const CRect& cell, int line)
{
    if (line < 0 || m_problems.empty())
        return;
    auto it = std::lower_bound(m_problems.begin(), m_problems.end(), line,
                               [](const Problem& p, int l) { return p.line < l; });
    if (it == m_problems.end() || it->line != line)
        return;
    bool error = false;
    for (auto e = it; e != m_problems.end() && e->line == line; ++e)
        error = error || e->severity == ProblemSeverity::Error;
    // A small diamond at the margin's right edge, red for an error, orange for a warning.
    const COLORREF color = ColorOf(error ? ProblemSeverity::Error : ProblemSeverity::Warning);
    // Made odd so that the diamond has one middle row: a cell 10 high gives 6 | 1 = 7, one 16 high
    // stops at 9, and a very low one still gets 3.
    const int size = std::min(9, std::max(cell.Height() - 4, 3)) | 1;
    const int cx = cell.right - size / 2 - 2;
    const int top = cell.top + (cell.Height() - size) / 2;
    for (int r = 0; r < size; ++r)
    {
        // For a size of 5 the halves run 0, 1, 2, 1, 0, which makes rows 1, 3, 5, 3 and 1 pixels
        // wide.
        const int half = r <= size / 2 ? r : size - 1 - r;
        dc->FillSolidRect(CRect(cx - half, top + r, cx + half + 1, top + r + 1), color);
    }
}

// Whatever is not an error counts as a warning. One error among three problems reads "1 error, 2
// warnings".
std::string ProblemCountText(const std::vector<Problem>& problems)
{
    int errors = 0;
    for (const Problem& p : problems)
        errors += p.severity == ProblemSeverity::Error ? 1 : 0;
    const int warnings = static_cast<int>(problems.size()) - errors;
    return std::to_string(errors) + (errors == 1 ? " error, " : " errors, ") +
           std::to_string(warnings) + (warnings == 1 ? " warning" : " warnings");
}

void CPerlView::OnNextProblem()
{
    UpdateProblemsNow();
    GoToProblem(true);
}

void CPerlView::OnPrevProblem()
{
    UpdateProblemsNow();
    GoToProblem(false);
}

void CPerlView::OnUpdateIndicatorProblems(CCmdUI* pCmdUI)
{
    pCmdUI->SetText(ProblemCountText(m_problems).c_str());
    pCmdUI->Enable(true);
}
