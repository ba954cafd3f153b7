/*
 * Tests whether a Unix stream socket accepts a connection by connecting once and closing at once.
 */
#include "platform/posix/LocalSocketProbe.h"

#include <cstddef>
#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace zarnic {

bool LocalSocketAccepts(const std::string &Address)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The name must leave room in sun_path for the terminating zero of a path.
    if (Address.empty() || Address.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, Address.data(), Address.size());
    const bool abstract = Address.front() == '@';
    // An abstract name starts with a zero byte in place of "@". Its length counts no terminator,
    // since every byte given is part of the name.
    if (abstract)
        address.sun_path[0] = '\0';
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + Address.size() +
                                               (abstract ? 0 : 1));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool accepted = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), length) == 0;
    ::close(fd);
    return accepted;
}

} // namespace zarnic
