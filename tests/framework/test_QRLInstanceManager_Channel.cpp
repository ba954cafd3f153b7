#include "framework/QRLInstanceManager.h"
#include "platform/InstanceChannel.h"
#include "platform/posix/PosixInstanceChannel.h"

#include "../common/ChannelRecorder.h"
#include "../common/FuzzInstanceFrameInput.h"
#include "../common/FuzzReplay.h"
#include "../common/WaitUntil.h"
#include "../common/RowPrinter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zarnic {
namespace {

using zarnic::testing::PrintTo;

namespace fs = std::filesystem;
using testing::WaitUntil;

std::string le32(uint32_t v)
{
    std::string s;
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return s;
}

std::string frameOf(const std::string &body)
{
    return le32(static_cast<uint32_t>(body.size())) + body;
}

TEST(InstanceFrames, RoundTripKeepsEveryByte)
{
    const std::string binary("a\0b\xff", 4);
    const TInstanceMessage sent{
        kInstanceCopyDataMessage, kInstanceParamsTag, {"", "Zoë 日本.znal", binary, ""}};
    const std::string frame = EncodeInstanceFrame(sent) + "next";
    TInstanceMessage got;
    size_t used = 0;
    ASSERT_EQ(DecodeInstanceFrame(frame, got, used), TInstanceFrameStatus::Complete);
    EXPECT_EQ(used, frame.size() - 4);
    EXPECT_EQ(got.Message, sent.Message);
    EXPECT_EQ(got.Tag, sent.Tag);
    EXPECT_EQ(got.Items, sent.Items);
    // Every cut short of the end asks for more.
    for (size_t cut = 0; cut < used; ++cut)
        EXPECT_EQ(DecodeInstanceFrame(std::string_view(frame).substr(0, cut), got, used),
                  TInstanceFrameStatus::Incomplete)
            << cut;
}

struct BadFrame
{
    const char *tag;
    std::string data;
};

class InstanceBadFrames : public ::testing::TestWithParam<BadFrame>
{
};

TEST_P(InstanceBadFrames, AreDropped)
{
    TInstanceMessage got;
    size_t used = 0;
    EXPECT_EQ(DecodeInstanceFrame(GetParam().data, got, used), TInstanceFrameStatus::Malformed);
}

const std::string kHead = le32(74) + le32(380329);
INSTANTIATE_TEST_SUITE_P(
    Frames, InstanceBadFrames,
    ::testing::Values(BadFrame{"bodyTooShort", frameOf("abc")},
                      BadFrame{"itemRunsPastBody", frameOf(kHead + le32(1) + le32(10) + "abc")},
                      BadFrame{"itemLengthHuge",
                               frameOf(kHead + le32(1) + le32(0xFFFFFFFF) + "abc")},
                      BadFrame{"countBeyondBody", frameOf(kHead + le32(1000) + le32(0))},
                      BadFrame{"bytesLeftOver", frameOf(kHead + le32(1) + le32(1) + "ab")},
                      BadFrame{"oversizeBody", le32(0x7FFFFFFF) + kHead}),
    [](const ::testing::TestParamInfo<BadFrame> &info) { return std::string(info.param.tag); });

TEST(InstanceFrames, AnswerNeedsItsLength)
{
    int32_t answer = 0;
    EXPECT_EQ(DecodeInstanceAnswer(EncodeInstanceAnswer(1), answer),
              TInstanceFrameStatus::Complete);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(DecodeInstanceAnswer(le32(5) + le32(1), answer), TInstanceFrameStatus::Malformed);
}

// A private folder per test, so no test meets a real instance or another test.
class PosixChannel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/zn-channel-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    std::unique_ptr<TPosixInstanceChannel> channel()
    {
        return std::make_unique<TPosixInstanceChannel>("t.lock", "t.sock", folder);
    }

    // Where the channels of the test listen, for a peer that speaks to the socket directly.
    sockaddr_un socketAddress() const
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, (folder + "/t.sock").c_str());
        return address;
    }

    std::string folder;
};

