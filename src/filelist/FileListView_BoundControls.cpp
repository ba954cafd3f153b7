/*
 * Ties menu actions and buttons to list commands: each bound control runs PopupMenuClick with its
 * command number and is kept in m_boundControls so UpdateBoundControls can enable or disable it.
 * Whether a command can run depends on a folder search being active, the number of entries and the
 * number of selected rows. Hosts call UpdateBoundControls again whenever these change.
 */
#include "filelist/FileListView.h"

#include <QAbstractButton>
#include <QAction>
#include <QItemSelectionModel>

namespace zarnic {

namespace {

// Commands not listed here are always allowed outside a folder search.
bool commandCanRun(const TFileListView &AList, int32_t ACommand, int32_t ASelected)
{
    // Nothing may change the list underneath a folder search.
    if (AList.FolderSearchRunning)
        return false;
    const bool entries = AList.ItemCount() > 0;
    switch (ACommand) {
    case 3:
        return entries;
    case 4:
        return ASelected > 0;
    case 5:
        // Needs a selection that is not every row: with 10 rows, selecting 10 disables it.
        return ASelected > 0 && ASelected != AList.model()->rowCount();
    case 16:
        return AList.AllowFileListExport && entries;
    case 17:
        return AList.AllowFileListImport;
    default:
        return true;
    }
}

} // namespace

void TFileListView::bind(QPointer<QAction> &ASlot, QAction *AControl, int32_t ACommand)
{
    // Binding the same control again does nothing, so no second connection is made.
    if (ASlot == AControl)
        return;
    ASlot = AControl;
    if (!AControl)
        return;
    connect(AControl, &QAction::triggered, this, [this, ACommand] { PopupMenuClick(ACommand); });
    // Stored with its command and given its state at once.
    m_boundControls.emplace_back(AControl, ACommand);
    UpdateBoundControls();
}

void TFileListView::bind(QPointer<QAbstractButton> &ASlot, QAbstractButton *AControl,
                         int32_t ACommand)
{
    if (ASlot == AControl)
        return;
    ASlot = AControl;
    if (!AControl)
        return;
    connect(AControl, &QAbstractButton::clicked, this,
            [this, ACommand] { PopupMenuClick(ACommand); });
    m_boundControls.emplace_back(AControl, ACommand);
    UpdateBoundControls();
}

void TFileListView::UpdateBoundControls()
{
    // Without a selection model the selection counts as empty.
    const int32_t selected =
        selectionModel() ? static_cast<int32_t>(selectionModel()->selectedRows().size()) : 0;
    for (const auto &[control, command] : m_boundControls) {
        const bool on = commandCanRun(*this, command, selected);
        // A control already deleted leaves a null pointer, which both casts turn down, so it is
        // skipped.
        if (auto *action = qobject_cast<QAction *>(control.data()))
            action->setEnabled(on);
        else if (auto *button = qobject_cast<QAbstractButton *>(control.data()))
            button->setEnabled(on);
    }
}

std::string TFileListView::GetListDurationFormat() const
{
    // A visible combined duration column wins; audio alone or video alone gives its own format,
    // anything else the combined one.
    if (IsColumnTypeVisible(flvColCombinedDuration))
        return ExportFormat.CombinedDurationFormat;
    const bool audio = IsColumnTypeVisible(flvColAudioDuration);
    const bool video = IsColumnTypeVisible(flvColVideoDuration);
    if (audio && !video)
        return ExportFormat.AudioDurationFormat;
    if (video && !audio)
        return ExportFormat.VideoDurationFormat;
    return ExportFormat.CombinedDurationFormat;
}


} // namespace zarnic
