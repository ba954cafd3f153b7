#include "framework/QRLInstanceManager.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

// Logs every call and answers as told.
class RecordingChannel final : public TInstanceChannel
{
public:
    explicit RecordingChannel(std::string &trace, TLockResult lock) : m_trace(trace), m_lock(lock)
    {
    }
    TLockResult AcquireLock() override
    {
        m_trace += "lock;";
        return m_lock;
    }
    bool Listen() override
    {
        m_trace += "listen;";
        return true;
    }
    bool Send(const TInstanceMessage &AMessage, int32_t &AAnswer) override
    {
        m_trace += "send " + std::to_string(AMessage.Message) + " " + std::to_string(AMessage.Tag);
        for (const std::string &item : AMessage.Items)
            m_trace += " [" + item + "]";
        m_trace += ";";
        AAnswer = AMessage.Message == kInstanceCopyDataMessage ? 1 : 0;
        return true;
    }
    std::string LastError() const override { return "test"; }

private:
    std::string &m_trace;
    TLockResult m_lock;
};

struct Manager
{
    Manager(TInstanceChannel::TLockResult lock, TStrArray params)
        : manager("ZN", nullptr, std::make_unique<RecordingChannel>(trace, lock))
    {
        manager.Params = std::move(params);
        // As the program component sets them.
        manager.SendParams = true;
        manager.BringFirstToFront = false;
        manager.NotifyFirstInstance = true;
        manager.SkipNotifyInBatch = true;
    }
    std::string trace;
    TInstanceManager manager;
};

TEST(QRLInstanceManager, NamesComeFromTheKeyAndAFixedSuffix)
{
    std::string trace;
    TInstanceManager manager(
        "z-n 7", nullptr,
        std::make_unique<RecordingChannel>(trace, TInstanceChannel::TLockResult::Acquired));
    EXPECT_EQ(InstanceKeyOf("z-n 7"), "ZN7");
    ASSERT_EQ(manager.MutexName.size(), 3u + 3u + 1u + 19u);
    EXPECT_EQ(manager.MutexName.substr(0, 7), "MVNZN7M");
    EXPECT_EQ(manager.MappingName.substr(0, 7), "MVNZN7F");
    EXPECT_EQ(manager.MutexName.substr(7), manager.MappingName.substr(7));
}

struct StartRow
{
    const char *tag;
    TInstanceChannel::TLockResult lock;
    TStrArray params;
    bool other;
    std::string trace;
};

class InstanceStart : public ::testing::TestWithParam<StartRow>
{
};

TEST_P(InstanceStart, SendsWhatTheStartCalls)
{
    const StartRow &row = GetParam();
    Manager m(row.lock, row.params);
    EXPECT_EQ(m.manager.CheckOtherInstance(), row.other);
    EXPECT_EQ(m.trace, row.trace);
}

using L = TInstanceChannel::TLockResult;
INSTANTIATE_TEST_SUITE_P(
    Starts, InstanceStart,
    ::testing::Values(
        StartRow{"first", L::Acquired, {"a.znal"}, false, "lock;listen;"},
        StartRow{"lockFailsStartsAnyway", L::Failed, {"a.znal"}, false, "lock;"},
        StartRow{"secondWithFile",
                 L::HeldByOther,
                 {"a.znal"},
                 true,
                 "lock;send 1134 0;send 74 380329 [a.znal];"},
        StartRow{"secondWithoutArguments", L::HeldByOther, {}, true, "lock;send 1134 0;"},
        StartRow{"batchSkipsNotification",
                 L::HeldByOther,
                 {"-batch", "x.znal"},
                 true,
                 "lock;send 74 380329 [-batch] [x.znal];"},
        StartRow{
            "clSkipsNotification", L::HeldByOther, {"-cl"}, true, "lock;send 74 380329 [-cl];"},
        StartRow{"switchMatchedExactly",
                 L::HeldByOther,
                 {"-Batch"},
                 true,
                 "lock;send 1134 0;send 74 380329 [-Batch];"},
        StartRow{"emptyAndNonAscii",
                 L::HeldByOther,
                 {"", "Ünï €.znal", ""},
                 true,
                 "lock;send 1134 0;send 74 380329 [] [Ünï €.znal] [];"}),
    [](const ::testing::TestParamInfo<StartRow> &info) { return std::string(info.param.tag); });

TEST(QRLInstanceManager, FirstInstanceRaisesTheCallbacks)
{
    Manager m(L::Acquired, {});
    std::vector<std::string> events;
    m.manager.OnNewInstanceNotification = [&] { events.push_back("notify"); };
    m.manager.OnNewInstanceParams = [&](const TStrArray &params, bool batch) {
        std::string e = batch ? "batch" : "plain";
        for (const std::string &p : params)
            e += "|" + p;
        events.push_back(e);
    };

    EXPECT_EQ(m.manager.HandleMessage({kInstanceNotifyMessage, 0, {}}), 0);
    EXPECT_EQ(m.manager.HandleMessage(
                  {kInstanceCopyDataMessage, kInstanceParamsTag, {"", "a b.znal", "日本.znal"}}),
              1);
    EXPECT_EQ(
        m.manager.HandleMessage({kInstanceCopyDataMessage, kInstanceParamsTag, {"x.znal", "-cl"}}),
        1);
    // Another tag is confirmed and otherwise ignored; unknown messages too.
    EXPECT_EQ(m.manager.HandleMessage({kInstanceCopyDataMessage, 12345, {"y"}}), 1);
    EXPECT_EQ(m.manager.HandleMessage({777, 0, {}}), 0);

    EXPECT_EQ(events, (std::vector<std::string>{"notify", "plain||a b.znal|日本.znal",
                                                "batch|x.znal|-cl"}));
}

} // namespace
} // namespace zarnic
