/*
 * Checks the text that TFileListView::CellText produces for one entry's image, audio, video,
 * attribute, document and custom columns. The fixture holds a single entry linked to a default
 * image record at index 0. Each test fills side records and ExportFormat options, then asks cell
 * for a column description built on the spot. Regional separators are pinned to "." and "," during
 * each test and restored afterwards, so decimal output does not depend on the machine.
 */
#include "FileListTestSupport.h"

#include "base/RegionalSettings.h"

#include <gtest/gtest.h>

namespace zarnic {
namespace {

class FileListMediaCells : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Copies the whole settings object first, so TearDown can restore it after the separators
        // change.
        saved = RegionalSettings();
        RegionalSettings().DecimalSeparator = ".";
        RegionalSettings().ThousandSeparator = ",";
        AddTestEntry(list, "/m/photo.jpg");
        // A default-constructed record stands for an image whose details are still unset.
        list.ImageInfos.emplace_back();
        list.Items[0].ImageInfoIndex = 0;
    }
    void TearDown() override { RegionalSettings() = saved; }

    // Builds a throwaway column for entry 0. DropDownItems are read by flvFormatShowOption, where
    // value 1 shows "one".
    std::string cell(TFileListViewColumnType AKind, int32_t ACustomIndex = 0,
                     TFileListViewFormatType AFormat = flvFormatDefault)
    {
        TFileListViewColumnInfo column;
        column.ColumnType = AKind;
        column.CustomIndex = ACustomIndex;
        column.FormatType = AFormat;
        column.DropDownItems = {"zero", "one", "two"};
        return list.CellText(0, column);
    }
    TFileListViewImageInfo &image() { return list.ImageInfos[0]; }

    TRegionalSettings saved;
    RecordingClipboard clipboard;
    TFileListView list{clipboard};
};

TEST_F(FileListMediaCells, PlaceholderImageRecord)
{
    // A default record shows zeros, no aspect ratio, an "Unknown" colour space and one image,
    // while the resolution cell is a single space.
    EXPECT_EQ(cell(flvColImageWidth), "0");
    EXPECT_EQ(cell(flvColImageHeight), "0");
    EXPECT_EQ(cell(flvColImageAspectRatio), "");
    EXPECT_EQ(cell(flvColImageColorDepth), "0");
    EXPECT_EQ(cell(flvColImageColorSpace), "Unknown");
    EXPECT_EQ(cell(flvColImageImgCount), "1");
    EXPECT_EQ(cell(flvColImageResHoriz), " ");
    // An index that points at no record gives a single space.
    list.Items[0].ImageInfoIndex = -2;
    EXPECT_EQ(cell(flvColImageWidth), " ");
}

