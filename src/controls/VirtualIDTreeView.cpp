/*
 * Keeps a tree of TVirtualIDTreeNode objects under an invisible root that the view owns, and shows
 * it in a QTreeView through a one-column model whose indexes carry node pointers. Every change to
 * a node's child vector sits between the model's begin and end calls, so Qt's indexes and
 * selection follow it. The view paints each row itself, with dotted connector lines, an expand box
 * and the caption. It handles Del and drag and drop on its own and reports to the owner through
 * the On... callbacks. Each drag carries the view's address, so only drops from the same tree are
 * taken, and dropAt with moveNode does the move instead of the model.
 */
#include "controls/VirtualIDTreeView.h"

#include "platform/QtText.h"
#include "platform/ShownText.h"

#include <algorithm>

#include <QAbstractItemModel>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QStyledItemDelegate>

namespace zarnic {

namespace {

// Format of the drag payload: mimeData writes this view's address under it as decimal text, and
// isOwnDrag compares that text with its own address, so drags from other trees or other programs
// are refused.
const QString kDragFormat = QStringLiteral("application/x-zarnic-idtree-node");
// Every row is this tall; with setUniformRowHeights the view can take the height from a single
// size hint.
constexpr int kNodeHeight = 22;

// Rows are 22 pixels high and as wide as their caption; the view paints them itself.
class VirtualIDTreeDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Only the size hint is used, because drawRow paints rows without calling the delegate. The
    // width is the caption's advance plus 6, the same width drawRow gives the highlight box, so
    // the column sizing set in the constructor follows the captions.
    QSize sizeHint(const QStyleOptionViewItem &AOption, const QModelIndex &AIndex) const override
    {
        const int width = AOption.fontMetrics.horizontalAdvance(AIndex.data().toString()) + 6;
        return QSize(width, kNodeHeight);
    }
};

// Pre-order walk below AParent, which is not visited itself: each child is visited, then its
// subtree, before the next sibling. A false from AVisit ends the loop over the current sibling
// list; the loops of the levels above go on.
void forEachNode(const TVirtualIDTreeNode &AParent,
                 const std::function<bool(TVirtualIDTreeNode &)> &AVisit)
{
    for (int32_t i = 0; i < AParent.ChildCount(); ++i) {
        TVirtualIDTreeNode *child = AParent.Child(i);
        if (!AVisit(*child))
            return;
        forEachNode(*child, AVisit);
    }
}

} // namespace

// ---- Nodes ----

int32_t TVirtualIDTreeNode::ParentIntID() const
{
    const TVirtualIDTreeNode *parent = Parent();
    return parent ? parent->IntID : -1;
}

// The invisible root is the only node without an m_parent, so a node whose m_parent has no parent
// of its own is top-level and reports null. The root itself also gives null.
TVirtualIDTreeNode *TVirtualIDTreeNode::Parent() const
{
    return m_parent && m_parent->m_parent ? m_parent : nullptr;
}

// Counts visible ancestors: 0 for a top-level node, 2 for a grandchild of one.
int32_t TVirtualIDTreeNode::Level() const
{
    int32_t level = 0;
    for (const TVirtualIDTreeNode *node = Parent(); node; node = node->Parent())
        ++level;
    return level;
}

// Indexes out of range, negative ones included, give null; index() relies on this to refuse bad
// rows.
TVirtualIDTreeNode *TVirtualIDTreeNode::Child(int32_t AIndex) const
{
    if (AIndex < 0 || AIndex >= ChildCount())
        return nullptr;
    return m_children[static_cast<size_t>(AIndex)].get();
}

// Walks m_parent up to the root, so a node counts as part of its own subtree and every node is in
// the root's.
bool TVirtualIDTreeNode::IsInSubtreeOf(const TVirtualIDTreeNode *ANode) const
{
    for (const TVirtualIDTreeNode *node = this; node; node = node->m_parent) {
        if (node == ANode)
            return true;
    }
    return false;
}

