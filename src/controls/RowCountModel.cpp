/*
 * Keeps a bare row count and emits Qt's insert or remove signals, so attached views add or drop
 * rows at the end. For example, going from 3 to 5 inserts rows 3 and 4.
 */
#include "controls/RowCountModel.h"

namespace zarnic::detail {

void RowCountModel::setRowCount(int ARows)
{
    if (ARows > m_rows) {
        beginInsertRows(QModelIndex(), m_rows, ARows - 1);
        m_rows = ARows;
        endInsertRows();
    } else if (ARows < m_rows) {
        beginRemoveRows(QModelIndex(), ARows, m_rows - 1);
        m_rows = ARows;
        endRemoveRows();
    }
}

} // namespace zarnic::detail
