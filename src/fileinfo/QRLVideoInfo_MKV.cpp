/*
 * Reads frame size, duration and frame rate from a Matroska (EBML) byte source. ReadMKV checks the
 * EBML header and the Segment, then walks the segment's top level to find Info and Tracks. When
 * ReadFramesPerSecondMKV is set, that walk also counts blocks per track in every cluster. If Info
 * or Tracks is still missing, it falls back to the SeekHead index, then reads the first track
 * entry with a frame size and the Info duration. All walks draw on one element budget passed by
 * reference, so together they read at most ebmlid::MaxElements headers.
 */
#include "fileinfo/ByteSource.h"
#include "fileinfo/QRLMediaInfoMatroska.h"
#include "fileinfo/QRLVideoInfo.h"

#include <vector>

namespace zarnic {

namespace {

constexpr uint32_t kSeek = 0x4DBB;
constexpr uint32_t kSeekID = 0x53AB;
constexpr uint32_t kSeekPosition = 0x53AC;
constexpr uint32_t kTrackEntry = 0xAE;
constexpr uint32_t kTrackNumber = 0xD7;
constexpr uint32_t kDefaultDuration = 0x23E383;
constexpr uint32_t kVideo = 0xE0;
constexpr uint32_t kSimpleBlock = 0xA3;
constexpr uint32_t kBlockGroup = 0xA0;
constexpr uint32_t kBlock = 0xA1;
// Caps how many distinct track numbers BlockCounts keeps; blocks of tracks first seen after 128
// others are not counted.
constexpr size_t kMaxTracksCounted = 128;

// A byte range [start, end) of an element's data; a start of -1 means the element was not found.
struct Span
{
    int64_t start = -1;
    int64_t end = -1;
    bool known() const { return start >= 0; }
};

// Children of [Start, End) one after another; Visit gets each header and returns false to stop.
// An element reaching past its parent is still visited and then ends the walk.
template <typename Visit>
void forEachChild(ByteSource &S, int64_t Start, int64_t End, int64_t &Budget, Visit &&Visit_)
{
    int64_t position = Start;
    TEbmlElement e;
    // Each header read costs one from the shared Budget, so nested walks together stay within the
    // caller's limit.
    while (position < End && Budget-- > 0 && ReadEbmlElementHeader(S, position, e)) {
        // The DataEnd <= position check stops on an element that would not move the walk forward,
        // which would otherwise loop for ever.
        if (!Visit_(e) || e.DataEnd > End || e.DataEnd <= position)
            return;
        position = e.DataEnd;
    }
}

struct BlockCounts
{
    // Pairs of track number and block count, kept in first-seen order and searched linearly.
    std::vector<std::pair<uint64_t, int64_t>> tracks;

