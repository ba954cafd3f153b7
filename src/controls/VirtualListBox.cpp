/*
 * Shows the box's Items vector in a QListView through a model that stores only a row count, so
 * each change to Items made here ends in syncRowCount, which gives the view the new count and
 * repaints it. A delegate paints each row from Items and takes colours and row height from the
 * box. Del asks OnDeleteItem about each selected item before removing it. A drag builds a new
 * order that OnRearrangingInit may edit or refuse, and ApplyItemOrder then permutes Items and
 * carries the selection with them. SetItemOrderByIDs lets the owner impose an order by ID, after
 * trimming or completing the list to fit.
 */
#include "controls/VirtualListBox.h"

#include "controls/OwnDragData.h"
#include "controls/RowCountModel.h"
#include "platform/QtText.h"

#include <algorithm>

#include <QDropEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QStyledItemDelegate>

namespace zarnic {

namespace {

// NewOwnDragData makes the drag data under this format, and AcceptOwnDrag checks it against this
// box.
const QString kDragFormat = QStringLiteral("application/x-zarnic-listbox-rows");

// Fills a selected row with the highlight colour and writes the caption a quarter of the row
// height from the start edge, in the colour of its state.
class VirtualListBoxDelegate final : public QStyledItemDelegate
{
public:
    explicit VirtualListBoxDelegate(TVirtualListBox &ABox) : QStyledItemDelegate(&ABox), m_box(ABox)
    {
    }

    void paint(QPainter *APainter, const QStyleOptionViewItem &AOption,
               const QModelIndex &AIndex) const override
    {
        const QRect rect = AOption.rect;
        // The highlight is filled before the range check, so a row the model still counts after
        // Items shrank paints blank.
        if (AOption.state & QStyle::State_Selected)
            APainter->fillRect(rect, ToQColor(m_box.ColorHighlight()));
        const int row = AIndex.row();
        if (row < 0 || row >= m_box.GetItemCount())
            return;
        const TVirtualListBoxItem &item = m_box.Items[static_cast<size_t>(row)];
        const QString text = toQString(item.Caption);
        const QFontMetrics metrics(AOption.font);
        // A 20-pixel row gives a 5-pixel indent; in right-to-left layout the caption ends the same
        // distance from the right edge.
        const int indent = rect.height() / 4;
        const int x = AOption.direction == Qt::RightToLeft
                          ? rect.right() - metrics.horizontalAdvance(text) - indent
                          : rect.left() + indent;
        // Centres the text vertically, with the baseline at y plus the ascent.
        const int y = rect.top() + (rect.height() - metrics.height()) / 2;
        APainter->save();
        APainter->setFont(AOption.font);
        // Selected rows take the highlight text colours, so that the caption stays readable on
        // the highlight.
        const bool selected = AOption.state & QStyle::State_Selected;
        const TGraphicsColor color =
            item.Enabled
                ? (selected ? m_box.ColorFontHighlightEnabled() : m_box.ColorFontEnabled())
                : (selected ? m_box.ColorFontHighlightDisabled() : m_box.ColorFontDisabled());
        APainter->setPen(ToQColor(color));
        APainter->drawText(QPoint(x, y + metrics.ascent()), text);
        APainter->restore();
        // The style draws its focus frame around the row that has the keyboard focus.
        if (AOption.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.initFrom(m_box.viewport());
            focus.rect = rect;
            m_box.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, APainter,
                                         m_box.viewport());
        }
    }

    QSize sizeHint(const QStyleOptionViewItem &AOption, const QModelIndex &AIndex) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(AOption, AIndex);
        // A positive ItemHeight replaces the height; 0 or less keeps the default.
        if (m_box.ItemHeight() > 0)
            size.setHeight(m_box.ItemHeight());
        return size;
    }

private:
    TVirtualListBox &m_box;
};

} // namespace

namespace detail {

// Holds only the row count the view was last told; captions come from the box's items, so a
// screen reader can read them.
class VirtualListBoxModel final : public RowCountModel
{
public:
    explicit VirtualListBoxModel(TVirtualListBox &ABox) : RowCountModel(&ABox), m_box(ABox) {}

