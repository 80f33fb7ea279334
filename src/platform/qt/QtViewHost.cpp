#include "platform/qt/QtViewHost.h"

#include <algorithm>

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QStyleHints>
#include <QWheelEvent>

#include "platform/qt/CodePage1252.h"
#include "platform/qt/QtDC.h"
#include "platform/qt/QtKeys.h"

namespace
{
constexpr UINT kSizeRestored = 0; // WM_SIZE type of a plain resize
constexpr UINT kMinTimerMs = 10;  // a zero interval would fire on every idle moment

QRect ToQRect(const CRect& r)
{
    return QRect(r.left, r.top, r.Width(), r.Height());
}

CPoint ToCPoint(const QPointF& p)
{
    const QPoint q = p.toPoint();
    return CPoint(q.x(), q.y());
}

UINT MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    UINT flags = 0;
    if (buttons & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (modifiers & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

// The tip of the margin arrow, which points up and to the right: the opaque pixel furthest
// in that direction.
QPoint ArrowTip(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return QPoint(image.width() - 1, 0);
    QPoint tip(image.width() - 1, 0);
    int best = -image.height();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) >= 128 && x - y > best)
            {
                best = x - y;
                tip = QPoint(x, y);
            }
    return tip;
}

QCursor ResourceCursor(int id)
{
    // Cursors hold pixmaps, which must go before the application does.
    static std::map<int, QCursor>* s_pCursors = nullptr;
    if (!s_pCursors)
    {
        s_pCursors = new std::map<int, QCursor>;
        qAddPostRoutine(
            []
            {
                delete s_pCursors;
                s_pCursors = nullptr;
            });
    }
    auto found = s_pCursors->find(id);
    if (found != s_pCursors->end())
        return found->second;
    const QPixmap picture(QStringLiteral(":/images/cursor_%1.png").arg(id));
    QCursor cursor(Qt::ArrowCursor);
    if (!picture.isNull())
    {
        const QPoint tip = ArrowTip(picture.toImage());
        cursor = QCursor(picture, tip.x(), tip.y());
    }
    s_pCursors->emplace(id, cursor);
    return cursor;
}
} // namespace

CQtViewHost::CQtViewHost(CWnd* wnd, QWidget* parent) : QAbstractScrollArea(parent), m_pWnd(wnd)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    // The window paints every pixel it is asked for; Qt need not clear first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setMouseTracking(true);
    viewport()->setCursor(Qt::ArrowCursor);

    // Both bars are there from the start, disabled until the window sets a range.
    for (int bar : {SB_HORZ, SB_VERT})
    {
        QScrollBar* sb = Bar(bar);
        sb->setRange(0, 0);
        sb->setEnabled(false);
        connect(sb, &QAbstractSlider::actionTriggered, this,
                [this, bar](int action) { OnBarAction(bar, action); });
        connect(sb, &QAbstractSlider::sliderReleased, this, [this, bar] { OnBarReleased(bar); });
    }
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    connect(&m_caretTimer, &QTimer::timeout, this,
            [this]
            {
                m_bCaretBlinkOn = !m_bCaretBlinkOn;
                viewport()->update(CaretRect() | m_rcCaretDrawn);
            });

    if (m_pWnd)
    {
        m_pWnd->AttachHost(this);
        m_bCreated = m_pWnd->OnCreate() != -1;
        if (!m_bCreated)
            m_pWnd->AttachHost(nullptr);
    }
}

CQtViewHost::~CQtViewHost()
{
    m_caretTimer.stop();
    for (auto& [id, timer] : m_timers)
        timer->stop();
    if (m_bCreated)
    {
        m_bCreated = false;
        m_pWnd->OnDestroy();
        m_pWnd->AttachHost(nullptr);
    }
}

QScrollBar* CQtViewHost::Bar(int bar) const
{
    return bar == SB_VERT ? verticalScrollBar() : horizontalScrollBar();
}

// Window services.

CRect CQtViewHost::GetClientRect() const
{
    return CRect(0, 0, viewport()->width(), viewport()->height());
}

void CQtViewHost::InvalidateRect(const CRect* rect, bool erase)
{
    (void)erase; // the window erases in its own paint (OnEraseBkgnd comes with every paint)
    const QRect area = rect ? ToQRect(*rect) & viewport()->rect() : viewport()->rect();
    m_rgnDirty += area;
    viewport()->update(area);
}

