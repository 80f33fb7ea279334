// The Perl view's part in navigating: the name at the caret and its definitions in this text,
// read with the outline's lexer states; a list of choices under the caret; Ctrl+click; the
// places the caret jumps from.

#include "perl/PerlView.h"

#include <algorithm>

#include "editview/CompletionList.h"
#include "framework/Frame.h"
#include "framework/WinApp.h"
#include "platform/WindowHost.h"

namespace
{
// Shared by the Perl views, so the recorder is handed the view that jumps as well as the place it
// left. Being a static inside the function, it is constructed on first use, whatever order the
// program's globals start in.
std::function<void(CPerlView&, TextPos)>& JumpRecorder()
{
    static std::function<void(CPerlView&, TextPos)> s_recorder;
    return s_recorder;
}

// Whether every character of `filter` occurs in `text` in order, letters of either case alike.
bool IsSubsequence(const std::string& filter, const std::string& text)
{
    // `at` moves past each match, so a repeated letter needs its own occurrence: "gn" fits
    // "GetName" through positions 0 and 3, while "gg" fails. An empty filter fits any text.
    std::size_t at = 0;
    const auto lower = [](char c)
    { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    for (char c : filter)
    {
        while (at < text.size() && lower(text[at]) != lower(c))
            ++at;
        if (at == text.size())
            return false;
        ++at;
    }
    return true;
}
} // namespace

// The view's text for the definitions' reading; the lexer states are the outline's, which
// is brought up to date once.
class CViewPerlLines : public IPerlLines
{
public:
    explicit CViewPerlLines(CPerlView& view) : m_view(view) {}

