#include "textview/TextView.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "ViewHarness.h"

namespace
{
constexpr COLORREF White = 0xFFFFFF;  // window and character background
constexpr COLORREF Black = 0x000000;  // normal text, selection background
constexpr COLORREF Margin = 0xC8C8C8; // COLOR_SCROLLBAR of the headless backend
constexpr COLORREF SelText = 0xFFFFFF;

std::vector<CCell> Cells(const std::vector<CHeadlessDrawCall>& calls, int columns = 12)
{
    return RenderCells(calls, columns);
}

// The comparison yields 0 or 1, so the sum is the number of calls of that kind.
int CountKind(const std::vector<CHeadlessDrawCall>& calls, CHeadlessDrawCall::Kind kind)
{
    int n = 0;
    for (const auto& c : calls)
        n += c.kind == kind;
    return n;
}
} // namespace

TEST(TextViewPaint, APlainLineIsDrawnInNormalTextAndTheRestInWhitespace)
{
    CViewHarness<> h("print 1;");
    const auto calls = h.DrawLine(0);
    ASSERT_EQ(calls.size(), 2u);
    const CHeadlessDrawCall& text = calls[0];
    EXPECT_EQ(text.kind, CHeadlessDrawCall::Text);
    EXPECT_EQ(text.text, "print 1;");
    EXPECT_EQ(text.pt, CPoint(20, 0));
    EXPECT_TRUE(text.clipped);
    // The text is clipped to the whole text area, from the margin to the window's right edge, not
    // to its own width.
    EXPECT_EQ(text.rect, CRect(20, 0, 640, 16));
    EXPECT_EQ(text.color, Black);
    EXPECT_EQ(text.back, White);
    ASSERT_TRUE(text.hasFont);
    EXPECT_STREQ(text.font.lfFaceName, "FixedSys");
    EXPECT_EQ(text.font.lfWeight, FW_NORMAL);
    EXPECT_EQ(calls[1].kind, CHeadlessDrawCall::Fill);
    // Whitespace starts where the text ends: 20 pixels of margin plus 8 characters of 8 pixels is
    // 84.
    EXPECT_EQ(calls[1].rect, CRect(84, 0, 640, 16));
    EXPECT_EQ(calls[1].color, White);
}

TEST(TextViewPaint, RunsBecomeColouredStretches)
{
    CViewHarness<CFixedRunsView> h("abcdefghij");
    // A run holds the character where it starts and a colour index, and lasts until the next run.
    // Characters before the first run are normal: runs at 2 and 5 give NN, KKK, CCCCC. Of two runs
    // starting at the same character the later one wins, and a run at 20 in a line of ten
    // characters has no effect. The indexes 12 and -1 are both expected in the colour that strings
    // get.
    struct Case
    {
        std::vector<TextBlock> runs;
        std::string expectedColors; // per cell: N normal, K keyword, C comment, S string, R red
    } cases[] = {
        {{}, "NNNNNNNNNN"},
        {{{2, ColorKeyword}, {5, ColorComment}}, "NNKKKCCCCC"},
        {{{0, ColorString}, {0, ColorKeyword}, {9, ColorNumber}}, "KKKKKKKKKR"},
        {{{3, 12}, {6, -1}}, "NNNSSSSSSS"},
        {{{4, ColorPreprocessor}, {4, ColorKeyword}, {20, ColorComment}}, "NNNNKKKKKK"},
    };
    for (const Case& c : cases)
    {
        h.view.m_runs = c.runs;
        const auto cells = Cells(h.DrawLine(0), 10);
        std::string got;
        for (const CCell& cell : cells)
        {
            // A COLORREF keeps red in its lowest byte, so 0xFF0000 is blue and 0x0000FF is bright
            // red. A colour outside this list becomes a question mark, which fails the comparison
            // and shows where it happened.
            switch (cell.text)
            {
            case 0x000000:
                got += 'N';
                break;
            case 0xFF0000:
                got += 'K';
                break;
            case 0x008000:
                got += 'C';
                break;
            case 0x0000FF:
                got += 'S';
                break;
            case 0x000080:
                got += 'R';
                break;
            default:
                got += '?';
            }
        }
        EXPECT_EQ(got, c.expectedColors) << c.runs.size() << " runs";
        // The characters must come out the same however the runs divide the line.
        EXPECT_EQ(CellText(cells), "abcdefghij");
    }
}