    int columnCount(const QModelIndex &AParent = QModelIndex()) const override
    {
        // A valid parent gets no columns, which keeps the list flat.
        return AParent.isValid() ? 0 : 1;
    }
    QVariant data(const QModelIndex &AIndex, int ARole) const override
    {
        const int row = AIndex.row();
        // Rows beyond Items, as when the count has not been synced yet, give nothing.
        if (ARole != Qt::DisplayRole || row < 0 || row >= m_box.GetItemCount())
            return QVariant();
        return toQString(m_box.Items[static_cast<size_t>(row)].Caption);
    }
    Qt::ItemFlags flags(const QModelIndex &AIndex) const override
    {
        // By the flags only the space outside the rows accepts drops; rows do not, which
        // dragMoveEvent works around.
        if (!AIndex.isValid())
            return Qt::ItemIsDropEnabled;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled |
               Qt::ItemNeverHasChildren;
    }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    QStringList mimeTypes() const override { return {kDragFormat}; }
    QMimeData *mimeData(const QModelIndexList &) const override
    {
        // The dragged indexes are ignored, because dropEvent reorders by the selection.
        return NewOwnDragData(kDragFormat, &m_box);
    }

    void rowsChanged()
    {
        // Marks every row as changed so the view reads captions and sizes again; with no rows
        // there is no range to report.
        if (m_rows > 0)
            emit dataChanged(index(0, 0), index(m_rows - 1, 0));
    }

private:
    TVirtualListBox &m_box;
};

} // namespace detail

TVirtualListBox::TVirtualListBox(QWidget *AParent) : QListView(AParent)
{
    m_model = new detail::VirtualListBoxModel(*this);
    setModel(m_model);
    setItemDelegate(new VirtualListBoxDelegate(*this));
    // All rows share one size, taken from one size hint; SetItemHeight forces a new layout for
    // this reason.
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setDropIndicatorShown(true);
    // Drops are accepted at widget level at all times; the drag handlers check
    // m_allowItemRearranging.
    setAcceptDrops(true);
    SetAllowItemRearranging(true);
    // Applies the selection mode from m_multiSelect and m_extendedSelect.
    updateSelectionMode();
}

TVirtualListBox::~TVirtualListBox() = default;

void TVirtualListBox::syncRowCount()
{
    // The model learns the count only here, and updateGeometry makes the layout ask again for
    // sizeHint, which depends on the count.
    m_model->setRowCount(GetItemCount());
    m_model->rowsChanged();
    updateGeometry();
    viewport()->update();
}

int32_t TVirtualListBox::AddItem(const std::string &ACaption, int32_t AIntID,
                                 const std::string &AStrID, bool AEnabled, int32_t ATag)
{
    TVirtualListBoxItem item;
    item.Caption = ACaption;
    item.IntID = AIntID;
    item.StrID = AStrID;
    item.Enabled = AEnabled;
    item.Tag = ATag;
    Items.push_back(std::move(item));
    syncRowCount();
    // Returns the new item's row: 0 for the first item.
    return GetItemCount() - 1;
}

void TVirtualListBox::DeleteSelectedItems()
{
    const int32_t count = GetItemCount();
    // One flag per row; selected indexes outside Items are skipped.
    std::vector<uint8_t> selected(static_cast<size_t>(count), 0);
    for (const QModelIndex &index : selectionModel()->selectedIndexes()) {
        if (index.row() >= 0 && index.row() < count)
            selected[static_cast<size_t>(index.row())] = 1;
    }
    const auto selectedCount = std::count(selected.begin(), selected.end(), 1);
    if (selectedCount == 0)
        return;
    // With every row selected and no handler to ask, everything goes at once through
    // DeleteAllItems.
    if (selectedCount == count && !OnDeleteItem) {
        DeleteAllItems();
        return;
    }
    // The selection is cleared first, because rows shift during the compaction.
    selectionModel()->clearSelection();
    size_t kept = 0;
    // Stable compaction: kept items slide down over deleted ones, and OnDeleteItem receives the
    // original index i, since only slots before i are overwritten. For A B C D with B and D
    // selected and a handler that refuses D, the result is A C D.
    for (size_t i = 0; i < Items.size(); ++i) {
        bool canDelete = i < selected.size() && selected[i] != 0;
        if (canDelete && OnDeleteItem)
            OnDeleteItem(this, static_cast<int32_t>(i), Items[i].IntID, Items[i].StrID, canDelete);
        if (canDelete)
            continue;
        if (kept != i)
            Items[kept] = std::move(Items[i]);
        ++kept;
    }
    Items.resize(kept);
    syncRowCount();
    // Fires whenever some row was selected, even if the handler refused them all.
    if (OnDeletionDone)
        OnDeletionDone(this);
}

