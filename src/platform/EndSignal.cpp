#include "platform/EndSignal.h"

namespace
{
IEndSignalWatch* s_pWatch = nullptr;
} // namespace

IEndSignalWatch* EndSignalWatch()
{
    return s_pWatch;
}

void SetEndSignalWatch(IEndSignalWatch* watch)
{
    s_pWatch = watch;
}