TEST(TextViewPaint, PerlColoursLandWhereTheParserPutsThem)
{
    CViewHarness<CPerlProbeView> h(JoinLines({"print \"hi\"; # note", "my $n = 42;"}));
    auto cells = Cells(h.DrawLine(0), 18);
    EXPECT_EQ(CellText(cells), "print \"hi\"; # note");
    EXPECT_EQ(cells[0].text, 0xFF0000u); // print
    EXPECT_EQ(cells[6].text, 0x0000FFu); // "hi"
    // Column 9 is the closing quote, which still belongs to the string; the string covers columns
    // 6 to 9.
    EXPECT_EQ(cells[9].text, 0x0000FFu);
    EXPECT_EQ(cells[14].text, 0x008000u); // # note
    cells = Cells(h.DrawLine(1), 11);
    EXPECT_EQ(cells[0].text, 0xFF0000u); // my
    EXPECT_EQ(cells[8].text, 0x000080u); // 42
    EXPECT_EQ(h.view.GetCookieEntry(1), 0u);
}

TEST(TextViewPaint, AVeryLongLineIsColouredOnlyUpToTheLimit)
{
    // Remembers the longest line the colourer was shown, per kind of call.
    struct CLengthView : CPerlProbeView
    {
        ParseCookie Colorize(ParseCookie start, int line, TextBlock* runs, int& runCount) override
        {
            // A null runs pointer marks a call that wants only the state at the end of the line.
            // The two kinds are recorded apart because they are expected to see different lengths
            // of the same line.
            int& longest = runs ? m_nLongestDrawn : m_nLongestStateOnly;
            longest = std::max(longest, GetLineLength(line));
            return CPerlProbeView::Colorize(start, line, runs, runCount);
        }
        int m_nLongestDrawn = 0;
        int m_nLongestStateOnly = 0;
    };
    std::string huge = "   "; // the limit falls on a space between two words
    // At least 60 characters follow the limit, so the 30 columns drawn below lie wholly within the
    // text.
    while (huge.size() < CTextView::ColorLimit + 60)
        huge += "print ";
    huge += "/* open"; // a comment that goes on in the next line, opened past the limit
    CViewHarness<CLengthView> h(JoinLines({huge, "abc */", "print"}));
    // The view starts 12 columns before the limit, so the 30 cells show 12 columns on the coloured
    // side and 18 on the plain side.
    h.view.m_nLeftColumn = CTextView::ColorLimit - 12;
    const auto cells = Cells(h.DrawLine(0), 30);
    for (int i = 0; i < 30; ++i)
    {
        const int column = h.view.m_nLeftColumn + i;
        const char ch = huge[static_cast<std::size_t>(column)];
        EXPECT_EQ(cells[i].ch, ch) << column;
        // Spaces have no visible text colour, so their cells are compared by character only.
        if (ch != ' ')
        {
            EXPECT_EQ(cells[i].text, column < CTextView::ColorLimit ? 0xFF0000u : Black) << column;
        }
    }
    // While colours are being fetched for drawing, GetLineLength must report the limit instead of
    // the real length.
    EXPECT_EQ(h.view.m_nLongestDrawn, CTextView::ColorLimit);
    // The next lines start from the state of the whole line.
    h.view.m_nLeftColumn = 0;
    EXPECT_EQ(Cells(h.DrawLine(1), 1)[0].text, 0x008000u);
    EXPECT_EQ(Cells(h.DrawLine(2), 1)[0].text, 0xFF0000u);
    // The state at the end of the line has to be worked out from its full length, or the comment
    // opened past the limit would be missed.
    EXPECT_EQ(h.view.m_nLongestStateOnly, static_cast<int>(huge.size()));
    EXPECT_EQ(h.view.GetCookieEntry(0), CookieBlockComment);
    EXPECT_EQ(h.view.m_nLongestDrawn, CTextView::ColorLimit);
}

TEST(TextViewPaint, ASelectionAcrossALineBreakCoversTheBreakCell)
{
    CViewHarness<> h(JoinLines({"abcd", "efgh"}));
    // Without focus the selection would not be painted at all.
    h.host.Focus(true);
    h.view.SetSelectionRange(TextPos(1, 1), TextPos(2, 0)); // set backwards: ordered on paint
    auto cells = Cells(h.DrawLine(0), 7);
    EXPECT_EQ(CellText(cells), "abcd   ");
    for (int i = 0; i < 7; ++i)
    {
        // The line break counts as one cell just after the text, here column 4; columns 5 and 6
        // stay white.
        const bool selected = i >= 2 && i <= 4; // "cd" and the line break
        EXPECT_EQ(cells[i].back, selected ? Black : White) << i;
        if (i < 4)
        {
            EXPECT_EQ(cells[i].text, selected ? SelText : Black) << i;
        }
    }
    cells = Cells(h.DrawLine(1), 6);
    EXPECT_EQ(CellText(cells), "efgh  ");
    EXPECT_EQ(cells[0].back, Black);
    EXPECT_EQ(cells[0].text, SelText);
    for (int i = 1; i < 6; ++i)
        EXPECT_EQ(cells[i].back, White) << i;
    // Colours are put back after the selected part.
    EXPECT_EQ(cells[1].text, Black);
}

