/*
 * Classifies column kinds by the background data they need: reader kinds to run, the checksum slot
 * they show and whether folder statistics are required. The range tests rely on each group's enum
 * values being contiguous.
 */
#include "filelist/FileListView.h"

namespace zarnic {

namespace {

// Bit for one reader kind, the mask layout that SetColumnVisInfos tests.
constexpr uint32_t bit(TFileListViewReadOutKind AKind)
{
    return 1u << AKind;
}

bool between(TFileListViewColumnType AKind, TFileListViewColumnType AFirst,
             TFileListViewColumnType ALast)
{
    return AKind >= AFirst && AKind <= ALast;
}

} // namespace

// Linear search of kCheckSumSlots that returns -1 for any non-checksum kind.
int32_t CheckSumSlotOfColumn(TFileListViewColumnType AKind)
{
    for (int32_t slot = 0; slot < kCheckSumSlotCount; ++slot)
        if (kCheckSumSlots[slot].ColumnType == AKind)
            return slot;
    return -1;
}

// Returns the reader bits a column kind needs, or 0 for kinds that need no reader.
uint32_t ReadOutKindsOfColumn(TFileListViewColumnType AKind)
{
    if (AKind == flvColVolumeName)
        return bit(flvReadOutVolume);
    if (between(AKind, flvColTextEncoding, flvColTextFirstChars))
        return bit(flvReadOutText);
    if (between(AKind, flvColImageWidth, flvColImageImgCount))
        return bit(flvReadOutImage);
    if (between(AKind, flvColAudioArtist, flvColAudioChannels))
        return bit(flvReadOutAudio);
    if (between(AKind, flvColVideoWidth, flvColVideoBitrate))
        return bit(flvReadOutVideo);
    if (between(AKind, flvColDocumentAuthor, flvColDocumentPageCount))
        return bit(flvReadOutDocument);
    if (AKind == flvColAttributeRating || AKind == flvColAttributeLink)
        return bit(flvReadOutAttribute);
    if (between(AKind, flvColCheckSumMD5, flvColCheckSumSHA2_512))
        return bit(flvReadOutCheckSum);
    // Combined columns can come from either images or videos, so both readers are needed; combined
    // duration needs audio and video.
    if (between(AKind, flvColCombinedWidth, flvColCombinedAspectRatio))
        return bit(flvReadOutImage) | bit(flvReadOutVideo);
    if (AKind == flvColCombinedDuration)
        return bit(flvReadOutAudio) | bit(flvReadOutVideo);
    return 0;
}

bool ColumnNeedsFolderInfo(TFileListViewColumnType AKind)
{
    return between(AKind, flvColFileCountDirect, flvColFolderSizeDirect) ||
           AKind == flvColFolderDeepness;
}

} // namespace zarnic
