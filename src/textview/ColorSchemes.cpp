/*
 * Turns a scheme and a colour slot or decoration into an RGB value by switches over constants,
 * with a few colours taken from the desktop in Classic. Nothing is kept between calls, so a
 * changed desktop palette counts from the next call that gets it. A ColorSchemeChoice goes through
 * ResolveColorScheme first, which compares the luminance of the desktop's text and background;
 * ContrastRatio builds on the same luminance.
 */
#include "textview/ColorSchemes.h"

#include <algorithm>
#include <cmath>

#include "textview/ColorScheme.h"

namespace
{
// Dark: every text colour keeps at least 4.5:1 against the background, the caret line and
// the margin strip (the scheme test computes it).
constexpr COLORREF kDarkBackground = RGB(30, 30, 30);
constexpr COLORREF kDarkMargin = RGB(44, 44, 44);
constexpr COLORREF kDarkCaretLine = RGB(40, 42, 48);

// Background, normal text and margin strip follow the desktop; the selection and token colours are
// fixed. Whitespace shares the background's colour.
COLORREF ClassicColor(int colorIndex, const DesktopColors& desktop)
{
    switch (colorIndex)
    {
    case ColorWhitespace:
    case ColorBackground:
        return desktop.window;
    case ColorNormalText:
        return desktop.windowText;
    case ColorSelMargin:
        return desktop.scrollBar;
    case ColorSelBackground:
        return RGB(0, 0, 0);
    case ColorSelText:
        return RGB(255, 255, 255);
    case ColorKeyword:
        return RGB(0, 0, 255);
    case ColorComment:
        return RGB(0, 128, 0);
    case ColorNumber:
        return RGB(128, 0, 0);
    case ColorOperator:
        return RGB(0, 0, 0);
    case ColorString:
        return RGB(255, 0, 0);
    case ColorPreprocessor:
        return RGB(0, 128, 192);
    default:
        return RGB(255, 0, 0);
    }
}

// Takes no desktop colours, so Dark looks the same under each palette. A new text colour here has
// to keep the contrast stated above against all three backgrounds.
COLORREF DarkColor(int colorIndex)
{
    switch (colorIndex)
    {
    case ColorWhitespace:
    case ColorBackground:
        return kDarkBackground;
    case ColorNormalText:
        return RGB(220, 220, 220);
    case ColorSelMargin:
        return kDarkMargin;
    case ColorSelBackground:
        return RGB(38, 79, 120);
    case ColorSelText:
        return RGB(255, 255, 255);
    case ColorKeyword:
        return RGB(100, 170, 235);
    case ColorComment:
        return RGB(115, 180, 95);
    case ColorNumber:
        return RGB(181, 206, 168);
    case ColorOperator:
        return RGB(212, 212, 212);
    case ColorString:
        return RGB(214, 157, 133);
    case ColorPreprocessor:
        return RGB(205, 145, 200);
    default:
        return RGB(244, 135, 113);
    }
}

// Averages channel by channel, in int, so 255 + 255 does not wrap. The division rounds down: black
// and white give 127 in each channel.
COLORREF Halfway(COLORREF a, COLORREF b)
{
    return RGB((GetRValue(a) + GetRValue(b)) / 2, (GetGValue(a) + GetGValue(b)) / 2,
               (GetBValue(a) + GetBValue(b)) / 2);
}

// Undoes the sRGB curve for one channel of 0 to 255, giving 0 to 1. Channels up to 10 take the
// straight part, as 10 / 255 is about 0.039; 11 is already past the limit.
double Linear(unsigned channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
} // namespace

COLORREF SchemeColor(ColorSchemeId scheme, int colorIndex, const DesktopColors& desktop)
{
    return scheme == ColorSchemeId::Dark ? DarkColor(colorIndex)
                                         : ClassicColor(colorIndex, desktop);
}

COLORREF SchemeDecorationColor(ColorSchemeId scheme, ViewDecoration what,
                               const DesktopColors& desktop)
{
    const bool dark = scheme == ColorSchemeId::Dark;
    switch (what)
    {
    case ViewDecoration::CaretLine:
        return dark ? kDarkCaretLine : RGB(232, 240, 254);
    case ViewDecoration::WhitespaceMark:
        return dark ? RGB(150, 150, 150) : RGB(118, 118, 118);
    case ViewDecoration::RightMargin:
        return dark ? RGB(150, 150, 150) : RGB(190, 190, 190);
    case ViewDecoration::LineNumber:
        // Classic: half-way between the text colour and the background, there but not in
        // the way.
        return dark ? RGB(150, 150, 150) : Halfway(desktop.windowText, desktop.window);
    case ViewDecoration::BracketMatched:
        return dark ? RGB(0, 90, 130) : RGB(170, 220, 255);
    case ViewDecoration::BracketUnmatched:
        return dark ? RGB(130, 40, 40) : RGB(255, 150, 150);
    }
    // Reached only with a value that names no decoration, as each case above returns.
    return dark ? kDarkBackground : desktop.window;
}

ColorSchemeId ResolveColorScheme(ColorSchemeChoice choice, const DesktopColors& desktop)
{
    switch (choice)
    {
    case ColorSchemeChoice::Dark:
        return ColorSchemeId::Dark;
    case ColorSchemeChoice::FollowDesktop:
        // Equal luminance stays Classic, since the comparison is strict.
        return RelativeLuminance(desktop.windowText) > RelativeLuminance(desktop.window)
                   ? ColorSchemeId::Dark
                   : ColorSchemeId::Classic;
    case ColorSchemeChoice::Classic:
        break;
    }
    return ColorSchemeId::Classic;
}

double RelativeLuminance(COLORREF color)
{
    return 0.2126 * Linear(GetRValue(color)) + 0.7152 * Linear(GetGValue(color)) +
           0.0722 * Linear(GetBValue(color));
}

double ContrastRatio(COLORREF a, COLORREF b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    // Ordering by luminance makes the arguments interchangeable, and the 0.05 keeps the divisor
    // above zero: black on white is 1.05 / 0.05 = 21, equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
