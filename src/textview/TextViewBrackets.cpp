// Matching brackets: ( ) [ ] { } of code, as the view's colouring sees it. A bracket inside a
// comment or a string (POD and here-documents included, in the colourers that know them)
// neither matches nor counts. The marks of the bracket next to the caret and its partner
// follow the caret at idle time, with a search bounded to a few thousand lines each way.

#include "textview/TextView.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "textview/TextLayout.h"

namespace
{
// How far the idle-time marks look for a partner; the command itself looks through the text.
constexpr int kMarkSearchLines = 3000;

// The partner character and the direction it lies in (+1 after, -1 before); 0 for no bracket.
int BracketDirection(char c, char& partner)
{
    switch (c)
    {
    case '(':
        partner = ')';
        return 1;
    case '[':
        partner = ']';
        return 1;
    case '{':
        partner = '}';
        return 1;
    case ')':
        partner = '(';
        return -1;
    case ']':
        partner = '[';
        return -1;
    case '}':
        partner = '{';
        return -1;
    default:
        return 0;
    }
}
} // namespace

const std::vector<unsigned char>& CTextView::CodeMaskOfLine(int line)
{
    if (line == m_nCodeMaskLine)
        return m_codeMask;
    const int length = GetLineLength(line);
    m_codeMask.assign(static_cast<std::size_t>(length), 1);
    m_nCodeMaskLine = line;
    if (length == 0)
        return m_codeMask;
    // A very long line is coloured as drawing colours it: its first ColorLimit characters; the
    // rest counts as code.
    const int colored = std::min(length, ColorLimit);
    m_maskRuns.resize(3 * static_cast<std::size_t>(colored) + 3);
    int runCount = 0;
    const ParseCookie start = GetLineEndCookie(line - 1);
    m_nColorCutLine = length > ColorLimit ? line : -1;
    ColorizeLine(start, line, m_maskRuns.data(), runCount);
    m_nColorCutLine = -1;
    runCount = std::clamp(runCount, 0, static_cast<int>(m_maskRuns.size()));
    for (int i = 0; i < runCount; ++i)
    {
        const int color = m_maskRuns[static_cast<std::size_t>(i)].color;
        if (color != ColorComment && color != ColorString)
            continue;
        const int from = std::clamp(m_maskRuns[static_cast<std::size_t>(i)].start, 0, colored);
        const int to =
            i + 1 < runCount
                ? std::clamp(m_maskRuns[static_cast<std::size_t>(i) + 1].start, from, colored)
                : colored;
        std::fill(m_codeMask.begin() + from, m_codeMask.begin() + to, 0);
    }
    return m_codeMask;
}

bool CTextView::IsCodeBracket(TextPos pos, char& partner, int& direction)
{
    if (pos.y < 0 || pos.y >= GetLineCount() || pos.x < 0 || pos.x >= GetLineLength(pos.y))
        return false;
    direction = BracketDirection(GetLineChars(pos.y)[pos.x], partner);
    return direction != 0 && CodeMaskOfLine(pos.y)[static_cast<std::size_t>(pos.x)] != 0;
}

bool CTextView::FindBracketAtCaret(TextPos& bracket, bool& bCaretBefore)
{
    m_nCodeMaskLine = -1; // the text may have changed since the last look
    char partner = 0;
    int direction = 0;
    const TextPos right = m_posCaret;
    if (IsCodeBracket(right, partner, direction))
    {
        bracket = right;
        bCaretBefore = true;
        return true;
    }
    const TextPos left(m_posCaret.x - 1, m_posCaret.y);
    if (IsCodeBracket(left, partner, direction))
    {
        bracket = left;
        bCaretBefore = false;
        return true;
    }
    return false;
}

int CTextView::FindMatchingBracket(TextPos bracket, TextPos& partnerPos, int maxLines)
{
    m_nCodeMaskLine = -1;
    char partner = 0;
    int direction = 0;
    if (!IsCodeBracket(bracket, partner, direction))
        return 0;
    const char self = GetLineChars(bracket.y)[bracket.x];
    const int lineCount = GetLineCount();
    int depth = 1;
    for (int line = bracket.y, walked = 0; line >= 0 && line < lineCount;
         line += direction, ++walked)
    {
        if (maxLines >= 0 && walked > maxLines)
            return -1;
        const char* chars = GetLineChars(line);
        const int length = GetLineLength(line);
        // Only a line holding one of the two characters is coloured.
        if (line != bracket.y && !std::memchr(chars, self, static_cast<std::size_t>(length)) &&
            !std::memchr(chars, partner, static_cast<std::size_t>(length)))
            continue;
        const std::vector<unsigned char>& mask = CodeMaskOfLine(line);
        int x = line == bracket.y ? bracket.x + direction : (direction > 0 ? 0 : length - 1);
        for (; x >= 0 && x < length; x += direction)
        {
            const char c = chars[x];
            if ((c != self && c != partner) || !mask[static_cast<std::size_t>(x)])
                continue;
            depth += c == self ? 1 : -1;
            if (depth == 0)
            {
                partnerPos = TextPos(x, line);
                return 1;
            }
        }
    }
    return 0;
}

