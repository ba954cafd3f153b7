#pragma once

#include "platform/InstanceChannel.h"

#include <cstddef>
#include <mutex>
#include <vector>

namespace zarnic::testing {

// Keeps what a listening channel hands over on its own thread: each message is confirmed with
// the window messages' answer and kept only when its sender got that answer.
class ChannelRecorder
{
public:
    void attach(TInstanceChannel &AChannel)
    {
        AChannel.OnMessage = [this](const TInstanceMessage &AMessage,
                                    const TInstanceChannel::TInstanceConfirm &AConfirm) {
            if (!AConfirm(AMessage.Message == kInstanceCopyDataMessage ? 1 : 0))
                return;
            std::lock_guard<std::mutex> lock(m_mutex);
            m_messages.push_back(AMessage);
        };
    }
    size_t size() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_messages.size();
    }
    std::vector<TInstanceMessage> messages() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_messages;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<TInstanceMessage> m_messages;
};

} // namespace zarnic::testing
