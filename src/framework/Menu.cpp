/*
 * Builds a tree of menu items from a resource and searches it. LoadMenu looks the resource up and
 * hands it to LoadFromResource, which copies each entry through the recursive FromResource, so a
 * popup owns its children. The searches walk that tree depth first and return pointers into its
 * vectors, so adding or removing items can leave such a pointer dangling.
 */
#include "framework/Menu.h"

namespace
{
CMenuItem FromResource(const MenuItemResource& r)
{
    CMenuItem item;
    item.kind = r.kind;
    item.text = r.text ? r.text : "";
    item.id = r.id;
    item.flags = r.flags;
    // A null item table counts as empty, whatever count says.
    for (int i = 0; i < r.count && r.items; ++i)
        item.items.push_back(FromResource(r.items[i]));
    return item;
}

// When an id occurs twice, the first match in depth-first order wins. A popup's own id is not
// compared.
template <class Item> Item* FindIn(std::vector<Item>& items, UINT id)
{
    for (Item& item : items)
    {
        if (item.kind == MenuItemKind::Command && item.id == id)
            return &item;
        if (item.kind == MenuItemKind::Popup)
            if (Item* found = FindIn(item.items, id))
                return found;
    }
    return nullptr;
}

CMenuItem* FindPopupIn(std::vector<CMenuItem>& items, UINT id)
{
    for (CMenuItem& item : items)
    {
        if (item.kind != MenuItemKind::Popup)
            continue;
        // Direct children come before nested popups, so the result is the popup that holds the
        // command itself. A command at the top level has no popup and gives null.
        for (const CMenuItem& child : item.items)
            if (child.kind == MenuItemKind::Command && child.id == id)
                return &item;
        if (CMenuItem* found = FindPopupIn(item.items, id))
            return found;
    }
    return nullptr;
}
} // namespace

bool CMenu::LoadMenu(int id)
{
    // Cleared before the lookup, so a failed load keeps nothing of the previous menu.
    m_items.clear();
    m_nId = 0;
    const MenuResource* resource = FindMenuResource(id);
    if (!resource)
        return false;
    LoadFromResource(*resource);
    return true;
}

void CMenu::LoadFromResource(const MenuResource& resource)
{
    m_nId = resource.id;
    m_items.clear();
    for (int i = 0; i < resource.count && resource.items; ++i)
        m_items.push_back(FromResource(resource.items[i]));
}

CMenuItem* CMenu::FindCommand(UINT id)
{
    return FindIn(m_items, id);
}

const CMenuItem* CMenu::FindCommand(UINT id) const
{
    return FindIn(const_cast<std::vector<CMenuItem>&>(m_items), id);
}

CMenuItem* CMenu::FindPopupOf(UINT id)
{
    return FindPopupIn(m_items, id);
}

const CMenuItem* CMenu::GetSubMenu(int index) const
{
    int n = 0;
    // The && stops before n++ for other kinds, so index counts popups alone: in popup, command,
    // popup, index 1 is the third item.
    for (const CMenuItem& item : m_items)
        if (item.kind == MenuItemKind::Popup && n++ == index)
            return &item;
    return nullptr;
}

std::vector<UINT> CMenu::PopupCommands(const CMenuItem& popup)
{
    std::vector<UINT> ids;
    for (const CMenuItem& item : popup.items)
        if (item.kind == MenuItemKind::Command)
            ids.push_back(item.id);
    return ids;
}

std::string CMenu::PlainText(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c == '\t')
            break;
        if (c == '&')
        {
            // "&&" shows one ampersand; a single one only marks the mnemonic.
            if (i + 1 < text.size() && text[i + 1] == '&')
            {
                out += '&';
                // Steps over the second ampersand, which would otherwise be read as a mark of its
                // own: "A&&B" gives "A&B".
                ++i;
            }
            continue;
        }
        out += c;
    }
    return out;
}
