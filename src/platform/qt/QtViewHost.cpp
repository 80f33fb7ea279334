#include "platform/qt/QtViewHost.h"

#include <algorithm>
#include <vector>

#include <QBoxLayout>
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
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionSlider>
#include <QWheelEvent>

#include "platform/qt/CodePage1252.h"
#include "platform/qt/QtDC.h"
#include "platform/qt/QtFindBar.h"
#include "platform/qt/QtKeys.h"
#include "platform/qt/QtViewHostInternal.h"

namespace
{
constexpr UINT kSizeRestored = 0; // WM_SIZE type of a plain resize
constexpr UINT kMinTimerMs = 10;  // a zero interval would fire on every idle moment

QRect ToQRect(const CRect& r)
{
    return QRect(r.left, r.top, r.Width(), r.Height());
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

// A bar that is not painted again when its value or range moves the thumb by less than a
// pixel, as one line typed or scrolled in a long text does: the picture would be the same,
// and painting a whole bar costs more than the row the key paints. At either end the arrows
// may look different.
class CQtScrollBar final : public QScrollBar
{
public:
    explicit CQtScrollBar(Qt::Orientation orientation) : QScrollBar(orientation) {}

protected:
    void sliderChange(SliderChange change) override
    {
        if (m_bPainted && Look() == m_painted)
            return;
        QScrollBar::sliderChange(change);
    }

    void paintEvent(QPaintEvent* event) override
    {
        QScrollBar::paintEvent(event);
        m_bPainted = true;
        m_painted = Look();
    }

private:
    // What the bar's picture depends on besides its size, style and enabled state.
    struct SLook
    {
        QRect thumb;
        bool atMinimum = false;
        bool atMaximum = false;
        bool operator==(const SLook&) const = default;
    };

    SLook Look() const
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return SLook{style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                             QStyle::SC_ScrollBarSlider, this),
                     value() <= minimum(), value() >= maximum()};
    }

    bool m_bPainted = false;
    SLook m_painted;
};

// The hosts that asked for a paint since their last one.
std::vector<CQtViewHost*>& WaitingHosts()
{
    static std::vector<CQtViewHost*> s_hosts;
    return s_hosts;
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

    setHorizontalScrollBar(new CQtScrollBar(Qt::Horizontal));
    setVerticalScrollBar(new CQtScrollBar(Qt::Vertical));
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
    std::erase(WaitingHosts(), this);
    // The bar tells the view, which goes with this window.
    delete m_pFindBar.data();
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
    Update(area);
}

void CQtViewHost::ScrollWindow(int dx, int dy, const CRect* scrollRect, const CRect* clipRect)
{
    QRect area = scrollRect ? ToQRect(*scrollRect) : viewport()->rect();
    if (clipRect)
        area &= ToQRect(*clipRect);
    // What was waiting for paint moves along; what scrolls in waits too. An area that waits
    // whole (the keys of a burst scrolling before the paint) has no pixels worth moving.
    const bool allDirty = (QRegion(area) - m_rgnDirty).isEmpty();
    const QRegion inside = (m_rgnDirty & area).translated(dx, dy) & area;
    const QRegion exposed = QRegion(area) - area.translated(dx, dy);
    m_rgnDirty = (m_rgnDirty - area) + inside + exposed;
    m_rgnWaiting = (m_rgnWaiting - area) + ((m_rgnWaiting & area).translated(dx, dy) & area);
    NoteWaiting(exposed);
    // The caret's pixels move with the text, so paint it afresh where it was; a caret inside
    // the scrolled area travels with the text, as the window system does it.
    if (!m_rcCaretDrawn.isEmpty())
    {
        Update(m_rcCaretDrawn);
        Update(m_rcCaretDrawn.translated(dx, dy));
    }
    m_caret.Scroll(dx, dy, ScrolledArea(GetClientRect(), scrollRect, clipRect));
    if (m_bPainting || allDirty)
        Update(area);
    else
    {
        viewport()->scroll(dx, dy, area);
        // The pixels moved are the painted ones: what waited for paint is painted where its
        // text went.
        if (!inside.isEmpty())
            Update(inside);
    }
    Update(CaretRect());
}

void CQtViewHost::Update(const QRegion& area)
{
    if (area.isEmpty())
        return;
    viewport()->update(area);
    NoteWaiting(area);
}

void CQtViewHost::NoteWaiting(const QRegion& area)
{
    m_rgnWaiting += area;
    if (!m_bListedWaiting && !m_rgnWaiting.isEmpty())
    {
        m_bListedWaiting = true;
        WaitingHosts().push_back(this);
    }
}

