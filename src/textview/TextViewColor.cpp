// The colour scheme and the parser-state cache.
//
// ColorizeLine contract: `start` is the state at the end of the previous line (0 for line 0);
// the parser reads the line through GetLineLength/GetLineChars. A drawing call passes an array
// of 3 x line length entries and a count of 0 (only for lines of length 1 or more); a
// state-only call passes null and the parser appends nothing. A drawing call of a line longer
// than ColorLimit sees the line cut there (GetLineLength answers ColorLimit) and its returned
// state is not used; state-only calls always see the whole line. Runs are appended at
// runs[runCount], starts never decrease and lie within the line. The returned state depends
// only on `start` and the text, and is never ParseCookieUnknown.

#include "textview/TextView.h"

#include "platform/Graphics.h"

DesktopColors CTextView::GetDesktopColors()
{
    DesktopColors desktop;
    desktop.window = Graphics().GetSysColor(COLOR_WINDOW);
    desktop.windowText = Graphics().GetSysColor(COLOR_WINDOWTEXT);
    desktop.scrollBar = Graphics().GetSysColor(COLOR_SCROLLBAR);
    return desktop;
}

COLORREF CTextView::GetSchemeColor(int colorIndex)
{
    // Dark needs no desktop colour: painting asks it for every stretch.
    if (m_eScheme == ColorSchemeId::Dark)
        return SchemeColor(m_eScheme, colorIndex, DesktopColors());
    switch (colorIndex)
    {
    case ColorWhitespace:
    case ColorBackground:
        return Graphics().GetSysColor(COLOR_WINDOW);
    case ColorNormalText:
        return Graphics().GetSysColor(COLOR_WINDOWTEXT);
    case ColorSelMargin:
        return Graphics().GetSysColor(COLOR_SCROLLBAR);
    default:
        return SchemeColor(m_eScheme, colorIndex, DesktopColors());
    }
}

COLORREF CTextView::GetDecorationColor(ViewDecoration what)
{
    return SchemeDecorationColor(m_eScheme, what, GetDesktopColors());
}

void CTextView::SetColorScheme(ColorSchemeChoice choice)
{
    m_eSchemeChoice = choice;
    const ColorSchemeId scheme = ResolveColorScheme(choice, GetDesktopColors());
    if (scheme == m_eScheme)
        return;
    m_eScheme = scheme;
    if (IsWindow())
        Invalidate(true);
}

void CTextView::GetLineHighlight(int line, COLORREF& back, COLORREF& text, BOOL& fillToEdge)
{
    (void)line;
    back = 0xFFFFFFFF;
    text = 0xFFFFFFFF;
    fillToEdge = false;
}

BOOL CTextView::IsItalicColor(int colorIndex)
{
    (void)colorIndex;
    return false;
}

BOOL CTextView::IsBoldColor(int colorIndex)
{
    (void)colorIndex;
    return false;
}

ParseCookie CTextView::ColorizeLine(ParseCookie start, int line, TextBlock* runs, int& runCount)
{
    (void)start;
    (void)line;
    (void)runs;
    (void)runCount;
    return 0;
}

ParseCookie CTextView::GetLineEndCookie(int line)
{
    if (!m_pCookies)
    {
        m_pCookies = std::make_unique<CCookieCache>(GetLineCount());
        m_pCookies->KeepOldEntries(KeepsOldParserStates());
    }
    if (line < 0)
        return 0;
    CCookieCache& cookies = *m_pCookies;
    if (line >= cookies.GetCount())
        line = cookies.GetCount() - 1;
    if (line < 0)
        return 0;
    const ParseCookie known = cookies.Get(line);
    if (known != ParseCookieUnknown)
        return known;
    // Known entries form a prefix: parse on from the first stale one.
    const int first = cookies.GetValidCount();
    ParseCookie state = first > 0 ? cookies.Get(first - 1) : 0;
    for (int i = first; i <= line; ++i)
    {
        int count = 0;
        state = ColorizeLine(state, i, nullptr, count);
        cookies.Set(i, state);
        // Below an edit the states met the old ones again: the rest is known.
        if (cookies.GetValidCount() > i + 1)
            return cookies.Get(line);
    }
    return state;
}

void CTextView::InvalidateChangedLine(int line, bool flagsOnly)
{
    // A flag changes no text, and so no state.
    if (flagsOnly)
    {
        InvalidateLineRange(line, line);
        return;
    }
    if (!m_pCookies)
    {
        InvalidateLineRange(line, -1);
        return;
    }
    CCookieCache& cookies = *m_pCookies;
    const ParseCookie old = cookies.Get(line);
    const int last = IsWindow() ? LastShownLine() : -1;
    // Nothing to compare with, nothing shown, or a batch that repaints everything at its end:
    // the states are left to the next paint.
    if (old == ParseCookieUnknown || line > last || m_nBatchDepth > 0)
    {
        cookies.InvalidateFrom(line);
        InvalidateLineRange(line, -1);
        return;
    }
    // Above the window only the edited line is compared: its state either stays, and nothing
    // shown changes, or it does not, and everything shown may.
    const int until = line < m_nFirstVisibleLine ? line : last;
    m_vOldCookies.clear();
    for (int i = line; i <= until; ++i)
        m_vOldCookies.push_back(cookies.Get(i));
    cookies.InvalidateFrom(line);
    int same = line;
    while (same <= until && GetLineEndCookie(same) != m_vOldCookies[std::size_t(same - line)])
        ++same;
    if (same > until)
    {
        InvalidateLineRange(line, -1);
        return;
    }
    // Below the line whose state came back, the text and the states are as before.
    for (int i = same + 1; i <= until; ++i)
        cookies.Set(i, m_vOldCookies[std::size_t(i - line)]);
    InvalidateLineRange(line, same);
}
