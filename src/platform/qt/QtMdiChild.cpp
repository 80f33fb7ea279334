/*
 * Joins a child frame to its window in the MDI area. Painting and resizing of the client go
 * straight to the frame, while closing is refused and passed on to the frame afterwards. The host
 * builds the sub-window, sizes it and adds it to the area; views then enter the client one by one,
 * directly while there is one and through a splitter from the second on. Qt may delete these
 * widgets itself, so the host holds them by QPointer and tests them. On destruction the callbacks
 * are cut before the widgets are deleted.
 */
#include "platform/qt/QtMdiChild.h"

#include <algorithm>

#include <QCloseEvent>
#include <QLayout>
#include <QMdiArea>
#include <QPainter>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include "framework/Frame.h"
#include "framework/View.h"
#include "platform/qt/QtDC.h"
#include "platform/qt/QtMainFrame.h"
#include "platform/qt/QtMdiArea.h"
#include "platform/qt/QtViewHost.h"
#include "resources/Images.h"

// ---- CQtFrameClient -------------------------------------------------------------------

CQtFrameClient::CQtFrameClient(CFrameWnd* frame, QWidget* parent) : QWidget(parent), m_pFrame(frame)
{
    // Qt then clears nothing before a paint, so paintEvent has to fill the whole exposed area
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Lays down the window colour, then the frame's background, then its own painting. After Detach
// only the colour is left.
void CQtFrameClient::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    if (!m_pFrame)
        return;
    // Declared after the painter it draws through, so it is destroyed first.
    CQtDC dc(&painter, devicePixelRatioF());
    m_pFrame->OnEraseBkgnd(&dc);
    m_pFrame->OnPaint(&dc);
}

// The frame gets the client's new size, with a first argument of 0 whether or not the sub-window
// is maximised.
void CQtFrameClient::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_pFrame)
        m_pFrame->OnSize(0, width(), height());
}

// ---- CQtMdiSubWindow ------------------------------------------------------------------

void CQtMdiSubWindow::closeEvent(QCloseEvent* event)
{
    // The frame decides (it may ask about changes); it takes the window down itself, later
    // than this handler, so that nothing is deleted under it.
    event->ignore();
    // Tested now and again when the timer fires, since Detach may clear it in between. With this
    // window as the timer's context, the call is dropped if the window is deleted first.
    if (m_onClose)
        QTimer::singleShot(0, this,
                           [this]
                           {
                               if (m_onClose)
                                   m_onClose();
                           });
}

// ---- CQtChildFrameHost ----------------------------------------------------------------

CQtChildFrameHost::CQtChildFrameHost(CQtMainWindow* main, CMDIChildWnd* child,
                                     const CREATESTRUCT& cs)
    : m_pMain(main), m_pChild(child)
{
    // The callback holds the child as a plain pointer; the destructor clears it through Detach
    // before deleting the window.
    m_pSub = new CQtMdiSubWindow([child] { child->OnClose(); });
    // The host deletes the sub-window in its destructor, so closing must not do it.
    m_pSub->setAttribute(Qt::WA_DeleteOnClose, false);
    if (!cs.lpszClass.empty())
        m_pSub->setObjectName(QString::fromStdString(cs.lpszClass));
    m_pClient = new CQtFrameClient(child);
    auto* layout = new QVBoxLayout(m_pClient);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_pSub->setWidget(m_pClient);
    m_pSub->setWindowTitle(QtFrameText(cs.lpszName));
    CQtMdiArea* area = main ? main->GetMdiArea() : nullptr;
    // Both sizes must be given: a width of 500 with a default height is treated as no size at all.
    if (cs.cx != CW_USEDEFAULT && cs.cy != CW_USEDEFAULT)
        m_pSub->resize(cs.cx, cs.cy);
    else if (area)
    {
        // A new document window takes most of the area, as the desktop's own MDI does. Files
        // named on the command line open before the main window is shown, while Qt has not
        // laid it out yet: the area's size then comes from laying it out now.
        QSize size = area->viewport()->size();
        if (!main->isVisible())
        {
            if (QLayout* layout = main->layout())
                layout->activate();
            size = area->contentsRect().size();
        }
        // Three quarters of the area, but at least 320 by 200: an area of 1000 by 600 gives 750 by
        // 450, and one of 400 by 200 gives 320 by 200.
        m_pSub->resize(std::max(size.width() * 3 / 4, 320), std::max(size.height() * 3 / 4, 200));
    }
    if (area)
        area->addSubWindow(m_pSub);
    // Minimising, maximising and restoring are the frame's to follow (which window is active,
    // the main window's title).
    QObject::connect(m_pSub, &QMdiSubWindow::windowStateChanged, m_pSub,
                     [child](Qt::WindowStates oldState, Qt::WindowStates newState)
                     {
                         // The signal also comes when the window merely gains or loses activation.
                         // Comparing these two bits alone lets through a change from normal to
                         // maximised, but not from maximised to maximised and active.
                         constexpr Qt::WindowStates kShown =
                             Qt::WindowMinimized | Qt::WindowMaximized;
                         if ((oldState & kShown) == (newState & kShown))
                             return;
                         if (CMDIFrameWnd* mdi = child->GetMDIFrame())
                             mdi->OnMDIChildShowStateChanged(child);
                     });
}

