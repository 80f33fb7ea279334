#pragma once
// Drag and drop on Qt: drags out of a view host with QDrag, drop targets on view hosts.

#include "platform/DragDrop.h"

class CQtDragDrop final : public IDragDrop
{
public:
    DROPEFFECT DoDragDrop(CWnd* source, const CMemoryDataObject& data, DROPEFFECT allowed) override;
    bool RegisterDropTarget(CWnd* wnd, COleDropTarget* target) override;
    void RevokeDropTarget(CWnd* wnd) override;
};
