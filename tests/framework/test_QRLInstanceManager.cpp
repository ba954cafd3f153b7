/*
 * Tests the single-instance manager without real processes. A RecordingChannel implements the
 * channel interface, logs each call into a trace string and returns scripted lock results and send
 * answers. Start tests compare what CheckOtherInstance returns and the trace it leaves: which
 * messages a later start sends, and how it reacts to refusal, ending and silence. Receive tests
 * call HandleMessage or ReceiveMessage on the first instance's side and check the answers, the
 * queue limits and what reaches the callbacks. Queued lists are delivered through processEvents,
 * DeliverQueued or DeliverQueuedAndClose, and end-of-program cases run inside
 * RunWhereTheProgramEnds so their standard error can be checked.
 */
#include "../common/EndedRun.h"
#include "../common/RowPrinter.h"
#include "framework/QRLInstanceManager.h"

#include <gtest/gtest.h>

#include "base/ProgramEnd.h"

#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>

#include <sys/wait.h>
#include <unistd.h>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

// Answers of the recording channel below for a send that fails: the first instance closed the
// connection without a word, or it said nothing in time.
constexpr int32_t kGone = -1000, kSilent = -1001;

// Logs every call and answers as told: each lock and each send takes the next of its answers
// (the last one repeats); without answers a send gets what the window messages answered.
class RecordingChannel final : public TInstanceChannel
{
public:
    // With one lock result and no answers, each send is answered by its kind: 1 for the copy-data
    // message and 0 for any other.
    explicit RecordingChannel(std::string &trace, TLockResult lock) : m_trace(trace), m_locks{lock}
    {
    }
    RecordingChannel(std::string &trace, std::vector<TLockResult> locks,
                     std::vector<int32_t> answers)
        : m_trace(trace), m_locks(std::move(locks)), m_answers(std::move(answers))
    {
    }
    TLockResult AcquireLock() override
    {
        m_trace += "lock;";
        // Each lock attempt takes the next scripted result; after the last, that result repeats.
        return next(m_locks, m_lockCount);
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
        const int32_t answer = m_answers.empty()
                                   ? (AMessage.Message == kInstanceCopyDataMessage ? 1 : 0)
                                   : next(m_answers, m_answerCount);
        // Only kGone marks the send undelivered, so LastSendUndelivered tells a closed connection
        // apart from silence; both return false and leave AAnswer untouched.
        m_undelivered = answer == kGone;
        if (answer == kGone || answer == kSilent)
            return false;
        AAnswer = answer;
        return true;
    }
    std::string LastError() const override { return "test"; }
    bool LastSendUndelivered() const override { return m_undelivered; }

private:
    template <typename T> static T next(const std::vector<T> &values, size_t &count)
    {
        // The index stops at the last element while the count keeps growing: with answers {0, 1},
        // the third send gets 1.
        return values[std::min(count++, values.size() - 1)];
    }

    // The trace is held by reference, so its owner must outlive the channel.
    std::string &m_trace;
    std::vector<TLockResult> m_locks;
    std::vector<int32_t> m_answers;
    size_t m_lockCount = 0;
    size_t m_answerCount = 0;
    bool m_undelivered = false;
};

// trace is declared before manager, so it is constructed first and the reference handed to the
// channel refers to a live string.
struct Manager
{
    Manager(TInstanceChannel::TLockResult lock, TStrArray params)
        : manager("ZN", nullptr, std::make_unique<RecordingChannel>(trace, lock))
    {
        // The flags are set after construction, as the program component sets them.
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
    // From this one example: the dash and the space are dropped and the letters are uppercased.
    EXPECT_EQ(InstanceKeyOf("z-n 7"), "ZN7");
    // The length is a three-letter prefix, the three-character key, one letter that tells the
    // mutex (M) from the mapping (F), and a 19-character tail shared by both names.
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
    // true means another instance holds the lock, so this start should hand over and stop.
    EXPECT_EQ(m.manager.CheckOtherInstance(), row.other);
    EXPECT_EQ(m.trace, row.trace);
}

using L = TInstanceChannel::TLockResult;
// A failed lock starts anyway but does not listen; with SkipNotifyInBatch, "-batch" or "-cl" drops
// the 1134 send, while "-Batch" is matched exactly and keeps it; empty and non-ASCII items are
// sent as they are.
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