TEST_F(PosixChannel, OneHolderAtATime)
{
    auto first = channel();
    auto second = channel();
    EXPECT_EQ(first->AcquireLock(), TInstanceChannel::TLockResult::Acquired);
    EXPECT_EQ(second->AcquireLock(), TInstanceChannel::TLockResult::HeldByOther);
    first.reset();
    EXPECT_EQ(second->AcquireLock(), TInstanceChannel::TLockResult::Acquired);
}

// Ends a forked child on every path out of the test.
struct ChildEnder
{
    pid_t pid;
    void end()
    {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        pid = -1;
    }
    ~ChildEnder() { end(); }
};

TEST_F(PosixChannel, AKilledHolderLeavesNoStaleLock)
{
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    ChildEnder holder{child};
    if (child == 0) {
        TPosixInstanceChannel held("t.lock", "t.sock", folder);
        const char ok = held.AcquireLock() == TInstanceChannel::TLockResult::Acquired ? '1' : '0';
        (void)::write(ready[1], &ok, 1);
        ::pause();
        ::_exit(0);
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    EXPECT_EQ(ok, '1');
    auto mine = channel();
    EXPECT_EQ(mine->AcquireLock(), TInstanceChannel::TLockResult::HeldByOther);
    holder.end();
    EXPECT_EQ(mine->AcquireLock(), TInstanceChannel::TLockResult::Acquired);
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST_F(PosixChannel, LockInAFolderWeCannotUseFailsRatherThanBlocks)
{
    TPosixInstanceChannel nowhere("t.lock", "t.sock", folder + "/missing");
    EXPECT_EQ(nowhere.AcquireLock(), TInstanceChannel::TLockResult::Failed);
}

TEST_F(PosixChannel, MessagesArriveWholeAndAreConfirmed)
{
    auto first = channel();
    ASSERT_EQ(first->AcquireLock(), TInstanceChannel::TLockResult::Acquired);
    ASSERT_TRUE(first->Listen());
    testing::ChannelRecorder recorder;
    recorder.attach(*first);

    const TStrArray items{"", "Ünïcode ✓.znal", std::string(100000, 'x'), ""};
    int32_t notifyAnswer = -1, paramsAnswer = -1;
    bool notifySent = false, paramsSent = false;
    std::thread later([&] {
        auto sender = channel();
        notifySent = sender->Send({kInstanceNotifyMessage, 0, {}}, notifyAnswer);
        paramsSent =
            sender->Send({kInstanceCopyDataMessage, kInstanceParamsTag, items}, paramsAnswer);
    });
    EXPECT_TRUE(WaitUntil([&] { return recorder.size() == 2; }));
    later.join();
    const std::vector<TInstanceMessage> received = recorder.messages();
    EXPECT_TRUE(notifySent);
    EXPECT_TRUE(paramsSent);
    EXPECT_EQ(notifyAnswer, 0);
    EXPECT_EQ(paramsAnswer, 1);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].Message, kInstanceNotifyMessage);
    EXPECT_EQ(received[1].Items, items);
}

TEST_F(PosixChannel, MalformedFrameIsDroppedAndTheNextStillArrives)
{
    auto first = channel();
    ASSERT_EQ(first->AcquireLock(), TInstanceChannel::TLockResult::Acquired);
    ASSERT_TRUE(first->Listen());
    testing::ChannelRecorder recorder;
    recorder.attach(*first);

    bool gotAnswerToBad = true, goodSent = false;
    std::thread later([&] {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = folder + "/t.sock";
        std::strcpy(address.sun_path, path.c_str());
        if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0) {
            const std::string bad = frameOf(kHead + le32(1) + le32(50) + "short");
            ::send(fd, bad.data(), bad.size(), MSG_NOSIGNAL);
            char c;
            gotAnswerToBad = ::recv(fd, &c, 1, 0) > 0;
        }
        ::close(fd);
        int32_t answer = 0;
        goodSent = channel()->Send({kInstanceCopyDataMessage, kInstanceParamsTag, {"ok"}}, answer);
    });
    EXPECT_TRUE(WaitUntil([&] { return recorder.size() == 1; }));
    later.join();
    EXPECT_FALSE(gotAnswerToBad);
    EXPECT_TRUE(goodSent);
    EXPECT_EQ(recorder.size(), 1u);
}

