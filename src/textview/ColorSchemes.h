#pragma once
// The colour schemes a view can show: Classic (the desktop's window colours with the
// traditional token colours) and Dark. Pure data and arithmetic; the view asks the desktop's
// colours itself and passes them in.

#include "platform/Types.h"

enum class ColorSchemeId
{
    Classic = 0,
    Dark = 1,
};

// What the user chose: a scheme, or whichever of the two fits the desktop's palette.
enum class ColorSchemeChoice
{
    Classic = 0,
    Dark = 1,
    FollowDesktop = 2,
};

// Colours of what the view draws besides the text runs; not ColorIndex values, which the
// colourers own.
enum class ViewDecoration
{
    CaretLine,        // background of the caret's line
    WhitespaceMark,   // the marks of spaces, tabs and line ends
    RightMargin,      // the guide line at the right margin's column
    LineNumber,       // the numbers in the line-number strip
    BracketMatched,   // background of a bracket and its partner
    BracketUnmatched, // background of a bracket without one
};

// The desktop colours Classic takes over.
struct DesktopColors
{
    COLORREF window = 0xFFFFFF;     // window background
    COLORREF windowText = 0x000000; // window text
    COLORREF scrollBar = 0xC8C8C8;  // the margin strip
};

// The colour of a ColorIndex in a scheme; an index that names no colour is red-like.
COLORREF SchemeColor(ColorSchemeId scheme, int colorIndex, const DesktopColors& desktop);
COLORREF SchemeDecorationColor(ColorSchemeId scheme, ViewDecoration what,
                               const DesktopColors& desktop);

// Follow the desktop: Dark when the desktop's window text is lighter than its background.
ColorSchemeId ResolveColorScheme(ColorSchemeChoice choice, const DesktopColors& desktop);

// WCAG 2 relative luminance (0 … 1) and contrast ratio (1 … 21).
double RelativeLuminance(COLORREF color);
double ContrastRatio(COLORREF a, COLORREF b);
