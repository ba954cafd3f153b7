/*
 * Tests the column layer: the text key of every column kind and its parsing back, including
 * aliases and numbered custom kinds. It covers how stored widths are scaled when auto-size is on,
 * how the update lock delays column changes, and how visibility lists set column order and the
 * per-group read-out switches. The last test checks the checksum slot of each checksum column and
 * some defaults of the detail records.
 */
#include "FileListTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace zarnic {
namespace {

// Every kind the list shows, with its key; custom kinds as index 2.
const std::pair<TFileListViewColumnType, const char *> kKeys[] = {
    {flvColName, "name"}, {flvColExt, "ext"}, {flvColType, "type"}, {flvColSize, "size"},
    {flvColDate, "date"}, {flvColPath, "path"}, {flvColFolder, "folder"},
    {flvColNumbering, "numbering"}, {flvColFileCountDirect, "filecount_direct"},
    {flvColFolderCountDirect, "foldercount_direct"}, {flvColFileCountAll, "filecount_all"},
    {flvColFolderCountAll, "foldercount_all"}, {flvColFolderSizeDirect, "foldersize_direct"},
    {flvColPathLength, "path_length"}, {flvColFolderLevel, "folder_level"},
    {flvColFolderDeepness, "folder_deepness"}, {flvColVolumeName, "volume_name"},
    {flvColDateModified, "date_modified"}, {flvColDateAccessed, "date_accessed"},
    {flvColDateCreated, "date_created"}, {flvColTextEncoding, "text_encoding"},
    {flvColTextBOM, "text_bom"}, {flvColTextEncodingWithBOM, "text_encodingwithbom"},
    {flvColTextLineBreakType, "text_linebreaktype"}, {flvColTextLineCount, "text_linecount"},
    {flvColTextCharCount, "text_charcount"}, {flvColTextWordCount, "text_wordcount"},
    {flvColTextFirstChars, "text_firstchars"}, {flvColImageWidth, "image_width"},
    {flvColImageHeight, "image_height"}, {flvColImageAspectRatio, "image_aspectratio"},
    {flvColImageColorDepth, "image_colordepth"}, {flvColImageColorSpace, "image_colorspace"},
    {flvColImageResHoriz, "image_reshoriz"}, {flvColImageResVert, "image_resvert"},
    {flvColImageImgCount, "image_imgcount"}, {flvColAudioArtist, "audio_artist"},
    {flvColAudioTitle, "audio_title"}, {flvColAudioAlbum, "audio_album"},
    {flvColAudioTrack, "audio_track"}, {flvColAudioDiscNumber, "audio_discnumber"},
    {flvColAudioDuration, "audio_duration"}, {flvColAudioYear, "audio_year"},
    {flvColAudioGenre, "audio_genre"}, {flvColAudioComment, "audio_comment"},
    {flvColAudioSampleRate, "audio_samplerate"}, {flvColAudioBitRate, "audio_bitrate"},
    {flvColAudioChannels, "audio_channels"}, {flvColVideoWidth, "video_width"},
    {flvColVideoHeight, "video_height"}, {flvColVideoAspectRatio, "video_aspectratio"},
    {flvColVideoDuration, "video_duration"}, {flvColVideoFPS, "video_fps"},
    {flvColVideoBitrate, "video_bitrate"}, {flvColDocumentAuthor, "document_author"},
    {flvColDocumentTitle, "document_title"}, {flvColDocumentPageCount, "document_pagecount"},
    {flvColAttributeHidden, "attribute_hidden"}, {flvColAttributeReadOnly, "attribute_readonly"},
    {flvColAttributeRating, "attribute_rating"}, {flvColAttributeLink, "attribute_link"},
    {flvColCheckSumMD5, "checksum_md5"}, {flvColCheckSumCRC32, "checksum_crc32"},
    {flvColCheckSumCRC32B, "checksum_crc32b"}, {flvColCheckSumSHA1, "checksum_sha1"},
    {flvColCheckSumSHA2_224, "checksum_sha224"}, {flvColCheckSumSHA2_256, "checksum_sha256"},
    {flvColCheckSumSHA2_384, "checksum_sha384"}, {flvColCheckSumSHA2_512, "checksum_sha512"},
    {flvColCombinedWidth, "combined_width"}, {flvColCombinedHeight, "combined_height"},
    {flvColCombinedAspectRatio, "combined_aspectratio"},
    {flvColCombinedDuration, "combined_duration"}, {flvColStatus, "status"},
    {flvColCustomStr, "str2"}, {flvColCustomInt, "int2"}, {flvColCustomDynamicContent, "dyn2"},
};
// The count guards the table: EveryKindMapsToItsKeyAndBack also checks that the 77 kinds in it are
// distinct.
static_assert(std::size(kKeys) == 77);

TEST(FileListColumnKeys, EveryKindMapsToItsKeyAndBack)
{
    std::set<int> kinds;
    for (const auto &[kind, key] : kKeys) {
        SCOPED_TRACE(key);
        kinds.insert(kind);
        // Custom kinds carry an index, written into the key as its digits; the table uses 2 for
        // all three custom kinds.
        const int32_t custom = kind >= flvColCustomStr ? 2 : 0;
        EXPECT_EQ(ColumnTypeToKey(kind, custom), key);
        TFileListViewColumnType back = flvColMax;
        int32_t index = -1;
        EXPECT_TRUE(KeyToColumnType(key, back, index));
        EXPECT_EQ(back, kind);
        EXPECT_EQ(index, custom);
    }
    EXPECT_EQ(kinds.size(), 77u);
}

TEST(FileListColumnKeys, SpecialAndInvalidKeys)
{
    const struct
    {
        const char *key;
        bool ok;
        TFileListViewColumnType kind;
        int32_t index;
    } rows[] = {
        {"none", true, flvColNone, 0},        {"number", true, flvColNumbering, 0},
        {"format", true, flvColExt, 0},        {"str3", true, flvColCustomStr, 3},
        {"dyn12", true, flvColCustomDynamicContent, 12},
        {"str", false, flvColNone, 0},         {"strx", false, flvColNone, 0},
        {"abc3", false, flvColNone, 3},        {"Name", false, flvColNone, 0},
        {"", false, flvColNone, 0},            {"unknown", false, flvColNone, 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.key);
        TFileListViewColumnType kind = flvColMax;
        int32_t index = -1;
        EXPECT_EQ(KeyToColumnType(row.key, kind, index), row.ok);
        EXPECT_EQ(kind, row.kind);
        EXPECT_EQ(index, row.index);
    }
    EXPECT_EQ(ColumnTypeToKey(flvColMax, 0), "unknown");
    EXPECT_EQ(ColumnTypeToKey(flvColCustomDynamicContent, 12), "dyn12");
}

TEST(FileListColumns, AutoSizeScalesStoredWidthsToTheControl)
{
    RecordingClipboard clipboard;
    TFileListView list(clipboard);
    // The date column's width follows the locale's longest date; pinned here.
    const int32_t date = list.FindColumnInfo(flvColDate, 0, false);
    const TFileListViewColumnInfo info = list.ColumnInfos()[date];
    list.SetColumnInfo(date, info.Caption, 135, info.Tag, info.Alignment, info.EditType,
                       info.FormatType, info.DropDownItems, info.Selectable, info.DefaultVisible);
    const struct
    {
        int width;
        std::array<int, 4> expected;
    } rows[] = {{710, {150, 135, 100, 300}},
                {1395, {300, 270, 200, 600}},
                {367, {74, 67, 49, 149}}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.width);
        list.resize(row.width, 200);
        list.SetColumnAutoSize(true);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(list.columnWidth(i), row.expected[i]);
    }
    // Auto-size changes only the shown widths; the stored width of the first visible column is
    // still 150.
    EXPECT_EQ(list.ColumnInfos()[list.VisibleColumns()[0]].Width, 150) << "stored widths stay";
}

