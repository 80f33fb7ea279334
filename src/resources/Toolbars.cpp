// Toolbar 111 and the main frame's status bar panes.

#include "framework/Resources.h"
#include "resources/CommandIds.h"

#include <iterator>

namespace
{
constexpr UINT kToolbar111Buttons[] = {
    ID_FILE_NEW,     // New
    ID_FILE_OPEN,    // Open
    ID_FILE_SAVE,    // Save
    ID_BLANK_BUTTON, // answered by nothing: stays disabled
    ID_SEPARATOR,
    ID_EDIT_CUT,   // Cut
    ID_EDIT_COPY,  // Copy
    ID_EDIT_PASTE, // Paste
    ID_SEPARATOR,
    ID_EDIT_UNDO, // Undo
    ID_EDIT_REDO, // Redo
    ID_SEPARATOR,
    ID_GOTO_LINE, // Go To
    ID_SEPARATOR,
    ID_FIND_PREVIOUS_STRING, // Find Previous String
    ID_FIND_NEXT_STRING,     // Find Next String
    ID_EDIT_FIND,            // Find
    ID_SEPARATOR,
    ID_FILE_PRINT,         // Print
    ID_FILE_PRINT_PREVIEW, // Print Preview
    ID_SEPARATOR,
    ID_TOGGLE_BOOKMARK,     // Toggle Bookmark
    ID_CLEAR_ALL_BOOKMARKS, // Clear All Bookmarks
    ID_NEXT_BOOKMARK,       // Next Bookmark
    ID_PREV_BOOKMARK,       // Previous Bookmark
    ID_SEPARATOR,
    ID_APP_ABOUT, // About
};

constexpr ToolbarResource kToolbars[] = {
    {111, 16, 16, kToolbar111Buttons, static_cast<int>(std::size(kToolbar111Buttons)),
     ":/images/toolbar_111.png"},
};

constexpr UINT kIndicators[] = {
    ID_SEPARATOR,          // message pane: "Ready" and command prompts
    ID_INDICATOR_CRLF,     // line-ending style
    ID_INDICATOR_POSITION, // caret position
    ID_INDICATOR_ENCODING, // UTF-8 or Windows-1252
    ID_INDICATOR_PROBLEMS, // the active document's errors and warnings; a click lists them
    ID_INDICATOR_CAPS,     // CAP
    ID_INDICATOR_NUM,      // NUM
    ID_INDICATOR_SCRL,     // SCRL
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