void CQtViewHost::PaintWaiting()
{
    // A synchronous paint of one area paints everything its window waits for, each view and
    // pane in it included, in one flush to the screen.
    std::vector<CQtViewHost*> hosts;
    hosts.swap(WaitingHosts());
    for (CQtViewHost* host : hosts)
    {
        host->m_bListedWaiting = false;
        const QRegion area = host->m_rgnWaiting;
        host->m_rgnWaiting = QRegion();
        if (!area.isEmpty() && !host->m_bPainting && host->viewport()->isVisible())
            host->viewport()->repaint(area);
    }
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
    m_aBars[bar].Set(info);
    ApplyScrollInfo(bar);
}

void CQtViewHost::ApplyScrollInfo(int bar)
{
    const CScrollBarState& state = m_aBars[bar];
    QScrollBar* sb = Bar(bar);
    {
        // Quietly: the area would lay out its bars again after every new range (which
        // repaints both of them), and the bars' policies below already say which are shown.
        const QSignalBlocker quiet(sb);
        sb->setRange(state.Info().nMin, state.MaxPos());
        sb->setPageStep(std::max<int>(1, static_cast<int>(state.Info().nPage)));
        sb->setSingleStep(1);
        sb->setValue(state.Pos());
    }
    sb->setEnabled(state.CanScroll());
    const Qt::ScrollBarPolicy policy =
        state.IsShown() ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    if (bar == SB_VERT && verticalScrollBarPolicy() != policy)
        setVerticalScrollBarPolicy(policy);
    else if (bar == SB_HORZ && horizontalScrollBarPolicy() != policy)
        setHorizontalScrollBarPolicy(policy);
}

bool CQtViewHost::GetScrollInfo(int bar, SCROLLINFO& info) const
{
    return (bar == SB_HORZ || bar == SB_VERT) && m_aBars[bar].Get(info);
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
        m_aBars[bar].SetTrackPos(sb->sliderPosition());
        pos = static_cast<UINT>(m_aBars[bar].TrackPos());
    }
    else
    {
        // The slider has already moved by itself; the window decides where it goes.
        sb->setSliderPosition(m_aBars[bar].Pos());
    }
    SendScroll(bar, code, pos);
}

void CQtViewHost::OnBarReleased(int bar)
{
    SendScroll(bar, SB_THUMBPOSITION, static_cast<UINT>(m_aBars[bar].TrackPos()));
    SendScroll(bar, SB_ENDSCROLL, 0);
    // The thumb goes where the window put it (and Qt then sees nothing left to move).
    m_aBars[bar].EndTrack();
    Bar(bar)->setValue(m_aBars[bar].Pos());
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
    const CRect r = m_caret.Rect();
    return QRect(r.left, r.top, r.Width(), r.Height());
}

QRect CQtViewHost::VisibleCaretRect() const
{
    if (!m_caret.IsVisible() || !m_bCaretBlinkOn || !hasFocus())
        return QRect();
    return CaretRect();
}

void CQtViewHost::UpdateCaret(bool restartBlink)
{
    const bool shown = m_caret.IsVisible() && hasFocus();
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
        Update(m_rcCaretDrawn);
    const QRect now = VisibleCaretRect();
    if (!now.isEmpty())
        Update(now);
}

void CQtViewHost::CreateCaret(int width, int height)
{
    m_caret.Create(width, height);
    m_bCaretGray = false;
    UpdateCaret(false);
}

void CQtViewHost::CreateGrayCaret(int width, int height)
{
    CreateCaret(width, height);
    m_bCaretGray = true;
}

void CQtViewHost::SetCaretPos(CPoint pt)
{
    m_caret.SetPos(pt);
    UpdateCaret(true);
}

void CQtViewHost::ShowCaret()
{
    m_caret.Show();
    UpdateCaret(true);
}

