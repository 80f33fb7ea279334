/*
 * Paints a document window's tiled background and splits the window into two views of one document
 * or joins it again. One command does both: OnViewSplit joins when there is more than one view and
 * splits otherwise. Splitting needs an active view whose document has a template, which is what
 * the update handler tests before enabling the command.
 */
#include "app/ChildFrame.h"

#include "app/MdiClient.h"
#include "app/SingleInstanceApp.h"
#include "framework/Document.h"
#include "framework/View.h"
#include "platform/PopupWindow.h"
#include "resources/CommandIds.h"
#include "textview/TextView.h"

BEGIN_MESSAGE_MAP(CChildFrame, CMDIChildWnd)
ON_COMMAND(ID_VIEW_SPLIT, OnViewSplit)
ON_UPDATE_COMMAND_UI(ID_VIEW_SPLIT, OnUpdateViewSplit)
END_MESSAGE_MAP()

CChildFrame::CChildFrame()
{
    if (IPopupWindows* pictures = PopupWindows())
        m_bmpBackground = pictures->LoadBitmap(static_cast<int>(IDB_MDI_BACKGROUND));
}

CChildFrame::~CChildFrame() = default;

bool CChildFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    // The class name has to be in place before the base class gets the structure.
    if (auto* app = dynamic_cast<CSingleInstanceApp*>(AfxGetApp()))
        cs.lpszClass = app->GetInstanceClassName();
    return CMDIChildWnd::PreCreateWindow(cs);
}

bool CChildFrame::OnEraseBkgnd(CDC* dc)
{
    CMDIChildWnd::OnEraseBkgnd(dc);
    // The base class has already erased the window, so without a picture its plain background
    // stays.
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
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_ERASENOW);
}

void CChildFrame::OnViewSplit()
{
    CView* active = GetActiveView();
    if (IsSplit())
    {
        // The pane the user is in stays.
        for (CView* view : GetViews())
            if (view != active)
                DestroyView(view);
        if (CView* left = GetActiveView())
            left->SetFocus();
        return;
    }
    CDocument* doc = active ? active->GetDocument() : nullptr;
    CDocTemplate* pTemplate = doc ? doc->GetDocTemplate() : nullptr;
    if (!pTemplate)
        return;
    CCreateContext context;
    context.m_pCurrentDoc = doc;
    context.m_pNewViewClass = pTemplate->GetViewClass();
    context.m_pNewDocTemplate = pTemplate;
    context.m_pCurrentFrame = this;
    CView* pane = CreateView(&context);
    if (!pane)
        return;
    // The initial update comes before the position is copied, so that it cannot undo the copied
    // caret and top line.
    pane->OnInitialUpdate();
    // The new pane opens where the user is: the same top line and caret.
    auto* from = dynamic_cast<CTextView*>(active);
    auto* to = dynamic_cast<CTextView*>(pane);
    if (from && to)
    {
        to->MoveCaretTo(from->GetCaretTextPos());
        // Scrolling comes after the caret move, so the top line is the one that stands even if
        // that move scrolled the pane.
        to->ScrollVertTo(from->GetFirstVisibleLine(), 1);
    }
    // `active` cannot be null here: without it there would be no document and the method would
    // have returned above.
    active->SetFocus();
}

void CChildFrame::OnUpdateViewSplit(CCmdUI* pCmdUI)
{
    CView* active = GetActiveView();
    CDocument* doc = active ? active->GetDocument() : nullptr;
    pCmdUI->Enable(doc && doc->GetDocTemplate());
    pCmdUI->SetCheck(IsSplit());
}