// A later start that gave up waiting (the first instance was busy) has told its user that
// nothing was done; its message, read once the first instance gets to it, is not handled.
TEST_F(PosixChannel, AMessageWhoseSenderHasGoneIsNotHandled)
{
    auto first = channel();
    ASSERT_EQ(first->AcquireLock(), TInstanceChannel::TLockResult::Acquired);
    ASSERT_TRUE(first->Listen());
    std::mutex mutex;
    std::vector<std::string> handled;
    std::atomic<bool> holding = false, release = false;
    first->OnMessage = [&](const TInstanceMessage &m,
                           const TInstanceChannel::TInstanceConfirm &confirm) {
        // The first message keeps the channel busy until the abandoned one is sent.
        if (m.Items.at(0) == "hold") {
            holding = true;
            for (int i = 0; i < 3000 && !release; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (confirm(1)) {
            std::lock_guard<std::mutex> lock(mutex);
            handled.push_back(m.Items.at(0));
        }
    };
    std::thread holder([&] {
        int32_t answer = 0;
        channel()->Send({kInstanceCopyDataMessage, kInstanceParamsTag, {"hold"}}, answer);
    });
    ASSERT_TRUE(WaitUntil([&] { return holding.load(); }));

    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un address = socketAddress();
    ASSERT_EQ(::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    const std::string frame =
        EncodeInstanceFrame({kInstanceCopyDataMessage, kInstanceParamsTag, {"abandoned"}});
    ASSERT_EQ(::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL), ssize_t(frame.size()));
    ::close(fd); // gone before the first instance read anything
    release = true;
    holder.join();

    int32_t answer = 0;
    EXPECT_TRUE(
        channel()->Send({kInstanceCopyDataMessage, kInstanceParamsTag, {"waited"}}, answer));
    // The holder itself may have given up meanwhile on a busy machine.
    const auto handledNow = [&] {
        std::lock_guard<std::mutex> lock(mutex);
        return handled;
    };
    EXPECT_TRUE(WaitUntil([&] { return !handledNow().empty() && handledNow().back() == "waited"; }));
    const std::vector<std::string> all = handledNow();
    EXPECT_EQ(std::count(all.begin(), all.end(), "abandoned"), 0);
}

// Later starts at once against a first instance that stopped accepting (stopped, or its
// listen queue full): each gives up after its own patience instead of waiting in connect.
TEST_F(PosixChannel, SendsToAListenerThatNeverAcceptsEndInBoundedTimeWhateverTheirNumber)
{
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un address = socketAddress();
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 1), 0);

    constexpr int kStarts = 12;
    std::atomic<int> ended = 0, sent = 0;
    std::vector<std::thread> starts;
    for (int i = 0; i < kStarts; ++i)
        starts.emplace_back([&] {
            int32_t answer = 0;
            if (channel()->Send({kInstanceCopyDataMessage, kInstanceParamsTag, {"x"}}, answer))
                ++sent;
            ++ended;
        });
    // Each start's patience is about 2 s; all of them at once take no longer.
    const bool allEnded = WaitUntil([&] { return ended == kStarts; }, 10000);
    ::close(listener); // frees any start still stuck in connect, so the threads can end
    for (std::thread &start : starts)
        start.join();
    EXPECT_TRUE(allEnded) << ended << " of " << kStarts << " ended in time";
    EXPECT_EQ(sent, 0);
}

// A first instance busy on its GUI thread (a long copy) still confirms at once; what was handed
// over runs once the GUI thread is back.
TEST_F(PosixChannel, AFirstInstanceWhoseGuiThreadIsBusyConfirmsAtOnceAndRunsItLater)
{
    TInstanceManager first("ZN", nullptr, channel());
    first.Params = {};
    ASSERT_FALSE(first.CheckOtherInstance());
    std::vector<TStrArray> received;
    first.OnNewInstanceParams = [&](const TStrArray &params, bool) { received.push_back(params); };

    TInstanceManager later("ZN", nullptr, channel());
    later.Params = {"a.znal"};
    later.NotifyFirstInstance = true;
    later.SkipNotifyInBatch = true;
    // This thread handles no event while the later start runs.
    std::thread start([&] { EXPECT_TRUE(later.CheckOtherInstance()); });
    start.join();
    EXPECT_TRUE(later.ParamsConfirmed) << later.HandOverError();
    EXPECT_TRUE(received.empty());
    EXPECT_TRUE(WaitUntil([&] { return !received.empty(); }));
    EXPECT_EQ(received, std::vector<TStrArray>{{"a.znal"}});
}

