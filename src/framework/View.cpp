#include "framework/View.h"

#include "framework/CmdRoute.h"
#include "framework/Document.h"
#include "framework/Frame.h"
#include "framework/WinApp.h"

CView::~CView()
{
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

void CView::OnInitialUpdate()
{
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    (void)pSender;
    (void)lHint;
    (void)pHint;
    Invalidate(true);
}

void CView::OnActivateView(bool bActivate, CView* pActivateView, CView* pDeactiveView)
{
    (void)pDeactiveView;
    if (bActivate && pActivateView == this)
        SetFocus();
}

void CView::GetRoutingTargets(std::vector<CCmdTarget*>& targets)
{
    targets.clear();
    targets.push_back(this);
    targets.push_back(m_pDocument);
    CFrameWnd* frame = m_pParentFrame;
    if (frame)
    {
        targets.push_back(frame);
        CFrameWnd* top = frame->GetTopLevelFrame();
        if (top && top != frame)
            targets.push_back(top);
    }
    else if (CFrameWnd* main = AfxGetMainWnd())
        targets.push_back(main);
    targets.push_back(AfxGetApp());
}

bool CView::OnCommand(UINT id)
{
    std::vector<CCmdTarget*> targets;
    GetRoutingTargets(targets);
    // A command whose update handlers disable it does not run, whichever way it came.
    CCmdUI ui(id);
    RouteUpdate(targets, ui);
    if (!ui.m_bEnabled)
        return false;
    return RouteCommand(targets, id);
}

bool CView::PreTranslateMessage(MSG& msg)
{
    return m_pParentFrame && m_pParentFrame->PreTranslateMessage(msg);
}
