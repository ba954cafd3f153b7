#include "filelist/FileListView.h"

#include "base/QRLBasic.h"
#include "base/RegionalSettings.h"
#include "controls/VirtualListView.h"
#include "fileinfo/QRLAudioInfoConsts.h"

#include <cmath>

namespace zarnic {

namespace {

const std::string kBlank = " ";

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

std::string colorDepthText(int32_t ABits, int32_t AMode, bool AWithUnit, const std::string &AColors)
{
    switch (AMode) {
    case 0:
        return std::to_string(ABits) + (AWithUnit ? " bit" : "");
    case 1: {
        std::string count;
        if (ABits < 0)
            count = "0";
        else if (ABits < 63)
            count = std::to_string(int64_t{1} << ABits);
        else
            count = FormatFixedDecimals(std::pow(2.0L, ABits), 0);
        return AWithUnit ? count + " " + AColors : count;
    }
    case 2:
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
    if (AResolution == 0)
        return kBlank;
    const bool knownUnit = AUnit >= 0 && AUnit <= 2;
    // As stored, an unknown unit only matters when it is to be written.
    if (!knownUnit && (AMode != 0 || AWithUnit))
        return {};
    auto whole = [](double AValue) { return std::to_string(std::llrint(AValue)); };
    auto printSize = [&](bool AInches) {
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
        const std::string unit = AUnit == 1 ? " dpi" : AUnit == 2 ? " dpc" : "";
        return std::to_string(AResolution) + (AWithUnit ? unit : "");
    }
    case 1:
        return (AUnit == 2 ? whole(AResolution * kCmPerInch) : std::to_string(AResolution)) +
               (AWithUnit ? " dpi" : "");
    case 2:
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
    const std::string &separator = RegionalSettings().DecimalSeparator;
    const size_t at = text.rfind(separator);
    if (at == std::string::npos)
        return text;
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (text.size() == at + separator.size())
        text.resize(at);
    return text;
}

} // namespace

std::string TFileListView::customIntText(int64_t AValue, const TFileListViewColumnInfo &AColumn) const
{
    switch (AColumn.FormatType) {
    case flvFormatDefault:
        return std::to_string(AValue);
    case flvFormatShowOption: {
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

std::string TFileListView::dynamicContent(int32_t AIndex, int32_t AFetchId) const
{
    if (!OnFetchDynamicColumnContent)
        return "?";
    std::string content;
    // The handler may change the entry's stored ID.
    auto &item = const_cast<TFileListViewItem &>(Items[AIndex]);
    OnFetchDynamicColumnContent(const_cast<TFileListView *>(this), AIndex, AFetchId, item.FileName,
                                item.ItemID, content);
    return content;
}

std::string TFileListView::mediaCellText(int32_t AIndex, const TFileListViewColumnInfo &AColumn) const
{
    const TFileListViewItem &item = Items[AIndex];
    const TFileListViewExportFormatInfo &format = ExportFormat;
    const TFileListViewColumnType kind = AColumn.ColumnType;

    if (kind >= flvColImageWidth && kind <= flvColImageImgCount) {
        const TFileListViewImageInfo *image = recordAt(ImageInfos, item.ImageInfoIndex);
        if (!image)
            return kBlank;
        switch (kind) {
        case flvColImageWidth:
            return std::to_string(image->Width);
        case flvColImageHeight:
            return std::to_string(image->Height);
        case flvColImageAspectRatio:
            return aspectRatio(image->Width, image->Height, format.ImageAspectRatioMode);
        case flvColImageColorDepth:
            return colorDepthText(image->ColorDepth, format.ColorDepthMode,
                                  format.ColorDepthWithUnit, Texts.Text[fltColors]);
        case flvColImageColorSpace:
            return image->ColorSpace;
        case flvColImageResHoriz:
            return resolutionText(image->Width, image->ResolutionHoriz, image->ResolutionUnit,
                                  format.ResHorizWithUnit, format.ResHorizMode);
        case flvColImageResVert:
            return resolutionText(image->Height, image->ResolutionVert, image->ResolutionUnit,
                                  format.ResVertWithUnit, format.ResVertMode);
        default:
            return std::to_string(image->ImageCount);
        }
    }

    if (kind >= flvColAudioArtist && kind <= flvColAudioChannels) {
        const TFileListViewAudioInfo *audio = recordAt(AudioInfos, item.AudioInfoIndex);
        if (!audio)
            return kBlank;
        switch (kind) {
        case flvColAudioArtist:
            return audio->Artist;
        case flvColAudioTitle:
            return audio->Title;
        case flvColAudioAlbum:
            return audio->Album;
        case flvColAudioTrack:
            return AudioTrackToText(audio->Track, format.TrackNumberOnly);
        case flvColAudioDiscNumber:
            return audio->DiscNumber;
        case flvColAudioDuration:
            return FormatDuration(format.AudioDurationFormat, audio->Duration);
        case flvColAudioYear:
            return audio->Year;
        case flvColAudioGenre:
            return audio->Genre;
        case flvColAudioComment:
            return audio->Comment;
        case flvColAudioSampleRate:
            return AudioSampleRateToText(audio->SampleRate, format.SampleRateWithUnit);
        case flvColAudioBitRate:
            return AudioBitRateToText(audio->BitRate, format.AudioBitRateWithUnit);
        default:
            return AudioChannelsToText(audio->Channels);
        }
    }

    if (kind >= flvColVideoWidth && kind <= flvColVideoBitrate) {
        const TFileListViewVideoInfo *video = recordAt(VideoInfos, item.VideoInfoIndex);
        if (!video)
            return kBlank;
        switch (kind) {
        case flvColVideoWidth:
            return std::to_string(video->Width);
        case flvColVideoHeight:
            return std::to_string(video->Height);
        case flvColVideoAspectRatio:
            return aspectRatio(video->Width, video->Height, format.VideoAspectRatioMode);
        case flvColVideoDuration:
            return FormatDuration(format.VideoDurationFormat, video->Duration);
        case flvColVideoFPS:
            return framesPerSecondText(video->FramesPerSecond);
        default:
            return AudioBitRateToText(video->BitRate, format.VideoBitRateWithUnit);
        }
    }

    const TFileListViewDocumentInfo *document = recordAt(DocumentInfos, item.DocumentInfoIndex);
    const TFileListViewAttributeInfo *attribute = recordAt(AttributeInfos, item.AttributeInfoIndex);
    const TFileListViewImageInfo *image = recordAt(ImageInfos, item.ImageInfoIndex);
    const TFileListViewVideoInfo *video = recordAt(VideoInfos, item.VideoInfoIndex);
    const TFileListViewAudioInfo *audio = recordAt(AudioInfos, item.AudioInfoIndex);
    const int32_t custom = AColumn.CustomIndex;
    switch (kind) {
    case flvColDocumentAuthor:
        return document ? document->Author : kBlank;
    case flvColDocumentTitle:
        return document ? document->Title : kBlank;
    case flvColDocumentPageCount:
        return document ? std::to_string(document->PageCount) : kBlank;
    case flvColAttributeHidden:
        return Texts.Text[item.IsHidden ? fltYes : fltNo];
    case flvColAttributeReadOnly:
        return Texts.Text[item.IsReadOnly ? fltYes : fltNo];
    case flvColAttributeRating:
        return attribute ? std::to_string(attribute->Rating) : kBlank;
    case flvColAttributeLink:
        return attribute ? attribute->Link : kBlank;
    // Image before video, audio before video.
    case flvColCombinedWidth:
        return image ? std::to_string(image->Width)
                     : video ? std::to_string(video->Width) : kBlank;
    case flvColCombinedHeight:
        return image ? std::to_string(image->Height)
                     : video ? std::to_string(video->Height) : kBlank;
    case flvColCombinedAspectRatio:
        if (image)
            return aspectRatio(image->Width, image->Height, format.CombinedAspectRatioMode);
        return video ? aspectRatio(video->Width, video->Height, format.CombinedAspectRatioMode)
                     : kBlank;
    case flvColCombinedDuration:
        if (audio)
            return FormatDuration(format.CombinedDurationFormat, audio->Duration);
        return video ? FormatDuration(format.CombinedDurationFormat, video->Duration) : kBlank;
    case flvColCustomStr:
        return custom >= 0 && custom < static_cast<int32_t>(item.CustomStrValues.size())
                   ? item.CustomStrValues[custom]
                   : std::string();
    case flvColCustomInt:
        return custom >= 0 && custom < static_cast<int32_t>(item.CustomIntValues.size())
                   ? customIntText(item.CustomIntValues[custom], AColumn)
                   : std::string();
    case flvColCustomDynamicContent:
        return dynamicContent(AIndex, custom);
    default:
        return {};
    }
}

} // namespace zarnic
