#include "platform/EventLoopWait.h"

#include <chrono>
#include <thread>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace zarnic {

void SleepKeepingEventsAlive(int32_t Milliseconds)
{
    if (Milliseconds <= 0)
        return;
    if (!QCoreApplication::instance()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(Milliseconds));
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(Milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

bool WaitKeepingEventsAlive(const std::function<bool()> &Done, int32_t TimeoutMs)
{
    constexpr int32_t kStep = 10;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
    while (!Done()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        SleepKeepingEventsAlive(kStep);
    }
    return true;
}

} // namespace zarnic
