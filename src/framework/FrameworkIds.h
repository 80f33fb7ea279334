#pragma once
// The framework's own command and string ids: the commands its classes answer or send and
// the texts of its own dialogs and messages. The program's ids are in resources/.

#include "platform/Types.h"

// ---- Commands ----
constexpr UINT ID_FILE_CLOSE = 57602;
constexpr UINT ID_FILE_SAVE = 57603;
constexpr UINT ID_FILE_SAVE_AS = 57604;
constexpr UINT ID_FILE_PRINT = 57607;
constexpr UINT ID_FILE_PRINT_DIRECT = 57608; // printing without the print dialog; in no menu
constexpr UINT ID_FILE_MRU_FIRST = 57616;    // the recent-file list, "Recent File" in the menus
constexpr UINT ID_FILE_MRU_LAST = 57631;
constexpr UINT ID_APP_EXIT = 57665;
constexpr UINT ID_VIEW_TOOLBAR = 59392;
constexpr UINT ID_VIEW_STATUS_BAR = 59393;
constexpr UINT ID_WINDOW_NEW = 57648; // another window on the active document
constexpr UINT ID_WINDOW_ARRANGE = 57649;
constexpr UINT ID_WINDOW_CASCADE = 57650;
constexpr UINT ID_WINDOW_TILE_HORZ = 57651;
constexpr UINT ID_WINDOW_NEXT = 32862;  // Ctrl+F6, Ctrl+Tab: the next document window
constexpr UINT ID_WINDOW_PREV = 32863;  // Ctrl+Shift+F6, Ctrl+Shift+Tab
constexpr UINT ID_WINDOW_MORE = 0xFF09; // "More Windows...", after the first nine

// ---- Status-bar panes the frame keeps up to date ----
constexpr UINT ID_INDICATOR_CAPS = 59137;
constexpr UINT ID_INDICATOR_NUM = 59138;
constexpr UINT ID_INDICATOR_SCRL = 59139;

// ---- Texts (printf-style placeholders) ----
constexpr unsigned IDS_ASK_TO_SAVE = 9101;       // %s: the document title
constexpr unsigned IDS_SAVE_FAILED = 9102;       // %s: the path, %s: the system's reason
constexpr unsigned IDS_OPEN_FAILED = 9103;       // %s: the path, %s: the system's reason
constexpr unsigned IDS_RANGE_UINT = 9104;        // %u: lowest, %u: highest accepted value
constexpr unsigned IDS_NOT_UNSIGNED = 9105;      // an edit box that must hold a number of 0 or more
constexpr unsigned IDS_NOT_INTEGER = 9106;       // an edit box that must hold an integer
constexpr unsigned IDS_MORE_NOTICES = 9107;      // %d: notices gathered in one box but not shown
constexpr unsigned IDS_APP_TITLE = 57344;        // the program's name: the program's table gives it
constexpr unsigned IDS_IDLE_MESSAGE = 57345;     // "Ready"
constexpr unsigned IDS_OPEN_FILE_TITLE = 61440;  // the Open dialog's title
constexpr unsigned IDS_SAVE_FILE_TITLE = 61441;  // the Save As dialog's title
constexpr unsigned IDS_SAVE_COPY_TITLE = 61444;  // the Save Copy As dialog's title
constexpr unsigned IDS_ALL_FILES_FILTER = 61445; // the file dialogs' last filter
