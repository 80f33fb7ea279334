/*
 * Draws text, rectangles, bitmaps and images through a QPainter behind the CDC interface. The
 * painter is either borrowed from the creator, supplied by m_fnActivate on each drawing call, or
 * owned by a memory DC while a bitmap is selected. Drawing methods call Activate first and do
 * nothing without a painter. Text is decoded from bytes, clipped between BeginClip and EndClip,
 * and for fixed-pitch fonts placed cell by cell, so that columns line up whatever widths the face
 * reports.
 */
#include "platform/qt/QtDC.h"

#include <QCoreApplication>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QScreen>

#include "platform/qt/CodePage1252.h"

namespace
{
std::unique_ptr<CQtFont> s_pDefaultFont;

QRect ToQRect(const CRect& r)
{
    return QRect(r.left, r.top, r.Width(), r.Height());
}
} // namespace

// The font used when none is selected, made on first use. The reference is good only until the
// application is destroyed, when the post routine frees the font.
CQtFont& DefaultQtFont()
{
    if (!s_pDefaultFont)
    {
        LOGFONT lf;
        s_pDefaultFont = std::make_unique<CQtFont>(lf, FontFromLogFont(lf));
        // Font objects must go before the application that made them.
        qAddPostRoutine([] { s_pDefaultFont.reset(); });
    }
    return *s_pDefaultFont;
}

CQtDC::CQtDC(QPainter* painter, qreal devicePixelRatio)
    : m_fRatio(devicePixelRatio), m_pPainter(painter)
{
}

CQtDC::CQtDC(bool memory, qreal devicePixelRatio) : m_bMemory(memory), m_fRatio(devicePixelRatio) {}

std::unique_ptr<CQtDC> CQtDC::CreateMemoryDC(qreal devicePixelRatio)
{
    return std::unique_ptr<CQtDC>(new CQtDC(true, devicePixelRatio));
}

CQtDC::~CQtDC()
{
    // Only a painter made by SelectBitmap is ended here; a borrowed one stays with its owner. The
    // selected pixmap must still exist at this point, because the painter is active on it.
    if (m_pOwnPainter)
        m_pOwnPainter->end();
}

const CQtFont& CQtDC::CurrentFont() const
{
    const auto* font = dynamic_cast<const CQtFont*>(GetSelectedFont());
    return font ? *font : DefaultQtFont();
}

// With m_fnActivate set, the painter is fetched anew each time, so a pointer from an earlier call
// must not be relied on. False means there is nothing to draw on, as in a memory DC without a
// bitmap.
bool CQtDC::Activate()
{
    if (m_fnActivate)
        m_pPainter = m_fnActivate();
    return m_pPainter != nullptr;
}

void CQtDC::FillSolidRect(const CRect& rect, COLORREF color)
{
    if (Activate() && !rect.IsRectEmpty())
        m_pPainter->fillRect(ToQRect(rect), ToQColor(color));
}

// The result tells EndClip what to undo: 0 nothing, 1 switch clipping off, 2 restore the saved
// painter state. Each call needs its EndClip with that value, or the save and the clip leak into
// later drawing.
int CQtDC::BeginClip(UINT options, const CRect* clip)
{
    if (!(options & ETO_CLIPPED) || !clip)
        return 0;
    // A page keeps its own clip (the paper in a preview): text clips inside it.
    if (m_fnActivate)
    {
        m_pPainter->save();
        m_pPainter->setClipRect(ToQRect(*clip), Qt::IntersectClip);
        return 2;
    }
    m_pPainter->setClipRect(ToQRect(*clip));
    return 1;
}

void CQtDC::EndClip(int state)
{
    if (state == 2)
        m_pPainter->restore();
    else if (state == 1)
        m_pPainter->setClipping(false);
}

bool CQtDC::ExtTextOut(int x, int y, UINT options, const CRect* clip, const char* text, int count)
{
    if (!Activate())
        return false;
    const int clipState = BeginClip(options, clip);
    // Fills the whole clip rectangle even when there is no text, so a caller can use an empty
    // string to clear an area.
    if ((options & ETO_OPAQUE) && clip)
        m_pPainter->fillRect(ToQRect(*clip), ToQColor(GetBkColor()));
    if (text && count > 0)
    {
        const CQtFont& font = CurrentFont();
        const QString s = BytesToQString(text, count, IsTextUtf8());
        // Opaque background: every character cell in the background colour.
        m_pPainter->fillRect(QRect(x, y, font.TextWidth(s), font.GetHeight()),
                             ToQColor(GetBkColor()));
        m_pPainter->setPen(ToQColor(GetTextColor()));
        // y is the top of the line, whereas Qt draws from the baseline, hence the ascent: with y
        // 20 and ascent 12 the baseline is at 32.
        if (font.IsFixedPitch())
            DrawFixedPitch(font, x, y + font.GetAscent(), s);
        else
        {
            m_pPainter->setFont(font.GetQFont());
            m_pPainter->drawText(QPoint(x, y + font.GetAscent()), s);
        }
    }
    EndClip(clipState);
    return true;
}

