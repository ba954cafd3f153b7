#pragma once
// The file list's column kinds and texts, and what the columns dialog needs of a list.

#include "base/QRLBasic.h"
#include "base/QRLTypes.h"
#include "controls/GraphicsTypes.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zarnic {

// ---- Column kinds ----

enum TFileListViewColumnType : int32_t {
    flvColNone,
    flvColName,
    flvColExt,
    flvColType,
    flvColSize,
    flvColDate,
    flvColPath,
    flvColFolder,
    flvColNumbering,
    flvColFileCountDirect,
    flvColFolderCountDirect,
    flvColFileCountAll,
    flvColFolderCountAll,
    flvColFolderSizeDirect,
    flvColPathLength,
    flvColFolderLevel,
    flvColFolderDeepness,
    flvColVolumeName,
    flvColDateModified,
    flvColDateAccessed,
    flvColDateCreated,
    flvColTextEncoding,
    flvColTextBOM,
    flvColTextEncodingWithBOM,
    flvColTextLineBreakType,
    flvColTextLineCount,
    flvColTextCharCount,
    flvColTextWordCount,
    flvColTextFirstChars,
    flvColImageWidth,
    flvColImageHeight,
    flvColImageAspectRatio,
    flvColImageColorDepth,
    flvColImageColorSpace,
    flvColImageResHoriz,
    flvColImageResVert,
    flvColImageImgCount,
    flvColAudioArtist,
    flvColAudioTitle,
    flvColAudioAlbum,
    flvColAudioTrack,
    flvColAudioDiscNumber,
    flvColAudioDuration,
    flvColAudioYear,
    flvColAudioGenre,
    flvColAudioComment,
    flvColAudioSampleRate,
    flvColAudioBitRate,
    flvColAudioChannels,
    flvColVideoWidth,
    flvColVideoHeight,
    flvColVideoAspectRatio,
    flvColVideoDuration,
    flvColVideoFPS,
    flvColVideoBitrate,
    flvColDocumentAuthor,
    flvColDocumentTitle,
    flvColDocumentPageCount,
    flvColAttributeHidden,
    flvColAttributeReadOnly,
    flvColAttributeRating,
    flvColAttributeLink,
    flvColCheckSumMD5,
    flvColCheckSumCRC32,
    flvColCheckSumCRC32B,
    flvColCheckSumSHA1,
    flvColCheckSumSHA2_224,
    flvColCheckSumSHA2_256,
    flvColCheckSumSHA2_384,
    flvColCheckSumSHA2_512,
    flvColCombinedWidth,
    flvColCombinedHeight,
    flvColCombinedAspectRatio,
    flvColCombinedDuration,
    flvColStatus,
    flvColCustomStr,
    flvColCustomInt,
    flvColCustomDynamicContent,
    flvColMax
};

enum TFileListViewFormatType : int32_t {
    flvFormatDefault,
    flvFormatShowOption,
    flvFormatSecToHMS,
    flvFormatSecToMSorHMS,
    flvFormatBytesToBestUnit,
    flvFormatFileDate,
    flvFormatLeadingZeros2,
    flvFormatLeadingZeros3,
    flvFormatLeadingZeros4,
    flvFormatPercentFromInt
};

enum TFileListViewEditType : int32_t {
    flvEditNone,
    flvEditText,
    flvEditDropDown,
    flvEditDropDownList
};

enum TFileListViewSortType : int32_t {
    flvSortTypeAlphabetical,
    flvSortTypeNatural,
    flvSortTypeSystem,
    flvSortTypeRandom
};

struct TFileListViewColumnInfo
{
    int32_t Tag = 0;
    TFileListViewColumnType ColumnType = flvColNone;
    std::string Caption;
    int32_t CustomIndex = 0;
    int32_t DefaultWidth = 0;
    int32_t Width = 0;
    bool DefaultVisible = false;
    bool Visible = false;
    int32_t DefaultPosition = 0;
    int32_t Position = 0;
    TAlignment Alignment = taLeftJustify;
    TFileListViewFormatType FormatType = flvFormatDefault;
    TFileListViewEditType EditType = flvEditNone;
    TStrArray DropDownItems;
    bool Selectable = false;
};
using TFileListViewColumnInfos = std::vector<TFileListViewColumnInfo>;

struct TFileListViewColumnVisInfoRec
{
    int32_t ColumnIndex = 0;
    bool Visible = false;
};
using TFileListViewColumnVisInfoArray = std::vector<TFileListViewColumnVisInfoRec>;
using TFileListViewColumnTypeArr = std::vector<TFileListViewColumnType>;

struct TFileListViewColumnTypeIndexRec
{
    TFileListViewColumnType ColumnType = flvColNone;
    int32_t CustomIndex = 0;
};
using TFileListViewColumnTypeIndexRecArr = std::vector<TFileListViewColumnTypeIndexRec>;

// Settings key of a kind; custom kinds carry their index ("str2"), unknown values "unknown".
std::string ColumnTypeToKey(TFileListViewColumnType AKind, int32_t ACustomIndex);
// Exact, case-sensitive; "number" and "format" are accepted as older keys.
bool KeyToColumnType(std::string_view AKey, TFileListViewColumnType &AKind, int32_t &ACustomIndex);

using TFileListViewColumnDescriptionFunc =
    std::function<void(TFileListViewColumnType AKind, std::string &AText)>;
void DefaultColumnDescription(TFileListViewColumnType AKind, std::string &AText);

inline constexpr int32_t kFileListViewTextCount = 119;
inline constexpr int32_t kFileListViewCategoryCount = 14;
inline constexpr int32_t kFileListViewStatusCount = 12;

struct TFileListViewStrRes
{
    // Text k of the list; the table of the language subclass says where each is shown.
    std::array<std::string, kFileListViewTextCount> Text;
    std::array<std::string, kFileListViewCategoryCount> CategoryNames;
    std::array<std::string, kFileListViewCategoryCount> CategoryNamesPlural;
};

// What the columns dialog reads of the list it edits.
class IFileListViewColumnsHost
{
public:
    virtual const TFileListViewColumnInfos &ColumnInfos() const = 0;
    virtual void GetDefaultColumnVisInfos(TFileListViewColumnVisInfoArray &AList) const = 0;
    // Empty when the list describes no kind.
    virtual const TFileListViewColumnDescriptionFunc &ColumnDescription() const = 0;
    virtual const TFileListViewStrRes &ListTexts() const = 0;

protected:
    ~IFileListViewColumnsHost() = default;
};

} // namespace zarnic
