#pragma once
// The drawing context over QPainter: a window's (during its paint), a memory context drawing
// into the bitmap selected into it, or a measuring-only context (a window outside its paint).

#include <functional>
#include <memory>

#include <QColor>
#include <QPainter>

#include "platform/Gdi.h"
#include "platform/qt/QtGraphics.h"

class CQtDC final : public CDC
{
public:
    // A context on `painter` (not owned; may be null for measuring only).
    explicit CQtDC(QPainter* painter, qreal devicePixelRatio = 1.0);
    // A memory context: draws once a bitmap is selected.
    static std::unique_ptr<CQtDC> CreateMemoryDC(qreal devicePixelRatio);
    ~CQtDC() override;

    void FillSolidRect(const CRect& rect, COLORREF color) override;
    bool ExtTextOut(int x, int y, UINT options, const CRect* clip, const char* text,
                    int count) override;
    bool ExtTextOutCells(int x, int y, UINT options, const CRect* clip, const char32_t* chars,
                         const int* cells, int count, int cellCount) override;
    CBitmap* SelectBitmap(CBitmap* bitmap) override;
    CSize GetTextExtent(const char* text, int count) override;
    bool BitBlt(int x, int y, int w, int h, CDC* src, int xSrc, int ySrc, DWORD rop) override;
    bool DrawImage(CImageList* images, int index, CPoint pt) override;
    std::unique_ptr<CDC> CreateCompatibleDC() override;
    std::unique_ptr<CBitmap> CreateCompatibleBitmap(int width, int height) override;
    // A printer context answers the printer's metrics; others their device's or the screen's.
    int GetDeviceCaps(int index) const override;

    QPainter* GetPainter() const { return m_pPainter; }
    // A printer's (or preview's) context: fixed metrics, and drawing that goes to whatever
    // painter `activate` answers before each drawing call (null: the call draws nothing),
    // so a page can start on its first drawing.
    void SetPrinterMetrics(int dpiX, int dpiY, CSize size);
    void SetActivation(std::function<QPainter*()> activate) { m_fnActivate = std::move(activate); }

private:
    CQtDC(bool memory, qreal devicePixelRatio);
    bool Activate();
    const CQtFont& CurrentFont() const;
    void DrawFixedPitch(const CQtFont& font, int x, int baseline, const QString& text);
    // Sets ExtTextOut's clip; the state EndClip takes off again (0: none was set).
    int BeginClip(UINT options, const CRect* clip);
    void EndClip(int state);

    bool m_bMemory = false;
    qreal m_fRatio = 1.0;
    QPainter* m_pPainter = nullptr;
    std::unique_ptr<QPainter> m_pOwnPainter; // a memory context's, on its bitmap
    CQtBitmap* m_pBitmap = nullptr;
    int m_nDpiX = 0; // 0: the device's
    int m_nDpiY = 0;
    CSize m_size;
    std::function<QPainter*()> m_fnActivate;
};

// The font a context starts with: the machine's monospace family at the default size.
CQtFont& DefaultQtFont();
