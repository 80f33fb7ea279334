#pragma once
// Every command id of the program, once (the framework's own are in FrameworkIds.h): the menus, key
// tables, toolbar, status bar, message maps and tests all use these names. The numbers are fixed;
// string-table prompts share them.

#include "framework/FrameworkIds.h"
#include "platform/Types.h"

// ---- File ----
constexpr UINT ID_FILE_NEW = 57600;
constexpr UINT ID_FILE_OPEN = 57601;
constexpr UINT ID_FILE_PAGE_SETUP = 57605;
constexpr UINT ID_FILE_PRINT_SETUP = 57606;
constexpr UINT ID_FILE_PRINT_PREVIEW = 57609;
constexpr UINT ID_FILE_OPEN_FOLDER = 38600; // the project folder, with its own session

// ---- Edit: clipboard, undo, typing keys ----
constexpr UINT ID_EDIT_COPY = 57634;
constexpr UINT ID_EDIT_CUT = 57635;
constexpr UINT ID_EDIT_PASTE = 57637;
constexpr UINT ID_EDIT_SELECT_ALL = 57642;
constexpr UINT ID_EDIT_UNDO = 57643;
constexpr UINT ID_EDIT_REDO = 57644;
constexpr UINT ID_EDIT_DELETE = 37000;         // Delete
constexpr UINT ID_EDIT_BACKSPACE = 37001;      // Backspace
constexpr UINT ID_EDIT_CTRL_BACKSPACE = 37002; // Ctrl+Backspace: Delete Word Left
constexpr UINT ID_EDIT_TAB = 37003;            // Tab
constexpr UINT ID_EDIT_UNTAB = 37004;          // Shift+Tab
constexpr UINT ID_EDIT_OVERWRITE = 37005;      // Insert: the overwrite toggle

// ---- Edit > Lines and Edit > Text: each on the selected lines (or the caret's line), one undo
// step each ----
constexpr UINT ID_EDIT_TOGGLE_COMMENT = 38500;    // Ctrl+/
constexpr UINT ID_EDIT_DUPLICATE_LINES = 38501;   // Ctrl+Shift+D
constexpr UINT ID_EDIT_MOVE_LINES_UP = 38502;     // Alt+Up
constexpr UINT ID_EDIT_MOVE_LINES_DOWN = 38503;   // Alt+Down
constexpr UINT ID_EDIT_DELETE_LINES = 38504;      // Ctrl+Shift+K
constexpr UINT ID_EDIT_JOIN_LINES = 38505;        // Ctrl+J
constexpr UINT ID_EDIT_DELETE_WORD_RIGHT = 38506; // Ctrl+Delete (left: ID_EDIT_CTRL_BACKSPACE)
constexpr UINT ID_EDIT_UPPER_CASE = 38507;        // Ctrl+U
constexpr UINT ID_EDIT_LOWER_CASE = 38508;        // Ctrl+Shift+U
constexpr UINT ID_EDIT_TRIM_TRAILING = 38509;     // menu only
constexpr UINT ID_EDIT_TABS_TO_SPACES = 38510;    // menu only
constexpr UINT ID_EDIT_SPACES_TO_TABS = 38511;    // menu only
constexpr UINT ID_EDIT_COMPLETE_WORD = 38512;     // Ctrl+Space
// Column selection: Alt+Shift with the arrow keys.
constexpr UINT ID_COLUMN_SELECT_LEFT = 38520;
constexpr UINT ID_COLUMN_SELECT_RIGHT = 38521;
constexpr UINT ID_COLUMN_SELECT_UP = 38522;
constexpr UINT ID_COLUMN_SELECT_DOWN = 38523;

// ---- Caret movement and line scrolling: even ids move, odd ids extend the selection ----
constexpr UINT ID_CARET_LEFT = 37100;
constexpr UINT ID_CARET_LEFT_EXTEND = 37101;
constexpr UINT ID_CARET_RIGHT = 37102;
constexpr UINT ID_CARET_RIGHT_EXTEND = 37103;
constexpr UINT ID_CARET_WORD_LEFT = 37104;
constexpr UINT ID_CARET_WORD_LEFT_EXTEND = 37105;
constexpr UINT ID_CARET_WORD_RIGHT = 37106;
constexpr UINT ID_CARET_WORD_RIGHT_EXTEND = 37107;
constexpr UINT ID_CARET_UP = 37108;
constexpr UINT ID_CARET_UP_EXTEND = 37109;
constexpr UINT ID_CARET_DOWN = 37110;
constexpr UINT ID_CARET_DOWN_EXTEND = 37111;
constexpr UINT ID_SCROLL_UP_ONE_LINE = 37112;
constexpr UINT ID_SCROLL_DOWN_ONE_LINE = 37113;
constexpr UINT ID_CARET_PAGE_UP = 37114;
constexpr UINT ID_CARET_PAGE_UP_EXTEND = 37115;
constexpr UINT ID_CARET_PAGE_DOWN = 37116;
constexpr UINT ID_CARET_PAGE_DOWN_EXTEND = 37117;
constexpr UINT ID_CARET_LINE_END = 37118;
constexpr UINT ID_CARET_LINE_END_EXTEND = 37119;
constexpr UINT ID_CARET_LINE_START = 37120;
constexpr UINT ID_CARET_LINE_START_EXTEND = 37121;
constexpr UINT ID_CARET_TEXT_START = 37122;
constexpr UINT ID_CARET_TEXT_START_EXTEND = 37123;
constexpr UINT ID_CARET_TEXT_END = 37124;
constexpr UINT ID_CARET_TEXT_END_EXTEND = 37125;
constexpr UINT ID_CARET_FIRST = ID_CARET_LEFT;
constexpr UINT ID_CARET_LAST = ID_CARET_TEXT_END_EXTEND;

