#pragma once

#include "presentation/widgets/lists/list_column.h"

#include <QAbstractTableModel>
#include <QHash>

#include <functional>
#include <utility>
#include <vector>

namespace tav {

// The model of a long list shown by DataTableView: one row per record, the columns described once with
// their header, width and a cell function. No widget is made per row, so a list of 2,000 pupils or
// 18,000 payments costs only the rows on screen.
//
//   auto* model = new RecordTable<StudentModel>([](const StudentModel& s) { return s.id; }, this);
//   model->addTextColumn({.header = QStringLiteral("Matricule"), .share = 2}, [](const StudentModel& s) { return
//   s.matricule; }); model->addColumn({.header = QStringLiteral("Statut"), .width = 110},
//                    [](const StudentModel& s, int role) { return role == table::PillRole ? statusPill(s) : QVariant();
//                    });
//   view->setRecordModel(model);
//   model->setRecords(pupils);        // again at each refresh of the state entry
//
// setRecords keeps the view's current row, scroll position and open rows when the same records come
// back in the same order (only their cells are redrawn); another list resets the model.
class RecordTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordTableModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    const QList<ListColumn>& columns() const { return m_columns; }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_columns.size());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The key of a row's record (an id), and the row of a key (-1 when absent).
    virtual QString keyAt(int row) const = 0;
    virtual int rowOfKey(const QString& key) const = 0;

protected:
    QList<ListColumn> m_columns;
};

template <class T>
class RecordTable : public RecordTableModel {
public:
    using Key = std::function<QString(const T& record)>;
    using Cell = std::function<QVariant(const T& record, int role)>;
    using Text = std::function<QString(const T& record)>;

    explicit RecordTable(Key key, QObject* parent = nullptr) : RecordTableModel(parent), m_key(std::move(key)) {}

    RecordTable& addColumn(const ListColumn& column, Cell cell) {
        beginInsertColumns({}, int(m_columns.size()), int(m_columns.size()));
        m_columns << column;
        m_cells.push_back(std::move(cell));
        endInsertColumns();
        return *this;
    }
    // A column of plain text (cut with an ellipsis and a tooltip when it does not fit).
    RecordTable& addTextColumn(const ListColumn& column, Text text) {
        return addColumn(column, [text = std::move(text)](const T& record, int role) -> QVariant {
            if (role == Qt::DisplayRole) return text(record);
            return {};
        });
    }

    void setRecords(std::vector<T> records) {
        std::vector<QString> keys;
        keys.reserve(records.size());
        for (const T& record : records) keys.push_back(m_key(record));
        if (keys == m_keys) {
            m_records = std::move(records);
            if (!m_records.empty())
                emit dataChanged(index(0, 0), index(int(m_records.size()) - 1, int(m_columns.size()) - 1));
            return;
        }
        beginResetModel();
        m_records = std::move(records);
        m_keys = std::move(keys);
        // Made when a key is first looked up: a list of 20,000 rows that nobody asks about costs no table.
        m_rows.clear();
        m_rowsMade = false;
        endResetModel();
    }

    const std::vector<T>& records() const { return m_records; }
    const T& at(int row) const { return m_records.at(size_t(row)); }
    int size() const { return int(m_records.size()); }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_records.size()); }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= int(m_records.size()) || index.column() >= int(m_cells.size()))
            return {};
        QVariant value = m_cells[size_t(index.column())](m_records[size_t(index.row())], role);
        if (!value.isValid() && role == Qt::TextAlignmentRole)
            return QVariant::fromValue(m_columns[index.column()].align);
        return value;
    }
    QString keyAt(int row) const override {
        return row >= 0 && row < int(m_keys.size()) ? m_keys[size_t(row)] : QString();
    }
    int rowOfKey(const QString& key) const override {
        if (!m_rowsMade) {
            m_rows.reserve(qsizetype(m_keys.size()));
            // From the end, so that a key given twice answers its first row.
            for (int row = int(m_keys.size()) - 1; row >= 0; --row) m_rows.insert(m_keys[size_t(row)], row);
            m_rowsMade = true;
        }
        return m_rows.value(key, -1);
    }

private:
    Key m_key;
    std::vector<Cell> m_cells;
    std::vector<T> m_records;
    std::vector<QString> m_keys;
    mutable QHash<QString, int> m_rows;  // row by key, made on the first look-up
    mutable bool m_rowsMade = true;
};

}  // namespace tav
