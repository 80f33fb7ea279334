/*
 * Opens a TCP port on the loopback address and hands over one connection, after checking through
 * /proc that the expected process holds its other end. Listen must succeed before Accept can
 * return a socket; Port gives the number to pass on in between. Accept may be called again after a
 * -1, because a refused or absent connection leaves the listening socket open.
 */
#include "os/LoopbackListener.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

CLoopbackListener::~CLoopbackListener()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool CLoopbackListener::Listen(std::string& error)
{
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_fd < 0)
    {
        error = std::strerror(errno);
        return false;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free one; getsockname below writes the chosen number back
    // into address.
    address.sin_port = 0;
    socklen_t size = sizeof address;
    if (::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_fd, 1) != 0 ||
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
    {
        error = std::strerror(errno);
        ::close(m_fd);
        m_fd = -1;
        return false;
    }
    m_nPort = ntohs(address.sin_port);
    return true;
}

int CLoopbackListener::Accept(int pid, int waitMs)
{
    if (m_fd < 0)
        return -1;
    pollfd p{m_fd, POLLIN, 0};
    if (::poll(&p, 1, waitMs) <= 0)
        return -1;
    sockaddr_in peer{};
    socklen_t size = sizeof peer;
    const int fd =
        ::accept4(m_fd, reinterpret_cast<sockaddr*>(&peer), &size, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0)
        return -1;
    if (peer.sin_addr.s_addr != htonl(INADDR_LOOPBACK) ||
        !IsLoopbackPeerOfProcess(ntohs(peer.sin_port), pid))
    {
        ::close(fd); // someone else's: refused, and the listener waits on for the right one
        return -1;
    }
    ::close(m_fd);
    // From here IsListening is false and a further Accept returns -1 at once. The socket handed
    // over is non-blocking.
    m_fd = -1;
    return fd;
}

bool IsLoopbackPeerOfProcess(int peerPort, int pid)
{
    // The far end's socket is the one bound to 127.0.0.1:peerPort; its inode names it among
    // the process's open files.
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line); // the heading
    unsigned long inode = 0;
    while (std::getline(table, line))
    {
        char local[64] = {};
        unsigned long node = 0;
        // sl local rem st tx:rx tr:when retrnsmt uid timeout inode
        if (std::sscanf(line.c_str(), "%*s %63s %*s %*s %*s %*s %*s %*s %*s %lu", local, &node) !=
            2)
            continue;
        unsigned addr = 0, port = 0;
        if (std::sscanf(local, "%X:%X", &addr, &port) == 2 && static_cast<int>(port) == peerPort &&
            addr == htonl(INADDR_LOOPBACK))
            inode = node;
    }
    // Still 0 when no line matched, or when the matching socket no longer belongs to an open file.
    if (inode == 0)
        return false;
    const std::string want = "socket:[" + std::to_string(inode) + "]";
    const std::string folder = "/proc/" + std::to_string(pid) + "/fd";
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return false;
    bool bFound = false;
    while (dirent* entry = ::readdir(dir))
    {
        char target[128];
        const std::string link = folder + "/" + entry->d_name;
        // readlink adds no terminating NUL, so the text is built from its length. It fails for "."
        // and "..", which are folders and not links, and they drop out here.
        const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
        if (n > 0 && std::string(target, static_cast<std::size_t>(n)) == want)
        {
            bFound = true;
            break;
        }
    }
    ::closedir(dir);
    return bFound;
}
