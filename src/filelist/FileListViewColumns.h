/*
 * Declares what a file list view and its columns dialog share: the column kinds with their format,
 * edit and sort options, and the per-column record that keeps default and current width,
 * visibility and position side by side. It also declares the numbered table of visible texts. The
 * dialog reaches a list only through IFileListViewColumnsHost, reading its column records, default
 * visibility, description callback and texts. Kinds become settings keys and back through the two
 * key functions. The order of the kind enum is itself a rule, because descriptions are picked by
 * ranges of it.
 */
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
    // flvColNone is the default of every kind field here and lies outside the range flvColName to
    // flvColStatus that the language code captions.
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
    // Each block of kinds, from the text kinds flvColTextEncoding to flvColTextFirstChars down to
    // the check sums, must stay contiguous and in this order. The description lookup tests ranges
    // such as flvColImageWidth to flvColImageImgCount, so a kind inserted inside a block takes
    // that block's description, and a kind moved out of it loses that description.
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
    // The combined kinds fall inside no described block, so their description is the general
    // fallback. Their captions are the same texts as the image and video width, height, aspect
    // ratio and duration columns.
    flvColCombinedWidth,
    flvColCombinedHeight,
    flvColCombinedAspectRatio,
    flvColCombinedDuration,
    // flvColStatus is the last kind that gets a caption on a language change; the custom kinds
    // after it are not touched by that loop.
    flvColStatus,
    flvColCustomStr,
    flvColCustomInt,
    flvColCustomDynamicContent,
    // Ends the list and is not a column; like flvColNone, its description is the general fallback.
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

// Default* fields keep the starting width, visibility and position beside the current Width,
// Visible and Position.
struct TFileListViewColumnInfo
{
    int32_t Tag = 0;
    TFileListViewColumnType ColumnType = flvColNone;
    std::string Caption;
    // Tells apart columns of the same custom kind; ColumnTypeToKey puts it into the key, so
    // flvColCustomStr with index 2 is stored as "str2".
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

// Names a column by kind plus custom index, the same pair a settings key is built from.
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

// Size of TFileListViewStrRes::Text: one more than fltTables, the highest text number, so a new
// number past it needs this raised too.
inline constexpr int32_t kFileListViewTextCount = 119;
// Size of both category name arrays; the language code fills indexes 0 to 13.
inline constexpr int32_t kFileListViewCategoryCount = 14;
// Matches the twelve status texts the language code builds in a fixed order.
inline constexpr int32_t kFileListViewStatusCount = 12;

// Numbers of the texts in TFileListViewStrRes::Text; languages and stored tables count on them.
enum TFileListViewTextNumber : int32_t {
    fltOk = 0,
    fltCancel = 1,
    fltClose = 2,
    fltYes = 3,
    fltNo = 4,
    fltReset = 5,
    fltResetToDefault = 6,
    fltActivateAll = 7,
    fltDeactivateAll = 8,
    fltFile = 9,
    fltFiles = 10,
    fltFileList = 11,
    fltFileLists = 12,
    fltFileType = 13,
    fltFileTypes = 14,
    fltFileFormats = 15,
    fltText = 16,
    fltLine = 17,
    fltLines = 18,
    fltCharacter = 19,
    fltCharacters = 20,
    fltWord = 21,
    fltWords = 22,
    fltSearchSubfolders = 23,
    fltSearchFolder = 24,
    fltAddFilesFromFolder = 25,
    fltAddFiles = 26,
    fltError = 27,
    fltDirectoryNotFound = 28,
    fltCurrentFile = 29,
    fltCurrentFolder = 30,
    fltSearchedFiles = 31,
    fltSearchedFolders = 32,
    fltTargetFile = 33,
    fltFound = 34,
    fltLastFound = 35,
    fltNumber = 36,
    fltTotal = 37,
    fltPercentage = 38,
    fltNote = 39,
    fltFilterMismatch = 40,
    fltRemoveMismatches = 41,
    fltOpen = 42,
    fltOpenContainingFolder = 43,
    fltImportFileList = 44,
    fltExportFileList = 45,
    fltRemoveAll = 46,
    fltRemoveSelected = 47,
    fltRemoveNotSelected = 48,
    fltRemoveNonexistent = 49,
    fltRemoveBinary = 50,
    fltRemoveWithStatus = 51,
    fltRemoveWithOtherStatus = 52,
    fltCopyFiles = 53,
    fltCopyFilePaths = 54,
    fltCopyAs = 55,
    fltFilter = 56,
    fltName = 57,
    fltFileExtension = 58,
    fltFormat = 59,
    fltOptions = 60,
    fltFileProperties = 61,
    fltListProperties = 62,
    fltRegularExpression = 63,
    fltNameFilterHint = 64,
    fltExtensionFilterHint = 65,
    fltIncludeHidden = 66,
    fltFilterOnlyWhenSearching = 67,
    fltFilterSingleFiles = 68,
    fltAddFilesTitle = 69,
    fltAddFolderCaption = 70,
    fltMatchCase = 71,
    fltMatchAll = 72,
    fltMatchAllDescription = 73,
    fltAllowedFormats = 74,
    fltOnlyTextFiles = 75,
    fltOnlyBinaryFiles = 76,
    fltUpdateAfterFilterChange = 77,
    fltAlways = 78,
    fltAsk = 79,
    fltNever = 80,
    fltSettings = 81,
    fltUpdate = 82,
    fltApplication = 83,
    fltNotAllAdded = 84,
    fltFileIs = 85,
    fltFilesAre = 86,
    fltAlreadyInList = 87,
    fltFileHas = 88,
    fltFilesHave = 89,
    fltFormatNotAllowed = 90,
    fltColors = 91,
    fltColumn = 92,
    fltColumns = 93,
    fltCategory = 94,
    fltVisibilityAndOrder = 95,
    fltSorting = 96,
    fltSortingAlgorithm = 97,
    fltAlphabetical = 98,
    fltNatural = 99,
    fltSystemAlgorithm = 100,
    fltRandomlyMixed = 101,
    fltIgnoreCase = 102,
    fltMaintainOrder = 103,
    fltAutomaticSorting = 104,
    fltInactive = 105,
    fltAscending = 106,
    fltDescending = 107,
    fltDocuments = 108,
    fltImages = 109,
    fltCheckSums = 110,
    fltDataMedium = 111,
    fltTextFile = 112,
    fltTextFiles = 113,
    fltVideos = 114,
    fltAudioFiles = 115,
    fltAllFiles = 116,
    fltAttributes = 117,
    // Numbers run from 0 to 118 without gaps, so each is a valid index into Text.
    fltTables = 118,
};

// The language code fills both category arrays completely, but fills Text only where a global text
// is mapped.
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
    // Returned by reference, so the dialog reads the list's own records, not a copy.
    virtual const TFileListViewColumnInfos &ColumnInfos() const = 0;
    // Fills AList with each column's default visibility.
    virtual void GetDefaultColumnVisInfos(TFileListViewColumnVisInfoArray &AList) const = 0;
    // Empty when the list describes no kind.
    virtual const TFileListViewColumnDescriptionFunc &ColumnDescription() const = 0;
    virtual const TFileListViewStrRes &ListTexts() const = 0;

protected:
    // Protected and non-virtual: nobody can delete a host through this interface, so the dialog
    // only borrows the list it edits.
    ~IFileListViewColumnsHost() = default;
};

} // namespace zarnic
