/*
 * Shows one picture window at start-up and takes it away on a timer or at a key or button press.
 * ShowSplash creates the single instance and keeps it in s_pSplash; the timer and
 * PreTranslateAppMessage both end in HideSplash, which destroys the window and deletes the object.
 * EnableSplash has to be called before ShowSplash, since the flag starts out false.
 */
#include "app/SplashWindow.h"

#include "framework/Frame.h"
#include "framework/WinApp.h"
#include "platform/PopupWindow.h"

bool CSplashWindow::s_bSplashEnabled = false;
CSplashWindow* CSplashWindow::s_pSplash = nullptr;

CSplashWindow::~CSplashWindow()
{
    if (s_pSplash == this)
        s_pSplash = nullptr;
}

void CSplashWindow::EnableSplash(bool bEnable)
{
    s_bSplashEnabled = bEnable;
}

void CSplashWindow::ShowSplash(CFrameWnd* pParentWnd)
{
    if (!s_bSplashEnabled || s_pSplash)
        return;
    s_pSplash = new CSplashWindow;
    // s_pSplash is set before Create runs, so on failure the destructor finds itself there and
    // resets it, and a later call can try again.
    if (!s_pSplash->Create(pParentWnd))
        delete s_pSplash; // clears s_pSplash
    else
        s_pSplash->UpdateWindow();
}

bool CSplashWindow::PreTranslateAppMessage(const MSG* pMsg)
{
    if (!s_pSplash || !pMsg)
        return false;
    switch (pMsg->message)
    {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
        s_pSplash->HideSplash();
        return true; // the key or click only took the splash away
    default:
        return false;
    }
}

bool CSplashWindow::Create(CWnd* pParentWnd)
{
    IPopupWindows* popups = PopupWindows();
    if (!popups)
        return false;
    m_bitmap = popups->LoadBitmap(IDB_SPLASH);
    if (!m_bitmap)
        return false;
    return popups->CreatePopup(*this, pParentWnd, m_bitmap->GetSize());
}

int CSplashWindow::OnCreate()
{
    if (CWnd::OnCreate() == -1)
        return -1;
    if (IPopupWindows* popups = PopupWindows())
        popups->CenterPopup(*this);
    SetTimer(kSplashTimerId, kSplashTimeoutMs);
    return 0;
}

void CSplashWindow::OnDestroy()
{
    // However the window went, no splash is shown any more.
    if (s_pSplash == this)
        s_pSplash = nullptr;
}

bool CSplashWindow::OnEraseBkgnd(CDC* dc)
{
    (void)dc;
    return true; // the picture covers every pixel
}

void CSplashWindow::OnPaint(CDC* dc)
{
    if (!dc || !m_bitmap)
        return;
    std::unique_ptr<CDC> memory = dc->CreateCompatibleDC();
    if (!memory)
        return;
    CBitmap* old = memory->SelectBitmap(m_bitmap.get());
    const CSize size = m_bitmap->GetSize();
    dc->BitBlt(0, 0, size.cx, size.cy, memory.get(), 0, 0, SRCCOPY);
    // The old bitmap goes back in, so m_bitmap is no longer selected when the memory DC is
    // released.
    memory->SelectBitmap(old);
}

void CSplashWindow::OnTimer(UINT id)
{
    (void)id;
    HideSplash();
}

void CSplashWindow::HideSplash()
{
    DestroyWindow(); // deletes this
    // The object is gone by now, so nothing from here on may touch a member.
    if (CFrameWnd* main = AfxGetMainWnd())
        main->UpdateWindow();
}

void CSplashWindow::DestroyWindow()
{
    // With no window there is nothing to destroy, but the object is still deleted, so it has to
    // come from new.
    if (IsWindow())
        if (IPopupWindows* popups = PopupWindows())
            popups->DestroyPopup(*this);
    PostNcDestroy();
}

void CSplashWindow::PostNcDestroy()
{
    delete this;
}
