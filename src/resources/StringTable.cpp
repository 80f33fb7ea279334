/*
 * Turns a numeric id into one of the program's fixed texts by a binary search in a constant table.
 * The search relies on the rows being in strictly ascending order of id, and a compile-time check
 * stops the build when a row is out of place or an id is repeated. Rows are keyed by command ids,
 * by IDS_ constants or by plain numbers; many plain numbers have a named constant in
 * StringTable.h, as 9004 has in IDS_CARET_POSITION. The table is built at compile time and never
 * written, so a lookup needs no set-up call before it.
 */
#include "resources/StringTable.h"

#include <algorithm>
#include <iterator>

#include "resources/CommandIds.h"

namespace
{
// One row of the table. It is a plain aggregate so that the whole table can be a constexpr list of
// braces, which the static_assert below needs to check the order while compiling. The text is a
// pointer to a string literal, so it lives as long as the program. It may hold printf
// placeholders, or several fields parted by line feeds, and the table treats them all alike as
// plain text.
struct StringEntry
{
    // The sort key. A row's place follows from the value and not from the name, so giving a
    // command a new number in CommandIds.h can mean moving its row here. The recent-file rows show
    // the rule: they run from ID_FILE_MRU_FIRST by steps of one up to + 14, and ID_FILE_MRU_LAST
    // must be greater than that for the build to pass.
    unsigned id;
    const char* text;
};

// Sorted by id.
constexpr StringEntry kStrings[] = {
    {ID_VIEW_WORKSPACE, "Show or hide Workspace\nToggle Workspace"},
    {ID_VIEW_OUTPUT, "Show or hide Output\nToggle Output"},
    {111, "Tarnel"},
    {112, "\nPerl\nPerl\nPerl Files (*.pl;*.cgi;*.pm)\n.pl;.cgi;.pm\nPerl.Document\nPerl Document"},
    {8606, "Cannot find string\"%s\""},
    {8615, "&Undo %s\tCtrl+Z"},
    {8616, "&Redo %s\tCtrl+Y"},
    {8617, "&Undo\tCtrl+Z"},
    {8618, "&Redo\tCtrl+Y"},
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
    {9008, "UTF-8"},
    {9009, "Windows-1252"},
    {9010, "&Reopen as UTF-8"},
    {9011, "&Reopen as Windows-1252"},
    {9201, "%s was changed by another program and has been reloaded."},
    {9202, "%s was changed by another program.\n\nReload it and lose the changes made in Tarnel?"},
    {9203, "%s was deleted or moved by another program.\n\nIts text stays open here; save it to "
           "keep it."},
    {9204, "%s was changed by another program since Tarnel last read or saved it.\n\nSave anyway "
           "and replace those changes?"},
    {9205, "%s was changed by another program but could not be read again.\n\n%s\n\nThe text here "
           "stays as it was."},
    {9211, "Tarnel did not end properly last time. Unsaved changes to %s were kept (%s).\n\nYes "
           "opens them to be saved, No discards them, Cancel asks again next time."},
    {9212, "The unsaved changes to %s could not be read. They are kept for the next start."},
    {IDS_READ_ONLY_MARK, "[Read Only]"},
    {IDS_TOOL_RUNNING, "Running %s ..."},
    {IDS_TOOL_MISSING, "%s is not installed. Install the Debian package %s."},
    {IDS_TOOL_TIMED_OUT, "Stopped: %s did not finish within %d seconds."},
    {IDS_TOOL_STOPPED, "Stopped."},
    {IDS_TOOL_START_FAILED, "%s could not be started: %s"},
    {IDS_TIDY_FAILED, "perltidy reported an error; the text is unchanged."},
    {IDS_TOOL_EXIT_CODE, "%s finished with exit code %d."},
    {IDS_TOOL_NO_TEMP, "No temporary copy could be written in %s: %s"},
    {IDS_TOOL_BUSY, "A check is still running: stop it first."},
    {IDS_TIDY_DONE, "Tidied."},
    {IDS_TIDY_UNCHANGED, "perltidy changed nothing."},
    {IDS_TOOL_READ_ONLY, "The document is read-only: Tidy changed nothing."},
    {IDS_TIDY_TEXT_CHANGED, "The text changed while perltidy ran: Tidy changed nothing."},
    {ID_HELP_PERL, "Perl Language Help\nPerl Help"},
    {ID_SET_FONT, "Set Font\nSet Font"},
    {ID_SET_TABS, "Set Tabs\nSet Tabs"},
    {ID_CONVERT_LINE_ENDINGS, "Convert Line Endings\nConvert Line Endings"},
    {ID_GOTO_LINE, "Moves to specified line number\nGo To Line Number"},
    {ID_FIND_PREVIOUS_STRING, "Find Previous String\nFind Previous String"},
    {ID_FIND_NEXT_STRING, "Find Next String\nFind Next String"},
    {ID_READ_ONLY, "Allow or refuse changes to the active document\nRead Only"},
    {ID_MATCH_BRACKET, "Move to the matching bracket\nMatch Bracket"},
    {ID_VIEW_DOCUMENT_TABS, "Show the documents as tabs or as windows\nDocuments as Tabs"},
    {ID_VIEW_LINE_NUMBERS, "Show or hide line numbers\nLine Numbers"},
    {ID_WINDOW_NEXT, "Switch to the next document window\nNext Window"},
    {ID_WINDOW_PREV, "Switch to the previous document window\nPrevious Window"},
    {ID_CHECK_SYNTAX, "Check the syntax of the active document with perl -c\nCheck Syntax"},
    {ID_PERL_CRITIC, "Review the active document with Perl::Critic\nPerl::Critic"},
    {ID_TIDY, "Reformat the document or the selected lines with perltidy\nTidy"},
    {ID_STOP_TOOL, "Stop the running check\nStop"},
    {ID_TOOL_SETTINGS,
     "Set the time limit of the checks and the Perl::Critic severity\nTool Settings"},
    {ID_MATCH_BRACKET_EXTEND, "Select up to the matching bracket\nSelect to Bracket"},
    {ID_EDIT_FIND_PREVIOUS, "Find the previous occurrence of the specified text\nFind Previous"},
    // The three bookmark buttons of the toolbar get a prompt so that they have a tooltip.
    {ID_TOGGLE_BOOKMARK, "Set or remove a bookmark on the caret line\nToggle Bookmark"},
    {ID_NEXT_BOOKMARK, "Go to the next bookmark\nNext Bookmark"},
    {ID_PREV_BOOKMARK, "Go to the previous bookmark\nPrevious Bookmark"},
    {ID_CLEAR_ALL_BOOKMARKS, "Clear All\nClear All Bookmarks"},
    {IDS_APP_TITLE, "Tarnel"},
    {ID_FILE_NEW, "Create a new document\nNew"},
    {ID_FILE_OPEN, "Open an existing document\nOpen"},
    {ID_FILE_CLOSE, "Close the active document\nClose"},
    {ID_FILE_SAVE, "Save the active document\nSave"},
    {ID_FILE_SAVE_AS, "Save the active document with a new name\nSave As"},
    {ID_FILE_PAGE_SETUP, "Change the printing options\nPage Setup"},
    {ID_FILE_PRINT_SETUP, "Change the printer and printing options\nPrint Setup"},
    {ID_FILE_PRINT, "Print the active document\nPrint"},
    {ID_FILE_PRINT_PREVIEW, "Display full pages\nPrint Preview"},
    {ID_FILE_MRU_FIRST, "Open this document"},
    {ID_FILE_MRU_FIRST + 1, "Open this document"},
    {ID_FILE_MRU_FIRST + 2, "Open this document"},
    {ID_FILE_MRU_FIRST + 3, "Open this document"},
    {ID_FILE_MRU_FIRST + 4, "Open this document"},
    {ID_FILE_MRU_FIRST + 5, "Open this document"},
    {ID_FILE_MRU_FIRST + 6, "Open this document"},
    {ID_FILE_MRU_FIRST + 7, "Open this document"},
    {ID_FILE_MRU_FIRST + 8, "Open this document"},
    {ID_FILE_MRU_FIRST + 9, "Open this document"},
    {ID_FILE_MRU_FIRST + 10, "Open this document"},
    {ID_FILE_MRU_FIRST + 11, "Open this document"},
    {ID_FILE_MRU_FIRST + 12, "Open this document"},
    {ID_FILE_MRU_FIRST + 13, "Open this document"},
    {ID_FILE_MRU_FIRST + 14, "Open this document"},
    {ID_FILE_MRU_LAST, "Open this document"},
    {ID_EDIT_COPY, "Copy the selection and put it on the Clipboard\nCopy"},
    {ID_EDIT_CUT, "Cut the selection and put it on the Clipboard\nCut"},
    {ID_EDIT_FIND, "Find the specified text\nFind"},
    {ID_EDIT_PASTE, "Insert Clipboard contents\nPaste"},
    {ID_EDIT_FIND_NEXT, "Repeat the last action\nRepeat"},
    {ID_EDIT_REPLACE, "Replace specific text with different text\nReplace"},
    {ID_EDIT_SELECT_ALL, "Select the entire document\nSelect All"},
    {ID_EDIT_UNDO, "Undo the last action\nUndo"},
    {ID_EDIT_REDO, "Redo the previously undone action\nRedo"},
    {ID_WINDOW_ARRANGE, "Arrange icons at the bottom of the window\nArrange Icons"},
    {ID_WINDOW_CASCADE, "Arrange windows so they overlap\nCascade Windows"},
    {ID_WINDOW_TILE_HORZ, "Arrange windows as non-overlapping tiles\nTile Windows"},
    {ID_APP_ABOUT, "Display program information, version number and copyright\nAbout"},
    {ID_APP_EXIT, "Quit the application; prompts to save documents\nExit"},
    {ID_HELP_FINDER, "General Help\nHelp"},
    {ID_NEXT_PANE, "Switch to the next window pane\nNext Pane"},
    {ID_PREV_PANE, "Switch back to the previous window pane\nPrevious Pane"},
    {ID_INDICATOR_CAPS, "CAP"},
    {ID_INDICATOR_NUM, "NUM"},
    {ID_INDICATOR_SCRL, "SCRL"},
    {ID_INDICATOR_CRLF, "UNIX"},
    {ID_INDICATOR_POSITION, "Ln 9999, Col 9999"},
    {ID_INDICATOR_ENCODING, "Windows-1252"},
    {ID_VIEW_TOOLBAR, "Show or hide the toolbar\nToggle ToolBar"},
    {ID_VIEW_STATUS_BAR, "Show or hide the status bar\nToggle StatusBar"},
    {ID_WINDOW_MORE, "Choose from all document windows\nMore Windows"},
};

// Strictly ascending: sorted and without a repeated id.
static_assert(std::adjacent_find(std::begin(kStrings), std::end(kStrings),
                                 [](const StringEntry& a, const StringEntry& b)
                                 { return a.id >= b.id; }) == std::end(kStrings));

} // namespace

// Returns the text as it is stored, neither formatted nor split. For 9004 that is "Ln %d, Col %d",
// and the caller supplies the line and column in that order; for ID_FILE_NEW it is the prompt and
// the tooltip together, with the line feed between them. An id that is not in the table gives
// null, which must be tested before the result is used as a format or a string. The pointer
// belongs to the table and must not be freed.
const char* FindProgramString(unsigned id)
{
    // Finds the first row whose id is not less than the one asked for. The comparison takes the
    // row first and the key second, the order in which std::lower_bound passes them, and it has to
    // agree with the ascending order that the static_assert checks. For 9004 it stops on the row
    // of that id. For 9100, which has no row, it stops on 9201, the next higher one.
    auto it = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                               [](const StringEntry& e, unsigned key) { return e.id < key; });
    // The search gives only a position, so the id is compared once more: for 9100 the row found is
    // 9201, and without this test its text about a reloaded file would be returned. The test for
    // the end comes first because an id above the last row yields the end iterator, which must not
    // be dereferenced; the || then skips the second half.
    return it == std::end(kStrings) || it->id != id ? nullptr : it->text;
}
