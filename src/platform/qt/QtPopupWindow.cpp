/*
 * Shows a CWnd in a small frameless Qt widget and forwards painting, timers and left clicks to it.
 * CQtPopupWindows maps a window to its CQtPopupHost, and the host binds itself to the window in
 * Create and lets go in Detach. Events reach the window only between these two, while m_bCreated
 * is set and m_pWnd is not null. A handler may destroy its own pop-up, so DestroyPopup unbinds and
 * hides the widget at once but leaves its deletion to the event loop.
 */
#include "platform/qt/QtPopupWindow.h"

#include <cstdio>

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#include "platform/qt/QtDC.h"
#include "platform/qt/QtGraphics.h"
#include "resources/Images.h"

namespace
{
// SetTimer raises a shorter period to this: 0 becomes 10, where a Qt timer of 0 would fire on
// every pass of the event loop.
constexpr UINT kMinTimerMs = 10;

QRect ToQRect(const CRect& r)
{
    return QRect(r.left, r.top, r.Width(), r.Height());
}

// The top-level widget showing wnd, when the backend made it a widget.
QWidget* WidgetOf(CWnd* wnd)
{
    QWidget* w = wnd ? dynamic_cast<QWidget*>(wnd->GetHost()) : nullptr;
    return w ? w->window() : nullptr;
}
} // namespace

CQtPopupHost::CQtPopupHost(CWnd* wnd, QWidget* owner, CSize size)
    : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      m_pWnd(wnd)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Qt no longer clears the widget before a paint, so paintEvent has to cover the background
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    setFixedSize(std::max(1, size.cx), std::max(1, size.cy));
    move(0, 0);
}

CQtPopupHost::~CQtPopupHost()
{
    Detach();
}

bool CQtPopupHost::Create()
{
    if (!m_pWnd)
        return false;
    // The host is bound before OnCreate so that the window can already use it there, to set a
    // timer for example. An answer of -1 undoes the binding, and no OnDestroy follows.
    m_pWnd->AttachHost(this);
    m_bCreated = m_pWnd->OnCreate() != -1;
    if (!m_bCreated)
    {
        m_pWnd->AttachHost(nullptr);
        m_pWnd = nullptr;
    }
    return m_bCreated;
}

void CQtPopupHost::Detach()
{
    for (auto& [id, timer] : m_timers)
        timer->stop();
    m_timers.clear();
    if (m_bCreated && m_pWnd)
    {
        // Both members are cleared before OnDestroy, so a nested Detach sends no second one. The
        // host stays attached until OnDestroy returns, so the window can still call it there.
        m_bCreated = false;
        CWnd* wnd = m_pWnd;
        m_pWnd = nullptr;
        wnd->OnDestroy();
        wnd->AttachHost(nullptr);
    }
}

CRect CQtPopupHost::GetClientRect() const
{
    return CRect(0, 0, width(), height());
}

void CQtPopupHost::InvalidateRect(const CRect* rect, bool erase)
{
    (void)erase;
    if (rect)
        update(ToQRect(*rect));
    else
        update();
}

void CQtPopupHost::ScrollWindow(int dx, int dy, const CRect* scrollRect, const CRect* clipRect)
{
    (void)dx, (void)dy, (void)scrollRect, (void)clipRect;
    update(); // nothing scrolls in a pop-up: show it afresh
}

void CQtPopupHost::UpdateWindow()
{
    if (isVisible())
        repaint();
}

void CQtPopupHost::SetTimer(UINT id, UINT elapseMs)
{
    // A known id reuses its QTimer, and start() begins the period afresh. KillTimer stops a timer
    // but leaves it in the map for this.
    std::unique_ptr<QTimer>& timer = m_timers[id];
    if (!timer)
    {
        timer = std::make_unique<QTimer>();
        QObject::connect(timer.get(), &QTimer::timeout, this,
                         [this, id]
                         {
                             if (m_bCreated && m_pWnd)
                                 m_pWnd->OnTimer(id); // may take this pop-up away
                         });
    }
    timer->start(static_cast<int>(std::max(elapseMs, kMinTimerMs)));
}

void CQtPopupHost::KillTimer(UINT id)
{
    auto found = m_timers.find(id);
    if (found != m_timers.end())
        found->second->stop();
}

CPoint CQtPopupHost::ClientOrigin() const
{
    const QPoint p = mapToGlobal(QPoint(0, 0));
    return CPoint(p.x(), p.y());
}

CPoint CQtPopupHost::GetCursorPos() const
{
    const QPoint p = mapFromGlobal(QCursor::pos());
    return CPoint(p.x(), p.y());
}

std::unique_ptr<CDC> CQtPopupHost::GetDC()
{
    return std::make_unique<CQtDC>(nullptr, devicePixelRatioF());
}

