#pragma once
// Pop-up windows for tests: each pop-up is a CHeadlessWindowHost the test can paint and
// whose timers it fires; creation, centring and destruction are recorded. Bitmaps only know
// their sizes.

#include <map>
#include <memory>
#include <vector>

#include "platform/PopupWindow.h"
#include "platform/headless/HeadlessWindowHost.h"

class CHeadlessPopupWindows final : public IPopupWindows
{
public:
    CHeadlessPopupWindows();
    ~CHeadlessPopupWindows() override;

    bool CreatePopup(CWnd& wnd, CWnd* owner, CSize size) override;
    void CenterPopup(CWnd& wnd) override;
    void PlacePopup(CWnd& wnd, const CRect& screen, int flipBy) override;
    void DestroyPopup(CWnd& wnd) override;
    std::unique_ptr<CBitmap> LoadBitmap(int id) override;

    struct Popup
    {
        CWnd* pWnd = nullptr;
        CWnd* pOwner = nullptr;
        CSize size;
        bool bCentered = false;
        CRect rcPlaced; // where PlacePopup last put it, in screen coordinates
        std::unique_ptr<CHeadlessWindowHost> host;
    };
    // The live pop-up of wnd, or null.
    Popup* Find(const CWnd* wnd);
    // The live pop-ups in creation order.
    std::vector<Popup*> Live();

    std::map<int, CSize> m_bitmaps; // bitmap id -> size; 131, 132 and 136 to begin with
    bool m_bFailCreate = false;
    int m_nCreated = 0;
    int m_nDestroyed = 0;

private:
    std::vector<std::unique_ptr<Popup>> m_popups;
    std::vector<std::unique_ptr<Popup>> m_gone; // hosts that may still be on the stack
};
