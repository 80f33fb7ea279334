/*
 * Keeps the one process-wide set of service pointers, which it does not own; installing copies a
 * whole set.
 */
#include "platform/PlatformServices.h"

namespace
{
PlatformServices s_services;
} // namespace

const PlatformServices& Services()
{
    return s_services;
}

PlatformServices InstallServices(const PlatformServices& services)
{
    const PlatformServices previous = s_services;
    s_services = services;
    return previous;
}

void WithdrawWindowSystem(const IWindowSystem* system, const IProfile* profile)
{
    // Cleared only if still in use, so a system installed since then stays.
    if (s_services.pWindowSystem == system)
        s_services.pWindowSystem = nullptr;
    if (profile && s_services.pProfile == profile)
        s_services.pProfile = nullptr;
}
