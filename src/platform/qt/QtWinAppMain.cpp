// The program's entry on Qt: the backends installed, then the application object's start,
// loop and exit.

#include <string>
#include <vector>

#include <QApplication>

#include "framework/Frame.h"
#include "framework/WinApp.h"
#include "platform/PlatformServices.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtCommonDialogs.h"
#include "platform/qt/QtDialog.h"
#include "platform/qt/QtDragDrop.h"
#include "platform/qt/QtEndSignal.h"
#include "platform/qt/QtGraphics.h"
#include "platform/qt/QtIdle.h"
#include "platform/qt/QtKeys.h"
#include "platform/qt/QtMsgBox.h"
#include "platform/qt/QtPopupMenu.h"
#include "platform/qt/QtPrint.h"
#include "platform/qt/QtShellServices.h"
#include "platform/qt/QtWindowSystem.h"

int AfxWinMain(int& argc, char** argv)
{
    // What follows "--" is the program's alone: the toolkit must not take "-style" there.
    int qtArgc = 0;
    while (qtArgc < argc && (qtArgc == 0 || std::string(argv[qtArgc]) != "--"))
        ++qtArgc;
    std::vector<std::string> rest(argv + qtArgc, argv + argc);
    QApplication qtApp(qtArgc, argv);
    CQtShellServices shellServices;
    CQtGraphics graphics;
    InstallQtKeyState();
    CQtMessageBoxes boxes;
    CQtCommonDialogs commonDialogs;
    CQtDialogs dialogs;
    CQtPopupMenus popupMenus;
    CQtPrintSystem printSystem;
    CQtWindowSystem windowSystem;
    CQtClipboard clipboard;
    CQtDragDrop dragDrop;
    CQtEndSignalWatch endSignals;
    PlatformServices services;
    shellServices.AddTo(services);
    services.pGraphics = &graphics;
    services.pMessageBoxes = &boxes;
    services.pCommonDialogs = &commonDialogs;
    services.pDialogs = &dialogs;
    services.pPopupMenus = &popupMenus;
    services.pPrintSystem = &printSystem;
    services.pWindowSystem = &windowSystem;
    services.pClipboard = &clipboard;
    services.pDragDrop = &dragDrop;
    services.pEndSignalWatch = &endSignals;
    // Taken out again before any of them goes.
    const CServicesScope installed(services);
    CQtIdleHook idle;

    int result = 1;
    if (CWinApp* app = AfxGetApp())
    {
        // Qt has taken its own options out of argv.
        std::vector<std::string> args;
        for (int i = 1; i < qtArgc; ++i)
            args.emplace_back(argv[i]);
        args.insert(args.end(), rest.begin(), rest.end());
        app->SetCommandLine(std::move(args));
        if (app->InitInstance())
            result = app->Run();
        else
        {
            if (app->m_pMainWnd)
                app->m_pMainWnd->DestroyWindow();
            result = app->ExitInstance();
        }
        // Every window goes while Qt is still there.
        app->CloseAllDocuments(true);
        if (app->m_pMainWnd)
            app->m_pMainWnd->DestroyWindow();
        RunDeferred();
    }
    SetKeyStateSource(nullptr);
    return result;
}
