#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace zarnic::x11 {

// Whether the application's X connection has broken (the server went away); false without one.
bool ApplicationConnectionBroken();

// Watches the application's X connection from a thread of its own: OnLost runs there, once,
// when the server hangs up. Qt hears of it only when the GUI thread next reads events, which a
// copy on that thread may put off for minutes. OnStuck runs there when the watch still lives
// StuckAfter later: the GUI thread then waits for good where no end is heard (a library's call
// that lost its peer with the server). Made on the GUI thread after the application.
class TX11ConnectionWatch final
{
public:
    TX11ConnectionWatch(std::function<void()> OnLost, std::chrono::milliseconds StuckAfter,
                        std::function<void()> OnStuck);
    // Watches the connection of that socket instead.
    TX11ConnectionWatch(int Connection, std::function<void()> OnLost,
                        std::chrono::milliseconds StuckAfter, std::function<void()> OnStuck);
    ~TX11ConnectionWatch();
    TX11ConnectionWatch(const TX11ConnectionWatch &) = delete;
    TX11ConnectionWatch &operator=(const TX11ConnectionWatch &) = delete;

private:
    std::function<void()> m_onLost;
    std::chrono::milliseconds m_stuckAfter;
    std::function<void()> m_onStuck;
    int m_stopFds[2] = {-1, -1};
    std::thread m_thread;
};

} // namespace zarnic::x11
