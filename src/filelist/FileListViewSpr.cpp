/*
 * Supplies the file list view's texts in the application's current language. Column captions and
 * descriptions come from the global text table by number, through small lookups. A kind maps to
 * one text, to two texts joined by a blank, or to a fixed literal, and descriptions are chosen by
 * the kind's block in the enum order. The constructors install the description callback.
 * SetLanguage rewrites captions, filter names, the text table, category names and status texts,
 * then refreshes the columns and menus once.
 */
#include "filelist/FileListViewSpr.h"

#include "base/FileCategories.h"
#include "base/QRLFileFilterObjects.h"
#include "lang/SprResGlobal.h"

namespace zarnic {

namespace {

// A caption or description: one global text, two joined by a blank, or a literal.
struct TComposedText
{
    // Global text numbers; -1 in Second means there is no second text. Literal, when set, wins
    // over both numbers.
    int32_t First = -1;
    int32_t Second = -1;
    const char *Literal = nullptr;
};

// Example: {11, 396} yields GlobalText(11) + " " + GlobalText(396), while {-1, -1, "BOM"} yields
// "BOM" without touching the table.
std::string composed(const TComposedText &AText)
{
    if (AText.Literal)
        return AText.Literal;
    std::string text = GlobalText(AText.First);
    if (AText.Second >= 0)
        text += " " + GlobalText(AText.Second);
    return text;
}

// Kinds that share a caption fall through to one return, so image, video and combined width show
// the same text, and the encoding with BOM uses the encoding caption. Kinds without a case, such
// as the custom ones, get an empty TComposedText.
TComposedText captionOf(TFileListViewColumnType AKind)
{
    switch (AKind) {
    case flvColName: return {249};
    case flvColExt: return {313};
    case flvColType: return {250};
    case flvColSize: return {254};
    case flvColDate: return {120};
    case flvColPath: return {257};
    case flvColFolder: return {263};
    case flvColNumbering: return {701};
    case flvColFileCountDirect: return {11, 396};
    case flvColFolderCountDirect: return {265, 396};
    case flvColFileCountAll: return {319};
    case flvColFolderCountAll: return {320};
    case flvColFolderSizeDirect: return {321, 396};
    case flvColPathLength: return {322};
    case flvColFolderLevel: return {323};
    case flvColFolderDeepness: return {324};
    case flvColVolumeName: return {327};
    case flvColDateModified: return {353};
    case flvColDateAccessed: return {354};
    case flvColDateCreated: return {352};
    case flvColTextEncoding:
    case flvColTextEncodingWithBOM: return {314};
    case flvColTextBOM: return {-1, -1, "BOM"};
    case flvColTextLineBreakType: return {136};
    case flvColTextLineCount: return {140};
    case flvColTextCharCount: return {420};
    case flvColTextWordCount: return {425};
    case flvColTextFirstChars: return {423};
    case flvColImageWidth:
    case flvColVideoWidth:
    case flvColCombinedWidth: return {664};
    case flvColImageHeight:
    case flvColVideoHeight:
    case flvColCombinedHeight: return {665};
    case flvColImageAspectRatio:
    case flvColVideoAspectRatio:
    case flvColCombinedAspectRatio: return {666};
    case flvColImageColorDepth: return {672};
    case flvColImageColorSpace: return {673};
    case flvColImageResHoriz: return {675};
    case flvColImageResVert: return {676};
    case flvColImageImgCount: return {677};
    case flvColAudioArtist: return {756};
    case flvColAudioTitle:
    case flvColDocumentTitle: return {757};
    case flvColAudioAlbum: return {758};
    case flvColAudioTrack: return {759};
    case flvColAudioDiscNumber: return {760};
    case flvColAudioDuration:
    case flvColVideoDuration:
    case flvColCombinedDuration: return {761};
    case flvColAudioYear: return {508};
    case flvColAudioGenre: return {762};
    case flvColAudioComment: return {763};
    case flvColAudioSampleRate: return {764};
    case flvColAudioBitRate:
    case flvColVideoBitrate: return {765};
    case flvColAudioChannels: return {766};
    case flvColVideoFPS: return {-1, -1, "FPS"};
    case flvColDocumentAuthor: return {772};
    case flvColDocumentPageCount: return {658};
    case flvColAttributeHidden: return {362};
    case flvColAttributeReadOnly: return {360};
    case flvColAttributeRating: return {367};
    case flvColAttributeLink: return {601};
    case flvColCheckSumMD5: return {-1, -1, "MD5"};
    case flvColCheckSumCRC32: return {-1, -1, "CRC32"};
    case flvColCheckSumCRC32B: return {-1, -1, "CRC32B"};
    case flvColCheckSumSHA1: return {-1, -1, "SHA1"};
    case flvColCheckSumSHA2_224: return {-1, -1, "SHA224"};
    case flvColCheckSumSHA2_256: return {-1, -1, "SHA256"};
    case flvColCheckSumSHA2_384: return {-1, -1, "SHA384"};
    case flvColCheckSumSHA2_512: return {-1, -1, "SHA512"};
    case flvColStatus: return {255};
    default: return {};
    }
}

// Inclusive at both ends and based on the enum's numeric order.
bool in(TFileListViewColumnType AKind, TFileListViewColumnType AFirst, TFileListViewColumnType ALast)
{
    return AKind >= AFirst && AKind <= ALast;
}

// The switch settles the general kinds; the rest are found by enum block. Example:
// flvColImageAspectRatio has no case, lies between flvColImageWidth and flvColImageImgCount, and
// gets {614, 348}, two texts joined by a blank. Combined kinds, flvColNone and flvColMax match no
// block and end at {248}.
TComposedText descriptionOf(TFileListViewColumnType AKind)
{
    switch (AKind) {
    case flvColName:
    case flvColExt:
    case flvColPath:
    case flvColPathLength: return {305};
    case flvColType:
    case flvColSize: return {309};
    case flvColDate:
    case flvColDateModified:
    case flvColDateAccessed:
    case flvColDateCreated: return {308};
    case flvColFolder:
    case flvColFileCountDirect:
    case flvColFolderCountDirect:
    case flvColFileCountAll:
    case flvColFolderCountAll:
    case flvColFolderSizeDirect:
    case flvColFolderLevel:
    case flvColFolderDeepness: return {263};
    case flvColNumbering: return {15};
    case flvColVolumeName: return {326};
    case flvColStatus: return {255};
    default: break;
    }
    if (in(AKind, flvColTextEncoding, flvColTextFirstChars))
        return {594, 348};
    if (in(AKind, flvColImageWidth, flvColImageImgCount))
        return {614, 348};
    if (in(AKind, flvColAudioArtist, flvColAudioChannels))
        return {754, 348};
    if (in(AKind, flvColVideoWidth, flvColVideoBitrate))
        return {769, 348};
    if (in(AKind, flvColDocumentAuthor, flvColDocumentPageCount))
        return {608, 348};
    // Attribute and check-sum blocks use a single text, unlike the media blocks above, which all
    // append text 348.
    if (in(AKind, flvColAttributeHidden, flvColAttributeLink))
        return {356};
    if (in(AKind, flvColCheckSumMD5, flvColCheckSumSHA2_512))
        return {376};
    // Custom kinds get a description even though SetLanguage never captions them.
    if (in(AKind, flvColCustomStr, flvColCustomDynamicContent))
        return {679};
    return {248};
}

// The hint under the extension filter: the name-filter hint with the language's word for
// "terms" and "word" turned into extensions.
std::string extensionHint(const std::string &ANameHint, int32_t ALanguage)
{
    // Rows are matched against GlobalLanguage; a language without a row gets the name hint back
    // unchanged.
    const struct
    {
        int32_t language;
        const char *terms;
        const char *extensions;
        const char *word;
    } rules[] = {{0, "terms", "extensions", "word"},
                 {1, "Begriffe", "Dateiendungen", "wort"},
                 {4, "términos", "extensiones", "palabra"},
                 {6, "termes", "extensions", "mot"}};
    for (const auto &rule : rules)
        if (rule.language == ALanguage)
            return ReplaceAll(ReplaceAll(ANameHint, rule.terms, rule.extensions), rule.word, "ext");
    return ANameHint;
}

} // namespace

// Fits TFileListViewColumnDescriptionFunc, so it can be stored as the list's description callback.
void FileListColumnDescription(TFileListViewColumnType AKind, std::string &AText)
{
    AText = composed(descriptionOf(AKind));
}

TFileListViewSpr::TFileListViewSpr(TClipboard &AClipboard, QWidget *AOwner)
    : TFileListView(AClipboard, AOwner)
{
    // Both constructors set the callback, so from construction on the list's description callback
    // is not empty.
    ColumnDescriptionFunc = FileListColumnDescription;
}

TFileListViewSpr::TFileListViewSpr(TClipboard &AClipboard, TShellOpen &AShellOpen,
                                   QWidget *AOwner)
    : TFileListView(AClipboard, AShellOpen, AOwner)
{
    ColumnDescriptionFunc = FileListColumnDescription;
}

void TFileListViewSpr::SetLanguage()
{
    // Without loaded global texts nothing changes, and the list keeps the texts it had.
    if (GlobalTexts.empty())
        return;
    // Held across all the changes below and released just before the single UpdateColumns call at
    // the end.
    ColumnUpdateLock = true;
    // Every kind from flvColName to flvColStatus has a case in captionOf. Custom index 0 is passed
    // because none of these kinds is custom.
    for (int32_t kind = flvColName; kind <= flvColStatus; ++kind) {
        const auto type = static_cast<TFileListViewColumnType>(kind);
        SetColumnCaption(type, 0, composed(captionOf(type)));
    }

    TFileExtensionFilterObj &filter = FileExtensionFilter();
    // Each filter category name is one global text, set before the list texts.
    filter.StrAllFiles = GlobalText(616);
    filter.StrDocuments = GlobalText(609);
    filter.StrFiles = GlobalText(11);
    filter.StrFonts = GlobalText(620);
    filter.StrImages = GlobalText(615);
    filter.StrVideos = GlobalText(770);
    filter.StrAudioFiles = GlobalText(753);
    filter.StrTextFiles = GlobalText(595);
    filter.StrArchives = GlobalText(613);
    filter.StrOthers = GlobalText(691);

    for (int32_t k = 0; k < kFileListViewTextCount; ++k) {
        // A negative number means the text has no global counterpart, so Text[k] keeps its
        // previous value.
        const int32_t number = FileListViewLanguageTextNumber(k);
        if (number >= 0)
            Texts.Text[k] = GlobalText(number);
    }
    // Turns each "<X>" placeholder in the global text into a slash.
    auto slashes = [](int32_t ANumber) { return ReplaceAll(GlobalText(ANumber), "<X>", "/"); };
    // Two global texts on separate lines joined by CRLF; this overrides whatever the loop stored
    // under fltNameFilterHint.
    const std::string nameHint = slashes(98) + "\r\n" + slashes(101);
    Texts.Text[fltNameFilterHint] = nameHint;
    Texts.Text[fltExtensionFilterHint] = extensionHint(nameHint, GlobalLanguage);
    // Cleared after the loop, so this entry stays empty whatever number the table maps to it.
    Texts.Text[fltAddFolderCaption].clear();
    for (int32_t c = 0; c < kFileListViewCategoryCount; ++c) {
        Texts.CategoryNames[c] = LocalizedCategoryName(c);
        Texts.CategoryNamesPlural[c] = LocalizedCategoryNamePlural(c);
    }

    const std::string error = GlobalText(8);
    // Twelve entries, matching kFileListViewStatusCount; their position is their status index.
    // Entry 6 is the error text, " - " and text 164, with every full stop removed from the whole
    // string, the error part included. Entry 8 starts from text 206 instead of the error text.
    StatusTexts = {GlobalText(246),
                   GlobalText(353),
                   GlobalText(590),
                   GlobalText(206),
                   GlobalText(561),
                   error,
                   ReplaceAll(error + " - " + GlobalText(164), ".", ""),
                   error + " - " + GlobalText(157),
                   GlobalText(206) + " - " + GlobalText(168),
                   error + " - " + GlobalText(159),
                   error + " - " + GlobalText(160),
                   error + " - " + GlobalText(161)};

    ColumnUpdateLock = false;
    // Refreshes the columns once with all new captions in place, then the popup menu captions.
    UpdateColumns(true, false, false);
    UpdatePopupMenuCaptions();
}

} // namespace zarnic
