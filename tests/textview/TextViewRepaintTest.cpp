// What gets drawn again, and when: the rows a paint composes for the area it is asked for, the
// rows an edit invalidates as the colourer's states cascade, and a paint that changes nothing.

#include "textview/TextView.h"

#include <gtest/gtest.h>

#include "ViewHarness.h"
#include "perl/PerlLexer.h"

namespace
{
// Colours with the accurate lexer, which knows here-documents and POD.
class CLexerProbeView : public CProbeView
{
public:
    ParseCookie Colorize(ParseCookie start, int line, TextBlock* runs, int& runCount) override
    {
        return LexPerlLine(start, GetLineChars(line), GetLineLength(line), runs, runCount);
    }
};

// The tops of the rows a paint copied to the window.
std::vector<int> BlitTops(const CHeadlessDrawLog& log)
{
    std::vector<int> tops;
    for (const CHeadlessDrawCall& c : log.calls)
        if (c.kind == CHeadlessDrawCall::Blit)
            tops.push_back(c.rect.top);
    return tops;
}

// Forty lines of Perl: line 2 can open POD that the "=cut" of line 4 closes, line 5 can
// start a here-document that the "EOT" of line 7 ends.
std::string Sample()
{
    std::vector<std::string> lines = {"my $a = 1;", "print $a;", "print 0;", "print 1;",
                                      "=cut",       "print 2;",  "print 3;", "EOT"};
    while (lines.size() < 40)
        lines.push_back("print " + std::to_string(lines.size()) + ";");
    return JoinLines(lines);
}
} // namespace

TEST(TextViewRepaint, APaintComposesOnlyTheRowsInsideItsArea)
{
    // 640 x 88: five whole rows of 16 pixels and part of a sixth.
    CViewHarness<CPerlProbeView> h(NumberedLines(20), 640, 88);
    struct Case
    {
        std::vector<CRect> areas;
        std::vector<int> tops;
    } cases[] = {
        {{CRect(0, 0, 640, 88)}, {0, 16, 32, 48, 64, 80}},
        // A row scrolled in at the top and the caret's cell near the bottom: the rows between
        // stay as they are.
        {{CRect(0, 0, 640, 16), CRect(300, 66, 302, 78)}, {0, 64}},
        {{}, {}},
        {{CRect(0, 16, 640, 32)}, {16}},         // exactly one row
        {{CRect(100, 36, 120, 46)}, {32}},       // inside one row, a few columns wide
        {{CRect(0, 31, 640, 49)}, {16, 32, 48}}, // touching three rows
        {{CRect(0, 70, 640, 500)}, {64, 80}},    // past the bottom: held to the window
        {{CRect(0, -50, 640, 1)}, {0}},          // above the top
        {{CRect(0, 40, 640, 40)}, {}},           // empty
        {{CRect(0, 100, 640, 200)}, {}},         // below the window
    };
    for (const Case& c : cases)
    {
        h.host.Clear();
        h.host.m_log->Clear();
        h.host.Paint(c.areas);
        EXPECT_EQ(BlitTops(*h.host.m_log), c.tops)
            << (c.areas.empty() ? -1 : c.areas[0].top) << " in " << c.areas.size() << " areas";
    }
    // A row composed alone shows its own line.
    h.view.ScrollVertTo(4, true);
    h.host.m_log->Clear();
    h.host.Paint({CRect(0, 32, 640, 48)});
    std::vector<CHeadlessDrawCall> row;
    for (const CHeadlessDrawCall& c : h.host.m_log->calls)
        if (c.kind != CHeadlessDrawCall::Blit)
            row.push_back(c);
    EXPECT_EQ(CellText(RenderCells(row, 6)), "line 6");
}