// ---- Search ----
constexpr UINT ID_EDIT_FIND = 57636;
constexpr UINT ID_EDIT_FIND_NEXT = 57640;
constexpr UINT ID_EDIT_FIND_PREVIOUS = 37126;
constexpr UINT ID_EDIT_REPLACE = 57641;
constexpr UINT ID_SEARCH_WORD_DOWN = 32826; // the word at the caret; no menu, key or button
constexpr UINT ID_SEARCH_WORD_UP = 32827;
constexpr UINT ID_FIND_NEXT_STRING = 32813;     // the selection or the word at the caret,
constexpr UINT ID_FIND_PREVIOUS_STRING = 32808; // down and up: Ctrl+F3, Ctrl+Shift+F3
constexpr UINT ID_EDIT_FIND_BAR = 38400;        // the find bar below the text: Ctrl+I

// ---- Bookmarks ----
constexpr UINT ID_TOGGLE_NUMBERED_BOOKMARK_FIRST = 37200; // Ctrl+0 … Ctrl+9
constexpr UINT ID_TOGGLE_NUMBERED_BOOKMARK_LAST = 37209;
constexpr UINT ID_GOTO_NUMBERED_BOOKMARK_FIRST = 37210; // Alt+0 … Alt+9
constexpr UINT ID_GOTO_NUMBERED_BOOKMARK_LAST = 37219;
constexpr UINT ID_CLEAR_NUMBERED_BOOKMARKS = 37220;
constexpr UINT ID_TOGGLE_BOOKMARK = 37223;
constexpr UINT ID_NEXT_BOOKMARK = 37224;
constexpr UINT ID_PREV_BOOKMARK = 37225;
constexpr UINT ID_CLEAR_ALL_BOOKMARKS = 37226;

// ---- Perl document and view ----
constexpr UINT ID_SET_FONT = 32803;
constexpr UINT ID_SET_TABS = 32804;
constexpr UINT ID_CONVERT_LINE_ENDINGS = 32805;
constexpr UINT ID_GOTO_LINE = 32806;
constexpr UINT ID_READ_ONLY = 32817;            // "Read &Only", a check mark
constexpr UINT ID_MATCH_BRACKET = 32818;        // "Match Bracket": Ctrl+] and Ctrl+[
constexpr UINT ID_MATCH_BRACKET_EXTEND = 32875; // the same with Shift: selects up to it

// ---- View and Window ----
constexpr UINT ID_VIEW_WORKSPACE = 102; // the Workspace and Output panes' toggles
constexpr UINT ID_VIEW_OUTPUT = 104;
constexpr UINT ID_VIEW_ACCURATE_COLOURING = 32850; // "Accurate Perl Colouring"
constexpr UINT ID_VIEW_TOGGLE_ENCODING = 32851;    // reopen the bytes in the other encoding
constexpr UINT ID_VIEW_DOCUMENT_TABS = 32860;      // documents as tabs instead of windows
constexpr UINT ID_VIEW_LINE_NUMBERS = 32861;       // line numbers left of the text
constexpr UINT ID_NEXT_PANE = 57680;               // F6: a split window's other pane, a dock pane
constexpr UINT ID_PREV_PANE = 57681;

// The document window in two panes on the same document, a check mark.
constexpr UINT ID_VIEW_SPLIT = 39050;

// ---- The Files pane and its context menu ----
constexpr UINT ID_VIEW_FILES = 38650;        // the pane's toggle, a check mark
constexpr UINT ID_FILES_OPEN = 38651;
constexpr UINT ID_FILES_NEW_FILE = 38652;
constexpr UINT ID_FILES_NEW_FOLDER = 38653;
constexpr UINT ID_FILES_RENAME = 38654;      // F2 in the pane
constexpr UINT ID_FILES_DELETE = 38655;      // to the trash; Delete in the pane
constexpr UINT ID_FILES_COPY_PATH = 38656;
constexpr UINT ID_FILES_SHOW_HIDDEN = 38657; // names starting with a dot, a check mark

