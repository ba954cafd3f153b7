#include "platform/posix/PosixInstanceChannel.h"

#include "base/SmallHelpers.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <vector>
#include <thread>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace zarnic {

namespace {

using Clock = std::chrono::steady_clock;

// A first instance may hold the lock but not yet listen; a later start waits this long for it.
constexpr auto kConnectPatience = std::chrono::milliseconds(600);
constexpr auto kAnswerPatience = std::chrono::milliseconds(1500);
// A sender that connects and then dawdles is dropped after this.
constexpr auto kReceiveTimeout = std::chrono::milliseconds(3000);
constexpr auto kConfirmTimeout = std::chrono::milliseconds(500);
// Later starts beyond this wait in the listen queue until a connection is done.
constexpr size_t kMaxConnections = 16;
constexpr int kListenBacklog = 64;

std::string errnoText(const std::string &what)
{
    return what + ": " + std::strerror(errno);
}

bool isPrivateFolder(const std::string &path)
{
    struct stat st
    {
    };
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 077) == 0;
}

bool sameUser(int fd)
{
    struct ucred cred
    {
    };
    socklen_t length = sizeof cred;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) == 0 &&
           length == sizeof cred && cred.uid == ::geteuid();
}

bool fillAddress(const std::string &path, sockaddr_un &address)
{
    address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

int msLeft(Clock::time_point deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

bool writeAll(int fd, const std::string &data, Clock::time_point deadline)
{
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n =
            ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, msLeft(deadline)) <= 0)
                return false;
            continue;
        }
        return false;
    }
    return true;
}

// Non-blocking, so that a listen queue filled by other later starts (or by a first instance
// that stopped accepting) costs this start its patience and no more.
int connectWithPatience(const sockaddr_un &address)
{
    const auto giveUp = Clock::now() + kConnectPatience;
    for (;;) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0)
            return -1;
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0)
            return fd;
        const int error = errno;
        ::close(fd);
        if ((error != ENOENT && error != ECONNREFUSED && error != EAGAIN && error != EINTR) ||
            Clock::now() >= giveUp) {
            errno = error;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::string ownPrivateFolderBeside(const std::string &base, const std::string &name)
{
    std::vector<std::string> found;
    if (DIR *dir = ::opendir(base.c_str())) {
        while (const dirent *entry = ::readdir(dir)) {
            const std::string entryName = entry->d_name;
            if (entryName.rfind(name + "-", 0) == 0 &&
                isPrivateFolder(WithTrailingSlash(base) + entryName))
                found.push_back(entryName);
        }
        ::closedir(dir);
    }
    if (found.empty())
        return {};
    return WithTrailingSlash(WithTrailingSlash(base) +
                             *std::min_element(found.begin(), found.end()));
}

} // namespace

std::string InstanceRuntimeFolder()
{
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/' && isPrivateFolder(runtime))
        return WithTrailingSlash(runtime);
    const char *tmp = std::getenv("TMPDIR");
    std::string base = tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp";
    const std::string name = "zarnic-runtime-" + std::to_string(::geteuid());
    const std::string folder = WithTrailingSlash(base) + name;
    ::mkdir(folder.c_str(), 0700);
    // Someone else may have made it first; we use it only when it is ours and closed to others.
    if (isPrivateFolder(folder))
        return WithTrailingSlash(folder);
    // Otherwise a private folder of our own beside it; every start takes the first such folder
    // by name, so starts that race each making one still meet in the same.
    std::string pattern = folder + "-XXXXXX";
    if (ownPrivateFolderBeside(base, name).empty() && ::mkdtemp(pattern.data()) == nullptr)
        return {};
    return ownPrivateFolderBeside(base, name);
}

// The receiving side: the listening socket and the connections being read, on a thread of
// its own that a pipe wakes to end.
struct TPosixInstanceChannel::Impl
{
    struct Connection
    {
        int fd = -1;
        std::string buffer;
        Clock::time_point deadline;
    };

    explicit Impl(TPosixInstanceChannel &owner) : owner(owner) {}
    ~Impl()
    {
        stopReceiving();
        if (listenFd >= 0) {
            ::close(listenFd);
            ::unlink(socketPath.c_str());
        }
        if (lockFd >= 0)
            ::close(lockFd);
    }