void CQtViewHost::ScrollWindow(int dx, int dy, const CRect* scrollRect, const CRect* clipRect)
{
    QRect area = scrollRect ? ToQRect(*scrollRect) : viewport()->rect();
    if (clipRect)
        area &= ToQRect(*clipRect);
    // What was waiting for paint moves along; what scrolls in waits too.
    const QRegion inside = (m_rgnDirty & area).translated(dx, dy) & area;
    m_rgnDirty = (m_rgnDirty - area) + inside + (QRegion(area) - area.translated(dx, dy));
    // The caret's pixels move with the text, so paint it afresh where it was; a caret inside
    // the scrolled area travels with the text, as the window system does it.
    if (!m_rcCaretDrawn.isEmpty())
    {
        viewport()->update(m_rcCaretDrawn);
        viewport()->update(m_rcCaretDrawn.translated(dx, dy));
    }
    if (m_bCaretExists && (!scrollRect || area.contains(m_ptCaret)))
        m_ptCaret += QPoint(dx, dy);
    if (m_bPainting)
        viewport()->update(area);
    else
        viewport()->scroll(dx, dy, area);
    viewport()->update(CaretRect());
}

void CQtViewHost::UpdateWindow()
{
    // Paints what waits now; Qt paints the rest of the window's pending areas with it.
    if (!m_rgnDirty.isEmpty() && !m_bPainting && viewport()->isVisible())
        viewport()->repaint(m_rgnDirty);
}

void CQtViewHost::SetScrollInfo(int bar, const SCROLLINFO& info, bool redraw)
{
    (void)redraw; // Qt redraws the bar when its values change
    if (bar != SB_HORZ && bar != SB_VERT)
        return;
    SCROLLINFO& s = m_aBars[bar];
    if (info.fMask & SIF_RANGE)
    {
        s.nMin = info.nMin;
        s.nMax = info.nMax;
    }
    if (info.fMask & SIF_PAGE)
        s.nPage = info.nPage;
    if (info.fMask & SIF_POS)
        s.nPos = info.nPos;
    // As the window system keeps them: the page at most the range, the position within
    // nMin ... nMax - nPage + 1.
    const long long range = std::max(0LL, static_cast<long long>(s.nMax) - s.nMin + 1);
    if (s.nPage > range)
        s.nPage = static_cast<UINT>(range);
    ApplyScrollInfo(bar, (info.fMask & (SIF_RANGE | SIF_PAGE)) != 0,
                    (info.fMask & SIF_DISABLENOSCROLL) != 0);
}

void CQtViewHost::ApplyScrollInfo(int bar, bool visibility, bool disableNoScroll)
{
    SCROLLINFO& s = m_aBars[bar];
    const long long range = std::max(0LL, static_cast<long long>(s.nMax) - s.nMin + 1);
    const long long lastPos = s.nPage > 0 ? static_cast<long long>(s.nMax) - s.nPage + 1 : s.nMax;
    const int maxPos = static_cast<int>(std::max<long long>(s.nMin, lastPos));
    s.nPos = std::clamp(s.nPos, s.nMin, maxPos);

    QScrollBar* sb = Bar(bar);
    sb->setRange(s.nMin, maxPos);
    sb->setPageStep(std::max<int>(1, static_cast<int>(s.nPage)));
    sb->setSingleStep(1);
    sb->setValue(s.nPos);
    if (!sb->isSliderDown())
        m_aTrackPos[bar] = s.nPos;
    if (visibility)
    {
        const bool needed = s.nPage == 0 ? s.nMax > s.nMin : range > s.nPage;
        sb->setEnabled(needed);
        const Qt::ScrollBarPolicy policy =
            needed || disableNoScroll ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
        if (bar == SB_VERT)
            setVerticalScrollBarPolicy(policy);
        else
            setHorizontalScrollBarPolicy(policy);
    }
}

bool CQtViewHost::GetScrollInfo(int bar, SCROLLINFO& info) const
{
    if ((bar != SB_HORZ && bar != SB_VERT) || !(info.fMask & SIF_ALL))
        return false;
    CopyScrollInfo(m_aBars[bar], m_aTrackPos[bar], info);
    return true;
}

