#pragma once
// A menu as the program holds it: the menu bar's popups with their items, loaded from a menu
// resource and changed by the framework (recent files, the window list). The frame hands it
// to its host, which builds the real menus from it.

#include <string>
#include <vector>

#include "framework/Resources.h"
#include "platform/Types.h"

struct CMenuItem
{
    MenuItemKind kind = MenuItemKind::Command;
    std::string text; // "&Save\tCtrl+S": & before the mnemonic, the key hint after a tab
    UINT id = 0;
    UINT flags = 0;               // MIF_ bits
    int nCheck = 0;               // initial check state
    std::vector<CMenuItem> items; // a popup's items
    friend bool operator==(const CMenuItem&, const CMenuItem&) = default;
};

class CMenu
{
public:
    CMenu() = default;
    // False (and an empty menu) when the program has no menu of this id.
    bool LoadMenu(int id);
    void LoadFromResource(const MenuResource& resource);

    std::vector<CMenuItem>& Items() { return m_items; }
    const std::vector<CMenuItem>& Items() const { return m_items; }
    bool IsEmpty() const { return m_items.empty(); }
    int GetMenuId() const { return m_nId; }

    // The item with this command id anywhere in the menu, or null.
    CMenuItem* FindCommand(UINT id);
    const CMenuItem* FindCommand(UINT id) const;
    // The popup that holds the command id directly, or null.
    CMenuItem* FindPopupOf(UINT id);
    // The first submenu (a context menu's only popup), or null.
    const CMenuItem* GetSubMenu(int index) const;

    // Every command id of a popup (not of its submenus), in order.
    static std::vector<UINT> PopupCommands(const CMenuItem& popup);
    // The text shown without mnemonic marks and key hint: "&Save\tCtrl+S" -> "Save".
    static std::string PlainText(const std::string& text);

    friend bool operator==(const CMenu&, const CMenu&) = default;

private:
    int m_nId = 0;
    std::vector<CMenuItem> m_items;
};
