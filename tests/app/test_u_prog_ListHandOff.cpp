#include "../common/EndedRun.h"
#include "../common/RowPrinter.h"
#include "base/ProgramEnd.h"
#include "framework/QORProgObj.h"
#include "platform/InstanceChannel.h"

#include "ProgramStartFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <QCoreApplication>

#include <unistd.h>

namespace zarnic {
namespace {

namespace fs = std::filesystem;
using testing::Holds;
using zarnic::testing::PrintTo;

// Where the end comes as the second list of a handed-over file of three goes to the engine.
struct HandOffRow
{
    const char *tag;
    bool endAfterTheMark; // else right before the list is marked as begun
    bool secondRuns;
    bool secondNamed;
};

class ListHandOff : public testing::ProgramStart, public ::testing::WithParamInterface<HandOffRow>
{
protected:
    // Three lists, each writing out/<its name>.
    std::string threeLists()
    {
        const std::string file = home + "/multi.znal";
        std::ofstream list(file, std::ios::binary);
        for (const char *name : {"First", "Second", "Third"})
            list << "[" << name << "]\r\nname=" << name << "\r\nactive=1\r\n"
                 << "actions|0=CREATE_TEXTFILE|A-FEO|" << home << "/other > " << name
                 << " > ran\r\n";
        return file;
    }
};

using ListHandOffFromTheQueue = testing::ProgramStart;

// A list is either begun, and then cut by the end as the running list, or named: there is no
// moment where the end finds it neither. Run where the program ends: the end stays asked for.
TEST_P(ListHandOff, AListIsBegunOrNamedWhereverTheEndComes)
{
    const HandOffRow &row = GetParam();
    start();
    const std::string file = threeLists();
    prog->listHandOff = [&](const std::string &AListName, bool ABegun) {
        if (AListName == "Second" && ABegun == row.endAfterTheMark)
            RequestProgramEnd();
    };
    const testing::EndedRun run = testing::RunWhereTheProgramEnds([&] {
        prog->SPNewInstance({file}, false);
        return std::string();
    });
    ASSERT_EQ(run.result, "") << run.errors;
    const std::string other = home + "/other/";
    EXPECT_TRUE(fs::exists(other + "First"));
    EXPECT_EQ(fs::exists(other + "Second"), row.secondRuns);
    EXPECT_FALSE(fs::exists(other + "Third"));
    EXPECT_EQ(Holds(run.errors, file + " (list 2 of 3: Second)"), row.secondNamed) << run.errors;
    EXPECT_TRUE(Holds(run.errors, file + " (list 3 of 3: Third)")) << run.errors;
}

INSTANTIATE_TEST_SUITE_P(Ends, ListHandOff,
                         ::testing::Values(HandOffRow{"beforeTheMark", false, false, true},
                                           HandOffRow{"afterTheMark", true, true, false}),
                         [](const auto &info) { return std::string(info.param.tag); });

// The lock is this start's: it is the first instance, and the test hands messages in as the
// channel's thread would.
class FirstStartChannel final : public TInstanceChannel
{
public:
    TLockResult AcquireLock() override { return TLockResult::Acquired; }
    bool Listen() override { return true; }
    bool Send(const TInstanceMessage &, int32_t &) override { return false; }
    std::string LastError() const override { return {}; }
};

// A second signal in the moment a later start's file leaves the queue for the window: its cut,
// the last thing the program does, names the file; it was held in the same step as it left.
TEST_F(ListHandOffFromTheQueue, ASecondSignalAsAHandOverLeavesTheQueueNamesIt)
{
    TInstanceChannel *channel = nullptr;
    start([&](Tprog &P) {
        P.MakeInstanceChannel = [&channel](const std::string &) {
            auto made = std::make_unique<FirstStartChannel>();
            channel = made.get();
            return made;
        };
    });
    ASSERT_NE(channel, nullptr);
    const std::string file = home + "/later.znal";
    std::ofstream(file, std::ios::binary)
        << "[List]\r\nname=Later\r\nactive=1\r\nactions|0=CREATE_TEXTFILE|A-FEO|" << home
        << "/other > Later > ran\r\n";
    const testing::EndedRun run = testing::RunWhereTheProgramEnds([&] {
        prog->SP->OnNewInstance = [&](const TStrArray &, bool) {
            RequestProgramEnd();
            prog->DropHandedOverListsAtEnd();
            std::cerr.flush();
            ::_exit(0);
        };
        TInstanceMessage message;
        message.Message = kInstanceCopyDataMessage;
        message.Tag = kInstanceParamsTag;
        message.Items = {file};
        channel->OnMessage(message, [](int32_t) { return true; });
        prog->BeginRunningLists();
        for (int i = 0; i < 100; ++i)
            QCoreApplication::processEvents();
        return std::string("never delivered");
    });
    ASSERT_EQ(run.result, "") << run.errors;
    EXPECT_TRUE(Holds(run.errors, "what later starts handed over does not run:\n  " + file + "\n"))
        << run.errors;
    EXPECT_FALSE(fs::exists(home + "/other/Later"));
}

} // namespace
} // namespace zarnic
