/*
 * Fills TWavePackTag's audio fields from one of two layouts, chosen by the first four bytes. One
 * is a native "wvpk" block header; the other is an older file wrapped in RIFF WAVE, with a "wvpk"
 * header inside the data chunk. readAudio and clearAudio override the TAPEv2Tag hooks, and
 * ReadFromFile hands the file to the base class readFile. Both paths set Channels through
 * setChannelCount and compute Duration from the sample count and rate; where a duration is known,
 * they derive Bitrate from the file size.
 */
#include "fileinfo/QRLAudioInfoWAVPACK.h"

#include "fileinfo/ByteSource.h"

#include <cmath>

namespace zarnic {

// Reads only when a name is given; an empty name leaves the defaults in place.
TWavePackTag::TWavePackTag(const std::string &AFileName)
{
    if (!AFileName.empty())
        ReadFromFile(AFileName);
}

void TWavePackTag::clearAudio()
{
    FormatTag = Version = Bits = SampleRate = Bitrate = ChannelCount = 0;
    ChannelMode.clear();
    Encoder.clear();
    Channels = aicUnknown;
    Samples = BSamples = 0;
    Ratio = 0.0;
    Valid = false;
}

void TWavePackTag::setChannelCount(int32_t Count)
{
    ChannelCount = Count;
    // Any count other than 1 or 2, including 0, counts as multichannel.
    Channels = Count == 1 ? aicMono : Count == 2 ? aicStereo : aicMultiChannel;
}

bool TWavePackTag::readAudio(ByteSource &Source)
{
    const std::string magic = Source.ReadAt(0, 4);
    if (magic == "RIFF")
        return readRiff(Source);
    if (magic == "wvpk")
        return readBlocks(Source);
    // Any other start returns false without setting any audio field here.
    return false;
}

bool TWavePackTag::readBlocks(ByteSource &Source)
{
    static constexpr int32_t rates[15] = {6000,  8000,  9600,  11025, 12000, 16000, 22050, 24000,
                                          32000, 44100, 48000, 64000, 88200, 96000, 192000};
    // The header fields sit at fixed offsets: the version at byte 9, total samples at 12, block
    // samples at 20 and flags at 24, the words little-endian.
    const std::string h = Source.ReadExact(0, 32);
    Version = uint8_t(h[9]);
    const uint32_t total = Source.U32LE(12);
    Samples = total;
    BSamples = Source.U32LE(20);
    const uint32_t flags = Source.U32LE(24);
    Valid = true;
    // Flag value 4 marks mono. Bits is the low two flag bits plus one, times 8, so 0 gives 8 bits
    // and 3 gives 32.
    setChannelCount(flags & 4 ? 1 : 2);
    Bits = int32_t(((flags & 3) + 1) * 8);
    // Five bits from bit 23 index the rate table; indexes 15 and above fall back to 44100.
    const uint32_t rateIndex = (flags >> 23) & 31;
    SampleRate = rateIndex < 15 ? rates[rateIndex] : 44100;
    Encoder = flags & 8 ? "hybrid lossy" : "lossless";
    int64_t n = total;
    // A total of 0 or 0xFFFFFFFF is not used. Instead, the samples of every block are summed, each
    // block starting its size field plus 8 bytes after the previous one, until a block is short or
    // lacks "wvpk".
    if (total == 0 || total == 0xFFFFFFFFu) {
        n = 0;
        for (int64_t pos = 0; pos < Source.Size();) {
            const std::string block = Source.ReadAt(pos, 32);
            if (block.size() < 32 || block.compare(0, 4, "wvpk") != 0)
                break;
            n += Source.U32LE(pos + 20);
            pos += int64_t(Source.U32LE(pos + 4)) + 8;
        }
    }
    Duration = n > 0 && SampleRate > 0 ? double(n) / SampleRate : 0.0;
    // Bits per second over the whole file: 1,000,000 bytes holding 441000 samples at 44100 Hz last
    // 10 seconds and give 800000.
    if (n > 0)
        Bitrate = RoundEven32(double(FileSize) * 8.0 * SampleRate / double(n));
    const std::string after = Source.ReadAt(32, 4096);
    // Only the first occurrence of the two marker bytes in the 4096 bytes after the header is
    // used. The byte after it appends a mode word, and an unlisted value appends nothing but still
    // ends the search.
    for (size_t i = 1; i <= 4093 && i + 1 < after.size(); ++i) {
        if (uint8_t(after[i - 1]) == 0x65 && uint8_t(after[i]) == 0x02) {
            switch (uint8_t(after[i + 1])) {
            case 8: Encoder += " (high)"; break;
            case 0: Encoder += " (normal)"; break;
            case 2: Encoder += " (fast)"; break;
            case 6: Encoder += " (very fast)"; break;
            default: break;
            }
            break;
        }
    }
    return true;
}

bool TWavePackTag::readRiff(ByteSource &Source)
{
    // Chunks are walked from byte 12; a zero size or a short chunk header ends the walk.
    if (Source.ReadAt(8, 4) != "WAVE")
        return false;
    bool result = false;
    bool fmtFound = false;
    for (int64_t pos = 12; pos < Source.Size();) {
        const std::string head = Source.ReadAt(pos, 8);
        if (head.size() < 8)
            break;
        const int64_t size = Source.U32LE(pos + 4);
        if (size == 0)
            break;
        const std::string id = head.substr(0, 4);
        // A fmt chunk shorter than 16 bytes ends the walk. Otherwise Bitrate is bytes per second
        // divided by 125, so 176400 gives 1411, in thousands of bits.
        if (id == "fmt ") {
            if (size < 16)
                break;
            FormatTag = Source.U16LE(pos + 8);
            setChannelCount(Source.U16LE(pos + 10));
            SampleRate = int32_t(Source.U32LE(pos + 12));
            Bits = Source.U16LE(pos + 22);
            Bitrate = RoundEven32(double(Source.U32LE(pos + 16)) / 125.0);
            Valid = result = fmtFound = true;
            // Only this branch goes on walking, and it adds no even padding; any other chunk ends
            // the walk once it has been handled.
            pos += 8 + size;
            continue;
        }
        // A data chunk counts only after fmt, and only when it opens with "wvpk".
        if (id == "data" && fmtFound) {
            const int64_t h = pos + 8;
            if (Source.ReadAt(h, 4) != "wvpk")
                break;
            const std::string header = Source.ReadExact(h, 36);
            const uint32_t headerSize = Source.U32LE(h + 4);
            const int32_t bits = Source.U16LE(h + 10);
            const uint32_t flags = Source.U16LE(h + 12);
            const uint32_t total = Source.U32LE(h + 16);
            Valid = result = true;
            Version = Source.U16LE(h + 8);
            setChannelCount(flags & 1 ? 1 : 2);
            Samples = total;
            // The encoder text depends on the bits field and the flags: zero bits means lossless,
            // flag 0x400 means hybrid, and otherwise it is lossy with a depth of bits plus 3.
            if (bits == 0) {
                Encoder = !(flags & 0x10) ? "lossless (fast mode)" : flags & 0x8000 ? "lossless (high mode)" : "lossless";
            } else if (flags & 0x400) {
                Encoder = std::string("hybrid") + (flags & 0x80 ? " lossless" : " lossy") + (flags & 0x8000 ? " (high)" : "");
            } else {
                Encoder = std::to_string(bits + 3) + "-bit lossy";
                if (flags & 0x12)
                    Encoder += flags & 0x10 ? " high" : " fast";
            }
            // A sample rate missing from fmt is taken as 44100 before the duration is computed.
            if (SampleRate <= 0)
                SampleRate = 44100;
            Duration = double(total) / SampleRate;
            if (Duration > 0)
                Bitrate = RoundEven32(double(FileSize - int64_t(headerSize)) * 8.0 / Duration);
        }
        break;
    }
    return result;
}

} // namespace zarnic
