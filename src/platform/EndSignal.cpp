/*
 * Reads the watch pointer from Services() afresh at each call; callers must check for null.
 */
#include "platform/EndSignal.h"

#include "platform/PlatformServices.h"

IEndSignalWatch* EndSignalWatch()
{
    return Services().pEndSignalWatch;
}
