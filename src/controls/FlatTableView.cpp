#include "controls/FlatTableView.h"

#include <algorithm>

#include <QAbstractButton>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleOptionFocusRect>

namespace zarnic {

TFlatTableView::TFlatTableView(QWidget *AParent) : QTableView(AParent)
{
    // A flat tree's looks and keys: no grid, no row header, one line per row, Tab leaves the
    // view, columns scroll by pixels and rows by whole rows.
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // Hidden with the row header, but still a button that a screen reader may list.
    for (QAbstractButton *button :
         findChildren<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (button->inherits("QTableCornerButton"))
            button->setAccessibleName(QStringLiteral("Select all"));
    }
    setTabKeyNavigation(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    header()->setHighlightSections(false);
    header()->setFirstSectionMovable(false);
    header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
}

void TFlatTableView::setUniformRowHeight(int AHeight)
{
    if (AHeight <= 0 || AHeight == verticalHeader()->defaultSectionSize())
        return;
    {
        // The header would tell of every resized row one by one.
        const QSignalBlocker blocker(verticalHeader());
        verticalHeader()->setDefaultSectionSize(AHeight);
    }
    updateGeometries();
    viewport()->update();
}

int TFlatTableView::uniformRowHeight() const
{
    return std::max(verticalHeader()->defaultSectionSize(), 1);
}

void TFlatTableView::changeEvent(QEvent *AEvent)
{
    QTableView::changeEvent(AEvent);
    if (AEvent->type() == QEvent::FontChange || AEvent->type() == QEvent::StyleChange)
        updateRowHeight();
}

void TFlatTableView::paintEvent(QPaintEvent *AEvent)
{
    QTableView::paintEvent(AEvent);
    QPainter painter(viewport());
    paintFocusRow(painter);
}

void TFlatTableView::paintFocusRow(QPainter &APainter)
{
    const QModelIndex current = currentIndex();
    if (!hasFocus() || !current.isValid())
        return;
    const QRect cell = visualRect(current);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    QStyleOptionFocusRect focus;
    focus.QStyleOption::operator=(option);
    focus.state |= QStyle::State_KeyboardFocusChange;
    const QPalette::ColorGroup group =
        (option.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    focus.backgroundColor = option.palette.color(
        group, selectionModel()->isSelected(current) ? QPalette::Highlight : QPalette::Window);
    const int x = option.showDecorationSelected ? 0 : header()->sectionPosition(0);
    const QRect row(x - header()->offset(), cell.top(), header()->length() - x, cell.height());
    // The current cell may be scrolled out of sight while its row is shown.
    if (!row.intersects(viewport()->rect()))
        return;
    focus.rect = style()->visualRect(layoutDirection(), viewport()->rect(), row);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &APainter);
}

void TFlatTableView::updateGeometries()
{
    QTableView::updateGeometries();
    alignTopRow();
}

void TFlatTableView::scrollContentsBy(int ADx, int ADy)
{
    QTableView::scrollContentsBy(ADx, ADy);
    alignTopRow();
}

// Scrolled to the end, a table would show the last row whole at the bottom and cut the top
// one; the top row stays whole instead.
void TFlatTableView::alignTopRow()
{
    QHeaderView *rows = verticalHeader();
    if (rows->count() == 0)
        return;
    const int position = rows->sectionPosition(verticalScrollBar()->value());
    if (position < 0 || rows->offset() == position)
        return;
    rows->setOffset(position);
    viewport()->update();
}

// The row at ADistance pixels below the top of ARow (above for a negative one); -1 beyond the
// rows.
int TFlatTableView::rowAtDistance(int ARow, int ADistance) const
{
    const int top = verticalScrollBar()->value();
    int y = (ARow - top) * uniformRowHeight() + ADistance;
    if (y < 0)
        y -= uniformRowHeight() - 1;
    const int row = top + y / uniformRowHeight();
    return row < 0 || row >= model()->rowCount() ? -1 : row;
}

int TFlatTableView::rowForKey(CursorAction AAction, int ARow) const
{
    const int last = model()->rowCount() - 1;
    switch (AAction) {
    case MoveNext:
    case MoveDown:
        return std::min(ARow + 1, last);
    case MovePrevious:
    case MoveUp:
        return std::max(ARow - 1, 0);
    case MovePageUp:
        return std::max(rowAtDistance(ARow, -viewport()->height()), 0);
    case MovePageDown: {
        const int row = rowAtDistance(ARow, viewport()->height());
        return row < 0 ? last : row;
    }
    case MoveHome:
        return 0;
    case MoveEnd:
        return last;
    default:
        return ARow;
    }
}

// The first row's first shown column.
QModelIndex TFlatTableView::firstCell() const
{
    int column = 0;
    while (column < header()->count() && header()->isSectionHidden(header()->logicalIndex(column)))
        ++column;
    if (!model() || model()->rowCount() == 0 || column >= header()->count())
        return QModelIndex();
    return model()->index(0, header()->logicalIndex(column));
}

// Left and right scroll the columns; the other keys keep the current column.
QModelIndex TFlatTableView::moveCursor(CursorAction ACursorAction, Qt::KeyboardModifiers)
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return firstCell();
    if (ACursorAction != MoveLeft && ACursorAction != MoveRight)
        return model()->index(rowForKey(ACursorAction, current.row()), current.column());
    QScrollBar *bar = horizontalScrollBar();
    const bool left = (ACursorAction == MoveLeft) != isRightToLeft();
    bar->setValue(bar->value() + (left ? -bar->singleStep() : bar->singleStep()));
    updateGeometries();
    viewport()->update();
    return current;
}

// A row scrolled to lands at the top, bottom or middle with whole rows above it, as in a tree.
void TFlatTableView::scrollTo(const QModelIndex &AIndex, ScrollHint AHint)
{
    if (!AIndex.isValid() || AIndex.model() != model())
        return;
    // Rows told of in this turn are not in the scroll range yet.
    executeDelayedItemsLayout();
    QScrollBar *bar = verticalScrollBar();
    const int row = AIndex.row();
    const int top = bar->value();
    const int rowHeight = uniformRowHeight();
    if (AHint == EnsureVisible && row >= top && row < top + bar->pageStep()) {
        // Already shown.
    } else if (AHint == PositionAtTop || (AHint == EnsureVisible && row < top)) {
        bar->setValue(row);
    } else {
        // The middle leans to the row above.
        const int space = viewport()->height();
        const int y = AHint == PositionAtCenter ? space / 2 + rowHeight - 1 : space;
        bar->setValue(y > rowHeight ? row - y / rowHeight + 1 : row);
    }
    QScrollBar *columns = horizontalScrollBar();
    const int width = viewport()->width();
    const int position = header()->sectionPosition(AIndex.column());
    const int cellWidth = header()->sectionSize(AIndex.column());
    if (AHint == PositionAtCenter)
        columns->setValue(position - (width - cellWidth) / 2);
    else if (position - header()->offset() < 0 || cellWidth > width)
        columns->setValue(position);
    else if (position - header()->offset() + cellWidth > width)
        columns->setValue(position - width + cellWidth);
}

// The rows from the one at the rectangle's top to the one at its bottom; a corner beyond the
// rows stands for the first or the last row.
void TFlatTableView::setSelection(const QRect &ARect, QItemSelectionModel::SelectionFlags ACommand)
{
    if (!selectionModel() || !model())
        return;
    const QRect rect = ARect.normalized();
    const int left = isRightToLeft() ? rect.right() : rect.left();
    const int right = isRightToLeft() ? rect.left() : rect.right();
    const QModelIndex topLeft = indexAt(QPoint(left, rect.top()));
    const QModelIndex bottomRight = indexAt(QPoint(right, rect.bottom()));
    if (!topLeft.isValid() && !bottomRight.isValid()) {
        if (ACommand & QItemSelectionModel::Clear)
            selectionModel()->clear();
        return;
    }
    const int top = topLeft.isValid() ? topLeft.row() : 0;
    const int bottom = bottomRight.isValid() ? bottomRight.row() : model()->rowCount() - 1;
    const QItemSelection selection(
        model()->index(std::min(top, bottom), 0),
        model()->index(std::max(top, bottom), model()->columnCount() - 1));
    selectionModel()->select(selection, ACommand);
}

void TFlatRowDelegate::paint(QPainter *APainter, const QStyleOptionViewItem &AOption,
                             const QModelIndex &AIndex) const
{
    QStyleOptionViewItem option = AOption;
    option.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(APainter, option, AIndex);
}

} // namespace zarnic
