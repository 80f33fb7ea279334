#pragma once
// CEditDropTarget receives drags over one editing view and hands them to it: a drop caret
// while text is dragged over, scrolling near the edges, and the drop itself.

#include "platform/DragDrop.h"

class CEditView;

class CEditDropTarget final : public COleDropTarget
{
public:
    explicit CEditDropTarget(CEditView* owner) : m_pOwner(owner) {}

    DROPEFFECT OnDragEnter(COleDataObject* data, DWORD keyState, CPoint point) override;
    DROPEFFECT OnDragOver(COleDataObject* data, DWORD keyState, CPoint point) override;
    bool OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point) override;
    void OnDragLeave() override;
    DROPEFFECT OnDragScroll(DWORD keyState, CPoint point) override;

private:
    CEditView* m_pOwner; // not owned
};