TEST(TextViewPaint, TheSelectionShowsOnlyWithFocusOrWhenAsked)
{
    CViewHarness<> h(JoinLines({"abcd", "", "x"}));
    h.view.SetSelectionRange(TextPos(0, 0), TextPos(0, 2));
    for (int mode = 0; mode < 3; ++mode)
    {
        // Mode 0 has neither flag, mode 1 only the focus and mode 2 only the request to show the
        // selection without focus. Either flag alone is enough.
        h.view.m_bHasFocus = mode == 1;
        h.view.m_bShowSelectionUnfocused = mode == 2;
        const bool shown = mode != 0;
        auto cells = Cells(h.DrawLine(0), 6);
        EXPECT_EQ(cells[0].back, shown ? Black : White) << mode;
        // Column 4 is the cell of the line break after "abcd".
        EXPECT_EQ(cells[4].back, shown ? Black : White) << mode;
        // The selected empty line shows a block one column wide at the left edge.
        const auto empty = h.DrawLine(1);
        cells = Cells(empty, 3);
        EXPECT_EQ(cells[0].back, shown ? Black : White) << mode;
        EXPECT_EQ(cells[1].back, White) << mode;
        // The block on the empty line is made of fills; there is no character to output.
        EXPECT_EQ(CountKind(empty, CHeadlessDrawCall::Text), 0);
        // Hiding the selection affects painting only; the range itself must survive.
        EXPECT_EQ(h.view.m_posSelEnd, TextPos(0, 2));
    }
    // An unselected empty line shows nothing but whitespace.
    h.view.SetSelectionRange(TextPos(0, 0), TextPos(0, 0));
    const auto empty = h.DrawLine(1);
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0].rect, CRect(20, 0, 640, 16));
}

TEST(TextViewPaint, TabsExpandFromTheLineStartAlsoWhenScrolled)
{
    CViewHarness<CFixedRunsView> h(JoinLines({"\tx", "ab\tc"}));
    auto cells = Cells(h.DrawLine(0), 6);
    EXPECT_EQ(CellText(cells), "    x ");
    EXPECT_EQ(cells[0].back, White);
    // The tab covers columns 0 to 3. Scrolled by 2, its remaining two columns come first and "x"
    // stands in the third cell.
    h.view.m_nLeftColumn = 2;
    cells = Cells(h.DrawLine(0), 4);
    EXPECT_EQ(CellText(cells), "  x ");
    // A run starting after a tab's position expands that tab as the whole line does.
    h.view.m_nLeftColumn = 0;
    // The run starts at the tab itself, the third character. The tab reaches from column 2 to the
    // stop at column 4, so it becomes two spaces; counted from the start of the run it would
    // wrongly become four.
    h.view.m_runs = {{2, ColorKeyword}};
    const auto calls = h.DrawLine(1);
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0].text, "ab");
    EXPECT_EQ(calls[1].text, "  c");
    // Two characters of 8 pixels come before the run: 20 + 16 = 36.
    EXPECT_EQ(calls[1].pt.x, 36);
}

TEST(TextViewPaint, ALineScrolledPastItsEndShowsOnlyWhitespace)
{
    CViewHarness<> h(JoinLines({"abc", std::string(40, 'w')}));
    h.host.Focus(true);
    h.view.m_nLeftColumn = 10;
    auto calls = h.DrawLine(0);
    // Text left of the edge is not output: the whole text cell is whitespace.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].rect, CRect(20, 0, 640, 16));
    // With its line break selected, the block stands at the left edge.
    h.view.SetSelectionRange(TextPos(1, 0), TextPos(0, 1));
    calls = h.DrawLine(0);
    const auto cells = Cells(calls, 3);
    EXPECT_EQ(cells[0].back, Black);
    EXPECT_EQ(cells[1].back, White);
}

