#pragma once
// CView is a window that shows a document. The document/view framework grows around it with
// the application shell; a view here paints through OnDraw and gets one initial update.

#include "platform/Wnd.h"

class CSplitterWnd;

class CView : public CWnd
{
public:
    void OnPaint(CDC* dc) override { OnDraw(dc); }
    virtual void OnDraw(CDC* dc) = 0;
    virtual void OnInitialUpdate() {}
    // No window of this program is split: there is never a parent splitter.
    CSplitterWnd* GetParentSplitter() const { return nullptr; }
};
