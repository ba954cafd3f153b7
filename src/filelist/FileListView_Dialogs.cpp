/*
 * Runs the view's modal dialogs for filter options, columns and sorting, and list information.
 * Each dialog is filled from the view's current settings and executed, and only an OK result
 * copies its values back. After filter changes, NotifyFilterChange runs first, and then, depending
 * on UpdateFileListAfterFilterChange, items that no longer pass the filters are removed, offered
 * for removal or kept.
 */
#include "filelist/FileListView.h"

#include "base/QRLFileFilterObjects.h"
#include "filelist/QRLFileFilterOptionsDialog.h"
#include "filelist/QRLFileListViewColumnsDialog.h"
#include "framework/QRLRunTimeDialogs.h"

#include <QHeaderView>

namespace zarnic {

namespace {

// Copies labels from fixed positions in the view's text table and the file category names from the
// extension filter into the dialog.
void giveTexts(TFileFilterOptionsDialog &ADialog, const TFileListViewStrRes &ATexts,
               const TFileExtensionFilterObj &AExtensions)
{
    const auto &t = ATexts.Text;
    ADialog.StrCaption = t[56];
    ADialog.StrOk = t[0];
    ADialog.StrCancel = t[1];
    ADialog.StrName = t[57];
    ADialog.StrNameFilterDesc = t[64];
    ADialog.StrMatchCase = t[71];
    ADialog.StrInterpretAsRegex = t[63];
    ADialog.StrMatchAll = t[72];
    ADialog.StrMatchAllDesc = t[73];
    ADialog.StrExtension = t[58];
    ADialog.StrExtensionFilterDesc = t[65];
    ADialog.StrFormat = t[59];
    ADialog.StrFileType = t[13];
    ADialog.StrOptionen = t[60];
    ADialog.StrSearchSubDirs = t[23];
    ADialog.StrIncludeHiddenFilesAndFolders = t[66];
    ADialog.StrOnlyTextFiles = t[75];
    ADialog.StrOnlyBinaryFiles = t[76];
    ADialog.StrSettings = t[81];
    ADialog.StrApplicationApply = t[83];
    ADialog.StrApplyFilterOnlyForFolderSearch = t[67];
    ADialog.StrApplyFilterAlsoForSingleFiles = t[68];
    ADialog.StrUpdateN = t[82];
    ADialog.StrUpdateFileListAfterFilterChange = t[77];
    ADialog.StrAlways = t[78];
    ADialog.StrAsk = t[79];
    ADialog.StrNever = t[80];
    ADialog.StrActivateAll = t[7];
    ADialog.StrDeactivateAll = t[8];
    ADialog.StrDocuments = AExtensions.StrDocuments;
    ADialog.StrFonts = AExtensions.StrFonts;
    ADialog.StrImages = AExtensions.StrImages;
    ADialog.StrVideos = AExtensions.StrVideos;
    ADialog.StrTextFiles = AExtensions.StrTextFiles;
    ADialog.StrAudioFiles = AExtensions.StrAudioFiles;
    ADialog.StrArchives = AExtensions.StrArchives;
    ADialog.StrOthers = AExtensions.StrOthers;
}

} // namespace

void TFileListView::ShowFilterOptionsDialog()
{
    TFileFilterOptionsDialog dialog;
    // These are references, so the filter objects are changed in place when the dialog is
    // confirmed.
    TFileExtensionFilterObj &extensions = FileExtensionFilter();
    TFileNameFilterObj &names = FileNameFilter();
    giveTexts(dialog, Texts, extensions);
    dialog.SearchSubDirs = SearchSubDirectories;
    dialog.AddHiddenFiles = AddHiddenFiles;
    dialog.AddOnlyTextFiles = AddOnlyTextFiles;
    dialog.AddOnlyBinaryFiles = AddOnlyBinaryFiles;
    dialog.ApplyFilterForSingleFiles = ApplyFilterForSingleFiles;
    dialog.FilterNameStr = names.FilterStr;
    dialog.FilterNameIsRegEx = names.FilterStrIsRegex;
    dialog.FilterNameMatchCase = names.FilterStrMatchCase;
    dialog.FilterNameMatchAll = names.FilterStrMatchAll;
    dialog.FilterExtensionCurrent = extensions.GetCurrentExtensionsText(",");
    // The general extensions are shown only; the current ones are the only extension text written
    // back.
    dialog.FilterExtensionGeneral = extensions.GetGeneralExtensionsText(",");
    dialog.FilterFileType = extensions.FilterFileType;
    dialog.UpdateFileListAfterFilterChange = UpdateFileListAfterFilterChange;
    dialog.ShowOptionOnlyTextFiles = ShowFilterOptOnlyTextFiles;
    dialog.ShowOptionOnlyBinaryFiles = ShowFilterOptOnlyBinaryFiles;
    dialog.ShowFilterFileType = ShowFilterFileType;
    dialog.BidiMode = layoutDirection();
    // Cancel leaves every setting and both filters untouched.
    if (dialog.Execute() != mrOK)
        return;
    SearchSubDirectories = dialog.SearchSubDirs;
    AddHiddenFiles = dialog.AddHiddenFiles;
    AddOnlyTextFiles = dialog.AddOnlyTextFiles;
    AddOnlyBinaryFiles = dialog.AddOnlyBinaryFiles;
    ApplyFilterForSingleFiles = dialog.ApplyFilterForSingleFiles;
    UpdateFileListAfterFilterChange = dialog.UpdateFileListAfterFilterChange;
    names.SetFilter(dialog.FilterNameStr, dialog.FilterNameIsRegEx, dialog.FilterNameMatchCase,
                    dialog.FilterNameMatchAll);
    extensions.SetCurrentExtensions(dialog.FilterExtensionCurrent);
    // The file type result is applied only when that option was offered in the dialog.
    if (ShowFilterFileType)
        extensions.SetFilterFileType(dialog.FilterFileType);
    NotifyFilterChange();
    // With the "always" option, removal runs only if some item fails; with "ask", the user
    // decides; any other option keeps the list as it is.
    switch (UpdateFileListAfterFilterChange) {
    case anaOptAlways:
        if (AnyItemFailsFilters())
            RemoveFilteredOut();
        break;
    case anaOptAsk:
        AskRemoveFilteredOut();
        break;
    default:
        break;
    }
}

// Shows no prompt when every item passes the filters, and removes items only on a yes answer.
void TFileListView::AskRemoveFilteredOut()
{
    if (!AnyItemFailsFilters())
        return;
    if (AskYesNo(Texts.Text[fltNote],
                 Texts.Text[fltFilterMismatch] + "\r\n\r\n" + Texts.Text[fltRemoveMismatches],
                 Texts.Text[fltYes], Texts.Text[fltNo], false))
        RemoveFilteredOut();
}

// Each group of settings is passed to and read from the dialog only when its Allow flag is set.
void TFileListView::ShowColumnsDialog()
{
    TFileListViewColumnsDialog dialog(this, AllowColumnAutoSortSettings,
                                      AllowColumnSortAlgoSettings, AllowColumnCustomization);
    dialog.BidiMode = layoutDirection();
    if (AllowColumnCustomization) {
        // Visibility is stored before the infos are read, so the dialog starts from the current
        // layout.
        StoreColumnVisibility();
        TFileListViewColumnVisInfoArray columns;
        GetColumnVisInfos(columns);
        dialog.SetColumns(columns);
    }
    if (AllowColumnSortAlgoSettings) {
        dialog.SortIgnoreCase = SortIgnoreCase;
        dialog.SortStable = SortStable;
        dialog.SortType = SortType;
    }
    if (AllowColumnAutoSortSettings) {
        dialog.AutoSortColumn = AutoSortColumn;
        dialog.AutoSortIndex = AutoSortIndex;
        dialog.AutoSortOrder = AutoSortOrder;
    }
    if (dialog.Execute() != mrOK)
        return;
    if (AllowColumnCustomization) {
        // Widths are stored before the new list is applied, and SetColumnVisInfos then refreshes
        // the header and starts readers for newly visible columns.
        StoreColumnWidths();
        TFileListViewColumnVisInfoArray columns;
        dialog.GetColumns(columns);
        SetColumnVisInfos(true, true, columns);
    }
    if (AllowColumnSortAlgoSettings) {
        SortIgnoreCase = dialog.SortIgnoreCase;
        SortStable = dialog.SortStable;
        SortType = dialog.SortType;
    }
    if (AllowColumnAutoSortSettings) {
        AutoSortColumn = dialog.AutoSortColumn;
        AutoSortIndex = dialog.AutoSortIndex;
        AutoSortOrder = dialog.AutoSortOrder;
        // Re-sorts right away so the list follows the new auto-sort settings.
        SortByAutoSortColumn();
    }
}

void TFileListView::ShowListInformation()
{
    TFileListViewListInfoCreator creator(this, 0);
    creator.Execute();
}

} // namespace zarnic
