/*
 * Checks the program's built-in resources (strings, menus, key tables, toolbar, status bar,
 * dialogs, pictures) and the two help pages against expected values and against each other. The
 * helpers at the top turn raw tables into comparable forms: a flat list of menu commands, the
 * command bound to a key, a parsed key hint, a caption's mnemonic, a PNG's size. The tests use
 * them to cross-check tables that have to agree, such as a menu's key hint with the key tables or
 * the toolbar's image count with the width of its picture. kPrompts is the shared reference for
 * prompt texts, used by the string, menu and toolbar tests. No test depends on another having run,
 * so they may run alone or in any order.
 */
#include "framework/Resources.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/Accel.h"
#include "perl/PerlParser.h"
#include "resources/CommandIds.h"
#include "resources/Images.h"
#include "resources/StringTable.h"

namespace
{
// Looks a string up by id and gives back a visible marker when the lookup leaves the text alone,
// so a failed comparison prints "<missing>" instead of an empty string. The status bar test
// compares with this very marker, so the two have to change together.
std::string LoadString(unsigned id)
{
    std::string s = "<missing>";
    // The call's result is not looked at: the marker already in s tells a string that was not
    // loaded from one that was.
    LoadResourceString(id, s);
    return s;
}

// Every command item of a menu, popups walked depth first.
void CollectCommands(const MenuItemResource* items, int count,
                     std::vector<const MenuItemResource*>& out)
{
    for (int i = 0; i < count; ++i)
    {
        // Separators match neither branch and drop out. A popup adds only its contents, not
        // itself, so the order of the list is the order in which a reader meets the commands from
        // top to bottom.
        if (items[i].kind == MenuItemKind::Command)
            out.push_back(&items[i]);
        else if (items[i].kind == MenuItemKind::Popup)
            CollectCommands(items[i].items, items[i].count, out);
    }
}

// Flattens one menu into its commands. The pointers lead into the resource table itself, not to
// copies. A menu id that is not found gives an empty list, so a caller that only loops over the
// result would check nothing; EveryCommandWithAPromptHasIt asserts that the list is not empty for
// that reason.
std::vector<const MenuItemResource*> MenuCommands(int menuId)
{
    std::vector<const MenuItemResource*> out;
    const MenuResource* m = FindMenuResource(menuId);
    if (m)
        CollectCommands(m->items, m->count, out);
    return out;
}

// The command prompts as the program's users see them: status text, line feed, tooltip.
const std::map<unsigned, std::string> kPrompts = {
    {ID_VIEW_WORKSPACE, "Show or hide Workspace\nToggle Workspace"},
    {ID_VIEW_OUTPUT, "Show or hide Output\nToggle Output"},
    {ID_HELP_PERL, "Perl Language Help\nPerl Help"},
    {ID_SET_FONT, "Set Font\nSet Font"},
    {ID_SET_TABS, "Set Tabs\nSet Tabs"},
    {ID_CONVERT_LINE_ENDINGS, "Convert Line Endings\nConvert Line Endings"},
    {ID_GOTO_LINE, "Moves to specified line number\nGo To Line Number"},
    {ID_FIND_PREVIOUS_STRING, "Find Previous String\nFind Previous String"},
    {ID_FIND_NEXT_STRING, "Find Next String\nFind Next String"},
    {ID_EDIT_FIND_PREVIOUS, "Find the previous occurrence of the specified text\nFind Previous"},
    {ID_CLEAR_ALL_BOOKMARKS, "Clear All\nClear All Bookmarks"},
    {ID_FILE_NEW, "Create a new document\nNew"},
    {ID_FILE_OPEN, "Open an existing document\nOpen"},
    {ID_FILE_CLOSE, "Close the active document\nClose"},
    {ID_FILE_SAVE, "Save the active document\nSave"},
    {ID_FILE_SAVE_AS, "Save the active document with a new name\nSave As"},
    {ID_FILE_PAGE_SETUP, "Change the printing options\nPage Setup"},
    {ID_FILE_PRINT_SETUP, "Change the printer and printing options\nPrint Setup"},
    {ID_FILE_PRINT, "Print the active document\nPrint"},
    {ID_FILE_PRINT_PREVIEW, "Display full pages\nPrint Preview"},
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
    {ID_VIEW_TOOLBAR, "Show or hide the toolbar\nToggle ToolBar"},
    {ID_VIEW_STATUS_BAR, "Show or hide the status bar\nToggle StatusBar"},
};

// Loads a key table and reports a failure when there is none. It uses EXPECT because the fatal
// ASSERT macros of GoogleTest work only in functions returning void; a null handle therefore
// reaches the caller, and BoundCommand answers -1 for it.
HACCEL Table(int id)
{
    HACCEL t = LoadAccelerators(id);
    EXPECT_NE(t, nullptr) << "key table " << id;
    return t;
}

// The command a key table binds to a virtual key with exactly these modifiers, or -1.
int BoundCommand(HACCEL table, std::uint8_t mods, int vk)
{
    // A null table counts as one with no bindings. Table has already reported it, and the caller's
    // comparison then fails without reading through the pointer.
    if (!table)
        return -1;
    for (int i = 0; i < table->count; ++i)
    {
        const ACCEL& a = table->entries[i];
        // The modifier bits are masked out of fVirt and compared as a whole, so extra modifiers do
        // not match: asking for F2 with mods 0 passes over the Shift+F2 entry. Entries without
        // FVIRTKEY are ignored, since their key would not be a virtual key code. The first match
        // wins.
        if ((a.fVirt & FVIRTKEY) && (a.fVirt & (FSHIFT | FCONTROL | FALT)) == mods && a.key == vk)
            return a.cmd;
    }
    return -1;
}

// Parses a menu key hint such as "Ctrl+Shift+F2"; false for a hint that names no single key.
bool ParseKeyHint(const std::string& hint, std::uint8_t& mods, int& vk)
{
    mods = 0;
    std::string rest = hint;
    const std::pair<const char*, std::uint8_t> prefixes[] = {
        {"Ctrl+", FCONTROL}, {"Shift+", FSHIFT}, {"Alt+", FALT}};
    // Strips modifier prefixes until a whole pass finds none, so their order in the hint does not
    // matter. "Ctrl+Shift+F2" loses both in the first pass, leaving "F2" with FCONTROL | FSHIFT.
    // "Shift+Ctrl+A" needs two passes, because "Ctrl+" is tried before "Shift+" is gone.
    for (bool found = true; found;)
    {
        found = false;
        for (const auto& [text, bit] : prefixes)
            if (rest.rfind(text, 0) == 0)
            {
                mods |= bit;
                rest.erase(0, std::string(text).size());
                found = true;
            }
    }
    // Virtual key codes of the letters and digits equal their upper-case ASCII codes, so the
    // character is the code. The size test also keeps a lone "F" here as the letter, away from the
    // function keys below.
    if (rest.size() == 1 &&
        ((rest[0] >= 'A' && rest[0] <= 'Z') || (rest[0] >= '0' && rest[0] <= '9')))
    {
        vk = rest[0];
        return true;
    }
    if (rest == "]")
    {
        vk = 0xDD; // the key of ] and }
        return true;
    }
    // Keys whose hint is a sign or a word. The whole rest has to be equal, so "Up" does not match
    // a longer name that begins with it.
    const std::pair<const char*, int> named[] = {
        {"/", 0xBF},           {"-", 0xBD},            {"=", 0xBB},
        {"Up", VK_UP},         {"Down", VK_DOWN},      {"Delete", VK_DELETE},
        {"Backspace", VK_BACK}, {"Space", VK_SPACE},   {"Left", VK_LEFT},
        {"Right", VK_RIGHT}};
    for (const auto& [name, key] : named)
        if (rest == name)
        {
            vk = key;
            return true;
        }
    if (rest.size() >= 2 && rest[0] == 'F')
    {
        // The function key codes are consecutive: "F2" gives n = 2 and VK_F1 + 1, which is VK_F2.
        // Text after the F that is no number gives 0 from atoi and fails the range test, as "F13"
        // does.
        const int n = std::atoi(rest.c_str() + 1);
        if (n >= 1 && n <= 12)
        {
            vk = VK_F1 + n - 1;
            return true;
        }
    }
    return false;
}

// Width and height from a PNG file's header; false when the file is not a PNG.
bool ReadPngSize(const std::string& path, int& width, int& height)
{
    std::ifstream f(path, std::ios::binary);
    // 24 bytes reach just to the end of the height: 8 of signature, 4 of chunk length, 4 of chunk
    // type at offset 12, then width at 16 and height at 20. A shorter file fails the read, and
    // width and height keep the caller's values.
    unsigned char h[24] = {};
    if (!f.read(reinterpret_cast<char*>(h), sizeof h))
        return false;
    const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The PNG format requires IHDR as the first chunk, so the fixed offsets below hold once its
    // name is found at offset 12.
    if (!std::equal(sig, sig + 8, h) || std::string(reinterpret_cast<char*>(h + 12), 4) != "IHDR")
        return false;
    // PNG stores its integers with the highest byte first, so they are put together byte by byte,
    // whatever the byte order of the machine. The bytes 00 00 01 20 give 256 + 32 = 288.
    auto be = [&](int at)
    { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
    width = be(16);
    height = be(20);
    return true;
}

// Maps a Qt resource path to the source picture on disk, so that its size can be read without Qt.
// Dropping the first two characters turns ":/images/icon_111.png" into "images/icon_111.png"; a
// path without the ":/" prefix would lose two letters of its name.
std::string ResourceFile(const std::string& qtPath)
{
    // ":/images/NAME" is built from src/resources/images/NAME.
    return std::string(TARNEL_TEST_DATA) + "/../src/resources/" + qtPath.substr(2);
}

// The letters marked with & in a caption, lower-cased ("&&" is a literal ampersand).
char Mnemonic(const char* text)
{
    // A null text counts as a caption without a mnemonic. The result 0 stands for "none", so
    // callers can test it as a condition.
    if (!text)
        return 0;
    for (const char* p = text; *p; ++p)
        if (*p == '&')
        {
            // Stepping over the second ampersand here, with the loop stepping over the first,
            // keeps "&&" from marking the letter behind it: "A && &B" gives 'b'. An ampersand at
            // the very end marks nothing. The cast to unsigned char is needed because tolower is
            // undefined for negative values other than EOF.
            if (p[1] == '&')
                ++p;
            else if (p[1])
                return static_cast<char>(std::tolower(static_cast<unsigned char>(p[1])));
        }
    return 0;
}

// Checks one menu level and, through recursion, the levels below it. Each call has its own set of
// seen letters, so a letter may come back in another popup but not beside its equal. The path in
// where grows with each popup's raw text, ampersand included, and is both the failure message and
// the key for the allowed pairs: "112" becomes "112/&Edit". Renaming such a popup therefore means
// changing its entry in given too.
void ExpectUniqueMnemonics(const MenuItemResource* items, int count, const std::string& where)
{
    // The pairs whose texts are both given as they stand: "Cu&t" and the "&Text" popup,
    // "&Status Bar" and "&Split".
    const std::set<std::pair<std::string, char>> given = {{"112/&Edit", 't'}, {"112/&View", 's'}};
    std::set<char> seen;
    for (int i = 0; i < count; ++i)
    {
        if (items[i].kind == MenuItemKind::Popup)
            ExpectUniqueMnemonics(items[i].items, items[i].count, where + "/" + items[i].text);
        // A popup's own letter counts in the level that shows it, next to the plain commands; the
        // recursion above has dealt only with its contents.
        if (const char m = Mnemonic(items[i].text))
        {
            // The insert fails for a letter already seen, and then only a listed pair of path and
            // letter passes. The letters in given are lower case, as Mnemonic returns them.
            EXPECT_TRUE(seen.insert(m).second || given.count({where, m}))
                << where << ": '" << m << "' twice";
        }
    }
}
} // namespace

// ---- Strings ----

TEST(StringTable, HoldsEveryCommandPromptExactly)
{
    for (const auto& [id, text] : kPrompts)
        EXPECT_EQ(LoadString(id), text) << "prompt " << id;
    // Every id in the recent-file range has the same prompt, and the last id belongs to the range.
    for (unsigned id = ID_FILE_MRU_FIRST; id <= ID_FILE_MRU_LAST; ++id)
        EXPECT_EQ(LoadString(id), "Open this document") << id;
}

TEST(StringTable, HoldsTheTitlesPanesAndMessages)
{
    EXPECT_EQ(LoadString(111), "Tarnel");
    EXPECT_EQ(LoadString(57344), "Tarnel");
    EXPECT_EQ(LoadString(57345), "Ready");
    // Seven fields divided by line feeds, the first of them empty. The position of a field gives
    // its meaning, so a lost or added line feed would shift every field after it.
    EXPECT_EQ(LoadString(112), "\nPerl\nPerl\nPerl Files (*.pl;*.cgi;*.pm)\n.pl;.cgi;.pm\n"
                               "Perl.Document\nPerl Document");
    EXPECT_EQ(LoadString(IDS_FIND_NOT_FOUND), "Cannot find string \"%s\"");
    EXPECT_EQ(LoadString(ID_INDICATOR_CRLF), "UNIX");
    EXPECT_EQ(LoadString(ID_INDICATOR_POSITION), "Ln 9999, Col 9999");
    EXPECT_EQ(LoadString(ID_INDICATOR_CAPS), "CAP");
    EXPECT_EQ(LoadString(ID_INDICATOR_NUM), "NUM");
    EXPECT_EQ(LoadString(ID_INDICATOR_SCRL), "SCRL");
    EXPECT_EQ(LoadString(IDS_HELP_OPEN_ERROR), "Error %d Opening Openings File: %s");
    EXPECT_EQ(LoadString(IDS_REGISTER_CLASS_FAILED), "Failed to register window class!");
    EXPECT_EQ(LoadString(IDS_PAGE_FOOTER), "Page %d/%d");
    EXPECT_EQ(LoadString(IDS_CARET_POSITION), "Ln %d, Col %d");
    EXPECT_EQ(LoadString(8618), "&Redo\tCtrl+Y");
}

// A prompt is cut at its line feed: "Create a new document\nNew" gives the status text and "New".
// A prompt without one, such as that of the recent files, is all status text with an empty
// tooltip. For id 1 both halves have to be empty.
TEST(StringTable, SplitsPromptsIntoStatusTextAndTooltip)
{
    EXPECT_EQ(PromptStatusText(ID_FILE_NEW), "Create a new document");
    EXPECT_EQ(PromptTooltipText(ID_FILE_NEW), "New");
    EXPECT_EQ(PromptStatusText(ID_FILE_MRU_FIRST + 4), "Open this document");
    EXPECT_EQ(PromptTooltipText(ID_FILE_MRU_FIRST + 4), "");
    EXPECT_EQ(PromptStatusText(1), "");
    EXPECT_EQ(PromptTooltipText(1), "");
}

// ---- Menus ----

TEST(ResourceMenus, EveryCommandWithAPromptHasIt)
{
    for (int menu : {111, 112, 122})
    {
        const auto commands = MenuCommands(menu);
        // Without this a missing menu would pass, as the loop below would have nothing to compare.
        ASSERT_FALSE(commands.empty()) << menu;
        for (const MenuItemResource* item : commands)
        {
            auto it = kPrompts.find(item->id);
            // kPrompts does not cover every command. One that it lacks is passed over here rather
            // than reported.
            if (it != kPrompts.end())
            {
                EXPECT_EQ(LoadString(item->id), it->second) << "menu " << menu << " " << item->text;
            }
        }
    }
}

// Pins the layout of the three menus by position. An item added to, removed from or moved within
// the checked popups has to be followed here, since the indexes and counts are literal.
TEST(ResourceMenus, PopupsAndItemsComeInTheirOrder)
{
    const MenuResource* m112 = FindMenuResource(112);
    ASSERT_NE(m112, nullptr);
    std::vector<std::string> bar;
    for (int i = 0; i < m112->count; ++i)
        bar.push_back(m112->items[i].text);
    EXPECT_EQ(bar, (std::vector<std::string>{"&File", "&Edit", "&Search", "&View", "&Tools",
                                             "&Window", "&Help"}));

    const MenuItemResource& edit = m112->items[1];
    // Fatal on purpose: the checks below index up to 17, the last of 18 entries.
    ASSERT_EQ(edit.count, 18);
    EXPECT_EQ(edit.items[1].kind, MenuItemKind::Separator);
    // The line and text commands, in two popups after the clipboard's items.
    EXPECT_EQ(edit.items[5].kind, MenuItemKind::Separator);
    EXPECT_STREQ(edit.items[6].text, "&Lines");
    EXPECT_EQ(edit.items[6].kind, MenuItemKind::Popup);
    EXPECT_STREQ(edit.items[7].text, "&Text");
    EXPECT_EQ(edit.items[7].kind, MenuItemKind::Popup);
    EXPECT_EQ(edit.items[8].kind, MenuItemKind::Separator);
    EXPECT_STREQ(edit.items[11].text, "Match Bracket\tCtrl+]");
    EXPECT_STREQ(edit.items[16].text, "Previous Bookmark\tShift+F2");
    EXPECT_STREQ(edit.items[17].text, "Clear All Bookmarks\tCtrl+Shift+F2");
    EXPECT_EQ(edit.items[17].id, ID_CLEAR_ALL_BOOKMARKS);

    const MenuResource* m122 = FindMenuResource(122);
    ASSERT_NE(m122, nullptr);
    ASSERT_EQ(m122->count, 1);
    std::vector<UINT> ids;
    for (int i = 0; i < m122->items[0].count; ++i)
        ids.push_back(m122->items[0].items[i].id); // separators carry 0
    EXPECT_EQ(ids, (std::vector<UINT>{ID_GOTO_DEFINITION, ID_OPEN_MODULE, ID_PERL_DOCUMENTATION, 0,
                                      ID_TOGGLE_BOOKMARK, ID_DEBUG_TOGGLE_BREAKPOINT,
                                      ID_DEBUG_BREAKPOINT_CONDITION, ID_GOTO_LINE, 0, ID_EDIT_CUT,
                                      ID_EDIT_COPY, ID_EDIT_PASTE, 0, ID_SET_FONT, ID_SET_TABS,
                                      ID_CONVERT_LINE_ENDINGS}));

    const MenuResource* m111 = FindMenuResource(111);
    ASSERT_NE(m111, nullptr);
    ASSERT_EQ(m111->count, 4);
    const MenuItemResource& recent = m111->items[0].items[6];
    EXPECT_STREQ(recent.text, "Recent File");
    EXPECT_EQ(recent.id, ID_FILE_MRU_FIRST);
    // In menu 111 the entry carries the first recent-file id and is grayed as it stands in the
    // resource.
    EXPECT_TRUE(recent.flags & MIF_GRAYED);
    // An unknown id gives null, which MenuCommands turns into an empty list.
    EXPECT_EQ(FindMenuResource(999), nullptr);
}

// Ties what a menu promises to what the keys do. The text after the tab is parsed into modifiers
// and a key, the key is looked up, and the command found has to be the item's own. "Clear All
// Bookmarks\tCtrl+Shift+F2" parses to FCONTROL | FSHIFT with VK_F2, which table 22901 binds to
// ID_CLEAR_ALL_BOOKMARKS.
TEST(ResourceMenus, KeyHintsMatchTheKeyTables)
{
    // Items whose hint names no key of the program: no binding exists for them.
    const std::set<UINT> unbound = {};
    HACCEL frame = Table(111);
    HACCEL editor = Table(22901);
    for (int menu : {111, 112, 122})
        for (const MenuItemResource* item : MenuCommands(menu))
        {
            const std::string text = item->text;
            const auto tab = text.find('\t');
            // Items without a tab show no key and have nothing to check. The unbound set is empty,
            // so at present every hint has to be a working key.
            if (tab == std::string::npos || unbound.count(item->id))
                continue;
            std::uint8_t mods = 0;
            int vk = 0;
            ASSERT_TRUE(ParseKeyHint(text.substr(tab + 1), mods, vk)) << text;
            // The editor's table is asked first and the frame's only when it has no binding, so
            // the editor wins where both bind a key. F1 is such a key: ID_PERL_DOCUMENTATION in
            // 22901 and ID_HELP_FINDER in 111, so an item with the hint "F1" has to be the former.
            const int cmd = BoundCommand(editor, mods, vk) >= 0 ? BoundCommand(editor, mods, vk)
                                                                : BoundCommand(frame, mods, vk);
            EXPECT_EQ(cmd, static_cast<int>(item->id)) << "menu " << menu << " " << text;
        }
}

TEST(ResourceMenus, MnemonicsAreUniqueWithinEachMenu)
{
    for (int menu : {111, 112, 122})
    {
        const MenuResource* m = FindMenuResource(menu);
        ASSERT_NE(m, nullptr);
        // The menu's number starts the path that the allowed pairs are matched against.
        ExpectUniqueMnemonics(m->items, m->count, std::to_string(menu));
    }
}

// ---- Key tables ----

TEST(KeyTables, HaveTheirEntriesOnceEach)
{
    // The totals are literal, so adding or removing a binding means changing the number here as
    // well.
    for (auto [id, expected] : {std::pair{22901, 91}, std::pair{111, 51}})
    {
        HACCEL t = Table(id);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->count, expected) << id;
        std::set<std::pair<int, int>> keys;
        for (int i = 0; i < t->count; ++i)
        {
            const ACCEL& a = t->entries[i];
            EXPECT_TRUE(a.fVirt & FVIRTKEY) << id << " entry " << i;
            // The pair of flags and key has to be new, so F2 and Shift+F2 are two keys but a
            // second plain F2 is an error. BoundCommand stops at the first match, so a repeated
            // entry would never be found by it.
            EXPECT_TRUE(keys.insert({a.fVirt, a.key}).second)
                << id << ": key " << a.key << " with modifiers " << int(a.fVirt) << " twice";
        }
    }
}

