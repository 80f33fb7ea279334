#include "platform/qt/OffscreenViewHost.h"

#include <cstdlib>

#include <QApplication>

#include "platform/qt/QtGraphics.h"
#include "platform/qt/QtKeys.h"
#include "platform/qt/QtViewHost.h"

namespace
{
void EnsureOffscreenApp()
{
    if (QApplication::instance())
        return;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "tarnel-offscreen";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv); // lives as long as the process
    static CQtGraphics s_graphics;
    SetGraphics(&s_graphics);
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
    host.resize(host.size() + QSize(width, height) - host.viewport()->size());
    QCoreApplication::processEvents();
}

void COffscreenViewHost::RepaintNow() { m_pImpl->host->viewport()->repaint(); }

void COffscreenViewHost::ProcessEvents() { QCoreApplication::processEvents(); }
