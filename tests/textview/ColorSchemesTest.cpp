// The colour schemes: Classic as it always was, Dark readable everywhere, and the choice
// that follows the desktop; and a view that shows a scheme.

#include "textview/ColorSchemes.h"

#include <gtest/gtest.h>

#include "ViewHarness.h"

namespace
{
constexpr double kReadable = 4.5;

TEST(ColorSchemes, ContrastRatioIsTheWcagOne)
{
    EXPECT_NEAR(ContrastRatio(RGB(0, 0, 0), RGB(255, 255, 255)), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(RGB(255, 255, 255), RGB(0, 0, 0)), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(RGB(90, 90, 90), RGB(90, 90, 90)), 1.0, 1e-9);
    // #767676 on white is the well-known smallest grey that passes 4.5:1.
    EXPECT_NEAR(ContrastRatio(RGB(0x76, 0x76, 0x76), RGB(255, 255, 255)), 4.54, 0.01);
    // Pure green outweighs pure blue in luminance.
    EXPECT_GT(RelativeLuminance(RGB(0, 255, 0)), RelativeLuminance(RGB(0, 0, 255)));
}

TEST(ColorSchemes, DarkKeepsEveryTextReadableOnEveryBackgroundItLies)
{
    const DesktopColors desktop; // Dark takes nothing from the desktop
    auto color = [&](int index) { return SchemeColor(ColorSchemeId::Dark, index, desktop); };
    auto decoration = [&](ViewDecoration d)
    { return SchemeDecorationColor(ColorSchemeId::Dark, d, desktop); };
    const COLORREF background = color(ColorBackground);
    EXPECT_LT(RelativeLuminance(background), 0.05) << "not a dark background";
    EXPECT_EQ(color(ColorWhitespace), background);

    // Every token kind, the fallback of an unknown index, and the whitespace marks, on the
    // text's background, the caret's line and the margin strip.
    const struct
    {
        const char* name;
        COLORREF color;
    } inks[] = {
        {"normal text", color(ColorNormalText)},
        {"keyword", color(ColorKeyword)},
        {"comment", color(ColorComment)},
        {"number", color(ColorNumber)},
        {"operator", color(ColorOperator)},
        {"string", color(ColorString)},
        {"preprocessor", color(ColorPreprocessor)},
        {"unknown index", color(12)},
        {"negative index", color(-1)},
        {"whitespace marks", decoration(ViewDecoration::WhitespaceMark)},
        {"line numbers", decoration(ViewDecoration::LineNumber)},
        {"right margin", decoration(ViewDecoration::RightMargin)},
    };
    const struct
    {
        const char* name;
        COLORREF color;
    } grounds[] = {
        {"background", background},
        {"caret line", decoration(ViewDecoration::CaretLine)},
        {"margin strip", color(ColorSelMargin)},
    };
    for (const auto& ink : inks)
        for (const auto& ground : grounds)
            EXPECT_GE(ContrastRatio(ink.color, ground.color), kReadable)
                << ink.name << " on " << ground.name;

    // The selection, and a bracket's mark under normal text.
    EXPECT_GE(ContrastRatio(color(ColorSelText), color(ColorSelBackground)), kReadable);
    EXPECT_GE(ContrastRatio(color(ColorNormalText), decoration(ViewDecoration::BracketMatched)),
              kReadable);
    EXPECT_GE(ContrastRatio(color(ColorNormalText), decoration(ViewDecoration::BracketUnmatched)),
              kReadable);
}

TEST(ColorSchemes, ClassicIsTheTraditionalTable)
{
    DesktopColors desktop;
    desktop.window = RGB(250, 250, 240);
    desktop.windowText = RGB(10, 20, 30);
    desktop.scrollBar = RGB(200, 201, 202);
    const struct
    {
        int index;
        COLORREF expected;
    } cases[] = {
        {ColorWhitespace, desktop.window},
        {ColorBackground, desktop.window},
        {ColorNormalText, desktop.windowText},
        {ColorSelMargin, desktop.scrollBar},
        {ColorSelBackground, 0x000000},
        {ColorSelText, 0xFFFFFF},
        {ColorKeyword, 0xFF0000},
        {ColorComment, 0x008000},
        {ColorNumber, 0x000080},
        {ColorOperator, 0x000000},
        {ColorString, 0x0000FF},
        {ColorPreprocessor, 0xC08000},
        {12, 0x0000FF},
        {-3, 0x0000FF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SchemeColor(ColorSchemeId::Classic, c.index, desktop), c.expected) << c.index;
    // The line numbers stay half-way between the text and the background.
    EXPECT_EQ(SchemeDecorationColor(ColorSchemeId::Classic, ViewDecoration::LineNumber, desktop),
              RGB(130, 135, 135));
}

TEST(ColorSchemes, FollowingTheDesktopPicksDarkForADarkPalette)
{
    DesktopColors light;
    DesktopColors dark;
    dark.window = RGB(35, 38, 41);
    dark.windowText = RGB(239, 240, 241);
    EXPECT_EQ(ResolveColorScheme(ColorSchemeChoice::FollowDesktop, light), ColorSchemeId::Classic);
    EXPECT_EQ(ResolveColorScheme(ColorSchemeChoice::FollowDesktop, dark), ColorSchemeId::Dark);
    EXPECT_EQ(ResolveColorScheme(ColorSchemeChoice::Classic, dark), ColorSchemeId::Classic);
    EXPECT_EQ(ResolveColorScheme(ColorSchemeChoice::Dark, light), ColorSchemeId::Dark);
}

TEST(ColorSchemes, AViewPaintsInItsSchemeAndRepaintsWhenItChanges)
{
    CViewHarness<CPerlProbeView> h("print 1;");
    auto first = [&] { return h.DrawLine(0).front(); };
    EXPECT_EQ(first().color, 0xFF0000u); // Classic's keyword blue
    EXPECT_EQ(first().back, 0xFFFFFFu);

    h.host.Clear();
    h.view.SetColorScheme(ColorSchemeChoice::Dark);
    EXPECT_EQ(h.view.GetColorScheme(), ColorSchemeId::Dark);
    EXPECT_FALSE(h.host.m_invalidations.empty());
    const CHeadlessDrawCall keyword = first();
    EXPECT_EQ(keyword.text, "print");
    EXPECT_EQ(keyword.color, SchemeColor(ColorSchemeId::Dark, ColorKeyword, DesktopColors()));
    EXPECT_EQ(keyword.back, SchemeColor(ColorSchemeId::Dark, ColorBackground, DesktopColors()));
    EXPECT_EQ(h.DrawMargin(0).front().color,
              SchemeColor(ColorSchemeId::Dark, ColorSelMargin, DesktopColors()));

    // The headless desktop is light: following it is Classic again.
    h.view.SetColorScheme(ColorSchemeChoice::FollowDesktop);
    EXPECT_EQ(h.view.GetColorScheme(), ColorSchemeId::Classic);
    EXPECT_EQ(h.view.GetColorSchemeChoice(), ColorSchemeChoice::FollowDesktop);
    EXPECT_EQ(first().color, 0xFF0000u);
    // A desktop that turns dark takes the view along.
    h.services.Graphics().m_sysColors[COLOR_WINDOW] = RGB(35, 38, 41);
    h.services.Graphics().m_sysColors[COLOR_WINDOWTEXT] = RGB(239, 240, 241);
    h.view.OnSysColorChange();
    EXPECT_EQ(h.view.GetColorScheme(), ColorSchemeId::Dark);
    EXPECT_EQ(first().back, SchemeColor(ColorSchemeId::Dark, ColorBackground, DesktopColors()));
}
} // namespace