// The order matters: the main window forgets this host first, then the views go, and the client
// and sub-window are cut off from the frame before they are deleted, so that their last events
// don't reach it.
CQtChildFrameHost::~CQtChildFrameHost()
{
    if (m_pMain)
        m_pMain->ForgetChild(this);
    // The views go first, while their windows' objects still exist.
    for (auto& host : m_viewHosts)
        delete host.data();
    m_viewHosts.clear();
    if (m_pClient)
        m_pClient->Detach();
    if (m_pSub)
    {
        m_pSub->Detach();
        // The window leaves the area before it is deleted. One created without an area has none to
        // leave. The client, being the sub-window's widget, goes with it.
        if (QMdiArea* area = m_pSub->mdiArea())
            area->removeSubWindow(m_pSub);
        delete m_pSub.data();
    }
}

// Null for an index out of range, and also for a view whose widget has already been deleted.
CQtViewHost* CQtChildFrameHost::ViewHost(int index) const
{
    return index >= 0 && index < static_cast<int>(m_viewHosts.size())
               ? m_viewHosts[static_cast<std::size_t>(index)].data()
               : nullptr;
}

void CQtChildFrameHost::SetWindowText(const std::string& text)
{
    if (m_pSub)
        m_pSub->setWindowTitle(QtFrameText(text));
}

std::string CQtChildFrameHost::GetWindowText() const
{
    return m_pSub ? m_pSub->windowTitle().toLocal8Bit().toStdString() : std::string();
}

void CQtChildFrameHost::ShowWindow(int nCmdShow)
{
    if (!m_pSub)
        return;
    // A tab fills the area whatever the frame asks: shown normal, it would float over the
    // tabs with a title bar of its own (the area maximises it only once it is on screen).
    const QMdiArea* area = m_pSub->mdiArea();
    if (area && area->viewMode() == QMdiArea::TabbedView && nCmdShow != SW_HIDE)
    {
        m_pSub->showMaximized();
        return;
    }
    // Reached only outside the tabbed view, or when hiding. Commands not listed simply show the
    // window in the state it has.
    switch (nCmdShow)
    {
    case SW_HIDE:
        m_pSub->hide();
        break;
    case SW_SHOWMAXIMIZED:
        m_pSub->showMaximized();
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        m_pSub->showMinimized();
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
        m_pSub->showNormal();
        break;
    default:
        m_pSub->show();
        break;
    }
}

bool CQtChildFrameHost::IsWindowVisible() const
{
    // Tells whether the sub-window itself was hidden, so it can be true before the main window is
    // on screen.
    return m_pSub && !m_pSub->isHidden();
}

bool CQtChildFrameHost::IsZoomed() const
{
    return m_pSub && m_pSub->isMaximized();
}

bool CQtChildFrameHost::IsIconic() const
{
    return m_pSub && m_pSub->isMinimized();
}

// Returns false and leaves wp untouched when the sub-window is gone.
bool CQtChildFrameHost::GetWindowPlacement(WINDOWPLACEMENT& wp) const
{
    if (!m_pSub)
        return false;
    wp = WINDOWPLACEMENT();
    const QRect r = m_pSub->geometry();
    // The right and bottom edges are one past the last pixel, where QRect::right() gives the last
    // pixel itself: left 10 and width 300 make 310, not 309.
    wp.rcNormalPosition = CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
    wp.showCmd = IsIconic() ? SW_SHOWMINIMIZED : IsZoomed() ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    return true;
}

bool CQtChildFrameHost::SetWindowPlacement(const WINDOWPLACEMENT& wp)
{
    if (!m_pSub)
        return false;
    const CRect& r = wp.rcNormalPosition;
    // The rectangle is set before the state, so that a maximised or minimised window already has
    // its saved place when ShowWindow changes it.
    m_pSub->setGeometry(r.left, r.top, r.Width(), r.Height());
    ShowWindow(static_cast<int>(wp.showCmd));
    return true;
}

void CQtChildFrameHost::SetIcon(int iconId)
{
    if (!m_pSub)
        return;
    const QIcon icon(QString::asprintf(kImagePathFormatIcon, iconId));
    if (!icon.isNull())
        m_pSub->setWindowIcon(icon);
}

void CQtChildFrameHost::BringToFront()
{
    if (m_pSub && m_pSub->mdiArea())
        m_pSub->mdiArea()->setActiveSubWindow(m_pSub);
}

// update() only schedules a paint, so several requests in a row end in one. Each view draws on its
// viewport, which is why that is updated and not the host.
void CQtChildFrameHost::RedrawAll()
{
    // Asked for while being resized: painted as soon as the resize is through.
    if (m_pClient)
        m_pClient->update();
    for (auto& host : m_viewHosts)
        if (host)
            host->viewport()->update();
}

