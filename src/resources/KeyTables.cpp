#include "resources/KeyTables.h"

#include <iterator>

namespace
{
constexpr std::uint8_t V = FVIRTKEY;
constexpr std::uint8_t VS = FVIRTKEY | FSHIFT;
constexpr std::uint8_t VC = FVIRTKEY | FCONTROL;
constexpr std::uint8_t VCS = FVIRTKEY | FCONTROL | FSHIFT;
constexpr std::uint8_t VA = FVIRTKEY | FALT;

constexpr std::uint16_t K(int vk)
{
    return static_cast<std::uint16_t>(vk);
}

// 111: the main frame's keys.
constexpr ACCEL kFrameKeys[] = {
    {VC, 'N', 57600},          // New
    {VC, 'O', 57601},          // Open
    {VC, 'S', 57603},          // Save
    {VC, 'P', 57607},          // Print
    {VC, 'Z', 57643},          // Undo
    {VC, 'X', 57635},          // Cut
    {VC, 'C', 57634},          // Copy
    {VC, 'V', 57637},          // Paste
    {VA, K(VK_BACK), 57643},   // Undo
    {VS, K(VK_DELETE), 57635}, // Cut
    {VC, K(VK_INSERT), 57634}, // Copy
    {VS, K(VK_INSERT), 57637}, // Paste
    {V, K(VK_F6), 57680},      // Next Pane
    {VS, K(VK_F6), 57681},     // Previous Pane
};

// 22901: the editor view's keys, offered before the frame's.
constexpr ACCEL kEditorKeys[] = {
    // Caret movement and line scrolling.
    {V, K(VK_LEFT), 37100},
    {VS, K(VK_LEFT), 37101},
    {V, K(VK_RIGHT), 37102},
    {VS, K(VK_RIGHT), 37103},
    {VC, K(VK_LEFT), 37104},
    {VCS, K(VK_LEFT), 37105},
    {VC, K(VK_RIGHT), 37106},
    {VCS, K(VK_RIGHT), 37107},
    {V, K(VK_UP), 37108},
    {VS, K(VK_UP), 37109},
    {V, K(VK_DOWN), 37110},
    {VS, K(VK_DOWN), 37111},
    {VC, K(VK_UP), 37112},
    {VC, K(VK_DOWN), 37113},
    {V, K(VK_PRIOR), 37114},
    {VS, K(VK_PRIOR), 37115},
    {V, K(VK_NEXT), 37116},
    {VS, K(VK_NEXT), 37117},
    {V, K(VK_END), 37118},
    {VS, K(VK_END), 37119},
    {V, K(VK_HOME), 37120},
    {VS, K(VK_HOME), 37121},
    {VC, K(VK_HOME), 37122},
    {VCS, K(VK_HOME), 37123},
    {VC, K(VK_END), 37124},
    {VCS, K(VK_END), 37125},
    // Numbered bookmarks: Ctrl+digit toggles, Alt+digit jumps.
    {VC, '0', 37200},
    {VC, '1', 37201},
    {VC, '2', 37202},
    {VC, '3', 37203},
    {VC, '4', 37204},
    {VC, '5', 37205},
    {VC, '6', 37206},
    {VC, '7', 37207},
    {VC, '8', 37208},
    {VC, '9', 37209},
    {VA, '0', 37210},
    {VA, '1', 37211},
    {VA, '2', 37212},
    {VA, '3', 37213},
    {VA, '4', 37214},
    {VA, '5', 37215},
    {VA, '6', 37216},
    {VA, '7', 37217},
    {VA, '8', 37218},
    {VA, '9', 37219},
    // Plain bookmarks.
    {VC, K(VK_F2), 37223},  // Toggle
    {V, K(VK_F2), 37224},   // Next
    {VS, K(VK_F2), 37225},  // Previous
    {VCS, K(VK_F2), 37226}, // Clear all
    // Search.
    {VC, 'F', 57636},      // Find
    {V, K(VK_F3), 57640},  // Find Next
    {VS, K(VK_F3), 37126}, // Find Previous
    {VC, 'A', 57642},      // Select All
    // Clipboard and editing.
    {VC, 'C', 57634},
    {VC, K(VK_INSERT), 57634},
    {VC, 'X', 57635},
    {VS, K(VK_DELETE), 57635},
    {VC, 'V', 57637},
    {VS, K(VK_INSERT), 57637},
    {VC, 'Z', 57643},
    {VA, K(VK_BACK), 57643},
    {VC, 'Y', 57644},
    {V, K(VK_DELETE), 37000},
    {V, K(VK_BACK), 37001},
    {V, K(VK_TAB), 37003},
    {VS, K(VK_TAB), 37004},
    {V, K(VK_INSERT), 37005}, // overwrite toggle
    {VC, 'H', 57641},         // Replace
    {VC, K(VK_BACK), 37002},  // answered by nothing: the key does nothing
};

static_assert(std::size(kEditorKeys) == 70);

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