// Linear scan of the siblings; only the root, whose m_parent is null, gives -1.
int32_t TVirtualIDTreeNode::indexInParent() const
{
    if (!m_parent)
        return -1;
    const auto &siblings = m_parent->m_children;
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this)
            return static_cast<int32_t>(i);
    }
    return -1;
}

// ---- Model ----

namespace detail {

// Each index's internal pointer is its node, the invalid index stands for the invisible root, and
// there is one column.
class VirtualIDTreeModel final : public QAbstractItemModel
{
public:
    explicit VirtualIDTreeModel(TVirtualIDTreeView &AView)
        : QAbstractItemModel(&AView), m_view(AView)
    {
    }

    // A row out of range (null child) or any column other than 0 gives an invalid index.
    QModelIndex index(int ARow, int AColumn, const QModelIndex &AParent) const override
    {
        const TVirtualIDTreeNode *parent = nodeOrRoot(AParent);
        TVirtualIDTreeNode *child = parent->Child(ARow);
        if (!child || AColumn != 0)
            return QModelIndex();
        return createIndex(ARow, 0, child);
    }
    QModelIndex parent(const QModelIndex &AIndex) const override
    {
        if (!AIndex.isValid())
            return QModelIndex();
        const auto *node = static_cast<TVirtualIDTreeNode *>(AIndex.internalPointer());
        // Top-level nodes return the invalid index, matching index(), which treats an invalid
        // parent as the root; the row is found again by scanning the grandparent's children.
        TVirtualIDTreeNode *parent = node->Parent();
        if (!parent)
            return QModelIndex();
        return createIndex(parent->indexInParent(), 0, parent);
    }
    int rowCount(const QModelIndex &AParent) const override
    {
        // Only column 0 has children.
        if (AParent.column() > 0)
            return 0;
        return nodeOrRoot(AParent)->ChildCount();
    }
    int columnCount(const QModelIndex &) const override { return 1; }
    QVariant data(const QModelIndex &AIndex, int ARole) const override
    {
        // Only the display role is answered; colours come from drawRow.
        if (!AIndex.isValid() || ARole != Qt::DisplayRole)
            return QVariant();
        return toShownQString(static_cast<TVirtualIDTreeNode *>(AIndex.internalPointer())->Caption);
    }
    Qt::ItemFlags flags(const QModelIndex &AIndex) const override
    {
        // The invalid index is the space below the rows. Marking it drop-enabled lets drops land
        // there, and dropAt turns such a drop into appending at the top level.
        if (!AIndex.isValid())
            return Qt::ItemIsDropEnabled;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled |
               Qt::ItemIsDropEnabled;
    }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    QStringList mimeTypes() const override { return {kDragFormat}; }
    // The drag names the tree it came from, so that only the tree itself takes it.
    QMimeData *mimeData(const QModelIndexList &) const override
    {
        auto *data = new QMimeData;
        // The dragged index list is ignored, because dropAt moves the selected node; only the
        // view's address is needed.
        data->setData(kDragFormat, QByteArray::number(reinterpret_cast<quintptr>(&m_view)));
        return data;
    }
    // Returning false keeps Qt's own drop path from changing the data; dropEvent does the move
    // itself and never calls the base handler.
    bool dropMimeData(const QMimeData *, Qt::DropAction, int, int, const QModelIndex &) override
    {
        return false;
    }

    using QAbstractItemModel::beginInsertRows;
    using QAbstractItemModel::beginMoveRows;
    using QAbstractItemModel::beginRemoveRows;
    using QAbstractItemModel::beginResetModel;
    using QAbstractItemModel::endInsertRows;
    using QAbstractItemModel::endMoveRows;
    using QAbstractItemModel::endRemoveRows;
    using QAbstractItemModel::endResetModel;

private:
    // The invalid index falls back to the view's invisible root; reaching m_root needs the friend
    // declaration in the view.
    const TVirtualIDTreeNode *nodeOrRoot(const QModelIndex &AIndex) const
    {
        if (AIndex.isValid())
            return static_cast<TVirtualIDTreeNode *>(AIndex.internalPointer());
        return m_view.m_root.get();
    }

