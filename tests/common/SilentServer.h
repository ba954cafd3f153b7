#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zarnic::testing {

// A server on 127.0.0.1 that takes every connection and never says a word, as a stopped or hung
// one: the system completes the connections it never accepts. Port 0 picks a free port.
class SilentServer
{
public:
    explicit SilentServer(uint16_t APort = 0)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(APort);
        socklen_t len = sizeof addr;
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 ||
            ::listen(m_fd, 64) != 0 ||
            ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&addr), &len) != 0) {
            close();
            return;
        }
        m_port = ntohs(addr.sin_port);
    }
    ~SilentServer() { close(); }
    SilentServer(const SilentServer &) = delete;
    SilentServer &operator=(const SilentServer &) = delete;

    bool ok() const { return m_fd >= 0; }
    uint16_t port() const { return m_port; }

private:
    void close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

    int m_fd = -1;
    uint16_t m_port = 0;
};

// A silent server where the display "127.0.0.1:N" is served (TCP port 6000 + N) for a free N;
// null when there is none. ADisplay takes the display's name.
inline std::unique_ptr<SilentServer> SilentX11Display(std::string &ADisplay)
{
    constexpr uint16_t kFirstX11Port = 6000;
    for (uint16_t number = 100; number < 200; ++number) {
        auto server = std::make_unique<SilentServer>(kFirstX11Port + number);
        if (server->ok()) {
            ADisplay = "127.0.0.1:" + std::to_string(number);
            return server;
        }
    }
    return nullptr;
}

} // namespace zarnic::testing
