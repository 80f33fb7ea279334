/*
 * Finds a key table by its id, then matches a key message against that table's entries in order;
 * the first that fits sends its command.
 */
#include "framework/Accel.h"

HACCEL LoadAccelerators(int id)
{
    int count = 0;
    const AccelTable* tables = KeyTableResources(count);
    for (int i = 0; i < count; ++i)
        if (tables[i].id == id)
            return &tables[i];
    return nullptr;
}

bool TranslateAccelerator(CWnd* wnd, HACCEL table, const MSG& msg)
{
    if (!wnd || !table)
        return false;
    const bool sys = msg.message == WM_SYSKEYDOWN;
    if (msg.message != WM_KEYDOWN && !sys && msg.message != WM_CHAR && msg.message != WM_SYSCHAR)
        return false;
    const bool isChar = msg.message == WM_CHAR || msg.message == WM_SYSCHAR;
    std::uint8_t mods = 0;
    if (GetKeyState(VK_SHIFT) < 0)
        mods |= FSHIFT;
    if (GetKeyState(VK_CONTROL) < 0)
        mods |= FCONTROL;
    // WM_SYSKEYDOWN counts as Alt held, whatever GetKeyState says.
    if (sys || GetKeyState(VK_MENU) < 0)
        mods |= FALT;
    for (int i = 0; i < table->count; ++i)
    {
        const ACCEL& a = table->entries[i];
        const bool virtKey = (a.fVirt & FVIRTKEY) != 0;
        // Key-down messages meet only FVIRTKEY entries and character messages only the others: the
        // character "p" and the key code of F1 are both 112 and must not be confused.
        if (virtKey == isChar || a.key != msg.wParam)
            continue;
        // Character entries ignore the modifiers, as the character already carries them.
        if (virtKey && (a.fVirt & (FSHIFT | FCONTROL | FALT)) != mods)
            continue;
        wnd->OnCommand(a.cmd);
        return true;
    }
    return false;
}