void CQtViewHost::HideCaret()
{
    m_caret.Hide();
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

// Qt grabs the mouse by itself while a button is held; a capture taken without one, or kept
// after the last button comes up (see SendMouse), needs a grab of its own.
void CQtViewHost::SetCapture()
{
    m_bCapture = true;
    if (viewport()->isVisible() && QGuiApplication::mouseButtons() == Qt::NoButton)
        viewport()->grabMouse();
}

void CQtViewHost::ReleaseCapture()
{
    m_bCapture = false;
    if (QWidget::mouseGrabber() == viewport())
        viewport()->releaseMouse();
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

CPoint CQtViewHost::ClientOrigin() const
{
    const QPoint p = viewport()->mapToGlobal(QPoint(0, 0));
    return CPoint(p.x(), p.y());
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
    std::vector<CRect> areas;
    for (const QRect& r : event->region())
        areas.emplace_back(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
    dc.SetClipRects(areas);
    m_bPainting = true;
    m_rgnDirty -= event->region();
    m_rgnWaiting -= event->region();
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
        painter.fillRect(m_rcCaretDrawn, m_bCaretGray ? Qt::gray : Qt::white);
    }
}

void CQtViewHost::scrollContentsBy(int dx, int dy)
{
    // The window scrolls its own pixels (ScrollWindow) when it handles the bar's request.
    (void)dx;
    (void)dy;
}

void CQtViewHost::SendMouse(QMouseEvent* event, MouseAction action)
{
    if (!m_bCreated)
        return;
    MouseButton button = MouseButton::None;
    switch (event->button())
    {
    case Qt::LeftButton:
        button = MouseButton::Left;
        break;
    case Qt::RightButton:
        button = MouseButton::Right;
        break;
    case Qt::MiddleButton:
        button = MouseButton::Middle;
        break;
    case Qt::BackButton:
        button = MouseButton::Back;
        break;
    case Qt::ForwardButton:
        button = MouseButton::Forward;
        break;
    default:
        if (action != MouseAction::Move)
            return;
        break;
    }
    DispatchMouse(*m_pWnd, MouseInput{action, button, ToCPoint(event->position()),
                                      QtInputState(event->modifiers(), event->buttons())});
    if (action == MouseAction::Up && m_bCapture && event->buttons() == Qt::NoButton &&
        QWidget::mouseGrabber() != viewport() && viewport()->isVisible())
        viewport()->grabMouse();
}

void CQtViewHost::mousePressEvent(QMouseEvent* event)
{
    // Qt delivers the second press of a double-click as the double-click alone, as the
    // desktop's window system does.
    SendMouse(event, MouseAction::Down);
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
    SendMouse(event, MouseAction::Up);
}

void CQtViewHost::mouseDoubleClickEvent(QMouseEvent* event)
{
    SendMouse(event, MouseAction::DoubleClick);
}

void CQtViewHost::mouseMoveEvent(QMouseEvent* event)
{
    SendMouse(event, MouseAction::Move);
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
    const InputState state = QtInputState(event->modifiers(), event->buttons());
    CInputStateScope scope(state);
    m_pWnd->OnMouseWheel(state.nKeys, angle.y(), ToCPoint(event->position()));
}

void CQtViewHost::keyPressEvent(QKeyEvent* event)
{
    if (!m_bCreated)
        return;
    KeyPress key;
    key.vk = VirtualKeyFromQt(event->key(), event->modifiers());
    key.state = QtInputState(event->modifiers(), QGuiApplication::mouseButtons());
    key.bAutoRepeat = event->isAutoRepeat();
    // The window system types nothing for Delete.
    if (event->key() != Qt::Key_Delete)
        key.chars = QStringToUtf8Bytes(event->text());
    if (DispatchKeyPress(*m_pWnd, key) == KeyRoute::Unhandled)
        event->ignore(); // Alt combinations the window did not take belong to the menus
}

void CQtViewHost::keyReleaseEvent(QKeyEvent* event)
{
    if (m_bCreated)
        DispatchKeyRelease(*m_pWnd, VirtualKeyFromQt(event->key(), event->modifiers()),
                           QtInputState(event->modifiers(), QGuiApplication::mouseButtons()));
}

void CQtViewHost::inputMethodEvent(QInputMethodEvent* event)
{
    // Composed characters (dead keys, input methods) arrive here instead of as key presses.
    if (m_bCreated)
        DispatchChars(*m_pWnd, QStringToUtf8Bytes(event->commitString()), false);
    event->accept();
}

QVariant CQtViewHost::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query)
    {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        return CaretRect().translated(viewport()->mapTo(this, QPoint(0, 0)));
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

void CQtViewHost::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    if (!m_bCreated)
        return;
    DispatchFocus(*m_pWnd, true);
    UpdateCaret(true);
}

void CQtViewHost::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    if (!m_bCreated)
        return;
    DispatchFocus(*m_pWnd, false);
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

IFindBarHost* CQtViewHost::GetFindBar(IFindBarClient* client)
{
    if (m_pFindBar)
        return m_pFindBar.data();
    // The bar goes right below this window in the frame's column.
    auto* box = parentWidget() ? qobject_cast<QBoxLayout*>(parentWidget()->layout()) : nullptr;
    if (!box || !client)
        return nullptr;
    m_pFindBar = new CQtFindBar(client, parentWidget());
    box->insertWidget(box->indexOf(this) + 1, m_pFindBar);
    return m_pFindBar.data();
}

void CQtViewHost::SetToolTip(const std::string& text)
{
    const QString tip = QString::fromStdString(text);
    if (viewport()->toolTip() != tip)
        viewport()->setToolTip(tip);
}
