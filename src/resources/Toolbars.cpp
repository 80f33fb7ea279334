// Toolbar 111 and the main frame's status bar panes.

#include "platform/Resources.h"

#include <iterator>

namespace
{
constexpr UINT kToolbar111Buttons[] = {
    57600, // New
    57601, // Open
    57603, // Save
    65535, // answered by nothing: stays disabled
    ID_SEPARATOR,
    57635, // Cut
    57634, // Copy
    57637, // Paste
    ID_SEPARATOR,
    57643, // Undo
    57644, // Redo
    ID_SEPARATOR,
    32806, // Go To
    ID_SEPARATOR,
    32808, // Find Previous String
    32813, // Find Next String
    57636, // Find
    ID_SEPARATOR,
    57607, // Print
    57609, // Print Preview
    ID_SEPARATOR,
    37223, // Toggle Bookmark
    37226, // Clear All Bookmarks
    37224, // Next Bookmark
    37225, // Previous Bookmark
    ID_SEPARATOR,
    57664, // About
};

constexpr ToolbarResource kToolbars[] = {
    {111, 16, 16, kToolbar111Buttons, static_cast<int>(std::size(kToolbar111Buttons)),
     ":/images/toolbar_111.png"},
};

constexpr UINT kIndicators[] = {
    ID_SEPARATOR, // message pane: "Ready" and command prompts
    59142,        // line-ending style
    59143,        // caret position
    59137,        // CAP
    59138,        // NUM
    59139,        // SCRL
};

constexpr StatusBarResource kStatusBar = {kIndicators, static_cast<int>(std::size(kIndicators))};
} // namespace

const ToolbarResource* FindToolbarResource(int id)
{
    for (const ToolbarResource& t : kToolbars)
        if (t.id == id)
            return &t;
    return nullptr;
}

int ToolbarImageCount(const ToolbarResource& toolbar)
{
    int n = 0;
    for (int i = 0; i < toolbar.count; ++i)
        if (toolbar.buttons[i] != ID_SEPARATOR)
            ++n;
    return n;
}

int ToolbarImageIndex(const ToolbarResource& toolbar, int index)
{
    if (index < 0 || index >= toolbar.count || toolbar.buttons[index] == ID_SEPARATOR)
        return -1;
    int n = 0;
    for (int i = 0; i < index; ++i)
        if (toolbar.buttons[i] != ID_SEPARATOR)
            ++n;
    return n;
}

const StatusBarResource& MainStatusBarResource()
{
    return kStatusBar;
}
