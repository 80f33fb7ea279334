/*
 * Records each menu, then returns the oldest queued id, or 0 when none is left.
 */
#include "platform/headless/HeadlessPopupMenu.h"

UINT CScriptedPopupMenus::TrackPopupMenu(const CMenuItem& popup, UINT flags, CPoint pt, CWnd* owner)
{
    m_shown.push_back(ShownPopupMenu{popup, flags, pt, owner});
    if (m_choices.empty())
        return 0;
    const UINT id = m_choices.front();
    m_choices.pop_front();
    return id;
}
