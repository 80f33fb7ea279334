// Menus 111 (no document open), 112 (a Perl document open) and 122 (the view's context menu).

#include "platform/Resources.h"

#include <iterator>

namespace
{
constexpr MenuItemResource Cmd(const char* text, UINT id, UINT flags = 0)
{
    return {MenuItemKind::Command, text, id, flags, nullptr, 0};
}

constexpr MenuItemResource Sep()
{
    return {MenuItemKind::Separator, nullptr, 0, 0, nullptr, 0};
}

template <int N>
constexpr MenuItemResource Popup(const char* text, const MenuItemResource (&items)[N])
{
    return {MenuItemKind::Popup, text, 0, 0, items, N};
}

// One item per line, as the menu shows them.
// clang-format off

// ---- Menu 111 ----

constexpr MenuItemResource kFile111[] = {
    Cmd("&New\tCtrl+N", 57600),
    Cmd("&Open...\tCtrl+O", 57601),
    Sep(),
    Cmd("P&rint Setup...", 57606),
    Sep(),
    Cmd("Recent File", 57616, MIF_GRAYED), // the framework puts the recent-file list here
    Sep(),
    Cmd("E&xit", 57665),
};

constexpr MenuItemResource kView111[] = {
    Cmd("&Toolbar", 59392),
    Cmd("&Status Bar", 59393),
    Sep(),
};

constexpr MenuItemResource kHelp[] = {
    Cmd("&Help...", 57670),
    Cmd("&PERL Language Help...", 32780),
    Cmd("&About the Tarnel...", 57664),
};

constexpr MenuItemResource kMenu111[] = {
    Popup("&File", kFile111),
    Popup("&View", kView111),
    Popup("&Help", kHelp),
};

// ---- Menu 112 ----

constexpr MenuItemResource kFile112[] = {
    Cmd("&New\tCtrl+N", 57600),
    Cmd("&Open...\tCtrl+O", 57601),
    Cmd("&Close", 57602),
    Cmd("&Save\tCtrl+S", 57603),
    Cmd("Save &As...", 57604),
    Sep(),
    Cmd("&Print...\tCtrl+P", 57607),
    Cmd("Print Pre&view", 57609),
    Cmd("P&rint Setup...", 57606),
    Sep(),
    Cmd("Recent File", 57616, MIF_GRAYED),
    Sep(),
    Cmd("E&xit", 57665),
};

constexpr MenuItemResource kEdit112[] = {
    Cmd("&Undo\tCtrl+Z", 57643),
    Sep(),
    Cmd("Cu&t\tCtrl+X", 57635),
    Cmd("&Copy\tCtrl+C", 57634),
    Cmd("&Paste\tCtrl+V", 57637),
    Sep(),
    Cmd("Convert Line &Endings", 32805),
    Cmd("&Goto...", 32806),
    Cmd("Match Bracket\tCtrl+[]", 32818),
    Cmd("Read &Only", 32817),
    Sep(),
    Cmd("Toggle Bookmark\tCtrl+F2", 37223),
    Cmd("Next Bookmark\tF2", 37224),
    Cmd("Previous bookmark\tShift+F2", 37225),
    Cmd("Clear All Clear All Bookmarks\tCtrl+Shift+F2", 37226),
};

constexpr MenuItemResource kSearch112[] = {
    Cmd("&Find...\tCtrl+F", 57636),
    Cmd("Find &Next\tF3", 57640),
    Cmd("&Replace", 57641),
    Sep(),
    Cmd("Find Next String", 32813),
    Cmd("Find &Previous String", 32808),
};

constexpr MenuItemResource kView112[] = {
    Cmd("&Toolbar", 59392),
    Cmd("&Status Bar", 59393),
    Sep(),
    Cmd("&Workspace\tAlt+W", 102),
    Cmd("&Output\tAlt+O", 104),
    Cmd("Set &Font", 32803),
    Cmd("Set Tabs", 32804),
    Cmd("Accurate Perl Colouring", 32850),
};

constexpr MenuItemResource kWindow112[] = {
    Cmd("&Cascade", 57650),
    Cmd("&Tile", 57651),
    Cmd("&Arrange Icons", 57649),
};

constexpr MenuItemResource kMenu112[] = {
    Popup("&File", kFile112),
    Popup("&Edit", kEdit112),
    Popup("&Search", kSearch112),
    Popup("&View", kView112),
    Popup("&Window", kWindow112),
    Popup("&Help", kHelp),
};

// ---- Menu 122: one popup, shown at the mouse ----

constexpr MenuItemResource kContext122[] = {
    Cmd("Toggle Bookmark\tCtrl+F2", 37223),
    Cmd("&Goto...", 32806),
    Sep(),
    Cmd("Cu&t\tCtrl+X", 57635),
    Cmd("&Copy\tCtrl+C", 57634),
    Cmd("&Paste\tCtrl+V", 57637),
    Sep(),
    Cmd("Set &Font", 32803),
    Cmd("Set Tabs", 32804),
    Cmd("Convert Line &Endings", 32805),
};

constexpr MenuItemResource kMenu122[] = {
    Popup("Context", kContext122),
};

// clang-format on

constexpr MenuResource kMenus[] = {
    {111, kMenu111, static_cast<int>(std::size(kMenu111))},
    {112, kMenu112, static_cast<int>(std::size(kMenu112))},
    {122, kMenu122, static_cast<int>(std::size(kMenu122))},
};
} // namespace

const MenuResource* FindMenuResource(int id)
{
    for (const MenuResource& m : kMenus)
        if (m.id == id)
            return &m;
    return nullptr;
}
