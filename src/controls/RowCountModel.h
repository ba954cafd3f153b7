#pragma once

#include <QAbstractTableModel>

namespace zarnic::detail {

// A model of the owner-data views: it knows only how many rows its view shows and asks the
// owning control for everything else. Views with one column use it as a list.
class RowCountModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &AParent = QModelIndex()) const override
    {
        return AParent.isValid() ? 0 : m_rows;
    }
    // Tells the view of the rows added or removed at the end.
    void setRowCount(int ARows);
    // An index of any row, also one the view has not been told of yet.
    QModelIndex cell(int ARow, int AColumn) const { return createIndex(ARow, AColumn); }

protected:
    int m_rows = 0;
};

} // namespace zarnic::detail
