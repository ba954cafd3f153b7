#include "platform/x11/X11DisplayProbe.h"

#include "base/BoundedCall.h"
#include "platform/posix/LocalSocketProbe.h"

#include <cstdlib>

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

} // namespace

TXDisplayReply DisplayReply(const std::string &DisplayName, int32_t TimeoutMs)
{
    // xcb has no time limit for the server's first answer.
    const TBoundedCall<TXDisplayReply> asked([DisplayName] { return ask(DisplayName); },
                                             TXDisplayReply{TXDisplayAnswer::silent});
    return asked.WaitFor(TimeoutMs) ? asked.Answer() : TXDisplayReply{TXDisplayAnswer::silent};
}

} // namespace zarnic::x11
