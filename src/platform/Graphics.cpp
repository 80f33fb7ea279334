/*
 * Answers the graphics service as a reference, asserting that one is installed.
 */
#include "platform/Graphics.h"

#include <cassert>

#include "platform/PlatformServices.h"

IGraphics& Graphics()
{
    assert(Services().pGraphics && "no graphics backend installed");
    return *Services().pGraphics;
}