// ---- Find in Files and its Search Results pane: 38800 … 38849 ----
constexpr UINT ID_SEARCH_FIND_IN_FILES = 38800;  // Ctrl+Shift+F
constexpr UINT ID_VIEW_SEARCH_RESULTS = 38801;   // the pane's toggle, a check mark
constexpr UINT ID_NEXT_RESULT = 38802;           // F4, from anywhere
constexpr UINT ID_PREV_RESULT = 38803;           // Shift+F4
constexpr UINT ID_FILE_SAVE_ALL = 38805;         // Ctrl+Shift+S
constexpr UINT ID_WINDOW_CLOSE_ALL = 38806;
constexpr UINT ID_FILES_FIND_IN_FOLDER = 38807;  // the Files pane's "Find in This Folder"
constexpr UINT ID_REPLACE_IN_FILES_APPLY = 38808; // the pane's Replace, after the preview

// ---- Perl tools: their reports go to the Output pane ----
constexpr UINT ID_CHECK_SYNTAX = 32870; // perl -c
constexpr UINT ID_PERL_CRITIC = 32871;  // perlcritic
constexpr UINT ID_TIDY = 32872;         // perltidy on the document or the selected lines
constexpr UINT ID_STOP_TOOL = 32873;

// ---- Problems and trusted folders: 38950 … 38999 ----
constexpr UINT ID_NEXT_PROBLEM = 38950;           // F8
constexpr UINT ID_PREV_PROBLEM = 38951;           // Shift+F8
constexpr UINT ID_VIEW_PROBLEMS = 38952;          // the pane's toggle, a check mark
constexpr UINT ID_PROBLEMS_ALL_DOCUMENTS = 38953; // the list shows every open document's
constexpr UINT ID_TRUST_FOLDER = 38954;           // the active document's folder
constexpr UINT ID_DISTRUST_FOLDER = 38955;
constexpr UINT ID_INDICATOR_PROBLEMS = 38956; // the status bar's count; a click shows the list

// ---- Run and test the user's program: 39000 … 39049 (texts from 39020) ----
constexpr UINT ID_RUN_PROGRAM = 39000;    // Ctrl+F5: the document under perl
constexpr UINT ID_RUN_TESTS = 39001;      // Ctrl+Shift+F5: prove -l in the project folder
constexpr UINT ID_RUN_TESTS_FILE = 39002; // Alt+Shift+F5: prove -l on this .t file
constexpr UINT ID_RUN_STOP = 39003;       // Shift+F5
constexpr UINT ID_RUN_SETTINGS = 39004;   // the project folder's arguments, -I, environment
// The debugger.
constexpr UINT ID_DEBUG_START = 39005;                // F5: Start Debugging, or Continue
constexpr UINT ID_DEBUG_STEP_OVER = 39006;            // F10
constexpr UINT ID_DEBUG_STEP_INTO = 39007;            // F11
constexpr UINT ID_DEBUG_STEP_OUT = 39008;             // Shift+F11
constexpr UINT ID_DEBUG_RUN_TO_CURSOR = 39009;        // Ctrl+F10
constexpr UINT ID_DEBUG_TOGGLE_BREAKPOINT = 39010;    // F9
constexpr UINT ID_DEBUG_BREAKPOINT_CONDITION = 39011; // the editor's context menu
constexpr UINT ID_DEBUG_ADD_WATCH = 39012;            // the selection or the word at the caret
constexpr UINT ID_VIEW_DEBUG = 39013;                 // the Debug pane's toggle

// ---- Preferences: 38700 … 38749 ----
constexpr UINT ID_PREFERENCES = 38700; // the editor, colour and tool settings in one dialog

// ---- Navigation: 38850 … 38869 ----
constexpr UINT ID_GOTO_DEFINITION = 38850;    // F12 and Ctrl+click
constexpr UINT ID_OPEN_MODULE = 38851;        // Ctrl+Shift+O
constexpr UINT ID_PERL_DOCUMENTATION = 38852; // F1 in a Perl view
constexpr UINT ID_NAVIGATE_BACK = 38853;      // Alt+Left, the mouse's back button
constexpr UINT ID_NAVIGATE_FORWARD = 38854;   // Alt+Right, the mouse's forward button
constexpr UINT ID_GOTO_SYMBOL = 38855;        // Ctrl+Shift+G

// ---- Folding: 38900 … 38949 ----
constexpr UINT ID_FOLD = 38900;             // the innermost open region around the caret
constexpr UINT ID_UNFOLD = 38901;           // the fold on the caret's line or inside its region
constexpr UINT ID_FOLD_ALL = 38902;         // every sub and the POD
constexpr UINT ID_UNFOLD_ALL = 38903;
constexpr UINT ID_FOLD_ALL_POD = 38904;
constexpr UINT ID_VIEW_FOLD_MARGIN = 38905; // the margin's toggle, a check mark

// ---- Help ----
constexpr UINT ID_APP_ABOUT = 57664;
constexpr UINT ID_HELP_FINDER = 57670; // "&Help..."
constexpr UINT ID_HELP_PERL = 32780;   // "&PERL Language Help..."

// ---- Toolbar and status bar ----
constexpr UINT ID_BLANK_BUTTON = 65535;       // the toolbar's fourth button; nothing answers it
constexpr UINT ID_INDICATOR_CRLF = 59142;     // the line-ending style
constexpr UINT ID_INDICATOR_POSITION = 59143; // the caret position
constexpr UINT ID_INDICATOR_ENCODING = 59144; // the document's encoding