TEST_F(FileListMediaCells, AspectRatios)
{
    // Mode 1 always shows a two-place decimal: 1920/1080 is 1.777…, shown as 1.78. Mode 2 always
    // reduces the ratio: 1366:768 divided by 2 is 683:384. Mode 0 gives 16:9 and 1:1 but the
    // decimal 1.78 for 1366x768.
    const struct
    {
        int32_t width, height, mode;
        const char *text;
    } cases[] = {{1920, 1080, 0, "16:9"}, {1920, 1080, 1, "1.78"}, {1366, 768, 0, "1.78"},
                 {1366, 768, 2, "683:384"}, {500, 500, 0, "1:1"}, {500, 500, 1, "1.00"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        image().Width = c.width;
        image().Height = c.height;
        list.ExportFormat.ImageAspectRatioMode = c.mode;
        EXPECT_EQ(cell(flvColImageAspectRatio), c.text);
    }
}

TEST_F(FileListMediaCells, ColorDepths)
{
    // Fills the word that the colour-count form uses as its unit.
    list.Texts.Text[91] = "Colors";
    // Mode 0 shows the bit count, with " bit" only when a unit is asked for. Mode 1 shows 2 to the
    // power of the bits, so 256 for 8 and 16777216 for 24. Mode 2 uses names. The unknown mode 3
    // gives an empty cell.
    const struct
    {
        int32_t bits, mode;
        bool unit;
        const char *text;
    } cases[] = {{32, 2, false, "Deep Color"}, {8, 2, false, "8 bit"},  {1, 2, false, "Monochrom"},
                 {16, 2, true, "High Color"},  {8, 1, true, "256 Colors"}, {24, 1, false, "16777216"},
                 {8, 0, true, "8 bit"},        {8, 0, false, "8"},       {8, 3, true, ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        image().ColorDepth = c.bits;
        list.ExportFormat.ColorDepthMode = c.mode;
        list.ExportFormat.ColorDepthWithUnit = c.unit;
        EXPECT_EQ(cell(flvColImageColorDepth), c.text);
    }
}

TEST_F(FileListMediaCells, Resolutions)
{
    // ResolutionUnit 1 reads as dpi, 2 as dpc and 0 as no unit. Mode 0 shows the stored value.
    // Mode 1 converts to dpi: 28 dpc × 2.54 = 71.12, shown as 71. Mode 2 converts to dpc: 72 /
    // 2.54 = 28.35, shown as 28. Mode 3 gives the width in inches: 3000 px at 300 dpi is 10.00,
    // and 254 px at 100 dpc is also 1.00. Mode 4 gives centimetres: 254 px at 100 dpi is 2.54 in,
    // or 6.45 cm. Zero resolution gives a blank, unit 5 leaves only the plain stored number, and
    // mode 9 gives an empty cell.
    const struct
    {
        int32_t pixels, resolution, unit, mode;
        bool withUnit;
        const char *text;
    } cases[] = {
        {100, 0, 1, 0, true, " "},        {100, 72, 1, 2, false, "28"},
        {100, 72, 1, 2, true, "28 dpc"},  {3000, 300, 1, 3, false, "10.00"},
        {3000, 300, 1, 3, true, "10.00 in"}, {100, 72, 1, 0, true, "72 dpi"},
        {100, 28, 2, 0, true, "28 dpc"},  {100, 72, 0, 0, true, "72"},
        {100, 72, 5, 0, true, ""},        {100, 72, 5, 0, false, "72"},
        {100, 72, 5, 3, false, ""},       {100, 28, 2, 1, true, "71 dpi"},
        {254, 100, 2, 3, false, "1.00"},  {254, 100, 1, 4, true, "6.45 cm"},
        {0, 100, 1, 4, false, "0"},       {100, 72, 1, 9, false, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        image().Width = c.pixels;
        image().ResolutionHoriz = c.resolution;
        image().ResolutionUnit = c.unit;
        list.ExportFormat.ResHorizMode = c.mode;
        list.ExportFormat.ResHorizWithUnit = c.withUnit;
        EXPECT_EQ(cell(flvColImageResHoriz), c.text);
    }
}

TEST_F(FileListMediaCells, AudioAndVideo)
{
    list.AudioInfos.emplace_back();
    TFileListViewAudioInfo &audio = list.AudioInfos[0];
    audio.Duration = 65.4;
    audio.SampleRate = 44100;
    audio.BitRate = 320;
    audio.Track = "3/12";
    audio.Channels = aicStereo;
    list.Items[0].AudioInfoIndex = 0;
    // Seconds are cut to whole seconds, so 65.4 gives 1:05. From one hour up an hour field is
    // added: 3725 s is 1:02:05.
    EXPECT_EQ(cell(flvColAudioDuration), "1:05");
    audio.Duration = 3725;
    EXPECT_EQ(cell(flvColAudioDuration), "1:02:05");
    EXPECT_EQ(cell(flvColAudioSampleRate), "44100 Hz");
    EXPECT_EQ(cell(flvColAudioBitRate), "320 kb/s");
    EXPECT_EQ(cell(flvColAudioChannels), "Stereo");
    EXPECT_EQ(cell(flvColAudioTrack), "3/12");
    // TrackNumberOnly keeps only the part before the slash.
    list.ExportFormat.TrackNumberOnly = true;
    EXPECT_EQ(cell(flvColAudioTrack), "3");

    list.VideoInfos.emplace_back();
    list.Items[0].VideoInfoIndex = 0;
    // Whole rates show no decimals and others show two places, so 23.976 rounds to 23.98.
    for (const auto &[fps, text] : {std::pair{25.0, "25"}, std::pair{29.97, "29.97"},
                                    std::pair{23.976, "23.98"}, std::pair{0.0, "0"}}) {
        list.VideoInfos[0].FramesPerSecond = fps;
        EXPECT_EQ(cell(flvColVideoFPS), text);
    }
    list.VideoInfos[0].BitRate = 900;
    EXPECT_EQ(cell(flvColVideoBitrate), "900");
}

TEST_F(FileListMediaCells, CombinedColumnsPreferImageAndAudio)
{
    list.VideoInfos.emplace_back();
    list.VideoInfos[0].Width = 1280;
    list.VideoInfos[0].Height = 720;
    list.VideoInfos[0].Duration = 90;
    list.Items[0].VideoInfoIndex = 0;
    image().Width = 640;
    image().Height = 480;
    // The image record wins over the video for width and aspect ratio: 640x480 reduces to 4:3.
    EXPECT_EQ(cell(flvColCombinedWidth), "640");
    EXPECT_EQ(cell(flvColCombinedAspectRatio), "4:3");
    list.Items[0].ImageInfoIndex = -1;
    // Once the image index is -1, the video values are used.
    EXPECT_EQ(cell(flvColCombinedWidth), "1280");
    EXPECT_EQ(cell(flvColCombinedHeight), "720");
    EXPECT_EQ(cell(flvColCombinedDuration), "1:30");
    list.AudioInfos.emplace_back();
    list.AudioInfos[0].Duration = 5;
    list.Items[0].AudioInfoIndex = 0;
    // An audio record wins over the video for duration: 5 s shows as 0:05, not the video's 1:30.
    EXPECT_EQ(cell(flvColCombinedDuration), "0:05");
    list.Items[0].VideoInfoIndex = -1;
    list.Items[0].AudioInfoIndex = -1;
    // With no record left, the combined cell is a single space.
    EXPECT_EQ(cell(flvColCombinedWidth), " ");
}

TEST_F(FileListMediaCells, AttributesAndDocuments)
{
    // Yes and No come from the list's own text table, which the test fills.
    list.Texts.Text[fltYes] = "Yes";
    list.Texts.Text[fltNo] = "No";
    list.Items[0].IsHidden = true;
    EXPECT_EQ(cell(flvColAttributeHidden), "Yes");
    EXPECT_EQ(cell(flvColAttributeReadOnly), "No");
    // Rating and page count stay blank until the entry points at an attribute or document record.
    EXPECT_EQ(cell(flvColAttributeRating), " ");
    list.AttributeInfos.push_back({true, "https://example.org/", 4, "/m/photo.jpg", 0});
    list.Items[0].AttributeInfoIndex = 0;
    EXPECT_EQ(cell(flvColAttributeRating), "4");
    EXPECT_EQ(cell(flvColAttributeLink), "https://example.org/");
    EXPECT_EQ(cell(flvColDocumentPageCount), " ");
    list.DocumentInfos.push_back({true, 12, "Ann", "Plan", "/m/photo.jpg"});
    list.Items[0].DocumentInfoIndex = 0;
    EXPECT_EQ(cell(flvColDocumentAuthor), "Ann");
    EXPECT_EQ(cell(flvColDocumentPageCount), "12");
}

TEST_F(FileListMediaCells, CustomIntegerFormats)
{
    // One int and one string value, so custom index 3 lies past both vectors and gives an empty
    // cell.
    list.Items[0].CustomIntValues = {0};
    list.Items[0].CustomStrValues = {"text"};
    // ShowOption picks from DropDownItems and falls back to the number when out of range.
    // 0x100000001 still shows "one", so only its low 32 bits, 1, are used. SecToHMS always pads to
    // hh:mm:ss, and SecToMSorHMS leaves out hours below one hour. 1536 bytes is 1536/1024 = 1.500
    // KB. Leading zeros never cut a longer number. A date of 0 and an unknown format both give an
    // empty cell.
    const struct
    {
        int64_t value;
        TFileListViewFormatType format;
        const char *text;
    } cases[] = {
        {42, flvFormatDefault, "42"},
        {1, flvFormatShowOption, "one"},
        {5, flvFormatShowOption, "5"},
        {int64_t{0x100000001}, flvFormatShowOption, "one"},
        {3725, flvFormatSecToHMS, "01:02:05"},
        {125, flvFormatSecToMSorHMS, "02:05"},
        {1536, flvFormatBytesToBestUnit, "1.500 KB"},
        {7, flvFormatLeadingZeros3, "007"},
        {12345, flvFormatLeadingZeros2, "12345"},
        {42, flvFormatPercentFromInt, "42 %"},
        {0, flvFormatFileDate, ""},
        {42, static_cast<TFileListViewFormatType>(99), ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        list.Items[0].CustomIntValues[0] = c.value;
        EXPECT_EQ(cell(flvColCustomInt, 0, c.format), c.text);
    }
    // 2020-03-15 00:00:00 has no time part; 13:45:30 has one.
    const int64_t midnight = (int64_t{40} << 25) | (3 << 21) | (15 << 16);
    list.Items[0].CustomIntValues[0] = midnight;
    const std::string date = cell(flvColCustomInt, 0, flvFormatFileDate);
    // Only the day and the missing time are checked, not the full date text.
    EXPECT_NE(date.find("15"), std::string::npos);
    EXPECT_EQ(date.find(':'), std::string::npos);
    list.Items[0].CustomIntValues[0] = midnight | (13 << 11) | (45 << 5) | 15;
    EXPECT_NE(cell(flvColCustomInt, 0, flvFormatFileDate).find("45:30"), std::string::npos);

    EXPECT_EQ(cell(flvColCustomStr, 0), "text");
    EXPECT_EQ(cell(flvColCustomStr, 3), "");
    EXPECT_EQ(cell(flvColCustomInt, 3), "");
}

TEST_F(FileListMediaCells, DynamicContentAsksEveryTime)
{
    // With no handler set, the cell shows "?".
    EXPECT_EQ(cell(flvColCustomDynamicContent), "?");
    int32_t calls = 0;
    // The handler gets the row as AIndex and the column's CustomIndex as AFetchId. The AID it
    // writes is stored as the entry's ItemID.
    list.OnFetchDynamicColumnContent = [&](QObject *, int32_t AIndex, int32_t AFetchId,
                                           const std::string &AFileName, int32_t &AID,
                                           std::string &AContent) {
        ++calls;
        AContent = AFileName + "#" + std::to_string(AFetchId) + "@" + std::to_string(AIndex);
        AID = 77;
    };
    EXPECT_EQ(cell(flvColCustomDynamicContent, 2), "/m/photo.jpg#2@0");
    EXPECT_EQ(cell(flvColCustomDynamicContent, 2), "/m/photo.jpg#2@0");
    // The content is fetched on every call, never cached.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(list.Items[0].ItemID, 77);
}

} // namespace
} // namespace zarnic
