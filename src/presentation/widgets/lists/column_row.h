#pragma once

#include "presentation/widgets/lists/list_column.h"

#include <QColor>
#include <QWidget>

#include <optional>

class QHBoxLayout;
class QVBoxLayout;

namespace tav {

// One row of a RowWidgetList: its cells laid out in the widths of the list's ListColumns, so that they
// line up with the header row (which is a ColumnRow of header labels). A row may carry a second
// line across its width (the promotion screen's reason field) and a background of its own (a derogation).
//
//   auto* row = new ColumnRow(list->columns());
//   row->setCell(0, new ElidedLabel(...));
//   row->setCell(1, m_devoirField);             // the row owns its cells
//   row->setBelow(m_reasonLine);
//
// objectName "columnRow" unless named; a header row is named "columnHeaderRow" and its cells "columnHeader".
class ColumnRow : public QWidget {
    Q_OBJECT
public:
    explicit ColumnRow(const QList<ListColumn>& columns, QWidget* parent = nullptr);

    // A row of header cells: each column's header in small grey semi-bold type, on the light grey strip.
    static ColumnRow* header(const QList<ListColumn>& columns, QWidget* parent = nullptr);

    // Puts `widget` in the column's cell (a widget already there is deleted).
    void setCell(int column, QWidget* widget);
    QWidget* cell(int column) const;
    // A line under the cells, across the row; null removes it.
    void setBelow(QWidget* widget);
    QWidget* below() const { return m_below; }
    void setBackground(const std::optional<QColor>& colour);

    const QList<ListColumn>& columns() const { return m_columns; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<ListColumn> m_columns;
    QList<QWidget*> m_slots;
    QList<QWidget*> m_cells;
    QVBoxLayout* m_outer;
    QWidget* m_below = nullptr;
    QHBoxLayout* m_belowLine = nullptr;
    std::optional<QColor> m_background;
};

}  // namespace tav
