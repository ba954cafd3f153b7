#pragma once

#include "platform/InstanceChannel.h"

#include <memory>
#include <string>

namespace zarnic {

// The folder for the lock and the socket, with a trailing "/": $XDG_RUNTIME_DIR when it is a
// folder of this user that nobody else may enter, else a folder of that kind made in the
// temporary folder. Empty when neither can be had safely.
std::string InstanceRuntimeFolder();

// The channel on a POSIX system: flock on a lock file (the kernel drops it when the holder
// ends, however it ends, so no stale lock survives a crash) and a Unix stream socket beside
// it. Both sides check that the other end belongs to this user (SO_PEERCRED).
class TPosixInstanceChannel final : public TInstanceChannel
{
public:
    // AFolder: where the two files go; empty means InstanceRuntimeFolder().
    TPosixInstanceChannel(const std::string &ALockName, const std::string &ASocketName,
                          const std::string &AFolder = {});
    ~TPosixInstanceChannel() override;

    TLockResult AcquireLock() override;
    bool Listen() override;
    bool Send(const TInstanceMessage &AMessage, int32_t &AAnswer) override;
    std::string LastError() const override { return m_lastError; }
    bool LastSendUndelivered() const override { return m_undelivered; }

    std::string LockPath() const;
    std::string SocketPath() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::string m_folder;
    std::string m_lockName;
    std::string m_socketName;
    std::string m_lastError;
    bool m_undelivered = false;
};

} // namespace zarnic
