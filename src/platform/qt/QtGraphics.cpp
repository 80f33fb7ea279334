#include "platform/qt/QtGraphics.h"

#include <algorithm>
#include <cstring>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QtMath>

namespace
{
// The smallest size the stand-in faces get: readable on any desktop.
constexpr qreal kSmallestStandInPoints = 10.0;

QString FaceName(const LOGFONT& lf)
{
    return QString::fromLatin1(lf.lfFaceName,
                               static_cast<qsizetype>(strnlen(lf.lfFaceName, LF_FACESIZE)));
}

bool IsStandInFace(const QString& face)
{
    // The fixed faces of the original desktop; on this one they mean "the monospace family".
    return face.isEmpty() || face.compare(QLatin1String("FixedSys"), Qt::CaseInsensitive) == 0 ||
           face.compare(QLatin1String("Courier"), Qt::CaseInsensitive) == 0;
}

// Largest pixel size whose line height does not exceed `cellHeight` (a rare request, so a
// plain walk down is enough).
void FitCellHeight(QFont& font, int cellHeight)
{
    int size = cellHeight;
    font.setPixelSize(size);
    while (size > 1 && QFontMetrics(font).height() > cellHeight)
        font.setPixelSize(--size);
}
} // namespace

bool HasEvenAdvances(const QFont& font)
{
    // Measured, not asked: some monospace faces do not declare themselves fixed.
    const QFontMetricsF metrics(font);
    const qreal x = metrics.horizontalAdvance(QLatin1Char('X'));
    for (char c : {'i', 'W', 'm', '.', ' '})
        if (qAbs(metrics.horizontalAdvance(QLatin1Char(c)) - x) > 0.01)
            return false;
    return x > 0;
}

QFont DesktopFixedFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (font.pointSizeF() < kSmallestStandInPoints)
        font.setPointSizeF(kSmallestStandInPoints);
    return font;
}

QFont FontFromLogFont(const LOGFONT& lf)
{
    QString face = FaceName(lf);
    int cellHeight = lf.lfHeight;
    bool bDesktopSize = false;
    if (IsStandInFace(face))
    {
        // Those faces were the original desktop's fixed fonts at its usual size; here that is
        // the desktop's fixed font at its usual size, whatever fonts happen to be installed.
        // Only a cell taller than that font's asks for more.
        const QFont desktop = DesktopFixedFont();
        face = desktop.family();
        bDesktopSize = lf.lfHeight >= 0 && cellHeight <= QFontMetrics(desktop).height();
    }
    else if (!QFontDatabase::hasFamily(face))
        face = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();

    QFont font(face);
    font.setStyleHint(QFont::TypeWriter, QFont::PreferDefault);
    font.setFixedPitch(true);
    font.setKerning(false);
    if (bDesktopSize)
        font.setPointSizeF(DesktopFixedFont().pointSizeF());
    else if (lf.lfHeight < 0)
        font.setPixelSize(-lf.lfHeight);
    else if (cellHeight > 0)
        FitCellHeight(font, cellHeight);
    else
        font.setPointSizeF(kSmallestStandInPoints);
    const int weight = lf.lfWeight <= 0 ? FW_NORMAL : std::clamp<int>(lf.lfWeight, 100, 900);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    return font;
}

CQtFont::CQtFont(const LOGFONT& lf, const QFont& font)
    : m_lf(lf), m_font(font), m_metrics(font), m_rawFont(QRawFont::fromFont(font))
{
    m_bFixedPitch = HasEvenAdvances(m_font) && m_rawFont.isValid();
    m_nCellWidth = std::max(1, m_metrics.horizontalAdvance(QLatin1Char('X')));
    m_nAscent = m_metrics.ascent();
    // Some faces draw "_" below the descent they declare: the cell is made to hold it, or a
    // row cut at that descent loses every underscore.
    int below = m_metrics.descent();
    const QList<quint32> underscore = m_rawFont.glyphIndexesForString(QStringLiteral("_"));
    if (m_rawFont.isValid() && !underscore.isEmpty() && underscore[0] != 0)
        below = std::max(below, qCeil(m_rawFont.boundingRect(underscore[0]).bottom()));
    m_nHeight = std::max({1, m_metrics.height(), m_nAscent + below});
}

double CQtFont::GetPointSize() const
{
    // The size asked in points (a stand-in at the desktop's size), else the one a pixel
    // size comes to on the screen.
    const double points =
        m_font.pointSizeF() > 0 ? m_font.pointSizeF() : QFontInfo(m_font).pointSizeF();
    return points > 0 ? points : 0;
}

int CQtFont::TextWidth(const QString& text) const
{
    return m_bFixedPitch ? static_cast<int>(text.size()) * m_nCellWidth
                         : m_metrics.horizontalAdvance(text);
}

CQtBitmap::CQtBitmap(int width, int height, qreal ratio)
    : m_size(std::max(0, width), std::max(0, height))
{
    if (m_size.cx > 0 && m_size.cy > 0)
    {
        m_pixmap = QPixmap(qCeil(m_size.cx * ratio), qCeil(m_size.cy * ratio));
        m_pixmap.setDevicePixelRatio(ratio);
        m_pixmap.fill(Qt::black);
    }
}

const QPixmap* CQtImageList::GetImage(int index) const
{
    if (index < 0 || index >= GetImageCount())
        return nullptr;
    return &m_aImages[static_cast<size_t>(index)];
}

std::unique_ptr<CFont> CQtGraphics::CreateFontIndirect(const LOGFONT& lf)
{
    return std::make_unique<CQtFont>(lf, FontFromLogFont(lf));
}

COLORREF CQtGraphics::GetSysColor(int index)
{
    const QPalette palette = QGuiApplication::palette();
    switch (index)
    {
    case COLOR_WINDOW:
        return ToColorRef(palette.color(QPalette::Active, QPalette::Base));
    case COLOR_WINDOWTEXT:
        return ToColorRef(palette.color(QPalette::Active, QPalette::Text));
    case COLOR_SCROLLBAR:
        return ToColorRef(palette.color(QPalette::Active, QPalette::Button));
    default:
        return 0;
    }
}

std::unique_ptr<CImageList> CQtGraphics::LoadImageList(int bitmapId, int cx, COLORREF maskColor)
{
    QImage strip(QStringLiteral(":/images/bitmap_%1.png").arg(bitmapId));
    if (strip.isNull() || cx <= 0 || strip.width() < cx)
        return nullptr;
    strip = strip.convertToFormat(QImage::Format_ARGB32);
    const QRgb mask = qRgb(GetRValue(maskColor), GetGValue(maskColor), GetBValue(maskColor));
    for (int y = 0; y < strip.height(); ++y)
    {
        auto* line = reinterpret_cast<QRgb*>(strip.scanLine(y));
        for (int x = 0; x < strip.width(); ++x)
            if ((line[x] & 0x00FFFFFF) == (mask & 0x00FFFFFF))
                line[x] = qRgba(0, 0, 0, 0);
    }
    std::vector<QPixmap> images;
    for (int x = 0; x + cx <= strip.width(); x += cx)
        images.push_back(QPixmap::fromImage(strip.copy(x, 0, cx, strip.height())));
    return std::make_unique<CQtImageList>(std::move(images), CSize(cx, strip.height()));
}