// Samples the bindings of both tables. It adds what the count and uniqueness checks cannot see:
// that a key leads to the right command.
TEST(KeyTables, BindTheKeysToTheirCommands)
{
    struct Case
    {
        int table;
        std::uint8_t mods;
        int vk;
        // An expected -1 says that the table must leave the key unbound, as 111 must for Ctrl+F,
        // which 22901 binds to ID_EDIT_FIND.
        int cmd;
    };
    // The numbered bookmark commands are expected to follow the digits: '9' has to give the first
    // id plus 9, '7' the first plus 7. This holds only while those ids stay consecutive.
    const Case cases[] = {
        {22901, 0, VK_LEFT, ID_CARET_LEFT},
        {22901, FSHIFT, VK_RIGHT, ID_CARET_RIGHT_EXTEND},
        {22901, FCONTROL | FSHIFT, VK_LEFT, ID_CARET_WORD_LEFT_EXTEND},
        {22901, FCONTROL, VK_UP, ID_SCROLL_UP_ONE_LINE},
        {22901, FCONTROL, VK_DOWN, ID_SCROLL_DOWN_ONE_LINE},
        {22901, FSHIFT, VK_PRIOR, ID_CARET_PAGE_UP_EXTEND},
        {22901, FSHIFT, VK_NEXT, ID_CARET_PAGE_DOWN_EXTEND},
        {22901, FCONTROL | FSHIFT, VK_HOME, ID_CARET_TEXT_START_EXTEND},
        {22901, FCONTROL | FSHIFT, VK_END, ID_CARET_TEXT_END_EXTEND},
        {22901, FCONTROL, '0', ID_TOGGLE_NUMBERED_BOOKMARK_FIRST},
        {22901, FCONTROL, '9', ID_TOGGLE_NUMBERED_BOOKMARK_FIRST + 9},
        {22901, FALT, '0', ID_GOTO_NUMBERED_BOOKMARK_FIRST},
        {22901, FALT, '7', ID_GOTO_NUMBERED_BOOKMARK_FIRST + 7},
        {22901, FCONTROL, VK_F2, ID_TOGGLE_BOOKMARK},
        {22901, 0, VK_F2, ID_NEXT_BOOKMARK},
        {22901, FSHIFT, VK_F2, ID_PREV_BOOKMARK},
        {22901, FCONTROL | FSHIFT, VK_F2, ID_CLEAR_ALL_BOOKMARKS},
        {22901, FCONTROL, 'F', ID_EDIT_FIND},
        {22901, 0, VK_F3, ID_EDIT_FIND_NEXT},
        {22901, FSHIFT, VK_F3, ID_EDIT_FIND_PREVIOUS},
        {22901, FCONTROL, 'A', ID_EDIT_SELECT_ALL},
        {22901, FCONTROL, VK_INSERT, ID_EDIT_COPY},
        {22901, FSHIFT, VK_DELETE, ID_EDIT_CUT},
        {22901, FSHIFT, VK_INSERT, ID_EDIT_PASTE},
        {22901, FALT, VK_BACK, ID_EDIT_UNDO},
        {22901, FCONTROL, 'Y', ID_EDIT_REDO},
        {22901, 0, VK_DELETE, ID_EDIT_DELETE},
        {22901, 0, VK_BACK, ID_EDIT_BACKSPACE},
        {22901, FCONTROL, VK_BACK, ID_EDIT_CTRL_BACKSPACE},
        {22901, 0, VK_TAB, ID_EDIT_TAB},
        {22901, FSHIFT, VK_TAB, ID_EDIT_UNTAB},
        {22901, 0, VK_INSERT, ID_EDIT_OVERWRITE},
        {22901, FCONTROL, 'H', ID_EDIT_REPLACE},
        {22901, FCONTROL | FALT, VK_LEFT, -1},
        {111, FCONTROL, 'S', ID_FILE_SAVE},
        {111, FCONTROL, 'P', ID_FILE_PRINT},
        {111, 0, VK_F6, ID_NEXT_PANE},
        {111, FSHIFT, VK_F6, ID_PREV_PANE},
        {111, FALT, VK_BACK, ID_EDIT_UNDO},
        {111, FCONTROL, 'F', -1},
        {111, FCONTROL, 'W', ID_FILE_CLOSE},
        {111, FCONTROL, VK_F4, ID_FILE_CLOSE},
        {111, FCONTROL, 'G', ID_GOTO_LINE},
        {22901, 0, VK_F12, ID_GOTO_DEFINITION},
        {22901, 0, VK_F1, ID_PERL_DOCUMENTATION},
        {111, 0, VK_F1, ID_HELP_FINDER},
        {111, FCONTROL | FSHIFT, 'O', ID_OPEN_MODULE},
        {111, FCONTROL | FSHIFT, 'G', ID_GOTO_SYMBOL},
        {111, FALT, VK_LEFT, ID_NAVIGATE_BACK},
        {111, FALT, VK_RIGHT, ID_NAVIGATE_FORWARD},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BoundCommand(Table(c.table), c.mods, c.vk), c.cmd)
            << c.table << ": key " << c.vk << " with modifiers " << int(c.mods);
}

