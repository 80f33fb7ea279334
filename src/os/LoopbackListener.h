#pragma once
// CLoopbackListener: the private channel to a debugger the editor starts. It listens on a port
// of the loopback address only, takes one connection and only from the process it is told of
// (the connecting socket must be one of that process's open files), then listens no more.

#include <string>

class CLoopbackListener
{
public:
    CLoopbackListener() = default;
    ~CLoopbackListener();
    CLoopbackListener(const CLoopbackListener&) = delete;
    CLoopbackListener& operator=(const CLoopbackListener&) = delete;

    // Listens on 127.0.0.1 at a port the system chooses; false with the reason.
    bool Listen(std::string& error);
    int Port() const { return m_nPort; }
    // A connection from process `pid` when one waits (waiting at most waitMs): its socket,
    // which the caller then owns; -1 when none came. A connection from any other process is
    // closed at once. After the first accepted connection the listener is closed.
    int Accept(int pid, int waitMs);
    bool IsListening() const { return m_fd >= 0; }

private:
    int m_fd = -1;
    int m_nPort = 0;
};

// Whether the TCP connection whose far end is 127.0.0.1:peerPort belongs to process `pid`.
bool IsLoopbackPeerOfProcess(int peerPort, int pid);