// Each edit in the window's top rows: the rectangle invalidated, from the edited row down to
// the last row whose parser state changed with it.
TEST(TextViewRepaint, AnEditInvalidatesDownToWhereTheStatesMeetAgain)
{
    struct Case
    {
        const char* what;
        int line;
        int pos;
        const char* insert;
        int lastRow; // -1: to the window's bottom
    } cases[] = {
        {"a word in a statement", 1, 0, "x", 1},
        {"a comment at a line's end", 3, 8, " # note", 3},
        {"POD opened, closed by =cut", 2, 0, "=pod ", 4},
        // Before, "EOT" was a bareword whose statement the ";" of line 8 ended.
        {"a here-document ended by EOT", 5, 6, "<<EOT, ", 8},
        {"a string that never closes", 1, 6, "\"", -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CViewHarness<CLexerProbeView> h(Sample()); // 30 rows
        h.host.Paint();
        h.host.Clear();
        int endLine = 0;
        int endChar = 0;
        ASSERT_TRUE(h.buffer.InsertTextNoUndo(nullptr, c.line, c.pos, c.insert, endLine, endChar));
        ASSERT_EQ(endLine, c.line);
        ASSERT_EQ(h.host.m_invalidations.size(), 1u);
        const int bottom = c.lastRow < 0 ? 480 : 16 * (c.lastRow + 1);
        EXPECT_EQ(h.host.m_invalidations[0].rect, CRect(0, 16 * c.line, 640, bottom));
        EXPECT_FALSE(h.host.m_invalidations[0].erase);
        // The states left behind are the ones a colouring from the top gives.
        std::string why;
        EXPECT_TRUE(h.view.CheckInvariants(&why)) << why;
        // The paint of that area colours just its rows, from states already known.
        h.view.m_parsedLines.clear();
        h.view.m_nStateOnlyCalls = 0;
        h.host.Paint({h.host.m_invalidations[0].rect});
        std::vector<int> rows;
        for (int i = c.line; i <= (c.lastRow < 0 ? 29 : c.lastRow); ++i)
            rows.push_back(i);
        EXPECT_EQ(h.view.m_parsedLines, rows);
        EXPECT_EQ(h.view.m_nStateOnlyCalls, 0);
    }
}

TEST(TextViewRepaint, AnEditAboveTheWindowRepaintsItOnlyWhenTheStatesChangeOnScreen)
{
    CViewHarness<CLexerProbeView> h(Sample() + "\r\n" + NumberedLines(40));
    h.view.ScrollVertTo(10, true);
    h.host.Paint();
    h.host.Clear();
    int endLine = 0;
    int endChar = 0;
    // Line 1 keeps its state: nothing shown changes.
    ASSERT_TRUE(h.buffer.InsertTextNoUndo(nullptr, 1, 0, "x", endLine, endChar));
    EXPECT_TRUE(h.host.m_invalidations.empty());
    // A string opened on line 1 runs into the window: all of it is drawn again.
    ASSERT_TRUE(h.buffer.InsertTextNoUndo(nullptr, 1, 7, "\"", endLine, endChar));
    ASSERT_EQ(h.host.m_invalidations.size(), 1u);
    EXPECT_EQ(h.host.m_invalidations[0].rect, CRect(0, 0, 640, 480));
    std::string why;
    EXPECT_TRUE(h.view.CheckInvariants(&why)) << why;
}

// The scroll bars and the invalid area are settled where the geometry changes; a paint only
// draws, whatever changed before it.
TEST(TextViewRepaint, PaintingNeverInvalidatesNorTouchesTheScrollBars)
{
    CViewHarness<CPerlProbeView> h(NumberedLines(9999), 200, 88);
    h.view.SetShowLineNumbers(true);
    h.view.ScrollVertTo(9995, true);
    h.host.Paint();
    const int columnsBefore = h.view.GetVisibleColumns();
    h.host.Clear();

    // The 10,000th line gives the strip a fifth digit: the text moves right at once.
    int endLine = 0;
    int endChar = 0;
    ASSERT_TRUE(h.buffer.InsertTextNoUndo(nullptr, 9998, 6, "\r\nline", endLine, endChar));
    EXPECT_EQ(h.view.GetVisibleColumns(), columnsBefore - 1);
    ASSERT_FALSE(h.host.m_invalidations.empty());
    EXPECT_TRUE(h.host.m_invalidations.back().whole);
    EXPECT_GT(h.host.m_nSetScrollInfoCalls[SB_HORZ], 0);

    const auto paints = [&](const char* what)
    {
        SCOPED_TRACE(what);
        h.host.Clear();
        h.host.Paint();
        h.host.Paint({CRect(0, 16, 200, 32)});
        EXPECT_TRUE(h.host.m_invalidations.empty());
        EXPECT_TRUE(h.host.m_scrolls.empty());
        EXPECT_EQ(h.host.m_nUpdateWindowCalls, 0);
        EXPECT_EQ(h.host.m_nSetScrollInfoCalls[SB_HORZ] + h.host.m_nSetScrollInfoCalls[SB_VERT], 0);
    };
    paints("after the strip grew");
    // A line typed, a font, a resize and a scroll: none leaves work for the paint.
    ASSERT_TRUE(h.buffer.InsertTextNoUndo(nullptr, 9997, 0, "\"", endLine, endChar));
    paints("after an edit");
    LOGFONT lf = h.view.GetBaseFont();
    lf.lfWeight = FW_BOLD;
    h.view.SetBaseFont(lf);
    paints("after a font change");
    h.host.Resize(300, 120);
    paints("after a resize");
    h.view.ScrollVertTo(9990, true);
    paints("after a scroll");
    // And the paint draws the strip as wide as the geometry says.
    h.host.m_log->Clear();
    h.host.Paint({CRect(0, 0, 300, 16)});
    bool numberSeen = false;
    for (const CHeadlessDrawCall& c : h.host.m_log->calls)
        if (c.kind == CHeadlessDrawCall::Text && c.text == "9991")
        {
            numberSeen = true;
            EXPECT_EQ(c.rect, CRect(20, 0, 20 + h.view.LineNumberWidth(), 16));
        }
    EXPECT_TRUE(numberSeen);
}
