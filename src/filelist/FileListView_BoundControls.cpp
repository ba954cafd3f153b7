#include "filelist/FileListView.h"

#include <QAbstractButton>
#include <QAction>
#include <QItemSelectionModel>

namespace zarnic {

namespace {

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
    if (ASlot == AControl)
        return;
    ASlot = AControl;
    if (!AControl)
        return;
    connect(AControl, &QAction::triggered, this, [this, ACommand] { PopupMenuClick(ACommand); });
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
    UpdateBoundControls();
}

void TFileListView::UpdateBoundControls()
{
    const int32_t selected =
        selectionModel() ? static_cast<int32_t>(selectionModel()->selectedRows().size()) : 0;
    auto set = [&](QObject *AControl, int32_t ACommand) {
        const bool on = commandCanRun(*this, ACommand, selected);
        if (auto *action = qobject_cast<QAction *>(AControl))
            action->setEnabled(on);
        else if (auto *button = qobject_cast<QAbstractButton *>(AControl))
            button->setEnabled(on);
    };
    set(m_menuItemRemoveAll, 3);
    set(m_menuItemRemoveSelected, 4);
    set(m_menuItemRemoveNotSelected, 5);
    set(m_menuItemImport, 17);
    set(m_menuItemExport, 16);
    set(m_menuItemAddFiles, 14);
    set(m_menuItemSearchFolder, 15);
    set(m_buttonAddFiles, 14);
    set(m_buttonSearchFolder, 15);
    set(m_buttonRemoveAll, 3);
    set(m_buttonFilter, 18);
}

std::string TFileListView::GetListDurationFormat() const
{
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
