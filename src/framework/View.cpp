/*
 * Connects a view to its document, its frame and the command route. The destructor takes the view
 * out of its document's list, focus and activation are kept in step with the frame, and commands
 * and untranslated keys are passed on. A view without a parent frame routes through the main
 * window.
 */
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

void CView::OnSetFocus()
{
    CWnd::OnSetFocus();
    // Skipping the view that is already active stops the focus set by OnActivateView from
    // activating it again.
    if (m_pParentFrame && m_pParentFrame->GetActiveView() != this &&
        !m_pParentFrame->IsDestroying())
        m_pParentFrame->SetActiveView(this, false);
}

void CView::GetRoutingTargets(std::vector<CCmdTarget*>& targets)
{
    BuildRoute(this, m_pParentFrame ? m_pParentFrame : AfxGetMainWnd(), targets);
}

bool CView::OnCommand(UINT id)
{
    std::vector<CCmdTarget*> targets;
    GetRoutingTargets(targets);
    return RouteEnabledCommand(targets, id);
}

bool CView::PreTranslateMessage(MSG& msg)
{
    return m_pParentFrame && m_pParentFrame->PreTranslateMessage(msg);
}