// ---- Toolbar and status bar ----

TEST(ResourceToolbar, ButtonsImagesAndTooltipsAgree)
{
    const ToolbarResource* tb = FindToolbarResource(111);
    ASSERT_NE(tb, nullptr);
    ASSERT_EQ(tb->count, 27);
    // 27 entries but 20 images: separators take no place in the picture, while the blank button
    // does. Entry 3, the blank, has image 3; entry 4, a separator, gives -1; entry 5 goes on with
    // image 4. The last entry, 26, has the last image, 19, and index 27 is past the end and gives
    // -1.
    EXPECT_EQ(ToolbarImageCount(*tb), 20);
    EXPECT_EQ(tb->buttons[3], ID_BLANK_BUTTON);
    EXPECT_EQ(tb->buttons[4], ID_SEPARATOR);
    EXPECT_EQ(tb->buttons[26], ID_APP_ABOUT);
    EXPECT_EQ(ToolbarImageIndex(*tb, 0), 0);
    EXPECT_EQ(ToolbarImageIndex(*tb, 4), -1);
    EXPECT_EQ(ToolbarImageIndex(*tb, 5), 4);
    EXPECT_EQ(ToolbarImageIndex(*tb, 26), 19);
    EXPECT_EQ(ToolbarImageIndex(*tb, 27), -1);

    int width = 0, height = 0;
    ASSERT_TRUE(ReadPngSize(ResourceFile(tb->imagePath), width, height)) << tb->imagePath;
    EXPECT_EQ(height, tb->buttonHeight);
    // The images lie side by side in one row, so the picture is exactly 20 button widths wide and
    // one button high. A new button needs its image added at the matching place, or the later
    // buttons would show the wrong ones.
    EXPECT_EQ(width, ToolbarImageCount(*tb) * tb->buttonWidth);

    for (int i = 0; i < tb->count; ++i)
    {
        const UINT id = tb->buttons[i];
        // Neither of these stands for a command, so no tooltip is asked of them.
        if (id == ID_SEPARATOR || id == ID_BLANK_BUTTON)
            continue;
        EXPECT_FALSE(PromptTooltipText(id).empty()) << "button " << id << " has no tooltip";
        auto it = kPrompts.find(id);
        if (it != kPrompts.end())
        {
            EXPECT_EQ(LoadString(id), it->second) << id;
        }
    }
}

