/*
 * Holds the process-wide pointer to the watching backend, without owning it.
 */
#include "platform/FileWatch.h"

namespace
{
IFileWatchService* s_pService = nullptr;
} // namespace

IFileWatchService* FileWatchService()
{
    return s_pService;
}

void SetFileWatchService(IFileWatchService* service)
{
    s_pService = service;
}
