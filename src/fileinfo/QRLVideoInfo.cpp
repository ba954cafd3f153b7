/*
 * Finds the kind of a video file and reads its frame size, frame rate and duration. ReadFile first
 * tries the reader picked by the upper-cased extension, then the reader that DetectVideoFormat
 * chooses from the first bytes. Afterwards it fills in the aspect ratio, and a bit rate from the
 * file size. AVI, FLV and MPEG are parsed here from a ByteSource. MP4, WMV, OGV and RM are handed
 * to their media-info classes, and their results are copied over. Exceptions end in Error, while
 * the fields set before the exception stay.
 */
#include "fileinfo/QRLVideoInfo.h"

#include "base/QRLBasic.h"
#include "base/SmallHelpers.h"
#include "fileinfo/ByteSource.h"
#include "fileinfo/QRLMediaInfoASF.h"
#include "fileinfo/QRLMediaInfoMP4.h"
#include "fileinfo/QRLMediaInfoOGG.h"
#include "fileinfo/QRLMediaInfoRM.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

namespace zarnic {

namespace {

// The empty last entry never matches, because ReadFile skips entries whose format is vifUnknown.
constexpr std::array<std::pair<const char *, TVideoInfoFormat>, 21> kExtensions{{
    {"WMV", vifWMV},  {"WEBM", vifMKV}, {"MKV", vifMKV},  {"RV", vifRM},    {"RMVB", vifRM},
    {"RM", vifRM},    {"OGV", vifOGV},  {"MPG", vifMPG},  {"MPEG", vifMPG}, {"MP4V", vifMP4},
    {"MP4", vifMP4},  {"MOV", vifMP4},  {"M4V", vifMP4},  {"F4V", vifMP4},  {"DIVX", vifMP4},
    {"3GPP", vifMP4}, {"3GP", vifMP4},  {"3G2", vifMP4},  {"FLV", vifFLV},  {"AVI", vifAVI},
    {"", vifUnknown},
}};

// A zero byte in the signature matches any byte.
bool matches(std::string_view Head, std::string_view Signature)
{
    if (Head.size() < Signature.size())
        return false;
    for (size_t i = 0; i < Signature.size(); ++i) {
        // With this wildcard, the four size bytes in "RIFF\0\0\0\0AVI " and the zero bytes inside
        // the WMV GUID accept any value.
        if (Signature[i] != '\0' && Signature[i] != Head[i])
            return false;
    }
    return true;
}

uint32_t le32(std::string_view B, size_t At)
{
    return uint32_t(uint8_t(B[At])) | uint32_t(uint8_t(B[At + 1])) << 8 |
           uint32_t(uint8_t(B[At + 2])) << 16 | uint32_t(uint8_t(B[At + 3])) << 24;
}

double be64double(std::string_view B, size_t At)
{
    // Builds the 64-bit pattern from big-endian bytes, then copies its bits into a double without
    // any numeric conversion, as FLV metadata stores numbers.
    uint64_t bits = 0;
    for (size_t i = 0; i < 8; ++i)
        bits = bits << 8 | uint8_t(B[At + i]);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::unique_ptr<ByteSource> openSource(const std::string &FileName)
{
    return ByteSource::OpenFile(FileName);
}

} // namespace

TVideoInfoFormat DetectVideoFormat(ByteSource &Source)
{
    // Sixteen bytes are read, but twenty are required before any check is made.
    if (Source.Size() < 20)
        return vifUnknown;
    const std::string head = Source.ReadExact(0, 16);
    using namespace std::string_view_literals;
    switch (uint8_t(head[0])) {
    case 0x52:
        return matches(head, "RIFF\0\0\0\0AVI "sv) ? vifAVI : vifUnknown;
    case 0x1A:
        return matches(head, "\x1A\x45\xDF\xA3"sv) ? vifMKV : vifUnknown;
    case 0x2E:
        return matches(head, ".RMF"sv) ? vifRM : vifUnknown;
    case 0x30:
        return matches(head, "\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C"sv)
                   ? vifWMV
                   : vifUnknown;
    case 0x46:
        return matches(head, "FLV"sv) ? vifFLV : vifUnknown;
    case 0x4F:
        return matches(head, "OggS"sv) ? vifOGV : vifUnknown;
    // Here byte 4 being 'f' marks an "ftyp" box after its 4-byte size. The second byte of the
    // brand at head[9] picks the expected brand, and zero padding to 8 bytes leaves the rest open.
    // For example, "3g" becomes "ftyp3g\0\0", which matches "ftyp3gp4".
    case 0x00: {
        TVideoInfoFormat result = vifUnknown;
        if (head[4] == 'f') {
            std::string_view brand;
            switch (head[9]) {
            case '4': brand = "M4V"sv; break;
            case 'S': brand = "MSNV"sv; break;
            case 'g': brand = "3g"sv; break;
            case 'p': brand = "mp4"sv; break;
            case 's': brand = "iso"sv; break;
            case 't': brand = "qt  "sv; break;
            default: break;
            }
            if (!brand.empty()) {
                std::string signature = "ftyp" + std::string(brand);
                signature.resize(8, '\0');
                if (!matches(head.substr(4), signature))
                    return vifUnknown;
                result = vifMP4;
            }
        }
        // A third byte of 1, as in a start code 00 00 01, reports MPEG even when a brand matched.
        // A brand that did not match has already returned unknown.
        return head[2] == '\x01' ? vifMPG : result;
    }
    default:
        return vifUnknown;
    }
}

TVideoInfoFormat DetectVideoFormat(const std::string &FileName)
{
    auto source = openSource(FileName);
    return DetectVideoFormat(*source);
}

TVideoInfo::TVideoInfo(const std::string &FileName)
{
    Clear();
    if (!FileName.empty())
        ReadFile(FileName);
}

void TVideoInfo::Clear()
{
    Format = vifUnknown;
    Width = Height = Duration = Bitrate = 0;
    DurationExact = FramesPerSecond = AspectRatioFactor = 0.0;
    AspectRatioStr.clear();
    Error.clear();
}

void TVideoInfo::setDuration(double Seconds)
{
    DurationExact = Seconds;
    Duration = RoundEven32(Seconds);
}

bool TVideoInfo::runReader(TVideoInfoFormat Kind, const std::string &FileName)
{
    switch (Kind) {
    case vifAVI: return ReadAVI(FileName);
    case vifMP4: return ReadMP4(FileName);
    case vifFLV: return ReadFLV(FileName);
    case vifMKV: return ReadMKV(FileName);
    case vifWMV: return ReadWMV(FileName);
    case vifOGV: return ReadOGV(FileName);
    case vifRM: return ReadRM(FileName);
    case vifMPG: return ReadMPEG(FileName);
    default: return false;
    }
}

bool TVideoInfo::ReadFile(const std::string &FileName)
{
    Clear();
    // The extension is taken before the file check, and only the exact upper-case forms in
    // kExtensions count.
    const std::string ext = UpperExtension(FileName);
    if (!IsRegularFilePath(FileName))
        return false;
    bool result = false;
    try {
        TVideoInfoFormat kind = vifUnknown;
        for (const auto &[extension, format] : kExtensions) {
            if (ext == extension && format != vifUnknown) {
                kind = format;
                break;
            }
        }
        if (kind != vifUnknown)
            result = runReader(kind, FileName);
        // If the reader chosen by the extension fails, or no extension matched, the content
        // decides. This can run the same reader a second time.
        if (!result)
            result = runReader(DetectVideoFormat(FileName), FileName);
        if (Width > 0 && Height > 0) {
            // The ratio is always at least 1: for example, 1920x1080 and 1080x1920 both give about
            // 1.778.
            AspectRatioFactor = double(std::max(Width, Height)) / double(std::min(Width, Height));
            AspectRatioStr = FormatRatio(Width, Height, 2, false, ":");
        }
        if (DurationExact > 0) {
            const int64_t size = openSource(FileName)->Size();
            // This is the whole file size in KiB per second, times 8. For example, 10485760 bytes
            // over 80 s gives 10240 / 80 * 8 = 1024.
            Bitrate = RoundEven32(double(size) / 1024.0 / DurationExact * 8.0);
        }
    } catch (const std::exception &e) {
        Error = "Error [" + ExceptionClassName(e) + "]: " + e.what();
    }
    return result;
}

bool TVideoInfo::ReadAVI(const std::string &FileName)
{
    auto source = openSource(FileName);
    return ReadAVI(*source);
}

bool TVideoInfo::ReadAVI(ByteSource &Source)
{
    const int64_t fileSize = Source.Size();
    if (fileSize < 100)
        return false;
    // The fixed layout is RIFF, size, "AVI ", LIST, size, "hdrl", then the "avih" chunk with its
    // data from offset 32. In that data, offset 32 holds microseconds per frame, 48 the frame
    // count, and 64 and 68 the width and height.
    const std::string head = Source.ReadExact(0, 72);
    if (head.compare(0, 4, "RIFF") != 0 || head.compare(8, 4, "AVI ") != 0 ||
        head.compare(12, 4, "LIST") != 0 || head.compare(20, 4, "hdrl") != 0 ||
        head.compare(24, 4, "avih") != 0)
        return false;
    // The LIST size counts from the "hdrl" id at offset 20, so this is where the header list ends.
    const int64_t hdrlEnd = 20 + int64_t(le32(head, 16));
    const uint32_t avihSize = le32(head, 28);
    const int32_t usPerFrame = int32_t(le32(head, 32));
    const uint32_t avihFrames = le32(head, 48);
    Width = int32_t(le32(head, 64));
    Height = int32_t(le32(head, 68));
    // RIFF chunks of odd size are followed by a pad byte.
    int64_t position = 32 + int64_t(avihSize) + (avihSize & 1);
    uint32_t dmlhFrames = 0;
    // Walks the LIST chunks inside the header list, looking for "odml". Its "dmlh" chunk holds a
    // total frame count at +8 that is used before the avih count.
    for (int chunks = 0; position < hdrlEnd && chunks < 10000; ++chunks) {
        const std::string list = Source.ReadAt(position, 12);
        if (list.size() < 12 || list.compare(0, 4, "LIST") != 0)
            break;
        const uint32_t size = le32(list, 4);
        if (list.compare(8, 4, "odml") == 0) {
            const std::string dmlh = Source.ReadAt(position + 12, 12);
            if (dmlh.size() == 12 && dmlh.compare(0, 4, "dmlh") == 0)
                dmlhFrames = le32(dmlh, 8);
            break;
        }
        if (fileSize < position + 12 + int64_t(size))
            break;
        position += 8 + int64_t(size) + (size & 1);
    }
    // For example, 40000 microseconds per frame gives 25 fps, and 1500 frames at that rate give 60
    // s.
    FramesPerSecond = usPerFrame > 0 ? 1000000.0 / usPerFrame : 0.0;
    const uint32_t frames = dmlhFrames > 0 ? dmlhFrames : avihFrames;
    setDuration(FramesPerSecond > 0 && frames > 0 ? double(frames) / FramesPerSecond : 0.0);
    Format = vifAVI;
    return true;
}

bool TVideoInfo::ReadFLV(const std::string &FileName)
{
    auto source = openSource(FileName);
    return ReadFLV(*source);
}

bool TVideoInfo::ReadFLV(ByteSource &Source)
{
    if (Source.Size() < 30)
        return false;
    const std::string head = Source.ReadExact(0, 24);
    if (head.compare(0, 4, "FLV\x01") != 0)
        return false;
    // The flags byte allows only video (1), audio (4) or both (5).
    const uint8_t flags = uint8_t(head[4]);
    if (flags != 0x01 && flags != 0x04 && flags != 0x05)
        return false;
    // The 24-bit size of the first tag's data sits at 14..16, after the 9-byte header, the 4-byte
    // previous-tag size and the tag type byte.
    const int64_t dataSize =
        int64_t(uint8_t(head[14])) << 16 | int64_t(uint8_t(head[15])) << 8 | uint8_t(head[16]);
    if (Source.Size() < dataSize + 72)
        return false;
    const std::string data = Source.ReadExact(24, dataSize + 24);
    static constexpr std::pair<std::string_view, int> kNames[] = {
        {"duration", 0}, {"framerate", 1}, {"height", 2}, {"width", 3}};
    // Looks for each metadata name at every offset. The value is read one byte after the name,
    // skipping the type marker before the 8-byte double. Keeping i + 20 inside the data leaves
    // room for the longest name plus 9 bytes.
    for (size_t i = 0; i + 20 <= data.size(); ++i) {
        for (const auto &[name, field] : kNames) {
            if (data.compare(i, name.size(), name) != 0)
                continue;
            const double value = be64double(data, i + name.size() + 1);
            switch (field) {
            case 0: setDuration(value); break;
            case 1: FramesPerSecond = value; break;
            case 2: Height = RoundEven32(value); break;
            default: Width = RoundEven32(value); break;
            }
        }
        // Once all four values are set and the scan is past 125 bytes, it stops early.
        if (i > 125 && Duration > 0 && Width > 0 && Height > 0 && FramesPerSecond > 0)
            break;
    }
    Format = vifFLV;
    return true;
}

bool TVideoInfo::ReadMPEG(const std::string &FileName)
{
    if (!IsRegularFilePath(FileName))
        return false;
    auto source = openSource(FileName);
    return ReadMPEG(*source);
}

bool TVideoInfo::ReadMPEG(ByteSource &Source)
{
    static constexpr double kRates[] = {0,  23.976024, 24, 25, 29.97003,
                                        30, 50,        59.94, 60};
    const int64_t size = Source.Size();
    int64_t position = 0;
    bool headerSeen = false;
    // Stepping goes from one start code to the next; an unknown code or too little data ends the
    // scan.
    auto remain = [&](int64_t N) { return position + N <= size; };
    while (remain(4)) {
        const uint32_t code = Source.U32BE(position);
        position += 4;
        if (code == 0x000001B3) {
            if (!remain(6))
                return false;
            const std::string b = Source.ReadExact(position, 6);
            // A sequence header packs a 12-bit width and a 12-bit height, then a 4-bit frame rate
            // code in the low half of b[3]. For example, 0x2D 0x02 0x40 gives 720x576, and code 3
            // means 25.
            Width = uint8_t(b[0]) * 16 + (uint8_t(b[1]) >> 4);
            Height = (uint8_t(b[1]) & 0x0F) * 256 + uint8_t(b[2]);
            const int rate = uint8_t(b[3]) & 0x0F;
            if (rate >= 1 && rate <= 8)
                FramesPerSecond = kRates[rate];
            position += 6;
            headerSeen = true;
        } else if (code == 0x000001BA) {
            if (!remain(12))
                break;
            position += 8;
            headerSeen = true;
        } else if (code == 0x000001BB || (code >= 0x000001BD && code <= 0x000001C0)) {
            if (!remain(2))
                break;
            const int64_t length = Source.U16BE(position);
            position += 2;
            if (!remain(length + 4))
                break;
            position += length;
        } else if (code == 0x000001E0) {
            if (!remain(16))
                break;
            position += 12;
        } else {
            break;
        }
    }
    // Any bytes would otherwise pass for an MPEG stream.
    if (!headerSeen)
        return false;
    Format = vifMPG;
    return true;
}

bool TVideoInfo::ReadMP4(const std::string &FileName)
{
    if (!IsRegularFilePath(FileName))
        return false;
    TMediaInfoMP4 mp4;
    // Turning off metadata skips the tag texts, which only cost time here.
    mp4.ReadMetaData = false;
    if (!mp4.ReadFile(FileName))
        return false;
    setDuration(mp4.DurationExact);
    Width = mp4.Width;
    Height = mp4.Height;
    FramesPerSecond = mp4.VideoFramesPerSecond;
    Format = vifMP4;
    return true;
}

bool TVideoInfo::ReadWMV(const std::string &FileName)
{
    if (!IsRegularFilePath(FileName))
        return false;
    TMediaInfoASF asf;
    if (!asf.ReadFile(FileName))
        return false;
    // Only ASF gives no frame rate, so FramesPerSecond stays 0 for WMV.
    setDuration(asf.Duration);
    Width = asf.Width;
    Height = asf.Height;
    Format = vifWMV;
    return true;
}

bool TVideoInfo::ReadOGV(const std::string &FileName)
{
    if (!IsRegularFilePath(FileName))
        return false;
    TMediaInfoOGG ogg;
    if (!ogg.ReadFile(FileName))
        return false;
    setDuration(ogg.GetDuration());
    Width = ogg.GetVideoWidth();
    Height = ogg.GetVideoHeight();
    FramesPerSecond = ogg.GetFrameRate();
    Format = vifOGV;
    return true;
}

bool TVideoInfo::ReadRM(const std::string &FileName)
{
    if (!IsRegularFilePath(FileName))
        return false;
    TMediaInfoRM rm;
    // With ReadMetaData off, the RM reader skips its CONT chunk texts.
    rm.ReadMetaData = false;
    if (!rm.ReadFile(FileName))
        return false;
    setDuration(rm.DurationExact);
    Width = rm.Width;
    Height = rm.Height;
    FramesPerSecond = rm.VideoFramesPerSecond;
    Format = vifRM;
    return true;
}

} // namespace zarnic