TEST(ResourceToolbar, StatusBarPanesHaveTheirTexts)
{
    const StatusBarResource& sb = MainStatusBarResource();
    // Fatal because the loop indexes the expected array, which has eight entries.
    ASSERT_EQ(sb.count, 8);
    const UINT expected[] = {ID_SEPARATOR,          ID_INDICATOR_CRLF,     ID_INDICATOR_POSITION,
                             ID_INDICATOR_ENCODING, ID_INDICATOR_PROBLEMS, ID_INDICATOR_CAPS,
                             ID_INDICATOR_NUM,      ID_INDICATOR_SCRL};
    for (int i = 0; i < sb.count; ++i)
    {
        EXPECT_EQ(sb.indicators[i], expected[i]);
        // The first pane is a separator and has no text of its own to look up; the others need a
        // string, shown by LoadString not returning its marker.
        if (sb.indicators[i] != ID_SEPARATOR)
        {
            EXPECT_NE(LoadString(sb.indicators[i]), "<missing>") << sb.indicators[i];
        }
    }
}

// ---- Pictures ----

TEST(ResourcePictures, HaveTheirSizes)
{
    struct Case
    {
        const char* name;
        int width, height;
    };
    // The margin pictures are checked against the constants of the code that cuts them up:
    // bitmap_22902.png is a row of kMarginImageCount square images. Changing a constant without
    // redrawing the picture, or the other way round, fails here. The rest are compared with plain
    // numbers.
    const Case cases[] = {
        {"bitmap_22902.png", kMarginImageCount * kMarginImageSize, kMarginImageSize},
        {"cursor_22900.png", kMarginCursorSize, kMarginCursorSize},
        {"bitmap_131.png", 72, 72},
        {"bitmap_132.png", 36, 36},
        {"bitmap_136.png", 288, 123},
        {"icon_111.png", 256, 256},
    };
    for (const Case& c : cases)
    {
        int w = 0, h = 0;
        ASSERT_TRUE(ReadPngSize(ResourceFile(std::string(":/images/") + c.name), w, h)) << c.name;
        EXPECT_EQ(w, c.width) << c.name;
        EXPECT_EQ(h, c.height) << c.name;
    }
}