    // The model is a QObject child of the view, so this reference lives as long as the model does.
    TVirtualIDTreeView &m_view;
};

} // namespace detail

// ---- Construction ----

TVirtualIDTreeView::TVirtualIDTreeView(QWidget *AParent)
    : QTreeView(AParent), m_root(std::make_unique<TVirtualIDTreeNode>())
{
    // m_root already exists from the initializer list, because the model reaches it for every
    // query.
    m_model = new detail::VirtualIDTreeModel(*this);
    setModel(m_model);
    // The delegate only supplies row sizes.
    setItemDelegate(new VirtualIDTreeDelegate(this));
    setHeaderHidden(true);
    header()->setStretchLastSection(false);
    // The column follows its contents and does not stretch, so long or deeply indented captions
    // bring up the horizontal scroll bar instead of being cut off.
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // SelectedNode, dropAt and DeleteSelectedItem all work on one selected node.
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    // This also turns on accepting drops.
    SetAllowItemRearranging(true);
    // The selection model is read after setModel has created it; currentChanged, not
    // selectionChanged, drives OnSelectItem.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &ACurrent) { handleCurrentChanged(ACurrent); });
}

TVirtualIDTreeView::~TVirtualIDTreeView() = default;

// Builds the index from the top down, recursing for the parent's index first and then taking the
// row within it. Null and the root both map to the invalid index, as the model expects.
QModelIndex TVirtualIDTreeView::indexOfNode(const TVirtualIDTreeNode *ANode) const
{
    if (!ANode || ANode == m_root.get())
        return QModelIndex();
    return m_model->index(ANode->indexInParent(), 0, indexOfNode(ANode->Parent()));
}

TVirtualIDTreeNode *TVirtualIDTreeView::nodeOfIndex(const QModelIndex &AIndex) const
{
    return AIndex.isValid() ? static_cast<TVirtualIDTreeNode *>(AIndex.internalPointer()) : nullptr;
}

// ---- Nodes ----

TVirtualIDTreeNode *TVirtualIDTreeView::AddItem(const std::string &ACaption, int32_t AIntID,
                                                int32_t AParentID, const std::string &AStrID,
                                                bool AEnabled, int32_t ATag)
{
    // -1 means the top level without a search; an ID that no node has also falls back to the top
    // level.
    TVirtualIDTreeNode *parent = AParentID != -1 ? FindNodeByIntID(AParentID) : nullptr;
    if (!parent)
        parent = m_root.get();
    auto node = std::make_unique<TVirtualIDTreeNode>();
    node->Caption = ACaption;
    node->IntID = AIntID;
    node->StrID = AStrID;
    node->Enabled = AEnabled;
    node->Tag = ATag;
    node->m_parent = parent;
    TVirtualIDTreeNode *result = node.get();
    // The row is the current child count, so the node becomes the last child. The push sits
    // between beginInsertRows and endInsertRows so that the view and the selection see it.
    const int row = parent->ChildCount();
    m_model->beginInsertRows(indexOfNode(parent), row, row);
    parent->m_children.push_back(std::move(node));
    m_model->endInsertRows();
    // The pointer stays valid while the node is in the tree: the vector holds unique_ptrs, so
    // growing it moves pointers and never the nodes.
    return result;
}

void TVirtualIDTreeView::Clear()
{
    // A reset drops every index and the selection. All nodes except the root are destroyed, so
    // pointers handed out earlier no longer point to live nodes.
    m_model->beginResetModel();
    m_root->m_children.clear();
    m_model->endResetModel();
}

TVirtualIDTreeNode *TVirtualIDTreeView::FindNodeByIntID(int32_t AIntID) const
{
    TVirtualIDTreeNode *found = nullptr;
    // Once found is set, the lambda returns false, which cuts short the loop at each level it
    // returns to.
    forEachNode(*m_root, [&](TVirtualIDTreeNode &ANode) {
        if (ANode.IntID == AIntID)
            found = &ANode;
        return found == nullptr;
    });
    return found;
}

