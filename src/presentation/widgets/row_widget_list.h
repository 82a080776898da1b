#pragma once

#include "presentation/widgets/column_spec.h"
#include "presentation/widgets/keyed_widgets.h"

#include <QWidget>

class QLabel;
class QPainter;
class QVBoxLayout;

namespace tav {

class ColumnRow;

// Draws a list's white card with its border over `rect`, then clips the painter to the card with the
// rule colour as pen: what is drawn next (the rules between rows) stays inside the rounded corners.
void paintListCard(QPainter& painter, const QRect& rect);

// A list whose rows hold editors (marks, roll call, promotion): a white card with a `_Th` header row,
// then one row widget per record, separated by thin rules. Rows are kept by record key, so a refresh
// updates them in place and never rebuilds a field the user is typing in (its text, cursor and focus stay).
// For long read-only lists use DataTableView instead.
//
//   m_list = new RowWidgetList(this);
//   m_list->setColumns({{.header = QStringLiteral("Élève")}, {.header = QStringLiteral("Devoir"), .width = 110}, ...});
//   m_list->sync(pupilIds,
//                [this](const QString& id) { return new GradeRow(m_list->columns(), pupil(id)); },   // new rows
//                [this](QWidget* row, const QString& id) { static_cast<GradeRow*>(row)->show(marksOf(id)); });
//   auto* row = m_list->row<GradeRow>(pupilId);
//
// Row widgets are usually ColumnRow subclasses (cells in the columns' widths). The list does not scroll
// by itself: put it in a scrolling page or a QScrollArea. objectName "rowWidgetList" unless named; the
// header row is "columnHeaderRow"; the grey line shown without rows is "rowWidgetListEmpty".
class RowWidgetList : public QWidget {
    Q_OBJECT
public:
    explicit RowWidgetList(QWidget* parent = nullptr);

    // The columns and their header row (no columns: no header).
    void setColumns(const QList<ColumnSpec>& columns);
    const QList<ColumnSpec>& columns() const { return m_columns; }

    void sync(const QStringList& keys, const KeyedWidgets::Make& make, const KeyedWidgets::Update& update);
    QWidget* rowWidget(const QString& key) const { return m_rows.find(key); }
    template <class Row>
    Row* row(const QString& key) const {
        return dynamic_cast<Row*>(m_rows.find(key));
    }
    QStringList keys() const { return m_rows.keys(); }
    int count() const { return m_rows.count(); }

    // A grey line shown in place of the rows when there is none (empty: nothing).
    void setEmptyText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<ColumnSpec> m_columns;
    ColumnRow* m_header = nullptr;
    QVBoxLayout* m_layout;
    QVBoxLayout* m_rowsLayout;
    QLabel* m_empty;
    KeyedWidgets m_rows;
    QList<QWidget*> m_shown;
};

}  // namespace tav