// ---- Dialogs ----

TEST(ResourceDialogs, ControlsAreUniqueInsideAndGroupedRight)
{
    // Rules that hold for each dialog whatever it contains: ids and mnemonics are unique, controls
    // lie inside, radio groups are closed off, and there is one default button. A new dialog gets
    // these checks by having its id added to this list.
    for (int id : {100, 121, 130, 1010, 8601, 8602, 38701})
    {
        const DialogTemplate* d = FindDialogTemplate(id);
        ASSERT_NE(d, nullptr) << id;
        std::set<int> ids;
        std::set<char> mnemonics;
        for (int i = 0; i < d->count; ++i)
        {
            const DialogControlTemplate& c = d->controls[i];
            // Controls may share kDialogStaticId, so it is left out of the uniqueness check.
            if (c.id != kDialogStaticId)
            {
                EXPECT_TRUE(ids.insert(c.id).second) << id << ": control " << c.id << " twice";
            }
            // Mnemonics are compared over the whole dialog, not per group, because all its
            // controls are open to Alt at the same time.
            if (const char m = Mnemonic(c.text))
            {
                EXPECT_TRUE(mnemonics.insert(m).second) << id << ": mnemonic '" << m << "' twice";
            }
            EXPECT_GE(c.x, 0);
            EXPECT_GE(c.y, 0);
            // Touching the edge is allowed. In dialog 8602 the "Wh&ole file" control ends at 102 +
            // 58 = 160 of 230 across and at 66 + 10 = 76 of 96 down.
            EXPECT_LE(c.x + c.cx, d->cx) << id << ": control " << i << " sticks out right";
            EXPECT_LE(c.y + c.cy, d->cy) << id << ": control " << i << " sticks out below";
            // A radio group is the run of radio buttons from a group start; whatever follows
            // the run must start a group of its own, or it would join the radio group.
            if (c.kind == DialogControlKind::AutoRadio && i > 0 &&
                d->controls[i - 1].kind != DialogControlKind::AutoRadio)
            {
                EXPECT_TRUE(c.style & DCS_GROUP) << id << ": radio " << c.id << " starts no group";
            }
            if (c.kind != DialogControlKind::AutoRadio && i > 0 &&
                d->controls[i - 1].kind == DialogControlKind::AutoRadio)
            {
                EXPECT_TRUE(c.style & DCS_GROUP)
                    << id << ": control " << i << " joins a radio group";
            }
        }
        // Each comparison adds 0 or 1. Exactly one default button is asked for, so that Enter has
        // one clear meaning.
        int defaults = 0;
        for (int i = 0; i < d->count; ++i)
            defaults += d->controls[i].kind == DialogControlKind::DefaultButton;
        EXPECT_EQ(defaults, 1) << id;
    }
    EXPECT_EQ(FindDialogTemplate(101), nullptr);
}