void TVirtualListBox::DeleteAllItems()
{
    selectionModel()->clearSelection();
    Items.clear();
    syncRowCount();
    // Fires even when the box was already empty.
    if (OnDeletionDone)
        OnDeletionDone(this);
}

void TVirtualListBox::GetItemIDs(TIntArray &AIDs) const
{
    AIDs.clear();
    for (const TVirtualListBoxItem &item : Items)
        AIDs.push_back(item.IntID);
}

int32_t TVirtualListBox::IndexOfIntID(int32_t AID) const
{
    // Returns the first row with the ID, or -1.
    for (size_t i = 0; i < Items.size(); ++i) {
        if (Items[i].IntID == AID)
            return static_cast<int32_t>(i);
    }
    return -1;
}

// The selection moves with its items.
bool TVirtualListBox::ApplyItemOrder(const TIntArray &AOrder)
{
    // AOrder[k] names the old row of the item that goes to row k, so {2,0,1} turns A B C into C A
    // B. The array must be a permutation: right length, each index in range and none twice;
    // otherwise false is returned and nothing changes.
    if (AOrder.size() != Items.size())
        return false;
    std::vector<uint8_t> seen(Items.size(), 0);
    for (int32_t old : AOrder) {
        if (old < 0 || static_cast<size_t>(old) >= Items.size() || seen[static_cast<size_t>(old)])
            return false;
        seen[static_cast<size_t>(old)] = 1;
    }
    // Selection and current row are recorded by old row before the items move.
    std::vector<uint8_t> wasSelected(Items.size(), 0);
    for (const QModelIndex &index : selectionModel()->selectedIndexes())
        wasSelected[static_cast<size_t>(index.row())] = 1;
    const int32_t current = ItemIndex();
    TVirtualListBoxItems ordered;
    ordered.reserve(Items.size());
    for (int32_t old : AOrder)
        ordered.push_back(std::move(Items[static_cast<size_t>(old)]));
    Items = std::move(ordered);
    QItemSelection selection;
    for (size_t k = 0; k < AOrder.size(); ++k) {
        if (wasSelected[static_cast<size_t>(AOrder[k])])
            selection.select(m_model->index(static_cast<int>(k), 0),
                             m_model->index(static_cast<int>(k), 0));
        // The current row follows its item; NoUpdate moves it without touching the selection,
        // which one ClearAndSelect then replaces.
        if (AOrder[k] == current)
            selectionModel()->setCurrentIndex(m_model->index(static_cast<int>(k), 0),
                                              QItemSelectionModel::NoUpdate);
    }
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    // The count is the same; this repaints the rows with their new captions.
    syncRowCount();
    return true;
}

bool TVirtualListBox::SetItemOrderByIDs(TIntArray &AIDs)
{
    // AIDs is edited in place. When it is longer than Items, IDs no item has are removed, back to
    // front so that erasing skips nothing; when shorter, the IDs of missing items are appended in
    // row order. For items with IDs 5, 7, 9 and AIDs {9}, AIDs becomes {9, 5, 7} and the order {2,
    // 0, 1}.
    if (AIDs.size() > Items.size()) {
        for (size_t i = AIDs.size(); i-- > 0;) {
            if (IndexOfIntID(AIDs[i]) < 0)
                AIDs.erase(AIDs.begin() + static_cast<ptrdiff_t>(i));
        }
    } else if (AIDs.size() < Items.size()) {
        for (const TVirtualListBoxItem &item : Items) {
            if (std::find(AIDs.begin(), AIDs.end(), item.IntID) == AIDs.end())
                AIDs.push_back(item.IntID);
        }
    }
    // A length still off, as with repeated IDs, fails without change.
    if (AIDs.size() != Items.size())
        return false;
    TIntArray order;
    std::vector<uint8_t> used(Items.size(), 0);
    for (int32_t id : AIDs) {
        // An ID maps to the first row that has it; an unknown or repeated row returns false before
        // anything is moved.
        const int32_t index = IndexOfIntID(id);
        if (index < 0 || used[static_cast<size_t>(index)])
            return false;
        used[static_cast<size_t>(index)] = 1;
        order.push_back(index);
    }
    return ApplyItemOrder(order);
}

