/*
 * Holds the file list view's text table, which gives each text field the number of a global
 * language text and an English default. The lookup function reads a field's language number by
 * indexing the table with the field. The defaults function builds a full text resource from the
 * table's defaults, then adds singular and plural category names. Status texts are a separate
 * list, read by position.
 */
#include "filelist/FileListView.h"

#include "base/FileCategories.h"

namespace zarnic {

namespace {

// One row per text field of the view; kTexts holds one row for each field.
struct TTextRow
{
    // Index into TFileListViewStrRes::Text. The lookup by field also treats it as the row's
    // position in kTexts, so rows must stay in field order.
    int32_t Field;
    // Number of the global text a language puts there; -1 when no language sets it.
    int32_t LanguageText;
    // Written unchanged into the default text resource; many rows leave it empty.
    const char *Default;
};

// A language number may serve more than one field: fltAddFiles and fltAddFilesTitle both use 540,
// and their defaults match.
constexpr TTextRow kTexts[] = {
    {fltOk, 197, "OK"},
    {fltCancel, 205, "Cancel"},
    {fltClose, 235, ""},
    {fltYes, 198, "Yes"},
    {fltNo, 199, "No"},
    {fltReset, 130, "Reset"},
    {fltResetToDefault, 131, "Reset to Default"},
    {fltActivateAll, 52, ""},
    {fltDeactivateAll, 53, ""},
    {fltFile, 10, ""},
    {fltFiles, 11, ""},
    {fltFileList, 269, ""},
    {fltFileLists, 270, ""},
    {fltFileType, 251, "File Type"},
    {fltFileTypes, 252, ""},
    {fltFileFormats, 312, ""},
    {fltText, 593, ""},
    {fltLine, 139, ""},
    {fltLines, 140, ""},
    {fltCharacter, 419, "Character"},
    {fltCharacters, 420, "Characters"},
    {fltWord, 424, "Word"},
    {fltWords, 425, "Words"},
    {fltSearchSubfolders, 291, "Search Subfolders"},
    {fltSearchFolder, 542, "Search Folder"},
    {fltAddFilesFromFolder, 547, "Add Files from Folder"},
    {fltAddFiles, 540, "Add Files"},
    {fltError, 8, "Error"},
    {fltDirectoryNotFound, 186, "Directory not found."},
    {fltCurrentFile, 552, "Current File"},
    {fltCurrentFolder, 553, "Current Folder"},
    {fltSearchedFiles, 554, "Searched Files"},
    {fltSearchedFolders, 555, "Searched Folders"},
    {fltTargetFile, 285, "Target File"},
    {fltFound, 556, "Found"},
    {fltLastFound, 557, "Last Found"},
    {fltNumber, 392, ""},
    {fltTotal, 390, ""},
    {fltPercentage, 399, ""},
    {fltNote, 5, "Note"},
    {fltFilterMismatch, 373, ""},
    {fltRemoveMismatches, 374, ""},
    {fltOpen, 233, "Open"},
    {fltOpenContainingFolder, 292, "Open containing Folder"},
    {fltImportFileList, 279, "Import File List"},
    {fltExportFileList, 280, "Export File List"},
    {fltRemoveAll, 55, "Remove all"},
    {fltRemoveSelected, 65, "Remove selected"},
    {fltRemoveNotSelected, 66, "Remove not selected"},
    {fltRemoveNonexistent, 60, "Remove nonexistent Files"},
    {fltRemoveBinary, 61, "Remove Binary Files"},
    {fltRemoveWithStatus, 57, "Remove Files with Status"},
    {fltRemoveWithOtherStatus, 58, "Remove Files with not Status"},
    {fltCopyFiles, 576, "Copy Files to Clipboard"},
    {fltCopyFilePaths, 577, "Copy File Paths to Clipboard"},
    {fltCopyAs, 580, ""},
    {fltFilter, 96, ""},
    {fltName, 249, ""},
    {fltFileExtension, 316, ""},
    {fltFormat, 313, ""},
    {fltOptions, 27, ""},
    {fltFileProperties, 310, "File Properties"},
    {fltListProperties, 349, "List Properties"},
    {fltRegularExpression, 115, ""},
    {fltNameFilterHint, -1, ""},
    {fltExtensionFilterHint, -1, ""},
    {fltIncludeHidden, 370, ""},
    {fltFilterOnlyWhenSearching, 371, ""},
    {fltFilterSingleFiles, 372, ""},
    {fltAddFilesTitle, 540, "Add Files"},
    {fltAddFolderCaption, -1, ""},
    {fltMatchCase, 112, ""},
    {fltMatchAll, 118, ""},
    {fltMatchAllDescription, 119, ""},
    {fltAllowedFormats, -1, "Allowed Formats"},
    {fltOnlyTextFiles, 596, ""},
    {fltOnlyBinaryFiles, 597, ""},
    {fltUpdateAfterFilterChange, 102, "Update File List after Filter Change"},
    {fltAlways, 202, "Always"},
    {fltAsk, 204, "Ask"},
    {fltNever, 203, "Never"},
    {fltSettings, 12, "Settings"},
    {fltUpdate, 35, "Update"},
    {fltApplication, 74, "Application"},
    {fltNotAllAdded, -1, "It was not possible to add all Files to the List."},
    {fltFileIs, -1, "File is "},
    {fltFilesAre, -1, "Files are "},
    {fltAlreadyInList, -1, "already in the List."},
    {fltFileHas, -1, "File has "},
    {fltFilesHave, -1, "Files have "},
    {fltFormatNotAllowed, -1, "a Format that is not allowed."},
    {fltColors, 636, "Colors"},
    {fltColumn, 606, ""},
    {fltColumns, 607, "Columns"},
    {fltCategory, 256, ""},
    {fltVisibilityAndOrder, 272, ""},
    {fltSorting, 693, ""},
    {fltSortingAlgorithm, 694, ""},
    {fltAlphabetical, 695, ""},
    {fltNatural, 696, ""},
    {fltSystemAlgorithm, 697, ""},
    {fltRandomlyMixed, 435, ""},
    {fltIgnoreCase, 114, ""},
    {fltMaintainOrder, 699, ""},
    {fltAutomaticSorting, 698, ""},
    {fltInactive, 380, ""},
    {fltAscending, 408, ""},
    {fltDescending, 409, ""},
    {fltDocuments, 609, ""},
    {fltImages, 615, ""},
    {fltCheckSums, 375, ""},
    {fltDataMedium, -1, "Data Medium"},
    {fltTextFile, 594, ""},
    {fltTextFiles, 595, ""},
    {fltVideos, 770, ""},
    {fltAudioFiles, 753, ""},
    {fltAllFiles, 616, ""},
    {fltAttributes, 358, ""},
    {fltTables, 605, ""},
};
// Checks only the number of rows against the field count. The order of rows that the lookup relies
// on is kept by hand.
static_assert(std::size(kTexts) == kFileListViewTextCount);

} // namespace

// Maps a field index to its language text number by indexing the table directly. For example,
// fltOk gives 197. An index outside 0 to count-1 gives -1, the same value as a field that no
// language sets, so a caller cannot tell the two cases apart.
int32_t FileListViewLanguageTextNumber(int32_t AField)
{
    if (AField < 0 || AField >= kFileListViewTextCount)
        return -1;
    return kTexts[AField].LanguageText;
}

TFileListViewStrRes DefaultFileListViewTexts()
{
    TFileListViewStrRes texts;
    // Each row writes its default at its own Field, so here the result does not depend on row
    // order.
    for (const TTextRow &row : kTexts)
        texts.Text[row.Field] = row.Default;
    // Category names come from CategoryDisplayName, with false for the singular form and true for
    // the plural form.
    for (int32_t c = 0; c < kFileListViewCategoryCount; ++c) {
        texts.CategoryNames[c] = CategoryDisplayName(c, false);
        texts.CategoryNamesPlural[c] = CategoryDisplayName(c, true);
    }
    return texts;
}

TStrArray DefaultFileListViewStatusTexts()
{
    // Twelve texts addressed only by position, so inserting or removing one shifts every later
    // status. The fifth entry is an empty string.
    return {"New",
            "Changed",
            "Not Changed",
            "Canceled",
            "",
            "Error",
            "Error - File not found",
            "Error - Invalid Filename",
            "Error - File already exists",
            "Error - Loading Failed",
            "Error - Processing Failed",
            "Error - Saving Failed"};
}

} // namespace zarnic
