#include "platform/x11/X11DisplayProbe.h"

#include "../common/RowPrinter.h"
#include "../common/SilentServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

// Where the knock goes: the display of the tests, one nobody serves, a server that takes the
// connection and never answers, or one that stops taking them and then goes away, as an X
// server going down.
enum class Server { live, none, silent, goingDown };

struct KnockRow
{
    const char *tag;
    Server server;
    int32_t timeoutMs;
    TXDisplayAnswer answer;
};

class X11DisplayKnockRows : public ::testing::TestWithParam<KnockRow>
{
};

TEST_P(X11DisplayKnockRows, AsksTheServerAsAFaultHandlerMay)
{
    const KnockRow &row = GetParam();
    std::string display = ":4999";
    std::unique_ptr<testing::SilentServer> server;
    if (row.server == Server::live) {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr);
        display = std::getenv("DISPLAY");
    } else if (row.server != Server::none) {
        server = testing::SilentX11Display(display);
        ASSERT_TRUE(server);
    }
    const x11::TX11DisplayKnock knock(display);
    std::thread goingDown;
    if (row.server == Server::goingDown)
        goingDown = std::thread([&server] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            server.reset();
        });
    EXPECT_EQ(knock.Ask(row.timeoutMs), row.answer);
    if (goingDown.joinable())
        goingDown.join();
}

INSTANTIATE_TEST_SUITE_P(
    Servers, X11DisplayKnockRows,
    ::testing::Values(KnockRow{"live", Server::live, 30000, TXDisplayAnswer::answers},
                      KnockRow{"none", Server::none, 30000, TXDisplayAnswer::nothingListens},
                      KnockRow{"silent", Server::silent, 300, TXDisplayAnswer::silent},
                      KnockRow{"goingDown", Server::goingDown, 30000,
                               TXDisplayAnswer::nothingListens}),
    [](const auto &info) { return std::string(info.param.tag); });

// The program's end stops the wait for a display that takes the connection and never answers,
// however long the wait was to be.
TEST(X11DisplayReply, AWaitForASilentDisplayStopsWhenToldTo)
{
    std::string display;
    const auto server = testing::SilentX11Display(display);
    ASSERT_TRUE(server);
    int asked = 0;
    const TXDisplayReply reply =
        x11::DisplayReply(display, 60 * 60 * 1000, [&asked] { return ++asked > 2; });
    EXPECT_EQ(reply.Answer, TXDisplayAnswer::silent);
}

} // namespace
} // namespace zarnic
