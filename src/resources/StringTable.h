#pragma once
// The program's string table: texts looked up by numeric id.
//
// A command's string is its prompt: the status-bar text, then after a line feed the tooltip.
// A status-bar pane's string is its text at the widest, which sizes the pane.

#include "framework/FrameworkIds.h"
#include "framework/FrameworkStrings.h"

// Ids of the texts the program shows or formats (printf-style placeholders).
constexpr unsigned IDS_MAIN_TITLE = 111;       // "Tarnel": the main frame's title
constexpr unsigned IDS_PERL_DOC_STRING = 112;  // the Perl document template's fields
constexpr unsigned IDS_FIND_NOT_FOUND = 8606;  // %s: the search text
constexpr unsigned IDS_HELP_OPEN_ERROR = 9001; // %d: the shell's result, %s: the file name
constexpr unsigned IDS_REGISTER_CLASS_FAILED = 9002;
constexpr unsigned IDS_PAGE_FOOTER = 9003;    // %d: page, %d: page count
constexpr unsigned IDS_CARET_POSITION = 9004; // %d: line, %d: column, both from 1
constexpr unsigned IDS_CRLF_DOS = 9005;       // line-ending style names in the status bar
constexpr unsigned IDS_CRLF_UNIX = 9006;
constexpr unsigned IDS_CRLF_MAC = 9007;
constexpr unsigned IDS_ENCODING_UTF8 = 9008; // encoding names in the status bar
constexpr unsigned IDS_ENCODING_1252 = 9009;
constexpr unsigned IDS_REOPEN_AS_UTF8 = 9010; // the menu item, by the encoding it leads to
constexpr unsigned IDS_REOPEN_AS_1252 = 9011;
// %s: a character typed, pasted or dropped into a Windows-1252 document that it cannot hold.
constexpr unsigned IDS_NOT_IN_1252 = 9012;

// After Replace All, in the status bar. %d: how many were replaced.
constexpr unsigned IDS_REPLACED_COUNT = 9401;
constexpr unsigned IDS_REPLACED_ONE = 9402;
// The undo names of the Edit menu's line and text commands, in the order of their EditAction
// values from EditComment on (38580 ... 38592).
constexpr unsigned IDS_ACTION_COMMENT = 38580;
// %s: the first selected line (from 1) that is not code, where Toggle Comment does nothing.
constexpr unsigned IDS_COMMENT_NOT_CODE = 38595;
// %s: the word before the caret, which nothing completes.
constexpr unsigned IDS_COMPLETE_NONE = 38596;

// Running the user's program and its tests.
constexpr unsigned IDS_RUN_SAVE_FIRST = 39020;   // the document has unsaved changes
constexpr unsigned IDS_RUN_STOP_FIRST = 39021;   // another run is going on
constexpr unsigned IDS_RUN_NO_FILE = 39022;      // an untitled document
constexpr unsigned IDS_RUN_MISSING = 39023;      // %s: the program, %s: its Debian package
constexpr unsigned IDS_RUN_START_FAILED = 39024; // %s: the program, %s: the system's reason
constexpr unsigned IDS_RUN_EXITED = 39025;       // %s: the run time, %d: the exit status
constexpr unsigned IDS_RUN_SIGNALLED = 39026;    // %s: the run time, %d: the signal
constexpr unsigned IDS_RUN_STOPPED = 39027;      // %s: the run time
constexpr unsigned IDS_RUN_DROPPED = 39028;      // %s: how many bytes were left out
constexpr unsigned IDS_RUN_NOT_TEST = 39029;     // Run Tests on This File without a .t file
constexpr unsigned IDS_RUN_STARTED = 39030;      // %s: the command, %s: its folder
constexpr unsigned IDS_RUN_INPUT_ENDED = 39031;  // Ctrl+D sent