    int GetLineCount() override { return m_view.GetLineCount(); }
    // The result borrows the view's characters, so it must not be kept across an edit. A line
    // outside the text reads as empty.
    std::string_view GetLine(int line) override
    {
        if (line < 0 || line >= m_view.GetLineCount())
            return {};
        return std::string_view(m_view.GetLineChars(line),
                                static_cast<std::size_t>(m_view.GetLineLength(line)));
    }
    ParseCookie GetStartState(int line) override { return m_view.GetOutlineStartState(line); }

private:
    CPerlView& m_view;
};

// Calling GetOutline first brings the per-line states up to date; when nothing changed it returns
// early, so asking line by line stays cheap. A line outside the text gets 0, the state the outline
// also gives the first line.
ParseCookie CPerlView::GetOutlineStartState(int line)
{
    GetOutline();
    if (line < 0 || line >= static_cast<int>(m_outlineLines.size()))
        return 0;
    return m_outlineLines[static_cast<std::size_t>(line)].start;
}

PerlName CPerlView::ReadNameAt(int line, int column)
{
    CViewPerlLines lines(*this);
    return ReadPerlNameAt(lines, line, column);
}

std::string CPerlView::ReadModuleNameAt(int line, int column)
{
    CViewPerlLines lines(*this);
    return ModuleNameAt(lines, line, column);
}

PerlDocTopic CPerlView::ReadDocTopicAtCaret()
{
    CViewPerlLines lines(*this);
    const TextPos caret = GetCaretTextPos();
    return PerlDocTopicAt(lines, caret.y, caret.x);
}

PerlName CPerlView::ReadNameAtCaret()
{
    const TextPos caret = GetCaretTextPos();
    return ReadNameAt(caret.y, caret.x);
}

// Drops what `lines` held. A variable is looked for by reading the text, with `line` as the place
// of use, and gives one line at most; other kinds of name are looked up among the outline's
// entries.
void CPerlView::FindDefinitions(const PerlName& name, int line, std::vector<int>& lines)
{
    lines.clear();
    if (name.kind == PerlNameKind::Variable)
    {
        CViewPerlLines text(*this);
        const int found = FindVariableDeclaration(text, name, line);
        if (found >= 0)
            lines.push_back(found);
        return;
    }
    FindOutlineDefinitions(GetOutline(), name, lines);
}

// `localCount` is how many items at the front are offered until the filter starts with '@'; a
// negative count offers them all from the start. `onChosen` receives an index into `items`, not
// the row in the filtered list. When the list cannot be shown, RefilterChoices closes it and the
// callback is dropped uncalled.
void CPerlView::ShowChoiceList(std::vector<std::string> items, std::function<void(int)> onChosen,
                               bool bFilter, int localCount)
{
    m_nChoiceLocal = localCount;
    CloseCompletion();
    m_choiceItems = std::move(items);
    m_onChoice = std::move(onChosen);
    m_bChoiceFilter = bFilter;
    m_strChoiceFilter.clear();
    if (!m_pChoices)
    {
        m_pChoices = std::make_unique<CCompletionList>();
        m_pChoices->onChosen = [this](int shown) { AcceptChoice(shown); };
    }
    RefilterChoices();
}

void CPerlView::RefilterChoices()
{
    m_choiceShown.clear();
    std::vector<std::string> shown;
    // With ten items and a local count of three, "ab" is matched against the first three and "@ab"
    // against all ten. The '@' is cut off before matching, so '@' alone lists everything.
    const bool everywhere = !m_strChoiceFilter.empty() && m_strChoiceFilter.front() == '@';
    const std::string filter = everywhere ? m_strChoiceFilter.substr(1) : m_strChoiceFilter;
    const std::size_t count =
        everywhere || m_nChoiceLocal < 0
            ? m_choiceItems.size()
            : std::min(m_choiceItems.size(), static_cast<std::size_t>(m_nChoiceLocal));
    for (std::size_t i = 0; i < count; ++i)
        if (IsSubsequence(filter, m_choiceItems[i]))
        {
            m_choiceShown.push_back(static_cast<int>(i));
            shown.push_back(m_choiceItems[i]);
        }
    // A filter that leaves nothing shows one line saying so, which chooses nothing.
    if (shown.empty())
        shown.push_back(m_strChoiceFilter + ": -");
    if (!ShowListUnder(*m_pChoices, GetCaretTextPos(), std::move(shown)))
        CloseChoiceList();
}

void CPerlView::AcceptChoice(int shown)
{
    // Stays -1 for the row that reports no match, since m_choiceShown is empty then: the list
    // closes and nothing is called.
    int item = -1;
    if (shown >= 0 && shown < static_cast<int>(m_choiceShown.size()))
        item = m_choiceShown[static_cast<std::size_t>(shown)];
    // The callback is moved out before closing because CloseChoiceList clears it. It runs last so
    // that it may open another list, which closing afterwards would wipe.
    std::function<void(int)> onChosen = std::move(m_onChoice);
    CloseChoiceList();
    if (item >= 0 && onChosen)
        onChosen(item);
}

void CPerlView::CloseChoiceList()
{
    if (m_pChoices)
        m_pChoices->Close();
    m_choiceItems.clear();
    m_choiceShown.clear();
    m_onChoice = nullptr;
    m_strChoiceFilter.clear();
}

bool CPerlView::IsChoiceListShown() const
{
    return m_pChoices && m_pChoices->IsShown();
}

std::vector<std::string> CPerlView::GetChoiceItems() const
{
    return IsChoiceListShown() ? m_pChoices->GetItems() : std::vector<std::string>();
}

// While the list is shown its keys are taken here, before the view acts on them; returning true
// uses the message up.
bool CPerlView::PreTranslateMessage(MSG& msg)
{
    if (!IsChoiceListShown() ||
        (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN && msg.message != WM_CHAR))
        return CEditView::PreTranslateMessage(msg);
    if (msg.message == WM_CHAR)
    {
        const unsigned c = static_cast<unsigned>(msg.wParam);
        if (m_bChoiceFilter && c >= 0x20 && c < 0x7F)
        {
            m_strChoiceFilter += static_cast<char>(c);
            RefilterChoices();
        }
        // Characters are swallowed even without a filter, so that none is typed into the text
        // behind the list.
        return true;
    }
    const bool plain =
        GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0 && GetKeyState(VK_SHIFT) >= 0;
    const int vk = static_cast<int>(msg.wParam);
    switch (vk)
    {
    // A modifier alone must leave the list open, or Shift could not be held to type a capital into
    // the filter.
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
        return true;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
        if (!plain)
            break;
        m_pChoices->MoveSelectionByKey(vk);
        return true;
    case VK_RETURN:
        AcceptChoice(m_pChoices->GetSelected());
        return true;
    case VK_ESCAPE:
        CloseChoiceList();
        return true;
    case VK_BACK:
        if (m_bChoiceFilter && plain)
        {
            if (!m_strChoiceFilter.empty())
                m_strChoiceFilter.pop_back();
            RefilterChoices();
            return true;
        }
        break;
    default:
        // The characters a filter takes come as WM_CHAR after their key.
        if (m_bChoiceFilter && GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0 &&
            vk != VK_TAB && vk != VK_LEFT && vk != VK_RIGHT && vk != VK_HOME && vk != VK_END &&
            vk != VK_DELETE)
            return false;
        break;
    }
    // Keys that get here close the list and then act on the text as usual.
    CloseChoiceList();
    return CEditView::PreTranslateMessage(msg);
}

void CPerlView::OnKillFocus()
{
    CloseChoiceList();
    CEditView::OnKillFocus();
}

void CPerlView::OnLButtonDown(UINT flags, CPoint pt)
{
    CloseChoiceList();
    // Alt is asked from the keyboard because the mouse flags do not carry it. The answer is kept
    // from the press, so letting Ctrl go before the button still counts as a Ctrl+click.
    m_bCtrlClick = (flags & MK_CONTROL) && !(flags & MK_SHIFT) && GetKeyState(VK_MENU) >= 0;
    CEditView::OnLButtonDown(flags, pt);
}

void CPerlView::OnLButtonUp(UINT flags, CPoint pt)
{
    const bool ctrlClick = m_bCtrlClick;
    m_bCtrlClick = false;
    CEditView::OnLButtonUp(flags, pt);
    // The click selected the word; the definition is looked up once the mouse is let go,
    // so the jump never happens under a held button.
    if (ctrlClick && IsWindow())
        if (auto* frame = AfxGetMainWnd())
            frame->OnCommand(ID_GOTO_DEFINITION);
}

void CPerlView::OnXButtonDown(UINT flags, UINT button, CPoint pt)
{
    (void)flags;
    (void)pt;
    if (auto* frame = AfxGetMainWnd())
        frame->OnCommand(button == XBUTTON1 ? ID_NAVIGATE_BACK : ID_NAVIGATE_FORWARD);
}

void CPerlView::SetJumpRecorder(std::function<void(CPerlView&, TextPos)> recorder)
{
    JumpRecorder() = std::move(recorder);
}

void CPerlView::OnCaretJump(TextPos from)
{
    if (JumpRecorder())
        JumpRecorder()(*this, from);
}