    void add(ByteSource &S, int64_t DataStart)
    {
        uint64_t track = 0;
        // The track number is the variable-length integer at the start of the block data; a zero
        // result from ReadEbmlVint skips the block.
        if (ReadEbmlVint(S.ReadAt(DataStart, 8), 0, track) == 0)
            return;
        for (auto &[number, count] : tracks) {
            if (number == track) {
                ++count;
                return;
            }
        }
        if (tracks.size() < kMaxTracksCounted)
            tracks.emplace_back(track, 1);
    }
    // Gives 0 for a track never seen.
    int64_t of(uint64_t Track) const
    {
        for (const auto &[number, count] : tracks) {
            if (number == Track)
                return count;
        }
        return 0;
    }
};

} // namespace

bool TVideoInfo::ReadMKV(const std::string &FileName)
{
    auto source = ByteSource::OpenFile(FileName);
    return ReadMKV(*source);
}

bool TVideoInfo::ReadMKV(ByteSource &S)
{
    const int64_t fileSize = S.Size();
    // Sources under 10 bytes or without the expected four-byte signature are rejected before any
    // field is touched.
    if (fileSize < 10 || S.ReadExact(0, 4) != "\x1A\x45\xDF\xA3")
        return false;
    TEbmlElement header;
    // The EBML header must parse and leave at least 16 bytes after it for the Segment header.
    if (!ReadEbmlElementHeader(S, 0, header) || fileSize < header.DataEnd + 16)
        return false;
    TEbmlElement segment;
    if (!ReadEbmlElementHeader(S, header.DataEnd, segment) || segment.Id != ebmlid::IdSegment)
        return false;
    const int64_t segStart = segment.DataStart;
    // A Segment of unknown size is taken to run to the end of the file.
    const int64_t segEnd = segment.UnknownSize ? fileSize : segment.DataEnd;
    int64_t budget = ebmlid::MaxElements;
    Span seekHead, info, tracks;
    BlockCounts blocks;

    // Counts each SimpleBlock and, in a BlockGroup, only its first Block, because the inner walk
    // returns false right after a Block.
    auto countBlocks = [&](int64_t Start, int64_t End) {
        forEachChild(S, Start, End, budget, [&](const TEbmlElement &child) {
            if (child.Id == kSimpleBlock) {
                blocks.add(S, child.DataStart);
            } else if (child.Id == kBlockGroup) {
                forEachChild(S, child.DataStart, child.DataEnd, budget, [&](const TEbmlElement &b) {
                    if (b.Id == kBlock)
                        blocks.add(S, b.DataStart);
                    return b.Id != kBlock;
                });
            }
            return true;
        });
    };

    // The segment's top level: note where the header elements are, count blocks on request.
    int64_t position = segStart;
    TEbmlElement e;
    while (budget-- > 0 && ReadEbmlElementHeader(S, position, e)) {
        int64_t end = e.DataEnd;
        // An unknown-size Cluster has no end in its header, so FindEbmlUnknownClusterEnd locates
        // it to let the walk step past.
        if (e.UnknownSize && e.Id == ebmlid::IdCluster)
            end = FindEbmlUnknownClusterEnd(S, e, segEnd, budget);
        // Only the first SeekHead is kept, while a later Info or Tracks overwrites an earlier one.
        if (e.Id == ebmlid::IdSeekHead && !seekHead.known())
            seekHead = {e.DataStart, e.DataEnd};
        else if (e.Id == ebmlid::IdInfo)
            info = {e.DataStart, e.DataEnd};
        else if (e.Id == ebmlid::IdTracks)
            tracks = {e.DataStart, e.DataEnd};
        else if (e.Id == ebmlid::IdCluster && ReadFramesPerSecondMKV)
            countBlocks(e.DataStart, std::min(end, fileSize));
        // Without frame counting the walk can stop as soon as Info and Tracks are both known; with
        // it, every cluster must be visited.
        if (!ReadFramesPerSecondMKV && info.known() && tracks.known())
            break;
        if (end > segEnd || end <= position)
            break;
        position = end;
        // Stops when 8 bytes or fewer remain or the segment is used up.
        if (position + 8 >= fileSize || position >= segEnd)
            break;
    }

    // Seek positions count from the segment's data start.
    if (seekHead.known() && (!info.known() || !tracks.known())) {
        // A Seek entry is used only when SeekID comes first and SeekPosition second, and the
        // header at the target carries the ID the entry names; any other entry is skipped.
        forEachChild(S, seekHead.start, seekHead.end, budget, [&](const TEbmlElement &seek) {
            if (seek.Id != kSeek)
                return true;
            TEbmlElement id, pos, target;
            if (!ReadEbmlElementHeader(S, seek.DataStart, id) || id.Id != kSeekID ||
                !ReadEbmlElementHeader(S, id.DataEnd, pos) || pos.Id != kSeekPosition)
                return true;
            const uint64_t targetId = ReadEbmlUInt(S, id);
            const uint64_t offset = ReadEbmlUInt(S, pos);
            if (offset >= uint64_t(fileSize) ||
                !ReadEbmlElementHeader(S, segStart + int64_t(offset), target) ||
                target.Id != targetId)
                return true;
            if (targetId == ebmlid::IdInfo)
                info = {target.DataStart, target.DataEnd};
            else if (targetId == ebmlid::IdTracks)
                tracks = {target.DataStart, target.DataEnd};
            return true;
        });
    }

    // The first track entry with a frame size is the video track.
    uint64_t videoTrack = 0;
    uint64_t defaultDuration = 0;
    if (tracks.known()) {
        forEachChild(S, tracks.start, tracks.end, budget, [&](const TEbmlElement &entry) {
            if (entry.Id != kTrackEntry)
                return true;
            uint64_t number = 0, frameDuration = 0;
            int32_t w = 0, h = 0;
            forEachChild(S, entry.DataStart, entry.DataEnd, budget, [&](const TEbmlElement &c) {
                if (c.Id == kTrackNumber)
                    number = ReadEbmlUInt(S, c);
                else if (c.Id == kDefaultDuration)
                    frameDuration = ReadEbmlUInt(S, c);
                else if (c.Id == kVideo) {
                    forEachChild(S, c.DataStart, c.DataEnd, budget, [&](const TEbmlElement &v) {
                        if (v.Id == 0xB0)
                            w = int32_t(uint32_t(ReadEbmlUInt(S, v)));
                        else if (v.Id == 0xBA)
                            h = int32_t(uint32_t(ReadEbmlUInt(S, v)));
                        return true;
                    });
                }
                return true;
            });
            // The first entry with positive width and height wins and ends the walk; its
            // DefaultDuration, in nanoseconds per frame, is kept for the frame rate.
            if (w > 0 && h > 0) {
                Width = w;
                Height = h;
                videoTrack = number;
                defaultDuration = frameDuration;
                return false;
            }
            return true;
        });
    }

    double rawDuration = 0.0;
    // Matroska's default timestamp scale in nanoseconds per tick, used when Info does not state
    // one.
    int32_t timecodeScale = 1000000;
    if (info.known()) {
        forEachChild(S, info.start, info.end, budget, [&](const TEbmlElement &c) {
            if (c.Id == 0x4489)
                rawDuration = ReadEbmlFloat(S, c);
            else if (c.Id == 0x2AD7B1)
                timecodeScale = int32_t(uint32_t(ReadEbmlUInt(S, c)));
            return true;
        });
    }
    if (rawDuration > 0)
        setDuration(timecodeScale > 0 ? rawDuration * timecodeScale / 1e9 : rawDuration / 1000);
    // A DefaultDuration of 40000000 ns gives 1e9 / 40000000 = 25 fps. Without it, counted blocks
    // are divided by DurationExact: 250 blocks over 10 s also give 25 fps.
    if (defaultDuration > 0)
        FramesPerSecond = 1e9 / double(defaultDuration);
    else if (const int64_t count = blocks.of(videoTrack); count > 0 && DurationExact > 0)
        FramesPerSecond = double(count) / DurationExact;
    // Success only needs a readable Segment; missing tracks or duration leave those fields
    // unchanged.
    Format = vifMKV;
    return true;
}

} // namespace zarnic
