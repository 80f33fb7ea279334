/*
 * Gives a document window its class name and a tiled background. The constructor loads the picture
 * once, and each erase draws copies of it over what the base class has erased.
 */
#include "app/ChildFrame.h"

#include "app/MdiClient.h"
#include "app/SingleInstanceApp.h"
#include "platform/PopupWindow.h"

BEGIN_MESSAGE_MAP(CChildFrame, CMDIChildWnd)
END_MESSAGE_MAP()

CChildFrame::CChildFrame()
{
    if (IPopupWindows* pictures = PopupWindows())
        m_bmpBackground = pictures->LoadBitmap(static_cast<int>(IDB_MDI_BACKGROUND));
}

CChildFrame::~CChildFrame() = default;

bool CChildFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    // Under another kind of application object the cast gives null, and cs keeps its class name.
    if (auto* app = dynamic_cast<CSingleInstanceApp*>(AfxGetApp()))
        cs.lpszClass = app->GetInstanceClassName();
    return CMDIChildWnd::PreCreateWindow(cs);
}

bool CChildFrame::OnEraseBkgnd(CDC* dc)
{
    CMDIChildWnd::OnEraseBkgnd(dc);
    if (!m_bmpBackground)
        return true;
    const CRect client = GetClientRect();
    DrawBitmapCopies(dc, m_bmpBackground.get(),
                     BackgroundTilePositions(m_bmpBackground->GetSize(),
                                             CSize(client.right, client.bottom), true));
    return true;
}

void CChildFrame::OnSize(UINT type, int cx, int cy)
{
    CMDIChildWnd::OnSize(type, cx, cy);
    // Tile positions are computed from the client size, so a new size repaints everything.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_ERASENOW);
}
