/*
 * Runs a CWnd inside a real Qt widget without a display. The constructor makes sure that an
 * application exists, then creates and shows the host; the other methods drive that host by
 * resizing, painting, sending keys or moving the pointer. Sizes and positions refer to the
 * viewport, not to the outer widget.
 */
#include "platform/qt/OffscreenViewHost.h"

#include <cstdlib>

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>

#include "platform/PlatformServices.h"
#include "platform/qt/QtGraphics.h"
#include "platform/qt/QtKeys.h"
#include "platform/qt/QtViewHost.h"

namespace
{
void EnsureOffscreenApp()
{
    // With an application already running, its platform and installed services stay as they are.
    if (QApplication::instance())
        return;
    // Must come before the QApplication, which picks its platform plugin while it is constructed.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Static because QApplication keeps references to argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "tarnel-offscreen";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv); // lives as long as the process
    static CQtGraphics s_graphics;
    PlatformServices services = Services();
    services.pGraphics = &s_graphics;
    InstallServices(services);
    InstallQtKeyState();
}
} // namespace

struct COffscreenViewHost::Impl
{
    std::unique_ptr<CQtViewHost> host;
};

COffscreenViewHost::COffscreenViewHost(CWnd* wnd) : m_pImpl(std::make_unique<Impl>())
{
    EnsureOffscreenApp();
    m_pImpl->host = std::make_unique<CQtViewHost>(wnd);
    m_pImpl->host->resize(800, 600);
    m_pImpl->host->show();
}

COffscreenViewHost::~COffscreenViewHost() = default;

void COffscreenViewHost::SetClientSize(int width, int height)
{
    CQtViewHost& host = *m_pImpl->host;
    // Adds the frame around the viewport to the wanted size: an 800x600 host with a 780x590
    // viewport, asked for 400x300, becomes 420x310.
    host.resize(host.size() + QSize(width, height) - host.viewport()->size());
    QCoreApplication::processEvents();
}

void COffscreenViewHost::RepaintNow()
{
    m_pImpl->host->viewport()->repaint();
}

void COffscreenViewHost::ProcessEvents()
{
    QCoreApplication::processEvents();
}

void COffscreenViewHost::PressKey(char typed)
{
    CQtViewHost& host = *m_pImpl->host;
    int key = Qt::Key_unknown;
    QString text(QChar::fromLatin1(typed));
    if (typed == '\r')
        key = Qt::Key_Return;
    else if (typed >= 'a' && typed <= 'z')
        key = Qt::Key_A + (typed - 'a');
    else if (typed >= ' ' && typed < 0x7f)
        key = static_cast<unsigned char>(typed);
    // Qt's key codes for printable ASCII equal the characters, with letters under their capitals,
    // so 'c' becomes Key_C while the text stays "c".
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&host, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&host, &release);
}

void COffscreenViewHost::MoveCursor(CPoint client)
{
    QCursor::setPos(m_pImpl->host->viewport()->mapToGlobal(QPoint(client.x, client.y)));
}
