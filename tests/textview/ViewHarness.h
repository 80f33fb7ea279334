#pragma once
// A text view on a headless window over a buffer made from a string, plus helpers that turn the
// recorded drawing of one row into the cells it shows.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "perl/PerlParser.h"
#include "platform/headless/HeadlessDC.h"
#include "platform/headless/HeadlessServices.h"
#include "platform/headless/HeadlessWindowHost.h"
#include "textbuffer/TextBuffer.h"
#include "textview/TextView.h"

// Opens the view's state to the tests.
class CProbeView : public CTextView
{
public:
    using CTextView::m_bCaretHidden;
    using CTextView::m_bDraggingOut;
    using CTextView::m_bHasFocus;
    using CTextView::m_bHorzRangeLocked;
    using CTextView::m_bMouseSelecting;
    using CTextView::m_bShowSelectionUnfocused;
    using CTextView::m_hEditorKeys;
    using CTextView::m_nColumnWidth;
    using CTextView::m_nFirstVisibleLine;
    using CTextView::m_nLeftColumn;
    using CTextView::m_nLongestLineColumns;
    using CTextView::m_nPreferredColumn;
    using CTextView::m_nRowHeight;
    using CTextView::m_nSelectTimer;
    using CTextView::m_nTabWidth;
    using CTextView::m_nVisibleColumns;
    using CTextView::m_nVisibleRows;
    using CTextView::m_pMarginImages;
    using CTextView::m_posAnchor;
    using CTextView::m_posCaret;
    using CTextView::m_posDragEnd;
    using CTextView::m_posDragStart;
    using CTextView::m_posSelEnd;
    using CTextView::m_posSelStart;
    using CTextView::m_pRowBitmap;

    // Counts parser calls: all, and those of the state-only kind.
    ParseCookie ColorizeLine(ParseCookie start, int line, TextBlock* runs, int& runCount) override
    {
        ++m_nColorizeCalls;
        if (!runs)
            ++m_nStateOnlyCalls;
        m_parsedLines.push_back(line);
        return Colorize(start, line, runs, runCount);
    }
    virtual ParseCookie Colorize(ParseCookie start, int line, TextBlock* runs, int& runCount)
    {
        return CTextView::ColorizeLine(start, line, runs, runCount);
    }
    int m_nColorizeCalls = 0;
    int m_nStateOnlyCalls = 0;
    std::vector<int> m_parsedLines;
};

// Colours every line with the Perl parser.
class CPerlProbeView : public CProbeView
{
public:
    ParseCookie Colorize(ParseCookie start, int line, TextBlock* runs, int& runCount) override
    {
        return ParsePerlLine(start, GetLineChars(line), GetLineLength(line), runs, runCount);
    }
};

// Gives every line the same fixed runs and a state derived from the line's first byte, so
// that states differ from line to line.
class CFixedRunsView : public CProbeView
{
public:
    ParseCookie Colorize(ParseCookie start, int line, TextBlock* runs, int& runCount) override
    {
        if (runs)
            for (const TextBlock& b : m_runs)
                runs[runCount++] = b;
        const int length = GetLineLength(line);
        return (start * 31u + (length ? static_cast<unsigned char>(GetLineChars(line)[0]) : 7u) +
                static_cast<unsigned>(length)) &
               0xFFFF;
    }
    std::vector<TextBlock> m_runs;
};

// Lines joined the way the buffer splits inserted text.
inline std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        if (i)
            text += "\r\n";
        text += lines[i];
    }
    return text;
}

inline std::string NumberedLines(int count)
{
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back("line " + std::to_string(i));
    return JoinLines(lines);
}

// A view of `View` on a 640 x 480 headless window (30 rows of 16 px, 77 columns of 8 px
// beside the 20 px margin), attached to a buffer holding `text`.
template <class View = CProbeView> class CViewHarness
{
public:
    explicit CViewHarness(const std::string& text = "", int width = 640, int height = 480)
        : host(width, height)
    {
        buffer.CreateEmpty(CrlfDos);
        Load(text);
        host.Create(view);
        view.AttachBuffer(&buffer);
        host.Clear();
    }

    void Load(const std::string& text)
    {
        int endLine = 0;
        int endChar = 0;
        if (!text.empty())
            buffer.InsertTextNoUndo(nullptr, 0, 0, text.c_str(), endLine, endChar);
    }

    // The drawing of DrawLine for one line into a text cell at the first row.
    std::vector<CHeadlessDrawCall> DrawLine(int line)
    {
        auto log = std::make_shared<CHeadlessDrawLog>();
        CHeadlessDC dc(log, CSize(8, 16));
        view.OrderSelection();
        view.DrawLine(&dc, TextCell(), line);
        return log->calls;
    }
    std::vector<CHeadlessDrawCall> DrawMargin(int line)
    {
        auto log = std::make_shared<CHeadlessDrawLog>();
        CHeadlessDC dc(log, CSize(8, 16));
        view.DrawMarginCell(&dc, CRect(0, 0, 20, 16), line);
        return log->calls;
    }
    CRect TextCell() const { return CRect(20, 0, host.m_rcClient.Width(), 16); }

    // Twins for every service the test has not installed itself.
    CHeadlessServicesScope services{Services()};
    CTextBuffer buffer;
    View view;
    CHeadlessWindowHost host; // after the view: it lets go of the window first
};

// One character cell of the text area as the recorded drawing leaves it.
struct CCell
{
    char ch = '?';              // '?' where nothing was drawn
    COLORREF text = 0xFFFFFFFF; // 0xFFFFFFFF for a fill without text
    COLORREF back = 0xFFFFFFFF;
    int weight = 0;
};

// Replays the calls over a row of `columns` cells starting at pixel `left`, 8 px per cell.
inline std::vector<CCell> RenderCells(const std::vector<CHeadlessDrawCall>& calls, int columns,
                                      int left = 20)
{
    std::vector<CCell> cells(static_cast<std::size_t>(columns));
    for (const CHeadlessDrawCall& c : calls)
    {
        if (c.kind == CHeadlessDrawCall::Fill)
        {
            for (int i = 0; i < columns; ++i)
            {
                const int x = left + 8 * i;
                if (x >= c.rect.left && x + 8 <= c.rect.right)
                    cells[static_cast<std::size_t>(i)] = CCell{' ', 0xFFFFFFFF, c.color, 0};
            }
        }
        else if (c.kind == CHeadlessDrawCall::Text)
        {
            for (std::size_t k = 0; k < c.text.size(); ++k)
            {
                const int x = c.pt.x + 8 * static_cast<int>(k);
                if (c.clipped && (x < c.rect.left || x >= c.rect.right))
                    continue;
                const int i = (x - left) / 8;
                if (x < left || i >= columns)
                    continue;
                cells[static_cast<std::size_t>(i)] =
                    CCell{c.text[k], c.color, c.back, c.hasFont ? c.font.lfWeight : 0};
            }
        }
    }
    return cells;
}

inline std::string CellText(const std::vector<CCell>& cells)
{
    std::string s;
    for (const CCell& c : cells)
        s += c.ch;
    return s;
}
