#pragma once
// Drag and drop for tests: drop targets are kept by window, a test drags data over a window
// through the same dispatch rules as the desktop, and a drag started by the program runs the
// test's script in place of the platform's loop (no script: the drag is cancelled).

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/DragDrop.h"

class CHeadlessDragDrop final : public IDragDrop
{
public:
    DROPEFFECT DoDragDrop(CWnd* source, const CMemoryDataObject& data, DROPEFFECT allowed) override;
    bool RegisterDropTarget(CWnd* wnd, COleDropTarget* target) override;
    void RevokeDropTarget(CWnd* wnd) override;

    COleDropTarget* TargetOf(CWnd* wnd) const;

    // A drag over wnd, step by step: each answers the target's effect (none without a
    // target). Drop uses the last answer and is true when the target took the data.
    DROPEFFECT Enter(CWnd* wnd, COleDataObject& data, DWORD keyState, CPoint pt,
                     DROPEFFECT allowed = DROPEFFECT_COPY | DROPEFFECT_MOVE);
    DROPEFFECT Over(CWnd* wnd, DWORD keyState, CPoint pt);
    // The platform's repeated call while the pointer rests: as a move to the same point.
    DROPEFFECT ScrollTick(CWnd* wnd);
    bool Drop(CWnd* wnd);
    void Leave(CWnd* wnd);
    // Enter, one move and the drop at pt: the effect the source is told.
    DROPEFFECT DropOn(CWnd* wnd, COleDataObject& data, DWORD keyState, CPoint pt,
                      DROPEFFECT allowed = DROPEFFECT_COPY | DROPEFFECT_MOVE);

    struct StartedDrag
    {
        CWnd* source = nullptr;
        std::string text;
        DROPEFFECT allowed = DROPEFFECT_NONE;
        DROPEFFECT result = DROPEFFECT_NONE;
    };
    std::vector<StartedDrag> m_started;
    // Stands in for the platform's drag loop: gets the data and the allowed effects, answers
    // the effect.
    std::function<DROPEFFECT(const CMemoryDataObject&, DROPEFFECT)> m_script;

private:
    std::map<CWnd*, COleDropTarget*> m_targets;
    COleDataObject* m_pData = nullptr; // of the drag over a window
    DWORD m_dwKeyState = 0;
    CPoint m_ptLast;
    DROPEFFECT m_allowed = DROPEFFECT_NONE;
    DROPEFFECT m_lastEffect = DROPEFFECT_NONE;
};