    // The 1134 send is answered 0 and a params-tag list 1; "-cl" anywhere in a list marks it as
    // batch, and the empty first item is kept, as the doubled bar in the expected event shows.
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

// A later start against a first instance that answers as in the row.
struct LaterStartRow
{
    const char *tag;
    std::vector<L> locks;
    std::vector<int32_t> answers;
    TStrArray params;
    bool other;
    bool confirmed;
    bool noWindow;
    std::string trace;
};

class LaterStart : public ::testing::TestWithParam<LaterStartRow>
{
};

TEST_P(LaterStart, FollowsTheAnswersOfTheFirstInstance)
{
    const LaterStartRow &row = GetParam();
    std::string trace;
    TInstanceManager manager("ZN", nullptr,
                             std::make_unique<RecordingChannel>(trace, row.locks, row.answers));
    manager.Params = row.params;
    manager.BringFirstToFront = false;
    manager.NotifyFirstInstance = true;
    EXPECT_EQ(manager.CheckOtherInstance(), row.other);
    EXPECT_EQ(trace, row.trace);
    // ParamsConfirmed and FirstShowsNoWindow mean something only when another instance still holds
    // the lock.
    if (row.other) {
        EXPECT_EQ(manager.ParamsConfirmed, row.confirmed);
        EXPECT_EQ(manager.FirstShowsNoWindow, row.noWindow);
    }
}

// Traced: "endingThenTakesOver" gets 0 for the notification and Ending for the params, tries the
// lock again, gets it and listens, and returns false. "goneThenHandsOverToTheNext" keeps meeting a
// held lock, so after kGone it sends both messages again, gets 1 and counts the params as
// confirmed. "noAnswerInTime" does not retry after silence.
INSTANTIATE_TEST_SUITE_P(
    Answers, LaterStart,
    ::testing::Values(
        LaterStartRow{"taken", {L::HeldByOther}, {0, 1}, {"a.znal"}, true, true, false,
                      "lock;send 1134 0;send 74 380329 [a.znal];"},
        LaterStartRow{"queueFull", {L::HeldByOther}, {0, kInstanceAnswerRefused}, {"a.znal"},
                      true, false, false, "lock;send 1134 0;send 74 380329 [a.znal];"},
        LaterStartRow{"batchRunShowsNoWindow", {L::HeldByOther}, {kInstanceAnswerNoWindow},
                      {}, true, true, true, "lock;send 1134 0;"},
        // An instance that is ending: the later start waits for the lock and becomes the first.
        LaterStartRow{"endingThenTakesOver",
                      {L::HeldByOther, L::Acquired},
                      {0, kInstanceAnswerEnding},
                      {"a.znal"},
                      false,
                      false,
                      false,
                      "lock;send 1134 0;send 74 380329 [a.znal];lock;listen;"},
        LaterStartRow{"plainStartWhileEndingTakesOver",
                      {L::HeldByOther, L::Acquired},
                      {kInstanceAnswerEnding},
                      {},
                      false,
                      false,
                      false,
                      "lock;send 1134 0;lock;listen;"},
        LaterStartRow{"batchStartEndingThenTakesOver",
                      {L::HeldByOther, L::Acquired},
                      {kInstanceAnswerEnding},
                      {"-batch", "a.znal"},
                      false,
                      false,
                      false,
                      "lock;send 74 380329 [-batch] [a.znal];lock;listen;"},
        // An instance that went away without a word, as one does in its last moments.
        LaterStartRow{"goneThenTakesOver",
                      {L::HeldByOther, L::Acquired},
                      {0, kGone},
                      {"a.znal"},
                      false,
                      false,
                      false,
                      "lock;send 1134 0;send 74 380329 [a.znal];lock;listen;"},
        LaterStartRow{"plainStartWhileGoneTakesOver",
                      {L::HeldByOther, L::Acquired},
                      {kGone},
                      {},
                      false,
                      false,
                      false,
                      "lock;send 1134 0;lock;listen;"},
        LaterStartRow{"goneThenHandsOverToTheNext",
                      {L::HeldByOther},
                      {0, kGone, 0, 1},
                      {"a.znal"},
                      true,
                      true,
                      false,
                      "lock;send 1134 0;send 74 380329 [a.znal];lock;send 1134 0;send 74 380329 "
                      "[a.znal];"},
        // A batch run that ended meanwhile; what the next first instance shows is its own.
        LaterStartRow{"noWindowEndingThenTheNextNotifiedInSilence",
                      {L::HeldByOther},
                      {kInstanceAnswerNoWindow, kInstanceAnswerEnding, kSilent, 1},
                      {"a.znal"},
                      true,
                      true,
                      false,
                      "lock;send 1134 0;send 74 380329 [a.znal];lock;send 1134 0;send 74 380329 "
                      "[a.znal];"},
        // One that may still act on them is not sent them twice.
        LaterStartRow{"noAnswerInTime",
                      {L::HeldByOther, L::Acquired},
                      {0, kSilent},
                      {"a.znal"},
                      true,
                      false,
                      false,
                      "lock;send 1134 0;send 74 380329 [a.znal];"}),
    [](const ::testing::TestParamInfo<LaterStartRow> &info) {
        return std::string(info.param.tag);
    });

// The lock stays held and every answer is Ending, so the wait must give up, report the start as
// another instance, leave the params unconfirmed and give this error text.
TEST(QRLInstanceManager, AnInstanceThatNeverLetsGoOfTheLockEndsTheWaitInBoundedTime)
{
    std::string trace;
    TInstanceManager manager(
        "ZN", nullptr,
        std::make_unique<RecordingChannel>(trace, std::vector<L>{L::HeldByOther},
                                           std::vector<int32_t>{kInstanceAnswerEnding}));
    manager.Params = {"-batch", "a.znal"};
    EXPECT_TRUE(manager.CheckOtherInstance());
    EXPECT_FALSE(manager.ParamsConfirmed);
    EXPECT_EQ(manager.HandOverError(), "the running instance is ending");
}

TEST(QRLInstanceManager, ArgumentsThatFailTheCheckAreNotSent)
{
    Manager m(L::HeldByOther, {"-batch", "typo.znal"});
    TStrArray checked;
    bool checkedAsBatch = false;
    // A nonzero result from CheckParams stops the start after the lock: the trace shows no sends
    // at all, and the value is kept in ParamsStatus.
    m.manager.CheckParams = [&](const TStrArray &params, bool batch) {
        checked = params;
        checkedAsBatch = batch;
        return 2;
    };
    EXPECT_TRUE(m.manager.CheckOtherInstance());
    EXPECT_EQ(m.trace, "lock;");
    EXPECT_EQ(checked, (TStrArray{"-batch", "typo.znal"}));
    EXPECT_TRUE(checkedAsBatch);
    EXPECT_EQ(m.manager.ParamsStatus, 2);
    EXPECT_FALSE(m.manager.ParamsConfirmed);
}

// The first instance's side: what each message is answered, and what reaches the program.
struct ReceiveRow
{
    const char *tag;
    TInstanceMessage message;
    bool senderGetsAnswer;
    int32_t answer;
    std::vector<std::string> delivered; // what the program got, "notify" for a notification
    // The limits default high, so only rows that lower them reach a limit.
    size_t maxNames = 1000;
    size_t maxBytes = 1000;
    bool showsNoWindow = false;
    bool closed = false;
};

class FirstInstanceReceives : public ::testing::TestWithParam<ReceiveRow>
{
};

TEST_P(FirstInstanceReceives, AnswersAndQueuesWithinItsBounds)
{
    const ReceiveRow &row = GetParam();
    Manager m(L::Acquired, {});
    m.manager.MaxQueuedNames = row.maxNames;
    m.manager.MaxQueuedBytes = row.maxBytes;
    m.manager.ShowsNoWindow = row.showsNoWindow;
    std::vector<std::string> delivered;
    m.manager.OnNewInstanceNotification = [&] { delivered.push_back("notify"); };
    m.manager.OnNewInstanceParams = [&](const TStrArray &params, bool) {
        for (const std::string &p : params)
            delivered.push_back(p);
    };
    // Closing first makes even the queued list below be answered as ending, so nothing is queued
    // ahead of the row's message.
    if (row.closed)
        m.manager.DeliverQueuedAndClose();
    const auto receive = [&](const TInstanceMessage &message, bool reaches) {
        int32_t answer = -1;
        // The second argument sends the answer and reports whether it reached the sender; when it
        // did not, the list is not queued, as "senderGone" delivers nothing.
        m.manager.ReceiveMessage(message, [&](int32_t a) {
            answer = a;
            return reaches;
        });
        return answer;
    };
    // Another start waits in the queue already: two names of 6 bytes.
    const bool queued = !row.closed && receive({kInstanceCopyDataMessage, kInstanceParamsTag,
                                                {"a.znal", "b.znal"}}, true) == 1;
    EXPECT_EQ(receive(row.message, row.senderGetsAnswer), row.answer);
    // Queued lists are delivered from the event loop, so processing events runs them.
    QCoreApplication::processEvents();
    std::vector<std::string> expected = row.delivered;
    if (queued)
        expected.insert(expected.begin(), {"a.znal", "b.znal"});
    EXPECT_EQ(delivered, expected);
}

const TInstanceMessage kParams{kInstanceCopyDataMessage, kInstanceParamsTag, {"c.znal"}};
const TInstanceMessage kNotify{kInstanceNotifyMessage, 0, {}};
// Traced for the limits: 2 queued names plus "c.znal" make 3, over a limit of 2 and within 3; 12
// queued bytes plus 6 make 18, over 17 and within 18, so bytes are the summed lengths of the
// names.
INSTANTIATE_TEST_SUITE_P(
    Messages, FirstInstanceReceives,
    ::testing::Values(
        ReceiveRow{"taken", kParams, true, 1, {"c.znal"}},
        ReceiveRow{"senderGone", kParams, false, 1, {}},
        ReceiveRow{"namesFull", kParams, true, kInstanceAnswerRefused, {}, 2},
        ReceiveRow{"namesJustFit", kParams, true, 1, {"c.znal"}, 3},
        ReceiveRow{"bytesFull", kParams, true, kInstanceAnswerRefused, {}, 1000, 17},
        ReceiveRow{"bytesJustFit", kParams, true, 1, {"c.znal"}, 1000, 18},
        ReceiveRow{"ending", kParams, true, kInstanceAnswerEnding, {}, 1000, 1000, false, true},
        ReceiveRow{"notify", kNotify, true, 0, {"notify"}},
        ReceiveRow{"notifySenderGone", kNotify, false, 0, {}},
        ReceiveRow{"notifyInABatchRun", kNotify, true, kInstanceAnswerNoWindow, {}, 1000, 1000,
                   true},
        ReceiveRow{"notifyWhileEnding", kNotify, true, kInstanceAnswerEnding, {}, 1000, 1000,
                   false, true},
        ReceiveRow{"otherTag", {kInstanceCopyDataMessage, 12345, {"y"}}, true, 1, {}},
        ReceiveRow{"unknownMessage", {777, 0, {}}, true, 0, {}}),
    [](const ::testing::TestParamInfo<ReceiveRow> &info) { return std::string(info.param.tag); });

TEST(QRLInstanceManager, QueuedArgumentsWaitWhileTheProgramIsBusyAndKeepTheirOrder)
{
    Manager m(L::Acquired, {});
    bool busy = true;
    std::vector<std::string> delivered;
    // While ParamsWait returns true, lists stay queued even through processEvents.
    m.manager.ParamsWait = [&] { return busy; };
    m.manager.OnNewInstanceParams = [&](const TStrArray &params, bool batch) {
        delivered.push_back(params.at(0) + (batch ? " batch" : ""));
    };
    for (const TStrArray &params : {TStrArray{"1"}, TStrArray{"2", "-batch"}, TStrArray{"3"}})
        m.manager.ReceiveMessage({kInstanceCopyDataMessage, kInstanceParamsTag, params},
                                 [](int32_t) { return true; });
    QCoreApplication::processEvents();
    EXPECT_TRUE(delivered.empty());
    busy = false;
    // Once no longer busy, DeliverQueued empties the queue in arrival order, and the "-batch" list
    // arrives flagged as batch.
    m.manager.DeliverQueued();
    EXPECT_EQ(delivered, (std::vector<std::string>{"1", "2 batch", "3"}));
}

// What was taken out of the queue gives its room back: filled, emptied and filled again.
TEST(QRLInstanceManager, AnEmptiedQueueTakesAsMuchAgain)
{
    Manager m(L::Acquired, {});
    // "a.znal" and "b.znal" fill the 12 bytes exactly, so even the one-byte "c" is refused until
    // delivery frees the room.
    m.manager.MaxQueuedBytes = 12;
    std::vector<std::string> delivered;
    m.manager.OnNewInstanceParams = [&](const TStrArray &params, bool) {
        delivered.insert(delivered.end(), params.begin(), params.end());
    };
    const auto receive = [&](const TStrArray &params) {
        int32_t answer = -1;
        m.manager.ReceiveMessage({kInstanceCopyDataMessage, kInstanceParamsTag, params},
                                 [&](int32_t a) {
                                     answer = a;
                                     return true;
                                 });
        return answer;
    };
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(receive({"a.znal", "b.znal"}), 1) << round;
        EXPECT_EQ(receive({"c"}), kInstanceAnswerRefused) << round;
        m.manager.DeliverQueued();
    }
    EXPECT_EQ(delivered, (std::vector<std::string>{"a.znal", "b.znal", "a.znal", "b.znal"}));
}

