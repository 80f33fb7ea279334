/*
 * Returns the file watch backend found in Services(), which may be null.
 */
#include "platform/FileWatch.h"

#include "platform/PlatformServices.h"

IFileWatchService* FileWatchService()
{
    return Services().pFileWatch;
}