// Adds the view below those already shown. Returns false, with nothing changed in the layout, for
// a null view, a client already gone or a host that failed to create its window.
bool CQtChildFrameHost::CreateViewClient(CView* view)
{
    if (!view || !m_pClient)
        return false;
    auto* host = new CQtViewHost(view, m_pClient.data());
    if (!host->IsCreated())
    {
        delete host;
        return false;
    }
    // Entries whose widget has been deleted are dropped first; otherwise empty() could miss that
    // this is the only view.
    std::erase_if(m_viewHosts, [](const QPointer<CQtViewHost>& h) { return h.isNull(); });
    if (m_viewHosts.empty())
    {
        m_pClient->layout()->addWidget(host);
        // Focus given to the client goes on to the view, which is what SetFocus relies on.
        m_pClient->setFocusProxy(host);
    }
    else
    {
        if (!m_pSplitter)
        {
            // The view shown so far moves into the splitter's top pane.
            m_pSplitter = new QSplitter(Qt::Vertical, m_pClient.data());
            m_pSplitter->setChildrenCollapsible(false);
            m_pSplitter->setHandleWidth(6);
            for (auto& shown : m_viewHosts)
            {
                m_pClient->layout()->removeWidget(shown);
                m_pSplitter->addWidget(shown);
            }
            m_pClient->layout()->addWidget(m_pSplitter);
        }
        m_pSplitter->addWidget(host);
        // The panes share the height equally until the user drags the divider.
        QList<int> sizes;
        // Only the ratio counts, as QSplitter scales the sizes to the room it has: two panes in
        // 600 pixels with the 6 pixel divider get 297 each.
        for (int i = 0; i < m_pSplitter->count(); ++i)
            sizes.append(1000);
        m_pSplitter->setSizes(sizes);
        m_pSplitter->show();
    }
    m_viewHosts.emplace_back(host);
    return true;
}

// Deletes the view's host and, when at most one view is left, the splitter too. A view that isn't
// found changes nothing.
void CQtChildFrameHost::DestroyViewClient(CView* view)
{
    const auto it = std::find_if(m_viewHosts.begin(), m_viewHosts.end(),
                                 [view](const QPointer<CQtViewHost>& h)
                                 { return h && h->GetWnd() == static_cast<CWnd*>(view); });
    if (it == m_viewHosts.end())
        return;
    // Taken out of the iterator before erase invalidates it. The entry goes before the host is
    // deleted, so the list never holds a host that is being destroyed.
    CQtViewHost* host = it->data();
    m_viewHosts.erase(it);
    delete host;
    std::erase_if(m_viewHosts, [](const QPointer<CQtViewHost>& h) { return h.isNull(); });
    if (!m_pClient || !m_pSplitter || m_viewHosts.size() > 1)
        return;
    // One view left: it fills the client again, without a divider.
    for (auto& left : m_viewHosts)
    {
        // The view must leave the splitter before that is deleted, or it would be deleted along
        // with it. Changing the parent hides a widget, hence the show() below.
        left->setParent(m_pClient.data());
        m_pClient->layout()->addWidget(left);
        left->show();
        m_pClient->setFocusProxy(left);
    }
    // The QPointer becomes null by itself, so the next second view gets a new splitter.
    delete m_pSplitter.data();
}

// Chooses which view the next SetFocus reaches.
void CQtChildFrameHost::SetActiveView(CView* view)
{
    for (auto& host : m_viewHosts)
        if (host && host->GetWnd() == static_cast<CWnd*>(view))
            m_pClient->setFocusProxy(host);
}

void CQtChildFrameHost::SetCommandState(UINT id, const CCmdUI& ui)
{
    if (m_pMain)
        m_pMain->SetCommandState(id, ui);
}

CRect CQtChildFrameHost::GetClientRect() const
{
    return m_pClient ? CRect(0, 0, m_pClient->width(), m_pClient->height()) : CRect();
}

// The erase flag makes no difference, as paintEvent redraws the background on every paint. A null
// rect means the whole client.
void CQtChildFrameHost::InvalidateRect(const CRect* rect, bool erase)
{
    (void)erase;
    if (!m_pClient)
        return;
    if (rect)
        m_pClient->update(QRect(rect->left, rect->top, rect->Width(), rect->Height()));
    else
        m_pClient->update();
}

void CQtChildFrameHost::UpdateWindow()
{
    // repaint() paints before returning, unlike the update() in InvalidateRect.
    if (m_pClient)
        m_pClient->repaint();
}

void CQtChildFrameHost::SetFocus()
{
    if (m_pClient)
        m_pClient->setFocus();
}

bool CQtChildFrameHost::HasFocus() const
{
    // Qt follows the focus proxy here, so this is true while the proxy view has the focus.
    return m_pClient && m_pClient->hasFocus();
}

std::unique_ptr<CDC> CQtChildFrameHost::GetDC()
{
    // There is no painter behind this DC, only the client's pixel ratio, or 1.0 once the client is
    // gone.
    return std::make_unique<CQtDC>(nullptr, m_pClient ? m_pClient->devicePixelRatioF() : 1.0);
}

CFont* CQtChildFrameHost::GetFont() const
{
    // The shared default font, the same object for every child frame.
    return &DefaultQtFont();
}
