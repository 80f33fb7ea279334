#pragma once
// The types a language parser and the view share to colour text.

#include <cstdint>

// A colour slot of the scheme; the view maps it to an actual colour.
enum ColorIndex : int
{
    ColorWhitespace = 0,
    ColorBackground = 1,
    ColorNormalText = 2,
    ColorSelMargin = 3,
    ColorSelBackground = 4,
    ColorSelText = 5,
    ColorKeyword = 6,
    ColorComment = 7,
    ColorNumber = 8,
    ColorOperator = 9,
    ColorString = 10,
    ColorPreprocessor = 11,
};

// One colouring run: covers the characters from `start` up to the next run's start (or the
// end of the line). Starts never decrease within a line.
struct TextBlock
{
    int start;
    int color;
};

// Parser state carried from the end of one line to the start of the next. 0 is the state at
// the start of the text; the bits belong to the parser.
using ParseCookie = std::uint32_t;

// Marks a cache entry not yet computed; no parser may return it as a state.
constexpr ParseCookie ParseCookieUnknown = 0xFFFFFFFF;
