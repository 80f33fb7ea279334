#include "resources/StringTable.h"

#include <algorithm>
#include <iterator>

namespace
{
struct StringEntry
{
    unsigned id;
    const char* text;
};

// Sorted by id.
constexpr StringEntry kStrings[] = {
    {8615, "&Undo %s\tCtrl+Z"},
    {8616, "&Redo %s\tCtrl+Y"},
    {8617, "&Undo\tCtrl+Z"},
    {8618, "&Redo\tCtrl+Z"},
    {8619, "Unknown"},
    {8620, "Paste"},
    {8621, "Delete Selection"},
    {8622, "Cut"},
    {8623, "Delete"},
    {8624, "Typing"},
    {8625, "Backspace"},
    {8626, "Indent"},
    {8627, "Drag And Drop"},
    {8628, "Replace"},
    {8629, "Auto Indent"},
};

static_assert(std::is_sorted(std::begin(kStrings), std::end(kStrings),
                             [](const StringEntry& a, const StringEntry& b) { return a.id < b.id; }));
} // namespace

bool LoadResourceString(unsigned id, std::string& out)
{
    auto it = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                               [](const StringEntry& e, unsigned key) { return e.id < key; });
    if (it == std::end(kStrings) || it->id != id)
        return false;
    out = it->text;
    return true;
}