TEST(TextViewPaint, OutputCoversOnlyWhatLiesBetweenTheEdges)
{
    std::string line;
    for (int i = 0; i < 200; ++i)
        line += static_cast<char>('a' + i % 26);
    CViewHarness<> h(line, 100, 64); // 10 columns of text area
    const auto calls = h.DrawLine(0);
    // The text reaches past the right edge, so no whitespace fill follows it.
    ASSERT_EQ(calls.size(), 1u);
    // Columns 0 to 9 fit into the 80 pixels right of the margin; column 10 is the extra character.
    EXPECT_EQ(calls[0].text, line.substr(0, 11)); // one character past the right edge
    h.view.m_nLeftColumn = 5;
    auto scrolled = h.DrawLine(0);
    ASSERT_EQ(scrolled.size(), 1u);
    EXPECT_EQ(scrolled[0].text, line.substr(5, 11));
    EXPECT_EQ(scrolled[0].pt.x, 20);
    // A tab that starts left of the edge and ends in view is output whole, from its start.
    CViewHarness<> tabs("ab\tcdefghijklmn", 100, 64);
    tabs.view.m_nLeftColumn = 3;
    scrolled = tabs.DrawLine(0);
    ASSERT_EQ(scrolled.size(), 1u);
    // The tab covers columns 2 and 3, and the first visible column is 3. Output therefore begins
    // at column 2 and ends at column 13, one past the last visible column 12: two spaces and ten
    // letters.
    EXPECT_EQ(scrolled[0].text, "  cdefghijkl");
    // One column of the tab lies left of the text area, so the output starts 8 pixels further
    // left; clipping has to hide that part.
    EXPECT_EQ(scrolled[0].pt.x, 20 - 8);
}

TEST(TextViewPaint, ALineHighlightOverridesTheScheme)
{
    struct CHighlightView : CFixedRunsView
    {
        void GetLineHighlight(int line, COLORREF& back, COLORREF& text, BOOL& fill) override
        {
            // For other lines the arguments are left alone, so the values passed in by the view
            // stay in force.
            if (line == 0)
            {
                back = 0x00FFFF;
                text = 0x123456;
                fill = true;
            }
        }
    };
    CViewHarness<CHighlightView> h(JoinLines({"abc", "", "d"}));
    // The keyword run would colour "bc" blue; the highlight's text colour must win over it.
    h.view.m_runs = {{1, ColorKeyword}};
    auto cells = Cells(h.DrawLine(0), 5);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(cells[i].text, 0x123456u) << i;
    EXPECT_EQ(cells[0].back, 0x00FFFFu);
    EXPECT_EQ(cells[4].back, 0x00FFFFu); // filled to the edge
    cells = Cells(h.DrawLine(2), 3);
    EXPECT_EQ(cells[1].back, White);
}

TEST(TextViewPaint, BoldRunsGetTheBoldVariant)
{
    struct CBoldKeywordsView : CFixedRunsView
    {
        BOOL IsBoldColor(int index) override { return index == ColorKeyword; }
    };
    CViewHarness<CBoldKeywordsView> h("if x");
    h.view.m_runs = {{0, ColorKeyword}, {2, ColorNormalText}};
    // The first run makes "if" bold; the run at character 2 ends it, so "x" is back to normal
    // weight.
    const auto cells = Cells(h.DrawLine(0), 4);
    EXPECT_EQ(cells[0].weight, FW_BOLD);
    EXPECT_EQ(cells[3].weight, FW_NORMAL);
}

TEST(TextViewPaint, MarginCellsShowTheBookmarkImage)
{
    CViewHarness<> h(NumberedLines(4), 640, 40);
    h.buffer.ChangeLineFlag(1, LineDigitBookmark3, true);
    h.buffer.ChangeLineFlag(1, LinePlainBookmark, true);
    h.buffer.ChangeLineFlag(2, LineDigitBookmark0, true);
    auto calls = h.DrawMargin(1);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, CHeadlessDrawCall::Fill);
    EXPECT_EQ(calls[0].rect, CRect(0, 0, 20, 16));
    EXPECT_EQ(calls[0].color, Margin);
    EXPECT_EQ(calls[1].kind, CHeadlessDrawCall::Image);
    EXPECT_EQ(calls[1].image, 5);
    EXPECT_EQ(calls[1].imageCount, 14);
    EXPECT_EQ(calls[1].pt, CPoint(2, 0));
    EXPECT_EQ(h.DrawMargin(2)[1].image, 12);
    EXPECT_EQ(h.DrawMargin(0).size(), 1u);
    EXPECT_EQ(h.DrawMargin(-1).size(), 1u);
    EXPECT_EQ(h.services.Graphics().m_nImageListsLoaded, 1);

    // A missing image strip leaves the margin plain.
    h.view.ResetViewState();
    h.services.Graphics().m_imageStrips.clear();
    EXPECT_EQ(h.DrawMargin(1).size(), 1u);
}