TVirtualIDTreeNode *TVirtualIDTreeView::SelectedNode() const
{
    // Single selection allows at most one selected index, so the first is the only one.
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? nullptr : nodeOfIndex(selected.first());
}

int32_t TVirtualIDTreeView::TopLevelCount() const
{
    return m_root->ChildCount();
}

TVirtualIDTreeNode *TVirtualIDTreeView::TopLevelNode(int32_t AIndex) const
{
    // Null for an index out of range.
    return m_root->Child(AIndex);
}

void TVirtualIDTreeView::DeleteSelectedItem()
{
    TVirtualIDTreeNode *node = SelectedNode();
    if (!node)
        return;
    // OnDeleteItem receives canDelete as true and can clear it to keep the node.
    bool canDelete = true;
    if (OnDeleteItem)
        OnDeleteItem(this, node, node->IntID, node->ParentIntID(), node->StrID, canDelete);
    // The handler may have changed the tree; delete only a node that is still selected.
    if (!canDelete || SelectedNode() != node)
        return;
    // For a top-level node the parent is the root, which indexOfNode maps to the invalid index.
    TVirtualIDTreeNode *parent = node->m_parent;
    const int row = node->indexInParent();
    m_model->beginRemoveRows(indexOfNode(parent), row, row);
    // Erasing the unique_ptr destroys the node with its whole subtree; pointers to any of those
    // nodes are invalid afterwards.
    parent->m_children.erase(parent->m_children.begin() + row);
    m_model->endRemoveRows();
    // OnDeletionDone follows only an actual removal.
    if (OnDeletionDone)
        OnDeletionDone(this);
}

void TVirtualIDTreeView::GetIDParentArray(TIntIDParentArray &AArr) const
{
    // Pairs come in pre-order, with each parent before its children and -1 as the parent ID at the
    // top level. Given unique IDs, calling AddItem in this order always finds each parent already
    // present.
    AArr.clear();
    forEachNode(*m_root, [&](TVirtualIDTreeNode &ANode) {
        AArr.push_back(TIntIDParent{ANode.IntID, ANode.ParentIntID()});
        return true;
    });
}

void TVirtualIDTreeView::RenumberIDs(int32_t AStart)
{
    // Numbers nodes in pre-order: A with children B and C, followed by D, gets A 1, B 2, C 3, D 4
    // from RenumberIDs(1). No model signal is sent, since IDs are not shown.
    int32_t next = AStart;
    forEachNode(*m_root, [&](TVirtualIDTreeNode &ANode) {
        ANode.IntID = next++;
        return true;
    });
}

// ---- Selection ----

bool TVirtualIDTreeView::SelectItemByIntID(int32_t AIntID, bool AMakeVisible)
{
    TVirtualIDTreeNode *node = FindNodeByIntID(AIntID);
    if (!node)
        return false;
    // setCurrentIndex with ClearAndSelect moves the current node and the selection together. A
    // change of the current node reaches handleCurrentChanged, so OnSelectItem can fire for a
    // selection made in code too.
    const QModelIndex index = indexOfNode(node);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    if (AMakeVisible)
        scrollTo(index);
    return true;
}

int32_t TVirtualIDTreeView::SelectedItemIntID() const
{
    const TVirtualIDTreeNode *node = SelectedNode();
    return node ? node->IntID : -1;
}

void TVirtualIDTreeView::SetSelectedItemIntID(int32_t AValue)
{
    // An unknown ID leaves the selection as it was.
    SelectItemByIntID(AValue, true);
}

// A mouse press moves the current node before the selection: the node is the current one.
void TVirtualIDTreeView::handleCurrentChanged(const QModelIndex &ACurrent)
{
    // Suppressed while focusInEvent runs, where Qt may make a node current on its own.
    if (m_focusEntering)
        return;
    TVirtualIDTreeNode *node = nodeOfIndex(ACurrent);
    // An invalid current index (null node) gives no event.
    if (node && OnSelectItem)
        OnSelectItem(this, node, node->IntID, node->ParentIntID(), node->StrID);
}

