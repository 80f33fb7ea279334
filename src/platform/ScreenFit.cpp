/*
 * Fits window rectangles to a list of work areas by arithmetic alone. BringRectOnScreen first cuts
 * the size, then asks IsRectReachable, and picks the nearest area only when the answer is no;
 * FirstStartRect stands apart from both. Widths and heights are computed in 64 bits and narrowed
 * to int only after clamping.
 */
#include "platform/ScreenFit.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <limits>

namespace
{
using Wide = std::int64_t; // stored coordinates may be anything: no sum may overflow

Wide WidthOf(const CRect& r)
{
    return Wide(r.right) - r.left;
}
Wide HeightOf(const CRect& r)
{
    return Wide(r.bottom) - r.top;
}

// Squared distance from the centre of rect to the nearest point of area.
double DistanceToArea(const CRect& rect, const CRect& area)
{
    const Wide cx = (static_cast<Wide>(rect.left) + rect.right) / 2;
    const Wide cy = (static_cast<Wide>(rect.top) + rect.bottom) / 2;
    // A centre inside the area is its own nearest point, giving distance 0. std::clamp needs
    // ordered bounds, which is why the caller skips empty areas.
    const Wide nx = std::clamp<Wide>(cx, area.left, area.right);
    const Wide ny = std::clamp<Wide>(cy, area.top, area.bottom);
    // Doubles, because the square of a difference near 2^32 would not fit a signed 64-bit integer.
    const double dx = static_cast<double>(cx - nx);
    const double dy = static_cast<double>(cy - ny);
    return dx * dx + dy * dy;
}
} // namespace

bool IsRectReachable(const CRect& rect, const std::vector<CRect>& workAreas)
{
    if (workAreas.empty())
        return true;
    // A window 30 pixels wide must show all 30, a wider one than 48 just 48. The floor of 1 stops
    // an empty or inverted rectangle from passing with an overlap of zero or less.
    const Wide needX = std::max<Wide>(1, std::min<Wide>(kMinReachablePart, WidthOf(rect)));
    const Wide needY = std::max<Wide>(1, std::min<Wide>(kMinReachablePart, HeightOf(rect)));
    for (const CRect& area : workAreas)
    {
        const Wide w = Wide(std::min(rect.right, area.right)) - std::max(rect.left, area.left);
        const Wide h = Wide(std::min(rect.bottom, area.bottom)) - std::max(rect.top, area.top);
        if (w >= needX && h >= needY)
            return true;
    }
    return false;
}

CRect BringRectOnScreen(const CRect& stored, const std::vector<CRect>& workAreas)
{
    // No larger than all screens together: a stored size of millions of pixels (or one
    // whose width does not even fit an int) would give a window nobody can use.
    CRect rect = stored;
    // The shrink has to precede the reach test: a giant rectangle covering the screens would pass
    // that test and be returned at full size.
    bool any = false;
    CRect desk;
    for (const CRect& area : workAreas)
    {
        if (area.IsRectEmpty())
            continue;
        desk = any ? CRect(std::min(desk.left, area.left), std::min(desk.top, area.top),
                           std::max(desk.right, area.right), std::max(desk.bottom, area.bottom))
                   : area;
        any = true;
    }
    if (any)
    {
        const Wide w = std::clamp<Wide>(WidthOf(rect), 1, WidthOf(desk));
        const Wide h = std::clamp<Wide>(HeightOf(rect), 1, HeightOf(desk));
        // The left and top edges stay, unless the window would end past the largest int.
        const int left = static_cast<int>(std::min<Wide>(rect.left, INT_MAX - w));
        const int top = static_cast<int>(std::min<Wide>(rect.top, INT_MAX - h));
        rect = CRect(left, top, static_cast<int>(left + w), static_cast<int>(top + h));
    }
    if (IsRectReachable(rect, workAreas))
        return rect;
    const CRect* nearest = nullptr;
    double best = std::numeric_limits<double>::max();
    for (const CRect& area : workAreas)
    {
        if (area.IsRectEmpty())
            continue;
        const double d = DistanceToArea(rect, area);
        // Strictly less, so on a tie the area listed first wins.
        if (d < best)
        {
            best = d;
            nearest = &area;
        }
    }
    // Happens when every listed area is empty; rect is then still the stored one.
    if (!nearest)
        return rect;
    const CRect& area = *nearest;
    const int w = static_cast<int>(std::clamp<Wide>(WidthOf(rect), 1, WidthOf(area)));
    const int h = static_cast<int>(std::clamp<Wide>(HeightOf(rect), 1, HeightOf(area)));
    // w is at most the area's width, so the upper bound cannot fall below the lower one. In an
    // area from 0 to 1920, an 800 wide window stored at 3000 lands at 1120.
    const int left = std::clamp(rect.left, area.left, area.right - w);
    const int top = std::clamp(rect.top, area.top, area.bottom - h);
    return CRect(left, top, left + w, top + h);
}

CRect FirstStartRect(const CRect& workArea)
{
    // A 1920 x 1080 area at the origin gives 1536 x 864 at (192, 108). An inverted area counts as
    // size 0.
    const Wide w = std::max<Wide>(WidthOf(workArea), 0) * 4 / 5;
    const Wide h = std::max<Wide>(HeightOf(workArea), 0) * 4 / 5;
    const Wide left = workArea.left + (std::max<Wide>(WidthOf(workArea), 0) - w) / 2;
    const Wide top = workArea.top + (std::max<Wide>(HeightOf(workArea), 0) - h) / 2;
    return CRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(left + w),
                 static_cast<int>(top + h));
}