TEST(FileListColumns, LockedUpdatesWaitAndCustomKindsGetAnEmptyColumn)
{
    RecordingClipboard clipboard;
    TFileListView list(clipboard);
    // While the lock is set, the model keeps its four default columns. The new columns appear only
    // with the explicit UpdateColumns call.
    list.ColumnUpdateLock = true;
    list.SetVisibleColumnTypes({flvColName, flvColCustomStr});
    EXPECT_EQ(list.model()->columnCount(), 4);
    list.ColumnUpdateLock = false;
    list.UpdateColumns(true, true, true);
    ASSERT_EQ(list.model()->columnCount(), 2);
    // A custom kind with no defined column gets an empty caption and zero width, but
    // GetVisibleColumnType still reports its kind.
    EXPECT_EQ(list.model()->headerData(1, Qt::Horizontal).toString(), "");
    EXPECT_EQ(list.columnWidth(1), 0);
    TFileListViewColumnType kind = flvColNone;
    int32_t index = -1;
    EXPECT_TRUE(list.GetVisibleColumnType(1, kind, index));
    EXPECT_EQ(kind, flvColCustomStr);
    // A column past the end returns false and resets the kind to flvColNone.
    EXPECT_FALSE(list.GetVisibleColumnType(2, kind, index));
    EXPECT_EQ(kind, flvColNone);
}

