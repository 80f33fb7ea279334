#pragma once
// One QApplication for the whole Qt test program, on the offscreen platform, with the Qt
// backend installed.

#include <cstdlib>

#include <QApplication>

#include "platform/PlatformServices.h"
#include "platform/qt/QtGraphics.h"
#include "platform/qt/QtKeys.h"

inline void EnsureQtApp()
{
    static QApplication* s_pApp = []
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "tarnel_qt_tests";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv); // lives until the process ends
    }();
    (void)s_pApp;
    static CQtGraphics s_graphics;
    PlatformServices services = Services();
    services.pGraphics = &s_graphics;
    InstallServices(services);
    InstallQtKeyState();
}

// Qt's graphics over `others`: for a set whose remaining entries are headless twins.
inline PlatformServices WithQtGraphics(PlatformServices others = PlatformServices())
{
    EnsureQtApp();
    others.pGraphics = Services().pGraphics;
    return others;
}

// The first member of a fixture: the QApplication is there before any Qt member is made.
struct CQtAppReady
{
    CQtAppReady() { EnsureQtApp(); }
};
