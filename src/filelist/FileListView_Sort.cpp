#include "filelist/FileListView.h"

#include "base/Utf8.h"
#include "controls/VirtualListView.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numeric>

namespace zarnic {

namespace {

enum class SortMode { Integer, Double, Text };

bool between(TFileListViewColumnType AKind, TFileListViewColumnType AFirst,
             TFileListViewColumnType ALast)
{
    return AKind >= AFirst && AKind <= ALast;
}

SortMode modeOfColumn(TFileListViewColumnType AKind)
{
    switch (AKind) {
    case flvColName:
    case flvColExt:
    case flvColType:
    case flvColPath:
    case flvColFolder:
    case flvColVolumeName:
    case flvColTextFirstChars:
    case flvColImageColorSpace:
    case flvColDocumentAuthor:
    case flvColDocumentTitle:
    case flvColAttributeLink:
    case flvColCustomStr:
    case flvColCustomDynamicContent:
        return SortMode::Text;
    case flvColDate:
    case flvColDateModified:
    case flvColDateAccessed:
    case flvColDateCreated:
    case flvColImageAspectRatio:
    case flvColAudioDuration:
    case flvColVideoAspectRatio:
    case flvColVideoDuration:
    case flvColVideoFPS:
    case flvColCombinedAspectRatio:
    case flvColCombinedDuration:
        return SortMode::Double;
    default:
        break;
    }
    if (between(AKind, flvColAudioArtist, flvColAudioComment) && AKind != flvColAudioDuration)
        return SortMode::Text;
    if (between(AKind, flvColCheckSumMD5, flvColCheckSumSHA2_512))
        return SortMode::Text;
    return SortMode::Integer;
}

template <typename TRecord>
const TRecord *recordAt(const std::vector<TRecord> &ARecords, int32_t AIndex)
{
    return AIndex >= 0 && AIndex < static_cast<int32_t>(ARecords.size()) ? &ARecords[AIndex]
                                                                          : nullptr;
}

int sign(int AValue)
{
    return (AValue > 0) - (AValue < 0);
}

// A NaN sorts after every number, so that the order stays a strict one.
int compareDoubles(double A, double B)
{
    const bool nanA = std::isnan(A);
    const bool nanB = std::isnan(B);
    if (nanA || nanB)
        return nanA == nanB ? 0 : (nanA ? 1 : -1);
    return (A > B) - (A < B);
}

} // namespace

// Writes the entry's key of the kind into its SortKeyText, SortKeyInt or SortKeyFloat.
static void fillSortKey(TFileListView &AList, int32_t AIndex, TFileListViewColumnType AKind,
                        int32_t ACustomIndex)
{
    TFileListViewItem &item = AList.Items[AIndex];
    const TFileListViewFolderInfo *folder = recordAt(AList.FolderInfos, item.FolderInfoIndex);
    const TFileListViewTextInfo *text = recordAt(AList.TextInfos, item.TextInfoIndex);
    const TFileListViewImageInfo *image = recordAt(AList.ImageInfos, item.ImageInfoIndex);
    const TFileListViewAudioInfo *audio = recordAt(AList.AudioInfos, item.AudioInfoIndex);
    const TFileListViewVideoInfo *video = recordAt(AList.VideoInfos, item.VideoInfoIndex);
    const TFileListViewDocumentInfo *document = recordAt(AList.DocumentInfos, item.DocumentInfoIndex);
    const TFileListViewAttributeInfo *attribute =
        recordAt(AList.AttributeInfos, item.AttributeInfoIndex);
    std::string &keyText = item.SortKeyText;
    int64_t &keyInt = item.SortKeyInt;
    double &keyFloat = item.SortKeyFloat;
    keyText.clear();
    keyInt = 0;
    keyFloat = 0.0;
    auto ofFolder = [folder](auto AField) -> int64_t { return folder ? folder->*AField : 0; };
    auto ofText = [text](auto AField) -> int64_t { return text ? text->*AField : -1; };
    auto ofImage = [image](auto AField) -> int64_t { return image ? image->*AField : -1; };
    auto ofAudio = [audio](auto AField) { return audio ? audio->*AField : std::string(); };

    const int32_t slot = CheckSumSlotOfColumn(AKind);
    if (slot >= 0) {
        const auto *sums = recordAt(AList.CheckSumInfos, item.CheckSumInfoIndex);
        keyText = sums ? (*sums)[slot] : std::string();
        return;
    }
    switch (AKind) {
    case flvColName: keyText = item.Name; break;
    case flvColExt: keyText = item.FileExt; break;
    case flvColType:
        // "Other" after every named category, whatever the names are.
        keyText = item.FileCategory == 13 ? "1" : "0" + AList.GetCategoryName(item.FileCategory, false);
        break;
    case flvColSize: keyInt = item.FileSize; break;
    case flvColDate: keyFloat = item.FileDate; break;
    case flvColPath: keyText = item.FileName; break;
    case flvColFolder: keyText = GetPathFolder(item.FileName, AList.ExportFormat.FolderIndex); break;
    case flvColNumbering: keyInt = 0; break;
    case flvColFileCountDirect: keyInt = ofFolder(&TFileListViewFolderInfo::FileCountDirect); break;
    case flvColFolderCountDirect: keyInt = ofFolder(&TFileListViewFolderInfo::FolderCountDirect); break;
    case flvColFileCountAll: keyInt = ofFolder(&TFileListViewFolderInfo::FileCountAll); break;
    case flvColFolderCountAll: keyInt = ofFolder(&TFileListViewFolderInfo::FolderCountAll); break;
    case flvColFolderSizeDirect: keyInt = ofFolder(&TFileListViewFolderInfo::FolderSizeDirect); break;
    case flvColFolderDeepness: keyInt = ofFolder(&TFileListViewFolderInfo::FolderDeepness); break;
    case flvColPathLength: keyInt = item.PathLength; break;
    case flvColFolderLevel: keyInt = item.FolderLevel; break;
    case flvColVolumeName: {
        const auto *volume = recordAt(AList.VolumeInfos, item.VolumeInfoIndex);
        keyText = volume ? volume->VolumeName : std::string();
        break;
    }
    case flvColDateModified: keyFloat = item.DateModified; break;
    case flvColDateAccessed: keyFloat = item.DateAccessed; break;
    case flvColDateCreated: keyFloat = item.DateCreated; break;
    case flvColTextEncoding: keyInt = ofText(&TFileListViewTextInfo::Encoding); break;
    case flvColTextBOM: keyInt = text ? (text->HasBOM ? 1 : 0) : -1; break;
    case flvColTextEncodingWithBOM:
        keyInt = text ? int64_t{text->Encoding} * 10 + (text->HasBOM ? 1 : 0) : -1;
        break;
    case flvColTextLineBreakType: keyInt = ofText(&TFileListViewTextInfo::LineBreak); break;
    case flvColTextLineCount: keyInt = ofText(&TFileListViewTextInfo::LineCount); break;
    case flvColTextCharCount: keyInt = ofText(&TFileListViewTextInfo::CharCount); break;
    case flvColTextWordCount: keyInt = ofText(&TFileListViewTextInfo::WordCount); break;
    case flvColTextFirstChars: {
        TFileListViewColumnInfo column;
        column.ColumnType = flvColTextFirstChars;
        keyText = text ? AList.CellText(AIndex, column) : std::string();
        break;
    }
    case flvColImageWidth: keyInt = ofImage(&TFileListViewImageInfo::Width); break;
    case flvColImageHeight: keyInt = ofImage(&TFileListViewImageInfo::Height); break;
    case flvColImageColorDepth: keyInt = ofImage(&TFileListViewImageInfo::ColorDepth); break;
    case flvColImageResHoriz: keyInt = ofImage(&TFileListViewImageInfo::ResolutionHoriz); break;
    case flvColImageResVert: keyInt = ofImage(&TFileListViewImageInfo::ResolutionVert); break;
    case flvColImageImgCount: keyInt = ofImage(&TFileListViewImageInfo::ImageCount); break;
    case flvColImageAspectRatio: keyFloat = image ? image->AspectRatio : 0.0; break;
    case flvColImageColorSpace: keyText = image ? image->ColorSpace : std::string(); break;
    case flvColAudioArtist: keyText = ofAudio(&TFileListViewAudioInfo::Artist); break;
    case flvColAudioTitle: keyText = ofAudio(&TFileListViewAudioInfo::Title); break;
    case flvColAudioAlbum: keyText = ofAudio(&TFileListViewAudioInfo::Album); break;
    case flvColAudioTrack: keyText = ofAudio(&TFileListViewAudioInfo::Track); break;
    case flvColAudioDiscNumber: keyText = ofAudio(&TFileListViewAudioInfo::DiscNumber); break;
    case flvColAudioYear: keyText = ofAudio(&TFileListViewAudioInfo::Year); break;
    case flvColAudioGenre: keyText = ofAudio(&TFileListViewAudioInfo::Genre); break;
    case flvColAudioComment: keyText = ofAudio(&TFileListViewAudioInfo::Comment); break;
    case flvColAudioDuration: keyFloat = audio ? audio->Duration : 0.0; break;
    case flvColAudioSampleRate: keyInt = audio ? audio->SampleRate : 0; break;
    case flvColAudioBitRate: keyInt = audio ? audio->BitRate : 0; break;
    case flvColAudioChannels: keyInt = audio ? static_cast<int64_t>(audio->Channels) : -1; break;
    case flvColVideoWidth: keyInt = video ? video->Width : -1; break;
    case flvColVideoHeight: keyInt = video ? video->Height : -1; break;
    case flvColVideoAspectRatio: keyFloat = video ? video->AspectRatio : 0.0; break;
    case flvColVideoDuration: keyFloat = video ? video->Duration : 0.0; break;
    case flvColVideoFPS: keyFloat = video ? video->FramesPerSecond : 0.0; break;
    case flvColVideoBitrate: keyInt = video ? video->BitRate : 0; break;
    case flvColDocumentAuthor: keyText = document ? document->Author : std::string(); break;
    case flvColDocumentTitle: keyText = document ? document->Title : std::string(); break;
    case flvColDocumentPageCount: keyInt = document ? document->PageCount : -1; break;
    case flvColAttributeHidden: keyInt = item.IsHidden ? 1 : 0; break;
    case flvColAttributeReadOnly: keyInt = item.IsReadOnly ? 1 : 0; break;
    case flvColAttributeRating: keyInt = attribute ? attribute->Rating : -1; break;
    case flvColAttributeLink: keyText = attribute ? attribute->Link : std::string(); break;
    case flvColCombinedWidth: keyInt = image ? image->Width : video ? video->Width : -1; break;
    case flvColCombinedHeight: keyInt = image ? image->Height : video ? video->Height : -1; break;
    case flvColCombinedAspectRatio:
        keyFloat = image ? image->AspectRatio : video ? video->AspectRatio : 0.0;
        break;
    case flvColCombinedDuration:
        keyFloat = audio ? audio->Duration : video ? video->Duration : 0.0;
        break;
    case flvColStatus: keyInt = item.Status; break;
    case flvColCustomStr:
        if (ACustomIndex >= 0 && ACustomIndex < static_cast<int32_t>(item.CustomStrValues.size()))
            keyText = item.CustomStrValues[ACustomIndex];
        break;
    case flvColCustomInt:
        if (ACustomIndex >= 0 && ACustomIndex < static_cast<int32_t>(item.CustomIntValues.size()))
            keyInt = item.CustomIntValues[ACustomIndex];
        break;
    case flvColCustomDynamicContent:
        keyText = "?";
        if (AList.OnFetchDynamicColumnContent) {
            keyText.clear();
            AList.OnFetchDynamicColumnContent(&AList, AIndex, ACustomIndex, item.FileName,
                                              item.ItemID, keyText);
        }
        break;
    default:
        break;
    }
}

void TFileListView::SortByColumn(TFileListViewColumnType AKind, int32_t ACustomIndex,
                                 bool ADescending)
{
    if (Items.size() < 2 || AKind == flvColNone || AKind == flvColMax)
        return;
    const auto count = static_cast<int32_t>(Items.size());
    std::vector<int32_t> order(Items.size());
    std::iota(order.begin(), order.end(), 0);

    if (SortType == flvSortTypeRandom) {
        if (!RandomSeeded) {
            m_randomState =
                static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
            RandomSeeded = true;
        }
        for (TFileListViewItem &item : Items) {
            // splitmix64
            uint64_t z = (m_randomState += 0x9E3779B97F4A7C15ULL);
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
            item.SortIndex = static_cast<int32_t>((z ^ (z >> 31)) % 1000000);
        }
        std::stable_sort(order.begin(), order.end(), [this](int32_t A, int32_t B) {
            return Items[A].SortIndex < Items[B].SortIndex;
        });
    } else {
        for (int32_t i = 0; i < count; ++i) {
            fillSortKey(*this, i, AKind, ACustomIndex);
            Items[i].SortIndex = i;
        }
        const SortMode mode = modeOfColumn(AKind);
        std::vector<std::string> keys;
        std::function<int(int32_t, int32_t)> compare;
        if (mode == SortMode::Integer) {
            compare = [this](int32_t A, int32_t B) {
                const int64_t a = Items[A].SortKeyInt;
                const int64_t b = Items[B].SortKeyInt;
                return (a > b) - (a < b);
            };
        } else if (mode == SortMode::Double) {
            compare = [this](int32_t A, int32_t B) {
                return compareDoubles(Items[A].SortKeyFloat, Items[B].SortKeyFloat);
            };
        } else if (SortType == flvSortTypeSystem) {
            const bool ignoreCase = SortIgnoreCase;
            compare = [this, ignoreCase](int32_t A, int32_t B) {
                return CompareTextNatural(Items[A].SortKeyText, Items[B].SortKeyText, true,
                                          ignoreCase);
            };
        } else {
            keys.reserve(Items.size());
            for (TFileListViewItem &item : Items) {
                if (SortIgnoreCase)
                    item.SortKeyText = utf8::UpperCase(item.SortKeyText);
                if (SortType == flvSortTypeNatural) {
                    // Natural keys compare byte by byte in the natural order.
                    std::string key;
                    AppendNaturalSortKey(key, item.SortKeyText);
                    keys.push_back(std::move(key));
                } else {
                    keys.push_back(item.SortKeyText);
                }
            }
            compare = [&keys](int32_t A, int32_t B) { return sign(keys[A].compare(keys[B])); };
        }
        auto before = [&compare, ADescending](int32_t A, int32_t B) {
            return ADescending ? compare(B, A) < 0 : compare(A, B) < 0;
        };
        if (SortStable)
            std::stable_sort(order.begin(), order.end(), before);
        else
            std::sort(order.begin(), order.end(), before);
    }

    TFileListViewItems sorted;
    sorted.reserve(Items.size());
    for (int32_t old : order)
        sorted.push_back(std::move(Items[old]));
    Items = std::move(sorted);
    if (FilterOn)
        ApplyFilter();
    else
        viewport()->update();
    if (OnSortingDone)
        OnSortingDone(this);
}

void TFileListView::SortByAutoSortColumn()
{
    if (AutoSortColumn != flvColNone)
        SortByColumn(AutoSortColumn, AutoSortIndex, AutoSortOrder == soDescending);
}

} // namespace zarnic
