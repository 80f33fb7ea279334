#pragma once
// Watching files on disk: the backend tells when a watched file may have been changed,
// replaced (a rename over it) or removed by another program. It only reports; the program
// looks at the file itself (FileStamp.h) and decides what the change means.

#include <functional>
#include <memory>
#include <string>

// One watched path; dropping it stops the reports.
class IFileWatch
{
public:
    IFileWatch() = default;
    IFileWatch(const IFileWatch&) = delete;
    IFileWatch& operator=(const IFileWatch&) = delete;
    virtual ~IFileWatch() = default;
};

class IFileWatchService
{
public:
    IFileWatchService() = default;
    IFileWatchService(const IFileWatchService&) = delete;
    IFileWatchService& operator=(const IFileWatchService&) = delete;
    virtual ~IFileWatchService() = default;

    // Watches the file at path (absolute), and its folder, so that a file put there by a
    // rename, or one that appears after it was missing, is seen too. onChange runs on the
    // program's thread from the event loop, never inside this call, possibly more than once
    // for one change and after changes that turn out to be nothing. Null when the path cannot
    // be watched at all.
    virtual std::unique_ptr<IFileWatch> Watch(const std::string& path,
                                              std::function<void()> onChange) = 0;
    // Watches the entries of the folder at path (absolute): one made, removed, renamed in or
    // out, as onChange runs for Watch. Null when the folder cannot be watched.
    virtual std::unique_ptr<IFileWatch> WatchFolder(const std::string& path,
                                                    std::function<void()> onChange) = 0;
};

// The installed backend, or null (then nothing is watched).
IFileWatchService* FileWatchService();
