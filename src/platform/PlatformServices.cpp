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
