#pragma once
// One scroll bar's values as the window system keeps them. Both window hosts store their
// bars here, so the program sees the same clamping on the desktop and in tests.

#include "platform/WindowHost.h"

class CScrollBarState
{
public:
    // Takes the members info.fMask names, then keeps the page at most the range's length and
    // the position within nMin ... nMax - max(nPage - 1, 0). Answers the position kept.
    int Set(const SCROLLINFO& info);
    // Fills the members info.fMask asks for; false when it asks for none.
    bool Get(SCROLLINFO& info) const;

    const SCROLLINFO& Info() const { return m_info; }
    int Pos() const { return m_info.nPos; }
    int MaxPos() const; // the last position the thumb can reach
    // Whether the bar can scroll at all; a bar that cannot is hidden (or disabled when set
    // with SIF_DISABLENOSCROLL).
    bool CanScroll() const;
    // Whether the bar shows: decided again each time the range or the page is set.
    bool IsShown() const { return m_bShown; }
    // While the thumb is dragged the track position runs ahead of the position, which the
    // program sets as it likes; once the drag ends the two agree again.
    void SetTrackPos(int pos);
    void EndTrack();
    int TrackPos() const { return m_nTrackPos; }
    UINT LastMask() const { return m_nLastMask; } // fMask of the last Set

private:
    SCROLLINFO m_info;
    int m_nTrackPos = 0;
    bool m_bTracking = false;
    bool m_bShown = true;
    UINT m_nLastMask = 0;
};
