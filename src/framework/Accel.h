#pragma once
// Key tables (accelerators): a key with its modifiers names a command id.

#include <cstdint>

#include "framework/Wnd.h"

// fVirt bits.
constexpr std::uint8_t FVIRTKEY = 0x01; // key is a virtual key code, else a character
constexpr std::uint8_t FSHIFT = 0x04;
constexpr std::uint8_t FCONTROL = 0x08;
constexpr std::uint8_t FALT = 0x10;

struct ACCEL
{
    std::uint8_t fVirt;
    std::uint16_t key;
    std::uint16_t cmd;
};

struct AccelTable
{
    int id;
    const ACCEL* entries;
    int count;
};

using HACCEL = const AccelTable*;

// All the program's key tables; count receives their number. The program defines it, as it
// does its other resources.
const AccelTable* KeyTableResources(int& count);

// The key table resource with this id, or null.
HACCEL LoadAccelerators(int id);

// If msg is a key press that the table names, sends the command to wnd (OnCommand) and
// answers true. Shift, Control and Alt must match exactly, as read through GetKeyState.
bool TranslateAccelerator(CWnd* wnd, HACCEL table, const MSG& msg);
