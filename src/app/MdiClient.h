#pragma once
// CMdiClient: the area of the main frame behind the document windows, painted with a bitmap
// resource, tiled from the top-left corner or drawn once in the middle.

#include <memory>
#include <vector>

#include "framework/Wnd.h"
#include "platform/Gdi.h"
#include "platform/Types.h"

// The picture behind the document windows and their frames: a 72 x 72 tile.
constexpr UINT IDB_MDI_BACKGROUND = 131;

// Where the copies of a w x h bitmap go in a cx x cy client: one at the centre (rounding
// toward zero, so a client smaller than the bitmap shows its middle part), or a grid from
// (0, 0) whose last row and column may be cut off. Empty for an empty bitmap.
std::vector<CPoint> BackgroundTilePositions(CSize bitmap, CSize client, bool bTile);

class CMdiClient : public CWnd
{
public:
    CMdiClient() = default;
    ~CMdiClient() override = default;

    // Loads bitmap resource id as the background. False (and no bitmap) when the program
    // holds no such bitmap.
    bool SetBitmap(UINT id);
    void SetTile(bool bTile) { m_bTile = bTile; }
    bool IsTiled() const { return m_bTile; }
    bool HasBitmap() const { return m_hBitmap != nullptr; }
    CSize GetBitmapSize() const { return m_sizeBitmap; }

    bool OnEraseBkgnd(CDC* dc) override;
    void OnSize(UINT type, int cx, int cy) override;

    // Fill colour under the bitmap; kDefaultBackground lets the area keep its own.
    static constexpr COLORREF kDefaultBackground = 0xFFFFFFFFu;
    COLORREF m_crBackground = kDefaultBackground;

private:
    // The screens this runs on show every colour, so the bitmap needs no palette of its own.
    std::unique_ptr<CBitmap> m_hBitmap;
    CSize m_sizeBitmap;
    bool m_bTile = false;
};

// Copies bitmap to every position on dc through a memory context compatible with dc.
void DrawBitmapCopies(CDC* dc, CBitmap* bitmap, const std::vector<CPoint>& positions);