void CQtViewHost::OnBarAction(int bar, int action)
{
    UINT code = 0;
    switch (action)
    {
    case QAbstractSlider::SliderSingleStepSub:
        code = SB_LINEUP;
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        code = SB_LINEDOWN;
        break;
    case QAbstractSlider::SliderPageStepSub:
        code = SB_PAGEUP;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        code = SB_PAGEDOWN;
        break;
    case QAbstractSlider::SliderToMinimum:
        code = SB_TOP;
        break;
    case QAbstractSlider::SliderToMaximum:
        code = SB_BOTTOM;
        break;
    case QAbstractSlider::SliderMove:
        code = SB_THUMBTRACK;
        break;
    default:
        return;
    }
    QScrollBar* sb = Bar(bar);
    UINT pos = 0;
    if (code == SB_THUMBTRACK)
    {
        m_aTrackPos[bar] = sb->sliderPosition();
        pos = static_cast<UINT>(m_aTrackPos[bar]);
    }
    else
    {
        // The slider has already moved by itself; the window decides where it goes.
        sb->setSliderPosition(m_aBars[bar].nPos);
    }
    SendScroll(bar, code, pos);
}

void CQtViewHost::OnBarReleased(int bar)
{
    SendScroll(bar, SB_THUMBPOSITION, static_cast<UINT>(m_aTrackPos[bar]));
    SendScroll(bar, SB_ENDSCROLL, 0);
    // The thumb goes where the window put it (and Qt then sees nothing left to move).
    Bar(bar)->setValue(m_aBars[bar].nPos);
    m_aTrackPos[bar] = m_aBars[bar].nPos;
}

void CQtViewHost::SendScroll(int bar, UINT code, UINT pos)
{
    if (!m_bCreated)
        return;
    if (bar == SB_VERT)
        m_pWnd->OnVScroll(code, pos);
    else
        m_pWnd->OnHScroll(code, pos);
}

// Caret.

QRect CQtViewHost::CaretRect() const
{
    return QRect(m_ptCaret, m_sizeCaret);
}

QRect CQtViewHost::VisibleCaretRect() const
{
    if (!m_bCaretExists || m_nCaretHideCount > 0 || !m_bCaretBlinkOn || !hasFocus())
        return QRect();
    return CaretRect();
}

void CQtViewHost::UpdateCaret(bool restartBlink)
{
    const bool shown = m_bCaretExists && m_nCaretHideCount == 0 && hasFocus();
    if (shown && restartBlink)
    {
        m_bCaretBlinkOn = true;
        const int flash = QGuiApplication::styleHints()->cursorFlashTime();
        if (flash > 0)
            m_caretTimer.start(flash / 2);
        else
            m_caretTimer.stop();
    }
    else if (!shown)
        m_caretTimer.stop();
    if (!m_rcCaretDrawn.isEmpty())
        viewport()->update(m_rcCaretDrawn);
    const QRect now = VisibleCaretRect();
    if (!now.isEmpty())
        viewport()->update(now);
}

void CQtViewHost::CreateCaret(int width, int height)
{
    // A new caret replaces the old one and starts hidden, as the window system does it.
    m_bCaretExists = true;
    m_nCaretHideCount = 1;
    m_sizeCaret = QSize(std::max(1, width), std::max(1, height));
    UpdateCaret(false);
}

void CQtViewHost::SetCaretPos(CPoint pt)
{
    m_ptCaret = QPoint(pt.x, pt.y);
    UpdateCaret(true);
}

void CQtViewHost::ShowCaret()
{
    if (m_bCaretExists && m_nCaretHideCount > 0)
        --m_nCaretHideCount;
    UpdateCaret(true);
}

void CQtViewHost::HideCaret()
{
    if (m_bCaretExists)
        ++m_nCaretHideCount;
    UpdateCaret(false);
}

// Focus, capture, timers, cursor.

void CQtViewHost::SetFocus()
{
    setFocus(Qt::OtherFocusReason);
}

bool CQtViewHost::HasFocus() const
{
    return hasFocus();
}

// Qt grabs the mouse by itself while a button is held, which is what capture is used for.
void CQtViewHost::SetCapture()
{
    m_bCapture = true;
}

void CQtViewHost::ReleaseCapture()
{
    m_bCapture = false;
}

bool CQtViewHost::HasCapture() const
{
    return m_bCapture;
}

void CQtViewHost::SetTimer(UINT id, UINT elapseMs)
{
    std::unique_ptr<QTimer>& timer = m_timers[id];
    if (!timer)
    {
        timer = std::make_unique<QTimer>();
        connect(timer.get(), &QTimer::timeout, this,
                [this, id]
                {
                    if (m_bCreated)
                        m_pWnd->OnTimer(id);
                });
    }
    timer->start(static_cast<int>(std::max(kMinTimerMs, elapseMs)));
}