// Pins chosen texts, ids and positions, where the test before checks only general rules. Controls
// are mostly found by id, so reordering them is harmless except where an index is used.
TEST(ResourceDialogs, CarryTheirTextsIdsAndPlaces)
{
    const DialogTemplate* replace = FindDialogTemplate(8602);
    ASSERT_NE(replace, nullptr);
    EXPECT_STREQ(replace->caption, "Replace");
    EXPECT_STREQ(replace->fontName, "MS Shell Dlg");
    EXPECT_EQ(replace->fontSize, 8);
    EXPECT_EQ(replace->x, 36);
    EXPECT_EQ(replace->y, 44);
    EXPECT_EQ(replace->cx, 230);
    EXPECT_EQ(replace->cy, 96);
    ASSERT_EQ(replace->count, 14);
    const DialogControlTemplate* scope = FindDialogControl(*replace, 8614);
    ASSERT_NE(scope, nullptr);
    EXPECT_STREQ(scope->text, "Wh&ole file");
    EXPECT_EQ(scope->x, 102);
    EXPECT_EQ(scope->y, 66);
    EXPECT_EQ(scope->cx, 58);
    EXPECT_EQ(scope->cy, 10);
    EXPECT_EQ(FindDialogControl(*replace, 8610)->kind, DialogControlKind::DefaultButton);
    EXPECT_EQ(FindDialogControl(*replace, kDialogOkId), nullptr); // no OK button
    // This id may belong to several controls, so a search for it has to find none rather than pick
    // one.
    EXPECT_EQ(FindDialogControl(*replace, kDialogStaticId), nullptr);

    const DialogTemplate* find = FindDialogTemplate(8601);
    ASSERT_NE(find, nullptr);
    EXPECT_STREQ(find->caption, "Find");
    EXPECT_EQ(find->cx, 236);
    EXPECT_EQ(find->cy, 76);
    // Both dialogs: the pattern box, Alt+X.
    for (const DialogTemplate* d : {find, replace})
    {
        const DialogControlTemplate* regex = FindDialogControl(*d, 38410);
        ASSERT_NE(regex, nullptr);
        EXPECT_STREQ(regex->text, "Regular e&xpression");
        EXPECT_EQ(regex->kind, DialogControlKind::CheckBox);
    }
    EXPECT_STREQ(FindDialogControl(*find, kDialogOkId)->text, "&Find Next");
    EXPECT_STREQ(FindDialogControl(*find, 8611)->text, "&Up");
    EXPECT_TRUE(FindDialogControl(*find, 8611)->style & DCS_GROUP);

    const DialogTemplate* about = FindDialogTemplate(100);
    ASSERT_NE(about, nullptr);
    EXPECT_STREQ(about->fontName, "MS Sans Serif");
    EXPECT_EQ(about->cx, 236);
    EXPECT_EQ(about->cy, 119);
    EXPECT_STREQ(FindDialogControl(*about, 1007)->text, "<Version>");
    EXPECT_STREQ(FindDialogControl(*about, 1000)->text, "Tarnel Help");
    EXPECT_EQ(FindDialogControl(*about, 1002), nullptr);
    // Looked up by index, so the picture has to stay the seventh control of the dialog. The image
    // number 132 is also the one in bitmap_132.png, whose size ResourcePictures checks.
    EXPECT_EQ(about->controls[6].kind, DialogControlKind::Bitmap);
    EXPECT_EQ(about->controls[6].imageId, 132);

    const DialogTemplate* lineEndings = FindDialogTemplate(121);
    ASSERT_NE(lineEndings, nullptr);
    EXPECT_STREQ(lineEndings->caption, "Line Endings");
    EXPECT_STREQ(FindDialogControl(*lineEndings, 1008)->text, "Windows (DOS)");
    EXPECT_STREQ(FindDialogControl(*lineEndings, 1009)->text, "UNIX");
    EXPECT_STREQ(FindDialogControl(*lineEndings, 1010)->text, "MAC");

    // What the two dialogs that ask for one number have in common: a label as the first control, a
    // numeric edit box and a Cancel button. Only these four values differ.
    struct NumberBox
    {
        int dialog;
        const char* caption;
        const char* label;
        int edit;
    };
    for (const NumberBox& n : {NumberBox{130, "Go To", "Enter Line Number:", 1000},
                               NumberBox{1010, "Set Tab Stops", "&Tab Stops:", 1004}})
    {
        const DialogTemplate* d = FindDialogTemplate(n.dialog);
        ASSERT_NE(d, nullptr);
        EXPECT_STREQ(d->caption, n.caption);
        EXPECT_STREQ(d->controls[0].text, n.label);
        const DialogControlTemplate* edit = FindDialogControl(*d, n.edit);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->kind, DialogControlKind::Edit);
        EXPECT_TRUE(edit->style & DCS_NUMBER);
        ASSERT_NE(FindDialogControl(*d, kDialogCancelId), nullptr);
    }
}

