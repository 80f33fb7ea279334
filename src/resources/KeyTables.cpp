#include "resources/KeyTables.h"

#include <iterator>

#include "resources/CommandIds.h"

namespace
{
constexpr std::uint8_t V = FVIRTKEY;
constexpr std::uint8_t VS = FVIRTKEY | FSHIFT;
constexpr std::uint8_t VC = FVIRTKEY | FCONTROL;
constexpr std::uint8_t VCS = FVIRTKEY | FCONTROL | FSHIFT;
constexpr std::uint8_t VA = FVIRTKEY | FALT;
constexpr std::uint8_t VAS = FVIRTKEY | FALT | FSHIFT;
constexpr std::uint8_t VCA = FVIRTKEY | FCONTROL | FALT;
constexpr std::uint16_t kBracketOpen = 0xDB;  // the key of [ and {
constexpr std::uint16_t kBracketClose = 0xDD; // the key of ] and }
constexpr std::uint16_t kSlash = 0xBF;        // the key of / and ?
constexpr std::uint16_t kMinus = 0xBD;        // the key of - and _
constexpr std::uint16_t kEquals = 0xBB;       // the key of = and +

constexpr std::uint16_t K(int vk)
{
    return static_cast<std::uint16_t>(vk);
}

// 111: the main frame's keys.
constexpr ACCEL kFrameKeys[] = {
    {VC, 'N', ID_FILE_NEW},            // New
    {VC, 'O', ID_FILE_OPEN},           // Open
    {VCA, 'O', ID_FILE_OPEN_FOLDER},   // Open Folder
    {VC, 'S', ID_FILE_SAVE},           // Save
    {VC, 'P', ID_FILE_PRINT},          // Print
    {VC, 'Z', ID_EDIT_UNDO},           // Undo
    {VC, 'X', ID_EDIT_CUT},            // Cut
    {VC, 'C', ID_EDIT_COPY},           // Copy
    {VC, 'V', ID_EDIT_PASTE},          // Paste
    {VA, K(VK_BACK), ID_EDIT_UNDO},    // Undo
    {VS, K(VK_DELETE), ID_EDIT_CUT},   // Cut
    {VC, K(VK_INSERT), ID_EDIT_COPY},  // Copy
    {VS, K(VK_INSERT), ID_EDIT_PASTE}, // Paste
    {VC, 'W', ID_FILE_CLOSE},          // Close
    {VC, K(VK_F4), ID_FILE_CLOSE},     // Close
    {VC, 'G', ID_GOTO_LINE},           // Go To
    {V, K(VK_F6), ID_NEXT_PANE},       // Next Pane
    {VS, K(VK_F6), ID_PREV_PANE},      // Previous Pane
    // The panes: Alt+O as the item says; Alt+W stays the Window menu's access key.
    {VA, 'O', ID_VIEW_OUTPUT},
    {VCA, 'W', ID_VIEW_WORKSPACE},
    {VCA, 'S', ID_VIEW_SPLIT},
    // Brackets, the selection or word searches and the Perl tools, answered by the view.
    {VC, kBracketClose, ID_MATCH_BRACKET},
    {VC, kBracketOpen, ID_MATCH_BRACKET},
    {VCS, kBracketClose, ID_MATCH_BRACKET_EXTEND},
    {VCS, kBracketOpen, ID_MATCH_BRACKET_EXTEND},
    {VC, K(VK_F3), ID_FIND_NEXT_STRING},
    {VCS, K(VK_F3), ID_FIND_PREVIOUS_STRING},
    {V, K(VK_F7), ID_CHECK_SYNTAX},
    {VS, K(VK_F7), ID_PERL_CRITIC},
    {VCS, K(VK_F7), ID_TIDY},
    {V, K(VK_F8), ID_NEXT_PROBLEM},
    {VS, K(VK_F8), ID_PREV_PROBLEM},
    // Find in Files and its results, Save All.
    {VCS, 'F', ID_SEARCH_FIND_IN_FILES},
    {V, K(VK_F4), ID_NEXT_RESULT},
    {VS, K(VK_F4), ID_PREV_RESULT},
    {VCS, 'S', ID_FILE_SAVE_ALL},
    // Navigation; F1 here is Help wherever no Perl view takes it first.
    {V, K(VK_F1), ID_HELP_FINDER},
    {VCS, 'O', ID_OPEN_MODULE},
    {VCS, 'G', ID_GOTO_SYMBOL},
    {VA, K(VK_LEFT), ID_NAVIGATE_BACK},
    {VA, K(VK_RIGHT), ID_NAVIGATE_FORWARD},
    // Running the program and its tests.
    {VC, K(VK_F5), ID_RUN_PROGRAM},
    {VCS, K(VK_F5), ID_RUN_TESTS},
    {VAS, K(VK_F5), ID_RUN_TESTS_FILE},
    {VS, K(VK_F5), ID_RUN_STOP},
    // The debugger.
    {V, K(VK_F5), ID_DEBUG_START},
    {V, K(VK_F10), ID_DEBUG_STEP_OVER},
    {V, K(VK_F11), ID_DEBUG_STEP_INTO},
    {VS, K(VK_F11), ID_DEBUG_STEP_OUT},
    {VC, K(VK_F10), ID_DEBUG_RUN_TO_CURSOR},
    {V, K(VK_F9), ID_DEBUG_TOGGLE_BREAKPOINT},
};

// 22901: the editor view's keys, offered before the frame's.
constexpr ACCEL kEditorKeys[] = {
    // Caret movement and line scrolling.
    {V, K(VK_LEFT), ID_CARET_LEFT},
    {VS, K(VK_LEFT), ID_CARET_LEFT_EXTEND},
    {V, K(VK_RIGHT), ID_CARET_RIGHT},
    {VS, K(VK_RIGHT), ID_CARET_RIGHT_EXTEND},
    {VC, K(VK_LEFT), ID_CARET_WORD_LEFT},
    {VCS, K(VK_LEFT), ID_CARET_WORD_LEFT_EXTEND},
    {VC, K(VK_RIGHT), ID_CARET_WORD_RIGHT},
    {VCS, K(VK_RIGHT), ID_CARET_WORD_RIGHT_EXTEND},
    {V, K(VK_UP), ID_CARET_UP},
    {VS, K(VK_UP), ID_CARET_UP_EXTEND},
    {V, K(VK_DOWN), ID_CARET_DOWN},
    {VS, K(VK_DOWN), ID_CARET_DOWN_EXTEND},
    {VC, K(VK_UP), ID_SCROLL_UP_ONE_LINE},
    {VC, K(VK_DOWN), ID_SCROLL_DOWN_ONE_LINE},
    {V, K(VK_PRIOR), ID_CARET_PAGE_UP},
    {VS, K(VK_PRIOR), ID_CARET_PAGE_UP_EXTEND},
    {V, K(VK_NEXT), ID_CARET_PAGE_DOWN},
    {VS, K(VK_NEXT), ID_CARET_PAGE_DOWN_EXTEND},
    {V, K(VK_END), ID_CARET_LINE_END},
    {VS, K(VK_END), ID_CARET_LINE_END_EXTEND},
    {V, K(VK_HOME), ID_CARET_LINE_START},
    {VS, K(VK_HOME), ID_CARET_LINE_START_EXTEND},
    {VC, K(VK_HOME), ID_CARET_TEXT_START},
    {VCS, K(VK_HOME), ID_CARET_TEXT_START_EXTEND},
    {VC, K(VK_END), ID_CARET_TEXT_END},
    {VCS, K(VK_END), ID_CARET_TEXT_END_EXTEND},
    // Numbered bookmarks: Ctrl+digit toggles, Alt+digit jumps.
    {VC, '0', ID_TOGGLE_NUMBERED_BOOKMARK_FIRST},
    {VC, '1', ID_TOGGLE_NUMBERED_BOOKMARK_FIRST + 1},
    {VC, '2', ID_TOGGLE_NUMBERED_BOOKMARK_FIRST + 2},
    {VC, '3', ID_TOGGLE_NUMBERED_BOOKMARK_FIRST + 3},
    {VC, '4', ID_TOGGLE_NUMBERED_BOOKMARK_FIRST + 4},
    {VC, '5', ID_TOGGLE_NUMBERED_BOOKMARK_FIRST + 5},
    {VC, '6', ID_TOGGLE_NUMBERED_BOOKMARK_FIRST + 6},
    {VC, '7', ID_TOGGLE_NUMBERED_BOOKMARK_FIRST + 7},
    {VC, '8', ID_TOGGLE_NUMBERED_BOOKMARK_FIRST + 8},
    {VC, '9', ID_TOGGLE_NUMBERED_BOOKMARK_FIRST + 9},
    {VA, '0', ID_GOTO_NUMBERED_BOOKMARK_FIRST},
    {VA, '1', ID_GOTO_NUMBERED_BOOKMARK_FIRST + 1},
    {VA, '2', ID_GOTO_NUMBERED_BOOKMARK_FIRST + 2},
    {VA, '3', ID_GOTO_NUMBERED_BOOKMARK_FIRST + 3},
    {VA, '4', ID_GOTO_NUMBERED_BOOKMARK_FIRST + 4},
    {VA, '5', ID_GOTO_NUMBERED_BOOKMARK_FIRST + 5},
    {VA, '6', ID_GOTO_NUMBERED_BOOKMARK_FIRST + 6},
    {VA, '7', ID_GOTO_NUMBERED_BOOKMARK_FIRST + 7},
    {VA, '8', ID_GOTO_NUMBERED_BOOKMARK_FIRST + 8},
    {VA, '9', ID_GOTO_NUMBERED_BOOKMARK_FIRST + 9},
    // Plain bookmarks.
    {VC, K(VK_F2), ID_TOGGLE_BOOKMARK},      // Toggle
    {V, K(VK_F2), ID_NEXT_BOOKMARK},         // Next
    {VS, K(VK_F2), ID_PREV_BOOKMARK},        // Previous
    {VCS, K(VK_F2), ID_CLEAR_ALL_BOOKMARKS}, // Clear all
    // Search.
    {VC, 'F', ID_EDIT_FIND},               // Find
    {V, K(VK_F3), ID_EDIT_FIND_NEXT},      // Find Next
    {VS, K(VK_F3), ID_EDIT_FIND_PREVIOUS}, // Find Previous
    {VC, 'I', ID_EDIT_FIND_BAR},           // the find bar
    {VC, 'A', ID_EDIT_SELECT_ALL},         // Select All
    // Clipboard and editing.
    {VC, 'C', ID_EDIT_COPY},
    {VC, K(VK_INSERT), ID_EDIT_COPY},
    {VC, 'X', ID_EDIT_CUT},
    {VS, K(VK_DELETE), ID_EDIT_CUT},
    {VC, 'V', ID_EDIT_PASTE},
    {VS, K(VK_INSERT), ID_EDIT_PASTE},
    {VC, 'Z', ID_EDIT_UNDO},
    {VA, K(VK_BACK), ID_EDIT_UNDO},
    {VC, 'Y', ID_EDIT_REDO},
    {V, K(VK_DELETE), ID_EDIT_DELETE},
    {V, K(VK_BACK), ID_EDIT_BACKSPACE},
    {V, K(VK_TAB), ID_EDIT_TAB},
    {VS, K(VK_TAB), ID_EDIT_UNTAB},
    {V, K(VK_INSERT), ID_EDIT_OVERWRITE},     // overwrite toggle
    {VC, 'H', ID_EDIT_REPLACE},               // Replace
    {VC, K(VK_BACK), ID_EDIT_CTRL_BACKSPACE}, // Delete Word Left
    // Edit > Lines and Edit > Text.
    {VC, kSlash, ID_EDIT_TOGGLE_COMMENT},
    {VCS, 'D', ID_EDIT_DUPLICATE_LINES},
    {VA, K(VK_UP), ID_EDIT_MOVE_LINES_UP},
    {VA, K(VK_DOWN), ID_EDIT_MOVE_LINES_DOWN},
    {VCS, 'K', ID_EDIT_DELETE_LINES},
    {VC, 'J', ID_EDIT_JOIN_LINES},
    {VC, K(VK_DELETE), ID_EDIT_DELETE_WORD_RIGHT},
    {VC, 'U', ID_EDIT_UPPER_CASE},
    {VCS, 'U', ID_EDIT_LOWER_CASE},
    {VC, K(VK_SPACE), ID_EDIT_COMPLETE_WORD},
    {VAS, K(VK_LEFT), ID_COLUMN_SELECT_LEFT},
    {VAS, K(VK_RIGHT), ID_COLUMN_SELECT_RIGHT},
    {VAS, K(VK_UP), ID_COLUMN_SELECT_UP},
    {VAS, K(VK_DOWN), ID_COLUMN_SELECT_DOWN},
    // Navigation on the name at the caret.
    {V, K(VK_F12), ID_GOTO_DEFINITION},
    {V, K(VK_F1), ID_PERL_DOCUMENTATION},
    // Folding; the bracket keys stay Match Bracket's.
    {VCA, kMinus, ID_FOLD},
    {VCA, kEquals, ID_UNFOLD},
    {VCS, kMinus, ID_FOLD_ALL},
    {VCS, kEquals, ID_UNFOLD_ALL},
};

static_assert(std::size(kEditorKeys) == 91);

constexpr AccelTable kTables[] = {
    {111, kFrameKeys, static_cast<int>(std::size(kFrameKeys))},
    {22901, kEditorKeys, static_cast<int>(std::size(kEditorKeys))},
};
} // namespace

const AccelTable* KeyTableResources(int& count)
{
    count = static_cast<int>(std::size(kTables));
    return kTables;
}
