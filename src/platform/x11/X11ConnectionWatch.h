#pragma once

#include <functional>
#include <thread>

namespace zarnic::x11 {

// Whether the application's X connection has broken (the server went away); false without one.
bool ApplicationConnectionBroken();

// Watches the application's X connection from a thread of its own: OnLost runs there, once,
// when the server hangs up. Qt hears of it only when the GUI thread next reads events, which a
// copy on that thread may put off for minutes. Made on the GUI thread after the application.
class TX11ConnectionWatch final
{
public:
    explicit TX11ConnectionWatch(std::function<void()> OnLost);
    ~TX11ConnectionWatch();
    TX11ConnectionWatch(const TX11ConnectionWatch &) = delete;
    TX11ConnectionWatch &operator=(const TX11ConnectionWatch &) = delete;

private:
    std::function<void()> m_onLost;
    int m_stopFds[2] = {-1, -1};
    std::thread m_thread;
};

} // namespace zarnic::x11
