// Complete Word: the words of every open text, read a slice at a time when the program is
// idle, and the list under the caret that offers them.

#include <algorithm>
#include <chrono>
#include <climits>
#include <map>
#include <set>
#include <utility>

#include "editview/CompletionList.h"
#include "editview/EditDropTarget.h"
#include "editview/EditView.h"
#include "editview/WordIndex.h"
#include "framework/Frame.h"
#include "framework/Idle.h"
#include "framework/WinApp.h"
#include "resources/StringTable.h"

namespace
{
// Lines read per step, over all texts, and the time a step may take: a key pressed while a
// step runs waits for it. While texts remain to be read, a timer of the first view with a
// window brings the next step, so that the reading goes on when no other event wakes the
// program.
constexpr int kLinesPerStep = 10000;
constexpr std::chrono::microseconds kStepTime{1500};
constexpr UINT IDT_READ_WORDS = 1004; // after the find bar's timers (FindBar.h)
constexpr UINT ReadWordsIntervalMs = 10;
// The distance given to words of other texts and of the language: after every word of the
// caret's own text.
constexpr int kFar = INT_MAX;

bool IsSigil(char c)
{
    return c == '$' || c == '@' || c == '%';
}
} // namespace

// Every live editing view and the word index of each text they show; the idle handler runs
// while any view lives.
struct CCompletionRegistry
{
    static CCompletionRegistry& Get()
    {
        static CCompletionRegistry registry;
        return registry;
    }

    void Add(CEditView* view)
    {
        views.push_back(view);
        if (idle < 0)
            idle = AddIdleHandler([this] { ReadAndGoOn(); }, IdleWork::Background);
    }

    void Remove(CEditView* view)
    {
        views.erase(std::remove(views.begin(), views.end(), view), views.end());
        if (views.empty())
        {
            if (idle >= 0)
                RemoveIdleHandler(idle);
            idle = -1;
            indexes.clear();
        }
    }

    // One step, and the timer for the next while texts remain to be read.
    void ReadAndGoOn()
    {
        if (!ReadSome(kLinesPerStep, CWordIndex::Clock::now() + kStepTime))
            return;
        for (CEditView* view : views)
            if (view->IsWindow())
            {
                view->SetTimer(IDT_READ_WORDS, ReadWordsIntervalMs);
                break;
            }
    }

    // Brings the set of indexes in line with the texts shown, then reads up to `budget` lines
    // until `deadline`; true when texts remain to be read.
    bool ReadSome(int budget, CWordIndex::Clock::time_point deadline)
    {
        std::set<const CTextBuffer*> shown;
        for (CEditView* view : views)
        {
            const CTextBuffer* buffer = view->GetBuffer();
            if (!buffer)
                continue;
            shown.insert(buffer);
            // A view that took another text: whatever was read under that address is not it.
            if (view->m_pIndexedBuffer != buffer)
            {
                view->m_pIndexedBuffer = buffer;
                indexes[buffer].Restart();
            }
        }
        for (auto it = indexes.begin(); it != indexes.end();)
            it = shown.count(it->first) ? std::next(it) : indexes.erase(it);
        bool more = false;
        for (auto& [buffer, index] : indexes)
        {
            if (budget > 0 && index.NeedsReading())
                budget -= index.Step(*buffer, budget, deadline);
            more = more || index.NeedsReading();
        }
        return more;
    }

    void Restart(const CTextBuffer* buffer)
    {
        auto found = indexes.find(buffer);
        if (found != indexes.end())
            found->second.Restart();
    }

    std::vector<CEditView*> views;
    std::map<const CTextBuffer*, CWordIndex> indexes;
    int idle = -1;
};

CEditView::CEditView()
{
    m_trackedPositions.Add(m_posSavedSelStart, &m_bReplaceSelectionSaved);
    m_trackedPositions.Add(m_posSavedSelEnd, &m_bReplaceSelectionSaved);
    m_trackedPositions.Add(m_posCompletionStart);
    CCompletionRegistry::Get().Add(this);
}

CEditView::~CEditView()
{
    CCompletionRegistry::Get().Remove(this);
}

void CEditView::ReadAllWordsNow()
{
    CCompletionRegistry::Get().ReadSome(INT_MAX, CWordIndex::Clock::time_point::max());
}

void CEditView::OnTimer(UINT id)
{
    if (id != IDT_READ_WORDS)
    {
        CTextView::OnTimer(id);
        return;
    }
    KillTimer(id);
    CCompletionRegistry::Get().ReadAndGoOn();
}

void CEditView::OnTextChange(ITextBufferListener* source, ChangeContext* change,
                             std::uint32_t flags, int line)
{
    CTextView::OnTextChange(source, change, flags, line);
    if (!(flags & UpdateLineFlagsOnly))
        CCompletionRegistry::Get().Restart(m_pBuffer);
}

