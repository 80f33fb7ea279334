#pragma once
// The state of one user-interface item (menu item, toolbar button, status pane) as the
// update handlers decide it. The backend makes one per item, routes it (RouteUpdate in
// CmdRoute.h) and applies what it then holds.

#include <string>

#include "platform/Types.h"

class CCmdUI
{
public:
    explicit CCmdUI(UINT id) : m_nID(id) {}

    void Enable(bool bOn = true)
    {
        m_bEnabled = bOn;
        m_bEnableChanged = true;
    }
    // 0 unchecked, 1 checked, 2 indeterminate.
    void SetCheck(int nCheck = 1)
    {
        m_nCheck = nCheck;
        m_bCheckChanged = true;
    }
    void SetText(const std::string& text)
    {
        m_strText = text;
        m_bTextChanged = true;
    }
    // Called by an update handler that wants the next target in the route asked as well.
    void ContinueRouting() { m_bContinueRouting = true; }

    UINT m_nID;
    bool m_bEnabled = true;
    int m_nCheck = 0;
    std::string m_strText;
    bool m_bEnableChanged = false;
    bool m_bCheckChanged = false;
    bool m_bTextChanged = false;
    bool m_bContinueRouting = false;
    bool m_bHandled = false; // an update handler answered (set by RouteUpdate)
};