// Draws characters at given columns: cells[i] is the column of chars[i] counted from x, and
// neighbours with the same column form one cluster. The background covers cellCount columns,
// whether or not each holds a character.
bool CQtDC::ExtTextOutCells(int x, int y, UINT options, const CRect* clip, const char32_t* chars,
                            const int* cells, int count, int cellCount)
{
    if (!Activate())
        return false;
    const int clipState = BeginClip(options, clip);
    const CQtFont& font = CurrentFont();
    const int cell = font.GetCellWidth();
    const int baseline = y + font.GetAscent();
    m_pPainter->fillRect(QRect(x, y, cellCount * cell, font.GetHeight()), ToQColor(GetBkColor()));
    m_pPainter->setPen(ToQColor(GetTextColor()));
    // Characters of the basic plane the face has go out as one glyph run, each in its cell;
    // the rest (marks, other planes, missing glyphs) one by one, letting Qt find a face.
    QString plain;
    QList<QPointF> plainAt;
    plain.reserve(count);
    plainAt.reserve(count);
    struct Cluster
    {
        int first;
        int end;
    };
    QList<Cluster> others;
    for (int i = 0; i < count;)
    {
        int end = i + 1;
        // Cells {0, 1, 1, 2} give a single, a cluster of two and a single. With x 10 and a cell
        // width of 8 they are drawn at 10, 18 and 26.
        while (end < count && cells[end] == cells[i])
            ++end;
        // Only single characters of one UTF-16 unit get in, so plain, plainAt and the glyph
        // indexes below share the same index.
        if (end == i + 1 && chars[i] < 0x10000 && !(chars[i] >= 0xD800 && chars[i] <= 0xDFFF))
        {
            plain.append(QChar(static_cast<char16_t>(chars[i])));
            plainAt.append(QPointF(x + cells[i] * cell, baseline));
        }
        else
            others.append({i, end});
        i = end;
    }
    if (!plain.isEmpty())
    {
        const QRawFont& raw = font.GetRawFont();
        const QList<quint32> all = raw.glyphIndexesForString(plain);
        QList<quint32> glyphs;
        QList<QPointF> positions;
        for (qsizetype i = 0; i < all.size() && i < plain.size(); ++i)
        {
            // Glyph index 0 is the face's missing glyph. Such a character is drawn by drawText
            // with a substitute face if it is printable, and skipped if it is not.
            if (all[i] != 0)
            {
                glyphs.append(all[i]);
                positions.append(plainAt[i]);
            }
            else if (plain[i].isPrint())
            {
                m_pPainter->setFont(font.GetQFont());
                m_pPainter->drawText(plainAt[i], QString(plain[i]));
            }
        }
        if (!glyphs.isEmpty())
        {
            QGlyphRun run;
            run.setRawFont(raw);
            run.setGlyphIndexes(glyphs);
            run.setPositions(positions);
            // The origin is zero because the positions already hold painter coordinates.
            m_pPainter->drawGlyphRun(QPointF(0, 0), run);
        }
    }
    if (!others.isEmpty())
    {
        m_pPainter->setFont(font.GetQFont());
        // A cluster is passed as one string at its first character's column, so Qt can put a
        // combining mark on its base character.
        for (const Cluster& c : others)
            m_pPainter->drawText(QPointF(x + cells[c.first] * cell, baseline),
                                 QString::fromUcs4(chars + c.first, c.end - c.first));
    }
    EndClip(clipState);
    return true;
}

void CQtDC::DrawFixedPitch(const CQtFont& font, int x, int baseline, const QString& text)
{
    // Glyphs placed cell by cell: no shaping, no kerning, no drift against the column grid.
    const QRawFont& raw = font.GetRawFont();
    const QList<quint32> all = raw.glyphIndexesForString(text);
    QList<quint32> glyphs;
    QList<QPointF> positions;
    glyphs.reserve(all.size());
    positions.reserve(all.size());
    const int cell = font.GetCellWidth();
    bool fallback = false;
    for (qsizetype i = 0; i < all.size() && i < text.size(); ++i)
    {
        if (all[i] != 0)
        {
            glyphs.append(all[i]);
            positions.append(QPointF(x + i * cell, baseline));
        }
        else if (text[i].isPrint())
            fallback = true;
    }
    if (!glyphs.isEmpty())
    {
        QGlyphRun run;
        run.setRawFont(raw);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        // A raw font carries no underline or strike-out, so both are copied from the QFont; the
        // drawText fallback gets them with setFont.
        run.setUnderline(font.GetQFont().underline());
        run.setStrikeOut(font.GetQFont().strikeOut());
        m_pPainter->drawGlyphRun(QPointF(0, 0), run);
    }
    if (fallback)
    {
        // Characters the face lacks: let Qt find another face for them, still in their cell.
        m_pPainter->setFont(font.GetQFont());
        for (qsizetype i = 0; i < all.size() && i < text.size(); ++i)
            if (all[i] == 0 && text[i].isPrint())
                m_pPainter->drawText(QPointF(x + i * cell, baseline), QString(text[i]));
    }
}