// ---- Properties ----

void TVirtualIDTreeView::SetAllowItemRearranging(bool AValue)
{
    // Drops stay accepted at widget level either way; the drag handlers check
    // m_allowItemRearranging themselves.
    m_allowItemRearranging = AValue;
    setDragEnabled(AValue);
    setAcceptDrops(true);
}

void TVirtualIDTreeView::SetColorHighlight(TGraphicsColor AValue)
{
    m_colorHighlight = AValue;
    // drawRow reads the colours and the button size at every paint, so each of these setters only
    // has to store the value and repaint.
    viewport()->update();
}

void TVirtualIDTreeView::SetColorDisabled(TGraphicsColor AValue)
{
    m_colorDisabled = AValue;
    viewport()->update();
}

void TVirtualIDTreeView::SetColorEnabled(TGraphicsColor AValue)
{
    m_colorEnabled = AValue;
    viewport()->update();
}

void TVirtualIDTreeView::SetColorLines(TGraphicsColor AValue)
{
    m_colorLines = AValue;
    viewport()->update();
}

void TVirtualIDTreeView::SetButtonSize(int32_t AValue)
{
    m_buttonSize = AValue;
    viewport()->update();
}

// ---- Keyboard ----

void TVirtualIDTreeView::keyPressEvent(QKeyEvent *AEvent)
{
    // Del deletes only when m_allowDelKey is set and a node is selected; the key still goes on to
    // QTreeView afterwards.
    if (AEvent->key() == Qt::Key_Delete && m_allowDelKey && SelectedNode())
        DeleteSelectedItem();
    QTreeView::keyPressEvent(AEvent);
}

// Qt makes the first node current when the focus comes to a tree without one, as after its
// selected node was deleted; nobody chose that node, so it stays unchosen.
void TVirtualIDTreeView::focusInEvent(QFocusEvent *AEvent)
{
    const bool none = !currentIndex().isValid();
    // The flag keeps handleCurrentChanged from reporting a node that Qt makes current during the
    // base handler.
    m_focusEntering = true;
    QTreeView::focusInEvent(AEvent);
    if (none && currentIndex().isValid() && !selectionModel()->hasSelection())
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    m_focusEntering = false;
}

// ---- Rearranging by drag and drop ----

bool TVirtualIDTreeView::isOwnDrag(const QMimeData *AData) const
{
    // Null data, another format or another view's address all fail the comparison.
    return AData &&
           AData->data(kDragFormat) == QByteArray::number(reinterpret_cast<quintptr>(this));
}

void TVirtualIDTreeView::dragEnterEvent(QDragEnterEvent *AEvent)
{
    // Ignoring the enter event refuses the whole drag for this widget.
    if (m_allowItemRearranging && isOwnDrag(AEvent->mimeData()))
        QTreeView::dragEnterEvent(AEvent);
    else
        AEvent->ignore();
}

void TVirtualIDTreeView::dragMoveEvent(QDragMoveEvent *AEvent)
{
    if (!m_allowItemRearranging || !isOwnDrag(AEvent->mimeData())) {
        AEvent->ignore();
        return;
    }
    // The base handler drives auto-scroll and the drop indicator, but it may refuse a position
    // because of the item flags. The event is accepted anyway, since dropAt chooses the place
    // itself.
    QTreeView::dragMoveEvent(AEvent);
    AEvent->accept();
}

void TVirtualIDTreeView::dropEvent(QDropEvent *AEvent)
{
    // The base dropEvent is never called, so the drag state it would reset (auto-scroll, view
    // state, indicator) is reset here, for refused drops too.
    stopAutoScroll();
    setState(NoState);
    viewport()->update();
    if (!m_allowItemRearranging || !isOwnDrag(AEvent->mimeData())) {
        AEvent->ignore();
        return;
    }
    dropAt(AEvent->position().toPoint());
    // The move is done here; the drag source must not remove anything.
    AEvent->setDropAction(Qt::CopyAction);
    AEvent->accept();
}

