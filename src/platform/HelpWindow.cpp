/*
 * Looks the service up on each call, so a newly installed set counts at once.
 */
#include "platform/HelpWindow.h"

#include "platform/PlatformServices.h"

IHelpWindows* HelpWindows()
{
    return Services().pHelpWindows;
}
