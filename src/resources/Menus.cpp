// Menus 111 (no document open), 112 (a Perl document open), 122 (the view's context menu) and
// 38690 (the Files pane's).

#include "framework/Resources.h"
#include "resources/CommandIds.h"

#include <iterator>

namespace
{
// Builds a command item as a compile-time constant. In the text, & marks the access key and a tab
// splits the label from the key text at the right. That key text is only shown: the key itself
// works through KeyTables.cpp, so "&New\tCtrl+N" needs the row {VC, 'N', ID_FILE_NEW} there, and a
// changed key must be changed in both places.
constexpr MenuItemResource Cmd(const char* text, UINT id, UINT flags = 0)
{
    // The last two fields, the child list and its count, are for popups and stay null and 0 here.
    return {MenuItemKind::Command, text, id, flags, nullptr, 0};
}

// A separator still takes a place in its array and is included in the count that Popup stores.
constexpr MenuItemResource Sep()
{
    return {MenuItemKind::Separator, nullptr, 0, 0, nullptr, 0};
}

// Takes the array by reference so that N is deduced from it: adding a line to a menu needs no
// count changed by hand. Only the array's address is kept, so the items must be constants at
// namespace scope, defined above the menu that uses them.
template <int N>
constexpr MenuItemResource Popup(const char* text, const MenuItemResource (&items)[N])
{
    // For kFile111 this stores a pointer to its first item and N = 9, the three separators
    // included. A popup carries no command id, hence the 0.
    return {MenuItemKind::Popup, text, 0, 0, items, N};
}

// One item per line, as the menu shows them.
// clang-format off

// ---- Menu 111 ----

constexpr MenuItemResource kFile111[] = {
    Cmd("&New\tCtrl+N", ID_FILE_NEW),
    Cmd("&Open...\tCtrl+O", ID_FILE_OPEN),
    Cmd("Open &Folder...\tCtrl+Alt+O", ID_FILE_OPEN_FOLDER),
    Sep(),
    Cmd("P&rint Setup...", ID_FILE_PRINT_SETUP),
    Sep(),
    Cmd("Recent File", ID_FILE_MRU_FIRST, MIF_GRAYED), // the framework puts the recent-file list here
    Sep(),
    Cmd("E&xit", ID_APP_EXIT),
};

// All six commands stand in kView112 too, with the same texts and ids, so a new wording has to be
// made in both lists.
constexpr MenuItemResource kView111[] = {
    Cmd("&Toolbar", ID_VIEW_TOOLBAR),
    Cmd("&Status Bar", ID_VIEW_STATUS_BAR),
    Sep(),
    Cmd("F&iles", ID_VIEW_FILES),
    Cmd("Searc&h Results", ID_VIEW_SEARCH_RESULTS),
    Sep(),
    Cmd("Documents as Ta&bs", ID_VIEW_DOCUMENT_TABS),
    Cmd("&Line Numbers", ID_VIEW_LINE_NUMBERS),
};

// Used by both menu bars, 111 and 112, so one change here shows with and without a document open.
constexpr MenuItemResource kHelp[] = {
    Cmd("&Help...", ID_HELP_FINDER),
    Cmd("&PERL Language Help...", ID_HELP_PERL),
    Cmd("&About Tarnel...", ID_APP_ABOUT),
};

// The part of kSearch112 that works without a document. Its keys are in the frame's table, not in
// the editor view's. The access letters u and t are those of kSearch112, where N and P already
// belong to Find Next and Find Previous String.
constexpr MenuItemResource kSearch111[] = {
    Cmd("Find in F&iles...\tCtrl+Shift+F", ID_SEARCH_FIND_IN_FILES),
    Cmd("Next Res&ult\tF4", ID_NEXT_RESULT),
    Cmd("Previous Resul&t\tShift+F4", ID_PREV_RESULT),
};

// The popups stand in the order of the menu bar. Menu 112 has these four as well and adds Edit,
// Tools and Window.
constexpr MenuItemResource kMenu111[] = {
    Popup("&File", kFile111),
    Popup("&Search", kSearch111),
    Popup("&View", kView111),
    Popup("&Help", kHelp),
};

// ---- Menu 112 ----

constexpr MenuItemResource kFile112[] = {
    Cmd("&New\tCtrl+N", ID_FILE_NEW),
    Cmd("&Open...\tCtrl+O", ID_FILE_OPEN),
    Cmd("Open &Folder...\tCtrl+Alt+O", ID_FILE_OPEN_FOLDER),
    Cmd("&Close\tCtrl+W", ID_FILE_CLOSE),
    Cmd("&Save\tCtrl+S", ID_FILE_SAVE),
    Cmd("Save &As...", ID_FILE_SAVE_AS),
    Cmd("Save A&ll\tCtrl+Shift+S", ID_FILE_SAVE_ALL),
    Sep(),
    Cmd("&Print...\tCtrl+P", ID_FILE_PRINT),
    Cmd("Print Pre&view", ID_FILE_PRINT_PREVIEW),
    Cmd("Page Set&up...", ID_FILE_PAGE_SETUP), // the page margins; without it they could not be changed
    Cmd("P&rint Setup...", ID_FILE_PRINT_SETUP),
    Sep(),
    Cmd("Recent File", ID_FILE_MRU_FIRST, MIF_GRAYED),
    Sep(),
    Cmd("E&xit", ID_APP_EXIT),
};

// Edit > Lines and Edit > Text: the editing commands on lines and words.
constexpr MenuItemResource kEditLines112[] = {
    Cmd("Toggle &Comment\tCtrl+/", ID_EDIT_TOGGLE_COMMENT),
    Cmd("&Duplicate Lines\tCtrl+Shift+D", ID_EDIT_DUPLICATE_LINES),
    Cmd("Move Lines &Up\tAlt+Up", ID_EDIT_MOVE_LINES_UP),
    Cmd("Move Lines Do&wn\tAlt+Down", ID_EDIT_MOVE_LINES_DOWN),
    Cmd("De&lete Lines\tCtrl+Shift+K", ID_EDIT_DELETE_LINES),
    Cmd("&Join Lines\tCtrl+J", ID_EDIT_JOIN_LINES),
    Sep(),
    Cmd("&Trim Trailing Spaces", ID_EDIT_TRIM_TRAILING),
    Cmd("Tabs to &Spaces", ID_EDIT_TABS_TO_SPACES),
    Cmd("Spaces to T&abs", ID_EDIT_SPACES_TO_TABS),
};

// A submenu of kEdit112. The keys shown here are bound in kEditorKeys, not in the frame's table.
constexpr MenuItemResource kEditText112[] = {
    Cmd("Delete Word &Left\tCtrl+Backspace", ID_EDIT_CTRL_BACKSPACE),
    Cmd("Delete Word &Right\tCtrl+Delete", ID_EDIT_DELETE_WORD_RIGHT),
    Sep(),
    Cmd("&Upper Case\tCtrl+U", ID_EDIT_UPPER_CASE),
    Cmd("L&ower Case\tCtrl+Shift+U", ID_EDIT_LOWER_CASE),
    Sep(),
    Cmd("&Complete Word\tCtrl+Space", ID_EDIT_COMPLETE_WORD),
};

// Lines and Text count as one item each here, since their commands stay in their own arrays. Goto
// and Match Bracket hold a raw tab character where the others write \t; the string is the same,
// but turning tabs into spaces in this file would join label and key.
constexpr MenuItemResource kEdit112[] = {
    Cmd("&Undo\tCtrl+Z", ID_EDIT_UNDO),
    Sep(),
    Cmd("Cu&t\tCtrl+X", ID_EDIT_CUT),
    Cmd("&Copy\tCtrl+C", ID_EDIT_COPY),
    Cmd("&Paste\tCtrl+V", ID_EDIT_PASTE),
    Sep(),
    Popup("&Lines", kEditLines112),
    Popup("&Text", kEditText112),
    Sep(),
    Cmd("Convert Line &Endings", ID_CONVERT_LINE_ENDINGS),
    Cmd("&Goto...	Ctrl+G", ID_GOTO_LINE),
    Cmd("Match Bracket	Ctrl+]", ID_MATCH_BRACKET),
    Cmd("Read &Only", ID_READ_ONLY),
    Sep(),
    Cmd("Toggle Bookmark\tCtrl+F2", ID_TOGGLE_BOOKMARK),
    Cmd("Next Bookmark\tF2", ID_NEXT_BOOKMARK),
    Cmd("Previous Bookmark\tShift+F2", ID_PREV_BOOKMARK),
    Cmd("Clear All Bookmarks\tCtrl+Shift+F2", ID_CLEAR_ALL_BOOKMARKS),
};

// Fifteen of the sixteen commands have an access letter and no letter is used twice, which is why
// some sit in the middle of a word. Check a new item's letter against the whole list.
constexpr MenuItemResource kSearch112[] = {
    Cmd("&Find...\tCtrl+F", ID_EDIT_FIND),
    Cmd("Find &Next\tF3", ID_EDIT_FIND_NEXT),
    Cmd("Find Pre&vious\tShift+F3", ID_EDIT_FIND_PREVIOUS),
    Cmd("&Replace\tCtrl+H", ID_EDIT_REPLACE),
    Sep(),
    Cmd("Find Next String", ID_FIND_NEXT_STRING),
    Cmd("Find &Previous String", ID_FIND_PREVIOUS_STRING),
    Sep(),
    Cmd("Find &Bar\tCtrl+I", ID_EDIT_FIND_BAR),
    Sep(),
    Cmd("Find in F&iles...\tCtrl+Shift+F", ID_SEARCH_FIND_IN_FILES),
    Cmd("Next Res&ult\tF4", ID_NEXT_RESULT),
    Cmd("Previous Resul&t\tShift+F4", ID_PREV_RESULT),
    Sep(),
    Cmd("Go to &Definition\tF12", ID_GOTO_DEFINITION),
    Cmd("Open &Module\tCtrl+Shift+O", ID_OPEN_MODULE),
    Cmd("Perl D&ocumentation\tF1", ID_PERL_DOCUMENTATION),
    Cmd("Go to &Symbol...\tCtrl+Shift+G", ID_GOTO_SYMBOL),
    Sep(),
    Cmd("B&ack\tAlt+Left", ID_NAVIGATE_BACK),
    Cmd("For&ward\tAlt+Right", ID_NAVIGATE_FORWARD),
};

// The key texts name the unshifted characters. The key table matches the key and not the
// character, so Ctrl+Shift+- is the minus key with both modifiers held.
constexpr MenuItemResource kFolding112[] = {
    Cmd("&Fold\tCtrl+Alt+-", ID_FOLD),
    Cmd("&Unfold\tCtrl+Alt+=", ID_UNFOLD),
    Cmd("Fold &All\tCtrl+Shift+-", ID_FOLD_ALL),
    Cmd("U&nfold All\tCtrl+Shift+=", ID_UNFOLD_ALL),
    Cmd("Fold All &POD", ID_FOLD_ALL_POD),
    Sep(),
    Cmd("Show Fold &Margin", ID_VIEW_FOLD_MARGIN),
};

// The wording of the last item is also string 9011, with its UTF-8 counterpart as 9010, so the
// access key and wording should be kept alike in both files.
constexpr MenuItemResource kView112[] = {
    Cmd("&Toolbar", ID_VIEW_TOOLBAR),
    Cmd("&Status Bar", ID_VIEW_STATUS_BAR),
    Sep(),
    // Alt+W opens the Window menu: the Workspace has a key no access key takes.
    Cmd("&Workspace\tCtrl+Alt+W", ID_VIEW_WORKSPACE),
    Cmd("&Output\tAlt+O", ID_VIEW_OUTPUT),
    Cmd("F&iles", ID_VIEW_FILES),
    Cmd("Probl&ems", ID_VIEW_PROBLEMS),
    Cmd("Problems of All Doc&uments", ID_PROBLEMS_ALL_DOCUMENTS),
    Cmd("Searc&h Results", ID_VIEW_SEARCH_RESULTS),
    Cmd("Debu&g", ID_VIEW_DEBUG),
    Cmd("Set &Font", ID_SET_FONT),
    Cmd("Set Tabs", ID_SET_TABS),
    Cmd("Accurate Perl Colouring", ID_VIEW_ACCURATE_COLOURING),
    Sep(),
    Cmd("Documents as Ta&bs", ID_VIEW_DOCUMENT_TABS),
    Cmd("&Split\tCtrl+Alt+S", ID_VIEW_SPLIT),
    Cmd("&Line Numbers", ID_VIEW_LINE_NUMBERS),
    Popup("Fol&ding", kFolding112),
    Cmd("&Reopen as Windows-1252", ID_VIEW_TOGGLE_ENCODING),
};

// The two stop commands differ: ID_STOP_TOOL ends a running check, ID_RUN_STOP the user's program.
// Twenty letters are taken as access keys, each once, which leaves A, J, K, Q, Y and Z for new
// items.
constexpr MenuItemResource kTools112[] = {
    Cmd("Check &Syntax\tF7", ID_CHECK_SYNTAX),
    Cmd("Perl::&Critic\tShift+F7", ID_PERL_CRITIC),
    Cmd("&Tidy\tCtrl+Shift+F7", ID_TIDY),
    Sep(),
    Cmd("St&op", ID_STOP_TOOL),
    Sep(),
    Cmd("&Run\tCtrl+F5", ID_RUN_PROGRAM),
    Cmd("Run T&ests\tCtrl+Shift+F5", ID_RUN_TESTS),
    Cmd("Run Tests on This &File\tAlt+Shift+F5", ID_RUN_TESTS_FILE),
    Cmd("Stop Pro&gram\tShift+F5", ID_RUN_STOP),
    Cmd("Run Setti&ngs...", ID_RUN_SETTINGS),
    Sep(),
    Cmd("Start &Debugging / Continue\tF5", ID_DEBUG_START),
    Cmd("Step O&ver\tF10", ID_DEBUG_STEP_OVER),
    Cmd("Step &Into\tF11", ID_DEBUG_STEP_INTO),
    Cmd("Step O&ut\tShift+F11", ID_DEBUG_STEP_OUT),
    Cmd("Run to Cursor\tCtrl+F10", ID_DEBUG_RUN_TO_CURSOR),
    Cmd("Toggle &Breakpoint\tF9", ID_DEBUG_TOGGLE_BREAKPOINT),
    Cmd("Add &Watch", ID_DEBUG_ADD_WATCH),
    Sep(),
    Cmd("Ne&xt Problem\tF8", ID_NEXT_PROBLEM),
    Cmd("Previous Proble&m\tShift+F8", ID_PREV_PROBLEM),
    Sep(),
    Cmd("Trust T&his Folder", ID_TRUST_FOLDER),
    Cmd("Distrust This Fo&lder", ID_DISTRUST_FOLDER),
    Sep(),
    Cmd("&Preferences...", ID_PREFERENCES),
};

// Close All takes the letter l because C and A belong to Cascade and Arrange Icons.
constexpr MenuItemResource kWindow112[] = {
    Cmd("&New Window", ID_WINDOW_NEW),
    Cmd("&Cascade", ID_WINDOW_CASCADE),
    Cmd("&Tile", ID_WINDOW_TILE_HORZ),
    Cmd("&Arrange Icons", ID_WINDOW_ARRANGE),
    Sep(),
    Cmd("Close A&ll", ID_WINDOW_CLOSE_ALL),
};

// The access letters here are F, E, S, V, T, W and H. Alt+O is bound to the Output pane in
// kFrameKeys, so a new popup must not take O.
constexpr MenuItemResource kMenu112[] = {
    Popup("&File", kFile112),
    Popup("&Edit", kEdit112),
    Popup("&Search", kSearch112),
    Popup("&View", kView112),
    Popup("&Tools", kTools112),
    Popup("&Window", kWindow112),
    Popup("&Help", kHelp),
};

// ---- Menu 122: one popup, shown at the mouse ----

constexpr MenuItemResource kContext122[] = {
    Cmd("Go to &Definition\tF12", ID_GOTO_DEFINITION),
    Cmd("Open &Module\tCtrl+Shift+O", ID_OPEN_MODULE),
    Cmd("Perl D&ocumentation\tF1", ID_PERL_DOCUMENTATION),
    Sep(),
    Cmd("Toggle Bookmark\tCtrl+F2", ID_TOGGLE_BOOKMARK),
    Cmd("Toggle &Breakpoint\tF9", ID_DEBUG_TOGGLE_BREAKPOINT),
    Cmd("Breakpoint Co&ndition...", ID_DEBUG_BREAKPOINT_CONDITION),
    Cmd("&Goto...\tCtrl+G", ID_GOTO_LINE),
    Sep(),
    Cmd("Cu&t\tCtrl+X", ID_EDIT_CUT),
    Cmd("&Copy\tCtrl+C", ID_EDIT_COPY),
    Cmd("&Paste\tCtrl+V", ID_EDIT_PASTE),
    Sep(),
    Cmd("Set &Font", ID_SET_FONT),
    Cmd("Set Tabs", ID_SET_TABS),
    Cmd("Convert Line &Endings", ID_CONVERT_LINE_ENDINGS),
};

// A menu resource is a list of top-level items, so the context menu is wrapped in a single popup
// and its count in kMenus is 1.
constexpr MenuItemResource kMenu122[] = {
    Popup("Context", kContext122),
};

// ---- Menu 38690: the Files pane's, shown at the mouse ----

constexpr MenuItemResource kFilesContext[] = {
    Cmd("&Open", ID_FILES_OPEN),
    Sep(),
    Cmd("New &File...", ID_FILES_NEW_FILE),
    Cmd("New Fo&lder...", ID_FILES_NEW_FOLDER),
    Cmd("&Rename...\tF2", ID_FILES_RENAME),
    Cmd("&Delete\tDel", ID_FILES_DELETE),
    Sep(),
    Cmd("Copy &Path", ID_FILES_COPY_PATH),
    Cmd("Find in This Fol&der...", ID_FILES_FIND_IN_FOLDER),
    Sep(),
    Cmd("Show &Hidden Files", ID_FILES_SHOW_HIDDEN),
};

// Wrapped in one popup like menu 122. Its commands are the ID_FILES_ ones, so Open here is not
// File > Open. Neither table in KeyTables.cpp binds F2 or Del to these commands; there the two
// keys mean Next Bookmark and Delete.
constexpr MenuItemResource kMenuFiles[] = {
    Popup("Files", kFilesContext),
};

// clang-format on

constexpr MenuResource kMenus[] = {
    {111, kMenu111, static_cast<int>(std::size(kMenu111))},
    {112, kMenu112, static_cast<int>(std::size(kMenu112))},
    {122, kMenu122, static_cast<int>(std::size(kMenu122))},
    {38690, kMenuFiles, static_cast<int>(std::size(kMenuFiles))},
};
} // namespace

// Looks a menu up by its number in kMenus, so a new menu can be found only once it has a row
// there. The result points into constant data: it stays valid for the whole run and is not to be
// freed.
const MenuResource* FindMenuResource(int id)
{
    // The loop variable must stay a reference, because its address is returned; the address of a
    // copy would dangle. For 112 the first row is passed over and the second returned, with its
    // seven popups.
    for (const MenuResource& m : kMenus)
        if (m.id == id)
            return &m;
    // An id without a row, such as 113, ends here, so callers have to test the result before they
    // read it.
    return nullptr;
}
