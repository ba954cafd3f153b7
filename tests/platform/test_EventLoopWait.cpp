#include "platform/EventLoopWait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <QCoreApplication>

namespace zarnic {
namespace {

// Qt runs waits of two seconds and more on coarse timers, which may fire up to 5 % early.
TEST(EventLoopWait, ALongWaitNeverEndsBeforeItsTime)
{
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    // Started at different points of the clock, as the rounding of coarse timers depends on it.
    for (const int32_t offset : {0, 130, 270, 410, 560, 690, 830}) {
        std::this_thread::sleep_for(std::chrono::milliseconds(offset));
        const int32_t ms = 2010 + offset;
        const auto start = std::chrono::steady_clock::now();
        SleepKeepingEventsAlive(ms);
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(ms)) << ms;
    }
}

} // namespace
} // namespace zarnic