void TVirtualIDTreeView::dropAt(const QPoint &APos)
{
    // The node that moves is the selected one.
    TVirtualIDTreeNode *node = SelectedNode();
    const QModelIndex targetIndex = indexAt(APos);
    TVirtualIDTreeNode *target = nodeOfIndex(targetIndex);
    // Nothing moves when there is no selection or when the node is dropped onto itself.
    if (!node || node == target)
        return;
    // A drop on the empty area below the rows appends the node at the end of the top level.
    TVirtualIDTreeNode *newParent = m_root.get();
    int32_t position = m_root->ChildCount();
    if (target) {
        // A node never goes into its own subtree.
        if (target->IsInSubtreeOf(node))
            return;
        const QRect rect = visualRect(targetIndex);
        const int y = APos.y() - rect.top();
        const int h = rect.height();
        // For a top-level target the new parent is the root. position counts children before the
        // move, as moveNode expects.
        newParent = target->m_parent;
        position = target->indexInParent();
        // When the target may take children (no limit at -1, or the target's level below
        // m_maxDropLevel), the row splits into thirds. With h 22, h/3 is 7 and 2*(h/3) is 14: y
        // below 7 puts the node before the target, 7 to 14 makes it the target's last child, above
        // 14 puts it after. Past the limit the row splits in halves, so a node is made a child
        // only where it lands at level m_maxDropLevel or less.
        if (m_maxDropLevel == -1 || target->Level() < m_maxDropLevel) {
            if (y > 2 * (h / 3)) {
                ++position;
            } else if (y >= h / 3) {
                newParent = target;
                position = target->ChildCount();
            }
        } else if (y >= h / 2) {
            ++position;
        }
    }
    moveNode(node, newParent, position);
    // OnRearrangingDone fires after every drop handled here, also when moveNode found the node
    // already in place.
    if (OnRearrangingDone)
        OnRearrangingDone(this);
}

// APosition counts the new parent's children before the move.
void TVirtualIDTreeView::moveNode(TVirtualIDTreeNode *ANode, TVirtualIDTreeNode *ANewParent,
                                  int32_t APosition)
{
    TVirtualIDTreeNode *oldParent = ANode->m_parent;
    const int row = ANode->indexInParent();
    // With the same parent, a position equal to row or row+1 leaves the order as it is; returning
    // here also avoids beginMoveRows, which refuses such moves.
    if (oldParent == ANewParent && (APosition == row || APosition == row + 1))
        return;
    const QModelIndex from = indexOfNode(oldParent);
    const QModelIndex to = indexOfNode(ANewParent);
    // When beginMoveRows refuses the move, nothing has been changed.
    if (!m_model->beginMoveRows(from, row, row, to, APosition))
        return;
    std::unique_ptr<TVirtualIDTreeNode> owned = std::move(oldParent->m_children[row]);
    oldParent->m_children.erase(oldParent->m_children.begin() + row);
    // After the erase, the later siblings shift down by one: a node at row 1 moving to position 4
    // in the same parent is inserted at 3.
    if (oldParent == ANewParent && APosition > row)
        --APosition;
    // Parent() and indexInParent() read m_parent, so it is set before the model's end call.
    owned->m_parent = ANewParent;
    ANewParent->m_children.insert(ANewParent->m_children.begin() + APosition, std::move(owned));
    m_model->endMoveRows();
}

// ---- Drawing ----

