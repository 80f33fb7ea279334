#pragma once
// Column arithmetic of a line of text: tab expansion and the mapping between character
// indices and screen columns. Pure functions of the characters and the tab width, so they can
// be exercised without a view. A tab width below 1 counts as 1.

#include <cstdint>
#include <string>
#include <vector>

#include "textview/CharStep.h"

// Columns a tab advances when it starts at `column`: to the next tab stop.
int TabAdvance(int column, int tabWidth);

// The column reached after `count` characters starting at `startColumn`. With `stopColumn`
// given, counting may end early once that column is reached: the result is then at least
// stopColumn and no more than the true one.
int ColumnAfter(const char* chars, int count, int startColumn, int tabWidth,
                int stopColumn = 0x7FFFFFFF);

// The first of `count` characters starting at `startColumn` that is not wholly left of
// `column` (a tab reaching past it counts as not); `count` when there is none. Its own
// starting column goes to `reached`.
int FirstCharReaching(const char* chars, int count, int startColumn, int tabWidth, int column,
                      int& reached);

// The character index nearest to `column`: inside a tab, the left half gives the index before
// the tab and the right half the index after it; a column past the end gives `length`. The
// characters start at `startColumn`.
int CharAtColumnIn(const char* chars, int length, int column, int tabWidth, int startColumn = 0);

// The index of the character whose cell covers `column` (a tab covers all its columns), or
// `length` when the column lies right of the line's end.
int CharUnderColumn(const char* chars, int length, int column, int tabWidth, int startColumn = 0);

// Appends the display form of `count` characters that start at screen column `startColumn`:
// each tab becomes spaces up to its tab stop. Stops after `maxChars` display characters.
void AppendExpanded(const char* chars, int count, int startColumn, int tabWidth, std::string& out,
                    int maxChars = 0x7FFFFFFF);

// The same rules for the characters `step` forms: in UTF-8 a character takes the columns of
// its code points (CCharStep::Columns) and indices move by whole characters. Windows-1252
// goes to the byte rules above. Counts and indices lie on character boundaries.
int ColumnAfter(const CCharStep& step, const char* chars, int count, int startColumn, int tabWidth,
                int stopColumn = 0x7FFFFFFF);
int FirstCharReaching(const CCharStep& step, const char* chars, int count, int startColumn,
                      int tabWidth, int column, int& reached);
int CharAtColumnIn(const CCharStep& step, const char* chars, int length, int column, int tabWidth,
                   int startColumn = 0);
int CharUnderColumn(const CCharStep& step, const char* chars, int length, int column, int tabWidth,
                    int startColumn = 0);
// Display form as bytes: in UTF-8 each invalid byte becomes the stand-in's UTF-8 form, so
// the result is valid UTF-8 (printing uses it). `maxChars` counts columns there.
void AppendExpanded(const CCharStep& step, const char* chars, int count, int startColumn,
                    int tabWidth, std::string& out, int maxChars = 0x7FFFFFFF);
// Display form as code points, each with the column it starts at counted from
// `startColumn` (a base and its marks share one): tabs become spaces, invalid bytes the
// stand-in. Stops before a character that would start at or past `maxColumns`. Returns the
// columns covered.
int AppendCells(const CCharStep& step, const char* chars, int count, int startColumn, int tabWidth,
                std::u32string& text, std::vector<int>& cells, int maxColumns = 0x7FFFFFFF);

// Pixels from a screen position to a point `cells` columns or rows away, held to +-2^30: a
// position far outside the window stays far outside, on its own side, and adding a window's
// size to it cannot overflow.
constexpr int FarPixels = 1 << 30;
int PixelOffset(std::int64_t cells, int cellSize);

// The margin image for a line's flags: digit bookmarks 1..9 give 3..11, 0 gives 12, the plain
// bookmark 13; -1 for none.
int MarginImageOfFlags(std::uint32_t flags);

// Where a scroll request moves the top line (or left column). `valid` is false for requests
// that move nothing.
int VertScrollTarget(unsigned code, int top, int page, int trackPos, int lineCount, int visibleRows,
                     bool& valid);
int HorzScrollTarget(unsigned code, int left, int page, int trackPos, int longestColumns,
                     int visibleColumns, bool& valid);
