#include "platform/x11/X11ConnectionWatch.h"

#include <cerrno>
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

TX11ConnectionWatch::TX11ConnectionWatch(std::function<void()> OnLost) : m_onLost(std::move(OnLost))
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    if (!display || ::pipe2(m_stopFds, O_CLOEXEC) != 0)
        return;
    const int connection = ConnectionNumber(display);
    m_thread = std::thread([this, connection] {
        // Only the hang-up is asked for: the events stay for Qt to read.
        pollfd fds[2] = {{connection, POLLRDHUP, 0}, {m_stopFds[0], POLLIN, 0}};
        for (;;) {
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR)
                    continue;
                return;
            }
            if (fds[1].revents != 0)
                return;
            if ((fds[0].revents & POLLNVAL) != 0)
                return;
            if (fds[0].revents != 0) {
                m_onLost();
                return;
            }
        }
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
