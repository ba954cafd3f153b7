/*
 * Turns one entry's image, audio, video, document, attribute and custom values into the text of a
 * list cell. mediaCellText finds the entry's records through the indices the entry stores, then
 * picks a formatter by the range of column kinds the column falls in. The per-kind helpers take
 * their modes and unit switches from ExportFormat. Kinds outside the media ranges go to the
 * attribute, custom-string, custom-integer and dynamic columns, and the dynamic column asks the
 * OnFetchDynamicColumnContent handler. A missing record gives kBlank, while an out-of-range custom
 * index gives empty text.
 */
#include "filelist/FileListView.h"

#include "base/QRLBasic.h"
#include "base/RegionalSettings.h"
#include "controls/VirtualListView.h"
#include "fileinfo/QRLAudioInfoConsts.h"

#include <cmath>

namespace zarnic {

namespace {

// The text of a cell whose entry has no record of the needed kind: a single space, not an empty
// string.
const std::string kBlank = " ";

// Null for a negative index (such as the -1 or -2 an entry holds before its record exists) and for
// one past the end, so callers only test for null.
template <typename TRecord>
const TRecord *recordAt(const std::vector<TRecord> &ARecords, int32_t AIndex)
{
    return AIndex >= 0 && AIndex < static_cast<int32_t>(ARecords.size()) ? &ARecords[AIndex]
                                                                          : nullptr;
}

std::string aspectRatio(int32_t AWidth, int32_t AHeight, int32_t AMode)
{
    return FormatRatio(AWidth, AHeight, AMode, false, ":");
}

// AMode 0 writes the bit count, 1 the colour count 2^bits, 2 a class name; any other mode gives
// empty text.
std::string colorDepthText(int32_t ABits, int32_t AMode, bool AWithUnit, const std::string &AColors)
{
    switch (AMode) {
    case 0:
        return std::to_string(ABits) + (AWithUnit ? " bit" : "");
    case 1: {
        std::string count;
        // Below 63 the count is exact: 24 bits shifts to 16777216. A shift of 63 or more would
        // overflow int64_t, so the count comes from long double pow with no decimals, and a
        // negative depth reads as 0.
        if (ABits < 0)
            count = "0";
        else if (ABits < 63)
            count = std::to_string(int64_t{1} << ABits);
        else
            count = FormatFixedDecimals(std::pow(2.0L, ABits), 0);
        // AColors is the caller's caption for colours, placed after the count only when a unit is
        // wanted.
        return AWithUnit ? count + " " + AColors : count;
    }
    case 2:
        // Named classes ignore AWithUnit; an unlisted depth such as 8 always reads "8 bit".
        switch (ABits) {
        case 1:
            return "Monochrom";
        case 15:
        case 16:
            return "High Color";
        case 24:
            return "True Color";
        case 30:
        case 32:
        case 36:
        case 42:
        case 48:
            return "Deep Color";
        default:
            return std::to_string(ABits) + " bit";
        }
    default:
        return {};
    }
}

// APixels and AResolution of one direction; AUnit 0 none, 1 per inch, 2 per centimetre.
std::string resolutionText(int32_t APixels, int32_t AResolution, int32_t AUnit, bool AWithUnit,
                           int32_t AMode)
{
    constexpr double kCmPerInch = 2.54;
    // No resolution stored: blank, whatever the mode.
    if (AResolution == 0)
        return kBlank;
    const bool knownUnit = AUnit >= 0 && AUnit <= 2;
    // As stored, an unknown unit only matters when it is to be written.
    if (!knownUnit && (AMode != 0 || AWithUnit))
        return {};
    auto whole = [](double AValue) { return std::to_string(std::llrint(AValue)); };
    // The print size is pixels over resolution in the stored unit, converted only when that unit
    // differs. 3000 px at 300 dpi gives 10.00 in, or 25.40 cm; 3000 px at 118 dpc gives 25.42 cm,
    // or 10.01 in. With unit 0 no conversion is made.
    auto printSize = [&](bool AInches) {
        // A non-positive pixel count or resolution would give a meaningless size, so "0" is
        // written instead.
        if (APixels <= 0 || AResolution <= 0)
            return std::string("0");
        double size = static_cast<double>(APixels) / AResolution;
        if (AInches && AUnit == 2)
            size /= kCmPerInch;
        else if (!AInches && AUnit == 1)
            size *= kCmPerInch;
        return FormatFixedDecimals(size, 2);
    };
    switch (AMode) {
    case 0: {
        // Mode 0 keeps the stored number; the suffix names the stored unit and is empty for unit
        // 0.
        const std::string unit = AUnit == 1 ? " dpi" : AUnit == 2 ? " dpc" : "";
        return std::to_string(AResolution) + (AWithUnit ? unit : "");
    }
    case 1:
        // Mode 1 converts dots per centimetre to dpi and rounds: 118 dpc × 2.54 = 299.72, written
        // as "300". Any other unit passes through unchanged under the dpi label.
        return (AUnit == 2 ? whole(AResolution * kCmPerInch) : std::to_string(AResolution)) +
               (AWithUnit ? " dpi" : "");
    case 2:
        // Mode 2 is the reverse: 300 dpi / 2.54 = 118.11, written as "118".
        return (AUnit == 1 ? whole(AResolution / kCmPerInch) : std::to_string(AResolution)) +
               (AWithUnit ? " dpc" : "");
    case 3:
        return printSize(true) + (AWithUnit ? " in" : "");
    case 4:
        return printSize(false) + (AWithUnit ? " cm" : "");
    default:
        return {};
    }
}

// At most two decimals, none written when they are zero (25, 29.97, 23.98).
std::string framesPerSecondText(double AValue)
{
    std::string text = FormatFixedDecimals(AValue, 2);
    // Trimming starts only when the regional decimal separator is present, so a text without it
    // keeps its trailing zeros.
    const std::string &separator = RegionalSettings().DecimalSeparator;
    const size_t at = text.rfind(separator);
    if (at == std::string::npos)
        return text;
    // "25.00" becomes "25." and then "25" below; "29.90" becomes "29.9"; "29.97" is unchanged.
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    // A separator left alone at the end is cut. Its length is used, so a separator of several
    // characters also works.
    if (text.size() == at + separator.size())
        text.resize(at);
    return text;
}

// Inclusive test; it holds only because each group's kinds are consecutive in
// TFileListViewColumnType between the first and last kind named.
bool kindIn(TFileListViewColumnType AKind, TFileListViewColumnType AFirst,
            TFileListViewColumnType ALast)
{
    return AKind >= AFirst && AKind <= ALast;
}

std::string imageCellText(TFileListViewColumnType AKind, const TFileListViewImageInfo &AImage,
                          const TFileListViewExportFormatInfo &AFormat, const std::string &AColors)
{
    switch (AKind) {
    case flvColImageWidth:
        return std::to_string(AImage.Width);
    case flvColImageHeight:
        return std::to_string(AImage.Height);
    case flvColImageAspectRatio:
        return aspectRatio(AImage.Width, AImage.Height, AFormat.ImageAspectRatioMode);
    case flvColImageColorDepth:
        return colorDepthText(AImage.ColorDepth, AFormat.ColorDepthMode, AFormat.ColorDepthWithUnit,
                              AColors);
    case flvColImageColorSpace:
        return AImage.ColorSpace;
    case flvColImageResHoriz:
        return resolutionText(AImage.Width, AImage.ResolutionHoriz, AImage.ResolutionUnit,
                              AFormat.ResHorizWithUnit, AFormat.ResHorizMode);
    case flvColImageResVert:
        return resolutionText(AImage.Height, AImage.ResolutionVert, AImage.ResolutionUnit,
                              AFormat.ResVertWithUnit, AFormat.ResVertMode);
    // Every other image kind in the range, which leaves the image count.
    default:
        return std::to_string(AImage.ImageCount);
    }
}

std::string audioCellText(TFileListViewColumnType AKind, const TFileListViewAudioInfo &AAudio,
                          const TFileListViewExportFormatInfo &AFormat)
{
    switch (AKind) {
    case flvColAudioArtist:
        return AAudio.Artist;
    case flvColAudioTitle:
        return AAudio.Title;
    case flvColAudioAlbum:
        return AAudio.Album;
    case flvColAudioTrack:
        return AudioTrackToText(AAudio.Track, AFormat.TrackNumberOnly);
    case flvColAudioDiscNumber:
        return AAudio.DiscNumber;
    case flvColAudioDuration:
        return FormatDuration(AFormat.AudioDurationFormat, AAudio.Duration);
    case flvColAudioYear:
        return AAudio.Year;
    case flvColAudioGenre:
        return AAudio.Genre;
    case flvColAudioComment:
        return AAudio.Comment;
    case flvColAudioSampleRate:
        return AudioSampleRateToText(AAudio.SampleRate, AFormat.SampleRateWithUnit);
    case flvColAudioBitRate:
        return AudioBitRateToText(AAudio.BitRate, AFormat.AudioBitRateWithUnit);
    default:
        // The last audio kind, the channel count.
        return AudioChannelsToText(AAudio.Channels);
    }
}

std::string videoCellText(TFileListViewColumnType AKind, const TFileListViewVideoInfo &AVideo,
                          const TFileListViewExportFormatInfo &AFormat)
{
    switch (AKind) {
    case flvColVideoWidth:
        return std::to_string(AVideo.Width);
    case flvColVideoHeight:
        return std::to_string(AVideo.Height);
    case flvColVideoAspectRatio:
        return aspectRatio(AVideo.Width, AVideo.Height, AFormat.VideoAspectRatioMode);
    case flvColVideoDuration:
        return FormatDuration(AFormat.VideoDurationFormat, AVideo.Duration);
    case flvColVideoFPS:
        return framesPerSecondText(AVideo.FramesPerSecond);
    default:
        // Video bit rate goes through the audio formatter with the video unit switch.
        return AudioBitRateToText(AVideo.BitRate, AFormat.VideoBitRateWithUnit);
    }
}

std::string documentCellText(TFileListViewColumnType AKind,
                             const TFileListViewDocumentInfo &ADocument)
{
    switch (AKind) {
    case flvColDocumentAuthor:
        return ADocument.Author;
    case flvColDocumentTitle:
        return ADocument.Title;
    default:
        // Page count is the remaining document kind.
        return std::to_string(ADocument.PageCount);
    }
}

// Image before video, audio before video.
std::string combinedCellText(TFileListViewColumnType AKind, const TFileListViewImageInfo *AImage,
                             const TFileListViewVideoInfo *AVideo,
                             const TFileListViewAudioInfo *AAudio,
                             const TFileListViewExportFormatInfo &AFormat)
{
    switch (AKind) {
    // Width, height and aspect ratio take the image when there is one. Every combined column,
    // duration included, gives kBlank when neither source exists.
    case flvColCombinedWidth:
        if (AImage)
            return std::to_string(AImage->Width);
        return AVideo ? std::to_string(AVideo->Width) : kBlank;
    case flvColCombinedHeight:
        if (AImage)
            return std::to_string(AImage->Height);
        return AVideo ? std::to_string(AVideo->Height) : kBlank;
    case flvColCombinedAspectRatio:
        if (AImage)
            return aspectRatio(AImage->Width, AImage->Height, AFormat.CombinedAspectRatioMode);
        return AVideo ? aspectRatio(AVideo->Width, AVideo->Height, AFormat.CombinedAspectRatioMode)
                      : kBlank;
    // Duration: images have none, so audio comes before video.
    default:
        if (AAudio)
            return FormatDuration(AFormat.CombinedDurationFormat, AAudio->Duration);
        return AVideo ? FormatDuration(AFormat.CombinedDurationFormat, AVideo->Duration) : kBlank;
    }
}

} // namespace

// Formats one custom integer by the column's FormatType; a type outside the switch gives empty
// text.
std::string TFileListView::customIntText(int64_t AValue, const TFileListViewColumnInfo &AColumn) const
{
    switch (AColumn.FormatType) {
    case flvFormatDefault:
        return std::to_string(AValue);
    case flvFormatShowOption: {
        // Only the low 32 bits are kept, read as signed: 0x100000002 picks option 2. A value with
        // no matching drop-down item is written as that 32-bit number.
        const auto option = static_cast<int32_t>(static_cast<uint32_t>(AValue));
        if (option >= 0 && option < static_cast<int32_t>(AColumn.DropDownItems.size()))
            return AColumn.DropDownItems[option];
        return std::to_string(option);
    }
    case flvFormatSecToHMS:
        return FormatSecondsHMS(AValue, ":");
    case flvFormatSecToMSorHMS:
        return FormatSecondsHMSShort(AValue, ":");
    case flvFormatBytesToBestUnit:
        return FormatByteSize(AValue, FileSizeType, FileSizeDecimalPlaces, FileSizeIncludeUnit,
                              true);
    case flvFormatFileDate:
        // The low 32 bits are taken as a packed date and time.
        return PackedDateTimeText(static_cast<uint32_t>(AValue));
    case flvFormatLeadingZeros2:
        return PadLeft(std::to_string(AValue), '0', 2);
    case flvFormatLeadingZeros3:
        return PadLeft(std::to_string(AValue), '0', 3);
    case flvFormatLeadingZeros4:
        return PadLeft(std::to_string(AValue), '0', 4);
    case flvFormatPercentFromInt:
        return std::to_string(AValue) + " %";
    }
    return {};
}

// AIndex must name an existing entry; it is not checked. Without a handler the cell shows "?".
std::string TFileListView::dynamicContent(int32_t AIndex, int32_t AFetchId) const
{
    if (!OnFetchDynamicColumnContent)
        return "?";
    std::string content;
    // The handler may change the entry's stored ID.
    auto &item = const_cast<TFileListViewItem &>(Items[AIndex]);
    // const_cast because this method is const while the handler receives the list and may write
    // through the entry's fields.
    OnFetchDynamicColumnContent(const_cast<TFileListView *>(this), AIndex, AFetchId, item.FileName,
                                item.ItemID, content);
    return content;
}

// AIndex must be a valid entry index; Items is indexed without a check.
std::string TFileListView::mediaCellText(int32_t AIndex, const TFileListViewColumnInfo &AColumn) const
{
    const TFileListViewItem &item = Items[AIndex];
    const TFileListViewExportFormatInfo &format = ExportFormat;
    const TFileListViewColumnType kind = AColumn.ColumnType;
    // The image, video and audio records are looked up first because the combined columns may need
    // all three. The document record is looked up only for its own range.
    const TFileListViewImageInfo *image = recordAt(ImageInfos, item.ImageInfoIndex);
    const TFileListViewVideoInfo *video = recordAt(VideoInfos, item.VideoInfoIndex);
    const TFileListViewAudioInfo *audio = recordAt(AudioInfos, item.AudioInfoIndex);

    if (kindIn(kind, flvColImageWidth, flvColImageImgCount))
        return image ? imageCellText(kind, *image, format, Texts.Text[fltColors]) : kBlank;
    if (kindIn(kind, flvColAudioArtist, flvColAudioChannels))
        return audio ? audioCellText(kind, *audio, format) : kBlank;
    if (kindIn(kind, flvColVideoWidth, flvColVideoBitrate))
        return video ? videoCellText(kind, *video, format) : kBlank;
    if (kindIn(kind, flvColDocumentAuthor, flvColDocumentPageCount)) {
        const TFileListViewDocumentInfo *document = recordAt(DocumentInfos, item.DocumentInfoIndex);
        return document ? documentCellText(kind, *document) : kBlank;
    }
    if (kindIn(kind, flvColCombinedWidth, flvColCombinedDuration))
        return combinedCellText(kind, image, video, audio, format);

    const TFileListViewAttributeInfo *attribute = recordAt(AttributeInfos, item.AttributeInfoIndex);
    const int32_t custom = AColumn.CustomIndex;
    switch (kind) {
    case flvColAttributeHidden:
        // Hidden and read-only come from the entry itself, so they show Yes or No even without an
        // attribute record.
        return Texts.Text[item.IsHidden ? fltYes : fltNo];
    case flvColAttributeReadOnly:
        return Texts.Text[item.IsReadOnly ? fltYes : fltNo];
    case flvColAttributeRating:
        return attribute ? std::to_string(attribute->Rating) : kBlank;
    case flvColAttributeLink:
        return attribute ? attribute->Link : kBlank;
    // A custom index outside the entry's values gives empty text, not kBlank.
    case flvColCustomStr:
        return custom >= 0 && custom < static_cast<int32_t>(item.CustomStrValues.size())
                   ? item.CustomStrValues[custom]
                   : std::string();
    case flvColCustomInt:
        return custom >= 0 && custom < static_cast<int32_t>(item.CustomIntValues.size())
                   ? customIntText(item.CustomIntValues[custom], AColumn)
                   : std::string();
    case flvColCustomDynamicContent:
        // For a dynamic column the custom index is passed as the fetch ID.
        return dynamicContent(AIndex, custom);
    default:
        return {};
    }
}

} // namespace zarnic
