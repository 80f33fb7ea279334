#pragma once
// CControlBar: a bar along a side of a frame (toolbar, status bar). The bar keeps what it
// shows; its parent frame's host draws it.

#include "framework/CmdUI.h"
#include "framework/Wnd.h"
#include "platform/WindowSystem.h"

class CFrameWnd;

class CControlBar : public CWnd
{
public:
    CControlBar() = default;
    ~CControlBar() override;

    UINT GetDlgCtrlID() const { return m_nID; }
    CFrameWnd* GetParentFrame() const { return m_pFrame; }
    IFrameHost* GetFrameHost() const;
    bool IsCreated() const { return m_pFrame != nullptr; }

    DWORD GetBarStyle() const { return m_dwStyle; }
    void SetBarStyle(DWORD style);
    void EnableDocking(DWORD dockStyle);
    DWORD GetDockingStyle() const { return m_dwDockStyle; }
    bool IsVisible() const;

    // Idle time: the bar asks the update handlers of its items through the frame.
    virtual void OnUpdateCmdUI(CFrameWnd* target) = 0;

    // Called by the frame when it goes.
    void DetachFrame() { m_pFrame = nullptr; }

protected:
    bool CreateBar(CFrameWnd* parent, DWORD style, UINT id);
    void DetachFromFrame(); // undoes CreateBar

    CFrameWnd* m_pFrame = nullptr;
    UINT m_nID = 0;
    DWORD m_dwStyle = 0;
    DWORD m_dwDockStyle = 0;
};
