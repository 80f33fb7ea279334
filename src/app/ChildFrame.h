#pragma once
// CChildFrame: the frame of every document window. It carries the instance's window class,
// tiles the background picture behind its view and repaints itself whole when resized.
// View > Split divides it into two panes above each other on the same document, each with
// its own caret, selection and scroll position; choosing it again takes the other pane away.

#include <memory>

#include "framework/Frame.h"
#include "platform/Gdi.h"

// RedrawWindow flags: invalidate, erase, all children, erase now.
constexpr UINT RDW_INVALIDATE = 0x0001;
constexpr UINT RDW_ERASE = 0x0004;
constexpr UINT RDW_ALLCHILDREN = 0x0080;
constexpr UINT RDW_ERASENOW = 0x0200;

class CChildFrame : public CMDIChildWnd
{
public:
    CChildFrame();
    ~CChildFrame() override;

    bool PreCreateWindow(CREATESTRUCT& cs) override;
    bool OnEraseBkgnd(CDC* dc) override;
    void OnSize(UINT type, int cx, int cy) override;

    bool HasBackground() const { return m_bmpBackground != nullptr; }
    bool IsSplit() const { return GetViews().size() > 1; }

    void OnViewSplit();
    void OnUpdateViewSplit(CCmdUI* pCmdUI);

protected:
    std::unique_ptr<CBitmap> m_bmpBackground; // null when the picture is missing

    DECLARE_MESSAGE_MAP()
};
