#pragma once

#include "platform/EventLoopWait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>

namespace zarnic::testing {

// How long a test waits for a state it needs. Only a real fault gets this far, also on a busy
// machine; a test that passes never waits it out.
constexpr int32_t kReadyTimeoutMs = 30000;

// Waits for the condition with the event loop running; false when the time-out passed first.
// With ZARNIC_TEST_WAIT_LOG set, each wait that ends in the condition adds its length in
// milliseconds and the test's name to that file (scripts/x11-under-load reads it).
inline bool WaitUntil(const std::function<bool()> &Done, int32_t TimeoutMs = kReadyTimeoutMs)
{
    const auto start = std::chrono::steady_clock::now();
    if (!WaitKeepingEventsAlive(Done, TimeoutMs))
        return false;
    if (const char *log = std::getenv("ZARNIC_TEST_WAIT_LOG")) {
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - start);
        const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::ofstream(log, std::ios::app)
            << took.count() << '\t' << (test ? test->test_suite_name() : "") << '.'
            << (test ? test->name() : "") << '\n';
    }
    return true;
}

} // namespace zarnic::testing