void CQtViewHost::KillTimer(UINT id)
{
    auto found = m_timers.find(id);
    if (found != m_timers.end())
        found->second->stop(); // kept: the window may kill a timer from inside its tick
}

void CQtViewHost::SetCursor(CursorShape shape, int resourceId)
{
    if (shape == m_cursorShape &&
        (shape != CursorShape::Resource || resourceId == m_nCursorResource))
        return;
    m_cursorShape = shape;
    m_nCursorResource = resourceId;
    switch (shape)
    {
    case CursorShape::IBeam:
        viewport()->setCursor(Qt::IBeamCursor);
        break;
    case CursorShape::Resource:
        viewport()->setCursor(ResourceCursor(resourceId));
        break;
    case CursorShape::Arrow:
    default:
        viewport()->setCursor(Qt::ArrowCursor);
        break;
    }
}

CPoint CQtViewHost::GetCursorPos() const
{
    const QPoint p = viewport()->mapFromGlobal(QCursor::pos());
    return CPoint(p.x(), p.y());
}

std::unique_ptr<CDC> CQtViewHost::GetDC()
{
    // Outside a paint Qt lets nobody draw on a widget: this context measures only.
    return std::make_unique<CQtDC>(nullptr, viewport()->devicePixelRatioF());
}

CFont* CQtViewHost::GetFont() const
{
    return &DefaultQtFont();
}

// Events.

bool CQtViewHost::viewportEvent(QEvent* event)
{
    const bool result = QAbstractScrollArea::viewportEvent(event);
    if (event->type() == QEvent::Resize && m_bCreated)
    {
        m_rgnDirty = viewport()->rect();
        m_pWnd->OnSize(kSizeRestored, viewport()->width(), viewport()->height());
    }
    return result;
}

void CQtViewHost::paintEvent(QPaintEvent* event)
{
    if (!m_bCreated)
        return;
    QPainter painter(viewport());
    CQtDC dc(&painter, viewport()->devicePixelRatioF());
    m_bPainting = true;
    m_rgnDirty -= event->region();
    if (!m_pWnd->OnEraseBkgnd(&dc))
        painter.fillRect(event->rect(), palette().color(QPalette::Base));
    m_pWnd->OnPaint(&dc);
    m_bPainting = false;
    m_rcCaretDrawn = VisibleCaretRect();
    if (!m_rcCaretDrawn.isEmpty())
    {
        // Inverted, so it shows on every colour of text and selection.
        painter.setClipping(false);
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.fillRect(m_rcCaretDrawn, Qt::white);
    }
}

void CQtViewHost::scrollContentsBy(int dx, int dy)
{
    // The window scrolls its own pixels (ScrollWindow) when it handles the bar's request.
    (void)dx;
    (void)dy;
}

void CQtViewHost::SendSetCursor()
{
    if (m_bCreated && !m_pWnd->OnSetCursor(HTCLIENT))
        SetCursor(CursorShape::Arrow, 0);
}

void CQtViewHost::mousePressEvent(QMouseEvent* event)
{
    if (!m_bCreated)
        return;
    CInputStateScope state(event->modifiers(), event->buttons());
    SendSetCursor();
    const UINT flags = MouseFlags(event->buttons(), event->modifiers());
    if (event->button() == Qt::LeftButton)
        m_pWnd->OnLButtonDown(flags, ToCPoint(event->position()));
    else if (event->button() == Qt::RightButton)
        m_pWnd->OnRButtonDown(flags, ToCPoint(event->position()));
}

// WM_CONTEXTMENU, for the right button and the menu key alike; the point is the client
// position the event names.
void CQtViewHost::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_bCreated)
        return;
    const QPoint p = viewport()->mapFromGlobal(event->globalPos());
    m_pWnd->OnContextMenu(m_pWnd, CPoint(p.x(), p.y()));
    event->accept();
}

void CQtViewHost::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_bCreated)
        return;
    CInputStateScope state(event->modifiers(), event->buttons());
    if (event->button() == Qt::LeftButton)
        m_pWnd->OnLButtonUp(MouseFlags(event->buttons(), event->modifiers()),
                            ToCPoint(event->position()));
}

void CQtViewHost::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!m_bCreated)
        return;
    CInputStateScope state(event->modifiers(), event->buttons());
    const UINT flags = MouseFlags(event->buttons(), event->modifiers());
    if (event->button() == Qt::LeftButton)
        m_pWnd->OnLButtonDblClk(flags, ToCPoint(event->position()));
    else if (event->button() == Qt::RightButton)
        m_pWnd->OnRButtonDown(flags, ToCPoint(event->position()));
}

