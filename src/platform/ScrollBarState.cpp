/*
 * Keeps one scroll bar's range, page and position consistent. Set merges the masked members, cuts
 * the page to the range, clamps the position with MaxPos and decides whether the bar shows. From
 * SetTrackPos until EndTrack the track position stands apart, and Set leaves it alone.
 */
#include "platform/ScrollBarState.h"

#include <algorithm>

namespace
{
long long RangeLength(const SCROLLINFO& s)
{
    return std::max(0LL, static_cast<long long>(s.nMax) - s.nMin + 1);
}
} // namespace

int CScrollBarState::MaxPos() const
{
    // With nMin 0, nMax 99 and nPage 10 the last position is 99 - 9 = 90.
    const long long last =
        static_cast<long long>(m_info.nMax) - std::max<long long>(0, m_info.nPage - 1LL);
    return static_cast<int>(std::max<long long>(m_info.nMin, last));
}

bool CScrollBarState::CanScroll() const
{
    // Without a page the two ends are compared, since the range 0 to 0 has length 1 and would pass
    // as longer than a page of 0.
    return m_info.nPage == 0 ? m_info.nMax > m_info.nMin : RangeLength(m_info) > m_info.nPage;
}

int CScrollBarState::Set(const SCROLLINFO& info)
{
    if (info.fMask & SIF_RANGE)
    {
        m_info.nMin = info.nMin;
        m_info.nMax = info.nMax;
    }
    if (info.fMask & SIF_PAGE)
        m_info.nPage = info.nPage;
    if (info.fMask & SIF_POS)
        m_info.nPos = info.nPos;
    const long long range = RangeLength(m_info);
    if (m_info.nPage > range)
        m_info.nPage = static_cast<UINT>(range);
    // MaxPos is at least nMin, so the bounds are in order even when nMax lies below nMin.
    m_info.nPos = std::clamp(m_info.nPos, m_info.nMin, MaxPos());
    if (info.fMask & (SIF_RANGE | SIF_PAGE))
        m_bShown = CanScroll() || (info.fMask & SIF_DISABLENOSCROLL);
    if (!m_bTracking)
        m_nTrackPos = m_info.nPos;
    m_nLastMask = info.fMask;
    return m_info.nPos;
}

bool CScrollBarState::Get(SCROLLINFO& info) const
{
    if (!(info.fMask & SIF_ALL))
        return false;
    if (info.fMask & SIF_RANGE)
    {
        info.nMin = m_info.nMin;
        info.nMax = m_info.nMax;
    }
    if (info.fMask & SIF_PAGE)
        info.nPage = m_info.nPage;
    if (info.fMask & SIF_POS)
        info.nPos = m_info.nPos;
    if (info.fMask & SIF_TRACKPOS)
        info.nTrackPos = m_nTrackPos;
    return true;
}

void CScrollBarState::SetTrackPos(int pos)
{
    m_nTrackPos = pos;
    m_bTracking = true;
}

void CScrollBarState::EndTrack()
{
    m_bTracking = false;
    m_nTrackPos = m_info.nPos;
}