TEST_F(PosixChannel, ALinkPlantedAtTheLockIsReplacedByARealLock)
{
    const std::string victim = folder + "/victim.txt";
    { std::ofstream(victim) << "keep"; }
    fs::create_symlink(victim, folder + "/t.lock");
    auto first = channel();
    EXPECT_EQ(first->AcquireLock(), TInstanceChannel::TLockResult::Acquired);
    EXPECT_FALSE(fs::is_symlink(folder + "/t.lock"));
    EXPECT_EQ(channel()->AcquireLock(), TInstanceChannel::TLockResult::HeldByOther);
    std::ifstream kept(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep");
}

TEST_F(PosixChannel, SendWithoutFirstInstanceFailsQuickly)
{
    auto sender = channel();
    int32_t answer = 7;
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(sender->Send({kInstanceNotifyMessage, 0, {}}, answer));
    // It gives up after a short patience; on a busy machine that takes a little longer.
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_EQ(answer, 7);
}

// A send that fails tells whether the first instance can still act on the message: one that
// took it and closed the connection without a word, as in its last moments, cannot. One that
// began its answer took the message: sending it again would run its list twice.
struct SendFailureRow
{
    const char *tag;
    bool listens;
    bool closes;
    // More than the socket takes before the first instance reads it.
    bool large;
    bool undelivered;
    // Bytes of the answer the first instance writes before it closes.
    size_t answerBytes = 0;
    // The same channel sent once before, when no first instance listened.
    bool failedBefore = false;
};

class PosixSendFailure : public PosixChannel, public ::testing::WithParamInterface<SendFailureRow>
{
};

TEST_P(PosixSendFailure, TellsWhetherTheFirstInstanceCanStillAct)
{
    const SendFailureRow &row = GetParam();
    auto sender = channel();
    int32_t answer = 7;
    if (row.failedBefore) {
        ASSERT_FALSE(sender->Send({kInstanceNotifyMessage, 0, {}}, answer));
        ASSERT_TRUE(sender->LastSendUndelivered());
    }
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un address = socketAddress();
    if (row.listens) {
        ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr *>(&address), sizeof address),
                  0);
        ASSERT_EQ(::listen(listener, 4), 0);
    }
    std::atomic<bool> sent = false;
    std::thread first([&] {
        pollfd p{listener, POLLIN, 0};
        if (!row.listens || ::poll(&p, 1, testing::kReadyTimeoutMs) <= 0)
            return;
        const int fd = ::accept(listener, nullptr, nullptr);
        char frame[256];
        (void)::recv(fd, frame, sizeof frame, 0);
        const std::string partAnswer = EncodeInstanceAnswer(1).substr(0, row.answerBytes);
        (void)::send(fd, partAnswer.data(), partAnswer.size(), MSG_NOSIGNAL);
        while (!row.closes && !sent)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ::close(fd);
    });
    const std::string item = row.large ? std::string(4 << 20, 'x') : "a.znal";
    EXPECT_FALSE(sender->Send({kInstanceCopyDataMessage, kInstanceParamsTag, {item}}, answer));
    sent = true;
    first.join();
    ::close(listener);
    EXPECT_EQ(sender->LastSendUndelivered(), row.undelivered);
    EXPECT_EQ(answer, 7);
}

INSTANTIATE_TEST_SUITE_P(Senders, PosixSendFailure,
                         ::testing::Values(
                             SendFailureRow{"noFirstInstance", false, false, false, true},
                             SendFailureRow{"closedWithoutAWord", true, true, false, true},
                             SendFailureRow{"closedWhileSending", true, true, true, true},
                             SendFailureRow{"noAnswerInTime", true, false, false, false},
                             SendFailureRow{"closedInsideItsAnswer", true, true, false, false, 2},
                             SendFailureRow{"noAnswerAfterAnUndeliveredSend", true, false, false,
                                            false, 0, true}),
                         [](const auto &info) { return std::string(info.param.tag); });

