/*
 * Stores the installed help backend without owning it; null until one is set.
 */
#include "platform/HelpWindow.h"

namespace
{
IHelpWindows* s_pHelpWindows = nullptr;
} // namespace

IHelpWindows* HelpWindows()
{
    return s_pHelpWindows;
}

void SetHelpWindows(IHelpWindows* windows)
{
    s_pHelpWindows = windows;
}
