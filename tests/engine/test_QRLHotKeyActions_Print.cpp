#include "../common/RowPrinter.h"
#include "../common/WaitUntil.h"
#include "ExecutorFixture.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace zarnic;
using namespace zarnic::testing;
using namespace zarnic::QRLHotKeyActions;

namespace {

using zarnic::testing::PrintTo;

// A print system that answers after a while, or not before the test ends (kNever).
constexpr int kNever = -1;
// So that a run that waits for the held print does end, with a failure of its own.
constexpr int kHeldAtMostMs = 5000;

struct PrintCase
{
    const char *tag;
    int32_t answerWaitMs;
    int32_t giveUpMs;
    int answerAfterMs;
    bool ok;
    const char *reason;
    bool runResult;
    // The box of the run ("" none), then the box that comes after the run ("" none).
    const char *boxInRun;
    const char *boxLater;
};

class ExecutorPrint : public ExecutorTest, public ::testing::WithParamInterface<PrintCase>
{
protected:
    ExecutorPrint()
    {
        rec.printing = [this](std::string &reason) {
            const PrintCase &row = GetParam();
            ++inside;
            std::unique_lock<std::mutex> lock(mutex);
            const int waitMs = row.answerAfterMs == kNever ? kHeldAtMostMs : row.answerAfterMs;
            released.wait_for(lock, std::chrono::milliseconds(waitMs), [this] { return ending; });
            reason = row.answerAfterMs == kNever ? "held too long" : row.reason;
            const bool ok = row.answerAfterMs != kNever && row.ok;
            --inside;
            return ok;
        };
    }
    ~ExecutorPrint() override
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            ending = true;
        }
        released.notify_all();
        WaitUntil([this] { return inside == 0; });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }

    std::mutex mutex;
    std::condition_variable released;
    bool ending = false;
    std::atomic<int> inside{0};
};

TEST_P(ExecutorPrint, APrintSystemThatIsSlowOrSilentNeverHoldsUpTheList)
{
    const PrintCase &row = GetParam();
    engine.PrintAnswerWaitMs = row.answerWaitMs;
    engine.PrintGiveUpMs = row.giveUpMs;
    const std::string file = make("doc.pdf");
    const std::string later = path("later.txt");
    EXPECT_EQ(run({{atPrint, file + " > Office"}, {atCreateTextFile, path("") + " > later.txt > x"}}),
              row.runResult);
    const bool printing = inside > 0;
    const std::string prefix = "Error - Print|Failed to print.\r\n\r\n" + file;
    const auto box = [&](const char *reason) { return *reason ? prefix + "\r\n" + reason : ""; };
    EXPECT_EQ(boxes.empty() ? "" : boxes.front(), box(row.boxInRun));
    // A list that went on ran its next action while the print system still worked.
    if (row.runResult && row.answerAfterMs != 0) {
        EXPECT_TRUE(printing);
        EXPECT_TRUE(exists(later));
    }
    const size_t inRun = boxes.size();
    if (*row.boxLater) {
        ASSERT_TRUE(WaitUntil([&] { return boxes.size() > inRun; }));
        EXPECT_EQ(boxes.back(), box(row.boxLater));
    } else {
        WaitUntil([&] { return inside == 0; }, kHeldAtMostMs);
        WaitKeepingEventsAlive([] { return false; }, 500);
        EXPECT_EQ(boxes.size(), inRun);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ExecutorPrint,
    ::testing::Values(
        PrintCase{"refusedAtOnce", 3000, 60000, 0, false, "No such printer.", false,
                  "No such printer.", ""},
        PrintCase{"refusedAfterTheListWentOn", 200, 60000, 1000, false, "Job refused.", true, "",
                  "Job refused."},
        PrintCase{"takenAfterTheListWentOn", 200, 60000, 600, true, "", true, "", ""},
        PrintCase{"neverAnswered", 200, 1000, kNever, false, "", true, "",
                  "The print system did not answer."},
        // A batch run waits as long as a print may take: the program ends with the run.
        PrintCase{"neverAnsweredWhileTheRunWaits", 1000, 1000, kNever, false, "", false,
                  "The print system did not answer.", ""}),
    [](const ::testing::TestParamInfo<PrintCase> &info) { return std::string(info.param.tag); });

} // namespace

namespace {

// Holds every print until the test ends, as a print system that takes the connection and never
// answers.
class ExecutorSilentPrint : public ExecutorTest
{
protected:
    ExecutorSilentPrint()
    {
        rec.printing = [this](std::string &) {
            ++sent;
            std::unique_lock<std::mutex> lock(mutex);
            released.wait_for(lock, std::chrono::milliseconds(kHeldAtMostMs),
                              [this] { return ending; });
            --sent;
            ++ended;
            return false;
        };
        engine.PrintAnswerWaitMs = 200;
        engine.PrintGiveUpMs = 1000;
    }
    ~ExecutorSilentPrint() override
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            ending = true;
        }
        released.notify_all();
        WaitUntil([this] { return sent == 0; });
    }

    std::mutex mutex;
    std::condition_variable released;
    bool ending = false;
    std::atomic<int> sent{0};
    std::atomic<int> ended{0};
};

TEST_F(ExecutorSilentPrint, AFolderGetsOneBoxForTheFilesNotPrintedAndFailsTheList)
{
    const std::string a = make("a.pdf"), b = make("b.pdf"), c = make("c.pdf");
    const std::string later = path("later.txt");
    EXPECT_FALSE(run({{atPrint, a + "|" + b + "|" + c + " > Office"},
                      {atCreateTextFile, path("") + " > later.txt > x"}}));
    EXPECT_EQ(sent + ended, 1) << "only the first file reached the print system";
    EXPECT_FALSE(exists(later)) << "the failed action stopped the list";
    const std::vector<std::string> one = {"Error - Print|Failed to print.\r\n\r\n" + a + "\r\n" +
                                          b + "\r\n" + c + "\r\nThe print system did not answer."};
    EXPECT_EQ(boxes, one);
    // The first file's own give-up is told by that box already.
    WaitKeepingEventsAlive([] { return false; }, 2 * engine.PrintGiveUpMs);
    EXPECT_EQ(boxes, one);
}

} // namespace