TEST(QRLInstanceManager, ClosingDeliversWhatComesWhileItDeliversAndThenRefuses)
{
    Manager m(L::Acquired, {});
    std::vector<std::string> delivered;
    const auto receive = [&](const std::string &name) {
        int32_t answer = -1;
        m.manager.ReceiveMessage({kInstanceCopyDataMessage, kInstanceParamsTag, {name}},
                                 [&](int32_t a) {
                                     answer = a;
                                     return true;
                                 });
        return answer;
    };
    // A list that runs while the queue is emptied lets a later start in.
    m.manager.OnNewInstanceParams = [&](const TStrArray &params, bool) {
        delivered.push_back(params.at(0));
        if (params.at(0) == "1") {
            EXPECT_EQ(receive("2"), 1);
        }
    };
    EXPECT_EQ(receive("1"), 1);
    m.manager.DeliverQueuedAndClose();
    EXPECT_EQ(delivered, (std::vector<std::string>{"1", "2"}));
    // After the close, a start is answered as ending, and processing events runs nothing more.
    EXPECT_EQ(receive("3"), kInstanceAnswerEnding);
    QCoreApplication::processEvents();
    EXPECT_EQ(delivered.size(), 2u);
}

using zarnic::testing::EndedRun;
using zarnic::testing::RunWhereTheProgramEnds;

