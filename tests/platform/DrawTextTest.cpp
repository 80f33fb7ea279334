// DrawText's rows (wrapping, line breaks, alignment, clipping), MulDiv and HIMETRICtoLP, on
// a recording context with an 8 x 16 cell.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Gdi.h"
#include "platform/headless/HeadlessDC.h"

namespace
{
// Draws text on a recording context and compares the recorded output calls with the rows expected.
// Draw builds a new log and context per call, so no test sees another's output, and returns one
// Row for each recorded call together with DrawText's return value. Row's equality lets whole
// vectors be compared, and its stream operator gives readable failure messages. With a cell of 8 x
// 16, expected positions are plain arithmetic: a rectangle 80 wide holds ten characters and n rows
// are 16n high.
struct Row
{
    int x;
    int y;
    std::string text;
    friend bool operator==(const Row&, const Row&) = default;
};

std::ostream& operator<<(std::ostream& os, const Row& r)
{
    return os << "(" << r.x << "," << r.y << " \"" << r.text << "\")";
}

struct Drawn
{
    std::vector<Row> rows;
    int height;
};

Drawn Draw(const std::string& text, CRect rect, UINT format)
{
    auto log = std::make_shared<CHeadlessDrawLog>();
    CHeadlessDC dc(log, CSize(8, 16));
    Drawn out;
    out.height = dc.DrawText(text.data(), static_cast<int>(text.size()), rect, format);
    for (const CHeadlessDrawCall& c : log->calls)
        out.rows.push_back({c.pt.x, c.pt.y, c.text});
    return out;
}

TEST(DrawTextTest, WordBreakRows)
{
    struct Case
    {
        const char* name;
        std::string text;
        std::vector<std::string> rows;
    };
    // 10 columns wide.
    const std::vector<Case> cases = {
        {"fits", "short", {"short"}},
        {"exactly the width", "0123456789", {"0123456789"}},
        {"breaks at the last space that fits", "aaa bbb ccc", {"aaa bbb", "ccc"}},
        {"spaces at the break are dropped", "aaaaa     bbbbb", {"aaaaa", "bbbbb"}},
        {"a word wider than the row breaks between characters",
         "abcdefghijklmno",
         {"abcdefghij", "klmno"}},
        {"indentation stays, a long word after it is broken",
         "  abcdefghijkl",
         {"  abcdefgh", "ijkl"}},
        {"a space right after the fitting part breaks there", "0123456789 x", {"0123456789", "x"}},
        {"trailing spaces make no row", "abc defghi    ", {"abc defghi"}},
        {"line feeds and CR LF start rows", "ab\ncd\r\nef\rgh", {"ab", "cd", "ef", "gh"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The rectangle is 1000 high, far more than the four rows of the longest case, so clipping
        // cannot hide a missing or extra row.
        const Drawn d =
            Draw(c.text, CRect(0, 0, 80, 1000), DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX);
        std::vector<std::string> rows;
        for (const Row& r : d.rows)
            rows.push_back(r.text);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(d.height, 16 * static_cast<int>(c.rows.size()));
    }
}

TEST(DrawTextTest, MeasuringDrawsNothingAndGivesTheHeight)
{
    auto log = std::make_shared<CHeadlessDrawLog>();
    CHeadlessDC dc(log, CSize(8, 16));
    const std::string text = "aaa bbb ccc ddd";
    // The rectangle starts with no height. Ten columns split the text into "aaa bbb" and "ccc
    // ddd", so the bottom moves to 7 + 32 = 39, while the right edge stays at 85 although the
    // widest row needs just 56.
    CRect rect(5, 7, 85, 7);
    EXPECT_EQ(dc.DrawText(text.data(), static_cast<int>(text.size()), rect,
                          DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX),
              32);
    EXPECT_EQ(rect, CRect(5, 7, 85, 39));
    EXPECT_TRUE(log->calls.empty());
}

TEST(DrawTextTest, SingleLineAlignmentAndClipping)
{
    // Centred on the bottom edge: "Page 1/1" is 64 wide in a band of 200 x 24.
    Drawn d = Draw("Page 1/1", CRect(100, 500, 300, 524), DT_CENTER | DT_SINGLELINE | DT_BOTTOM);
    // x is 100 + (200 - 64) / 2 = 168 and y is 524 - 16 = 508. The height runs from the
    // rectangle's top to the bottom of the text, hence 24 and not 16.
    EXPECT_EQ(d.rows, (std::vector<Row>{{168, 508, "Page 1/1"}}));
    EXPECT_EQ(d.height, 24);
    d = Draw("ab", CRect(0, 0, 100, 16), DT_RIGHT | DT_SINGLELINE);
    EXPECT_EQ(d.rows, (std::vector<Row>{{84, 0, "ab"}}));

    // Rows below the rectangle are not output; the height still counts them all.
    d = Draw(std::string(50, 'x'), CRect(0, 0, 80, 32), DT_WORDBREAK);
    // Fifty characters make five rows of ten; two of them fit into 32, yet the height is 5 * 16 =
    // 80.
    EXPECT_EQ(d.rows.size(), 2u);
    EXPECT_EQ(d.height, 80);
    d = Draw(std::string(50, 'x'), CRect(0, 0, 80, 32), DT_WORDBREAK | DT_NOCLIP);
    EXPECT_EQ(d.rows.size(), 5u);
}

TEST(DrawTextTest, UnitArithmetic)
{
    EXPECT_EQ(MulDiv(10, 600, 192), 31);
    EXPECT_EQ(MulDiv(-16, 600, 192), -50);
    EXPECT_EQ(MulDiv(1, 1, 2), 1); // halves round away from zero
    EXPECT_EQ(MulDiv(-1, 1, 2), -1);
    EXPECT_EQ(MulDiv(5, 5, 0), -1);
    // 4000000000 does not fit a 32-bit int. Overflow and a zero divisor both give -1, which is
    // also a valid quotient, as the -1/2 case shows.
    EXPECT_EQ(MulDiv(2000000000, 2, 1), -1);

    CHeadlessDC dc(nullptr, CSize(8, 16));
    // Different resolutions per axis would expose a swap: 2540 * 600 / 2540 = 600, and 1000 * 300
    // / 2540 = 118.1, rounded to 118.
    dc.SetDeviceCaps(CSize(600, 300), CSize());
    CSize inch(2540, 1000);
    dc.HIMETRICtoLP(&inch);
    EXPECT_EQ(inch, CSize(600, 118));
}
} // namespace
