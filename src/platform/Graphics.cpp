/*
 * Keeps an unowned pointer to the installed backend; SetGraphics must run before Graphics.
 */
#include "platform/Graphics.h"

#include <cassert>

namespace
{
IGraphics* s_pGraphics = nullptr;
}

IGraphics& Graphics()
{
    assert(s_pGraphics && "no graphics backend installed");
    return *s_pGraphics;
}

void SetGraphics(IGraphics* graphics) { s_pGraphics = graphics; }
