#pragma once

#include <QStyledItemDelegate>
#include <QTableView>

class QPainter;

namespace zarnic {

// A table view that looks and moves like a flat tree: one line per row, no grid and no row
// header, the focus frame round the whole current row, Left and Right scroll the columns and
// the other keys move by rows, Tab leaves the view. A tree view lays out every row before its
// first paint, at 40 bytes a row; the table keeps 8.
class TFlatTableView : public QTableView
{
    Q_OBJECT
public:
    explicit TFlatTableView(QWidget *AParent = nullptr);

    // The column header.
    QHeaderView *header() const { return horizontalHeader(); }
    void scrollTo(const QModelIndex &AIndex, ScrollHint AHint = EnsureVisible) override;

protected:
    // Every row becomes AHeight pixels high; 0 or less changes nothing.
    void setUniformRowHeight(int AHeight);
    int uniformRowHeight() const;
    // Works the one row height out anew; called when the font or the style changes.
    virtual void updateRowHeight() {}
    void changeEvent(QEvent *AEvent) override;
    void paintEvent(QPaintEvent *AEvent) override;
    void updateGeometries() override;
    void scrollContentsBy(int ADx, int ADy) override;
    QModelIndex moveCursor(CursorAction ACursorAction, Qt::KeyboardModifiers AModifiers) override;
    void setSelection(const QRect &ARect, QItemSelectionModel::SelectionFlags ACommand) override;

private:
    void paintFocusRow(QPainter &APainter);
    void alignTopRow();
    int rowAtDistance(int ARow, int ADistance) const;
    // The row a key moves the current row to.
    int rowForKey(CursorAction AAction, int ARow) const;
    QModelIndex firstCell() const;
};

// Paints a cell without its focus frame: the view draws one round the whole row.
class TFlatRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *APainter, const QStyleOptionViewItem &AOption,
               const QModelIndex &AIndex) const override;
};

} // namespace zarnic