TEST(TextViewPaint, OnDrawComposesEveryRowInTheOneRowBitmap)
{
    CViewHarness<CPerlProbeView> h(JoinLines({"my $x;", "", "1"}), 200, 88); // 6 rows, last partial
    h.host.Paint();
    // This is a reference to the live log, so what is needed from it is copied into rows and blits
    // before the next paint.
    const auto& calls = h.host.m_log->calls;
    ASSERT_NE(h.view.m_pRowBitmap, nullptr);
    EXPECT_EQ(h.view.m_pRowBitmap->GetSize(), CSize(200, 16));
    // Calls are collected in the last entry until a blit ends the row and opens a new entry. After
    // six blits there are seven entries, the last one empty.
    std::vector<std::vector<CHeadlessDrawCall>> rows(1);
    std::vector<CRect> blits;
    for (const auto& c : calls)
    {
        if (c.kind == CHeadlessDrawCall::Blit)
        {
            blits.push_back(c.rect);
            // The blit must read from the same device context that the row was drawn on. For a row
            // without calls -1 is expected, which avoids calling front on an empty vector.
            EXPECT_EQ(c.source, rows.back().empty() ? -1 : rows.back().front().dc);
            rows.emplace_back();
        }
        else
        {
            rows.back().push_back(c);
        }
    }
    // 88 pixels hold five and a half rows. The sixth is composed at full height too, so its blit
    // reaches from 80 to 96, beyond the window.
    ASSERT_EQ(blits.size(), 6u);
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(blits[static_cast<std::size_t>(r)], CRect(0, 16 * r, 200, 16 * r + 16)) << r;
    EXPECT_EQ(CellText(RenderCells(rows[0], 6)), "my $x;");
    // Rows below the text: an empty margin and whitespace.
    for (int r = 3; r < 6; ++r)
    {
        const auto& row = rows[static_cast<std::size_t>(r)];
        ASSERT_EQ(row.size(), 2u) << r;
        EXPECT_EQ(row[0].rect, CRect(0, 0, 20, 16));
        EXPECT_EQ(row[0].color, Margin);
        EXPECT_EQ(row[1].rect, CRect(20, 0, 200, 16));
        EXPECT_EQ(row[1].color, White);
    }
    // The bitmap is kept for the next paint and made again after a resize.
    CBitmap* bitmap = h.view.m_pRowBitmap.get();
    h.host.Paint();
    EXPECT_EQ(h.view.m_pRowBitmap.get(), bitmap);
    h.host.Resize(300, 88);
    // Resizing drops the bitmap at once; the next paint makes one with the new width.
    EXPECT_EQ(h.view.m_pRowBitmap, nullptr);
    h.host.Paint();
    EXPECT_EQ(h.view.m_pRowBitmap->GetSize(), CSize(300, 16));
    // True tells the system that the background is dealt with, so the window is not erased before
    // a paint, which would flicker.
    EXPECT_TRUE(h.view.OnEraseBkgnd(nullptr));
}

