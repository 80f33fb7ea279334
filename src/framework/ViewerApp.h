#pragma once
// Starts the window system for the plain viewer: one top-level window showing one view.
// Scaffolding until the application shell exists.

#include <memory>
#include <string>

class CView;

// Makes the view the window shows, from the program's own arguments (the window system's
// options already taken out), and names the window's title. Null ends the program.
using ViewerViewFactory = std::unique_ptr<CView> (*)(int argc, char** argv, std::string& title);

// Installs the window-system backend, makes the view, shows it in a window whose client area
// is about width x height, gives it its initial update and the focus, and runs until the window
// closes. Returns the process exit code.
int RunViewerApp(int& argc, char** argv, ViewerViewFactory makeView, int width, int height);