CFont* CQtPopupHost::GetFont() const
{
    return &DefaultQtFont();
}

void CQtPopupHost::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Before OnCreate has succeeded and after Detach no window can draw, so the plain background
    // is shown.
    if (!m_bCreated || !m_pWnd)
    {
        painter.fillRect(event->rect(), palette().color(QPalette::Window));
        return;
    }
    CQtDC dc(&painter, devicePixelRatioF());
    if (!m_pWnd->OnEraseBkgnd(&dc))
        painter.fillRect(event->rect(), palette().color(QPalette::Window));
    m_pWnd->OnPaint(&dc);
}

void CQtPopupHost::mousePressEvent(QMouseEvent* event)
{
    if (!m_bCreated || !m_pWnd || event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    m_pWnd->OnLButtonDown(MK_LBUTTON, CPoint(p.x(), p.y())); // may take this pop-up away
}

CQtPopupWindows::~CQtPopupWindows()
{
    for (auto& [wnd, host] : m_hosts)
    {
        host->Detach();
        delete host;
    }
}

bool CQtPopupWindows::CreatePopup(CWnd& wnd, CWnd* owner, CSize size)
{
    // A window has at most one pop-up here; a second request or an empty size is refused before a
    // widget is made.
    if (Find(&wnd) || size.cx <= 0 || size.cy <= 0)
        return false;
    auto* host = new CQtPopupHost(&wnd, WidgetOf(owner), size);
    // Entered before Create so that Find already knows the window while OnCreate runs; a failure
    // takes the entry out again.
    m_hosts[&wnd] = host;
    if (!host->Create())
    {
        m_hosts.erase(&wnd);
        delete host;
        return false;
    }
    host->show();
    return true;
}

void CQtPopupWindows::CenterPopup(CWnd& wnd)
{
    CQtPopupHost* host = Find(&wnd);
    if (!host)
        return;
    QWidget* owner = host->parentWidget() ? host->parentWidget()->window() : nullptr;
    QRect area;
    // A hidden or minimized owner has no useful frame to centre on, so its screen is used instead,
    // or the primary screen without an owner.
    if (owner && owner->isVisible() && !owner->isMinimized())
        area = owner->frameGeometry();
    else
    {
        QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
        if (screen)
            area = screen->availableGeometry();
    }
    if (area.isEmpty())
        return;
    QRect frame = host->frameGeometry();
    frame.moveCenter(area.center());
    host->move(frame.topLeft());
}

void CQtPopupWindows::PlacePopup(CWnd& wnd, const CRect& screen, int flipBy)
{
    CQtPopupHost* host = Find(&wnd);
    if (!host)
        return;
    host->setFixedSize(std::max(1, screen.Width()), std::max(1, screen.Height()));
    QRect frame(screen.left, screen.top, host->width(), host->height());
    QScreen* display = QGuiApplication::screenAt(frame.topLeft());
    if (!display)
        display = QGuiApplication::primaryScreen();
    if (display)
    {
        const QRect area = display->availableGeometry();
        // A pop-up that would run off the bottom goes above its anchor, flipBy pixels higher. With
        // the area ending at 1079, top 1060, height 100 and flipBy 20, the bottom would be 1159,
        // so the top becomes 1060 - 20 - 100 = 940. The max keeps the top edge on the screen when
        // there is too little room above.
        if (frame.bottom() > area.bottom())
            frame.moveTop(std::max(area.top(), frame.top() - flipBy - frame.height()));
        if (frame.right() > area.right())
            frame.moveLeft(std::max(area.left(), area.right() - frame.width()));
    }
    host->move(frame.topLeft());
    host->update();
}

void CQtPopupWindows::DestroyPopup(CWnd& wnd)
{
    auto found = m_hosts.find(&wnd);
    if (found == m_hosts.end())
        return;
    CQtPopupHost* host = found->second;
    // The entry goes first, so during OnDestroy Find answers null and a nested DestroyPopup
    // returns at once.
    m_hosts.erase(found);
    host->Detach();
    host->hide();
    host->deleteLater(); // one of its own handlers may be running
}

std::unique_ptr<CBitmap> CQtPopupWindows::LoadBitmap(int id)
{
    char path[64];
    std::snprintf(path, sizeof path, kImagePathFormatBitmap, id);
    const QPixmap picture(QString::fromLatin1(path));
    if (picture.isNull())
        return nullptr;
    auto bitmap = std::make_unique<CQtBitmap>(picture.width(), picture.height(), 1.0);
    bitmap->GetPixmap() = picture;
    return bitmap;
}

CQtPopupHost* CQtPopupWindows::Find(const CWnd* wnd) const
{
    auto found = m_hosts.find(wnd);
    return found == m_hosts.end() ? nullptr : found->second;
}
