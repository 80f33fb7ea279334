#pragma once
// The arithmetic of a printout: the body inside the margins, which line starts each page,
// which lines a page holds and where its footer goes. Heights come in as measured; nothing
// here draws.

#include <functional>
#include <string>
#include <vector>

#include "platform/Types.h"

// The page less its margins, all in device pixels.
CRect PrintBodyRect(const CRect& page, CSize leftTop, CSize rightBottom);

// The first line of each page, entry 0 being line 0: lines fill a page from the body's top
// while their bottom stays at or above bodyBottom; the line that would cross it starts the
// next page. A line taller than the body gets a page of its own. Always at least one page.
std::vector<int> PaginateLines(int lineCount, int bodyTop, int bodyBottom,
                               const std::function<int(int line)>& heightOf);

// Lines [first, end) of page (from 1); false for a page outside the table.
bool PageLineRange(const std::vector<int>& pageStarts, int page, int lineCount, int& first,
                   int& end);

// The band under the body that holds the footer: one and a half rows high.
CRect FooterBand(const CRect& body, int rowHeight);

// "Page 3/10".
std::string FormatPageNumber(const std::string& format, int page, int pageCount);
