#pragma once
// The Qt backend's drawing objects and its factory: fonts from a LOGFONT, pixmaps, image strips
// and the system colours, read from the application palette.

#include <memory>
#include <vector>

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPixmap>
#include <QRawFont>

#include "platform/Graphics.h"

inline QColor ToQColor(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}
inline COLORREF ToColorRef(const QColor& c)
{
    return RGB(c.red(), c.green(), c.blue());
}

// The QFont a LOGFONT stands for: fixed pitch; "FixedSys", "Courier", an empty face and faces
// this machine lacks become its monospace family.
QFont FontFromLogFont(const LOGFONT& lf);

// True when every character advances the same (measured: some monospace faces do not say so).
bool HasEvenAdvances(const QFont& font);

// A font with the metrics the drawing context needs, measured once.
class CQtFont final : public CFont
{
public:
    CQtFont(const LOGFONT& lf, const QFont& font);
    const LOGFONT& GetLogFont() const override { return m_lf; }
    double GetPointSize() const override;

    const QFont& GetQFont() const { return m_font; }
    const QFontMetrics& GetMetrics() const { return m_metrics; }
    // Fixed-pitch fonts are drawn on a grid of whole-pixel cells, so that text drawn in pieces
    // lines up with text drawn at once.
    bool IsFixedPitch() const { return m_bFixedPitch; }
    int GetCellWidth() const { return m_nCellWidth; }
    int GetAscent() const { return m_nAscent; }
    int GetHeight() const { return m_nHeight; }
    const QRawFont& GetRawFont() const { return m_rawFont; }
    int TextWidth(const QString& text) const;

private:
    LOGFONT m_lf;
    QFont m_font;
    QFontMetrics m_metrics;
    QRawFont m_rawFont;
    bool m_bFixedPitch = true;
    int m_nCellWidth = 1;
    int m_nAscent = 0;
    int m_nHeight = 1;
};

class CQtBitmap final : public CBitmap
{
public:
    // Size in device-independent pixels; the pixmap holds ratio times as many.
    CQtBitmap(int width, int height, qreal ratio);
    CSize GetSize() const override { return m_size; }
    QPixmap& GetPixmap() { return m_pixmap; }

private:
    CSize m_size;
    QPixmap m_pixmap;
};

class CQtImageList final : public CImageList
{
public:
    CQtImageList(std::vector<QPixmap> images, CSize size)
        : m_aImages(std::move(images)), m_size(size)
    {
    }
    int GetImageCount() const override { return static_cast<int>(m_aImages.size()); }
    CSize GetImageSize() const override { return m_size; }
    const QPixmap* GetImage(int index) const;

private:
    std::vector<QPixmap> m_aImages;
    CSize m_size;
};

class CQtGraphics final : public IGraphics
{
public:
    std::unique_ptr<CFont> CreateFontIndirect(const LOGFONT& lf) override;
    COLORREF GetSysColor(int index) override;
    // Bitmap resource N is the picture ":/images/bitmap_N.png".
    std::unique_ptr<CImageList> LoadImageList(int bitmapId, int cx, COLORREF maskColor) override;
};
