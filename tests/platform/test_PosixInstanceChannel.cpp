/*
 * Tests that the POSIX single-instance channel accepts a message only when a connection carries
 * exactly one encoded frame and nothing more. sendRaw writes bytes to the channel's Unix socket,
 * shuts its sending side to mark the end, and reports whether any byte came back. The first
 * instance takes the lock, listens, and a recorder collects what it delivers. Both sends run on
 * another thread while this thread waits in WaitUntil.
 */
#include "platform/InstanceChannel.h"
#include "platform/posix/PosixInstanceChannel.h"

#include "../common/ChannelRecorder.h"
#include "../common/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace zarnic {
namespace {

// Sends raw bytes to the channel's socket and ends the stream; true when an answer came back.
bool sendRaw(const std::string &APath, const std::string &ABytes)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The zeroed address and the copy limit of size minus one keep sun_path terminated; a longer
    // path is cut short.
    std::strncpy(address.sun_path, APath.c_str(), sizeof address.sun_path - 1);
    bool answered = false;
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0) {
        ::send(fd, ABytes.data(), ABytes.size(), MSG_NOSIGNAL);
        ::shutdown(fd, SHUT_WR);
        char c;
        // One byte back counts as acceptance; a closed stream or an error means the message was
        // refused.
        answered = ::recv(fd, &c, 1, 0) > 0;
    }
    ::close(fd);
    return answered;
}

TEST(PosixInstanceChannel, BytesAfterAFrameRefuseTheWholeMessage)
{
    char pattern[] = "/tmp/zn-posix-channel-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    {
        // The lock and socket names are taken relative to the temporary folder.
        TPosixInstanceChannel first("t.lock", "t.sock", folder);
        ASSERT_EQ(first.AcquireLock(), TInstanceChannel::TLockResult::Acquired);
        ASSERT_TRUE(first.Listen());
        testing::ChannelRecorder recorder;
        recorder.attach(first);

        const std::string frame =
            EncodeInstanceFrame({kInstanceCopyDataMessage, kInstanceParamsTag, {"a.znal"}});
        bool trailingAnswered = true, wholeAnswered = false;
        std::atomic<bool> done = false;
        std::thread later([&] {
            trailingAnswered = sendRaw(first.SocketPath(), frame + "x");
            wholeAnswered = sendRaw(first.SocketPath(), frame);
            done = true;
        });
        EXPECT_TRUE(testing::WaitUntil([&] { return done.load(); }));
        later.join();
        const std::vector<TInstanceMessage> received = recorder.messages();
        EXPECT_FALSE(trailingAnswered);
        EXPECT_TRUE(wholeAnswered);
        ASSERT_EQ(received.size(), 1u) << "only the frame without trailing bytes arrives";
        EXPECT_EQ(received[0].Items, TStrArray{"a.znal"});
    }
    // The channel's scope has ended, so its files are no longer in use when the folder is removed.
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace zarnic