void CQtViewHost::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_bCreated)
        return;
    CInputStateScope state(event->modifiers(), event->buttons());
    SendSetCursor();
    m_pWnd->OnMouseMove(MouseFlags(event->buttons(), event->modifiers()),
                        ToCPoint(event->position()));
}

void CQtViewHost::wheelEvent(QWheelEvent* event)
{
    if (!m_bCreated)
        return;
    const QPoint angle = event->angleDelta();
    if (angle.y() == 0 && angle.x() != 0)
    {
        // Sideways wheels and touchpads drive the horizontal bar, which asks the window.
        QCoreApplication::sendEvent(horizontalScrollBar(), event);
        return;
    }
    // Raw deltas, parts of a notch included: the window adds them up (fine wheels, touchpads).
    if (angle.y() == 0)
        return;
    CInputStateScope state(event->modifiers(), event->buttons());
    m_pWnd->OnMouseWheel(MouseFlags(event->buttons(), event->modifiers()), angle.y(),
                         ToCPoint(event->position()));
}

void CQtViewHost::SendChars(const std::string& bytes, bool autoRepeat)
{
    const UINT flags = autoRepeat ? 0x4000 : 0;
    for (unsigned char byte : bytes)
    {
        MSG msg;
        msg.message = WM_CHAR;
        msg.wParam = byte;
        msg.lParam = 1;
        if (!m_pWnd->PreTranslateMessage(msg))
            m_pWnd->OnChar(byte, 1, flags);
        if (!m_bCreated)
            return;
    }
}

void CQtViewHost::keyPressEvent(QKeyEvent* event)
{
    if (!m_bCreated)
        return;
    CInputStateScope state(event->modifiers(), QGuiApplication::mouseButtons());
    const bool alt = event->modifiers() & Qt::AltModifier;
    const int vk = VirtualKeyFromQt(event->key(), event->modifiers());
    const UINT flags = event->isAutoRepeat() ? 0x4000 : 0;
    if (vk != 0)
    {
        MSG msg;
        msg.message = alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
        msg.wParam = static_cast<std::uintptr_t>(vk);
        msg.lParam = 1 | (event->isAutoRepeat() ? (1 << 30) : 0);
        if (m_pWnd->PreTranslateMessage(msg))
            return;
        if (!alt)
            m_pWnd->OnKeyDown(static_cast<UINT>(vk), 1, flags);
    }
    if (alt)
    {
        // Alt combinations the window did not take belong to the menus.
        event->ignore();
        return;
    }
    QString text = event->text();
    if (event->key() == Qt::Key_Delete)
        text.clear(); // the window system types nothing for Delete
    SendChars(QStringToBytes(text), event->isAutoRepeat());
}

void CQtViewHost::keyReleaseEvent(QKeyEvent* event)
{
    if (!m_bCreated)
        return;
    CInputStateScope state(event->modifiers(), QGuiApplication::mouseButtons());
    const int vk = VirtualKeyFromQt(event->key(), event->modifiers());
    if (vk == 0)
        return;
    MSG msg;
    msg.message = (event->modifiers() & Qt::AltModifier) ? WM_SYSKEYUP : WM_KEYUP;
    msg.wParam = static_cast<std::uintptr_t>(vk);
    msg.lParam = 1 | (1 << 30) | (1u << 31);
    m_pWnd->PreTranslateMessage(msg);
}

void CQtViewHost::inputMethodEvent(QInputMethodEvent* event)
{
    // Composed characters (dead keys, input methods) arrive here instead of as key presses.
    if (m_bCreated)
        SendChars(QStringToBytes(event->commitString()), false);
    event->accept();
}

QVariant CQtViewHost::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query)
    {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        return QRect(viewport()->mapTo(this, m_ptCaret), m_sizeCaret);
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

void CQtViewHost::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    if (!m_bCreated)
        return;
    m_pWnd->OnSetFocus();
    UpdateCaret(true);
}

void CQtViewHost::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    if (!m_bCreated)
        return;
    m_pWnd->OnKillFocus();
    UpdateCaret(false);
}

void CQtViewHost::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (m_bCreated &&
        (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange))
        m_pWnd->OnSysColorChange();
}

bool CQtViewHost::focusNextPrevChild(bool next)
{
    // Tab and Shift+Tab are the window's keys (indenting), never focus moves.
    (void)next;
    return false;
}