TEST(FileListColumns, VisibilityListsKeepOrderAndSwitchReadingOn)
{
    RecordingClipboard clipboard;
    TFileListView list(clipboard);
    const int32_t path = list.FindColumnInfo(flvColPath, 0, false);
    const int32_t md5 = list.FindColumnInfo(flvColCheckSumMD5, 0, false);
    const int32_t width = list.FindColumnInfo(flvColCombinedWidth, 0, false);
    for (int32_t index : {path, md5, width})
        list.SetColumnInfo(index, list.ColumnInfos()[index].Caption, 90, 0, taLeftJustify,
                           flvEditNone, flvFormatDefault, {}, true, false);
    // VisibleColumns keeps only the visible entries in the given order, while ColumnOrder keeps
    // the hidden path column in its place. A visible checksum column turns on checksum reading,
    // and the combined width column turns on image and video reading but not text reading.
    list.SetColumnVisInfos(true, true, {{md5, true}, {path, false}, {width, true}});
    EXPECT_EQ(list.VisibleColumns(), (TIntArray{md5, width}));
    EXPECT_EQ(list.ColumnOrder(), (TIntArray{md5, path, width}));
    EXPECT_TRUE(list.ReadOutCheckSums());
    EXPECT_TRUE(list.ReadOutImageInfo());
    EXPECT_TRUE(list.ReadOutVideoInfo());
    EXPECT_FALSE(list.ReadOutTextInfo());
    EXPECT_TRUE(list.IsColumnTypeVisible(flvColCombinedWidth));
    EXPECT_FALSE(list.IsColumnTypeVisible(flvColPath));
    TFileListViewColumnVisInfoArray current;
    list.GetColumnVisInfos(current);
    ASSERT_EQ(current.size(), 3u);
    EXPECT_EQ(current[1].ColumnIndex, path);
    EXPECT_FALSE(current[1].Visible);
}

TEST(FileListDetails, ChecksumSlotsFollowTheColumnKinds)
{
    // Checksum columns map to slots 0 to 7 in declaration order; any other kind gives -1.
    EXPECT_EQ(CheckSumSlotOfColumn(flvColCheckSumMD5), 0);
    EXPECT_EQ(CheckSumSlotOfColumn(flvColCheckSumCRC32B), 2);
    EXPECT_EQ(CheckSumSlotOfColumn(flvColCheckSumSHA2_512), 7);
    EXPECT_EQ(CheckSumSlotOfColumn(flvColName), -1);
    EXPECT_EQ(kCheckSumSlots[1].AlgorithmId, 2001);
    EXPECT_EQ(kCheckSumSlots[5].AlgorithmId, 7003);
    TFileListViewImageInfo image;
    // A fresh image record names its color space "Unknown" and counts one image; a fresh audio
    // record has unknown channels.
    EXPECT_EQ(image.ColorSpace, "Unknown");
    EXPECT_EQ(image.ImageCount, 1);
    EXPECT_EQ(TFileListViewAudioInfo{}.Channels, aicUnknown);
}

} // namespace
} // namespace zarnic