// The end comes while the list of one later start runs, another one's waiting behind it; a third
// start comes after the end was asked for.
struct EndRow
{
    const char *tag;
    bool closing;    // the queue is emptied to close, as at a batch run's end
    bool endAtFirst; // the end comes while the first list runs, else before any delivery
    std::string result;
    std::vector<std::string> named; // on standard error
    std::vector<std::string> notNamed;
};

class InstanceEnds : public ::testing::TestWithParam<EndRow>
{
};

TEST_P(InstanceEnds, NothingMoreRunsAndWhatWasConfirmedIsNamed)
{
    const EndRow &row = GetParam();
    // The lambda runs inside RunWhereTheProgramEnds, which returns its result string and the
    // standard error it wrote.
    const EndedRun run = RunWhereTheProgramEnds([&row] {
        Manager m(L::Acquired, {});
        std::string result;
        m.manager.OnNewInstanceParams = [&](const TStrArray &params, bool) {
            result += "ran " + params.at(0) + ";";
            if (row.endAtFirst)
                RequestProgramEnd();
        };
        const auto receive = [&](const std::string &name) {
            int32_t answer = -1;
            m.manager.ReceiveMessage({kInstanceCopyDataMessage, kInstanceParamsTag, {name}},
                                     [&](int32_t a) {
                                         answer = a;
                                         return true;
                                     });
            return answer;
        };
        // Both lists are accepted with 1 before any end is asked for.
        result += "1:" + std::to_string(receive("one.znal")) + ";";
        result += "2:" + std::to_string(receive("two.znal")) + ";";
        // When the end comes before any delivery, nothing runs, and both confirmed names are
        // expected on standard error.
        if (!row.endAtFirst)
            RequestProgramEnd();
        // Before the queue closed: the end alone turns a later start away.
        if (!row.endAtFirst)
            result += "3:" + std::to_string(receive("three.znal")) + ";";
        if (row.closing)
            m.manager.DeliverQueuedAndClose();
        else
            m.manager.DeliverQueued();
        // A start after the end gets answer 2 in every row and is never named, because it was
        // never confirmed.
        result += "4:" + std::to_string(receive("four.znal")) + ";";
        return result;
    });
    EXPECT_EQ(run.result, row.result);
    for (const std::string &name : row.named)
        EXPECT_NE(run.errors.find(name), std::string::npos) << name << "\n" << run.errors;
    for (const std::string &name : row.notNamed)
        EXPECT_EQ(run.errors.find(name), std::string::npos) << name << "\n" << run.errors;
}

