#include "resources/StringTable.h"

#include <algorithm>
#include <iterator>

namespace
{
struct StringEntry
{
    unsigned id;
    const char* text;
};

// Sorted by id.
constexpr StringEntry kStrings[] = {
    {102, "Show or hide Workspace\nToggle Workspace"},
    {104, "Show or hide Output\nToggle Output"},
    {111, "Tarnel"},
    {112, "\nPerl\nPerl\nPerl Files (*.pl;*.cgi;*.pm)\n.pl;.cgi;.pm\nPerl.Document\nPerl Document"},
    {8606, "Cannot find string\"%s\""},
    {8615, "&Undo %s\tCtrl+Z"},
    {8616, "&Redo %s\tCtrl+Y"},
    {8617, "&Undo\tCtrl+Z"},
    {8618, "&Redo\tCtrl+Z"},
    {8619, "Unknown"},
    {8620, "Paste"},
    {8621, "Delete Selection"},
    {8622, "Cut"},
    {8623, "Delete"},
    {8624, "Typing"},
    {8625, "Backspace"},
    {8626, "Indent"},
    {8627, "Drag And Drop"},
    {8628, "Replace"},
    {8629, "Auto Indent"},
    {9001, "Error %d Opening Openings File: %s"},
    {9002, "Failed to register window class!"},
    {9003, "Page %d/%d"},
    {9004, "Ln %d, Col %d"},
    {9005, "DOS"},
    {9006, "UNIX"},
    {9007, "MAC"},
    {9101, "Save changes to %s?"},
    {9102, "The file %s was not saved.\n\n%s"},
    {9103, "The file %s could not be opened.\n\n%s"},
    {9104, "Please enter an integer between %u and %u."},
    {9105, "Please enter a positive integer."},
    {9106, "Please enter an integer."},
    {9107, "%d more messages are not shown."},
    {32780, "Perl Language Help\nPerl Help"},
    {32803, "Set Font\nSet Font"},
    {32804, "Set Tabs\nSet Tabs"},
    {32805, "Convert Line Endings\nConvert Line Endings"},
    {32806, "Moves to specified line number\nGo To Line Number"},
    {32808, "Find Previous String\nFind Previous String"},
    {32813, "Find Next String\nFind Next String"},
    {37126, "Find the previous occurrence of the specified text\nFind Previous"},
    // The three bookmark buttons of the toolbar get a prompt so that they have a tooltip.
    {37223, "Set or remove a bookmark on the caret line\nToggle Bookmark"},
    {37224, "Go to the next bookmark\nNext Bookmark"},
    {37225, "Go to the previous bookmark\nPrevious Bookmark"},
    {37226, "Clear All\nClear All Bookmarks"},
    {57344, "Tarnel"},
    {57345, "Ready"},
    {57600, "Create a new document\nNew"},
    {57601, "Open an existing document\nOpen"},
    {57602, "Close the active document\nClose"},
    {57603, "Save the active document\nSave"},
    {57604, "Save the active document with a new name\nSave As"},
    {57605, "Change the printing options\nPage Setup"},
    {57606, "Change the printer and printing options\nPrint Setup"},
    {57607, "Print the active document\nPrint"},
    {57609, "Display full pages\nPrint Preview"},
    {57616, "Open this document"},
    {57617, "Open this document"},
    {57618, "Open this document"},
    {57619, "Open this document"},
    {57620, "Open this document"},
    {57621, "Open this document"},
    {57622, "Open this document"},
    {57623, "Open this document"},
    {57624, "Open this document"},
    {57625, "Open this document"},
    {57626, "Open this document"},
    {57627, "Open this document"},
    {57628, "Open this document"},
    {57629, "Open this document"},
    {57630, "Open this document"},
    {57631, "Open this document"},
    {57634, "Copy the selection and put it on the Clipboard\nCopy"},
    {57635, "Cut the selection and put it on the Clipboard\nCut"},
    {57636, "Find the specified text\nFind"},
    {57637, "Insert Clipboard contents\nPaste"},
    {57640, "Repeat the last action\nRepeat"},
    {57641, "Replace specific text with different text\nReplace"},
    {57642, "Select the entire document\nSelect All"},
    {57643, "Undo the last action\nUndo"},
    {57644, "Redo the previously undone action\nRedo"},
    {57649, "Arrange icons at the bottom of the window\nArrange Icons"},
    {57650, "Arrange windows so they overlap\nCascade Windows"},
    {57651, "Arrange windows as non-overlapping tiles\nTile Windows"},
    {57664, "Display program information, version number and copyright\nAbout"},
    {57665, "Quit the application; prompts to save documents\nExit"},
    {57670, "General Help\nHelp"},
    {57680, "Switch to the next window pane\nNext Pane"},
    {57681, "Switch back to the previous window pane\nPrevious Pane"},
    {59137, "CAP"},
    {59138, "NUM"},
    {59139, "SCRL"},
    {59142, "UNIX"},
    {59143, "Ln 9999, Col 9999"},
    {59392, "Show or hide the toolbar\nToggle ToolBar"},
    {59393, "Show or hide the status bar\nToggle StatusBar"},
    {61440, "Open"},
    {61441, "Save As"},
    {61444, "Save Copy As"},
    {61445, "All Files (*.*)"},
};

// Strictly ascending: sorted and without a repeated id.
static_assert(std::adjacent_find(std::begin(kStrings), std::end(kStrings),
                                 [](const StringEntry& a, const StringEntry& b)
                                 { return a.id >= b.id; }) == std::end(kStrings));

std::string PromptPart(unsigned id, bool tooltip)
{
    std::string s;
    if (!LoadResourceString(id, s))
        return {};
    const auto nl = s.find('\n');
    if (tooltip)
        return nl == std::string::npos ? std::string() : s.substr(nl + 1);
    return nl == std::string::npos ? s : s.substr(0, nl);
}
} // namespace

bool LoadResourceString(unsigned id, std::string& out)
{
    auto it = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                               [](const StringEntry& e, unsigned key) { return e.id < key; });
    if (it == std::end(kStrings) || it->id != id)
        return false;
    out = it->text;
    return true;
}

std::string PromptStatusText(unsigned commandId)
{
    return PromptPart(commandId, false);
}

std::string PromptTooltipText(unsigned commandId)
{
    return PromptPart(commandId, true);
}
