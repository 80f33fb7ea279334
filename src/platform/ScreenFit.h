#pragma once
// Keeping a restored window within reach: a placement remembered on a screen that is gone
// (or far off every screen) comes back onto the nearest screen, as the original platform's
// SetWindowPlacement does, and no window comes back larger than the screens. A window that
// still shows a usable piece stays where it was, even partly off the screen.

#include <vector>

#include "platform/Types.h"

// How much of a window must show on one screen for the user to reach it, in pixels (or the
// window's own size when that is smaller).
constexpr int kMinReachablePart = 48;

// Whether at least kMinReachablePart x kMinReachablePart of rect lies on one of the work
// areas. Without any work area every rectangle counts as reachable.
bool IsRectReachable(const CRect& rect, const std::vector<CRect>& workAreas);

// rect shrunk to the bounding box of the work areas where it is larger; then kept where it
// is when reachable, otherwise moved onto the work area nearest to it and shrunk to that area.
CRect BringRectOnScreen(const CRect& stored, const std::vector<CRect>& workAreas);

// Where a main window opens when nothing is remembered: 80 % of the work area's width and
// height, centred in it (an empty area gives an empty rectangle).
CRect FirstStartRect(const CRect& workArea);