TEST(TextViewPaint, LineNumbersSitBetweenTheMarginAndTheText)
{
    CViewHarness<CPerlProbeView> h(JoinLines({"my $x;", "", "1"}), 200, 48);
    h.buffer.ChangeLineFlag(1, LinePlainBookmark, true);
    h.view.SetShowLineNumbers(true);
    // Four digits and a space of 8 pixels each, right of the 20-pixel margin.
    EXPECT_EQ(h.view.LineNumberWidth(), 40);
    EXPECT_EQ(h.view.TextAreaLeft(), 60);
    // 140 pixels remain, which is 17 whole columns; the half column left over is not counted.
    EXPECT_EQ(h.view.GetVisibleColumns(), (200 - 60) / 8);
    EXPECT_EQ(h.view.TextPosToPoint(TextPos(2, 0)), CPoint(76, 0));
    // Pixel 77 is 17 pixels into the text area, within column 2, which covers pixels 76 to 83.
    EXPECT_EQ(h.view.PointToTextPos(CPoint(77, 1)), TextPos(2, 0));
    // Earlier calls are dropped from the log so that the first recorded row is row 0 of this
    // paint.
    h.host.Clear();
    h.host.Paint();
    std::vector<std::vector<CHeadlessDrawCall>> rows(1);
    for (const auto& c : h.host.m_log->calls)
        if (c.kind == CHeadlessDrawCall::Blit)
            rows.emplace_back();
        else
            rows.back().push_back(c);
    ASSERT_GE(rows.size(), 3u);
    // The margin keeps its place, its colour and its bookmark image.
    EXPECT_EQ(rows[1][0].rect, CRect(0, 0, 20, 16));
    EXPECT_EQ(rows[1][0].color, Margin);
    EXPECT_EQ(rows[1][1].kind, CHeadlessDrawCall::Image);
    EXPECT_EQ(rows[1][1].pt, CPoint(2, 0));
    // "2" right-aligned in its strip, one column before the text.
    const auto number =
        std::find_if(rows[1].begin(), rows[1].end(),
                     [](const auto& c) { return c.kind == CHeadlessDrawCall::Text; });
    ASSERT_NE(number, rows[1].end());
    EXPECT_EQ(number->text, "2");
    // The strip ends at 60. The last column is the space and the digit stands in the one before
    // it: 60 - 16 = 44.
    EXPECT_EQ(number->pt, CPoint(44, 0));
    EXPECT_EQ(number->rect, CRect(20, 0, 60, 16));
    // The text starts right of the numbers.
    EXPECT_EQ(CellText(RenderCells(rows[0], 6, 60)), "my $x;");

    // A fifth digit widens the strip; hiding it gives the text its place back.
    std::string many;
    // 10000 line breaks make 10001 lines, so the last number has five digits: (5 + 1) * 8 = 48
    // pixels.
    for (int i = 0; i < 10000; ++i)
        many += "\r\n";
    h.Load(many);
    EXPECT_EQ(h.view.LineNumberWidth(), 48);
    h.view.SetShowLineNumbers(false);
    EXPECT_EQ(h.view.TextAreaLeft(), 20);
    EXPECT_EQ(h.view.GetVisibleColumns(), (200 - 20) / 8);
}

TEST(TextViewPaint, TextPastTwoBillionPixelsIsDrawnWhereItIsScrolledTo)
{
    // 20 tabs of 2^24 columns put "abc" at column 335,544,320: 8 px each is past 2^31 px.
    CViewHarness<> h(std::string(20, '\t') + "abc");
    h.view.SetTabWidth(1 << 24);
    h.view.m_nLeftColumn = (20 << 24) - 2;
    EXPECT_EQ(CellText(Cells(h.DrawLine(0), 6)), "  abc ");
    h.view.m_nLeftColumn = (20 << 24) + 1;
    EXPECT_EQ(CellText(Cells(h.DrawLine(0), 3)), "bc ");
}

TEST(TextViewPaint, AColumnSelectionIsPaintedAsARectanglePastLineEndsToo)
{
    // Columns 2 ... 5 of three lines: the first long, the second short, the third a tab.
    CViewHarness<> h(JoinLines({"abcdefg", "ab", "\tx"}));
    h.host.Focus(true);
    h.view.SetColumnSelection(0, 2, 2, 5);
    ASSERT_TRUE(h.view.IsColumnSelection());
    const std::string expected[] = {"..###..", "..###..", "....#.."};
    for (int line = 0; line < 3; ++line)
    {
        const auto cells = Cells(h.DrawLine(line), 7);
        std::string shown;
        for (const CCell& cell : cells)
            shown += cell.back == Black ? '#' : '.';
        // The tab spans columns 0 ... 3 and starts before the rectangle: only "x" and the
        // rest are in it.
        EXPECT_EQ(shown, expected[line]) << line;
    }
    // A column of carets: a bar two pixels wide at the column on every line.
    h.view.SetColumnSelection(0, 3, 1, 3);
    const auto calls = h.DrawLine(1);
    const bool bar = std::any_of(calls.begin(), calls.end(),
                                 [](const CHeadlessDrawCall& c)
                                 {
                                     return c.kind == CHeadlessDrawCall::Fill && c.color == Black &&
                                            c.rect.left == 20 + 3 * 8 && c.rect.Width() == 2;
                                 });
    EXPECT_TRUE(bar);
    // Any other selection ends it.
    h.view.SetSelectionRange(TextPos(0, 0), TextPos(1, 0));
    EXPECT_FALSE(h.view.IsColumnSelection());
}
