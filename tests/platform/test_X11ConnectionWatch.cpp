#include "platform/x11/X11ConnectionWatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include <sys/socket.h>
#include <unistd.h>

namespace zarnic::x11 {
namespace {

using namespace std::chrono_literals;

// What the watch told, in order, from its thread.
struct Told
{
    std::mutex mutex;
    std::condition_variable changed;
    std::string said;

    void Say(const char *AWhat)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        said += AWhat;
        changed.notify_all();
    }
    bool WaitFor(const std::string &AWhat)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, 20s, [&] { return said == AWhat; });
    }
    std::string Said()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        return said;
    }
};

// A connection whose server side the test holds: closing it is the server going down.
struct Connection
{
    int fds[2] = {-1, -1};
    Connection() { EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0); }
    ~Connection()
    {
        for (const int fd : fds)
            if (fd >= 0)
                ::close(fd);
    }
    void ServerGoes() { ::close(std::exchange(fds[1], -1)); }
};

std::unique_ptr<TX11ConnectionWatch> watchTelling(Connection &AConnection, Told &ATold,
                                                  std::chrono::milliseconds AStuckAfter)
{
    return std::make_unique<TX11ConnectionWatch>(
        AConnection.fds[0], [&ATold] { ATold.Say("lost;"); }, AStuckAfter,
        [&ATold] { ATold.Say("stuck;"); });
}

TEST(X11ConnectionWatch, AGuiThreadThatNeverComesToTheEndIsEndedFromTheWatch)
{
    Connection connection;
    Told told;
    {
        const auto watch = watchTelling(connection, told, 50ms);
        connection.ServerGoes();
        EXPECT_TRUE(told.WaitFor("lost;stuck;")) << told.Said();
    }
}

TEST(X11ConnectionWatch, AnEndInTimeOrALiveServerIsNotTakenForStuck)
{
    Connection connection;
    Told told;
    {
        // Far beyond any pause of a loaded machine; ending the watch does not wait for it.
        const auto watch = watchTelling(connection, told, 60s);
        // Events waiting to be read are no hang-up.
        ASSERT_EQ(::write(connection.fds[1], "x", 1), 1);
        std::this_thread::sleep_for(100ms);
        EXPECT_EQ(told.Said(), "");
        connection.ServerGoes();
        EXPECT_TRUE(told.WaitFor("lost;")) << told.Said();
    }
    EXPECT_EQ(told.Said(), "lost;");
}

} // namespace
} // namespace zarnic::x11
