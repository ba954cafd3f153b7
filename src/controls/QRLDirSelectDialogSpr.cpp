/*
 * Fills the folder dialog's caption, button, option, filter and category texts from the global
 * language table, once, at construction. Most strings come straight from GlobalText. The two
 * filter hints replace their "<X>" placeholder with a slash. The plural category names come from
 * LocalizedCategoryNamePlural instead of text numbers.
 */
#include "controls/QRLDirSelectDialogSpr.h"

#include "base/FileCategories.h"
#include "lang/SprResGlobal.h"

namespace zarnic {

TDirSelectDialogSpr::TDirSelectDialogSpr(bool AFileSearchDialog)
    : TDirSelectDialog(AFileSearchDialog)
{
    // Runs after the base constructor, so FileSearchDialog() is already set and the caption can
    // choose between its two texts.
    ApplyLanguageTexts();
}

void TDirSelectDialogSpr::ApplyLanguageTexts()
{
    // With an empty table no lookup is made, and every string keeps the value the base class gave
    // it.
    if (GlobalTexts.empty())
        return;
    auto text = [](int32_t ANumber) { return GlobalText(ANumber); };
    // The separator hints hold "<X>" where the separator character goes; each occurrence becomes
    // "/".
    auto slashed = [&text](int32_t ANumber) { return ReplaceAll(text(ANumber), "<X>", "/"); };
    StrCaption = text(FileSearchDialog() ? kTxtAddFilesFromFolder : kTxtSelectDirectory);
    StrOk = text(kTxtOK);
    StrCancel = text(kTxtCancel);
    StrSearchSubDirs = text(kTxtSearchSubfolders);
    StrExtension = text(kTxtExtension);
    StrFileType = text(kTxtFileType);
    StrNameFilterDesc = slashed(kTxtMultipleTermsCanBeSeparatedByThe);
    // The extension hint is two texts joined by a CRLF line break: the separator hint first, then
    // the minus hint.
    StrExtensionFilterDesc = slashed(kTxtMultipleTermsCanBeSeparatedByThe) + "\r\n" + slashed(kTxtUsingAPrecedingMinus);
    StrIncludeHiddenFilesAndFolders = text(kTxtIncludeHiddenFilesAnd);
    StrInterpretAsRegex = text(kTxtInterpretAsRegularExpression);
    StrName = text(kTxtName);
    StrOptionen = text(kTxtOptions);
    StrFilter = text(kTxtFilter);
    StrFormat = text(kTxtFormat);
    StrMatchCase = text(kTxtMatchCase);
    StrMatchAll = text(kTxtTotalTextMustMatch);
    StrMatchAllDesc = text(kTxtTotalFileNameMust);
    StrOnlyTextFiles = text(kTxtOnlyTextFiles);
    StrOnlyBinaryFiles = text(kTxtOnlyBinaryFiles);
    StrDocuments = text(kTxtDocuments);
    StrFonts = text(kTxtFonts);
    StrImages = text(kTxtImages);
    StrVideos = text(kTxtVideos);
    StrTextFiles = text(kTxtTextFiles);
    StrAudioFiles = text(kTxtAudioFiles);
    StrArchives = text(kTxtArchives);
    StrOthers = text(kTxtOthers);
    StrActivateAll = text(kTxtActivateAll);
    StrDeactivateAll = text(kTxtDeactivateAll);
    // These five names come from the file-category table, so they read the same as the category
    // names elsewhere.
    StrExecutables = LocalizedCategoryNamePlural(kCategoryExecutable);
    StrSpreadsheets = LocalizedCategoryNamePlural(kCategorySpreadsheet);
    StrSourceCodes = LocalizedCategoryNamePlural(kCategorySourceCode);
    StrWebsites = LocalizedCategoryNamePlural(kCategoryWebsite);
    StrPlaylists = LocalizedCategoryNamePlural(kCategoryPlaylist);
    StrFolder = text(kTxtFolder);
    StrFolders = text(kTxtFolders);
    StrDirectoryNotFound = text(kTxtDirectoryNotFound);
}

} // namespace zarnic
