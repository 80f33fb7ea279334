#pragma once
// The signals that end a session: SIGTERM (logout, shutdown), SIGHUP (the terminal goes) and
// SIGINT (Ctrl+C). Once watched they no longer end the process at once: the backend's signal
// handler only notes one, and its event loop then calls the program's handler on the
// program's own thread, where anything may be done.

#include <functional>

using EndSignalHandler = std::function<void(int signal)>;

class IEndSignalWatch
{
public:
    IEndSignalWatch() = default;
    IEndSignalWatch(const IEndSignalWatch&) = delete;
    IEndSignalWatch& operator=(const IEndSignalWatch&) = delete;
    virtual ~IEndSignalWatch() = default;
    // From now on each of these signals calls handler; false when they cannot be watched
    // (they then end the process as before).
    virtual bool Watch(EndSignalHandler handler) = 0;
};

// The installed watch (PlatformServices), or null.
IEndSignalWatch* EndSignalWatch();
