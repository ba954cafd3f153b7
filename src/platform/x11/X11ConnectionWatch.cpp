#include "platform/x11/X11ConnectionWatch.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <utility>

#include <QGuiApplication>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <xcb/xcb.h>

namespace zarnic::x11 {

bool ApplicationConnectionBroken()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    return connection && xcb_connection_has_error(connection) != 0;
}

namespace {

int applicationConnection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    return display ? ConnectionNumber(display) : -1;
}

// poll() over interruptions, as long as the deadline leaves: 0 at the deadline.
int pollUntil(pollfd *Fds, nfds_t Count,
              std::optional<std::chrono::steady_clock::time_point> Deadline)
{
    for (;;) {
        int timeoutMs = -1;
        if (Deadline) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                *Deadline - std::chrono::steady_clock::now());
            timeoutMs = static_cast<int>(std::max<int64_t>(left.count(), 0));
        }
        const int n = ::poll(Fds, Count, timeoutMs);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

} // namespace

TX11ConnectionWatch::TX11ConnectionWatch(std::function<void()> OnLost,
                                         std::chrono::milliseconds StuckAfter,
                                         std::function<void()> OnStuck)
    : TX11ConnectionWatch(applicationConnection(), std::move(OnLost), StuckAfter,
                          std::move(OnStuck))
{
}

TX11ConnectionWatch::TX11ConnectionWatch(int Connection, std::function<void()> OnLost,
                                         std::chrono::milliseconds StuckAfter,
                                         std::function<void()> OnStuck)
    : m_onLost(std::move(OnLost)), m_stuckAfter(StuckAfter), m_onStuck(std::move(OnStuck))
{
    if (Connection < 0 || ::pipe2(m_stopFds, O_CLOEXEC) != 0)
        return;
    m_thread = std::thread([this, Connection] {
        // Only the hang-up is asked for: the events stay for Qt to read.
        pollfd fds[2] = {{Connection, POLLRDHUP, 0}, {m_stopFds[0], POLLIN, 0}};
        if (pollUntil(fds, 2, std::nullopt) <= 0 || fds[1].revents != 0 ||
            (fds[0].revents & POLLNVAL) != 0)
            return;
        m_onLost();
        if (m_onStuck &&
            pollUntil(&fds[1], 1, std::chrono::steady_clock::now() + m_stuckAfter) == 0)
            m_onStuck();
    });
}

TX11ConnectionWatch::~TX11ConnectionWatch()
{
    if (m_thread.joinable()) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_stopFds[1], &byte, 1);
        m_thread.join();
    }
    for (const int fd : m_stopFds)
        if (fd >= 0)
            ::close(fd);
}

} // namespace zarnic::x11