void CEditView::GetLanguageWords(std::vector<std::string>& out)
{
    (void)out;
}

// The word and the candidates --------------------------------------------------------------

std::string CEditView::GetCompletionPrefix()
{
    const TextPos caret = GetCaretTextPos();
    const char* chars = GetLineChars(caret.y);
    const int length = GetLineLength(caret.y);
    const CCharStep step = GetCharStep();
    int start = caret.x;
    // Back over word characters and "::" between them.
    while (start > 0)
    {
        const int prev = step.Prev(chars, length, start);
        if (step.IsWordCharAt(chars, length, prev))
            start = prev;
        else if (start >= 2 && chars[start - 1] == ':' && chars[start - 2] == ':' &&
                 start < caret.x)
            start -= 2;
        else
            break;
    }
    if (start < caret.x && chars[start] >= '0' && chars[start] <= '9')
        return std::string();
    std::string prefix(chars + start, static_cast<std::size_t>(caret.x - start));
    if (start > 0 && IsSigil(chars[start - 1]))
        return std::string(1, chars[start - 1]) + prefix;
    if (start >= 2 && chars[start - 2] == '-' && chars[start - 1] == '>')
        return "->" + prefix;
    return prefix;
}

std::vector<std::string> CEditView::FindCompletions(const std::string& prefix)
{
    // The words of the caret's line but the one being completed, which the index may have
    // read half typed.
    const TextPos caret = GetCaretTextPos();
    const char* chars = GetLineChars(caret.y);
    const int length = GetLineLength(caret.y);
    const CCharStep step = GetCharStep();
    int wordEnd = caret.x;
    while (wordEnd < length && step.IsWordCharAt(chars, length, wordEnd))
        wordEnd = step.Next(chars, length, wordEnd);
    const int wordStart = caret.x - static_cast<int>(prefix.size());
    std::string rest(chars, static_cast<std::size_t>(std::max(wordStart, 0)));
    rest += ' ';
    rest.append(chars + wordEnd, static_cast<std::size_t>(length - wordEnd));
    std::set<std::string, std::less<>> onLine;
    ForEachCompletionWord(step, rest.data(), static_cast<int>(rest.size()),
                          [&](std::string_view word) { onLine.emplace(word); });

    std::vector<std::pair<std::string, int>> found;
    CCompletionRegistry& registry = CCompletionRegistry::Get();
    for (const auto& [buffer, index] : registry.indexes)
        index.Find(prefix, buffer == m_pBuffer ? caret.y : -1, found,
                   [&](const std::string& word) { return onLine.count(word) != 0; });
    if (!prefix.empty() && !IsSigil(prefix[0]) && prefix.rfind("->", 0) != 0)
    {
        std::vector<std::string> words;
        GetLanguageWords(words);
        for (std::string& word : words)
            if (word.size() > prefix.size() && word.compare(0, prefix.size(), prefix) == 0)
                found.emplace_back(std::move(word), kFar);
    }
    // One entry per word at its least distance, then nearest first, alphabetically among
    // equals.
    std::sort(found.begin(), found.end());
    std::vector<std::pair<int, std::string>> ranked;
    for (auto& [word, distance] : found)
        if (ranked.empty() || ranked.back().second != word)
            ranked.emplace_back(distance, std::move(word));
    std::sort(ranked.begin(), ranked.end());
    std::vector<std::string> words;
    words.reserve(ranked.size());
    for (auto& [distance, word] : ranked)
        words.push_back(std::move(word));
    return words;
}

void CEditView::InsertCompletion(const std::string& word)
{
    const std::string prefix = GetCompletionPrefix();
    if (word.size() <= prefix.size() || word.compare(0, prefix.size(), prefix) != 0)
        return;
    m_pBuffer->OpenUndoGroup(false);
    InsertAtCaret(word.substr(prefix.size()), EditCompleteWord);
    m_pBuffer->CloseUndoGroup(this);
}

// The command and the list ------------------------------------------------------------------

void CEditView::OnEditCompleteWord()
{
    if (!CanEditText())
        return;
    CloseCompletion();
    const std::string prefix = GetCompletionPrefix();
    if (prefix.empty())
        return;
    // Only the text before the caret is completed; a selection goes first, as typing does.
    std::vector<std::string> words = FindCompletions(prefix);
    if (words.empty())
    {
        if (CFrameWnd* main = AfxGetMainWnd())
            main->SetMessageText(FormatResourceString(IDS_COMPLETE_NONE, prefix));
        return;
    }
    if (words.size() == 1)
    {
        InsertCompletion(words.front());
        return;
    }
    const TextPos caret = GetCaretTextPos();
    m_posCompletionStart = caret;
    m_posCompletionStart.x -= static_cast<int>(prefix.size()) - (prefix.rfind("->", 0) == 0 ? 2
                                                                 : IsSigil(prefix[0])       ? 1
                                                                                            : 0);
    m_completionWords = std::move(words);
    RefilterCompletion();
}

