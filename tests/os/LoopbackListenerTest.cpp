// The debugger's channel: loopback only, one connection, and only from the process it waits for.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "os/LoopbackListener.h"

namespace
{
int ConnectTo(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    return fd;
}

TEST(LoopbackListener, TakesOneConnectionAndOnlyFromTheProcessItWaitsFor)
{
    CLoopbackListener listener;
    std::string error;
    ASSERT_TRUE(listener.Listen(error)) << error;
    ASSERT_GT(listener.Port(), 0);
    // This process connects, but the listener waits for another one (pid 1): refused.
    const int stranger = ConnectTo(listener.Port());
    EXPECT_EQ(listener.Accept(1, 2000), -1);
    char c = 0;
    EXPECT_EQ(::recv(stranger, &c, 1, 0), 0) << "the stranger's connection was closed";
    ::close(stranger);
    EXPECT_TRUE(listener.IsListening());
    // From the process it waits for: taken, and nothing more is listened for.
    const int own = ConnectTo(listener.Port());
    const int accepted = listener.Accept(static_cast<int>(::getpid()), 2000);
    ASSERT_GE(accepted, 0);
    EXPECT_FALSE(listener.IsListening());
    EXPECT_EQ(::send(own, "x", 1, 0), 1);
    ::close(own);
    ::close(accepted);
}
} // namespace
