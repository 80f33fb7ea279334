/*
 * Shows one view in a window of its own: the application, graphics and services come up, the
 * factory makes the view, and a host window holds it until the event loop ends. The result stays 1
 * if no view or host window comes about.
 */
#include "framework/ViewerApp.h"

#include <QApplication>

#include "framework/View.h"
#include "platform/PlatformServices.h"
#include "platform/qt/QtGraphics.h"
#include "platform/qt/QtKeys.h"
#include "platform/qt/QtViewHost.h"

int RunViewerApp(int& argc, char** argv, ViewerViewFactory makeView, int width, int height)
{
    QApplication app(argc, argv);
    CQtGraphics graphics;
    PlatformServices services;
    services.pGraphics = &graphics;
    const CServicesScope installed(services);
    InstallQtKeyState();

    int result = 1;
    std::string title;
    std::unique_ptr<CView> view = makeView ? makeView(argc, argv, title) : nullptr;
    if (view)
    {
        CQtViewHost host(view.get());
        if (host.IsCreated())
        {
            host.setWindowTitle(QString::fromLocal8Bit(title.c_str()));
            host.resize(width, height);
            host.show();
            view->OnInitialUpdate();
            host.setFocus(Qt::ActiveWindowFocusReason);
            result = app.exec();
        }
    }
    // The host went with its block above; the view must go while the services and the QApplication
    // still stand.
    view.reset();
    SetKeyStateSource(nullptr);
    return result;
}