// ---- Help files ----

TEST(ResourceHelp, PerlHelpExplainsEveryKeyword)
{
    std::ifstream f(std::string(TARNEL_TEST_DATA) + "/../help/perlhelp.html");
    ASSERT_TRUE(f) << "help/perlhelp.html";
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function named html instead of reading the file.
    const std::string html((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    for (int i = 0; i < PerlKeywordCount; ++i)
    {
        // The closing quote is part of the search text, so a keyword is not taken as explained
        // because a longer one begins with it: id="kw-s" is not found in id="kw-sub".
        const std::string entry = std::string("id=\"kw-") + PerlKeywordTable[i] + "\"";
        EXPECT_NE(html.find(entry), std::string::npos) << PerlKeywordTable[i];
    }
}

TEST(ResourceHelp, GuideLinksResolveAndEveryMenuItemIsDescribed)
{
    std::ifstream f(std::string(TARNEL_TEST_DATA) + "/../help/help.html");
    ASSERT_TRUE(f) << "help/help.html";
    const std::string html((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // Every link to a section of the page names a section that is there.
    for (std::size_t at = html.find("href=\"#"); at != std::string::npos;
         at = html.find("href=\"#", at + 1))
    {
        // The searched text href="# is 7 characters long, so start is the first letter of the
        // section's name and the name runs up to the next quote. With a match at 100 and the name
        // "menus", start is 107, the quote is at 112, and 5 characters are taken.
        const std::size_t start = at + 7;
        const std::string id = html.substr(start, html.find('"', start) - start);
        EXPECT_NE(html.find("id=\"" + id + "\""), std::string::npos) << "#" << id;
    }
    // Each item of the document menu is named in the guide, as the menu shows it.
    const MenuResource* menu = FindMenuResource(112);
    ASSERT_NE(menu, nullptr);
    // Collects the entries directly under each popup of the menu bar. A nested popup such as
    // "&Lines" is collected as one entry and passed over below by its kind; its own items are not
    // gathered here.
    std::vector<const MenuItemResource*> items;
    for (int i = 0; i < menu->count; ++i)
        for (int j = 0; j < menu->items[i].count; ++j)
            items.push_back(&menu->items[i].items[j]);
    for (const MenuItemResource* item : items)
    {
        if (item->kind != MenuItemKind::Command || item->id == ID_FILE_MRU_FIRST)
            continue;
        std::string text;
        // Takes the caption without ampersands and stops at the tab, so "Cu&t" becomes "Cut" and
        // "Match Bracket\tCtrl+]" becomes "Match Bracket". The guide has to contain that text
        // letter for letter, in the same case.
        for (const char* c = item->text; *c && *c != '\t'; ++c)
            if (*c != '&')
                text += *c;
        EXPECT_NE(html.find(text), std::string::npos) << text;
    }
}

TEST(ResourceMenus, OneIdNamesOneCommandInEveryMenu)
{
    // Two commands given one number by mistake would run each other's handler.
    std::map<UINT, std::string> names;
    // A std::function rather than auto, because the lambda calls itself by name and needs a type
    // that is known before its body. It captures by reference, so all the calls fill the same
    // names map.
    std::function<void(const MenuItemResource*, int)> walk =
        [&](const MenuItemResource* items, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            const MenuItemResource& item = items[i];
            if (item.kind == MenuItemKind::Popup)
                walk(item.items, item.count);
            if (item.kind != MenuItemKind::Command)
                continue;
            std::string name;
            // Ampersands and key hints are cut off before comparing, so one command may have
            // another mnemonic or hint in another menu, but not another wording.
            for (const char* c = item.text; *c && *c != '\t'; ++c)
                if (*c != '&')
                    name += *c;
            // emplace does not replace an entry, so the first name met for an id stays the
            // reference and a later one has to equal it. Since the map lives across all three
            // menus, a clash between two menus shows up as well as one within a menu. Two ids
            // sharing one name are not reported.
            const auto [it, added] = names.emplace(item.id, name);
            EXPECT_TRUE(added || it->second == name)
                << item.id << ": \"" << it->second << "\" and \"" << name << "\"";
        }
    };
    for (int id : {111, 112, 122})
    {
        const MenuResource* menu = FindMenuResource(id);
        ASSERT_NE(menu, nullptr) << id;
        walk(menu->items, menu->count);
    }
}
