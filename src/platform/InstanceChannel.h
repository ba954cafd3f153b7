#pragma once

#include "base/QRLBasic.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zarnic {

// The messages one start of the program sends to the first one. They keep the numbers of the
// window messages they stand for: the notification (WM_USER + 110) and the copy-data message
// (WM_COPYDATA) whose tag says what its data is.
inline constexpr uint32_t kInstanceNotifyMessage = 1024 + 110;
inline constexpr uint32_t kInstanceCopyDataMessage = 0x004A;
inline constexpr uint32_t kInstanceParamsTag = 380329;

struct TInstanceMessage
{
    uint32_t Message = 0;
    uint32_t Tag = 0; // copy-data messages only
    TStrArray Items;  // copy-data messages only: each text as its bytes, any byte allowed
};

// A frame is a 32-bit little-endian body length, then the body: message, tag and item count
// (32 bits each), then each item as a 32-bit length and its bytes. Answers are frames of their
// own: a length of 4 and the 32-bit answer.
inline constexpr size_t kInstanceFrameMaxBody = 16u * 1024 * 1024;
inline constexpr uint32_t kInstanceFrameMaxItems = 1u << 20;

std::string EncodeInstanceFrame(const TInstanceMessage &AMessage);
std::string EncodeInstanceAnswer(int32_t AAnswer);

enum class TInstanceFrameStatus { Complete, Incomplete, Malformed };
// Reads one frame from the start of AData. Complete: AMessage holds it and AUsed its size.
// Incomplete: more bytes are needed. Malformed: the frame breaks its own lengths or caps (a
// length running past the body, bytes left over, too many items, an oversize body).
TInstanceFrameStatus DecodeInstanceFrame(std::string_view AData, TInstanceMessage &AMessage,
                                         size_t &AUsed);
TInstanceFrameStatus DecodeInstanceAnswer(std::string_view AData, int32_t &AAnswer);

// The channel between the starts of one program for one user: a lock that only one running
// process holds, and a listening point beside it to which later starts send messages.
class TInstanceChannel
{
public:
    enum class TLockResult {
        Acquired, // this process is the first
        HeldByOther,
        Failed // the lock cannot be made: no way to tell; the caller starts anyway
    };

    virtual ~TInstanceChannel() = default;

    // Takes the lock for good (it ends with the process, also a killed one).
    virtual TLockResult AcquireLock() = 0;
    // First instance: listen for messages, handed to OnMessage on a thread of the channel's
    // own; false when no listening point can be made.
    virtual bool Listen() = 0;
    // Later start: sends one message and waits briefly for the answer. False when no first
    // instance listens, it is not of this user, or it did not answer in time; AAnswer is then
    // left alone.
    virtual bool Send(const TInstanceMessage &AMessage, int32_t &AAnswer) = 0;
    // A description of the last failure, for the warning the caller prints.
    virtual std::string LastError() const = 0;
    // After a Send that failed: true when the first instance cannot have acted on the message
    // (nobody took the connection, or the first instance closed it without an answer, as one
    // does while it ends), so that sending it again does nothing twice. False when it may
    // still act on it (no answer in time).
    virtual bool LastSendUndelivered() const { return false; }

    // Sends the answer to the message's sender; false when the sender did not get it.
    using TInstanceConfirm = std::function<bool(int32_t AAnswer)>;
    // Called for each whole message on the channel's own thread, so that a first instance whose
    // GUI thread is busy still answers at once. The handler passes its answer to AConfirm
    // exactly once; a sender that did not get it has given up and told its user nothing was
    // done, so its message must not be acted on. Without a handler copy-data is answered 1 and
    // everything else 0, as the window messages were. Set it before Listen.
    std::function<void(const TInstanceMessage &AMessage, const TInstanceConfirm &AConfirm)>
        OnMessage;
};

} // namespace zarnic
