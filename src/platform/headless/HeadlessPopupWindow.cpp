/*
 * Keeps a record for each live pop-up, with a headless host that plays its window. CreatePopup
 * binds the host to the window; CenterPopup, PlacePopup and DestroyPopup find the record by window
 * pointer and do nothing when there is none. A record leaves m_popups when its window is destroyed
 * or its creation fails, and then waits in m_gone until this object goes, so that a host isn't
 * freed while one of its calls is still running.
 */
#include "platform/headless/HeadlessPopupWindow.h"

#include <algorithm>

#include "platform/headless/HeadlessGraphics.h"

CHeadlessPopupWindows::CHeadlessPopupWindows()
    : m_bitmaps{{131, CSize(72, 72)}, {132, CSize(36, 36)}, {136, CSize(288, 123)}}
{
}

CHeadlessPopupWindows::~CHeadlessPopupWindows()
{
    for (auto& popup : m_popups)
        popup->host->Destroy();
}

bool CHeadlessPopupWindows::CreatePopup(CWnd& wnd, CWnd* owner, CSize size)
{
    if (m_bFailCreate || Find(&wnd))
        return false;
    auto popup = std::make_unique<Popup>();
    popup->pWnd = &wnd;
    popup->pOwner = owner;
    popup->size = size;
    popup->host = std::make_unique<CHeadlessWindowHost>(size.cx, size.cy);
    // Stays good when m_popups grows, as the vector holds pointers. The record is listed before
    // Create so that the window's OnCreate can already centre or place itself.
    Popup* p = popup.get();
    m_popups.push_back(std::move(popup));
    if (!p->host->Create(wnd))
    {
        m_gone.push_back(std::move(m_popups.back()));
        m_popups.pop_back();
        return false;
    }
    ++m_nCreated;
    return true;
}

void CHeadlessPopupWindows::CenterPopup(CWnd& wnd)
{
    if (Popup* p = Find(&wnd))
        p->bCentered = true;
}

void CHeadlessPopupWindows::PlacePopup(CWnd& wnd, const CRect& screen, int flipBy)
{
    (void)flipBy;
    if (Popup* p = Find(&wnd))
    {
        p->rcPlaced = screen;
        p->size = CSize(screen.Width(), screen.Height());
        if (p->host)
            p->host->Resize(p->size.cx, p->size.cy);
    }
}

void CHeadlessPopupWindows::DestroyPopup(CWnd& wnd)
{
    auto it = std::find_if(m_popups.begin(), m_popups.end(),
                           [&](const auto& p) { return p->pWnd == &wnd; });
    if (it == m_popups.end())
        return;
    std::unique_ptr<Popup> popup = std::move(*it);
    // Off the list before Destroy runs OnDestroy: Find then no longer returns it, and a second
    // DestroyPopup from that handler returns early.
    m_popups.erase(it);
    popup->host->Destroy();
    ++m_nDestroyed;
    m_gone.push_back(std::move(popup));
}

std::unique_ptr<CBitmap> CHeadlessPopupWindows::LoadBitmap(int id)
{
    auto found = m_bitmaps.find(id);
    if (found == m_bitmaps.end())
        return nullptr;
    return std::make_unique<CHeadlessBitmap>(found->second);
}

CHeadlessPopupWindows::Popup* CHeadlessPopupWindows::Find(const CWnd* wnd)
{
    for (auto& p : m_popups)
        if (p->pWnd == wnd)
            return p.get();
    return nullptr;
}

std::vector<CHeadlessPopupWindows::Popup*> CHeadlessPopupWindows::Live()
{
    std::vector<Popup*> out;
    for (auto& p : m_popups)
        out.push_back(p.get());
    return out;
}
