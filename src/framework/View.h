#pragma once
// CView is a window that shows a document. A view paints through OnDraw, gets one initial
// update (which runs OnUpdate) and is told when it becomes the active view of its frame.
// Its commands run from the view outward: the view, its document, its frame, the main
// frame, the application.

#include <vector>

#include "framework/Object.h"
#include "framework/Wnd.h"

class CDocument;
class CFrameWnd;
class CPrintInfo;
class CSplitterWnd;

class CView : public CWnd
{
public:
    ~CView() override;

    void OnPaint(CDC* dc) override { OnDraw(dc); }
    virtual void OnDraw(CDC* dc) = 0;
    // Runs OnUpdate(null, 0, null).
    virtual void OnInitialUpdate();
    // The document changed (UpdateAllViews); the default repaints the view.
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    // The view became (bActivate) or stopped being the active view of its frame.
    virtual void OnActivateView(bool bActivate, CView* pActivateView, CView* pDeactiveView);
    // The view taking the keyboard focus becomes its frame's active view: of a window split
    // into panes, the commands act on the pane the user is in.
    void OnSetFocus() override;
    // Panes are the frame's views (CFrameWnd::GetViews), not a splitter's children: there is
    // never a parent splitter.
    CSplitterWnd* GetParentSplitter() const { return nullptr; }

    CDocument* GetDocument() const { return m_pDocument; }
    CFrameWnd* GetParentFrame() const { return m_pParentFrame; }
    void SetParentFrame(CFrameWnd* frame) { m_pParentFrame = frame; }

    // Printing (ViewPrint.cpp). A job runs OnPreparePrinting (false ends it), then
    // OnBeginPrinting, then for each page OnPrepareDC (m_bContinuePrinting false stops) and
    // OnPrint, and always OnEndPrinting. Print preview runs the same steps for the pages it
    // shows.
    virtual bool OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) { (void)pDC, (void)pInfo; }
    // Without a page count, only page 1 is printed.
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) { (void)pDC, (void)pInfo; }
    // The print dialog, unless the job is direct or a preview and a printer is at hand.
    // False when the user cancels.
    bool DoPreparePrinting(CPrintInfo* pInfo);
    // ID_FILE_PRINT (with the dialog) and ID_FILE_PRINT_DIRECT (without it).
    void OnFilePrint(UINT nID);
    void OnFilePrintPreview();

    // The targets of this view's commands, in order.
    void GetRoutingTargets(std::vector<CCmdTarget*>& targets);
    // Runs the command from this view outward, when its update handlers leave it enabled.
    bool OnCommand(UINT id) override;
    // After the view's own tables, its frames' key tables.
    bool PreTranslateMessage(MSG& msg) override;

    CDocument* m_pDocument = nullptr; // set by CDocument::AddView

protected:
    CFrameWnd* m_pParentFrame = nullptr;
};
