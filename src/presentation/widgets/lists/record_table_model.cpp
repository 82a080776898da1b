#include "presentation/widgets/lists/record_table_model.h"

namespace tav {

QVariant RecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size()) return {};
    if (role == Qt::DisplayRole) return m_columns[section].header;
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(m_columns[section].align);
    return {};
}

Qt::ItemFlags RecordTableModel::flags(const QModelIndex& index) const {
    // Enabled but neither selectable nor editable: rows react to clicks, they are not selected.
    return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

}  // namespace tav

#include "moc_record_table_model.cpp"