// Makes the bitmap the target of a memory DC and returns the one selected before, for the caller
// to put back. Null, or a bitmap of another class, leaves the DC without a painter. Other DCs
// return null and change nothing.
CBitmap* CQtDC::SelectBitmap(CBitmap* bitmap)
{
    if (!m_bMemory)
        return nullptr;
    CBitmap* old = m_pBitmap;
    // The old painter has to end before a new one begins, since a pixmap accepts one painter at a
    // time; this matters when the same bitmap is selected again.
    if (m_pOwnPainter)
        m_pOwnPainter->end();
    m_pOwnPainter.reset();
    m_pPainter = nullptr;
    m_pBitmap = dynamic_cast<CQtBitmap*>(bitmap);
    if (m_pBitmap && !m_pBitmap->GetPixmap().isNull())
    {
        m_pOwnPainter = std::make_unique<QPainter>(&m_pBitmap->GetPixmap());
        m_pPainter = m_pOwnPainter.get();
    }
    return old;
}

CSize CQtDC::GetTextExtent(const char* text, int count)
{
    const CQtFont& font = CurrentFont();
    // Decodes and measures just as ExtTextOut does, so the width equals the background painted
    // there. Empty text has width 0 but the full line height.
    const int width =
        text && count > 0 ? font.TextWidth(BytesToQString(text, count, IsTextUtf8())) : 0;
    return CSize(width, font.GetHeight());
}

bool CQtDC::BitBlt(int x, int y, int w, int h, CDC* src, int xSrc, int ySrc, DWORD rop)
{
    auto* source = dynamic_cast<CQtDC*>(src);
    if (!Activate() || rop != SRCCOPY || !source || !source->m_pBitmap)
        return false;
    const QPixmap& pixmap = source->m_pBitmap->GetPixmap();
    // An empty source or size counts as done and returns true; false is kept for a copy that
    // cannot be made, such as one with another raster operation.
    if (pixmap.isNull() || w <= 0 || h <= 0)
        return true;
    const qreal r = pixmap.devicePixelRatio();
    // The target is in logical units but the source rectangle in the pixmap's own pixels: at ratio
    // 2, xSrc 10 and w 20 read 40 pixels from 20 on.
    m_pPainter->drawPixmap(QRectF(x, y, w, h), pixmap, QRectF(xSrc * r, ySrc * r, w * r, h * r));
    return true;
}

bool CQtDC::DrawImage(CImageList* images, int index, CPoint pt)
{
    auto* list = dynamic_cast<CQtImageList*>(images);
    const QPixmap* image = list ? list->GetImage(index) : nullptr;
    if (!image || !Activate())
        return false;
    m_pPainter->drawPixmap(QPoint(pt.x, pt.y), *image);
    return true;
}

std::unique_ptr<CDC> CQtDC::CreateCompatibleDC()
{
    return CreateMemoryDC(m_fRatio);
}

std::unique_ptr<CBitmap> CQtDC::CreateCompatibleBitmap(int width, int height)
{
    return std::make_unique<CQtBitmap>(width, height, m_fRatio);
}

// A resolution above zero overrides the device's in GetDeviceCaps; zero or less leaves it to be
// looked up.
void CQtDC::SetPrinterMetrics(int dpiX, int dpiY, CSize size)
{
    m_nDpiX = dpiX;
    m_nDpiY = dpiY;
    m_size = size;
}

int CQtDC::GetDeviceCaps(int index) const
{
    const QPaintDevice* device = m_pPainter ? m_pPainter->device() : nullptr;
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Takes the first that applies: the fixed printer value, the painter's device, the primary
    // screen, then 96. A memory DC skips its device and so reports the screen's resolution
    // whatever bitmap it holds.
    auto dpi = [&](int fixed, bool x)
    {
        if (fixed > 0)
            return fixed;
        if (device && !m_bMemory)
            return x ? device->logicalDpiX() : device->logicalDpiY();
        if (screen)
            return qRound(x ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY());
        return 96;
    };
    return DeviceCapsOf(index, CSize(dpi(m_nDpiX, true), dpi(m_nDpiY, false)), m_size);
}
