#pragma once

#include "core/import/import_result.h"

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>

#include <vector>

namespace tav {

// The lines read from an import file, one item each, for the review list.
class ImportRowsModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit ImportRowsModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    void setRows(std::vector<ImportRow> rows);
    const ImportRow& rowAt(int index) const { return m_rows[size_t(index)]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    // DisplayRole: the full name; ToolTipRole: the guardian's text when there is one.
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<ImportRow> m_rows;
};

// The review list: one line per row (its sheet line, a check or an error mark, the pupil with the
// row's errors in red and warnings in orange, the class, the guardian), laid out as it scrolls.
// objectName "importRowsList".
class ImportRowsList : public QListView {
    Q_OBJECT
public:
    explicit ImportRowsList(QWidget* parent = nullptr);

    void setRows(std::vector<ImportRow> rows);
    ImportRowsModel* rowsModel() const { return m_model; }

    // The texts shown in the class and guardian cells of a row.
    static QString classText(const ImportRow& row);
    static QString guardianText(const ImportRow& row);

protected:
    // The read lines scroll with the arrows once the list has the focus: it shows the focus ring round them.
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    ImportRowsModel* m_model;
};

}  // namespace tav