// In the rows where the end comes during the first list, only one.znal runs and two.znal,
// confirmed but not run, is named; closing or not makes no difference to the result.
INSTANTIATE_TEST_SUITE_P(Ends, InstanceEnds,
                         ::testing::Values(EndRow{"whileAListRuns",
                                                  false,
                                                  true,
                                                  "1:1;2:1;ran one.znal;4:2;",
                                                  {"two.znal"},
                                                  {"one.znal", "four.znal"}},
                                           EndRow{"whileAListRunsAtTheClose",
                                                  true,
                                                  true,
                                                  "1:1;2:1;ran one.znal;4:2;",
                                                  {"two.znal"},
                                                  {"one.znal", "four.znal"}},
                                           EndRow{"beforeAnyRan",
                                                  false,
                                                  false,
                                                  "1:1;2:1;3:2;4:2;",
                                                  {"one.znal", "two.znal"},
                                                  {"three.znal", "four.znal"}},
                                           EndRow{"beforeAnyRanAtTheClose",
                                                  true,
                                                  false,
                                                  "1:1;2:1;3:2;4:2;",
                                                  {"one.znal", "two.znal"},
                                                  {"three.znal", "four.znal"}}),
                         [](const ::testing::TestParamInfo<EndRow> &info) {
                             return std::string(info.param.tag);
                         });

} // namespace
} // namespace zarnic
