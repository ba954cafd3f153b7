#include "filelist/FileListView.h"

#include "controls/OwnDragData.h"

#include <QDrag>
#include <QDropEvent>
#include <QItemSelectionModel>

#include <algorithm>

namespace zarnic {

namespace {

const QString kFileListDragFormat = QStringLiteral("application/x-zarnic-filelist-rows");

} // namespace

void TFileListView::ListItemSelected(QObject *Sender, int32_t ARow, bool ASelected)
{
    if (ARow < 0 || ARow >= ItemCount())
        return;
    int32_t index = ARow;
    if (FilterOn) {
        if (ARow >= static_cast<int32_t>(FilteredRows.size()))
            return;
        index = FilteredRows[ARow];
    }
    if (index < 0 || index >= ItemCount())
        return;
    if (OnSelectFileListItem)
        OnSelectFileListItem(Sender, ARow, ASelected, index, Items[index].ItemID,
                             Items[index].FileName);
}

void TFileListView::selectionChanged(const QItemSelection &ASelected,
                                     const QItemSelection &ADeselected)
{
    TFlatTableView::selectionChanged(ASelected, ADeselected);
    auto report = [this](const QItemSelection &ARanges, bool AState) {
        for (const QItemSelectionRange &range : ARanges)
            for (int row = range.top(); row <= range.bottom(); ++row)
                ListItemSelected(this, row, AState);
    };
    report(ADeselected, false);
    report(ASelected, true);
}

// While a folder search runs, the indexes of its new entries are still being collected.
bool TFileListView::ListDragOver(const QObject *Source) const
{
    return m_allowItemRearranging && Source == this && !FolderSearchRunning;
}

// Rows are positions in Items; while the row filter is on they are mapped through
// FilteredRows first, so the dragged entries land beside the entry they were dropped on.
void TFileListView::ListDragDrop(const QObject *Source, int32_t AX, int32_t AY)
{
    if (!ListDragOver(Source))
        return;
    const std::vector<uint8_t> selected = selectedItemFlags();
    const QModelIndex hit = indexAt(QPoint(AX, AY));
    const int32_t target = hit.isValid() ? ItemIndexOfRow(hit.row()) : -1;
    // Dropped onto one of the dragged entries, the order stays as it was.
    if (std::find(selected.begin(), selected.end(), 1) == selected.end() ||
        (target >= 0 && target < ItemCount() && selected[target]))
        return;
    const SortHold hold(*this);
    setUpdatesEnabled(false);
    // Cleared before the move, so that the deselection names the entries that were selected.
    selectionModel()->clearSelection();
    const int32_t insertAt = moveFlaggedItems(selected, target);
    // Entries of an adding step whose report waits for a sort are reported where they went.
    if (!AddedIndexes.empty())
        remapAddedIndexes(placesAfterMove(selected, insertAt));
    if (FilterOn)
        ApplyFilter();
    UpdateItemCount();
    setUpdatesEnabled(true);
    if (OnRearrangingDone)
        OnRearrangingDone(this);
}

std::vector<uint8_t> TFileListView::selectedItemFlags() const
{
    const int32_t count = ItemCount();
    std::vector<uint8_t> selected(static_cast<size_t>(count), 0);
    for (int32_t row : selectedRows()) {
        const int32_t index = ItemIndexOfRow(row);
        if (index >= 0 && index < count)
            selected[index] = 1;
    }
    return selected;
}

// The flagged entries go together after ATarget when they came from above it, before it
// otherwise, and to the end for no target. Returns where the first of them went.
int32_t TFileListView::moveFlaggedItems(const std::vector<uint8_t> &AFlagged, int32_t ATarget)
{
    const int32_t count = ItemCount();
    TFileListViewItems moved;
    int32_t before = 0;
    int32_t write = 0;
    for (int32_t row = 0; row < count; ++row) {
        if (AFlagged[row]) {
            moved.push_back(std::move(Items[row]));
            if (ATarget >= 0 && row < ATarget)
                ++before;
        } else {
            if (write != row)
                Items[write] = std::move(Items[row]);
            ++write;
        }
    }
    const auto movedCount = static_cast<int32_t>(moved.size());
    int32_t insertAt = count - movedCount;
    if (ATarget >= 0 && ATarget < count)
        insertAt = before == 0 ? ATarget : ATarget - before + 1;
    for (int32_t i = count - movedCount - 1; i >= insertAt; --i)
        Items[i + movedCount] = std::move(Items[i]);
    for (int32_t i = 0; i < movedCount; ++i)
        Items[insertAt + i] = std::move(moved[i]);
    return insertAt;
}

// Each entry's place after moveFlaggedItems, by its place before.
std::vector<int32_t> TFileListView::placesAfterMove(const std::vector<uint8_t> &AFlagged,
                                                    int32_t AInsertAt)
{
    const auto movedCount =
        static_cast<int32_t>(std::count(AFlagged.begin(), AFlagged.end(), uint8_t{1}));
    std::vector<int32_t> places(AFlagged.size());
    int32_t kept = 0;
    int32_t taken = 0;
    for (size_t row = 0; row < AFlagged.size(); ++row) {
        if (AFlagged[row]) {
            places[row] = AInsertAt + taken++;
        } else {
            places[row] = kept < AInsertAt ? kept : kept + movedCount;
            ++kept;
        }
    }
    return places;
}

void TFileListView::startDrag(Qt::DropActions)
{
    if (!m_allowItemRearranging || !selectionModel()->hasSelection())
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(NewOwnDragData(kFileListDragFormat, this));
    drag->exec(Qt::MoveAction);
}

namespace {

const QObject *dragSource(const QDropEvent *AEvent, const QObject *AList)
{
    if (IsOwnDragData(AEvent->mimeData(), kFileListDragFormat, AList))
        return AList;
    return AEvent->source();
}

} // namespace

void TFileListView::dragEnterEvent(QDragEnterEvent *AEvent)
{
    if (!AcceptOwnDrag(AEvent, kFileListDragFormat, this, ListDragOver(dragSource(AEvent, this))))
        return;
    setState(DraggingState);
}

void TFileListView::dragMoveEvent(QDragMoveEvent *AEvent)
{
    if (!AcceptOwnDrag(AEvent, kFileListDragFormat, this, ListDragOver(dragSource(AEvent, this))))
        return;
    TFlatTableView::dragMoveEvent(AEvent);
    AcceptOwnDrag(AEvent, kFileListDragFormat, this, true);
    updateDropLine(AEvent->position().toPoint());
}

void TFileListView::dragLeaveEvent(QDragLeaveEvent *AEvent)
{
    TFlatTableView::dragLeaveEvent(AEvent);
    m_dropLineY = -1;
    viewport()->update();
}

void TFileListView::updateDropLine(const QPoint &APos)
{
    const QModelIndex hit = indexAt(APos);
    const int target = hit.isValid() ? hit.row() : -1;
    bool fromAbove = false;
    for (int32_t row : selectedRows())
        fromAbove = fromAbove || row < target;
    const int y = DropLineY(*this, target, target >= 0 && isRowSelected(target), fromAbove);
    if (y != m_dropLineY) {
        m_dropLineY = y;
        viewport()->update();
    }
}

void TFileListView::paintEvent(QPaintEvent *AEvent)
{
    // Rows changed in this turn are painted at the height of the first row as it is now.
    executeDelayedItemsLayout();
    TFlatTableView::paintEvent(AEvent);
    PaintDropLine(*this, m_dropLineY);
}

void TFileListView::dropEvent(QDropEvent *AEvent)
{
    stopAutoScroll();
    setState(NoState);
    m_dropLineY = -1;
    viewport()->update();
    if (!AcceptOwnDrag(AEvent, kFileListDragFormat, this, ListDragOver(dragSource(AEvent, this))))
        return;
    const QPoint pos = AEvent->position().toPoint();
    ListDragDrop(this, pos.x(), pos.y());
    // The entries moved here; the drag source must not remove anything.
    AEvent->setDropAction(Qt::CopyAction);
    AEvent->accept();
}

} // namespace zarnic
