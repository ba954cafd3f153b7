/*
 * Checks TBoundedCall, which runs a function but stops waiting after a time limit. Until the
 * function returns, Answer gives the fallback, and a later return replaces it. A thrown exception
 * leaves the fallback in place.
 */
#include "base/BoundedCall.h"

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>
#include <string>

namespace zarnic {
namespace {

TEST(BoundedCall, ACallThatHangsIsLeftBehindWithTheFallback)
{
    // The promise keeps the function waiting until the test has seen the wait time out.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    const TBoundedCall<std::string> call(
        [released] {
            released.wait();
            return std::string("late");
        },
        "none");
    EXPECT_FALSE(call.WaitFor(50));
    EXPECT_FALSE(call.Done());
    EXPECT_EQ(call.Answer(), "none");
    // The answer that comes after all is kept for whoever asks again.
    release.set_value();
    EXPECT_TRUE(call.WaitFor(30000));
    EXPECT_EQ(call.Answer(), "late");
}

TEST(BoundedCall, AnAnswerEndsTheWaitAndAThrowAnswersTheFallback)
{
    const TBoundedCall<int> answered([] { return 7; }, -1);
    EXPECT_TRUE(answered.WaitFor(30000));
    EXPECT_EQ(answered.Answer(), 7);
    const TBoundedCall<int> thrown([]() -> int { throw std::runtime_error("no"); }, -1);
    EXPECT_TRUE(thrown.WaitFor(30000));
    EXPECT_EQ(thrown.Answer(), -1);
}

} // namespace
} // namespace zarnic