void CEditView::RefilterCompletion()
{
    const TextPos caret = GetCaretTextPos();
    const std::string prefix = GetCompletionPrefix();
    if (prefix.empty() || caret.y != m_posCompletionStart.y || caret.x < m_posCompletionStart.x)
    {
        CloseCompletion();
        return;
    }
    std::vector<std::string> words = FindCompletions(prefix);
    if (words.empty())
    {
        CloseCompletion();
        return;
    }
    m_completionWords = words;
    const bool method = prefix.rfind("->", 0) == 0;
    for (std::string& word : words)
        if (method)
            word.erase(0, 2);
    if (!m_pCompletion)
    {
        m_pCompletion = std::make_unique<CCompletionList>();
        m_pCompletion->onChosen = [this](int item) { AcceptCompletion(item); };
    }
    // Under the caret's row, at the start of the word.
    if (!ShowListUnder(*m_pCompletion, m_posCompletionStart, std::move(words)))
        CloseCompletion();
}

bool CEditView::ShowListUnder(CCompletionList& list, TextPos at, std::vector<std::string> items)
{
    CPoint pt = TextPosToPoint(at);
    pt.y += GetRowHeight();
    if (IWindowHost* host = GetHost())
    {
        const CPoint origin = host->ClientOrigin();
        pt.x += origin.x;
        pt.y += origin.y;
    }
    CWnd* owner = AfxGetMainWnd();
    return list.Show(owner ? owner : this, std::move(items), pt, GetRowHeight(), GetColumnWidth(),
                     GetRowHeight(), GetFontVariant(false, false), GetCharStep().IsUtf8());
}

void CEditView::AcceptCompletion(int item)
{
    const std::string word = item >= 0 && item < static_cast<int>(m_completionWords.size())
                                 ? m_completionWords[static_cast<std::size_t>(item)]
                                 : std::string();
    CloseCompletion();
    if (!word.empty() && CanEditText())
        InsertCompletion(word);
}

void CEditView::CloseCompletion()
{
    if (m_pCompletion)
        m_pCompletion->Close();
    m_completionWords.clear();
}

bool CEditView::IsCompletionShown() const
{
    return m_pCompletion && m_pCompletion->IsShown();
}

std::vector<std::string> CEditView::GetCompletionItems() const
{
    return IsCompletionShown() ? m_pCompletion->GetItems() : std::vector<std::string>();
}

int CEditView::GetCompletionSelection() const
{
    return IsCompletionShown() ? m_pCompletion->GetSelected() : -1;
}

// While the list is shown the view answers its keys first: the list's own ones move in it or
// end it; Backspace and typed characters edit the word and filter the list; anything else
// closes it and does what it does.
bool CEditView::PreTranslateMessage(MSG& msg)
{
    // Escape leaves a column selection.
    if (IsColumnSelection() && !IsCompletionShown() && msg.message == WM_KEYDOWN &&
        msg.wParam == VK_ESCAPE)
    {
        EndColumnSelection();
        return true;
    }
    if (!IsCompletionShown() ||
        (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN && msg.message != WM_CHAR))
        return CTextView::PreTranslateMessage(msg);
    const bool plain =
        GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0 && GetKeyState(VK_SHIFT) >= 0;
    if (msg.message == WM_CHAR)
    {
        const bool handled = CTextView::PreTranslateMessage(msg);
        return handled;
    }
    const int vk = static_cast<int>(msg.wParam);
    switch (vk)
    {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
        return CTextView::PreTranslateMessage(msg);
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
        if (!plain)
            break;
        m_pCompletion->MoveSelectionByKey(vk);
        return true;
    case VK_RETURN:
    case VK_TAB:
        if (!plain)
            break;
        AcceptCompletion(m_pCompletion->GetSelected());
        return true;
    case VK_ESCAPE:
        CloseCompletion();
        return true;
    case VK_BACK:
        if (!plain)
            break;
        {
            const bool handled = CTextView::PreTranslateMessage(msg);
            RefilterCompletion();
            return handled;
        }
    default:
        break;
    }
    CloseCompletion();
    return CTextView::PreTranslateMessage(msg);
}

void CEditView::OnKillFocus()
{
    CloseCompletion();
    CTextView::OnKillFocus();
}

void CEditView::OnLButtonDown(UINT flags, CPoint pt)
{
    CloseCompletion();
    CTextView::OnLButtonDown(flags, pt);
}