void TVirtualIDTreeView::drawRow(QPainter *APainter, const QStyleOptionViewItem &AOption,
                                 const QModelIndex &AIndex) const
{
    // Paints the whole row without calling the base, so neither QTreeView's branch painting nor
    // the delegate's painting is used.
    const TVirtualIDTreeNode *node = nodeOfIndex(AIndex);
    if (!node)
        return;
    const int left = header()->sectionViewportPosition(0);
    // The row runs from the column's start to the viewport's right edge, with a width never below
    // 0.
    const QRect row(left, AOption.rect.top(), std::max(viewport()->width() - left, 0),
                    AOption.rect.height());
    const int indent = indentation();
    const int level = node->Level();
    // xc is the middle of this level's indentation column: with indent 20, level 2 and left 0, xc
    // is 50 and the caption column starts at 60.
    const int xc = row.left() + level * indent + indent / 2;
    const int yc = row.top() + row.height() / 2;
    const int button = m_buttonSize;
    const bool hasChildren = node->ChildCount() > 0;
    APainter->save();
    // The white fill wipes the row's previous paint; the background does not follow the palette.
    APainter->fillRect(row, Qt::white);

    QPen dotted(ToQColor(m_colorLines));
    dotted.setDashPattern({1.0, 1.0});
    APainter->setPen(dotted);
    // The horizontal connector starts at the box's right edge (at xc without children) and ends at
    // the caption column plus button minus 3: with indent 20, level 2 and button 3 it runs from 53
    // to 60.
    APainter->drawLine(xc + (hasChildren ? button : 0), yc,
                       row.left() + level * indent + indent + button - 3, yc);
    // The upward half links to the previous sibling or the parent in the row above.
    APainter->drawLine(xc, yc, xc, row.top() - 1);
    const TVirtualIDTreeNode *owner = node->m_parent;
    // Only a node with a later sibling carries its line down past the row's bottom.
    if (node->indexInParent() + 1 < owner->ChildCount())
        APainter->drawLine(xc, yc, xc, row.bottom() + 1);
    // Ancestors with a following sibling carry their line on through this row.
    int ancestorX = xc;
    for (const TVirtualIDTreeNode *ancestor = node->Parent(); ancestor;
         ancestor = ancestor->Parent()) {
        ancestorX -= indent;
        // Each step left by one indent reaches the column of the next ancestor up; m_parent is set
        // for every node that Parent() returns.
        if (ancestor->indexInParent() + 1 < ancestor->m_parent->ChildCount())
            APainter->drawLine(ancestorX, row.top() + 1, ancestorX, row.bottom() + 1);
    }

    if (hasChildren) {
        APainter->setPen(QPen(QColor(0xAD, 0xAD, 0xAD)));
        APainter->setBrush(Qt::white);
        // The box spans xc plus or minus button; with button 3 the rectangle from 47 to 53 shrinks
        // by one pixel to a 6-pixel square over the lines.
        APainter->drawRect(QRect(QPoint(xc - button, yc - button), QPoint(xc + button, yc + button))
                               .adjusted(0, 0, -1, -1));
        // The minus bar is always drawn; the vertical bar that turns it into a plus appears only
        // when the node is collapsed.
        APainter->drawLine(xc - button + 2, yc, xc + button - 2, yc);
        if (!isExpanded(AIndex))
            APainter->drawLine(xc, yc - button + 2, xc, yc + button - 2);
    }

    const QString caption = toShownQString(node->Caption);
    const QFontMetrics metrics = fontMetrics();
    const int textLeft = (level + 1) * indent + row.left();
    // The highlight is the caption width plus 6, the width the delegate reports, and the text
    // starts 3 pixels into it.
    if (selectionModel()->isSelected(AIndex))
        APainter->fillRect(
            QRect(textLeft, row.top(), metrics.horizontalAdvance(caption) + 6, row.height()),
            ToQColor(m_colorHighlight));
    // Enabled changes only the text colour; the model's flags treat every node alike.
    APainter->setPen(ToQColor(node->Enabled ? m_colorEnabled : m_colorDisabled));
    // Centres the text vertically, with the baseline at textTop plus the ascent.
    const int textTop = row.top() + (row.height() - metrics.height()) / 2;
    APainter->drawText(textLeft + 3, textTop + metrics.ascent(), caption);
    APainter->restore();
}

} // namespace zarnic