// ---- Properties ----

void TVirtualListBox::SetAllowItemRearranging(bool AValue)
{
    m_allowItemRearranging = AValue;
    // Only starting drags is switched; drops stay accepted and the drag handlers check the flag.
    setDragEnabled(AValue);
}

void TVirtualListBox::updateSelectionMode()
{
    // Without multi-select one row at a time; with it, extended selection uses Shift and Ctrl
    // ranges, otherwise each click toggles a row.
    if (!m_multiSelect)
        setSelectionMode(QAbstractItemView::SingleSelection);
    else
        setSelectionMode(m_extendedSelect ? QAbstractItemView::ExtendedSelection
                                          : QAbstractItemView::MultiSelection);
}

void TVirtualListBox::SetExtendedSelect(bool AValue)
{
    m_extendedSelect = AValue;
    updateSelectionMode();
}

void TVirtualListBox::SetMultiSelect(bool AValue)
{
    m_multiSelect = AValue;
    updateSelectionMode();
}

void TVirtualListBox::SetItemHeight(int32_t AValue)
{
    m_itemHeight = AValue;
    // The delegate's row height changed for every row.
    m_model->rowsChanged();
    // The layout is redone because uniform item sizes keep the old row size until then.
    doItemsLayout();
    updateGeometry();
}

int32_t TVirtualListBox::ItemIndex() const
{
    const QModelIndex current = currentIndex();
    // Reads the current row, not the selection; -1 when there is none.
    return current.isValid() ? current.row() : -1;
}

void TVirtualListBox::SetItemIndex(int32_t AValue)
{
    if (AValue < 0 || AValue >= GetItemCount()) {
        // An index out of range clears both the selection and the current row.
        selectionModel()->clear();
        return;
    }
    selectionModel()->setCurrentIndex(m_model->index(AValue, 0),
                                      QItemSelectionModel::ClearAndSelect);
}

int32_t TVirtualListBox::TopIndex() const
{
    // Reads the row at the viewport's top-left corner; -1 when no row is there, as in an empty
    // box.
    return indexAt(QPoint(1, 1)).row();
}

void TVirtualListBox::SetTopIndex(int32_t AValue)
{
    // Indexes out of range are ignored.
    if (AValue >= 0 && AValue < GetItemCount())
        scrollTo(m_model->index(AValue, 0), QAbstractItemView::PositionAtTop);
}

bool TVirtualListBox::Selected(int32_t AIndex) const
{
    return selectionModel()->isSelected(m_model->index(AIndex, 0));
}

