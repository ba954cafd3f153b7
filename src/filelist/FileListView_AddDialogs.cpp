// The dialogs that lead to adding.

#include "filelist/FileListView.h"

#include "base/QRLBasic.h"
#include "base/QRLFileAndDirFuncs.h"
#include "base/QRLFileFilterObjects.h"
#include "controls/QRLDirSelectDialog.h"
#include "docs/QRLTextFiles.h"
#include "framework/QRLRunTimeDialogs.h"
#include "platform/QtText.h"

#include <filesystem>

#include <QDir>
#include <QFileDialog>
#include <QRegularExpression>

#include <sys/stat.h>

namespace zarnic {

namespace {

// "Name|*.a;*.b|All|*.*" as Qt writes it: "Name (*.a *.b);;All (*)". Here "*.*" would hide
// every name without a dot.
QString qtFileFilter(const std::string &AFilter)
{
    // Splits the filter into name and pattern pairs, so "Text|*.txt;*.log|All|*.*" becomes "Text
    // (*.txt *.log);;All (*)"; a last part without a partner is dropped by the loop condition.
    TStrArray parts;
    Explode(parts, "|", AFilter);
    QStringList filters;
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = toQString(parts[i + 1]).split(';', Qt::SkipEmptyParts);
        // Only a pattern that is exactly "*.*" is replaced, so "*.txt" or "a*.*" stay as written.
        patterns.replaceInStrings(QRegularExpression("^\\*\\.\\*$"), "*");
        filters << toQString(parts[i]) + " (" + patterns.join(' ') + ")";
    }
    return filters.join(";;");
}

} // namespace

// Sorts by the auto sort column and always reports success.
bool TFileListView::SortAfterAdding()
{
    SortByAutoSortColumn();
    return true;
}

void TFileListView::ShowAddFolderDialogAndAdd()
{
    ShowAddFolderDialog(true);
}

void TFileListView::ShowAddFilesDialog()
{
    // No dialog at all while a folder search is running.
    if (FolderSearchRunning)
        return;
    // The dialog opens in the folder remembered from the last accepted choice, or in the process's
    // current folder when none is remembered yet.
    QFileDialog dialog(this, toQString(Texts.Text[fltAddFilesTitle]),
                       InitialDirSearch.empty() ? QDir::currentPath() : toQString(InitialDirSearch),
                       qtFileFilter(m_fileExtensionFilter->GetOpenDialogFilter()));
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.setSizeGripEnabled(true);
    // Cancelling, or accepting without a file, leaves the remembered folder unchanged and adds
    // nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // Remembered so the next add dialog, of either kind, opens where this one ended.
    InitialDirSearch = fromQString(dialog.directory().absolutePath());
    TStrArray paths;
    for (const QString &file : dialog.selectedFiles())
        paths.push_back(fromQString(file));
    // Passing true lets AddPathList finish the run with AddingDone once, after every chosen file.
    AddPathList(paths, true);
}