TEST_F(PosixChannel, PeersOfAnotherUserAreRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to connect as another user";
    auto first = channel();
    ASSERT_EQ(first->AcquireLock(), TInstanceChannel::TLockResult::Acquired);
    ASSERT_TRUE(first->Listen());
    // Let the stranger reach the socket at all; only the peer check stands in its way.
    ::chmod(folder.c_str(), 0755);
    ::chmod((folder + "/t.sock").c_str(), 0777);
    testing::ChannelRecorder recorder;
    recorder.attach(*first);

    const std::string frame =
        EncodeInstanceFrame({kInstanceCopyDataMessage, kInstanceParamsTag, {"evil.znal"}});
    const std::string path = folder + "/t.sock";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, path.c_str());
        if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
            ::_exit(3);
        ::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL);
        char c;
        ::_exit(::recv(fd, &c, 1, 0) > 0 ? 4 : 0);
    }
    int status = 0;
    bool ended = false;
    EXPECT_TRUE(
        WaitUntil([&] { return ended = ended || ::waitpid(child, &status, WNOHANG) == child; }));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0); // connected, but got no answer
    EXPECT_EQ(recorder.size(), 0u);
}

TEST(InstanceRuntimeFolder, UsesAPrivateRuntimeFolderOnly)
{
    char pattern[] = "/tmp/zn-runtime-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    const char *old = std::getenv("XDG_RUNTIME_DIR");
    const std::string saved = old ? old : "";
    const char *oldTmp = std::getenv("TMPDIR");
    const std::string savedTmp = oldTmp ? oldTmp : "";

    ::chmod(dir.c_str(), 0700);
    ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    EXPECT_EQ(InstanceRuntimeFolder(), dir + "/");

    // Open to others: not ours to trust; a private folder is made in the temporary folder.
    ::chmod(dir.c_str(), 0777);
    fs::create_directory(dir + "/tmp");
    ::setenv("TMPDIR", (dir + "/tmp").c_str(), 1);
    const std::string fallback = InstanceRuntimeFolder();
    EXPECT_EQ(fallback.rfind(dir + "/tmp/zarnic-runtime-", 0), 0u) << fallback;
    struct stat st
    {
    };
    ASSERT_EQ(::stat(fallback.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // The usual fallback name planted as a link (or a folder of another user): a fresh private
    // folder beside it, and the next start finds the same one.
    const std::string planted = dir + "/tmp2/zarnic-runtime-" + std::to_string(::geteuid());
    fs::create_directories(dir + "/tmp2/elsewhere");
    ::chmod((dir + "/tmp2/elsewhere").c_str(), 0700);
    fs::create_directory_symlink(dir + "/tmp2/elsewhere", planted);
    ::setenv("TMPDIR", (dir + "/tmp2").c_str(), 1);
    const std::string own = InstanceRuntimeFolder();
    EXPECT_EQ(own.rfind(planted + "-", 0), 0u) << own;
    EXPECT_FALSE(fs::is_symlink(fs::path(own).parent_path()));
    EXPECT_EQ(InstanceRuntimeFolder(), own);

    if (old)
        ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    else
        ::unsetenv("XDG_RUNTIME_DIR");
    if (oldTmp)
        ::setenv("TMPDIR", savedTmp.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    fs::remove_all(dir);
}

TEST(InstanceFrameFuzzInputs, ReplayWithoutFault)
{
    const std::vector<std::string> files = testing::fuzzInputs("instance_frame");
    EXPECT_FALSE(files.empty());
    for (const std::string &file : files) {
        SCOPED_TRACE(file);
        const std::string bytes = testing::readBytes(file);
        fuzzing::RunInstanceFrameInput(reinterpret_cast<const uint8_t *>(bytes.data()),
                                       bytes.size());
    }
}

} // namespace
} // namespace zarnic
