#pragma once
// The program's own help window: an HTML file shown with its links followed, for desktops
// that have no program for HTML files. The backend shows it; the program decides when.

#include <functional>
#include <string>

class IHelpWindows
{
public:
    IHelpWindows() = default;
    IHelpWindows(const IHelpWindows&) = delete;
    IHelpWindows& operator=(const IHelpWindows&) = delete;
    virtual ~IHelpWindows() = default;

    // Shows the HTML file at path (absolute) in a help window, the one already showing it
    // brought forward. Answers as ShellExecute: above 32 when shown, else an SE_ERR_ code
    // (SE_ERR_FNF: no such file, SE_ERR_ACCESSDENIED: not readable).
    virtual int ShowHelpWindow(const std::string& path) = 0;
    // Shows the HTML file at path in the help window used last, as if a link led there (its
    // Back returns to the page before), or in a new one when none is open. Answers as
    // ShowHelpWindow.
    virtual int ShowHelpPage(const std::string& path) = 0;
    // Told the path when a link leads to a local page that is not there: the program may
    // make it and show it with ShowHelpPage. Empty: such a link shows nothing.
    virtual void SetMissingPageHandler(std::function<void(const std::string& path)> handler) = 0;
};

// The installed backend, or null (no help window can then be shown).
IHelpWindows* HelpWindows();
