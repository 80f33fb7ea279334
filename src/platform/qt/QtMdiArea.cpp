/*
 * Lets a program window paint the background of a QMdiArea and follow its size. SetWnd ties the
 * two together, after which viewportEvent reports resizes and paintEvent hands over a device
 * context for each paint. Sizes and positions are those of the viewport, the inner widget on which
 * a scroll area draws. While no window is bound, Qt paints the area itself.
 */
#include "platform/qt/QtMdiArea.h"

#include <QPaintEvent>
#include <QPainter>

#include "platform/qt/QtDC.h"

CQtMdiArea::CQtMdiArea(QWidget* parent) : QMdiArea(parent) {}

CQtMdiArea::~CQtMdiArea()
{
    // Unbinds the window, which would otherwise keep a host that no longer exists.
    SetWnd(nullptr);
}

void CQtMdiArea::SetWnd(CWnd* wnd)
{
    if (m_pWnd)
        m_pWnd->AttachHost(nullptr);
    m_pWnd = wnd;
    if (!wnd)
        return;
    wnd->AttachHost(this);
    // The area may have its final size already, so the new window is told now and need not wait
    // for a resize.
    wnd->OnSize(0, viewport()->width(), viewport()->height());
    viewport()->update();
}

CRect CQtMdiArea::GetClientRect() const
{
    return CRect(0, 0, viewport()->width(), viewport()->height());
}

void CQtMdiArea::InvalidateRect(const CRect* rect, bool erase)
{
    (void)erase; // every paint erases first
    if (rect)
        viewport()->update(QRect(rect->left, rect->top, rect->Width(), rect->Height()));
    else
        viewport()->update();
}

void CQtMdiArea::UpdateWindow()
{
    viewport()->repaint();
}

CPoint CQtMdiArea::ClientOrigin() const
{
    const QPoint p = viewport()->mapToGlobal(QPoint(0, 0));
    return CPoint(p.x(), p.y());
}

CPoint CQtMdiArea::GetCursorPos() const
{
    const QPoint p = viewport()->mapFromGlobal(QCursor::pos());
    return CPoint(p.x(), p.y());
}

std::unique_ptr<CDC> CQtMdiArea::GetDC()
{
    return std::make_unique<CQtDC>(nullptr, viewport()->devicePixelRatioF());
}

CFont* CQtMdiArea::GetFont() const
{
    return &DefaultQtFont();
}

void CQtMdiArea::paintEvent(QPaintEvent* event)
{
    if (!m_pWnd)
    {
        QMdiArea::paintEvent(event);
        return;
    }
    ++m_nPaints;
    QPainter painter(viewport());
    // The area's own background first: what the program's erase builds on.
    painter.fillRect(event->rect(), background());
    CQtDC dc(&painter, viewport()->devicePixelRatioF());
    m_pWnd->OnEraseBkgnd(&dc);
    m_pWnd->OnPaint(&dc);
}

bool CQtMdiArea::viewportEvent(QEvent* event)
{
    // Qt goes first, so the area has dealt with its new size before the program reacts to it.
    const bool result = QMdiArea::viewportEvent(event);
    if (event->type() == QEvent::Resize && m_pWnd)
        m_pWnd->OnSize(0, viewport()->width(), viewport()->height());
    return result;
}