void TFileListView::ShowAddFolderDialog(bool AAddAfterwards)
{
    if (FolderSearchRunning)
        return;
    TDirSelectDialog dialog(true);
    // Texts a plain list leaves empty keep the dialog's own English ones.
    auto text = [](std::string &ATarget, const std::string &AText) {
        if (!AText.empty())
            ATarget = AText;
    };
    text(dialog.StrOk, Texts.Text[fltOk]);
    text(dialog.StrCancel, Texts.Text[fltCancel]);
    text(dialog.StrSearchSubDirs, Texts.Text[fltSearchSubfolders]);
    text(dialog.StrFileType, Texts.Text[fltFileType]);
    text(dialog.StrFilter, Texts.Text[fltFilter]);
    text(dialog.StrName, Texts.Text[fltName]);
    text(dialog.StrExtension, Texts.Text[fltFileExtension]);
    text(dialog.StrFormat, Texts.Text[fltFormat]);
    text(dialog.StrOptionen, Texts.Text[fltOptions]);
    text(dialog.StrInterpretAsRegex, Texts.Text[fltRegularExpression]);
    text(dialog.StrNameFilterDesc, Texts.Text[fltNameFilterHint]);
    text(dialog.StrExtensionFilterDesc, Texts.Text[fltExtensionFilterHint]);
    text(dialog.StrIncludeHiddenFilesAndFolders, Texts.Text[fltIncludeHidden]);
    text(dialog.StrMatchCase, Texts.Text[fltMatchCase]);
    text(dialog.StrMatchAll, Texts.Text[fltMatchAll]);
    text(dialog.StrMatchAllDesc, Texts.Text[fltMatchAllDescription]);
    text(dialog.StrOnlyTextFiles, Texts.Text[fltOnlyTextFiles]);
    text(dialog.StrOnlyBinaryFiles, Texts.Text[fltOnlyBinaryFiles]);
    text(dialog.StrActivateAll, Texts.Text[fltActivateAll]);
    text(dialog.StrDeactivateAll, Texts.Text[fltDeactivateAll]);
    text(dialog.StrDirectoryNotFound, Texts.Text[fltDirectoryNotFound]);
    // The category names are copied even when empty, unlike the texts above, which keep the
    // dialog's own when empty.
    const TFileExtensionFilterObj &extensions = *m_fileExtensionFilter;
    dialog.StrDocuments = extensions.StrDocuments;
    dialog.StrFonts = extensions.StrFonts;
    dialog.StrImages = extensions.StrImages;
    dialog.StrVideos = extensions.StrVideos;
    dialog.StrTextFiles = extensions.StrTextFiles;
    dialog.StrAudioFiles = extensions.StrAudioFiles;
    dialog.StrArchives = extensions.StrArchives;
    dialog.StrOthers = extensions.StrOthers;
    dialog.SetInitialDir(InitialDirSearch);
    dialog.SearchSubDirs = SearchSubDirectories;
    dialog.AddHiddenFiles = AddHiddenFiles;
    dialog.AddOnlyTextFiles = AddOnlyTextFiles;
    dialog.AddOnlyBinaryFiles = AddOnlyBinaryFiles;
    dialog.ShowOptionOnlyTextFiles = ShowFilterOptOnlyTextFiles;
    dialog.ShowOptionOnlyBinaryFiles = ShowFilterOptOnlyBinaryFiles;
    dialog.ShowFilterFileType = ShowFilterFileType;
    const TFileNameFilterObj &names = *m_fileNameFilter;
    dialog.FilterNameStr = names.FilterStr;
    dialog.FilterNameIsRegEx = names.FilterStrIsRegex;
    dialog.FilterNameMatchCase = names.FilterStrMatchCase;
    dialog.FilterNameMatchAll = names.FilterStrMatchAll;
    dialog.FilterExtensionCurrent = extensions.GetCurrentExtensionsText("/");
    dialog.FilterExtensionGeneral = extensions.GetGeneralExtensionsText("/");
    dialog.FilterFileType = extensions.FilterFileType;
    dialog.BiDiMode = layoutDirection();
    // Shows how many filters are active before the user changes anything.
    dialog.NumberOfFilters = ActiveFilterCount();
    // With adding, a dedicated caption wins; otherwise the search-folder text is used when files
    // are not added or folders are, and the add-files-from-folder text only when files but not
    // folders are added.
    if (AAddAfterwards) {
        if (!Texts.Text[fltAddFolderCaption].empty())
            dialog.StrCaption = Texts.Text[fltAddFolderCaption];
        else
            dialog.StrCaption =
                Texts.Text[!AddFiles || AddFolders ? fltSearchFolder : fltAddFilesFromFolder];
    } else {
        dialog.StrCaption = "Add Drive or Folder";
    }
    // A cancelled dialog keeps every setting and filter as it was.
    if (!dialog.Execute())
        return;
    // Settings and filters are taken before the folder is checked, so a folder that does not exist
    // still keeps the options the user chose.
    InitialDirSearch = dialog.SelectedDir();
    SearchSubDirectories = dialog.SearchSubDirs;
    AddHiddenFiles = dialog.AddHiddenFiles;
    AddOnlyTextFiles = dialog.AddOnlyTextFiles;
    AddOnlyBinaryFiles = dialog.AddOnlyBinaryFiles;
    m_fileNameFilter->SetFilter(dialog.FilterNameStr, dialog.FilterNameIsRegEx,
                                dialog.FilterNameMatchCase, dialog.FilterNameMatchAll);
    m_fileExtensionFilter->SetCurrentExtensions(dialog.FilterExtensionCurrent);
    // The file type is only taken back when the dialog showed that option.
    if (ShowFilterFileType)
        m_fileExtensionFilter->SetFilterFileType(dialog.FilterFileType);
    // Reports the new active filter count to the host.
    NotifyFilterChange();
    if (!IsExistingDirectory(dialog.SelectedDir())) {
        ShowMessageBox(Texts.Text[fltDirectoryNotFound], Texts.Text[fltError]);
        return;
    }
    // Without adding, only the options are taken; the chosen folder is just remembered.
    if (!AAddAfterwards)
        return;
    // BeginAdding turns updates off for the whole batch and EndAdding turns them on again and
    // frees the search progress window.
    BeginAdding();
    // A dialog that returns several folders has each searched in turn; otherwise the one selected
    // folder is.
    const TStrArray folders = dialog.SelectedDirs().empty() ? TStrArray{dialog.SelectedDir()}
                                                            : dialog.SelectedDirs();
    for (const std::string &folder : folders)
        SearchFolder(folder);
    EndAdding();
}

} // namespace zarnic
