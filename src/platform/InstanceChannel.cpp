/*
 * Builds and reads the length-prefixed, little-endian frames described in the header. Encoding
 * writes the body first and then prefixes its size. Decoding checks the prefix against the cap
 * before parsing, parses into a local message so that AMessage and AUsed change only on Complete,
 * and requires the items to fill the body exactly. Answers are fixed 8-byte frames: a length of 4,
 * then the value.
 */
#include "platform/InstanceChannel.h"

namespace zarnic {

namespace {

void putU32(std::string &out, uint32_t value)
{
    // Least significant byte first: 0x01020304 is written as 04 03 02 01.
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

uint32_t getU32(std::string_view data, size_t pos)
{
    uint32_t value = 0;
    // Callers must have checked that four bytes exist at pos; no bound is checked here.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(data[pos + static_cast<size_t>(i)]);
    return value;
}

// Reads the length prefix: Incomplete until it is there, Malformed above the cap.
TInstanceFrameStatus readBodyLength(std::string_view data, size_t &bodyLength)
{
    if (data.size() < 4)
        return TInstanceFrameStatus::Incomplete;
    bodyLength = getU32(data, 0);
    if (bodyLength > kInstanceFrameMaxBody)
        return TInstanceFrameStatus::Malformed;
    // Ten bytes whose prefix says 8 hold only 6 body bytes, so Incomplete.
    return data.size() - 4 < bodyLength ? TInstanceFrameStatus::Incomplete
                                        : TInstanceFrameStatus::Complete;
}

bool parseBody(std::string_view body, TInstanceMessage &message)
{
    if (body.size() < 12)
        return false;
    message.Message = getU32(body, 0);
    message.Tag = getU32(body, 4);
    const uint32_t count = getU32(body, 8);
    // Every item needs at least its length field: a count the body cannot hold is a lie.
    if (count > kInstanceFrameMaxItems || count > (body.size() - 12) / 4)
        return false;
    message.Items.clear();
    message.Items.reserve(count);
    size_t pos = 12;
    for (uint32_t i = 0; i < count; ++i) {
        // Checks are written as subtractions from the body size, so pos + length cannot wrap
        // around.
        if (body.size() - pos < 4)
            return false;
        const uint32_t length = getU32(body, pos);
        pos += 4;
        if (length > body.size() - pos)
            return false;
        message.Items.emplace_back(body.substr(pos, length));
        pos += length;
    }
    // Bytes left after the last item make the frame Malformed.
    return pos == body.size();
}

} // namespace

std::string EncodeInstanceFrame(const TInstanceMessage &AMessage)
{
    std::string body;
    putU32(body, AMessage.Message);
    putU32(body, AMessage.Tag);
    putU32(body, static_cast<uint32_t>(AMessage.Items.size()));
    for (const std::string &item : AMessage.Items) {
        putU32(body, static_cast<uint32_t>(item.size()));
        body += item;
    }
    std::string frame;
    putU32(frame, static_cast<uint32_t>(body.size()));
    return frame + body;
}

std::string EncodeInstanceAnswer(int32_t AAnswer)
{
    std::string frame;
    putU32(frame, 4);
    putU32(frame, static_cast<uint32_t>(AAnswer));
    return frame;
}

TInstanceFrameStatus DecodeInstanceFrame(std::string_view AData, TInstanceMessage &AMessage,
                                         size_t &AUsed)
{
    size_t bodyLength = 0;
    const TInstanceFrameStatus status = readBodyLength(AData, bodyLength);
    if (status != TInstanceFrameStatus::Complete)
        return status;
    TInstanceMessage message;
    // Only this frame's body is parsed; bytes past AUsed belong to the next frame and are left to
    // the caller.
    if (!parseBody(AData.substr(4, bodyLength), message))
        return TInstanceFrameStatus::Malformed;
    AMessage = std::move(message);
    AUsed = 4 + bodyLength;
    return TInstanceFrameStatus::Complete;
}

TInstanceFrameStatus DecodeInstanceAnswer(std::string_view AData, int32_t &AAnswer)
{
    // A wrong prefix is Malformed as soon as four bytes have arrived, before the value comes;
    // bytes past eight are ignored.
    if (AData.size() >= 4 && getU32(AData, 0) != 4)
        return TInstanceFrameStatus::Malformed;
    if (AData.size() < 8)
        return TInstanceFrameStatus::Incomplete;
    AAnswer = static_cast<int32_t>(getU32(AData, 4));
    return TInstanceFrameStatus::Complete;
}

} // namespace zarnic