void CTextView::MatchBracket(bool extend)
{
    TextPos bracket;
    bool bCaretBefore = false;
    TextPos partner;
    if (!FindBracketAtCaret(bracket, bCaretBefore) ||
        FindMatchingBracket(bracket, partner, -1) != 1)
        return;
    // The caret keeps its side of the bracket, so a second press comes back. Selecting, it
    // goes to the far side of the partner, so both brackets are in the selection.
    const bool forward = ComesBefore(bracket, partner);
    bool after = !bCaretBefore;
    if (extend)
        after = forward;
    if (partner.y != m_posCaret.y)
        OnCaretJump(m_posCaret);
    m_posCaret = TextPos(partner.x + (after ? 1 : 0), partner.y);
    FinishCaretMove(extend, true);
}

void CTextView::OnMatchBracket()
{
    MatchBracket(false);
}

void CTextView::OnMatchBracketExtend()
{
    MatchBracket(true);
}

void CTextView::OnUpdateMatchBracket(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pBuffer != nullptr);
}

void CTextView::UpdateBracketMarks()
{
    if (!m_pBuffer || !IsWindow())
        return;
    if (!m_bBracketsStale && m_posBracketCaret == m_posCaret)
        return;
    m_bBracketsStale = false;
    m_posBracketCaret = m_posCaret;

    BracketMarks marks;
    bool bCaretBefore = false;
    if (FindBracketAtCaret(marks.bracket, bCaretBefore))
    {
        const int found = FindMatchingBracket(marks.bracket, marks.partner, kMarkSearchLines);
        // Beyond the search's reach nothing is said about the bracket.
        marks.bShown = found >= 0;
        marks.bMatched = found == 1;
    }
    const BracketMarks old = m_brackets;
    const bool same = old.bShown == marks.bShown && old.bMatched == marks.bMatched &&
                      (!marks.bShown || (old.bracket == marks.bracket &&
                                         (!marks.bMatched || old.partner == marks.partner)));
    m_brackets = marks;
    if (same)
        return;
    auto repaint = [this](const BracketMarks& m)
    {
        if (!m.bShown)
            return;
        InvalidateLineRange(m.bracket.y, m.bracket.y);
        if (m.bMatched)
            InvalidateLineRange(m.partner.y, m.partner.y);
    };
    repaint(old);
    repaint(marks);
}

void CTextView::DrawBracketMarks(CDC* dc, const CRect& row, int line)
{
    if (!m_brackets.bShown || line < 0)
        return;
    const COLORREF back = GetDecorationColor(
        m_brackets.bMatched ? ViewDecoration::BracketMatched : ViewDecoration::BracketUnmatched);
    const int columnWidth = GetColumnWidth();
    auto mark = [&](TextPos pos)
    {
        if (pos.y != line || pos.x < 0 || pos.x >= GetLineLength(line))
            return;
        const int x =
            row.left +
            PixelOffset(std::int64_t{ColumnOfChar(line, pos.x)} - m_nLeftColumn, columnWidth);
        if (x + columnWidth <= row.left || x >= row.right)
            return;
        // A selected bracket keeps the selection's colours.
        if ((m_bHasFocus || m_bShowSelectionUnfocused) && IsInOrderedSelection(pos.x, line))
            return;
        const CRect cell(x, row.top, x + columnWidth, row.bottom);
        dc->FillSolidRect(cell, back);
        dc->SetBkColor(back);
        dc->SetTextColor(GetSchemeColor(ColorNormalText));
        dc->SelectFont(
            GetFontVariant(IsItalicColor(ColorNormalText), IsBoldColor(ColorNormalText)));
        dc->ExtTextOut(x, row.top, ETO_CLIPPED, &row, GetLineChars(line) + pos.x, 1);
    };
    mark(m_brackets.bracket);
    if (m_brackets.bMatched)
        mark(m_brackets.partner);
}
