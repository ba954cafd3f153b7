/*
 * Waits by running a nested Qt event loop until a precise single-shot timer fires, so that events
 * keep being handled meanwhile; without a QCoreApplication, or once g_ending is set, they are
 * plain thread sleeps. A loop on the application's thread that ends without its timer having fired
 * sets g_ending, and every later wait then sleeps plainly. WaitKeepingEventsAlive polls Done in 10
 * ms steps through these sleeps.
 */
#include "platform/EventLoopWait.h"

#include "base/ProgramEnd.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace zarnic {

namespace {

// Only the application's quit ends a wait's loop before its time.
std::atomic<bool> g_ending{false};

} // namespace

void SleepKeepingEventsAlive(int32_t Milliseconds)
{
    if (Milliseconds <= 0)
        return;
    if (!QCoreApplication::instance()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(Milliseconds));
        return;
    }
    if (g_ending) {
        std::this_thread::sleep_for(std::chrono::milliseconds(Milliseconds));
        return;
    }
    // A coarse timer may fire up to 5 % early; a wait never ends before its time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(Milliseconds);
    // Repeats while time is left: a 100 ms wait whose timer fires at 96 ms runs a second loop for
    // the remaining 4 ms.
    for (;;) {
        // Rounded up, so 0.4 ms left becomes 1 rather than 0.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0)
            return;
        QEventLoop loop;
        bool waited = false;
        QTimer::singleShot(static_cast<int>(left), Qt::PreciseTimer, &loop, [&] {
            waited = true;
            loop.quit();
        });
        loop.exec();
        if (!waited) {
            if (QThread::currentThread() == QCoreApplication::instance()->thread())
                g_ending = true;
            return;
        }
    }
}

bool EventLoopsEnding()
{
    return g_ending || ProgramEndRequested();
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