void TVirtualListBox::SetSelected(int32_t AIndex, bool AValue)
{
    if (AIndex < 0 || AIndex >= GetItemCount())
        return;
    // Changes the selection only; the current row stays where it is.
    selectionModel()->select(m_model->index(AIndex, 0),
                             AValue ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

void TVirtualListBox::SetColorHighlight(TGraphicsColor AValue)
{
    m_colorHighlight = AValue;
    viewport()->update();
}

void TVirtualListBox::SetColorFontHighlightEnabled(TGraphicsColor AValue)
{
    m_colorFontHighlightEnabled = AValue;
    viewport()->update();
}

void TVirtualListBox::SetColorFontHighlightDisabled(TGraphicsColor AValue)
{
    m_colorFontHighlightDisabled = AValue;
    viewport()->update();
}

void TVirtualListBox::SetColorFontEnabled(TGraphicsColor AValue)
{
    m_colorFontEnabled = AValue;
    viewport()->update();
}

void TVirtualListBox::SetColorFontDisabled(TGraphicsColor AValue)
{
    m_colorFontDisabled = AValue;
    viewport()->update();
}

int32_t TVirtualListBox::rowHeight() const
{
    return m_itemHeight > 0 ? m_itemHeight : fontMetrics().height();
}

QSize TVirtualListBox::sizeHint() const
{
    // Leaves room for one row more than there are items: 10 rows of 16 pixels ask for 176.
    return QSize(QListView::sizeHint().width(), rowHeight() * (GetItemCount() + 1));
}

// ---- Keyboard ----

void TVirtualListBox::keyPressEvent(QKeyEvent *AEvent)
{
    // The keypad modifier is stripped so Ctrl+A counts however it was typed.
    const Qt::KeyboardModifiers modifiers = AEvent->modifiers() & ~Qt::KeypadModifier;
    // Select-all applies only in multi-select mode; the key still goes on to QListView.
    if (AEvent->key() == Qt::Key_A && modifiers == Qt::ControlModifier && m_multiSelect)
        selectAll();
    // Del deletes whatever is selected when allowed, and the key also goes on to the base handler.
    if (AEvent->key() == Qt::Key_Delete && m_allowDelKey)
        DeleteSelectedItems();
    QListView::keyPressEvent(AEvent);
}

void TVirtualListBox::changeEvent(QEvent *AEvent)
{
    QListView::changeEvent(AEvent);
    // The delegate places captions by layout direction, so a direction change needs a repaint.
    if (AEvent->type() == QEvent::LayoutDirectionChange)
        viewport()->update();
}

// ---- Rearranging ----

void TVirtualListBox::dragEnterEvent(QDragEnterEvent *AEvent)
{
    // The base dragEnterEvent is not called, so the dragging state it would set is set here once
    // the drag is taken.
    if (AcceptOwnDrag(AEvent, kDragFormat, this, m_allowItemRearranging))
        setState(DraggingState);
}

void TVirtualListBox::dragMoveEvent(QDragMoveEvent *AEvent)
{
    if (!AcceptOwnDrag(AEvent, kDragFormat, this, m_allowItemRearranging))
        return;
    // The base handler may refuse positions over rows, which lack the drop flag; the second call,
    // with the flag forced true, accepts the own drag again.
    QListView::dragMoveEvent(AEvent);
    AcceptOwnDrag(AEvent, kDragFormat, this, true);
}

// The selection lands just before the row under the drop point, or at the end.
void TVirtualListBox::dropEvent(QDropEvent *AEvent)
{
    // Resets the drag state the base dropEvent would reset, for refused drops too.
    stopAutoScroll();
    setState(NoState);
    viewport()->update();
    if (!AcceptOwnDrag(AEvent, kDragFormat, this, m_allowItemRearranging))
        return;
    // The move happens here, so CopyAction keeps the drag source from removing rows. The drop is
    // accepted before the handlers run, so a refused rearrangement still ends as an accepted drag.
    AEvent->setDropAction(Qt::CopyAction);
    AEvent->accept();
    // A drop off the rows gives -1.
    const int32_t target = indexAt(AEvent->position().toPoint()).row();
    const int32_t count = GetItemCount();
    TIntArray above, selected, rest;
    // With 5 rows, rows 1 and 3 selected and a drop on row 2, above is {0}, selected {1,3}, rest
    // {2,4}, giving the order {0,1,3,2,4}. A drop below the last row puts every unselected row
    // above, so the selection moves to the end.
    for (int32_t i = 0; i < count; ++i) {
        if (Selected(i))
            selected.push_back(i);
        else if (target < 0 || i < target)
            above.push_back(i);
        else
            rest.push_back(i);
    }
    TIntArray order = above;
    order.insert(order.end(), selected.begin(), selected.end());
    order.insert(order.end(), rest.begin(), rest.end());
    bool canRearrange = true;
    // The handler may edit the order or refuse; an edited order that is no permutation is rejected
    // by ApplyItemOrder.
    if (OnRearrangingInit)
        OnRearrangingInit(this, order, canRearrange);
    if (!canRearrange || !ApplyItemOrder(order))
        return;
    // Fires only after the new order has been applied.
    if (OnRearrangingDone)
        OnRearrangingDone(this);
}

} // namespace zarnic