constexpr unsigned IDS_READ_ONLY_MARK = 9300;    // "[Read Only]" after a frame's title
constexpr unsigned IDS_TOOL_RUNNING = 9301;      // %s: what runs, e.g. "perl -c script.pl"
constexpr unsigned IDS_TOOL_MISSING = 9302;      // %s: the program, %s: its Debian package
constexpr unsigned IDS_TOOL_TIMED_OUT = 9303;    // %s: the program, %d: seconds
constexpr unsigned IDS_TOOL_STOPPED = 9304;      // the user stopped it
constexpr unsigned IDS_TOOL_START_FAILED = 9305; // %s: the program, %s: the system's reason
constexpr unsigned IDS_TIDY_FAILED = 9306;       // perltidy reported an error
constexpr unsigned IDS_TOOL_EXIT_CODE = 9307;    // %s: the program, %d: its exit code
constexpr unsigned IDS_TOOL_NO_TEMP = 9308;      // %s: the folder, %s: the system's reason
constexpr unsigned IDS_TOOL_BUSY = 9309;         // another tool still runs
constexpr unsigned IDS_TIDY_DONE = 9310;         // the text was reformatted
constexpr unsigned IDS_TIDY_UNCHANGED = 9311;    // perltidy changed nothing
constexpr unsigned IDS_TOOL_READ_ONLY = 9312;    // Tidy on a read-only document
constexpr unsigned IDS_TIDY_TEXT_CHANGED = 9313; // the lines changed while perltidy ran
// The first row of a report in the Output pane. %s: the document's path, or its title.
constexpr unsigned IDS_TOOL_RESULTS_FOR = 38300;
// The first F7 in a folder not trusted (%s: the folder), and a folder name the list cannot keep.
constexpr unsigned IDS_TRUST_NOTICE = 38970;
constexpr unsigned IDS_TRUST_BAD_NAME = 38971;

// Navigation, in the status bar unless said otherwise. %s: the name at the caret.
constexpr unsigned IDS_NO_DEFINITION = 38870;
constexpr unsigned IDS_SEARCHING_DEFINITION = 38871;
// A message box. %s: the module, %s: the folders searched, a line each.
constexpr unsigned IDS_MODULE_NOT_FOUND = 38872;
constexpr unsigned IDS_NO_DOCUMENTATION = 38873;
// A message box: perldoc is not there.
constexpr unsigned IDS_PERLDOC_MISSING = 38874;
constexpr unsigned IDS_OPEN_MODULE_TITLE = 38875; // the dialog's title and prompt
constexpr unsigned IDS_OPEN_MODULE_PROMPT = 38876;
constexpr unsigned IDS_NO_SYMBOLS = 38877;
constexpr unsigned IDS_NO_PLACE = 38878; // Back or Forward with nowhere to go

// Files changed on disk by other programs. %s: the path (the title in the status bar);
// IDS_FILE_RELOAD_FAILED adds the system's reason.
constexpr unsigned IDS_FILE_RELOADED = 9201;
constexpr unsigned IDS_FILE_CHANGED_ASK = 9202;
constexpr unsigned IDS_FILE_REMOVED = 9203;
constexpr unsigned IDS_FILE_OVERWRITE_ASK = 9204;
constexpr unsigned IDS_FILE_RELOAD_FAILED = 9205;
constexpr unsigned IDS_FILE_WATCH_LIMITED = 9206; // a file could not be watched

// Unsaved work found at start-up. %s: the path (the title of a document never saved),
// %s: when the copy was written.
constexpr unsigned IDS_RECOVER_ASK = 9211;
constexpr unsigned IDS_RECOVER_FAILED = 9212; // %s: the path
// Files in the recovery folder that were not read. %s: their paths.
constexpr unsigned IDS_RECOVER_SKIPPED = 9213;
// No recovery folder in this run. %s: the folder, %s: why (one of IDS_FOLDER_*).
constexpr unsigned IDS_RECOVERY_REFUSED = 9221;   // the message box
constexpr unsigned IDS_RECOVERY_OFF = 9222;       // the status bar
constexpr unsigned IDS_FOLDER_IS_LINK = 9223;     // why
constexpr unsigned IDS_FOLDER_OTHER_OWNER = 9224; // why
constexpr unsigned IDS_FOLDER_NOT_FOLDER = 9225;  // why
constexpr unsigned IDS_FOLDER_CANNOT_MAKE = 9226; // why; %s: the system's reason
// An in-place save left its file torn. %s: the path.
constexpr unsigned IDS_SAVE_INTERRUPTED_ASK = 9227;
// Files of the last session that are gone. %s: their paths, a line each.
constexpr unsigned IDS_SESSION_MISSING = 38610;
// The title of the folder dialog of File > Open Folder.
constexpr unsigned IDS_OPEN_FOLDER_TITLE = 38611;
