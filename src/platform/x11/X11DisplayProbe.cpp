#include "platform/x11/X11DisplayProbe.h"

#include "base/BoundedCall.h"
#include "platform/posix/LocalSocketProbe.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <xcb/xcb.h>

namespace zarnic::x11 {

namespace {

// The name's parts as xcb reads them; false when it is no display name.
bool parseName(const std::string &name, std::string &host, int &display, int &screen)
{
    char *parsedHost = nullptr;
    if (!xcb_parse_display(name.empty() ? nullptr : name.c_str(), &parsedHost, &display, &screen))
        return false;
    host = parsedHost;
    std::free(parsedHost);
    return true;
}

int32_t screensOf(const std::string &host, int display)
{
    xcb_connection_t *connection =
        xcb_connect((host + ":" + std::to_string(display)).c_str(), nullptr);
    const int32_t screens = xcb_connection_has_error(connection)
                                ? 0
                                : xcb_setup_roots_length(xcb_get_setup(connection));
    xcb_disconnect(connection);
    return screens;
}

TXDisplayReply ask(const std::string &name)
{
    std::string host;
    int display = 0, screen = 0;
    if (!parseName(name, host, display, screen))
        return {TXDisplayAnswer::badName};
    // Given where to put it, xcb also checks the screen the name asks for, as Xlib does for Qt.
    int asked = 0;
    xcb_connection_t *connection = xcb_connect(name.empty() ? nullptr : name.c_str(), &asked);
    const int error = xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    switch (error) {
    case 0:
        return {TXDisplayAnswer::answers};
    case XCB_CONN_CLOSED_PARSE_ERR:
        return {TXDisplayAnswer::badName};
    case XCB_CONN_CLOSED_INVALID_SCREEN:
        return {TXDisplayAnswer::noSuchScreen, screensOf(host, display)};
    default:
        break;
    }
    // Whether a local server took the connection and then refused it, or none was there.
    if (!host.empty() && host != "unix")
        return {TXDisplayAnswer::refused};
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(display);
    return LocalSocketAccepts("@" + socket) || LocalSocketAccepts(socket)
               ? TXDisplayReply{TXDisplayAnswer::refused}
               : TXDisplayReply{TXDisplayAnswer::nothingListens};
}

int64_t nowMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

} // namespace

struct TX11DisplayKnock::TAddress
{
    sockaddr_storage Address{};
    socklen_t Length = 0;
};

TX11DisplayKnock::TX11DisplayKnock(const std::string &DisplayName)
{
    std::string host;
    int display = 0, screen = 0;
    if (!parseName(DisplayName, host, display, screen))
        return;
    if (host.empty() || host == "unix") {
        // The abstract name first, as xcb tries it.
        const std::string path = "/tmp/.X11-unix/X" + std::to_string(display);
        for (const bool abstract : {true, false}) {
            TAddress address;
            auto &local = reinterpret_cast<sockaddr_un &>(address.Address);
            local.sun_family = AF_UNIX;
            std::memcpy(local.sun_path + (abstract ? 1 : 0), path.data(), path.size());
            address.Length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() +
                                                    1);
            m_addresses.push_back(address);
        }
        return;
    }
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(6000 + display).c_str(), &hints, &found) != 0)
        return;
    for (const addrinfo *info = found; info; info = info->ai_next) {
        TAddress address;
        std::memcpy(&address.Address, info->ai_addr, info->ai_addrlen);
        address.Length = info->ai_addrlen;
        m_addresses.push_back(address);
    }
    ::freeaddrinfo(found);
}

TX11DisplayKnock::~TX11DisplayKnock() = default;

TXDisplayAnswer TX11DisplayKnock::Ask(int32_t TimeoutMs) const
{
    // The opening of an X connection without authorisation: any reply, a refusal too, is an
    // answer.
    const uint16_t majorVersion = 11;
    unsigned char opening[12] = {std::endian::native == std::endian::little ? 'l' : 'B'};
    std::memcpy(opening + 2, &majorVersion, sizeof majorVersion);
    const int64_t deadline = nowMs() + TimeoutMs;
    for (;;) {
        int fd = -1;
        for (const TAddress &address : m_addresses) {
            fd = ::socket(address.Address.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (fd >= 0 &&
                ::connect(fd, reinterpret_cast<const sockaddr *>(&address.Address),
                          address.Length) == 0)
                break;
            if (fd >= 0)
                ::close(fd);
            fd = -1;
        }
        if (fd < 0)
            return TXDisplayAnswer::nothingListens;
        bool replied = false;
        if (::send(fd, opening, sizeof opening, MSG_NOSIGNAL) == sizeof opening) {
            pollfd wait{fd, POLLIN, 0};
            int ready = 0;
            while ((ready = ::poll(&wait, 1, static_cast<int>(std::max<int64_t>(
                                                  0, deadline - nowMs())))) < 0 &&
                   errno == EINTR) {
            }
            unsigned char byte = 0;
            replied = ready > 0 && ::recv(fd, &byte, 1, 0) == 1;
        }
        ::close(fd);
        if (replied)
            return TXDisplayAnswer::answers;
        if (nowMs() >= deadline)
            return TXDisplayAnswer::silent;
        const timespec pause{0, 10 * 1000 * 1000};
        ::nanosleep(&pause, nullptr);
    }
}

TXDisplayReply DisplayReply(const std::string &DisplayName, int32_t TimeoutMs,
                            const std::function<bool()> &Stop)
{
    // xcb has no time limit for the server's first answer.
    const TBoundedCall<TXDisplayReply> asked([DisplayName] { return ask(DisplayName); },
                                             TXDisplayReply{TXDisplayAnswer::silent});
    // Looked at in short steps: what says stop may be a signal handler, which cannot wake us.
    constexpr int32_t kStopLookMs = 20;
    const int64_t giveUp = nowMs() + TimeoutMs;
    for (;;) {
        const int64_t left = giveUp - nowMs();
        if (asked.WaitFor(static_cast<int32_t>(std::clamp<int64_t>(left, 0, kStopLookMs))))
            return asked.Answer();
        if (left <= kStopLookMs || (Stop && Stop()))
            return {TXDisplayAnswer::silent};
    }
}

} // namespace zarnic::x11
