/*
 * Passes drag and drop calls on to the CQtViewHost behind a window. When there is none, a drag
 * ends as DROPEFFECT_NONE, registering fails and revoking does nothing.
 */
#include "platform/qt/QtDragDrop.h"

#include "framework/Wnd.h"
#include "platform/qt/QtTransfer.h"
#include "platform/qt/QtViewHost.h"

namespace
{
// A null window, a null host and a host of another class all come back as null.
CQtViewHost* HostOf(CWnd* wnd)
{
    return wnd ? dynamic_cast<CQtViewHost*>(wnd->GetHost()) : nullptr;
}
} // namespace

DROPEFFECT CQtDragDrop::DoDragDrop(CWnd* source, const CMemoryDataObject& data, DROPEFFECT allowed)
{
    CQtViewHost* host = HostOf(source);
    if (!host)
        return DROPEFFECT_NONE;
    return host->RunDrag(new CTarnelMimeData(data.Text(), data.IsUtf8()), allowed);
}

bool CQtDragDrop::RegisterDropTarget(CWnd* wnd, COleDropTarget* target)
{
    CQtViewHost* host = HostOf(wnd);
    if (!host)
        return false;
    host->SetDropTarget(target);
    return true;
}

void CQtDragDrop::RevokeDropTarget(CWnd* wnd)
{
    if (CQtViewHost* host = HostOf(wnd))
        host->SetDropTarget(nullptr);
}
