/*
 * Reads the Monkey's Audio stream header into the audio fields, which the clearAudio and readAudio
 * overrides add to TAPEv2Tag. Versions below 3980 keep the fields at fixed offsets after the magic
 * and version. Later versions put the header at the offset the descriptor gives. Both layouts then
 * derive the sample count, compression name, duration and bit rate the same way.
 */
#include "fileinfo/QRLAudioInfoMONKEY.h"

#include "fileinfo/ByteSource.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace zarnic {

TMonkeysAudioTag::TMonkeysAudioTag(const std::string &AFileName)
{
    // An empty name leaves every field at its cleared default and reads nothing.
    if (!AFileName.empty())
        ReadFromFile(AFileName);
}

void TMonkeysAudioTag::clearAudio()
{
    Version = CompressionMode = FormatFlags = Bits = 0;
    VersionStr.clear();
    CompressionModeStr.clear();
    PeakLevel = SampleRate = 0;
    PeakLevelRatio = 0.0;
    TotalSamples = Bitrate = 0;
    HasPeakLevel = HasSeekElements = WavNotStored = false;
    Channels = aicUnknown;
    ChannelCount = 0;
}

bool TMonkeysAudioTag::readAudio(ByteSource &Source)
{
    if (Source.ReadAt(0, 4) != "MAC ")
        return false;
    Version = Source.U16LE(4);
    char text[32];
    // Version counts thousandths, so 3990 gives "3.99".
    std::snprintf(text, sizeof text, "%.2f", Version / 1000.0);
    VersionStr = text;
    if (Version < 3980) {
        Source.ReadExact(6, 30);
        CompressionMode = Source.U16LE(6);
        FormatFlags = Source.U16LE(8);
        ChannelCount = Source.U16LE(10);
        SampleRate = Source.U32LE(12);
        const uint32_t totalFrames = Source.U32LE(24);
        const uint32_t finalBlocks = Source.U32LE(28);
        // Flag bit 1 means 8 bits and bit 8 means 24 bits; otherwise samples are 16 bits.
        Bits = FormatFlags & 1 ? 8 : FormatFlags & 8 ? 24 : 16;
        HasSeekElements = FormatFlags & 4;
        WavNotStored = FormatFlags & 0x10;
        HasPeakLevel = FormatFlags & 0x20;
        if (HasPeakLevel) {
            PeakLevel = Source.U32LE(32);
            PeakLevelRatio = PeakLevel / std::pow(2.0, Bits) * 0.5 * 100.0;
        }
        // Blocks per frame depend on the version: 3970 gives 294912, 3810 with mode 4000 gives
        // 73728, and 3810 with any other mode gives 9216.
        const int64_t blocksPerFrame = Version >= 3950                                       ? 294912
                                       : Version >= 3900 || (Version >= 3800 && CompressionMode == 4000) ? 73728
                                                                                              : 9216;
        if (totalFrames != 0)
            TotalSamples = blocksPerFrame * (int64_t(totalFrames) - 1) + finalBlocks;
    } else {
        Source.ReadExact(6, 46);
        const int64_t descriptorSize = Source.U32LE(8);
        // The header starts where the descriptor ends, and the descriptor's size is read at offset
        // 8.
        const int64_t h = descriptorSize;
        // Every field below lies in the first 24 bytes of the header.
        Source.ReadExact(h, 24);
        CompressionMode = Source.U16LE(h);
        FormatFlags = Source.U16LE(h + 2);
        const uint32_t blocksPerFrame = Source.U32LE(h + 4);
        const uint32_t finalBlocks = Source.U32LE(h + 8);
        const uint32_t totalFrames = Source.U32LE(h + 12);
        Bits = Source.U16LE(h + 16);
        ChannelCount = Source.U16LE(h + 18);
        SampleRate = Source.U32LE(h + 20);
        // Exact in 64 unsigned bits for any field values; a count past Int64 is a damaged header.
        const uint64_t samples = totalFrames == 0 ? 0 : (uint64_t(totalFrames) - 1) * blocksPerFrame + finalBlocks;
        if (samples <= uint64_t(INT64_MAX))
            TotalSamples = int64_t(samples);
    }
    static const char *const names[] = {"Unknown", "Fast", "Normal", "High", "Extra High", "Insane", "BrainDead"};
    // Multiples of 1000 from 0 to 6000 name a mode, so 2000 gives "Normal"; 2500 is shown as
    // "2500".
    CompressionModeStr = CompressionMode % 1000 == 0 && CompressionMode <= 6000 && CompressionMode >= 0
                             ? names[CompressionMode / 1000]
                             : std::to_string(CompressionMode);
    Channels = AudioChannelsFromCount(ChannelCount);
    if (SampleRate != 0)
        Duration = double(TotalSamples) / SampleRate;
    if (TotalSamples > 0)
        Bitrate = std::llround(std::min(double(FileSize) * 8.0 * SampleRate / double(TotalSamples), 1e18));
    return Bits > 0 && SampleRate != 0 && TotalSamples > 0 && ChannelCount != 0;
}

} // namespace zarnic