    bool startReceiving();
    void stopReceiving();
    void receive();
    void acceptPending(std::vector<Connection> &connections) const;
    // False when the connection is done with (answered, broken or malformed).
    bool readFrom(Connection &connection);
    void handle(int fd, const TInstanceMessage &message);

    TPosixInstanceChannel &owner;
    int lockFd = -1;
    int listenFd = -1;
    int wakeFds[2] = {-1, -1};
    std::string socketPath;
    std::thread receiver;
};

bool TPosixInstanceChannel::Impl::startReceiving()
{
    if (::pipe2(wakeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    receiver = std::thread([this] { receive(); });
    return true;
}

void TPosixInstanceChannel::Impl::stopReceiving()
{
    if (receiver.joinable()) {
        const char end = 'x';
        (void)!::write(wakeFds[1], &end, 1);
        receiver.join();
    }
    for (int &fd : wakeFds)
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
}

void TPosixInstanceChannel::Impl::receive()
{
    std::vector<Connection> connections;
    std::vector<pollfd> polled;
    for (;;) {
        polled.assign({pollfd{wakeFds[0], POLLIN, 0}});
        const bool accepting = connections.size() < kMaxConnections;
        if (accepting)
            polled.push_back({listenFd, POLLIN, 0});
        Clock::time_point next = Clock::time_point::max();
        for (const Connection &connection : connections) {
            polled.push_back({connection.fd, POLLIN, 0});
            next = std::min(next, connection.deadline);
        }
        const int timeout = next == Clock::time_point::max() ? -1 : msLeft(next);
        if (::poll(polled.data(), polled.size(), timeout) < 0 && errno != EINTR)
            break;
        if (polled[0].revents != 0)
            break;
        const size_t first = accepting ? 2 : 1;
        std::vector<Connection> kept;
        for (size_t i = 0; i < connections.size(); ++i) {
            Connection &connection = connections[i];
            const bool ready = polled[first + i].revents != 0;
            if ((ready && !readFrom(connection)) || (!ready && Clock::now() >= connection.deadline))
                ::close(connection.fd);
            else
                kept.push_back(std::move(connection));
        }
        connections = std::move(kept);
        if (accepting && polled[1].revents != 0)
            acceptPending(connections);
    }
    for (const Connection &connection : connections)
        ::close(connection.fd);
}

void TPosixInstanceChannel::Impl::acceptPending(std::vector<Connection> &connections) const
{
    while (connections.size() < kMaxConnections) {
        const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return;
        // Only this user's own starts may hand us arguments.
        if (!sameUser(fd)) {
            ::close(fd);
            continue;
        }
        connections.push_back({fd, {}, Clock::now() + kReceiveTimeout});
    }
}

bool TPosixInstanceChannel::Impl::readFrom(Connection &connection)
{
    char chunk[65536];
    bool ended = false;
    for (;;) {
        const ssize_t n = ::recv(connection.fd, chunk, sizeof chunk, 0);
        if (n > 0) {
            connection.buffer.append(chunk, static_cast<size_t>(n));
            if (connection.buffer.size() > kInstanceFrameMaxBody + 4)
                break;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // End of the stream or an error: whatever came is all there will be.
        ended = !(n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK));
        break;
    }
    TInstanceMessage message;
    size_t used = 0;
    const TInstanceFrameStatus status = DecodeInstanceFrame(connection.buffer, message, used);
    if (status == TInstanceFrameStatus::Incomplete)
        return !ended;
    if (status == TInstanceFrameStatus::Malformed || used != connection.buffer.size())
        return false;
    handle(connection.fd, message);
    return false;
}

void TPosixInstanceChannel::Impl::handle(int fd, const TInstanceMessage &message)
{
    bool answered = false;
    const TInstanceConfirm confirm = [fd, &answered](int32_t answer) {
        if (answered)
            return false;
        answered = true;
        return writeAll(fd, EncodeInstanceAnswer(answer), Clock::now() + kConfirmTimeout);
    };
    if (owner.OnMessage)
        owner.OnMessage(message, confirm);
    if (!answered)
        confirm(message.Message == kInstanceCopyDataMessage ? 1 : 0);
}

TPosixInstanceChannel::TPosixInstanceChannel(const std::string &ALockName,
                                             const std::string &ASocketName,
                                             const std::string &AFolder)
    : m_impl(std::make_unique<Impl>(*this)),
      m_folder(AFolder.empty() ? InstanceRuntimeFolder() : WithTrailingSlash(AFolder)),
      m_lockName(ALockName), m_socketName(ASocketName)
{
}

TPosixInstanceChannel::~TPosixInstanceChannel()
{
    // The receiving thread calls OnMessage, which goes before the Impl does.
    m_impl->stopReceiving();
}

std::string TPosixInstanceChannel::LockPath() const
{
    return m_folder.empty() ? std::string() : m_folder + m_lockName;
}

std::string TPosixInstanceChannel::SocketPath() const
{
    return m_folder.empty() ? std::string() : m_folder + m_socketName;
}

TInstanceChannel::TLockResult TPosixInstanceChannel::AcquireLock()
{
    if (m_impl->lockFd >= 0)
        return TLockResult::Acquired;
    if (m_folder.empty()) {
        m_lastError = "no private runtime folder (XDG_RUNTIME_DIR)";
        return TLockResult::Failed;
    }
    int fd = ::open(LockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    // A link in our own private folder is never our lock: it goes, and the lock is made anew.
    if (fd < 0 && errno == ELOOP && ::unlink(LockPath().c_str()) == 0)
        fd = ::open(LockPath().c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        m_lastError = errnoText(LockPath());
        return TLockResult::Failed;
    }
    int result = 0;
    do
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        const bool held = errno == EWOULDBLOCK;
        m_lastError = errnoText(LockPath());
        ::close(fd);
        return held ? TLockResult::HeldByOther : TLockResult::Failed;
    }
    m_impl->lockFd = fd;
    return TLockResult::Acquired;
}

bool TPosixInstanceChannel::Listen()
{
    if (m_impl->listenFd >= 0)
        return true;
    sockaddr_un address;
    if (m_folder.empty() || !fillAddress(SocketPath(), address)) {
        m_lastError = "no usable socket path";
        return false;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        m_lastError = errnoText("socket");
        return false;
    }
    // Holding the lock, we are the only one entitled to this name: a socket left behind by a
    // crashed first instance goes.
    ::unlink(SocketPath().c_str());
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 ||
        ::listen(fd, kListenBacklog) != 0) {
        m_lastError = errnoText(SocketPath());
        ::close(fd);
        return false;
    }
    m_impl->listenFd = fd;
    m_impl->socketPath = SocketPath();
    if (!m_impl->startReceiving()) {
        m_lastError = errnoText("pipe");
        return false;
    }
    return true;
}

bool TPosixInstanceChannel::Send(const TInstanceMessage &AMessage, int32_t &AAnswer)
{
    m_undelivered = false;
    sockaddr_un address;
    if (m_folder.empty() || !fillAddress(SocketPath(), address)) {
        m_lastError = "no usable socket path";
        return false;
    }
    const int fd = connectWithPatience(address);
    if (fd < 0) {
        m_lastError = errnoText(SocketPath());
        m_undelivered = true;
        return false;
    }
    const auto deadline = Clock::now() + kAnswerPatience;
    bool ok = false;
    // Our arguments go only to a first instance of this same user.
    if (!sameUser(fd))
        m_lastError = "the listening process belongs to another user";
    else if (!writeAll(fd, EncodeInstanceFrame(AMessage), deadline)) {
        // The first instance acts only on a whole message.
        m_lastError = errnoText("send");
        m_undelivered = true;
    } else {
        std::string answer;
        char chunk[16];
        for (;;) {
            int32_t value = 0;
            const TInstanceFrameStatus status = DecodeInstanceAnswer(answer, value);
            if (status == TInstanceFrameStatus::Complete) {
                AAnswer = value;
                ok = true;
                break;
            }
            if (status == TInstanceFrameStatus::Malformed)
                break;
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, msLeft(deadline)) <= 0)
                break;
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                // Closed before a word of the answer: the first instance acts on a message
                // only once its answer went out.
                m_undelivered = answer.empty();
                break;
            }
            answer.append(chunk, static_cast<size_t>(n));
        }
        if (!ok)
            m_lastError = "no answer from the first instance";
    }
    ::close(fd);
    return ok;
}

} // namespace zarnic
